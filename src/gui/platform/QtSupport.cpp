#include "gui/platform/QtSupport.h"

#include "codec/MessageIds.h"
#include "features/FeatureView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QValidator>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

namespace pz {

namespace {
void Caption(const Session& s, QWidget* window, const char* name, int id) {
    if (auto* b = window->findChild<QAbstractButton*>(name)) b->setText(Q(s.GetLangText(id)));
}
} // namespace

void SetOkCancelCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandOK", kCaptionOk);
    Caption(s, window, "CommandCancel", kCaptionCancel);
}

void SetCloseHelpCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandClose", kCaptionClose);
    Caption(s, window, "CommandHelp", kCaptionHelp);
}

OkCancelButtons AddOkCancelRow(const Session& s, QWidget* window, QBoxLayout* layout) {
    auto* ok = new QPushButton(window);
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(window);
    cancel->setObjectName("CommandCancel");
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    SetOkCancelCaptions(s, window);
    return {ok, cancel};
}

} // namespace pz

namespace pz {

namespace {

class CharRuleValidator : public QValidator {
  public:
    CharRuleValidator(CharRule rule, QObject* parent) : QValidator(parent), rule_(std::move(rule)) {}
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            std::optional<char> out;
            if (c.unicode() <= 127) out = rule_(static_cast<char>(c.unicode()));
            if (out) kept += QChar(*out);
            if (i < pos) newPos = kept.size();
        }
        input = kept;
        pos = std::min(newPos, static_cast<int>(kept.size()));
        return Acceptable;
    }

  private:
    CharRule rule_;
};

} // namespace

void FilterTyping(QLineEdit* box, CharRule rule) {
    box->setValidator(new CharRuleValidator(std::move(rule), box));
}

} // namespace pz

namespace pz {

namespace {

class EnterAsTab : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->window()) return false;
        // focusNextChild is protected; a Tab key event does the same.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

} // namespace

void EnterMovesOn(QWidget* window) {
    auto* filter = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->installEventFilter(filter);
}

void AddCloseRow(const Session& s, QWidget* window, QBoxLayout* layout) {
    auto* help = new QPushButton(window);
    help->setObjectName("CommandHelp");
    help->setVisible(false);
    auto* close = new QPushButton(window);
    close->setObjectName("CommandClose");
    QObject::connect(close, &QPushButton::clicked, window, [window] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        else
            window->close();
    });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(help);
    row->addWidget(close);
    layout->addLayout(row);
    SetCloseHelpCaptions(s, window);
}

void ShowList(QComboBox* box, const ListControl& list, QWidget* label) {
    const QSignalBlocker block(box);
    bool same = box->count() == static_cast<int>(list.Items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == Q(list.Items[i]);
    if (!same) {
        box->clear();
        for (const auto& item : list.Items)
            box->addItem(Q(item));
    }
    box->setCurrentIndex(list.Selected);
    box->setEnabled(list.Enabled);
    box->setVisible(list.Visible);
    if (label) label->setVisible(list.Visible);
}

} // namespace pz
