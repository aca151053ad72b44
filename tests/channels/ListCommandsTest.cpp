/*
 * Checks the channel list commands on a fresh 400 - 470 MHz document: insert, delete, move, copy,
 * cut and paste, and which commands a row enables. The fixture replaces the session's AskConfirm
 * hook. Each prompt's mode is recorded and the test's prepared answer is returned, an empty answer
 * standing for a prompt closed without a choice. Channels are created through the grid's
 * receive-frequency cell and read back as a map from channel number to stored frequency digits.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "channels/ListCommands.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

struct ListCommandsTest : ::testing::Test {
    SessionFixture f{"400 - 470 MHz"};
    std::vector<int> confirmModes;
    std::optional<ConfirmAnswer> answer;
    void SetUp() override {
        NewDocument(f.s);
        f.s.AskConfirm = [this](int mode) {
            confirmModes.push_back(mode);
            return answer;
        };
    }
    // Channel n gets 400 + n % 70 plus .5 MHz. For example, 5 gives 405.5, stored as 40550000, and
    // 128 gives 458.5.
    void Make(std::initializer_list<int> numbers) {
        for (int n : numbers)
            SetChannelCell(f.s, n, kColRxFreq, std::to_string(400 + n % 70) + ".5");
    }
    // Channel number -> receive frequency digits, in number order.
    std::map<int, std::string> Table() {
        std::map<int, std::string> t;
        for (int i = 0; i < f.s.doc.CodePlug.ChannelCount; ++i)
            t[f.s.doc.CodePlug.Channels[i].Number] = FieldValue(f.s.doc.CodePlug.Channels[i].RxFreq);
        return t;
    }
};

} // namespace

// Inserting at 5 moves 5 and 6 up one, leaves 5 empty and pushes 128 off the end. With the current
// UHF channel at 128, the work mode goes back to 0.
TEST_F(ListCommandsTest, InsertPushesChannelsUpAndDropsChannel128) {
    Make({5, 6, 128});
    f.s.doc.CodePlug.Features.OptFeatures.CurUhfCh = 128;
    f.s.doc.CodePlug.Features.OptFeatures.RadioWorkMode = 1;
    InsertEmptyChannel(f.s, 5);
    auto t = Table();
    EXPECT_EQ(t.count(5), 0u);
    EXPECT_EQ(t[6], "40550000");
    EXPECT_EQ(t[7], "40650000");
    EXPECT_EQ(t.count(128), 0u);
    EXPECT_EQ(t.count(129), 1u);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.RadioWorkMode, 0);
}

TEST_F(ListCommandsTest, DeleteWithAndWithoutClosingTheGap) {
    Make({5, 6, 128});
    f.s.habits.DeleteNoPrompt = true;
    DeleteChannel(f.s, 5);
    EXPECT_EQ(Table().count(5), 0u);
    EXPECT_EQ(Table().count(6), 1u);

    // With DeleteShifts, every later channel moves down one, so 6 becomes 5 and 128 becomes 127 at
    // 458.5 MHz.
    f.s.habits.DeleteShifts = true;
    DeleteChannel(f.s, 5);
    auto t = Table();
    EXPECT_EQ(t[5], "40650000");
    EXPECT_EQ(t[127], "45850000");
    EXPECT_EQ(t.count(128), 0u);
    EXPECT_EQ(t.count(129), 1u);
    EXPECT_TRUE(confirmModes.empty());
}

TEST_F(ListCommandsTest, DeletePromptAnswersAreApplied) {
    Make({5, 6});
    // The answer {true, true} is taken as close the gap and don't ask again. Mode 2 is the delete
    // prompt.
    answer = ConfirmAnswer{true, true};
    DeleteChannel(f.s, 5);
    EXPECT_EQ(confirmModes, std::vector<int>{2});
    EXPECT_TRUE(f.s.habits.DeleteShifts);
    EXPECT_TRUE(f.s.habits.DeleteNoPrompt);
    EXPECT_EQ(Table()[5], "40650000");
    DeleteChannel(f.s, 5);
    EXPECT_EQ(confirmModes.size(), 1u) << "not asked again";

    // Closing the prompt without an answer keeps the flags and goes ahead.
    f.s.habits = Habits{};
    // With no answer, the flags are left alone: the channel is still deleted and DeleteShifts
    // stays false.
    answer.reset();
    Make({9});
    DeleteChannel(f.s, 9);
    EXPECT_FALSE(f.s.habits.DeleteShifts);
    EXPECT_EQ(Table().count(9), 0u);
}

TEST_F(ListCommandsTest, MovesExchangeWithTheNeighbourAndWrap) {
    Make({128});
    // Channel 1 of a new document holds 435 MHz. Moving it up wraps to 128, and the two exchange
    // contents.
    EXPECT_EQ(MoveChannelUp(f.s, 1), 128);
    auto t = Table();
    EXPECT_EQ(t[1], "45850000");
    EXPECT_EQ(t[128], "43500000");
    EXPECT_EQ(MoveChannelDown(f.s, 128), 1);
    EXPECT_EQ(Table()[1], "43500000");
    EXPECT_EQ(MoveChannelDown(f.s, 1), 2) << "onto an empty neighbour it just renumbers";
    EXPECT_EQ(Table().count(1), 0u);
    EXPECT_EQ(Table()[2], "43500000");
}

TEST_F(ListCommandsTest, APastedChannelTakesTodaysIdCodeLength) {
    Make({5});
    SetChannelCell(f.s, 5, kColIdCode, "1234567");
    CopyChannel(f.s, 5);
    auto& plug = f.s.doc.CodePlug;
    // Flipping DTMF signalling changes the required ID code length. ApplyIdCodeLength then brings
    // the stored channels in line before the paste.
    plug.Features.Dtmf.DtmfSignal = plug.Features.Dtmf.DtmfSignal ? 0 : 1;
    ApplyIdCodeLength(f.s);
    f.s.habits.PasteNoPrompt = true;
    PasteChannel(f.s, 9);
    const ChannelRecord& pasted = plug.Channels[FindChannel(plug, 9)];
    EXPECT_EQ(pasted.IdCodeMaxLen, RequiredIdCodeLength(plug));
    EXPECT_EQ(pasted.IdCodeMaxLen, plug.Channels[FindChannel(plug, 5)].IdCodeMaxLen);
}

TEST_F(ListCommandsTest, CopyPasteAndCut) {
    Make({5});
    SetChannelCell(f.s, 5, kColTxPower, "0");
    CopyChannel(f.s, 5);
    f.s.habits.PasteNoPrompt = true;
    PasteChannel(f.s, 9);
    auto& plug = f.s.doc.CodePlug;
    EXPECT_EQ(plug.Channels[FindChannel(plug, 9)].TxPower, 0);

    // Into the VFO: no prompt, the VFO keeps its number.
    f.s.habits.PasteNoPrompt = false;
    PasteChannel(f.s, kVfoNumber);
    EXPECT_TRUE(confirmModes.empty());
    EXPECT_EQ(plug.Channels[FindChannel(plug, kVfoNumber)].TxPower, 0);

    // Paste with inserting pushes the target up first.
    answer = ConfirmAnswer{true, false};
    // Answer {true, false} chooses inserting: the channel at 9 moves to 10 before the copy lands
    // at 9. Mode 1 is the paste prompt.
    PasteChannel(f.s, 9);
    EXPECT_EQ(confirmModes, std::vector<int>{1});
    EXPECT_EQ(Table().count(10), 1u);
    EXPECT_EQ(Table().count(9), 1u);

    f.s.habits.DeleteNoPrompt = true;
    f.s.habits.DeleteShifts = true;
    CutChannel(f.s, 5);
    auto t = Table();
    EXPECT_EQ(t.count(5), 0u);
    EXPECT_EQ(t.count(10), 0u) << "the cut closed the gap: 9 and 10 became 8 and 9";
    EXPECT_EQ(t.count(8) + t.count(9), 2u);
}

TEST_F(ListCommandsTest, CommandStateForARow) {
    Make({5});
    // Channel 6 is empty and nothing has been copied yet, so only the commands that need no
    // content are on.
    auto empty = ChannelCommandStateFor(f.s, 6);
    EXPECT_FALSE(empty.Cut || empty.Copy || empty.Paste);
    EXPECT_TRUE(empty.Insert && empty.Delete && empty.MoveUp && empty.MoveDown);
    auto vfo = ChannelCommandStateFor(f.s, kVfoNumber);
    EXPECT_TRUE(vfo.Copy);
    EXPECT_FALSE(vfo.Cut || vfo.Insert || vfo.Delete || vfo.MoveUp || vfo.MoveDown);
    CopyChannel(f.s, 5);
    auto used = ChannelCommandStateFor(f.s, 5);
    EXPECT_TRUE(used.Cut && used.Copy && used.Paste);
}
