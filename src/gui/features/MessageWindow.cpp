#include "gui/features/MessageWindow.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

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
    Guarded(s_, "FrmEmbMsg_Form_Load", [&] { shown = OpenEmbMsg(s_); });
    for (int i = 0; i < kEmbMsgLines; ++i) {
        lines_[i]->setText(Q(shown[i]));
        connect(lines_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            Guarded(s_, "FrmEmbMsg_Text1_Change", [&] { StoreEmbLine(s_, i, S(t)); });
        });
    }
    AddCloseRow(s_, this, layout);
    EnterMovesOn(this);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        for (int i = 0; i < kEmbMsgLines; ++i)
            lines_[i]->setText(Q(FieldValue(s_.doc.CodePlug.Features.EmbMsg.Line[i])));
    });
}

} // namespace pz
