// The command line's CSV, diff and report commands: their exit codes, what
// they print and that a refused run writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestSupport.h"
#include "cli/CliRunner.h"
#include "session/IniFile.h"

using namespace pz;

namespace {

struct ExchangeCliTest : ::testing::Test {
    // Declared first: members are initialised in declaration order, so the path members and cli
    // below can already call into install.
    test::TempInstall install;
    std::string a = install.File("a.dat").string();
    std::string b = install.File("b.dat").string();
    std::string csv = install.File("in.csv").string();
    std::string outDat = install.File("out.dat").string();
    test::CliRunner cli{install.AppDir()};
    // These are references into the runner's buffers, so each check reads what the runner holds
    // after the latest Run.
    std::string& out = cli.out;
    std::string& err = cli.err;
    int Run(const std::vector<std::string>& args) { return cli.Run(args); }
    void SetUp() override {
        // A fatal failure here keeps the test body from running. Afterwards a.dat holds channel 2
        // at 438.5 named RPT, the values the tests look for in CSV and diff output.
        ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", a}), 0) << err;
        ASSERT_EQ(Run({"set", a, "2", "RxFreq", "438.5"}), 0) << err;
        ASSERT_EQ(Run({"set", a, "2", "Name", "RPT"}), 0) << err;
    }
};

} // namespace

TEST_F(ExchangeCliTest, CsvExportImportRoundTripAndExitCodes) {
    // The exported CSV is imported over a, and diff finds the result equal (exit 0). The same CSV
    // is then imported onto a fresh PZ-R30 base.
    ASSERT_EQ(Run({"export", "--csv", a, "-o", csv}), 0) << err;
    ASSERT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", outDat}), 0) << err;
    EXPECT_EQ(Run({"diff", a, outDat}), 0) << out;
    ASSERT_EQ(Run({"import", "--csv", csv, "--model", "PZ-R30", "-o", outDat}), 0) << err;
    // Without -o, the CSV goes to standard output, so out holds it. Each row gives the location,
    // the name, then the frequency with six decimals.
    ASSERT_EQ(Run({"export", "--csv", outDat}), 0);
    EXPECT_NE(out.find("2,RPT,438.500000,"), std::string::npos) << out;

    // Some rows skipped: written, the rows listed, exit 1.
    install.WriteText(csv, "Location,Frequency,Name\n1,438.1,OK\n2,900,FAR\n3,438.2,\n");
    EXPECT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", outDat}), 1);
    EXPECT_NE(err.find("in.csv:3: skipped: Frequency 900.000000 MHz is outside the band"), std::string::npos) << err;
    ASSERT_EQ(Run({"export", "--csv", outDat}), 0);
    EXPECT_NE(out.find("1,OK,438.100000"), std::string::npos);
    EXPECT_NE(out.find("\n3,,438.200000"), std::string::npos);
    EXPECT_NE(out.find("\n2,RPT,438.500000,"), std::string::npos) << "a channel whose row was skipped stays";

    // An error: exit 2 and nothing written.
    std::filesystem::remove(outDat);
    // outDat was just removed, so the final check shows that none of these runs, nor the one
    // below, wrote it. Each import needs exactly one of --into or --model, an existing CSV and
    // base, and a known model.
    const std::vector<std::vector<std::string>> refused = {
        {"import", "--csv", csv, "-o", outDat},                                   // no base
        {"import", "--csv", csv, "--into", a, "--model", "PZ-R30", "-o", outDat}, // both
        {"import", "--csv", install.File("none.csv").string(), "--into", a, "-o", outDat},
        {"import", "--csv", csv, "--into", install.File("none.dat").string(), "-o", outDat},
        {"import", "--csv", csv, "--model", "PZ-X", "-o", outDat},
    };
    for (const auto& args : refused)
        EXPECT_EQ(Run(args), 2) << args[3];
    // A missing Location column fails the whole file with exit 2; it is not a skipped row.
    install.WriteText(csv, "Name,Frequency\nA,438\n");
    EXPECT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", outDat}), 2);
    EXPECT_NE(err.find("no Location column"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(outDat));
}

TEST_F(ExchangeCliTest, DiffTextJsonAndExitCodes) {
    // b differs from a in channel 2's name and also sets OptFeatures.Tot, so diff has both a
    // channel change and a setting change to report.
    ASSERT_EQ(Run({"new", "--model", "PZ-R30", "-o", b}), 0);
    ASSERT_EQ(Run({"set", b, "2", "RxFreq", "438.5"}), 0);
    ASSERT_EQ(Run({"set", b, "2", "Name", "RPT2"}), 0);
    ASSERT_EQ(Run({"set", b, "OptFeatures.Tot", "60"}), 0) << err;
    // diff exits 0 with empty output when the files are equal, 1 when they differ, and 2 when a
    // file is unreadable or missing from the command.
    EXPECT_EQ(Run({"diff", a, a}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run({"diff", a, b}), 1);
    // The text form gives one line per difference, "Channel N Field: old -> new", with text values
    // quoted.
    EXPECT_NE(out.find("Channel 2 Name: \"RPT\" -> \"RPT2\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("OptFeatures.Tot: "), std::string::npos) << out;
    EXPECT_EQ(Run({"diff", "--json", a, b}), 1);
    EXPECT_NE(out.find("\"equal\":false"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"where\":\"Channel 2 Name\",\"kind\":\"channel\",\"channel\":2,\"field\":\"Name\","
                       "\"a\":\"RPT\",\"b\":\"RPT2\"}"),
              std::string::npos)
        << out;
    // Bytes that do not decode as a code-plug are an error (2), not a difference (1).
    install.WriteText(install.File("bad.dat"), "not a code-plug at all, but long enough to be read as one maybe");
    EXPECT_EQ(Run({"diff", a, install.File("bad.dat").string()}), 2);
    EXPECT_EQ(Run({"diff", a}), 2);
}

TEST_F(ExchangeCliTest, ReportIsOneHtmlPage) {
    const std::string html = install.File("r.html").string();
    ASSERT_EQ(Run({"report", a, "-o", html}), 0) << err;
    ASSERT_EQ(Run({"report", a}), 0);
    // rfind from position 0 can only match at the start, so this checks that the page begins with
    // the doctype.
    EXPECT_EQ(out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(out.find("<td>RPT</td>"), std::string::npos);
    EXPECT_NE(out.find("a.dat"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(html));
    EXPECT_NE(Run({"report", install.File("none.dat").string()}), 0);
}

// Export, then import into the same file: diff reports nothing, for a
// document whose channels use every field.
TEST_F(ExchangeCliTest, ImportIntoTheSameFileKeepsEveryField) {
    // A DTMF code and each listed field of channel 2 are set, so losing or altering any of them in
    // the CSV would fail the comparisons below.
    ASSERT_EQ(Run({"set", a, "Dtmf.Codes.1", "123"}), 0) << err;
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Tx", "433.5"},      {"RxTone", "023I"},  {"TxTone", "67.0"},   {"TxPower", "1"},  {"ScanSkip", "1"},
        {"OptSignal", "1"},   {"Spacing", "1"},    {"PttId", "3"},       {"BusyLock", "1"}, {"RevTalkMode", "1"},
        {"AutoDialMem", "1"}, {"Scramble", "1"},   {"Talkaround", "1"},  {"Reverse", "1"},  {"Whisper", "1"},
        {"Compander", "1"},   {"IdCode", "98765"}, {"SignalLogic", "1"},
    };
    for (const auto& [field, value] : fields)
        ASSERT_EQ(Run({"set", a, "2", field, value}), 0) << field << ": " << err;
    ASSERT_EQ(Run({"set", a, "3", "RxFreq", "439.1"}), 0);
    ASSERT_EQ(Run({"set", a, "3", "Tx", "445.1"}), 0);
    ASSERT_EQ(Run({"set", a, "3", "TxInhibit", "1"}), 0); // its transmit frequency is not in the file
    ASSERT_EQ(Run({"export", "--csv", a, "-o", csv}), 0) << err;
    ASSERT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", outDat}), 0) << err;
    // An empty err means the import noted no changed or skipped row.
    EXPECT_EQ(err, "");
    EXPECT_EQ(Run({"diff", a, outDat}), 0) << out;
    // Equal bytes is stricter than diff's verdict: every stored byte must come back.
    EXPECT_EQ(install.ReadBytes(a), install.ReadBytes(outDat));
}

TEST_F(ExchangeCliTest, ImportListsChangesAndReasonsAndRefusesBrokenFiles) {
    const std::string fixtures = std::string(PZ_SOURCE_DIR) + "/tests/fixtures/csv/";
    ASSERT_EQ(Run({"import", "--csv", fixtures + "stray-quote.csv", "--into", a, "-o", outDat}), 0) << err;
    ASSERT_EQ(Run({"export", "--csv", outDat}), 0);
    // A stray quote does not stop the import: six rows plus the header are exported back.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7) << out; // the header and six channels

    // An unclosed quote refuses the whole file with exit 2, naming the line where the quoted field
    // began.
    EXPECT_EQ(Run({"import", "--csv", fixtures + "unclosed-quote.csv", "--into", a, "-o", outDat}), 2);
    EXPECT_NE(err.find("unclosed-quote.csv: line 3: a quoted field begins here and is never closed; nothing written"),
              std::string::npos)
        << err;

    // Changes are notes: the exit code stays 0.
    ASSERT_EQ(Run({"import", "--csv", fixtures + "zero-based-watts.csv", "--renumber", "--into", a, "-o", outDat}), 0)
        << err;
    // The hyphen, outside A-Z and 0-9, is removed. The note gives the file, the line, the old and
    // new values and the reason.
    EXPECT_NE(err.find("zero-based-watts.csv:2: changed: Name \"W1AW-R\" -> \"W1AWR\" (the radio takes A-Z and 0-9)\n"),
              std::string::npos)
        << err;
    // The desktop program set to Chinese leaves the command line's notes in English.
    const auto setup = install.Root() / "language" / "mysetup.ini";
    // These settings, written to the install's language/mysetup.ini, switch the session's
    // language. The report check confirms the switch before the import's notes are checked.
    WriteProfileString(setup, "language", "IsFirstRun", "0");
    WriteProfileString(setup, "language", "CurrentLanguage", "2");
    ASSERT_EQ(Run({"report", a}), 0);
    ASSERT_NE(out.find("写频数据"), std::string::npos) << "the session is in Chinese";
    ASSERT_EQ(Run({"import", "--csv", fixtures + "zero-based-watts.csv", "--renumber", "--into", a, "-o", outDat}), 0)
        << err;
    EXPECT_NE(err.find("(the radio takes A-Z and 0-9)\n"), std::string::npos) << err;
    WriteProfileString(setup, "language", "CurrentLanguage", "1");

    // No row can be taken: the reasons first, then the error.
    install.WriteText(csv, "Location,Frequency\n1,900\n2,abc\n");
    // Every row fails (900 is out of band, abc is no number), so the exit is 2. The per-row
    // reasons come before the final error in err.
    EXPECT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", outDat}), 2);
    const auto reason = err.find("in.csv:2: skipped: Frequency 900.000000 MHz is outside the band");
    const auto error = err.find("no row could be taken");
    EXPECT_NE(reason, std::string::npos) << err;
    EXPECT_NE(error, std::string::npos) << err;
    EXPECT_LT(reason, error);

    // --merge keeps the base's other channels.
    install.WriteText(csv, "Location,Frequency\n5,438.1\n");
    // With --merge, channel 2, which the CSV does not mention, stays beside the new channel 5.
    ASSERT_EQ(Run({"import", "--csv", csv, "--into", a, "--merge", "-o", outDat}), 0) << err;
    ASSERT_EQ(Run({"export", "--csv", outDat}), 0);
    EXPECT_NE(out.find("\n2,RPT,"), std::string::npos) << out;
    EXPECT_NE(out.find("\n5,,438.1"), std::string::npos) << out;
    // Combined with --model instead of --into, --merge is refused with exit 2.
    EXPECT_EQ(Run({"import", "--csv", csv, "--model", "PZ-R30", "--merge", "-o", outDat}), 2);

    EXPECT_EQ(Run({"import", "--csv", install.File("none.csv").string(), "--into", a, "-o", outDat}), 2);
    EXPECT_NE(err.find("cannot open " + install.File("none.csv").string() + ": no such file"), std::string::npos)
        << err;
}

// An output named like the file read is a typing mistake that would replace
// a code-plug (or the list it is made from) with another kind of file:
// refused, and the file stays as it was.
TEST_F(ExchangeCliTest, AnOutputThatIsTheInputIsRefused) {
    // This creates in.csv and a.json, so every case below has an existing input. An export without
    // --csv writes the file the last case imports.
    ASSERT_EQ(Run({"export", "--csv", a, "-o", csv}), 0) << err;
    const std::string json = install.File("a.json").string();
    ASSERT_EQ(Run({"export", a, "-o", json}), 0) << err;
    // This reaches a.dat through a "." component, so the check must recognise the same file
    // written another way.
    const std::string sameA = (install.Root() / "." / "a.dat").string();
    const std::vector<std::vector<std::string>> cases = {
        {"export", a, "-o", sameA},   {"export", "--csv", a, "-o", a},
        {"report", a, "-o", a},       {"import", "--csv", csv, "--model", "PZ-R30", "-o", csv},
        {"import", json, "-o", json},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        // The input is the argument after --csv when there is one, else the first argument.
        const std::string& input = args[1] == "--csv" ? args[2] : args[1];
        const auto before = install.ReadBytes(input);
        EXPECT_NE(Run(args), 0);
        EXPECT_NE(err.find("is the file read"), std::string::npos) << err;
        EXPECT_EQ(install.ReadBytes(input), before);
    }
    // Here the CSV is the input and a only the base, so naming a as the output is allowed.
    EXPECT_EQ(Run({"import", "--csv", csv, "--into", a, "-o", a}), 0) << "a code-plug updated in place: " << err;
}
