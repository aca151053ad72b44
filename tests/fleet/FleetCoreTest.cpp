// The fleet's identity numbering, how it is written into a document, and
// its log file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "TestSupport.h"
#include "channels/ChannelTable.h"
#include "fleet/FleetIdentity.h"
#include "fleet/FleetLog.h"
#include "link/MemoryMap.h"

using namespace pz;
using namespace pz::fleet;

namespace {

// Builds an allocator from a PTT ID start of up to 16 digits and an ID code start of up to
// idDigits digits. An empty start parses without error and yields an empty part; any parse error
// fails the test.
IdentityAllocator Allocator(const std::string& ptt, const std::string& id, int idDigits = 3) {
    std::string error;
    auto p = NumberSeries::Parse(ptt, 16, "--ptt-id", error);
    auto i = NumberSeries::Parse(id, idDigits, "--id-code", error);
    EXPECT_EQ(error, "");
    return IdentityAllocator(p, i);
}

// Asks for identities in order, since the allocator advances its numbers with each new serial.
// Each result is formatted as "ptt/id", or "none: " plus the error.
std::vector<std::string> Handed(IdentityAllocator& a, const std::vector<std::string>& serials) {
    std::vector<std::string> out;
    for (const auto& s : serials) {
        std::string error;
        auto id = a.For(s, error);
        out.push_back(id ? id->PttId + "/" + id->IdCode : "none: " + error);
    }
    return out;
}

} // namespace

// Numbers keep the width of their start: 0098, 0099, 0100 and 007, 008, 009.
TEST(FleetIdentity, NumbersKeepTheStartsDigitCount) {
    auto a = Allocator("0098", "007");
    EXPECT_EQ(Handed(a, {"SN1", "SN2", "SN3"}), (std::vector<std::string>{"0098/007", "0099/008", "0100/009"}));
    // A serial number seen before keeps its identity and uses no number.
    EXPECT_EQ(Handed(a, {"SN2", "SN4"}), (std::vector<std::string>{"0099/008", "0101/010"}));
    // Without a serial number a radio cannot be recognised: always new numbers.
    EXPECT_EQ(Handed(a, {"", ""}), (std::vector<std::string>{"0102/011", "0103/012"}));
}

// A 2-digit start of 97 fits 97, 98 and 99, so three radios but not four. 998 fits two. 0 reaches
// 9 with ten radios, and 9 fits only one. The error is empty exactly when there is room.
TEST(FleetIdentity, StartsThatRunOutOfDigitsAreRefusedBeforeTheFirstRadio) {
    struct Case {
        std::string ptt, id;
        int count;
        bool room;
    } cases[] = {
        {"97", "", 3, true},  {"97", "", 4, false}, {"", "998", 2, true}, {"", "998", 3, false},
        {"0", "0", 10, true}, {"9", "", 1, true},   {"9", "", 2, false},
    };
    for (const auto& c : cases) {
        auto a = Allocator(c.ptt, c.id);
        std::string error;
        EXPECT_EQ(a.CheckRoom(c.count, error), c.room) << c.ptt << " " << c.id << " " << c.count;
        EXPECT_EQ(error.empty(), c.room) << error;
    }
    // A start below the log's numbers continues after them, and the refusal says why it counts from there.
    auto resumed = Allocator("98", "");
    // The highest logged PTT ID is 105, so counting restarts at 106. Three radios, 106 to 108,
    // exceed the 2 digits of "98".
    resumed.Remember({{"SN1", {"0105", ""}}});
    std::string error;
    EXPECT_FALSE(resumed.CheckRoom(3, error));
    EXPECT_EQ(error, "--ptt-id: 3 radios from 106 need more than 2 digits (the log's radios have numbers up to 105)");
    // Without --count the numbers run out at a radio: it gets none.
    auto a = Allocator("8", "");
    EXPECT_EQ(Handed(a, {"A", "B", "C"})[2].rfind("none: ", 0), 0u);
}

TEST(FleetIdentity, BadStartsAreRefused) {
    struct Case {
        std::string start;
        int maxDigits;
    } cases[] = {{"12a", 16}, {"-5", 16}, {"12345678901234567", 16}, {"1234", 3}, {"12345678901", 10}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NumberSeries::Parse(c.start, c.maxDigits, "--ptt-id", error)) << c.start;
        EXPECT_NE(error.find("digits"), std::string::npos) << c.start;
    }
}

TEST(FleetIdentity, ResumingContinuesAfterTheHighestNumberInTheLog) {
    auto a = Allocator("0101", "500");
    // The log's highest numbers are 0107/506, so new radios get 0108/507 and 0109/508, while SN2
    // keeps its logged identity.
    a.Remember({{"SN1", {"0101", "500"}}, {"SN2", {"0107", "506"}}, {"SN3", {"0102", "501"}}});
    EXPECT_EQ(Handed(a, {"SN9", "SN2", "SN10"}), (std::vector<std::string>{"0108/507", "0107/506", "0109/508"}));
    // A start above everything in the log wins.
    auto b = Allocator("0200", "");
    // A start of 0200 lies above the log's 0101, so the start is used. The empty ID start gives an
    // empty ID code.
    b.Remember({{"SN1", {"0101", ""}}});
    EXPECT_EQ(Handed(b, {"SN5"}), (std::vector<std::string>{"0200/"}));
}

TEST(FleetIdentity, ARefusedRadioGivesItsNewNumbersBackWhenNoneCameAfter) {
    auto a = Allocator("01", "100");
    a.Remember({{"SN1", {"01", "100"}}});
    EXPECT_EQ(Handed(a, {"SN2", "SN3"}), (std::vector<std::string>{"02/101", "03/102"}));
    a.GiveBack("SN2"); // SN3 came after: 02/101 wait for SN2 alone
    a.GiveBack("SN3");
    a.GiveBack("SN1"); // kept from the log, not handed now
    // Only SN3's numbers, the last handed out, come free and go to SN4. SN2 still gets its 02/101,
    // and SN1 its logged 01/100.
    EXPECT_EQ(Handed(a, {"SN4", "SN1", "SN2"}), (std::vector<std::string>{"03/102", "01/100", "02/101"}));
}

TEST(FleetIdentity, AppliedToTheDocumentAndItsImage) {
    test::SessionFixture f("400 - 470 MHz", "PZ640");
    auto& plug = f.s.doc.CodePlug;
    // The VFO gets a frequency too, so the test can show that ApplyIdentity skips it.
    for (int n : {1, 5, kVfoNumber})
        SetChannelCell(f.s, n, kColRxFreq, "440.1");
    ApplyIdentity(f.s.doc, {"0101", "123"});
    for (int i : {0, 1}) {
        EXPECT_EQ(plug.Features.Dtmf.Special[i].Length, 4);
        EXPECT_EQ(FieldValue(plug.Features.Dtmf.Special[i].Digits), "0101");
    }
    EXPECT_EQ(FieldValue(plug.Channels[FindChannel(plug, 1)].IdCode), "123");
    EXPECT_EQ(FieldValue(plug.Channels[FindChannel(plug, 5)].IdCode), "123");
    EXPECT_NE(FieldValue(plug.Channels[FindChannel(plug, kVfoNumber)].IdCode), "123");
    RadioImage image;
    EncodeDocument(f.s, image);
    // The PTT ID at the start of a transmission, packed two digits a byte.
    EXPECT_EQ(image[0x10C0], 0x01);
    EXPECT_EQ(image[0x10C1], 0x01);
    EXPECT_EQ(image[0x10C8], 4);
    // Channel 5's ID code.
    const int at = 0x0840 + 16 * 4;
    EXPECT_EQ(image[at], 0x12);
    EXPECT_EQ(image[at + 1], 0x30);
    EXPECT_EQ(image[at + 8], 3);
    // An empty part leaves the document alone.
    const auto before = plug;
    // An empty identity must leave the whole code plug equal to its copy.
    ApplyIdentity(f.s.doc, {});
    EXPECT_EQ(plug, before);
}

TEST(FleetLogFile, AppendsRowsUnderOneHeaderAndReadsThemBack) {
    test::TempInstall install;
    const auto path = install.File("log.csv").string();
    FleetLog log;
    std::string error;
    ASSERT_TRUE(log.Open(path, error)) << error;
    LogRow row;
    row.Time = IsoTime(std::chrono::system_clock::now());
    row.Port = "/dev/ttyUSB0";
    row.Serial = "SN000001";
    row.Model = "PZ-R70";
    row.Band = "136 - 174 MHz";
    row.Given = {"0101", "500"};
    row.Outcome = Result::Verified;
    // Stored with one decimal, so 17.26 reads back as 17.3.
    row.Seconds = 17.26;
    ASSERT_TRUE(log.Append(row, error)) << error;
    row.Serial = "SN000002";
    row.Given = {};
    row.Outcome = Result::Refused;
    // The quotes and comma in the reason must survive the round trip through the file.
    row.Reason = "radio band \"A\", file band B";
    ASSERT_TRUE(log.Append(row, error)) << error;

    EXPECT_TRUE(std::regex_match(row.Time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << row.Time;
    FleetLog again;
    ASSERT_TRUE(again.Open(path, error)) << error;
    ASSERT_EQ(again.Rows().size(), 2u);
    EXPECT_EQ(again.Rows()[1].Reason, "radio band \"A\", file band B");
    EXPECT_EQ(again.Rows()[0].Given.PttId, "0101");
    EXPECT_EQ(again.Rows()[0].Seconds, 17.3);
    // Refused radios got nothing, so only the first counts for resuming.
    ASSERT_EQ(again.PastRadios().size(), 1u);
    ASSERT_TRUE(again.Append(row, error));
    const auto bytes = install.ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find(kLogHeader), 0u);
    // Appending after reopening writes no second header: the header is found at 0 and nowhere
    // after.
    EXPECT_EQ(text.find(kLogHeader, 1), std::string::npos);
}

TEST(FleetLogFile, AForeignOrDamagedFileIsRefusedAndLeftAlone) {
    test::TempInstall install;
    const std::string header = std::string(kLogHeader) + "\n";
    const std::string good = "2026-03-14T15:09:26+01:00,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,0101,500,verified,,17.2\n";
    // Refused contents: a foreign header, a last line without its newline, a row missing its empty
    // reason field, an unknown outcome "fine", a time that is not ISO, a non-digit in the PTT ID,
    // and seconds that are not a number.
    const std::string cases[] = {
        "name,phone\nAnn,555\n",
        header + good.substr(0, good.size() - 1), // the last line cut off
        header + "2026-03-14T15:09:26+01:00,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,0101,500,verified,17.2\n",
        header + "2026-03-14T15:09:26+01:00,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,0101,500,fine,,17.2\n",
        header + "yesterday,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,0101,500,verified,,17.2\n",
        header + "2026-03-14T15:09:26+01:00,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,01x1,500,verified,,17.2\n",
        header + "2026-03-14T15:09:26+01:00,/dev/pts/1,SN1,PZ-R70,136 - 174 MHz,0101,500,verified,,soon\n",
    };
    for (const auto& text : cases) {
        const auto path = install.File("log.csv");
        install.WriteText(path, text);
        FleetLog log;
        std::string error;
        EXPECT_FALSE(log.Open(path.string(), error)) << text;
        EXPECT_NE(error.find("not a fleet log"), std::string::npos) << error;
        const auto bytes = install.ReadBytes(path);
        // The refused file keeps its exact bytes.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
    install.WriteText(install.File("ok.csv"), header + good);
    FleetLog log;
    std::string error;
    EXPECT_TRUE(log.Open(install.File("ok.csv").string(), error)) << error;
}

TEST(FleetLogFile, ALogThatCannotBeWrittenIsRefusedBeforeTheFirstRadio) {
    test::TempInstall install;
    install.WriteText(install.File("plain.txt"), "x");
    // Both paths fail at opening, and the error begins with the path followed by ": cannot be ".
    const std::string cases[] = {
        install.File("no-such-folder/log.csv").string(), // a folder that is not there
        install.File("plain.txt").string() + "/log.csv", // a file where the folder should be
    };
    for (const auto& path : cases) {
        FleetLog log;
        std::string error;
        EXPECT_FALSE(log.Open(path, error)) << path;
        EXPECT_EQ(error.rfind(path + ": cannot be ", 0), 0u) << error;
    }
}
