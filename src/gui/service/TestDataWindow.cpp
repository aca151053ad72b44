/*
 * Edits a copy of the document's 16 test-data bytes in sixteen three-digit boxes laid out four by
 * four. ShowBlock puts the copy into the boxes and ReadBoxes takes it back out. Load replaces the
 * copy from a .ted file and Save writes the boxes to one. Only OK stores the copy into the
 * document, so Cancel leaves the document as it was.
 */
#include "gui/service/TestDataWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "codec/MessageIds.h"
#include "codeplug/DatFile.h"
#include "gui/platform/QtSupport.h"
#include "service/ServiceMode.h"

namespace pz {

TestDataWindow::TestDataWindow(Session& s, FileChooser& chooser, QWidget* parent)
    : QDialog(parent), s_(s), chooser_(chooser), block_(s.doc.RadioTestData) {
    setObjectName("TestDataWindow");
    setModal(true);
    const bool chinese = s_.settings.LanguageId == kLanguageChinese;
    setWindowTitle(chinese ? QString::fromUtf8("测试数据") : QString("Test Data"));
    fileType_ = chinese ? "测试数据文件" : "Test Data File";
    auto* grid = new QGridLayout;
    // Box i sits in row i / 4, in the odd column after its number label. Box 5, for example, has
    // the label "6" in row 1, column 2, and sits itself in column 3.
    for (int i = 0; i < 16; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QString("Text1_%1").arg(i));
        boxes_[i]->setMaxLength(3);
        boxes_[i]->setFixedWidth(48);
        boxes_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        FilterTyping(boxes_[i], [](char c) { return c >= '0' && c <= '9' ? std::optional<char>(c) : std::nullopt; });
        // FilterTyping keeps typing to digits. Each edit is then passed through TestDataBoxValue,
        // and the box is rewritten only when that changes the text.
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            const QString value = Q(TestDataBoxValue(S(t)));
            if (value != t) boxes_[i]->setText(value);
        });
        auto* number = new QLabel(QString::number(i + 1), this);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, i / 4, (i % 4) * 2);
        grid->addWidget(boxes_[i], i / 4, (i % 4) * 2 + 1);
    }
    auto* load = new QPushButton(chinese ? QString::fromUtf8("加载(&L)") : QString("&Load"), this);
    load->setObjectName("CommandLoad");
    auto* save = new QPushButton(chinese ? QString::fromUtf8("保存(&S)") : QString("&Save"), this);
    save->setObjectName("CommandSave");
    connect(load, &QPushButton::clicked, this, &TestDataWindow::LoadFromFile);
    connect(save, &QPushButton::clicked, this, &TestDataWindow::SaveToFile);
    auto* files = new QHBoxLayout;
    files->addWidget(load);
    files->addWidget(save);
    files->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(files);
    OkCancelButtons ok = AddOkCancelRow(s_, this, layout);
    // The boxes are read at OK, not as they are typed, so the document sees the test data only
    // when the dialog is accepted.
    connect(ok.Ok, &QPushButton::clicked, this, [this] {
        ReadBoxes();
        s_.doc.RadioTestData = block_;
        accept();
    });
    connect(ok.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowBlock();
    EnterMovesOn(this);
}

void TestDataWindow::ShowBlock() {
    for (int i = 0; i < 16; ++i)
        boxes_[i]->setText(QString::number(block_[i]));
}

void TestDataWindow::ReadBoxes() {
    for (int i = 0; i < 16; ++i)
        block_[i] = static_cast<uint8_t>(std::stoi(TestDataBoxValue(S(boxes_[i]->text()))));
}

void TestDataWindow::LoadFromFile() {
    auto path = chooser_.ChooseOpen(fileType_ + " (*.ted)|*.ted");
    // A cancelled or empty choice leaves the block and the boxes untouched.
    if (!path || path->empty()) return;
    // The loaded bytes reach only the dialog's copy; they go into the document only if OK follows.
    LoadTestDataFile(*path, block_);
    ShowBlock();
}

void TestDataWindow::SaveToFile() {
    // The boxes are read first so that the file holds what they show, including edits not yet
    // taken by OK. The suggested file name is derived from the document's path.
    ReadBoxes();
    auto path = chooser_.ChooseSave(fileType_ + " (*.ted)|*.ted", TestDataFileNameFor(s_.doc.DocPath));
    if (!path || path->empty()) return;
    // A file that cannot be written says so: the bench must not believe it saved.
    if (!SaveTestDataFile(*path, block_)) s_.Show(kMsgFileError, Buttons::Ok, Icon::Exclamation);
}

} // namespace pz
