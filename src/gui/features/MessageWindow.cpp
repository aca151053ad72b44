#include "gui/features/MessageWindow.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "codec/GbkText.h"
#include "codec/TextHelpers.h"
#include "gui/platform/QtSupport.h"

namespace pz {

MessageWindow::MessageWindow(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("MessageWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(s_.GetLangText(20000)));
    setMinimumWidth(Twips(4200)); // room for the caption as well as the lines
    auto* layout = new QVBoxLayout(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < kEmbMsgLines; ++i) {
        lines_[i] = new QLineEdit(this);
        lines_[i]->setObjectName(QString("Text1_%1").arg(i));
        lines_[i]->setMaxLength(kEmbMsgLength);
        lines_[i]->setFont(fixed);
        lines_[i]->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(kEmbMsgLength + 2, 'W')));
        lines_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        FilterTyping(lines_[i], [](char c) { return AcceptEmbChar(c) ? std::optional<char>(c) : std::nullopt; });
        layout->addWidget(lines_[i]);
    }
    std::array<std::string, kEmbMsgLines> shown{};
    // Opening shows the lines and stores nothing: a line is rewritten only
    // when the user types in it.
    Guarded(s_, "FrmEmbMsg_Form_Load", [&] {
        for (int i = 0; i < kEmbMsgLines; ++i)
            shown[i] = FieldValue(s_.doc.CodePlug.Features.EmbMsg.Line[i]);
    });
    for (int i = 0; i < kEmbMsgLines; ++i) {
        ShowLine(i, shown[i]);
        connect(lines_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { LineEdited(i, t); });
    }
    AddCloseRow(s_, this, layout);
    EnterMovesOn(this);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        for (int i = 0; i < kEmbMsgLines; ++i)
            ShowLine(i, FieldValue(s_.doc.CodePlug.Features.EmbMsg.Line[i]));
    });
}

// A line shows its stored bytes as the radio does (GBK), every byte kept.
void MessageWindow::ShowLine(int i, const std::string& bytes) {
    const QString text = Q(GbkShown(bytes));
    if (lines_[i]->text() != text) {
        lines_[i]->setMaxLength(kEmbMsgLength);
        lines_[i]->setText(text);
    }
    FitLength(i, bytes.size());
}

// A GBK character takes two of the line's 16 bytes: the box takes as many
// more characters as the bytes left allow.
void MessageWindow::FitLength(int i, std::size_t bytes) {
    const int extra = static_cast<int>(bytes) - static_cast<int>(lines_[i]->text().size());
    lines_[i]->setMaxLength(std::max(0, kEmbMsgLength - std::max(0, extra)));
}

void MessageWindow::LineEdited(int i, const QString& t) {
    // The line the user changed stores its own text, its other characters as they were.
    const std::optional<std::string> bytes = GbkStored(S(t));
    if (!bytes || bytes->size() > static_cast<std::size_t>(kEmbMsgLength)) {
        ShowLine(i, FieldValue(s_.doc.CodePlug.Features.EmbMsg.Line[i]));
        return;
    }
    Guarded(s_, "FrmEmbMsg_Text1_Change", [&] { StoreEmbLine(s_, i, *bytes); });
    FitLength(i, bytes->size());
}

} // namespace pz
