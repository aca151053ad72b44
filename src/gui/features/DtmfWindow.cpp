/*
 * Builds a three-page tabbed window for DTMF settings: encode lists with a side-tone box and two
 * special codes, decode lists with two more special codes, and sixteen memory code boxes. Each
 * user edit is handed, with view_, to a session function inside Guarded. A list choice is then
 * followed by Redraw, which copies view_ back into every widget. view_ is read from the session
 * when the window opens and again whenever the session reports a replaced document. Captions come
 * from language text ids.
 */
#include "gui/features/DtmfWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/platform/QtSupport.h"

namespace pz {

namespace {

// An empty right-aligned label, so a caption sits against the input placed in the next grid
// column; its text is set later.
QLabel* RightLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The object name identifies the box, for example Text2_3. Length is capped at kDtmfCodeLength,
// the context menu is removed, and typed characters pass through AcceptDtmfChar.
QLineEdit* CodeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kDtmfCodeLength);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    FilterTyping(box, AcceptDtmfChar);
    return box;
}

// A code shows its stored characters one byte a character, whatever the key
// rule lets a person type, and stores back exactly what its box holds.
QString Shown(const std::string& code) {
    // Latin-1 maps each byte to exactly one character, so a three-byte code shows as three
    // characters.
    return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}
std::string Stored(const QString& text) {
    // Inverse of Shown: each character becomes one byte again, so Shown followed by Stored returns
    // the original bytes.
    return text.toLatin1().toStdString();
}

} // namespace

DtmfWindow::DtmfWindow(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("DtmfWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SSTab1");
    auto* encode = new QWidget;
    auto* decode = new QWidget;
    auto* memories = new QWidget;
    tabs_->addTab(encode, QString());
    tabs_->addTab(decode, QString());
    tabs_->addTab(memories, QString());

    auto* eg = new QGridLayout(encode);
    // One grid row per encode list: the label goes in column 0 and the list in column 1.
    for (int i = 0; i < kDtmfEncodeLists; ++i) {
        encodeLists_[i] = new QComboBox(encode);
        encodeLists_[i]->setObjectName(QString("Combo1_%1").arg(i));
        encodeLabels_[i] = RightLabel(encode);
        eg->addWidget(encodeLabels_[i], i, 0);
        eg->addWidget(encodeLists_[i], i, 1);
        // activated fires only on a user choice, never on Redraw's own updates, so redrawing
        // cannot loop. Redraw follows because a choice may change what other lists show.
        connect(encodeLists_[i], &QComboBox::activated, this, [this, i](int p) {
            Guarded(s_, "FrmDTMF_Combo1_Click", [&] { ChooseDtmfEncode(s_, view_, i, p); });
            Redraw();
        });
    }
    sideTone_ = new QCheckBox(encode);
    sideTone_->setObjectName("Check1");
    // The side-tone box takes row kDtmfEncodeLists, directly below the last encode list.
    eg->addWidget(sideTone_, kDtmfEncodeLists, 1);
    connect(sideTone_, &QCheckBox::clicked, this,
            [this](bool on) { Guarded(s_, "FrmDTMF_Check1_Click", [&] { ChooseDtmfSideTone(s_, view_, on); }); });
    auto* dg = new QGridLayout(decode);
    for (int j = 0; j < kDtmfDecodeLists; ++j) {
        decodeLists_[j] = new QComboBox(decode);
        decodeLists_[j]->setObjectName(QString("Combo2_%1").arg(j));
        decodeLabels_[j] = RightLabel(decode);
        dg->addWidget(decodeLabels_[j], j, 0);
        dg->addWidget(decodeLists_[j], j, 1);
        connect(decodeLists_[j], &QComboBox::activated, this, [this, j](int p) {
            Guarded(s_, "FrmDTMF_Combo2_Click", [&] { ChooseDtmfDecode(s_, view_, j, p); });
            Redraw();
        });
    }
    // Special codes 0 and 1 go on the encode page and 2 and 3 on the decode page.
    for (int k = 0; k < 4; ++k) {
        QWidget* page = k < 2 ? encode : decode;
        QGridLayout* g = k < 2 ? eg : dg;
        specialCodes_[k] = CodeBox(page, QString("Text1_%1").arg(k));
        specialLabels_[k] = RightLabel(page);
        // Encode rows start one past the side-tone row, and decode rows start right after the
        // lists. For example, k=1 gives kDtmfEncodeLists+2 and k=3 gives kDtmfDecodeLists+1.
        const int row = (k < 2 ? kDtmfEncodeLists + 1 : kDtmfDecodeLists) + k % 2;
        g->addWidget(specialLabels_[k], row, 0);
        g->addWidget(specialCodes_[k], row, 1);
        // textEdited fires on typing but not on setText, so Redraw's updates are not stored back.
        connect(specialCodes_[k], &QLineEdit::textEdited, this, [this, k](const QString& t) {
            Guarded(s_, "FrmDTMF_Text1_Change", [&] { StoreDtmfSpecial(s_, view_, k, Stored(t)); });
        });
    }
    // Each stretch row sits one past the last used row, which keeps the inputs packed at the top
    // of their page.
    eg->setRowStretch(kDtmfEncodeLists + 3, 1);
    dg->setRowStretch(kDtmfDecodeLists + 2, 1);
    auto* mg = new QGridLayout(memories);
    // Two columns of eight. For example, i=9 goes to row 1, columns 2 (label "10") and 3.
    for (int i = 0; i < 16; ++i) {
        memories_[i] = CodeBox(memories, QString("Text2_%1").arg(i));
        auto* number = RightLabel(memories);
        number->setText(QString::number(i + 1));
        mg->addWidget(number, i % 8, (i / 8) * 2);
        mg->addWidget(memories_[i], i % 8, (i / 8) * 2 + 1);
        connect(memories_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            Guarded(s_, "FrmDTMF_Text2_Change", [&] { StoreDtmfMemory(s_, view_, i, Stored(t)); });
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    AddCloseRow(s_, this, layout);
    // Captions are set before the first Redraw, because Redraw hands the labels to ShowList.
    SetDtmfCaptions();
    // Opening shows the document and stores nothing (see the options window).
    Guarded(s_, "FrmDTMF_Form_Load", [&] { view_ = ShowDtmf(s_); });
    Redraw();
    EnterMovesOn(this);
    // Only a replaced document reloads view_; every other change is ignored here.
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        Guarded(s_, "FrmDTMF_Reload", [&] { view_ = ShowDtmf(s_); });
        Redraw();
    });
}

void DtmfWindow::SetDtmfCaptions() {
    // Language ids: 18002–18004 for the tabs, from 18005 for encode labels, from 18010 for decode
    // labels, 18016–18019 for the special codes.
    setWindowTitle(Q(s_.GetLangText(18000)));
    for (int p = 0; p < 3; ++p)
        tabs_->setTabText(p, Q(s_.GetLangText(18002 + p)));
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        encodeLabels_[i]->setText(Q(s_.GetLangText(18005 + i)));
    sideTone_->setText(Q(s_.GetLangText(18030)));
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        decodeLabels_[j]->setText(Q(s_.GetLangText(18010 + j)));
    for (int k = 0; k < 4; ++k)
        specialLabels_[k]->setText(Q(s_.GetLangText(18016 + k)));
}

void DtmfWindow::Redraw() {
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        ShowList(encodeLists_[i], view_.Encode[i], encodeLabels_[i]);
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        ShowList(decodeLists_[j], view_.Decode[j], decodeLabels_[j]);
    {
        // Signals are blocked while the box is set from view_.
        const QSignalBlocker block(sideTone_);
        sideTone_->setChecked(view_.SideTone);
    }
    for (int k = 0; k < 4; ++k)
        if (specialCodes_[k]->text() != Shown(view_.Special[k])) specialCodes_[k]->setText(Shown(view_.Special[k]));
    for (int i = 0; i < 16; ++i)
        if (memories_[i]->text() != Shown(view_.Codes[i])) memories_[i]->setText(Shown(view_.Codes[i]));
}

} // namespace pz
