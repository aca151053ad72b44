/*
 * Builds the DTMF window as three tab pages (encode lists with a side-tone box, decode lists, and
 * sixteen code memories) and ties each control to a rule function that stores the change at once.
 * Every handler passes the session and view_ to its rule inside Guarded, tagged with a name. The
 * list handlers then call Redraw, so the controls show whatever the rule left in view_. The
 * constructor sets captions, fills view_ through OpenDtmf and draws it. It then reloads view_
 * through ShowDtmf whenever the document is replaced.
 */
#include "gui/features/FrmDTMF.h"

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

// Captions sit in grid column 0 beside their control, so they are aligned right and centred
// vertically.
QLabel* RightLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Each code box takes at most kDtmfCodeLength characters, and AcceptDtmfChar filters what is typed
// into it.
QLineEdit* CodeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kDtmfCodeLength);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    FilterTyping(box, AcceptDtmfChar);
    return box;
}

} // namespace

FrmDTMF::FrmDTMF(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FrmDTMF");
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
    for (int i = 0; i < kDtmfEncodeLists; ++i) {
        combo1_[i] = new QComboBox(encode);
        combo1_[i]->setObjectName(QString("Combo1_%1").arg(i));
        label1_[i] = RightLabel(encode);
        eg->addWidget(label1_[i], i, 0);
        eg->addWidget(combo1_[i], i, 1);
        // QComboBox emits activated only on a user choice, so Redraw refilling the lists never
        // runs this handler again.
        connect(combo1_[i], &QComboBox::activated, this, [this, i](int p) {
            Guarded(s_, "FrmDTMF_Combo1_Click", [&] { ChooseDtmfEncode(s_, view_, i, p); });
            Redraw();
        });
    }
    check_ = new QCheckBox(encode);
    check_->setObjectName("Check1");
    eg->addWidget(check_, kDtmfEncodeLists, 1);
    connect(check_, &QCheckBox::clicked, this,
            [this](bool on) { Guarded(s_, "FrmDTMF_Check1_Click", [&] { ChooseDtmfSideTone(s_, view_, on); }); });
    auto* dg = new QGridLayout(decode);
    for (int j = 0; j < kDtmfDecodeLists; ++j) {
        combo2_[j] = new QComboBox(decode);
        combo2_[j]->setObjectName(QString("Combo2_%1").arg(j));
        label2_[j] = RightLabel(decode);
        dg->addWidget(label2_[j], j, 0);
        dg->addWidget(combo2_[j], j, 1);
        connect(combo2_[j], &QComboBox::activated, this, [this, j](int p) {
            Guarded(s_, "FrmDTMF_Combo2_Click", [&] { ChooseDtmfDecode(s_, view_, j, p); });
            Redraw();
        });
    }
    // There are four special-code boxes: k 0 and 1 go on the encode page, and k 2 and 3 on the
    // decode page.
    for (int k = 0; k < 4; ++k) {
        QWidget* page = k < 2 ? encode : decode;
        QGridLayout* g = k < 2 ? eg : dg;
        text1_[k] = CodeBox(page, QString("Text1_%1").arg(k));
        label3_[k] = RightLabel(page);
        // The encode boxes go below the side-tone box, which sits at row kDtmfEncodeLists: k=0
        // lands on row kDtmfEncodeLists+1 and k=1 on +2. On the decode page, k=2 lands on row
        // kDtmfDecodeLists and k=3 on +1.
        const int row = (k < 2 ? kDtmfEncodeLists + 1 : kDtmfDecodeLists) + k % 2;
        g->addWidget(label3_[k], row, 0);
        g->addWidget(text1_[k], row, 1);
        connect(text1_[k], &QLineEdit::textEdited, this, [this, k](const QString& t) {
            Guarded(s_, "FrmDTMF_Text1_Change", [&] { StoreDtmfSpecial(s_, view_, k, S(t)); });
        });
    }
    // A stretch row just past each page's last used row pushes the controls to the top of the
    // page.
    eg->setRowStretch(kDtmfEncodeLists + 3, 1);
    dg->setRowStretch(kDtmfDecodeLists + 2, 1);
    auto* mg = new QGridLayout(memories);
    for (int i = 0; i < 16; ++i) {
        text2_[i] = CodeBox(memories, QString("Text2_%1").arg(i));
        auto* number = RightLabel(memories);
        number->setText(QString::number(i + 1));
        // The memories fill two columns of eight. For i=9 the number label "10" goes on row 1,
        // grid column 2, and its box on column 3.
        mg->addWidget(number, i % 8, (i / 8) * 2);
        mg->addWidget(text2_[i], i % 8, (i / 8) * 2 + 1);
        connect(text2_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            Guarded(s_, "FrmDTMF_Text2_Change", [&] { StoreDtmfMemory(s_, view_, i, S(t)); });
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    AddCloseRow(s_, this, layout);
    SetDtmfCaptions();
    Guarded(s_, "FrmDTMF_Form_Load", [&] { view_ = OpenDtmf(s_); });
    Redraw();
    EnterMovesOn(this);
    // Only a document replacement is handled here. It refills view_ through ShowDtmf rather than
    // OpenDtmf, then redraws.
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        Guarded(s_, "FrmDTMF_Reload", [&] { view_ = ShowDtmf(s_); });
        Redraw();
    });
}

void FrmDTMF::SetDtmfCaptions() {
    setWindowTitle(Q(s_.GetLangText(18000)));
    // Tab captions use text ids 18002 to 18004, the encode labels start at 18005, the decode
    // labels at 18010 and the special-code labels at 18016.
    for (int p = 0; p < 3; ++p)
        tabs_->setTabText(p, Q(s_.GetLangText(18002 + p)));
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        label1_[i]->setText(Q(s_.GetLangText(18005 + i)));
    check_->setText(Q(s_.GetLangText(18030)));
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        label2_[j]->setText(Q(s_.GetLangText(18010 + j)));
    for (int k = 0; k < 4; ++k)
        label3_[k]->setText(Q(s_.GetLangText(18016 + k)));
}

void FrmDTMF::Redraw() {
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        ShowList(combo1_[i], view_.Encode[i], label1_[i]);
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        ShowList(combo2_[j], view_.Decode[j], label2_[j]);
    {
        // Signals are blocked while the stored side-tone value is put back, so redrawing is never
        // taken as a user choice.
        const QSignalBlocker block(check_);
        check_->setChecked(view_.SideTone);
    }
    for (int k = 0; k < 4; ++k)
        if (text1_[k]->text() != Q(view_.Special[k])) text1_[k]->setText(Q(view_.Special[k]));
    for (int i = 0; i < 16; ++i)
        if (text2_[i]->text() != Q(view_.Codes[i])) text2_[i]->setText(Q(view_.Codes[i]));
}

} // namespace pz
