// The file dialogs as a person uses them: a name typed without its
// extension is the file with it, for the overwrite question too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "GuiSupport.h"
#include "gui/platform/QtPrompter.h"

using namespace pz;
using namespace pz::test;

TEST(FileChooser, ANameTypedWithoutItsExtensionIsAskedAboutBeforeItIsReplaced) {
    TempInstall install;
    const auto existing = install.File("radio.dat");
    install.WriteBytes(existing, {1, 2, 3});
    QWidget parent;
    parent.show();
    QtFileChooser chooser;
    chooser.SetParent(&parent);

    bool typed = false;
    QString question;
    // Types the bare name into the dialog's name box and presses Enter; says
    // Yes to the overwrite question when one comes.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (typed || !qobject_cast<QFileDialog*>(modal)) return;
        typed = true;
        // Typed from outside this watcher, which must keep watching for the
        // question that the Enter key opens.
        QTimer::singleShot(0, modal, [modal] {
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == name; }));
            name->selectAll();
            TypeKeys("radio");
            Press(Qt::Key_Return);
        });
    });
    watcher.start();
    const auto chosen = chooser.ChooseSave("Code-plug files (*.dat)|*.dat", install.File("untitled.dat").string());
    watcher.stop();
    ASSERT_TRUE(typed);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::filesystem::path(*chosen), existing);
    EXPECT_TRUE(question.contains("radio.dat"))
        << "the existing file is named before it is replaced: " << question.toStdString();
}
