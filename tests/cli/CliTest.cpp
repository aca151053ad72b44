/*
 * Runs pzcps-cli in process through CliRunner on a temporary installation. It checks return codes,
 * what goes to standard output and error, and the bytes of the files it touches. Most tests make a
 * code-plug with new and then drive set, show, check, batch, export, import and the help text
 * against it. Refused input must return non-zero, start its error with "pzcps-cli: " and leave the
 * file byte for byte as it was. In these tests, usage errors return 2, and refused input or a
 * check that found something returns 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "cli/CliRunner.h"
#include "cli/Json.h"
#include "codeplug/DatLayout.h"

using namespace pz;

namespace {

// Each test gets its own installation tree. out and err alias the runner's buffers, so they hold
// what the most recent Run printed.
struct CliTest : ::testing::Test {
    pz::test::TempInstall install;
    std::string file = install.File("radio.dat").string();
    pz::test::CliRunner cli{install.AppDir()};
    std::string& out = cli.out;
    std::string& err = cli.err;
    int Run(const std::vector<std::string>& args) { return cli.Run(args); }
    bool Has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

} // namespace

TEST_F(CliTest, NewSetAndShowJson) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    // 438.1234 is kept as 438.12000, digits 43812000, in the checks below.
    ASSERT_EQ(Run({"set", file, "5", "RxFreq", "438.1234"}), 0) << err;
    ASSERT_EQ(Run({"set", file, "5", "RxTone", "67.0"}), 0) << err;
    // --offset reads -5 as an offset: direction 1, offset digits 0500000, and transmit text 438.12
    // − 5 = 433.12000.
    ASSERT_EQ(Run({"set", "--offset", file, "5", "Tx", "-5"}), 0) << err;
    ASSERT_EQ(Run({"set", file, "VFO", "TxPower", "0"}), 0) << err;
    ASSERT_EQ(Run({"set", file, "5", "Name", "rpt1"}), 0) << err;
    ASSERT_EQ(Run({"show", "--json", file}), 0) << err;
    EXPECT_TRUE(Has("\"FileTag\":\"V200\",\"PlatformName\":\"PZ640\",\"BandText\":\"400 - 470 MHz\","
                    "\"Model\":\"PZ-R30\",\"ModelInfo\":{\"Platform\":\"PZ640\",\"BandCode\":0}"))
        << out;
    // Channels sorted by number, the VFO last as 129.
    auto one = out.find("{\"Number\":1,"), five = out.find("{\"Number\":5,"), vfo = out.find("{\"Number\":129,");
    ASSERT_NE(five, std::string::npos);
    EXPECT_LT(one, five);
    EXPECT_LT(five, vfo);
    // Slicing from channel 5 to the VFO keeps the checks below from matching another channel's
    // fields.
    std::string ch5 = out.substr(five, vfo - five);
    for (const char* part :
         {"\"RxFreq\":\"43812000\"", "\"TxOffsetDir\":1", "\"TxOffset\":\"0500000\"", "\"RxTone\":1,\"TxTone\":1",
          "\"Name\":\"RPT1\"", "\"IdCode\":\"000\"", "\"RxText\":\"438.12000\"", "\"TxText\":\"433.12000\""})
        EXPECT_NE(ch5.find(part), std::string::npos) << part << " in " << ch5;
    // Searching from the VFO's position checks the power that was set on the VFO itself.
    EXPECT_NE(out.find("\"TxPower\":0", vfo), std::string::npos);
    EXPECT_TRUE(Has("\"EmbMsg\":{\"Line\":[\"\",\"\",\"\",\"\"]}"));
    EXPECT_TRUE(Has("\"Special\":[{\"Length\":0,"));
    EXPECT_TRUE(Has("\"CtcssTailMode\":3"));

    ASSERT_EQ(Run({"show", file}), 0);
    EXPECT_TRUE(Has("Model:    PZ-R30"));
    EXPECT_TRUE(Has("Channels (2):")) << "channels 1 and 5; the VFO is listed, not counted";
    EXPECT_TRUE(Has("\nVFO  "));
    EXPECT_TRUE(Has("5    438.12000  433.12000  RPT1   67.0      67.0      High"));
}

TEST_F(CliTest, WarningsGoToStderrAndTheChangeGoesAhead) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R70K", "-o", file}), 0);
    // 480 MHz lies above this model's band. The set still returns 0 and warns on stderr, and the
    // JSON shows the value moved to the edge, 174.00000.
    ASSERT_EQ(Run({"set", file, "1", "RxFreq", "480"}), 0);
    EXPECT_NE(err.find("outside the band"), std::string::npos) << err;
    ASSERT_EQ(Run({"show", "--json", file}), 0);
    EXPECT_TRUE(Has("\"RxText\":\"174.00000\""));
}

TEST_F(CliTest, BadInputLeavesTheFileAsItWas) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "--band", "244 - 247.9875 MHz", "-o", file}), 0);
    const auto before = install.ReadBytes(file);
    auto badTag = install.File("bad.dat").string();
    auto bytes = before;
    // Changing the fourth byte gives a file the tool must refuse, used below with set and show.
    bytes[3] = 'A';
    install.WriteBytes(badTag, bytes);
    // Each case is refused for its own reason. They cover an unknown command or field, channel
    // numbers out of range or not numbers, and bad power, tone, ID code or frequency texts. Also
    // included are an unused channel 7, a name on the VFO, a missing value, a missing or damaged
    // file, an unknown model and a band the model lacks.
    std::vector<std::vector<std::string>> cases = {
        {"frobnicate", file},
        {"set", file, "1", "Colour", "1"},
        {"set", file, "0", "TxPower", "1"},
        {"set", file, "130", "TxPower", "1"},
        {"set", file, "x", "TxPower", "1"},
        {"set", file, "1", "TxPower", "3"},
        {"set", file, "1", "TxPower", "1.5"},
        {"set", file, "1", "RxTone", "66.6"},
        {"set", file, "1", "IdCode", "12a"},
        {"set", file, "1", "IdCode", "12345678901"},
        {"set", file, "1", "RxFreq", "abc"},
        {"set", file, "1", "RxFreq", "245..5"},
        {"set", file, "1", "RxFreq", "-245.5"},
        {"set", file, "1", "Tx", "245,5"},
        {"set", "--offset", file, "1", "Tx", "5-"},
        {"set", file, "7", "TxPower", "1"},
        {"set", file, "VFO", "Name", "X"},
        {"set", file, "1", "TxPower"},
        {"set", install.File("missing.dat").string(), "1", "TxPower", "1"},
        {"set", badTag, "1", "TxPower", "1"},
        {"show", badTag},
        {"new", "--model", "PZ-R99", "-o", file},
        {"new", "--model", "PZ-R30", "--band", "136 - 174 MHz", "-o", file},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_NE(Run(args), 0) << line;
        EXPECT_EQ(err.rfind("pzcps-cli: ", 0), 0u) << line << "\n" << err;
        EXPECT_EQ(install.ReadBytes(file), before) << line;
    }
    // A refused set on a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(install.File("missing.dat")));
    EXPECT_EQ(install.ReadBytes(badTag), bytes);
}

TEST(Json, StringsAreEscaped) {
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString(std::string("\0\x1f", 2)), "\"\\u0000\\u001f\"");
    EXPECT_EQ(JsonString("中文"), "\"中文\"");
    EXPECT_EQ(JsonString("\xB2"), "\"\\u00b2\"");
}

TEST_F(CliTest, RadioWideSettingsByName) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    const struct {
        const char* name;
        const char* value;
    } accepted[] = {{"OptFeatures.StepIndex", "12.5K"},
                    {"OptFeatures.Tot", "30"},
                    {"OptFeatures.SqlLevel", "#4"},
                    {"OptFeatures.VoxProhibit", "1"},
                    {"OptFeatures.PowerOnText", "Hi5"},
                    {"Dtmf.FirstDigitDelay", "700"},
                    {"Dtmf.SideTone", "1"},
                    {"Dtmf.Codes.3", "12ab*#"},
                    {"Dtmf.Special.1", "9"},
                    {"EmbMsg.Line.2", "HELLO there"},
                    {"FmPresets.7", "88.53"}};
    for (const auto& a : accepted)
        EXPECT_EQ(Run({"set", file, a.name, a.value}), 0) << a.name << ": " << err;
    ASSERT_EQ(Run({"show", "--json", file}), 0);
    // Named values are stored as positions: step 12.5K is 3, Tot 30 is 2, #4 is 4, and a delay of
    // 700 is stored as 7.
    for (const char* part : {"\"StepIndex\":3", "\"Tot\":2", "\"SqlLevel\":4", "\"VoxProhibit\":1",
                             "\"FirstDigitDelay\":7", "\"SideTone\":1"})
        EXPECT_TRUE(Has(part)) << part;

    const auto before = install.ReadBytes(file);
    const struct {
        const char* name;
        const char* value;
        const char* says;
    } refused[] = {{"OptFeatures.StepIndex", "7K", "one of 5K, 6.25K"},
                   {"OptFeatures.SqlLevel", "#10", "#0..#9"},
                   {"OptFeatures.VoxLevel", "1", "disabled"}, // VOX is prohibited above
                   {"OptFeatures.PriorityCh", "77", "one of Off, 1"},
                   {"OptFeatures.ChDispOption", "#1", "not shown"},
                   {"OptFeatures.PowerOnText", "a b", "letters and digits"},
                   {"OptFeatures.ScanMode", "#1", "no such setting"},
                   {"Dtmf.Codes.3", "12e", "0-9, A-D"},
                   {"Dtmf.Codes.17", "1", "no such setting"},
                   {"Dtmf.MiddleCode", "A", "disabled"},
                   {"EmbMsg.Line.1", "\xC3\xA9", "printable ASCII"},
                   {"EmbMsg.Line.1", "ABCDEFGHIJKLMNOPQ", "up to 16"},
                   {"FmPresets.1", "1234567", "up to 6"},
                   {"FmPresets.1", "88..5", "a frequency in MHz"},
                   {"FmPresets.1", ".", "a frequency in MHz"},
                   {"FmPresets.21", "88", "unknown setting"}};
    for (const auto& r : refused) {
        // Each refusal returns exactly 1, and its message names the setting and what it allows.
        EXPECT_EQ(Run({"set", file, r.name, r.value}), 1) << r.name;
        EXPECT_NE(err.find(r.name), std::string::npos) << err;
        EXPECT_NE(err.find(r.says), std::string::npos) << r.name << ": " << err;
    }
    EXPECT_EQ(install.ReadBytes(file), before) << "a refused value leaves the file as it was";
}

TEST_F(CliTest, CheckListsWhatTheWindowsWouldChangeAndFixStoresIt) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    ASSERT_EQ(Run({"set", file, "Dtmf.FirstDigitDelay", "100"}), 0) << err;
    // A file changed only through set has nothing to report, so check returns 0 with no output.
    ASSERT_EQ(Run({"check", file}), 0) << out;
    EXPECT_TRUE(out.empty());
    // Values no window would store: an out-of-range position, a long code, a power level.
    auto bytes = install.ReadBytes(file);
    // Decoding the first kDatFileSize bytes gives the record. EncodeCodePlug can then write values
    // that set would refuse.
    const auto plug = [&] {
        DatImage img{};
        std::copy(bytes.begin(), bytes.begin() + kDatFileSize, img.begin());
        return DecodeCodePlug(img);
    }();
    CodePlugRecord odd = plug;
    odd.Features.OptFeatures.StepIndex = 42;
    odd.Features.Dtmf.GroupCode = -3;
    odd.Channels[0].TxPower = 9;
    const DatImage img = EncodeCodePlug(odd);
    install.WriteBytes(file, {img.begin(), img.end()});
    EXPECT_EQ(Run({"check", file}), 1);
    EXPECT_TRUE(Has("OptFeatures.StepIndex: stored 42, shown 0")) << out;
    EXPECT_TRUE(Has("Dtmf.GroupCode: stored -3, shown 0")) << out;
    EXPECT_TRUE(Has(".TxPower: stored 9, shown 0 (Low)")) << out;
    // --fix still returns 1. Afterwards check no longer names the step index but still finds the
    // channel power.
    EXPECT_EQ(Run({"check", "--fix", file}), 1);
    EXPECT_EQ(Run({"check", file}), 1) << "the grid stores nothing when it shows a channel";
    EXPECT_FALSE(Has("OptFeatures.StepIndex")) << out;
    EXPECT_TRUE(Has(".TxPower")) << out;
}

TEST_F(CliTest, BatchAppliesOneRequestAndRefusesBadValues) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    // Channels 5 to 8 take 438 MHz rising 12.5 kHz each and tones from 67.0 moving one place along
    // the tone list each. They also get names CH counting up from 01 by 1, middle power and scan
    // skip.
    ASSERT_EQ(Run({"batch",    "--from",    "5",           "--to",      "8",      file,     "--rx",
                   "438,12.5", "--rx-tone", "67.0,1",      "--tx-tone", "same",   "--name", "CH,01,1",
                   "--power",  "1",         "--scan-skip", "1",         "--seed", "7"}),
              0)
        << err;
    ASSERT_EQ(Run({"show", file}), 0);
    // Channel 8 is the fourth, so it gets 438 + 3 × 0.0125 = 438.0375 MHz, the tone three places
    // on from 67.0, which is 74.4, and the name CH04.
    EXPECT_TRUE(Has("8    438.03750  438.03750  CH04   74.4      74.4      Middle  Yes")) << out;
    ASSERT_EQ(Run({"batch", file, "--rx-tone", "random", "--seed", "3"}), 0) << err;
    const auto once = install.ReadBytes(file);
    ASSERT_EQ(Run({"batch", file, "--rx-tone", "random", "--seed", "3"}), 0) << err;
    EXPECT_EQ(install.ReadBytes(file), once) << "a fixed seed gives the same tones";

    const std::vector<std::vector<std::string>> bad = {
        {"--rx", "438,x"},       {"--rx", "438"},           {"--power", "3"},         {"--auto-dial", "5"},
        {"--from", "5"},         {"--tx", "offset:5"},      {"--name", "A-B"},        {"--scramble", "2"},
        {"--rx-tone", "66.6,1"}, {"--id", "12345678901,1"}, {"--bogus", "1"},         {"--rx", "438..5,12.5"},
        {"--rx", ".,12.5"},      {"--rx", ",12.5"},         {"--tx", "offset:+5..1"}, {"--tx", "start:4.3.8,1"}};
    // Each bad option returns 1 with a single error line and leaves the file as the last good
    // batch wrote it.
    for (auto args : bad) {
        args.insert(args.begin(), {"batch", file});
        EXPECT_EQ(Run(args), 1) << args[2];
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        EXPECT_EQ(install.ReadBytes(file), once);
    }
}

TEST_F(CliTest, ExportAndImportTheWholeCodePlug) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    ASSERT_EQ(Run({"set", file, "5", "RxFreq", "438.5"}), 0) << err;
    ASSERT_EQ(Run({"set", file, "5", "Name", "rpt1"}), 0) << err;
    const auto json = install.File("radio.json").string();
    // With -o the export goes to a file; without it, it goes to standard output.
    ASSERT_EQ(Run({"export", file, "-o", json}), 0) << err;
    ASSERT_EQ(Run({"export", file}), 0) << err;
    EXPECT_TRUE(Has("\"Format\": \"pzcps code-plug\"")) << "to standard output without -o";
    const auto back = install.File("back.dat").string();
    ASSERT_EQ(Run({"import", json, "-o", back}), 0) << err;
    EXPECT_EQ(install.ReadBytes(back), install.ReadBytes(file)) << "byte for byte";

    // A JSON holding only the format key lacks FileTag, so import returns 1 and creates no output
    // file.
    install.WriteText(json, "{\"Format\": \"pzcps code-plug\"}");
    const auto refused = install.File("refused.dat").string();
    EXPECT_EQ(Run({"import", json, "-o", refused}), 1);
    EXPECT_NE(err.find("FileTag is missing"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(refused)) << "nothing is written";
    // A plain text file given to export is reported as not a code-plug.
    install.WriteText(install.File("notes.dat"), "hello");
    EXPECT_EQ(Run({"export", install.File("notes.dat").string()}), 1);
    EXPECT_NE(err.find("not a code-plug"), std::string::npos) << err;
}

TEST_F(CliTest, HelpForEveryCommandAndTheManPage) {
    ASSERT_EQ(Run({"--help"}), 0);
    // Blanks and line breaks as one blank: the overview wraps long lines.
    auto squeezed = [](const std::string& text) {
        std::string t;
        for (char c : text)
            if ((c != ' ' && c != '\n') || (!t.empty() && t.back() != ' ')) t += c == '\n' ? ' ' : c;
        return t;
    };
    const std::string overview = squeezed(out);
    pz::test::CliRunner bare{install.AppDir()};
    // With no arguments, the command list is printed and the return is 2.
    EXPECT_EQ(bare.Run({}), 2);
    const std::string list = squeezed(bare.out + bare.err); // the commands listed without a command
    for (const char* command : {"new", "show", "set", "check", "batch", "export", "import", "diff", "report", "read",
                                "write", "verify", "info", "fleet", "port"}) {
        EXPECT_NE(out.find(std::string("pzcps-cli ") + command), std::string::npos) << command;
        pz::test::CliRunner one{install.AppDir()};
        EXPECT_EQ(one.Run({command, "--help"}), 0) << command;
        // Each command's own help returns 0 and starts with its usage line.
        EXPECT_EQ(one.out.rfind(std::string("usage: pzcps-cli ") + command, 0), 0u) << one.out;
        // Each form of the command, with all its options, is in both overviews too.
        std::istringstream lines(one.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("usage: ", 0) != 0) continue;
            EXPECT_NE(overview.find(squeezed(line.substr(7))), std::string::npos) << line;
            // "set A | set B": two forms on one line, two lines in the list.
            const std::string next = std::string(" | ") + command + " ";
            std::string forms = line.substr(7);
            // The search resumes at the replaced spot, which no longer holds the separator.
            for (auto at = forms.find(next); at != std::string::npos; at = forms.find(next, at))
                forms.replace(at, next.size(), std::string("\npzcps-cli ") + command + " ");
            std::istringstream each(forms);
            for (std::string form; std::getline(each, form);)
                EXPECT_NE(list.find(squeezed(form)), std::string::npos) << form;
        }
    }
    pz::test::CliRunner batch{install.AppDir()};
    batch.Run({"batch", "--help"});
    EXPECT_NE(batch.out.find("--delete-outside"), std::string::npos) << "the options are described";
    // --help after an unknown command is still a usage error.
    EXPECT_EQ(Run({"frobnicate", "--help"}), 2);
    ASSERT_EQ(Run({"--man"}), 0);
    // --man prints a roff manual page with a section per command.
    EXPECT_EQ(out.rfind(".TH PZCPS-CLI 1", 0), 0u);
    EXPECT_NE(out.find(".SS batch"), std::string::npos);
}

namespace {

// A text with every occurrence of one part replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Searching again past the inserted text stops a replacement that contains the searched text
    // from being replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Bytes become chars one to one.
std::string TextOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(CliTest, CheckTellsWhatOpeningResetsAndWhatFixCannotFix) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    // A new file is not faulty: whatever check says of it is marked harmless.
    EXPECT_EQ(Run({"check", file}), 0) << out;
    // Every output line must carry "(harmless:" even though check lists it.
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_NE(out.substr(at, end - at).find("(harmless:"), std::string::npos) << out;

    ASSERT_EQ(Run({"set", file, "5", "RxFreq", "438.5"}), 0) << err;
    ASSERT_EQ(Run({"set", file, "5", "IdCode", "12345"}), 0) << err;
    const auto json = install.File("radio.json").string();
    ASSERT_EQ(Run({"export", file, "-o", json}), 0) << err;
    // Another tool turned DTMF signalling on without shortening the ID codes.
    const std::string text = TextOf(install.ReadBytes(json));
    install.WriteText(json, Replaced(text, "\"DtmfSignal\": 0", "\"DtmfSignal\": 1"));
    ASSERT_EQ(Run({"import", json, "-o", file}), 0) << err;
    // After import, the stored ID code 12345 is shown as 000, so check returns 1. Then --fix
    // stores 000, and both later runs return 0.
    EXPECT_EQ(Run({"check", file}), 1);
    EXPECT_TRUE(Has("Channel.5.IdCode: stored \"12345\", shown \"000\" (opening resets it")) << out;
    EXPECT_TRUE(Has("(fixable: check --fix stores the shown value)")) << out;
    EXPECT_EQ(Run({"check", "--fix", file}), 0) << out; // clean once fixed
    EXPECT_EQ(Run({"check", file}), 0) << out;

    // A value the record holds but no window offers is written, with a warning.
    install.WriteText(json, Replaced(text, "\"RxTone\": 0", "\"RxTone\": 999"));
    ASSERT_EQ(Run({"import", json, "-o", file}), 0) << err;
    EXPECT_NE(err.find("pzcps-cli: warning: Channel.5.RxTone: stored 999"), std::string::npos) << err;
    // RxTone 999 is a value no window offers, so there is no shown value for --fix to store, and
    // check --fix returns 1.
    EXPECT_EQ(Run({"check", file}), 1);
    EXPECT_TRUE(Has("Channel.5.RxTone: stored 999, shown 0 (Off) (not fixable by --fix: ")) << out;
    EXPECT_EQ(Run({"check", "--fix", file}), 1) << "what remains is not clean";
}

TEST_F(CliTest, JsonStringsAreUnicode) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0) << err;
    const auto json = install.File("radio.json").string();
    ASSERT_EQ(Run({"export", file, "-o", json}), 0) << err;
    const std::string text = TextOf(install.ReadBytes(json));
    // This is a blank embedded-message line as export writes it: a NUL followed by fifteen blanks.
    // It is the anchor for the edits below.
    const std::string line = "{\"Text\": \"\\u0000               \"}";
    ASSERT_NE(text.find(line), std::string::npos);
    auto withLine = [&](const std::string& value) { return Replaced(text, line, "{\"Text\": \"" + value + "\"}"); };
    const auto escaped = install.File("escaped.dat").string(), typed = install.File("typed.dat").string();
    // U+00C4 written as an escape, and written as raw UTF-8 after a byte-order mark, must give
    // identical files.
    install.WriteText(json, withLine("\\u00C4BC"));
    ASSERT_EQ(Run({"import", json, "-o", escaped}), 0) << err;
    // Re-saved by a tool that writes characters, with a byte-order mark.
    install.WriteText(json, "\xEF\xBB\xBF" + withLine("\xC3\x84"
                                                      "BC"));
    ASSERT_EQ(Run({"import", json, "-o", typed}), 0) << err;
    EXPECT_EQ(install.ReadBytes(escaped), install.ReadBytes(typed));

    const auto refused = install.File("refused.dat").string();
    // The euro sign lies above U+00FF and is refused as a character.
    install.WriteText(json, withLine("\xE2\x82\xAC"
                                     "5"));
    EXPECT_EQ(Run({"import", json, "-o", refused}), 1);
    EXPECT_NE(err.find("EmbMsg.Line[0].Text: \"\xE2\x82\xAC"
                       "5\" is not allowed; characters up to U+00FF"),
              std::string::npos)
        << err;
    // A lone 0xC4 byte is not UTF-8, and the message shows it as \xC4.
    install.WriteText(json, withLine("\xC4"
                                     "BC"));
    EXPECT_EQ(Run({"import", json, "-o", refused}), 1);
    EXPECT_NE(err.find("EmbMsg.Line[0].Text: \"\\xC4BC\" is not allowed; UTF-8 text"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(refused));

    // A key given twice is found however many keys come before it.
    std::string many = "{\"Format\": \"pzcps code-plug\"";
    // A hundred thousand distinct keys come before the repeat of k5, and the duplicate must still
    // be found after them.
    for (int i = 0; i < 100000; ++i)
        many += ",\"k" + std::to_string(i) + "\": 0";
    install.WriteText(json, many + ",\"k5\": 1}");
    EXPECT_EQ(Run({"import", json, "-o", refused}), 1);
    EXPECT_NE(err.find("the key \"k5\" is given twice"), std::string::npos) << err;
}

namespace {
// An output that takes nothing, as a full disk or a closed pipe.
struct RefusingBuffer : std::streambuf {
    // Every write fails, so the stream goes bad on the first output.
    int overflow(int) override { return traits_type::eof(); }
};
} // namespace

// A command whose printing did not arrive has failed, whatever it did.
TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", file}), 0);
    const std::string other = install.File("other.dat").string();
    ASSERT_EQ(Run({"new", "--model", "PZ-R70", "-o", other}), 0);
    struct Case {
        std::vector<std::string> Args;
        int Code;
    };
    // Under failed output, diff is expected to return 2 and the others 1.
    const Case cases[] = {
        {{"show", file}, 1},   {{"show", "--json", file}, 1}, {{"export", file}, 1}, {{"export", "--csv", file}, 1},
        {{"report", file}, 1}, {{"diff", file, other}, 2},    {{"check", file}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        RefusingBuffer full;
        std::ostream o(&full);
        std::ostringstream e;
        EXPECT_EQ(RunCli(c.Args, install.AppDir(), o, e), c.Code);
        // The failure is still reported on the error stream, which takes writes.
        EXPECT_NE(e.str().find("pzcps-cli: the output could not be written\n"), std::string::npos) << e.str();
    }
}

// A read whose file could not be written stops before the radio is read.
TEST_F(CliTest, AReadIntoAMissingFolderStopsBeforeThePort) {
    // The folder none does not exist, so the read must fail on the output file before it uses the
    // port path.
    EXPECT_EQ(Run({"read", "--port", install.File("no-port").string(), "-o", install.File("none/radio.dat").string()}),
              1);
    EXPECT_NE(err.find("radio.dat: cannot be written: there is no folder "), std::string::npos) << err;
    // No mention of a serial port shows the port was never tried.
    EXPECT_EQ(err.find("serial port"), std::string::npos) << err;
}

// Frequencies a batch runs outside the band are set to its edge, as the
// dialog does, and said so as set says so; the count is the channels moved.
TEST_F(CliTest, BatchSaysWhichFrequenciesWentToTheBandEdge) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R70", "-o", file}), 0) << err; // 136 - 174 MHz
    struct Case {
        std::vector<std::string> Args;
        std::string Warning; // empty: none
    } cases[] = {
        {{"--from", "1", "--to", "16", "--rx", "446.00625,12.5"},
         "pzcps-cli: warning: --rx: 16 channels are outside the band 136 - 174 MHz and are set to its edge\n"},
        {{"--from", "1", "--to", "4", "--rx", "173.975,12.5"}, // 174.0 is inside
         "pzcps-cli: warning: --rx: 1 channel is outside the band 136 - 174 MHz and is set to its edge\n"},
        {{"--from", "1", "--to", "4", "--rx", "136.0125,12.5,down"},
         "pzcps-cli: warning: --rx: 2 channels are outside the band 136 - 174 MHz and are set to its edge\n"},
        {{"--from", "1", "--to", "3", "--tx", "start:180,25"},
         "pzcps-cli: warning: --tx: 3 channels are outside the band 136 - 174 MHz and are set to its edge\n"},
        {{"--from", "1", "--to", "16", "--rx", "145.5,12.5"}, ""},
    };
    // With 12.5 kHz steps from 173.975, only the fourth channel, at 174.0125, is above 174. Going
    // down from 136.0125, the third and fourth, 135.9875 and 135.975, are below 136. From 180 all
    // three channels are outside, and from 446.00625 all sixteen are.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"batch", file};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        EXPECT_EQ(Run(args), 0) << err;
        // err must equal the warning exactly, so no other text is printed, and an empty warning
        // means stderr stays empty.
        EXPECT_EQ(err, c.Warning);
    }
}

TEST_F(CliTest, AnUnknownBandNamesTheModelsBands) {
    EXPECT_EQ(Run({"new", "--model", "PZ-R915", "--band", "400 - 470 MHz", "-o", file}), 1);
    // The error lists the model's two bands so a valid one can be chosen.
    EXPECT_NE(err.find("(its bands: \"245 - 245.9875 MHz\", \"244 - 247.9875 MHz\")"), std::string::npos) << err;
}

TEST_F(CliTest, UsageErrorsAndMissingFilesInOneLine) {
    // A usage error returns 2 with one message line plus a see: line naming that command's help,
    // without the usage text.
    EXPECT_EQ(Run({"import", "--csv", "x.csv"}), 2);
    EXPECT_EQ(err.find("usage:"), std::string::npos) << err;
    EXPECT_NE(err.find("\nsee: pzcps-cli import --help\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_NE(err.find("see: pzcps-cli --help"), std::string::npos) << err;
    const std::string none = install.File("none.dat").string();
    // For each command, a missing input is reported as cannot open with no such file, never as a
    // file of the wrong kind.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"show", none},
                                               {"check", none},
                                               {"export", none},
                                               {"import", install.File("none.json").string(), "-o", file}}) {
        EXPECT_NE(Run(args), 0) << args[0];
        EXPECT_NE(err.find("cannot open "), std::string::npos) << args[0] << ": " << err;
        EXPECT_NE(err.find(": no such file\n"), std::string::npos) << args[0] << ": " << err;
        EXPECT_EQ(err.find("not a"), std::string::npos) << args[0] << ": " << err;
    }
}
