// Every window's texts in both languages: a mnemonic letter is unique within
// each menu, the menu bar and each dialog, and at its opening size no window
// shows a label, button or list narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

#include "GuiSupport.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/ImportChannelsDialog.h"
#include "gui/app/LanguageDialog.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/PreferencesDialog.h"
#include "gui/codeplug/ModelDialog.h"
#include "gui/features/BatchDialog.h"
#include "gui/fleet/FleetWindow.h"
#include "gui/link/LinkWindows.h"
#include "gui/service/TestDataWindow.h"
#include "link/Transfer.h"

using namespace pz;
using pz::test::GuiFixture;
using pz::test::WaitFor;

namespace {

// The mnemonic letter of a text ("&Open", "打开(&O)"), or 0.
QChar Mnemonic(const QString& text) {
    // The loop stops one character short of the end, so a trailing & has no letter; a doubled &&
    // is a literal ampersand and is stepped over.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // Letters are compared in capitals, so "&o" and "&O" collide. For "打开(&O)" the result is
        // 'O'.
        return text[i + 1].toUpper();
    }
    return QChar();
}

// Reports every letter that two texts of one place share.
void ExpectUnique(const QString& place, const std::vector<QString>& texts) {
    // Maps each letter to the first text that used it; a failed emplace leaves at pointing to that
    // earlier text for the message.
    std::map<QChar, QString> seen;
    for (const QString& t : texts) {
        const QChar m = Mnemonic(t);
        if (m.isNull()) continue;
        const auto [at, fresh] = seen.emplace(m, t);
        EXPECT_TRUE(fresh) << place.toStdString() << ": \"" << at->second.toStdString() << "\" and \""
                           << t.toStdString() << "\" share " << QString(m).toStdString();
    }
}

// Each visible action's text counts in its own menu, and a submenu is checked again as a separate
// place named after its parent.
void CheckMenu(const QString& place, QMenu* menu) {
    std::vector<QString> texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        texts.push_back(a->text());
        if (a->menu()) CheckMenu(place + " > " + a->text(), a->menu());
    }
    ExpectUnique(place, texts);
}

// The texts with mnemonics that a dialog shows at once.
void CheckDialog(const QString& place, QWidget* dialog) {
    // isVisibleTo(dialog) leaves out controls hidden in the dialog, such as those on tab pages
    // that are not current. Labels count only with a buddy, and group box titles and tab texts
    // count too.
    std::vector<QString> texts;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text());
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) texts.push_back(l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts.push_back(g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts.push_back(t->tabText(i));
    }
    ExpectUnique(place, texts);
}

// Literal ampersands are parked on \x01 while single ones are removed. Example: "Save && &Quit"
// becomes "Save & Quit".
QString Plain(QString text) {
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace("\x01", "&");
    return text;
}

// No label, button or list of the window is narrower than its text: the
// room the style gives a control's text is compared with the text's width.
void CheckFits(const QString& place, QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets and those without width are not measured.
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const QFontMetrics fm = w->fontMetrics();
        QStyle* style = w->style();
        QString text;
        int has = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Only single-line plain labels are measured: wrapped, rich, multi-line and picture
            // labels are skipped. A negative indent counts as no indent.
            if (l->wordWrap() || l->text().contains('<') || l->text().contains('\n') || !l->pixmap().isNull()) continue;
            text = Plain(l->text());
            has = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = Plain(b->text());
            // Buttons with no text and tool buttons are skipped.
            if (text.isEmpty() || w->inherits("QToolButton")) continue;
            // The style's contents rectangle depends on the button kind. Check and radio buttons
            // get their icon in the option so the style can leave room for it.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            if (qobject_cast<QCheckBox*>(w)) contents = QStyle::SE_CheckBoxContents;
            if (qobject_cast<QRadioButton*>(w)) contents = QStyle::SE_RadioButtonContents;
            if (contents != QStyle::SE_PushButtonContents) {
                opt.iconSize = b->iconSize();
                opt.icon = b->icon();
            }
            has = style->subElementRect(contents, &opt, b).width();
            // The pushbutton contents rectangle still includes the icon, so the icon's width plus
            // 4 pixels is taken off here.
            if (contents == QStyle::SE_PushButtonContents && !b->icon().isNull()) has -= b->iconSize().width() + 4;
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Editable lists are skipped. Otherwise the widest item is measured, and a list with
            // no items compares against an empty text.
            if (c->isEditable()) continue;
            for (int i = 0; i < c->count(); ++i)
                if (fm.horizontalAdvance(c->itemText(i)) > fm.horizontalAdvance(text)) text = c->itemText(i);
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            has = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        } else {
            continue;
        }
        // Fails when the room the style gives is narrower than the text's width, naming the
        // window, class, object name and text.
        EXPECT_GE(has, fm.horizontalAdvance(text))
            << place.toStdString() << ": " << w->metaObject()->className() << " " << w->objectName().toStdString()
            << " \"" << text.toStdString() << "\"";
    }
}

// Switches the session's language and applies it to the open windows, then waits 20 ms for the
// change to settle.
void InLanguage(GuiFixture& f, int language) {
    ChooseLanguage(f.s, language);
    f.main->ApplyLanguageIfChanged();
    QTest::qWait(20);
}

using Opener = std::function<QWidget*(GuiFixture&)>;

// Every dialog, opened as the program opens it, but shown without waiting.
std::vector<std::pair<QString, Opener>> Dialogs() {
    // Twelve dialogs, each created with the main window as parent. The caller shows and deletes
    // each one instead of running it modally.
    return {
        {"model", [](GuiFixture& f) { return new ModelDialog(f.s, f.main.get()); }},
        {"language", [](GuiFixture& f) { return new LanguageDialog(f.s, f.main.get()); }},
        {"about", [](GuiFixture& f) { return new AboutDialog(f.s, f.main.get()); }},
        {"preferences", [](GuiFixture& f) { return new PreferencesDialog(f.s, f.main.get()); }},
        {"confirm", [](GuiFixture& f) { return new ConfirmDialog(f.s, 0, f.main.get()); }},
        {"batch", [](GuiFixture& f) { return new BatchDialog(f.s, f.main.get()); }},
        {"password", [](GuiFixture& f) { return new PasswordDialog(f.s, f.main.get()); }},
        {"port", [](GuiFixture& f) { return new PortDialog(f.s, f.main.get()); }},
        {"test data", [](GuiFixture& f) { return new TestDataWindow(f.s, f.chooser, f.main.get()); }},
        {"transfer", [](GuiFixture& f) { return new TransferWindow(f.s, f.main->Transfer(), f.main.get()); }},
        {"fleet", [](GuiFixture& f) { return new FleetWindow(f.s, f.chooser, f.main.get()); }},
        {"import channels", [](GuiFixture& f) { return new ImportChannelsDialog(f.s, f.main.get()); }},
    };
}

} // namespace

// Language 1 gives the English texts and language 2 the Chinese ones; every place is checked in
// both.
TEST(WindowTexts, MnemonicsAreUniqueInEveryMenuAndDialog) {
    GuiFixture f;
    for (int language : {1, 2}) {
        InLanguage(f, language);
        const QString lang = language == 1 ? "English " : "Chinese ";
        // Test Data shows in service mode, beside the other editors.
        f.main->Menu("mnuTestData")->setVisible(true);
        std::vector<QString> bar;
        for (QAction* a : f.main->menuBar()->actions()) {
            if (!a->isVisible()) continue;
            bar.push_back(a->text());
            if (a->menu()) CheckMenu(lang + a->text(), a->menu());
        }
        ExpectUnique(lang + "menu bar", bar);
        CheckMenu(lang + "channel menu", f.main->ChannelMenu());
        for (const auto& [name, open] : Dialogs()) {
            QWidget* d = open(f);
            d->show();
            CheckDialog(lang + name, d);
            // The batch dialog's second panel.
            if (auto* batch = qobject_cast<BatchDialog*>(d)) {
                batch->PanelSwitch()->click();
                CheckDialog(lang + name + " (selection)", d);
            }
            // Each dialog is deleted before the next one is opened.
            delete d;
        }
        ChannelEditDialog* edit = f.main->OpenEditDialog();
        CheckDialog(lang + "channel edit", edit);
    }
    // Ends back in language 1.
    InLanguage(f, 1);
}

// Measures every window at its opening size in both languages, including windows that open only
// after a command.
TEST(WindowTexts, EveryWindowFitsItsTextsInBothLanguages) {
    GuiFixture f;
    for (int language : {1, 2}) {
        InLanguage(f, language);
        const QString lang = language == 1 ? "English " : "Chinese ";
        CheckFits(lang + "main window", f.main.get());
        for (const auto& [name, open] : Dialogs()) {
            QWidget* d = open(f);
            d->show();
            // One event pass lets layouts take their sizes before measuring.
            QTest::qWait(1);
            CheckFits(lang + name, d);
            delete d;
        }
        ChannelEditDialog* edit = f.main->OpenEditDialog();
        QTest::qWait(1);
        CheckFits(lang + "channel edit", edit);
        for (const char* key : {"N2", "N3", "N4", "N6"}) {
            QWidget* w = f.main->OpenFeatureWindow(key);
            QTest::qWait(1);
            CheckFits(lang + key, w);
        }
        // The options with the channel number shown: the display option beside its list.
        auto* options = f.main->FeatureWindow("N2");
        auto* mode = options->findChild<QComboBox*>("Combo1_3");
        ASSERT_NE(mode, nullptr);
        mode->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is sent to let the window show
        // the controls that go with that display mode.
        emit mode->activated(1);
        QTest::qWait(1);
        CheckFits(lang + "options, channel number", options);

        // The radio information, as a read of it shows it.
        f.main->Transfer().hooks.ShowRadioInfo();
        QWidget* info = f.main->RadioInformation();
        ASSERT_NE(info, nullptr);
        QTest::qWait(1);
        CheckFits(lang + "radio information", info);
        info->parentWidget()->close();
        // The window must be gone before the next language opens it again.
        ASSERT_TRUE(WaitFor([&] { return f.main->RadioInformation() == nullptr; }));

        // The list report, as an import with a skipped row and a changed value shows it.
        f.install.WriteText(f.install.File("fit.csv"), "Location,Frequency,Name\n7,245.25,seven\n8,999,FAR\n");
        f.chooser.openPath = f.install.File("fit.csv").string();
        // Accepts the import dialog when it opens modally, so the command goes on to show the
        // report.
        pz::test::WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); }, "ImportChannelsDialog");
        f.main->ImportChannelsCommand();
        QWidget* report = f.main->ReportWindow();
        ASSERT_NE(report, nullptr);
        QTest::qWait(1);
        CheckFits(lang + "list report", report);
        report->close();
        ASSERT_TRUE(WaitFor([&] { return f.main->ReportWindow() == nullptr; }));
    }
    InLanguage(f, 1);
}

TEST(WindowTexts, QtOwnButtonsAndDialogsSpeakChinese) {
    GuiFixture f;
    // Builds a new message box and a non-native file dialog on each call, so the texts read are
    // those of the current translation. The file dialog's Cancel becomes empty if it has no button
    // box.
    auto texts = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = files.findChild<QDialogButtonBox*>();
        return std::vector<QString>{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                                    box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text(),
                                    buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString()};
    };
    const auto english = texts();
    EXPECT_EQ(english[0], "&Yes");
    InLanguage(f, 2);
    const auto chinese = texts();
    // Chinese Yes and No keep their mnemonics in the (&Y) form, while OK and Cancel have none.
    const QString expected[] = {QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)"), QString::fromUtf8("确定"),
                                QString::fromUtf8("取消"), QString::fromUtf8("取消")};
    for (std::size_t i = 0; i < chinese.size(); ++i)
        EXPECT_EQ(chinese[i].toStdString(), expected[i].toStdString()) << "was " << english[i].toStdString();
    InLanguage(f, 1);
    // The Qt texts must return to English when the language is switched back.
    EXPECT_EQ(texts()[0], "&Yes") << "English again after switching back";
}
