/*
 * Checks the feature screens' rules: opening a view can rewrite stored values to match what it
 * shows, and each choice writes back into the code plug. Every test builds a session for a band
 * (and sometimes a model), starts a new document, and edits the code plug directly. It then calls
 * an Open function, drives Choose or Store calls, and checks both the view and the stored fields.
 * Option features, DTMF, embedded message lines and FM presets are covered in turn.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "features/DtmfRules.h"
#include "features/EmbMsgRules.h"
#include "features/FmPresetRules.h"
#include "features/OptFeaturesRules.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

// Each test gets a fresh 400 - 470 MHz document. Opt() returns a reference into that document, so
// values written through it are what the Open and Choose calls read.
struct OptTest : ::testing::Test {
    SessionFixture f{"400 - 470 MHz"};
    void SetUp() override { NewDocument(f.s); }
    OptFeatures& Opt() { return f.s.doc.CodePlug.Features.OptFeatures; }
};

} // namespace

// On 400 - 470 MHz the step list has nine entries and index 5 shows "20K" unchanged. On the 245
// MHz band only three steps exist, so index 5 is shown as entry 0 and written back as 0. An
// out-of-list Tot of 99 is likewise stored back as 0.
TEST_F(OptTest, StepListFollowsTheBandAndOutOfRangeBecomesEntryZero) {
    Opt().StepIndex = 5;
    OptView v = OpenOptFeatures(f.s);
    EXPECT_EQ(v.Combo[kOptStep].Items.size(), 9u);
    EXPECT_EQ(v.Combo[kOptStep].Text(), "20K");
    EXPECT_EQ(Opt().StepIndex, 5);

    // A second, independent session inside the same test; f keeps its own document.
    SessionFixture g{"245 - 245.9875 MHz"};
    NewDocument(g.s);
    g.s.doc.CodePlug.Features.OptFeatures.StepIndex = 5;
    g.s.doc.CodePlug.Features.OptFeatures.Tot = 99;
    OptView w = OpenOptFeatures(g.s);
    EXPECT_EQ(w.Combo[kOptStep].Items, (std::vector<std::string>{"12.5K", "25K", "50K"}));
    EXPECT_EQ(w.Combo[kOptStep].Text(), "12.5K");
    EXPECT_EQ(g.s.doc.CodePlug.Features.OptFeatures.StepIndex, 0) << "stored back as shown";
    EXPECT_EQ(g.s.doc.CodePlug.Features.OptFeatures.Tot, 0);
}

// Stored codes and list positions differ. Pf1Long 3 has no entry, so it shows "None" and is stored
// back as 0, while Pf1Short 4 shows "Talkaround". Choosing list position 3 stores code 4.
TEST_F(OptTest, KeyFunctionCodesAndTheFixedPf1OnPz640k) {
    Opt().Pf1Long = 3;
    Opt().Pf1Short = 4;
    OptView v = OpenOptFeatures(f.s);
    EXPECT_EQ(v.Combo[kOptPf1Long].Text(), "None");
    EXPECT_EQ(Opt().Pf1Long, 0);
    EXPECT_EQ(v.Combo[kOptPf1Short].Text(), "Talkaround");
    EXPECT_EQ(Opt().Pf1Short, 4);
    ChooseOptCombo(f.s, v, kOptPf1Long, 3);
    EXPECT_EQ(Opt().Pf1Long, 4);

    // On the PZ640K model the long PF1 press is fixed: its combo is disabled and the value is
    // forced to Monitor (1) on opening.
    SessionFixture k{"400 - 470 MHz", "PZ640K"};
    NewDocument(k.s);
    OptView w = OpenOptFeatures(k.s);
    EXPECT_FALSE(w.Combo[kOptPf1Long].Enabled);
    EXPECT_EQ(w.Combo[kOptPf1Long].Text(), "Monitor");
    EXPECT_EQ(w.Combo[kOptPf1Short].Text(), "Talkaround");
    EXPECT_EQ(k.s.doc.CodePlug.Features.OptFeatures.Pf1Long, 1);
    EXPECT_EQ(k.s.doc.CodePlug.Features.OptFeatures.Pf1Short, 4);
}

// Display mode 1 forces RadioWorkMode to 1, disables the work mode combo and shows the option
// combo. Going back to 0 re-enables work mode without resetting it, clears ChDispOption to 0 and
// hides that combo.
TEST_F(OptTest, DisplayModeDrivesTheWorkModeAndItsOption) {
    OptView v = OpenOptFeatures(f.s);
    // Set before the choice so the option combo shows 1 once it becomes visible.
    Opt().ChDispOption = 1;
    ChooseOptCombo(f.s, v, kOptChDispMode, 1);
    EXPECT_EQ(Opt().RadioWorkMode, 1);
    EXPECT_FALSE(v.Combo[kOptWorkMode].Enabled);
    EXPECT_TRUE(v.Combo[kOptChDispOption].Visible);
    EXPECT_EQ(v.Combo[kOptChDispOption].Selected, 1);
    ChooseOptCombo(f.s, v, kOptChDispMode, 0);
    EXPECT_TRUE(v.Combo[kOptWorkMode].Enabled);
    EXPECT_EQ(Opt().RadioWorkMode, 1) << "the work mode keeps its value";
    EXPECT_EQ(Opt().ChDispOption, 0);
    EXPECT_FALSE(v.Combo[kOptChDispOption].Visible);
}

// Prohibiting VOX disables the level, delay and tone controls but leaves their stored values
// alone.
TEST_F(OptTest, VoxProhibitedDisablesWithoutChangingValues) {
    Opt().VoxLevel = 2;
    OptView v = OpenOptFeatures(f.s);
    ChooseOptCheck(f.s, v, kOptVoxProhibit, true);
    EXPECT_FALSE(v.Combo[kOptVoxLevel].Enabled);
    EXPECT_FALSE(v.Combo[kOptVoxDelay].Enabled);
    EXPECT_FALSE(v.CheckEnabled[kOptVoxTone]);
    EXPECT_EQ(Opt().VoxLevel, 2);
    EXPECT_EQ(Opt().VoxProhibit, 1);
}

// The power-on text is a 12-character field shown space-padded. A field that starts with NUL shows
// twelve blanks, and opening does not rewrite it.
TEST_F(OptTest, PowerOnText) {
    SetField(Opt().PowerOnText, "AB");
    OptView v = OpenOptFeatures(f.s);
    EXPECT_EQ(v.PowerOnText, "AB          ");
    EXPECT_EQ(std::string(Opt().PowerOnText.data(), 12), "AB          ");
    // The explicit length keeps the leading NUL in the string; a plain literal would end there.
    SetField(Opt().PowerOnText, std::string("\0xyz", 4));
    const auto before = Opt().PowerOnText;
    v = OpenOptFeatures(f.s);
    EXPECT_EQ(v.PowerOnText, std::string(12, ' '));
    EXPECT_EQ(Opt().PowerOnText, before) << "twelve empty boxes store nothing";
    // Boxes count from 0, so box 1 is the second character. The untouched boxes store the spaces
    // they show.
    ChooseOptChar(f.s, v, 1, 'H');
    EXPECT_EQ(std::string(Opt().PowerOnText.data(), 12), " H          ");
    // One box changed stores its own character; the others keep what they show.
    SetField(Opt().PowerOnText, "A-B.C");
    v = OpenOptFeatures(f.s);
    // Box 5 is the position right after "A-B.C".
    ChooseOptChar(f.s, v, 5, '7');
    EXPECT_EQ(std::string(Opt().PowerOnText.data(), 12), "A-B.C7      ");
    // A typed space replaces the stored 'A'; it is not treated as empty.
    ChooseOptChar(f.s, v, 0, ' ');
    EXPECT_EQ(std::string(Opt().PowerOnText.data(), 12), " -B.C7      ");
}

// Channel 5 at 438 MHz with scan skip set must be missing from the priority list (Find gives -1)
// but present in the current UHF channel list.
TEST_F(OptTest, ChannelListsFollowTheTable) {
    SetChannelCell(f.s, 5, kColRxFreq, "438");
    SetChannelCell(f.s, 5, kColScanSkip, "1");
    OptView v = OpenOptFeatures(f.s);
    ChooseOptCombo(f.s, v, kOptWorkMode, 1);
    EXPECT_EQ(Opt().RadioWorkMode, 1);
    EXPECT_EQ(v.Combo[kOptPriorityCh].Find("5"), -1) << "skipped in scans";
    EXPECT_GE(v.Combo[kOptCurUhfCh].Find("5"), 0);
    // Deleting every memory channel empties the working-channel list.
    auto& plug = f.s.doc.CodePlug;
    // Walks from the last used slot down, so removing a slot never moves a lower one still to be
    // visited. Only numbers up to 128 are removed, so the VFO stays.
    for (int i = UsedChannels(plug) - 1; i >= 0; --i)
        if (plug.Channels[i].Number <= 128) RemoveChannelSlot(plug, i);
    // Rebuilds the channel-dependent combos from the table without reopening the view. With no
    // memory channel left, the combo is disabled with nothing selected, and work mode falls back
    // to 0.
    ReshowOptByCh(f.s, v);
    EXPECT_FALSE(v.Combo[kOptCurUhfCh].Enabled);
    EXPECT_EQ(v.Combo[kOptCurUhfCh].Selected, -1);
    EXPECT_EQ(Opt().RadioWorkMode, 0);
}

// A stored first-digit delay of 7 shows as "700", and MiddleCode 40 is reset to 0 on opening. A
// code length of 20 shows empty but is kept. Length 3 over "12#99" shows "12#" and rewrites the
// digits to "12#" padded with spaces to 16.
TEST(DtmfRules, ListsCodesAndSignalling) {
    SessionFixture f;
    NewDocument(f.s);
    auto& d = f.s.doc.CodePlug.Features.Dtmf;
    d.FirstDigitDelay = 7;
    d.MiddleCode = 40;
    d.Codes[4].Length = 20;
    SetField(d.Codes[4].Digits, "1234");
    d.Codes[1].Length = 3;
    SetField(d.Codes[1].Digits, "12#99");
    SetChannelCell(f.s, 2, kColRxFreq, "438");
    SetChannelCell(f.s, 2, kColIdCode, "12345");
    DtmfView v = OpenDtmf(f.s);
    EXPECT_EQ(v.Encode[2].Text(), "700");
    EXPECT_EQ(d.MiddleCode, 0);
    EXPECT_EQ(v.Codes[4], "") << "a length above 16 shows empty";
    EXPECT_EQ(d.Codes[4].Length, 20) << "and stays until edited";
    EXPECT_EQ(v.Codes[1], "12#");
    EXPECT_EQ(std::string(d.Codes[1].Digits.data(), 16), "12#             ");
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 2)].IdCode), "12345")
        << "opening with every channel at the right limit changes no channel";
    // List position 24 stores 25, one above the position; a stored 0 is raised to 1 on the next
    // opening.
    ChooseDtmfEncode(f.s, v, 2, 24);
    EXPECT_EQ(d.FirstDigitDelay, 25);

    d.FirstDigitDelay = 0;
    OpenDtmf(f.s);
    EXPECT_EQ(d.FirstDigitDelay, 1);

    // Signal list entry 1 enables the middle-code list and sets channel 2's ID code limit to 3,
    // rewriting its code to "000".
    ChooseDtmfDecode(f.s, v, kDtmfSignalList, 1);
    EXPECT_TRUE(v.Decode[kDtmfMiddleCodeList].Enabled);
    const auto& ch = f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 2)];
    EXPECT_EQ(ch.IdCodeMaxLen, 3);
    EXPECT_EQ(FieldValue(ch.IdCode), "000");
    // Call alert 2 enables auto answer; 1 disables it again.
    ChooseDtmfDecode(f.s, v, kDtmfCallAlertList, 2);
    EXPECT_TRUE(v.Decode[kDtmfAutoAnswerList].Enabled);
    ChooseDtmfDecode(f.s, v, kDtmfCallAlertList, 1);
    EXPECT_FALSE(v.Decode[kDtmfAutoAnswerList].Enabled);

    int announced = 0;
    // Counts only DtmfMemories events; sub must stay alive for the rest of the test for the count
    // to be seen.
    auto sub = f.s.changes.Subscribe([&](const ChangeEvent& e) { announced += e.What == Change::DtmfMemories; });
    std::string typed;
    // AcceptDtmfChar upper-cases a and b and drops e and +, so "12ab*#e+" becomes "12AB*#". It is
    // stored with length 6 and padded with spaces, announced once.
    for (char c : std::string("12ab*#e+"))
        if (auto k = AcceptDtmfChar(c)) typed += *k;
    StoreDtmfMemory(f.s, v, 0, typed);
    EXPECT_EQ(d.Codes[0].Length, 6);
    EXPECT_EQ(std::string(d.Codes[0].Digits.data(), 16), "12AB*#          ");
    EXPECT_EQ(announced, 1);
}

// A shorter line is stored followed by a NUL and then spaces. A 16-character line fills the field
// with no NUL. Blank and NUL-led lines show empty and are not rewritten on opening.
TEST(EmbMsgRules, LinesAreStoredWithTheirEnd) {
    SessionFixture f;
    NewDocument(f.s);
    auto& line = f.s.doc.CodePlug.Features.EmbMsg.Line;
    StoreEmbLine(f.s, 0, "HELLO");
    EXPECT_EQ(std::string(line[0].data(), 16), std::string("HELLO\0          ", 16));
    StoreEmbLine(f.s, 1, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::string(line[1].data(), 16), "ABCDEFGHIJKLMNOP");
    SetField(line[2], std::string(16, ' '));
    SetField(line[3], std::string("\0junk", 5));
    const auto blank = line[2];
    const auto nul = line[3];
    auto shown = OpenEmbMsg(f.s);
    EXPECT_EQ(shown[1], "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(shown[2], "");
    EXPECT_EQ(line[2], blank) << "an empty line is not rewritten";
    EXPECT_EQ(line[3], nul);
    StoreEmbLine(f.s, 2, "");
    // Storing an empty line writes a NUL followed by 15 spaces.
    EXPECT_EQ(std::string(line[2].data(), 16), std::string("\0               ", 16));
    EXPECT_FALSE(AcceptEmbChar('\x80'));
}

// CheckRadioFre snaps to a 0.05 MHz raster: 88.52 becomes 88.50 and 88.53 becomes 88.55. It clamps
// 75 to 76 and 120 to 108, "." gives 76, and "" stays "".
TEST(FmPresetRules, RasterLimitsAndReferences) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"88.5", "88.50000"},
                 {"88.52", "88.50000"},
                 {"88.53", "88.55000"},
                 {"75", "76.00000"},
                 {"120", "108.00000"},
                 {".", "76.00000"},
                 {"", ""}};
    for (const auto& c : cases) {
        std::string t = CheckRadioFre(c.typed);
        // The result can carry leading zeros, as the stored "08850000" does, so they are stripped
        // before comparing.
        while (!t.empty() && t[0] == '0')
            t.erase(t.begin());
        EXPECT_EQ(t, c.stored) << c.typed;
    }
    SessionFixture f;
    NewDocument(f.s);
    // Preset numbers count from 1, so preset 3 is FmPresets[2]. Its frequency is stored as eight
    // digits with no point.
    StoreFmPreset(f.s, 3, "88.5");
    const auto& p = f.s.doc.CodePlug.FmPresets[2];
    EXPECT_EQ(FieldValue(p.Freq), "08850000");
    EXPECT_EQ(p.EmptyFlag, 0);
    EXPECT_EQ(FmPresetText(f.s, 3), "88.50000");
    // A second preset in use gives the current channel somewhere to move when preset 3 is cleared.
    StoreFmPreset(f.s, 5, "100");
    auto& opt = f.s.doc.CodePlug.Features.OptFeatures;
    opt.CurFmCh = 3;
    opt.FmWorkMode = 1;
    StoreFmPreset(f.s, 3, "");
    EXPECT_EQ(p.EmptyFlag, 1);
    EXPECT_EQ(FmPresetText(f.s, 3), "");
    EXPECT_EQ(opt.CurFmCh, 5) << "the current FM channel moves to the first preset in use";
    // Clearing the last preset in use also turns FM work mode back to 0.
    StoreFmPreset(f.s, 5, "");
    EXPECT_EQ(opt.FmWorkMode, 0);
}
