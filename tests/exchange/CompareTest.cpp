// Differences between code-plugs as the user sees them, and the printed
// report of one.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "channels/ChannelTable.h"
#include "exchange/Compare.h"
#include "exchange/Report.h"
#include "features/FeatureSettings.h"
#include "link/MemoryMap.h"

using namespace pz;

namespace {

struct CompareFixture : ::testing::Test {
    test::SessionFixture f;
    Session& s = f.s;
    void SetUp() override {
        for (int n : {1, 2, 3})
            SetChannelCell(s, n, kColRxFreq, "438.5");
        SetChannelCell(s, kVfoNumber, kColRxFreq, "430");
    }
    void Set(const std::string& name, const std::string& value) {
        auto refused = SetFeatureValue(s, name, value);
        ASSERT_FALSE(refused) << *refused;
    }
};

} // namespace

TEST_F(CompareFixture, OneDifferenceOfEachKindInItsOrder) {
    const Document a = s.doc;
    EXPECT_TRUE(CompareDocuments(s, a, a).empty());

    SetChannelCell(s, 2, kColRxFreq, "439");
    SetChannelCell(s, 3, kColScramble, "1");
    SetChannelCell(s, kVfoNumber, kColTxPower, "0");
    SetChannelCell(s, 1, kColRxFreq, ""); // gone
    SetChannelCell(s, 9, kColRxFreq, "440");
    Set("OptFeatures.Tot", "60");
    Set("Dtmf.Codes.3", "123");
    Set("EmbMsg.Line.2", "HELLO");
    Set("FmPresets.7", "90.1");
    Document b = s.doc;
    b.band.BandText = "350 - 390 MHz";
    const auto differences = CompareDocuments(s, a, b);

    std::vector<std::string> where;
    for (const auto& d : differences)
        where.push_back(d.Where());
    // The transmit frequency stays where it was when the receive frequency
    // moves; the current channel left with channel 1; the band names another model.
    EXPECT_EQ(where, (std::vector<std::string>{"Channel 1", "Channel 2 RxFreq", "Channel 3 Scramble", "Channel 9",
                                               "VFO TxPower", "OptFeatures.CurUhfCh", "OptFeatures.Tot", "Dtmf.Codes.3",
                                               "EmbMsg.Line.2", "FmPresets.7", "Model", "Band"}));
    auto at = [&](const std::string& w) {
        for (const auto& d : differences)
            if (d.Where() == w) return std::make_pair(d.A, d.B);
        return std::make_pair(std::string("?"), std::string("?"));
    };
    EXPECT_EQ(at("Channel 1"), std::make_pair(std::string("438.50000"), std::string()));
    EXPECT_EQ(at("Channel 9"), std::make_pair(std::string(), std::string("440.00000")));
    EXPECT_EQ(at("Channel 2 RxFreq").second, "439.00000");
    EXPECT_EQ(at("Channel 3 Scramble"), std::make_pair(std::string("No"), std::string("Yes")));
    EXPECT_EQ(at("OptFeatures.Tot").second, "60");
    EXPECT_EQ(at("Dtmf.Codes.3").second, "123");
    EXPECT_EQ(at("FmPresets.7").second, "90.10000");
    // The session keeps its own document.
    EXPECT_EQ(s.doc.band.BandText, "400 - 470 MHz");
    EXPECT_EQ(DifferencesText({differences[0], differences[1]}),
              "Channel 1: \"438.50000\" -> (none)\nChannel 2 RxFreq: \"438.50000\" -> \"439.00000\"\n");
}

TEST_F(CompareFixture, LookingAtOtherDocumentsAnnouncesNothing) {
    // A window told of a change while the session holds another document
    // would redraw from a document that is not the one being edited.
    int heard = 0;
    auto listening = s.changes.Subscribe([&](const ChangeEvent&) { ++heard; });
    const Document own = s.doc;
    Document other = s.doc;
    WithDocument(s, other, [&] { SetChannelCell(s, 1, kColName, "OTHER"); });
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(s.doc.CodePlug == own.CodePlug);
    EXPECT_EQ(CompareDocuments(s, own, other).size(), 1u);
    other.CodePlug.Features.Dtmf.DtmfSignal = 1;
    EXPECT_EQ(DocumentAsWritten(s, other).CodePlug.Channels[0].IdCodeMaxLen, 3);
    EXPECT_EQ(heard, 0);
    SetChannelCell(s, 1, kColName, "AFTER");
    EXPECT_EQ(heard, 1);
}

TEST_F(CompareFixture, ReportHoldsTheTableAndSettingsSafely) {
    SetChannelCell(s, 2, kColName, "RPT");
    SetChannelCell(s, 2, kColIdCode, "4711");
    SetChannelCell(s, 2, kColTxInhibit, "1");
    Set("EmbMsg.Line.1", "<b>&");
    const std::string html = ReportHtml(s, "my<file>.dat", "2026-12-12 10:00");
    for (const char* part :
         {"<!DOCTYPE html>", "400 - 470 MHz", "my&lt;file&gt;.dat", "2026-12-12 10:00", "<td>438.50000</td>",
          "<td>RPT</td>", "<td>VFO</td>", "&lt;b&gt;&amp;", "@page", "counter(page)",
          // memory channels only
          "<h2>Channels (3)</h2>",
          // settings under the windows' captions, not member names
          "<th>Time-out Timer (s)</th>", "<th>First Digit Delay (ms)</th>",
          // the per-channel settings the grid does not show
          "<th>TX Inhibit</th>", "<th>ID Code</th>", "<th>Busy Lockout</th>", "<tr><td>2</td><td>Yes</td>"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_NE(html.find("<td>4711</td>"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    EXPECT_EQ(html.find(">Tot<"), std::string::npos);
}
