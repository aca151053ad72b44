// What is typed is what is stored: keys go to the widget that has the focus,
// as a person's keys do, and the document's bytes are checked after them. A
// box shows what the document holds, even characters its key rule refuses,
// and one keystroke stores only that box's own character or text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>

#include "GuiSupport.h"
#include "channels/ChannelTable.h"
#include "codec/TextHelpers.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/features/BatchDialog.h"
#include "gui/features/DtmfWindow.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/features/MessageWindow.h"
#include "gui/features/OptionsWindow.h"

using namespace pz;
using pz::test::GuiFixture;
using pz::test::WaitFor;

namespace {

// Gives the box the focus with a mouse click, as a person does, and checks
// that it has it.
void ClickInto(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 3, box->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; })) << "the box has the focus";
}

// Keys to whatever has the focus.
void Type(const QString& keys) {
    QTest::keyClicks(QApplication::focusWidget(), keys);
}
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

std::string Bytes(const auto& field) {
    return std::string(field.data(), field.size());
}

void SetPreset(Session& s, int n, const char* freq) {
    FmPreset& p = s.doc.CodePlug.FmPresets[n - 1];
    p.EmptyFlag = freq ? 0 : 1;
    SetField(p.Freq, freq ? freq : "");
}

} // namespace

TEST(TypedStorage, PowerOnTextKeepsWhatTheKeyRuleRefuses) {
    GuiFixture f;
    auto& opt = f.s.doc.CodePlug.Features.OptFeatures;
    SetField(opt.PowerOnText, "A-B.C");
    auto* w = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PowerOnBox(1)->text(), "-") << "shown as stored";
    EXPECT_EQ(w->PowerOnBox(3)->text(), ".");
    ClickInto(w->PowerOnBox(5));
    Type("7");
    EXPECT_EQ(Bytes(opt.PowerOnText), "A-B.C7      ");
    EXPECT_EQ(QApplication::focusWidget(), w->PowerOnBox(6)) << "the focus moves on";
    Type("-");
    EXPECT_EQ(Bytes(opt.PowerOnText), "A-B.C7      ") << "a refused key changes nothing";
    // Replacing a refused character stores that box alone.
    ClickInto(w->PowerOnBox(1));
    Press(Qt::Key_Backspace);
    Type("x");
    EXPECT_EQ(Bytes(opt.PowerOnText), "AxB.C7      ");
}

// The name in the edit dialog and the power-on text are rows of boxes of one
// character each: a paste fills the boxes from the one pasted into on, and a
// character typed into a filled box takes its place.
TEST(TypedStorage, RowsOfOneCharacterBoxesTakeAPasteAndTypingOver) {
    GuiFixture f;
    auto& opt = f.s.doc.CodePlug.Features.OptFeatures;
    auto paste = [](const char* text) {
        QApplication::clipboard()->setText(text);
        Press(Qt::Key_Insert, Qt::ShiftModifier);
    };
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    pz::test::Activate(dialog);
    ClickInto(dialog->NameBox(0));
    Type("q");
    paste("ab-c1xyz");
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].Name), "QABC1")
        << "the rest of the name comes from the paste, refused characters left out";
    ClickInto(dialog->NameBox(2));
    Type("z");
    Press(Qt::Key_Return);
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].Name), "QAZC1");
    dialog->close();

    auto* w = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    ASSERT_NE(w, nullptr);
    pz::test::Activate(f.main.get());
    ClickInto(w->PowerOnBox(3));
    paste("hi-there");
    EXPECT_EQ(Bytes(opt.PowerOnText), "   hithere  ");
    EXPECT_EQ(QApplication::focusWidget(), w->PowerOnBox(10)) << "typing goes on after the pasted text";
    ClickInto(w->PowerOnBox(4));
    Type("o");
    EXPECT_EQ(Bytes(opt.PowerOnText), "   hothere  ");
    ClickInto(w->PowerOnBox(9));
    paste("1234");
    EXPECT_EQ(Bytes(opt.PowerOnText), "   hother123") << "what goes past the last box is left out";
}

// A channel name read from a radio in its own code page (GBK) shows its
// characters in the grid and the edit dialog, and looking at it stores nothing.
TEST(TypedStorage, ChannelNameInTheRadiosCodePage) {
    GuiFixture f;
    auto name = [&] { return Bytes(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].Name); };
    SetField(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].Name, "\xD6\xD0\xCE\xC4"
                                                                               "A");
    SetChannelCell(f.s, 1, kColTxPower, "0"); // the row is drawn anew
    ChannelGrid* grid = f.main->ChannelWindow();
    EXPECT_EQ(grid->CellText(1, kColName), QString::fromUtf8("中文A"));
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    EXPECT_EQ(dialog->NameBox(0)->text(), QString::fromUtf8("中"));
    EXPECT_EQ(dialog->NameBox(1)->text(), QString::fromUtf8("文"));
    EXPECT_EQ(dialog->NameBox(2)->text(), "A");
    EXPECT_EQ(dialog->NameBox(3)->text(), "");
    pz::test::Activate(dialog);
    ClickInto(dialog->NameBox(1));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    dialog->close();
    EXPECT_EQ(name(), "\xD6\xD0\xCE\xC4"
                      "A");
}

// Enter walks across the grid's text cells (receive, transmit, name) without
// storing them: a name with characters the name rule refuses (from a file or
// a radio) or a frequency off the raster stays as it is stored.
TEST(TypedStorage, EnterAcrossTheGridStoresNothing) {
    GuiFixture f;
    SetChannelCell(f.s, 2, kColRxFreq, "245.6");
    auto& plug = f.s.doc.CodePlug;
    SetField(plug.Channels[FindChannel(plug, 1)].Name, "A-b");
    SetField(plug.Channels[FindChannel(plug, 2)].Name, "\xD6\xD0\xCE\xC4");
    SetField(plug.Channels[FindChannel(plug, 2)].RxFreq, "24560120");
    ChannelGrid* grid = f.main->ChannelWindow();
    grid->ShowTransmitAs(false); // every row drawn anew from the document
    pz::test::Activate(f.main.get());
    for (int row : {2, 1}) {
        pz::test::ClickCell(grid->Grid(), row - 1, 1);
        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_Return);
        EXPECT_EQ(grid->CursorCell().Col, 4) << "row " << row;
    }
    EXPECT_EQ(Bytes(plug.Channels[FindChannel(plug, 1)].Name), "A-b  ");
    EXPECT_EQ(Bytes(plug.Channels[FindChannel(plug, 2)].Name), "\xD6\xD0\xCE\xC4 ");
    EXPECT_EQ(Bytes(plug.Channels[FindChannel(plug, 2)].RxFreq), "24560120");
    // What is typed is stored as before.
    pz::test::ClickCell(grid->Grid(), 0, 3);
    Type("xy");
    Press(Qt::Key_Return);
    EXPECT_EQ(FieldValue(plug.Channels[FindChannel(plug, 1)].Name), "XY");
}

TEST(TypedStorage, MessageLineKeepsItsGbkBytes) {
    GuiFixture f;
    auto& lines = f.s.doc.CodePlug.Features.EmbMsg.Line;
    SetField(lines[0], std::string("\xD6\xD0\xCE\xC4"
                                   "AB\0",
                                   7));
    SetField(lines[1], "\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4");
    SetField(lines[2], std::string("\x80z\0", 3));
    const auto full = lines[1];
    auto* w = qobject_cast<MessageWindow*>(f.main->OpenFeatureWindow("N6"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Line(0)->text(), QString::fromUtf8("中文AB")) << "shown as the radio shows it";
    ClickInto(w->Line(0));
    Press(Qt::Key_End);
    Type("!");
    EXPECT_EQ(Bytes(lines[0]), std::string("\xD6\xD0\xCE\xC4"
                                           "AB!\0        ",
                                           16));
    // A line of eight GBK characters has no byte left for a key.
    ClickInto(w->Line(1));
    Press(Qt::Key_End);
    Type("X");
    EXPECT_EQ(lines[1], full);
    // A byte that is no character at all survives a key typed beside it.
    ClickInto(w->Line(2));
    Press(Qt::Key_End);
    Type("y");
    EXPECT_EQ(Bytes(lines[2]), std::string("\x80zy\0            ", 16));
}

TEST(TypedStorage, DtmfMemoryKeepsItsBlank) {
    GuiFixture f;
    DtmfCode& code = f.s.doc.CodePlug.Features.Dtmf.Codes[0];
    code.Length = 5;
    SetField(code.Digits, "12 34");
    auto* w = qobject_cast<DtmfWindow*>(f.main->OpenFeatureWindow("N4"));
    ASSERT_NE(w, nullptr);
    w->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(w->Memory(0)->text(), "12 34");
    ClickInto(w->Memory(0));
    Press(Qt::Key_End);
    Type("a");
    EXPECT_EQ(code.Length, 6);
    EXPECT_EQ(Bytes(code.Digits), "12 34A          ");
    Type(" ");
    EXPECT_EQ(code.Length, 6) << "a blank cannot be typed";
}

TEST(TypedStorage, FmPresetVisitedIsStoredAndTheOptionsFollow) {
    GuiFixture f;
    SetPreset(f.s, 1, "08800000");
    SetPreset(f.s, 3, "08852000");
    auto* opt = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    ASSERT_NE(opt, nullptr);
    auto* w = qobject_cast<FmPresetsWindow*>(f.main->OpenFeatureWindow("N3"));
    ASSERT_NE(w, nullptr);
    QTableWidget* grid = w->Grid();
    const QRect cell = grid->visualItemRect(grid->item(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == w->Editor(); }));
    EXPECT_EQ(w->Editor()->text(), "88.520");
    Press(Qt::Key_Return); // nothing typed: the visit alone stores the preset
    EXPECT_EQ(Bytes(f.s.doc.CodePlug.FmPresets[2].Freq), "08850000");
    EXPECT_EQ(w->CellText(3), "88.50000");
    Press(Qt::Key_Return); // an empty preset visited stays empty
    EXPECT_EQ(f.s.doc.CodePlug.FmPresets[3].EmptyFlag, 1);
    EXPECT_EQ(Bytes(f.s.doc.CodePlug.FmPresets[3].Freq), std::string(8, ' '));

    // The options' FM channel list can be chosen from only with more than one preset.
    QComboBox* fmList = opt->List(kOptCurFmCh);
    EXPECT_EQ(fmList->count(), 2);
    EXPECT_TRUE(fmList->isEnabled());
    grid->setCurrentCell(2, 1);
    ASSERT_EQ(QApplication::focusWidget(), w->Editor());
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Return);
    EXPECT_EQ(f.s.doc.CodePlug.FmPresets[2].EmptyFlag, 1);
    EXPECT_EQ(fmList->count(), 1);
    EXPECT_FALSE(fmList->isEnabled()) << "one preset leaves nothing to choose";
    Type("101.1");
    Press(Qt::Key_Return);
    EXPECT_EQ(fmList->count(), 2);
    EXPECT_TRUE(fmList->isEnabled());
}

// Shows the batch dialog with only the given attributes chosen (by clicks on
// its attribute panel), back on its values panel.
static void ShowWithOnly(BatchDialog& d, std::initializer_list<int> attributes) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    QTest::mouseClick(d.PanelSwitch(), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("CommandSelNone"), Qt::LeftButton);
    for (int a : attributes) {
        QCheckBox* box = d.AttributeCheck(a);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }
    QTest::mouseClick(d.PanelSwitch(), Qt::LeftButton);
}

// A range box emptied with Backspace or Delete to type a new number takes
// that number: before, the emptied box became 1 at once, and 64 typed after
// it gave 164, corrected to 128.
TEST(TypedStorage, BatchRangeTypedAfterEmptyingTheBox) {
    GuiFixture f;
    for (int n = 1; n <= 8; ++n)
        SetChannelCell(f.s, n, kColRxFreq, "245.5");
    BatchDialog d(f.s, f.main.get());
    ShowWithOnly(d, {kBatchPower});
    d.Option(1, 1)->click();
    ClickInto(d.RangeBox(0));
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Type("3");
    EXPECT_EQ(d.RangeBox(0)->text(), "3");
    ClickInto(d.RangeBox(1));
    Press(Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Delete);
    EXPECT_EQ(d.RangeBox(1)->text(), "");
    Type("5");
    EXPECT_EQ(d.RangeBox(1)->text(), "5");
    Type("00");
    EXPECT_EQ(d.RangeBox(1)->text(), "128") << "a number above the channels is still corrected as it is typed";
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Type("6");
    QTest::mouseClick(d.findChild<QPushButton*>("CommandApply"), Qt::LeftButton);
    const int high = f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 2)].TxPower;
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, n)].TxPower == high, n < 3 || n > 6)
            << "channel " << n;
    // An emptied box left empty is 1 once it is left.
    ClickInto(d.RangeBox(0));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    ClickInto(d.RangeBox(1));
    EXPECT_EQ(d.RangeBox(0)->text(), "1");
    d.close();
}

TEST(TypedStorage, BatchNumberedNamesAreCapitals) {
    GuiFixture f;
    BatchDialog d(f.s, f.main.get());
    ShowWithOnly(d, {kBatchRx, kBatchName});
    // The range 5..6 and numbered names from "ch", start 01, step 1.
    d.Option(1, 1)->click();
    for (auto [box, text] : {std::pair{d.RangeBox(0), "5"}, {d.RangeBox(1), "6"}, {d.Input(0), "245.5"}}) {
        ClickInto(box);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    d.Option(6, 1)->click();
    ClickInto(d.Input(7));
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("ch");
    EXPECT_EQ(d.Input(7)->text(), "CH") << "letters become capitals as typed";
    for (auto [box, text] : {std::pair{d.Input(8), "01"}, {d.Input(9), "1"}}) {
        ClickInto(box);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    QTest::mouseClick(d.findChild<QPushButton*>("CommandApply"), Qt::LeftButton);
    EXPECT_EQ(f.main->ChannelWindow()->CellText(5, kColName), "CH01");
    EXPECT_EQ(f.main->ChannelWindow()->CellText(6, kColName), "CH02");
    d.close();
}
