// A seeded fuzzer of the desktop program that types like a person: random
// sequences of real key and mouse events, sent to the widget that has the
// focus, across the main window, the channel grid, the edit dialog, the
// feature windows, the batch dialog, the channel commands, undo and redo and
// the language, with windows closed every way. After each sequence (shorter
// than the undo depth) it checks that
//   - undoing everything gives back the opening bytes exactly,
//   - redoing all that gives the final bytes again,
//   - saving and opening again gives the same bytes,
//   - every open window shows what the document holds (the grid's cells are
//     the core's texts for each channel; the edit dialog shows its channel).
// A crash or a sanitizer report ends the run. Usage:
//   gui_fuzz [--seed N] [--seconds S] [--sequences N] [--verbose]
// It prints the seed, the sequences and events run, events per second, and
// every fault found with the sequence that led to it; the exit status is 1
// when a fault was found.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "GuiSupport.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codeplug/DatLayout.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/features/BatchDialog.h"
#include "gui/features/DtmfWindow.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/features/MessageWindow.h"
#include "gui/features/OptionsWindow.h"
#include "session/History.h"

using namespace pz;
using namespace pz::test;

namespace {

// Every random choice comes from rng, including the confirm answers that main wires to Chance, so
// a seed fixes the choices in the order the program asks for them. f must be set before Act or
// Sequence runs, because both dereference it without a check.
struct Fuzzer {
    explicit Fuzzer(unsigned seed) : rng(seed) {}

    std::mt19937 rng;
    GuiFixture* f = nullptr;
    // Counts only events that reached a widget. Key adds one only when Press found a focus widget,
    // Type adds the text's length only when every character was typed, and ClickOn adds nothing
    // for a missing, hidden or disabled widget.
    long events = 0;
    // Counts over the whole run, not per sequence; main turns any nonzero count into exit status
    // 1.
    int faults = 0;
    // Sequence clears this at its start, so a fault report lists only the steps of the sequence
    // that led to it.
    std::vector<std::string> log; // the current sequence, for the report
    bool verbose = false;

    // Returns a uniform integer from 0 to n-1, so Pick(3) gives 0, 1 or 2. n must be at least 1,
    // because a distribution whose upper bound is below its lower bound is undefined.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Pick(100) gives 0..99, so Chance(40) is true for the 40 values 0..39.
    bool Chance(int percent) { return Pick(100) < percent; }

    void Note(const std::string& what) {
        log.push_back(what);
        if (verbose) std::fprintf(stderr, "  %s\n", what.c_str());
    }

    // A fault does not stop the run: it is counted, printed with every step noted since the
    // sequence began, and the run goes on to the remaining checks.
    void Fault(const std::string& what) {
        ++faults;
        std::fprintf(stderr, "FAULT: %s\n  after:", what.c_str());
        for (const auto& step : log)
            std::fprintf(stderr, " %s;", step.c_str());
        std::fprintf(stderr, "\n");
    }

    // With no focus widget, Press sends nothing, so the key is neither sent nor counted.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (Press(key, mods)) ++events;
    }

    // One of the five alphabets is picked first, then every character is drawn from that alphabet
    // alone. Example: Pick(5) = 1 and Pick(9) = 3 give four characters drawn from the digits and
    // the dot.
    QString RandomText() {
        static const char* kinds[] = {"0123456789", "0123456789.",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "0123456789*#ABCD",
                                      " -+_.,!?/"};
        const std::string chars = kinds[Pick(5)];
        QString text;
        const int length = 1 + Pick(9);
        for (int i = 0; i < length; ++i)
            text += QChar(chars[Pick(static_cast<int>(chars.size()))]);
        return text;
    }

    void Type() {
        const QString text = RandomText();
        Note("type '" + text.toStdString() + "'");
        // TypeKeys stops at the first character that finds no focus widget. In that case nothing
        // is counted, not even the characters already typed.
        if (TypeKeys(text)) events += text.size();
    }

    void ClickOn(QWidget* w) {
        if (!w || !w->isVisible() || !w->isEnabled()) return;
        Click(w);
        ++events;
    }

    // One action a person might take.
    void Act() {
        MainWindow& main = *f->main;
        switch (Pick(16)) {
        case 0:
        case 1: { // a cell of the grid, then typing
            ChannelGrid* grid = main.ChannelWindow();
            // When no grid is open, this action only reopens it, from the first child of the
            // tree's first top-level item. It then returns, so typing into it waits for a later
            // action.
            if (!grid) {
                Note("open the channel window");
                main.Tree()->setCurrentItem(main.Tree()->topLevelItem(0)->child(0));
                main.OpenChannelWindow();
                return;
            }
            Activate(&main);
            // The row is the table's 0-based row: 70% of the time one of the first 12 rows,
            // otherwise any row up to 128. The column is 1 to 9, never 0. The note adds one to
            // give the channel number, so table row 4 is noted as cell 5.
            const int row = Chance(70) ? Pick(12) : Pick(129), col = 1 + Pick(9);
            Note("click cell " + std::to_string(row + 1) + "," + std::to_string(col));
            ClickCell(grid->Grid(), row, col);
            ++events;
            Type();
            // In 60% of cases the typing is ended, with Return in 70% of those and Tab otherwise.
            // Otherwise it stays in the editor until a later action or Settle stores it.
            if (Chance(60)) Key(Chance(70) ? Qt::Key_Return : Qt::Key_Tab);
            break;
        }
        case 2: { // keys that move and choose
            const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up,   Qt::Key_Left, Qt::Key_Right,     Qt::Key_Return,
                                    Qt::Key_Tab,  Qt::Key_Home, Qt::Key_End,  Qt::Key_Backspace, Qt::Key_Delete};
            const Qt::Key k = keys[Pick(10)];
            // The key is noted by its numeric Qt::Key value.
            Note("key " + std::to_string(k));
            Key(k);
            break;
        }
        case 3:
        case 4: { // undo and redo, the three ways
            // Way 0 undoes. Ways 1 and 2 are the two redo shortcuts, so redo is drawn twice as
            // often as undo.
            const int way = Pick(3);
            Note(way == 0 ? "Ctrl+Z" : way == 1 ? "Ctrl+Shift+Z" : "Ctrl+Y");
            if (way == 0)
                Key(Qt::Key_Z, Qt::ControlModifier);
            else if (way == 1)
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                Key(Qt::Key_Y, Qt::ControlModifier);
            break;
        }
        case 5: { // the edit dialog
            ChannelEditDialog* d = main.EditDialog();
            if (!d) {
                Note("open the edit dialog");
                d = main.OpenEditDialog();
            }
            Activate(d);
            // All seven candidates are built every time, each indexed one with its own random
            // index (NameBox 0..4, List 0..9, Check 0..6). Then one of the seven is picked.
            QWidget* boxes[] = {d->ReceiveBox(),   d->TransmitBox(),  d->NameBox(Pick(5)), d->IdCodeBox(),
                                d->List(Pick(10)), d->Check(Pick(7)), d->Selector()};
            QWidget* w = boxes[Pick(7)];
            Note("edit dialog: click " + w->objectName().toStdString());
            ClickOn(w);
            // For a line edit, Ctrl+A half the time makes the typing replace the box instead of
            // adding to it. A combo box steps one entry up or down.
            if (qobject_cast<QLineEdit*>(w)) {
                if (Chance(50)) Key(Qt::Key_A, Qt::ControlModifier);
                Type();
            } else if (qobject_cast<QComboBox*>(w)) {
                Key(Chance(50) ? Qt::Key_Down : Qt::Key_Up);
            }
            if (Chance(40)) Key(Qt::Key_Return);
            break;
        }
        case 6:
        case 7: { // a feature window and its boxes
            // These are the keys of the four feature windows. The tests open the FM presets window
            // as N3, DTMF as N4, messages as N6 and options as N2.
            const char* keys[] = {"N2", "N3", "N4", "N6"};
            const char* key = keys[Pick(4)];
            QWidget* w = main.OpenFeatureWindow(key);
            if (!w) return;
            Activate(&main);
            Note(std::string("window ") + key);
            // The FM presets window is handled like the channel grid: a cell of column 1 in rows
            // 0..19, typing, and Return 60% of the time. The action then ends without the generic
            // input search below.
            if (auto* fm = qobject_cast<FmPresetsWindow*>(w)) {
                ClickCell(fm->Grid(), Pick(20), 1);
                ++events;
                Type();
                if (Chance(60)) Key(Qt::Key_Return);
                return;
            }
            // The DTMF window shows one of its first three tabs before the search, so inputs on
            // the other tabs are not visible and the filter below drops them.
            if (auto* dtmf = qobject_cast<DtmfWindow*>(w)) dtmf->Tabs()->setCurrentIndex(Pick(3));
            std::vector<QWidget*> inputs;
            // Only visible, enabled line edits, combo boxes and check boxes are candidates. A
            // window with none of them ends the action.
            for (QWidget* child : w->findChildren<QWidget*>())
                if ((qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                     qobject_cast<QCheckBox*>(child)) &&
                    child->isVisible() && child->isEnabled())
                    inputs.push_back(child);
            if (inputs.empty()) return;
            QWidget* input = inputs[Pick(static_cast<int>(inputs.size()))];
            Note("click " + input->objectName().toStdString());
            ClickOn(input);
            if (qobject_cast<QLineEdit*>(input))
                Type();
            else if (qobject_cast<QComboBox*>(input))
                Key(Chance(50) ? Qt::Key_Down : Qt::Key_Up);
            break;
        }
        case 8: { // a channel command from the channel menu
            const char* items[] = {"MnuCHCut",    "MnuCHCopy",     "MnuCHPaste",    "MnuCHInsert",  "MnuCHDelete",
                                   "MnuCHMoveUp", "MnuCHMoveDown", "MnuCHSortFreq", "MnuCHSortName"};
            QAction* a = main.Menu(items[Pick(9)]);
            // The command runs only when the channel window is open and the action is visible and
            // enabled; otherwise the draw is silently skipped.
            if (!a || !a->isVisible() || !a->isEnabled() || !main.ChannelWindow()) return;
            Note(std::string("menu ") + a->objectName().toStdString());
            a->trigger();
            ++events;
            QTest::qWait(30); // the command runs once the menu's event is done
            break;
        }
        case 9: { // the batch dialog, answered while it is up
            Note("batch");
            // The handler is registered before the trigger, because the dialog has to be answered
            // from the event loop while it is up. The name keeps any other modal from being taken
            // for it.
            WhenModal(
                [this](QWidget* modal) {
                    auto* d = qobject_cast<BatchDialog*>(modal);
                    if (!d) return;
                    Activate(d);
                    if (Chance(50)) {
                        // One of the dialog's twelve inputs is clicked, and Ctrl+A then typing
                        // replaces its contents.
                        ClickOn(d->Input(Pick(12)));
                        Key(Qt::Key_A, Qt::ControlModifier);
                        Type();
                    }
                    if (Chance(70)) {
                        // Apply is clicked in 70% of cases, and in 30% of those Ctrl+Z is then
                        // pressed with the dialog still up.
                        ClickOn(d->findChild<QPushButton*>("CommandApply"));
                        if (Chance(30)) {
                            Note("batch Ctrl+Z");
                            Key(Qt::Key_Z, Qt::ControlModifier);
                        }
                    }
                    // The dialog is left by Escape or by its Close button, half and half.
                    if (Chance(50))
                        Key(Qt::Key_Escape);
                    else
                        ClickOn(d->findChild<QPushButton*>("CommandClose"));
                },
                "BatchDialog");
            main.Menu("MnuCHBatch")->trigger();
            break;
        }
        case 10: { // close a window, one of the ways
            // Way 0 is Ctrl+W, 1 is Ctrl+F4, and 2 closes the active MDI sub-window directly. Way
            // 3 clicks the Close button of the window holding the focus. Way 4 presses Escape in
            // the edit dialog, only if one is open.
            const int way = Pick(5);
            Note("close, way " + std::to_string(way));
            if (way == 0) {
                Key(Qt::Key_W, Qt::ControlModifier);
            } else if (way == 1) {
                Key(Qt::Key_F4, Qt::ControlModifier);
            } else if (way == 2) {
                if (QMdiSubWindow* sub = main.MdiArea()->activeSubWindow()) sub->close();
            } else if (way == 3) {
                if (QWidget* focus = QApplication::focusWidget())
                    if (auto* close = focus->window()->findChild<QPushButton*>("CommandClose")) ClickOn(close);
            } else if (ChannelEditDialog* d = main.EditDialog()) {
                Activate(d);
                Key(Qt::Key_Escape);
            }
            break;
        }
        case 11: { // the language, now and then
            // The language changes on only 15% of the draws of this case, so on roughly one action
            // in a hundred. Pick(2) chooses combo index 0 or 1, noted as language 1 or 2.
            if (!Chance(15)) return;
            const int language = Pick(2);
            Note("language " + std::to_string(language + 1));
            WhenModal(
                [language](QWidget* dialog) {
                    dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(language);
                    dialog->findChild<QPushButton*>("CommandOK")->click();
                },
                "LanguageDialog");
            main.ShowLanguageDialog();
            break;
        }
        case 12: // close them all
            // Closing everything happens on only 20% of its draws, which keeps windows open for
            // most actions.
            if (!Chance(20)) return;
            Note("close all");
            main.Menu("mnuCloseAll")->trigger();
            break;
        default: // typing wherever the focus is
            Type();
            if (Chance(30)) Key(Qt::Key_Return);
        }
    }

    // The encoded code plug followed by the radio test data, so a change to either one shows in
    // the comparisons that Sequence makes on these strings.
    std::string Bytes() const {
        const DatImage image = EncodeCodePlug(f->s.doc.CodePlug);
        std::string bytes(reinterpret_cast<const char*>(image.data()), image.size());
        for (uint8_t b : f->s.doc.RadioTestData)
            bytes.push_back(static_cast<char>(b));
        return bytes;
    }

    // Returns the length of the common prefix: "abc" against "abd" gives 2. When one string is a
    // prefix of the other it gives the shorter length, so "ab" against "abc" also gives 2.
    static std::size_t FirstDifference(const std::string& a, const std::string& b) {
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return i;
    }

    // when prefixes each fault message. Each grid row, counted as a channel number from 1, has its
    // columns 1 to 9 compared with GridRowTexts. A channel missing from the code plug must show
    // only empty cells.
    void CheckWindows(const char* when) {
        MainWindow& main = *f->main;
        if (ChannelGrid* grid = main.ChannelWindow()) {
            for (int row = 1; row < kGridRows; ++row) {
                const bool present = FindChannel(f->s.doc.CodePlug, row) >= 0;
                const auto texts = present ? GridRowTexts(f->s, row, f->s.habits.UseOffsetFre)
                                           : std::vector<std::string>(kGridColumns);
                for (int col = 1; col <= 9; ++col)
                    if (grid->CellText(row, col).toStdString() != texts[col]) {
                        Fault(std::string(when) + ": grid row " + std::to_string(row) + " column " +
                              std::to_string(col) + " shows '" + grid->CellText(row, col).toStdString() +
                              "', the document holds '" + texts[col] + "'");
                        // Stops at the first grid mismatch, which also skips the edit dialog
                        // check, so a call reports at most one grid fault.
                        return;
                    }
            }
        }
        if (ChannelEditDialog* d = main.EditDialog(); d && d->isVisible()) {
            const int n = d->ShownChannel();
            // Only a channel that still exists is checked, and only its receive box, against the
            // text of grid column 1.
            if (FindChannel(f->s.doc.CodePlug, n) >= 0) {
                const std::string want = GridRowTexts(f->s, n, f->s.habits.UseOffsetFre)[1];
                if (d->ReceiveBox()->text().toStdString() != want)
                    Fault(std::string(when) + ": the edit dialog shows channel " + std::to_string(n) + " at '" +
                          d->ReceiveBox()->text().toStdString() + "', the document holds '" + want + "'");
            }
        }
    }

    // Stores what editors hold and lets the program record it.
    void Settle() {
        f->main->CommitPendingEdits();
        Idle();
        Idle();
    }

    void Sequence(int number, const std::filesystem::path& scratch) {
        log.clear();
        MainWindow& main = *f->main;
        // Editors are stored and the history cleared before the opening bytes are taken. Undo then
        // aims at exactly these bytes, with no leftovers from the previous sequence.
        // UpdateUndoActions brings the menu state in line with the emptied history.
        Settle();
        ResetHistory(f->s);
        main.UpdateUndoActions();
        const auto opening = Bytes();
        // Gives 5 to 44 actions (5 + 0..39).
        const int length = 5 + Pick(40); // well below the 200 undo levels
        for (int i = 0; i < length; ++i) {
            Act();
            // Idle is when the program records a change for undo. Skipping it 60% of the time lets
            // several actions follow one another without that pause.
            if (Chance(40)) Idle();
        }
        Settle();
        // A modal still up after settling is reported, then closed so that the undo, redo and file
        // checks can still run.
        if (QApplication::activeModalWidget()) {
            Fault("a dialog stayed open: " + QApplication::activeModalWidget()->objectName().toStdString());
            QApplication::activeModalWidget()->close();
            Settle();
        }
        CheckWindows("after the sequence");
        const auto final = Bytes();
        int steps = 0;
        // Undoes until the history is empty, capped at 1000 steps. steps keeps the count, so redo
        // can replay exactly that many.
        while (f->s.history.CanUndo() && steps < 1000) {
            main.UndoCommand();
            ++steps;
        }
        if (Bytes() != opening) Fault("undoing everything did not give the opening bytes");
        CheckWindows("after undoing everything");
        // Forward again the steps taken back (the sequence itself may have
        // ended on undos, with more to redo beyond where it stopped).
        for (int i = 0; i < steps; ++i)
            main.RedoCommand();
        if (const auto now = Bytes(); now != final)
            Fault("redoing everything did not give the final bytes (first difference at byte " +
                  std::to_string(FirstDifference(now, final)) + ", " + std::to_string(steps) + " steps)");
        CheckWindows("after redoing everything");
        // Saved and opened again: the same bytes.
        const auto path = scratch / ("fuzz-" + std::to_string(number) + ".dat");
        // SaveAsCommand takes its path from the scripted chooser, so each sequence writes its own
        // numbered file in the scratch folder.
        f->chooser.savePath = path.string();
        main.SaveAsCommand();
        if (!main.OpenFile(path.string()))
            Fault("the saved file did not open");
        else if (const auto reopened = Bytes(); reopened != final)
            Fault("saving and opening again changed the bytes (first difference at byte " +
                  std::to_string(FirstDifference(reopened, final)) + ": " +
                  std::to_string(static_cast<uint8_t>(final[FirstDifference(reopened, final)])) + " became " +
                  std::to_string(static_cast<uint8_t>(reopened[FirstDifference(reopened, final)])) + ")");
        // The opened file stays the current document, so the next sequence starts from it.
        std::filesystem::remove(path);
        if (verbose) std::fprintf(stderr, "sequence %d: %d actions, %d undo steps\n", number, length, steps);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Offscreen by default; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both folders exist before QApplication starts, so settings and data go into temporary
    // folders. They are removed when main returns.
    QTemporaryDir config, data;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    unsigned seed = 1;
    double seconds = 60;
    // -1 means no count limit: only the time ends the run.
    long sequences = -1;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing i. A flag given last, with no value, ends the
        // program with status 2.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--seed")
            seed = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--seconds")
            seconds = std::stod(value());
        else if (arg == "--sequences")
            sequences = std::stol(value());
        else if (arg == "--verbose")
            verbose = true;
        else {
            std::fprintf(stderr, "usage: gui_fuzz [--seed N] [--seconds S] [--sequences N] [--verbose]\n");
            return 2;
        }
    }
    Fuzzer fuzz(seed);
    fuzz.verbose = verbose;
    GuiFixture fixture;
    fuzz.f = &fixture;
    // Questions are answered as the program's defaults would be; a question
    // the fuzzer did not expect is closed.
    fixture.prompter.answers.clear();
    // Confirmations are answered yes or no at random from the fuzzer's own generator, so they too
    // follow the seed.
    fixture.s.AskConfirm = [&fuzz](int) -> std::optional<ConfirmAnswer> {
        return ConfirmAnswer{fuzz.Chance(50), false};
    };
    // Every 200 ms, closes any modal other than the two dialogs the fuzzer answers itself.
    QTimer stray;
    stray.setInterval(200);
    QObject::connect(&stray, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->objectName() != "BatchDialog" && modal->objectName() != "LanguageDialog")
            modal->close();
    });
    stray.start();
    const QTemporaryDir scratch;
    QElapsedTimer clock;
    clock.start();
    long done = 0;
    // The run stops at the count or at the time, whichever comes first. A sequence already started
    // runs to its end, so a run can last a little longer than the time given.
    while ((sequences < 0 || done < sequences) && clock.elapsed() < seconds * 1000) {
        fuzz.Sequence(static_cast<int>(done), std::filesystem::path(scratch.path().toStdString()));
        ++done;
    }
    const double elapsed = clock.elapsed() / 1000.0;
    // The floor on the elapsed time keeps the rate finite for a run that takes almost no time.
    std::printf("gui_fuzz seed %u: %ld sequences, %ld events in %.1f s (%.0f events/s), %d faults\n", seed, done,
                fuzz.events, elapsed, fuzz.events / std::max(elapsed, 0.001), fuzz.faults);
    return fuzz.faults ? 1 : 0;
}
