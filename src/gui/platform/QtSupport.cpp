#include "gui/platform/QtSupport.h"

#include "codec/MessageIds.h"
#include "features/FeatureView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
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

QPixmap DrawnEditIcon(const std::string& key) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 90);
    p.setPen(QPen(ink, 2.2));
    if (key == "CHCut") {
        // Scissors: two blades crossing, two finger rings.
        p.drawLine(QPointF(9, 3), QPointF(21, 21));
        p.drawLine(QPointF(23, 3), QPointF(11, 21));
        p.drawEllipse(QPointF(8.5, 25), 4.5, 4.5);
        p.drawEllipse(QPointF(23.5, 25), 4.5, 4.5);
    } else if (key == "CHCopy") {
        // Two sheets, one over the other.
        p.setBrush(QColor(235, 240, 248));
        p.drawRoundedRect(QRectF(4, 3, 16, 20), 2, 2);
        p.drawRoundedRect(QRectF(12, 9, 16, 20), 2, 2);
        p.drawLine(QPointF(16, 15), QPointF(24, 15));
        p.drawLine(QPointF(16, 20), QPointF(24, 20));
    } else {
        // A clipboard with a sheet on it.
        p.setBrush(QColor(205, 170, 120));
        p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(9, 10, 14, 16));
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(11, 2, 10, 6), 1.5, 1.5);
    }
    return pm;
}

QIcon EditIcon(const std::string& key) {
    const char* theme = key == "CHCut" ? "edit-cut" : key == "CHCopy" ? "edit-copy" : "edit-paste";
    return QIcon::fromTheme(theme, QIcon(DrawnEditIcon(key)));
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
