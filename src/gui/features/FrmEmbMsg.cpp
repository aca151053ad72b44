/*
 * Shows the embedded-message lines in fixed-width boxes and stores a line through StoreEmbLine
 * each time the user edits it. Each box takes at most kEmbMsgLength characters, and AcceptEmbChar
 * filters what is typed. OpenEmbMsg supplies the lines shown at opening. After a document
 * replacement the boxes are refilled straight from the document's fields; setText does not emit
 * textEdited, so refilling stores nothing.
 */
#include "gui/features/FrmEmbMsg.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

#include "codec/TextHelpers.h"
#include "gui/platform/QtSupport.h"

namespace pz {

FrmEmbMsg::FrmEmbMsg(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FrmEmbMsg");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(s_.GetLangText(20000)));
    setMinimumWidth(Twips(4200)); // room for the caption as well as the lines
    auto* layout = new QVBoxLayout(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < kEmbMsgLines; ++i) {
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QString("Text1_%1").arg(i));
        text_[i]->setMaxLength(kEmbMsgLength);
        text_[i]->setFont(fixed);
        // The box is as wide as kEmbMsgLength+2 'W' glyphs in the fixed font; for 16 characters
        // that is 18.
        text_[i]->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(kEmbMsgLength + 2, 'W')));
        text_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        FilterTyping(text_[i], [](char c) { return AcceptEmbChar(c) ? std::optional<char>(c) : std::nullopt; });
        layout->addWidget(text_[i]);
    }
    // Starts as empty strings, and that is what the boxes show unless OpenEmbMsg's result is
    // assigned.
    std::array<std::string, kEmbMsgLines> shown{};
    Guarded(s_, "FrmEmbMsg_Form_Load", [&] { shown = OpenEmbMsg(s_); });
    for (int i = 0; i < kEmbMsgLines; ++i) {
        text_[i]->setText(Q(shown[i]));
        connect(text_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            Guarded(s_, "FrmEmbMsg_Text1_Change", [&] { StoreEmbLine(s_, i, S(t)); });
        });
    }
    AddCloseRow(s_, this, layout);
    EnterMovesOn(this);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        for (int i = 0; i < kEmbMsgLines; ++i)
            text_[i]->setText(Q(FieldValue(s_.doc.CodePlug.Features.EmbMsg.Line[i])));
    });
}

} // namespace pz
