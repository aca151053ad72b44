/*
 * Tests the session's undo history and channel sorting. CheckpointDocument records a state only
 * when the document differs from the last one recorded, under the name given by NameNextChange or
 * "Edit" if none. Undo and Redo hand back a state that RestoreState puts into the session, so each
 * is always paired with RestoreState. The history also carries each state's file path, so stepping
 * back across a model change returns the earlier file. The sort tests check that channel contents
 * move while channel numbers and references keep pointing at the same contents.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "channels/ListCommands.h"
#include "session/History.h"

using namespace pz;

TEST(History, UndoRedoNamesAndLevels) {
    pz::test::SessionFixture f{"400 - 470 MHz"};
    NewDocument(f.s);
    EXPECT_FALSE(f.s.history.CanUndo());
    SetChannelCell(f.s, 5, kColRxFreq, "438.5");
    f.s.history.NameNextChange("Edit Channel 5");
    CheckpointDocument(f.s);
    CheckpointDocument(f.s); // nothing changed: nothing recorded
    // Two levels for one recorded change: the count includes the state the document started from,
    // as the cap below also shows with kLevels + 1.
    EXPECT_EQ(f.s.history.Levels(), 2u);
    EXPECT_EQ(f.s.history.UndoName(), "Edit Channel 5");

    // Channel 5 was empty in the starting state, so undoing its only edit removes it entirely.
    RestoreState(f.s, *f.s.history.Undo());
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 5), -1);
    EXPECT_EQ(f.s.history.RedoName(), "Edit Channel 5");
    RestoreState(f.s, *f.s.history.Redo());
    EXPECT_GE(FindChannel(f.s.doc.CodePlug, 5), 0);

    // A new change after an undo drops the redo.
    RestoreState(f.s, *f.s.history.Undo());
    SetChannelCell(f.s, 6, kColRxFreq, "438.6");
    CheckpointDocument(f.s);
    EXPECT_FALSE(f.s.history.CanRedo());
    // This checkpoint was not named beforehand, so it takes the default name "Edit".
    EXPECT_EQ(f.s.history.UndoName(), "Edit");

    // Each pass alternates the receive frequency, so every checkpoint differs from the last and is
    // recorded: 250 changes, more than the history keeps, which holds it at its cap.
    for (int i = 0; i < 250; ++i) {
        SetChannelCell(f.s, 7, kColTxPower, std::to_string(i % 3));
        SetChannelCell(f.s, 7, kColRxFreq, i % 2 ? "438.7" : "438.8");
        CheckpointDocument(f.s);
    }
    EXPECT_EQ(f.s.history.Levels(), History::kLevels + 1) << "at least 200 steps back";
    // NewDocument with its default argument clears the history; NewDocument(f.s, false) in the
    // next test keeps it and is recorded as an ordinary step.
    NewDocument(f.s);
    EXPECT_FALSE(f.s.history.CanUndo()) << "a new document starts afresh";
}

TEST(History, AStepThatMadeANewDocumentGivesTheFileBack) {
    pz::test::SessionFixture f{"400 - 470 MHz"};
    NewDocument(f.s);
    f.s.doc.DocPath = "/data/a.dat";
    f.s.doc.DocUntitled = false;
    // The history is reset after setting the path, so its first state already carries /data/a.dat.
    ResetHistory(f.s);
    SetChannelCell(f.s, 5, kColRxFreq, "438.5");
    CheckpointDocument(f.s);
    // A model change: new content in a new, untitled document, one step.
    NewDocument(f.s, false);
    CheckpointDocument(f.s);
    // Three levels: the reset state, the channel 5 edit and the new untitled document.
    ASSERT_EQ(f.s.history.Levels(), 3u);
    RestoreState(f.s, *f.s.history.Undo());
    EXPECT_EQ(f.s.doc.DocPath, "/data/a.dat");
    EXPECT_FALSE(f.s.doc.DocUntitled);
    EXPECT_GE(FindChannel(f.s.doc.CodePlug, 5), 0);
    RestoreState(f.s, *f.s.history.Redo());
    EXPECT_EQ(f.s.doc.DocPath, "new.dat");
    EXPECT_TRUE(f.s.doc.DocUntitled);

    // Saved as c.dat: the new document's states are c.dat, the older ones stay a.dat.
    f.s.doc.DocPath = "/data/c.dat";
    f.s.doc.DocUntitled = false;
    // FileNamed gives the new path to the states recorded since the model change, while the states
    // before it keep a.dat, as the undos below show.
    f.s.history.FileNamed(f.s.doc.DocPath, false);
    CheckpointDocument(f.s);
    EXPECT_EQ(f.s.history.Levels(), 3u) << "a new name alone is no change";
    SetChannelCell(f.s, 6, kColRxFreq, "438.6");
    CheckpointDocument(f.s);
    // The first undo stays inside the renamed document; the second crosses the model change back
    // to a.dat; two redos return to the latest state with channel 6.
    RestoreState(f.s, *f.s.history.Undo());
    EXPECT_EQ(f.s.doc.DocPath, "/data/c.dat");
    RestoreState(f.s, *f.s.history.Undo());
    EXPECT_EQ(f.s.doc.DocPath, "/data/a.dat");
    RestoreState(f.s, *f.s.history.Redo());
    RestoreState(f.s, *f.s.history.Redo());
    EXPECT_EQ(f.s.doc.DocPath, "/data/c.dat");
    EXPECT_GE(FindChannel(f.s.doc.CodePlug, 6), 0);
}

// Sorting by receive frequency moves contents among the used numbers 1, 3 and 7 in ascending
// order: 437 goes to 1, 438 to 3, 439 to 7.
TEST(SortChannels, ByFrequencyAndNameKeepingNumbersAndReferences) {
    pz::test::SessionFixture f{"400 - 470 MHz"};
    NewDocument(f.s);
    SetChannelCell(f.s, 1, kColRxFreq, "439");
    SetChannelCell(f.s, 3, kColRxFreq, "437");
    SetChannelCell(f.s, 3, kColName, "B");
    SetChannelCell(f.s, 7, kColRxFreq, "438");
    SetChannelCell(f.s, 7, kColName, "A");
    auto& opt = f.s.doc.CodePlug.Features.OptFeatures;
    opt.PriorityCh = 1; // the 439 MHz channel
    const auto rx = [&](int n) {
        return FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, n)].RxFreq);
    };
    // Channel 129 is taken before the sort to show the sort leaves it alone.
    const std::string vfo = rx(129);
    SortChannels(f.s, SortKey::ReceiveFrequency);
    EXPECT_EQ(rx(1), "43700000");
    EXPECT_EQ(rx(3), "43800000");
    EXPECT_EQ(rx(7), "43900000");
    EXPECT_EQ(rx(129), vfo) << "the VFO stays";
    EXPECT_EQ(opt.PriorityCh, 7) << "the priority channel follows its channel";
    // Names sort with empty names last, so "A" takes number 1, "B" number 3 and the unnamed
    // channel number 7.
    SortChannels(f.s, SortKey::Name);
    const auto name = [&](int n) {
        return FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, n)].Name);
    };
    EXPECT_EQ(name(1), "A");
    EXPECT_EQ(name(3), "B");
    EXPECT_EQ(name(7), "") << "unnamed channels come last";
}
