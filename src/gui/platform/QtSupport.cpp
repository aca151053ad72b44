/*
 * Implements the small window helpers: button captions in the session's language, standard button
 * rows, typing filters, Enter acting as Tab, drop-down filling, program settings and Qt's own
 * translations. Captions are found through the buttons' object names, so the row builders name
 * their buttons before captioning them. The typing filters are event filters parented to each box,
 * so each lives and dies with its box. They intercept keys, pastes, middle-clicks and input-method
 * text and pass everything else on. UseQtTranslations keeps at most one Qt translator, recognised
 * by its object name, installed on the application.
 */
#include "gui/platform/QtSupport.h"

#include "codec/MessageIds.h"
#include "features/FeatureView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSettings>
#include <QTranslator>

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

namespace pz {

namespace {
void Caption(const Session& s, QWidget* window, const char* name, int id) {
    // A window without a button of that name is left as it is.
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
    // The default button is the one Enter presses in a dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(window);
    cancel->setObjectName("CommandCancel");
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Captioned only after the buttons have their names, because Caption finds them by name.
    SetOkCancelCaptions(s, window);
    return {ok, cancel};
}

} // namespace pz

namespace pz {

namespace {

// Filters what the user puts into a box (keys, a paste, a middle-click or
// an input method's text) and never what the program shows in it: a box
// shows the document's characters as they are.
class CharRuleFilter : public QObject {
  public:
    // Parented to the box, so the filter is deleted with it. row holds every box of a
    // one-character row, or is empty for a single box.
    CharRuleFilter(CharRule rule, QLineEdit* box, std::vector<QLineEdit*> row = {})
        : QObject(box), rule_(std::move(rule)), box_(box), row_(std::move(row)) {}

    // The characters of a text that the rule lets in, as the rule changes them.
    QString Kept(const QString& text) const {
        QString kept;
        // Characters above 127 are dropped before the rule sees them, because the rule works on
        // single chars. E.g. with a rule that capitalises letters and keeps digits, "aé1" gives
        // "A1".
        for (const QChar c : text) {
            if (c.unicode() > 127) continue;
            if (const std::optional<char> out = rule_(static_cast<char>(c.unicode()))) kept += QChar::fromLatin1(*out);
        }
        return kept;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events for other objects pass, and so does the rewritten key this filter sends itself;
        // resending_ stops that key from being filtered a second time.
        if (watched != box_ || resending_) return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl+X, Ctrl+V and Ctrl+C do nothing in a box with a key rule.
            if ((key->modifiers() & Qt::ControlModifier) &&
                (key->key() == Qt::Key_X || key->key() == Qt::Key_V || key->key() == Qt::Key_C))
                return true;
            // Any other paste (Shift+Insert) lets in what typing would.
            if (key->matches(QKeySequence::Paste)) {
                InsertFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            const QString text = key->text();
            // Shortcuts (Ctrl+A, Alt+letter), control characters (Backspace)
            // and keys without text pass.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
            const QString kept = Kept(text);
            // A box of a row holds one character: the one typed takes its place.
            if (!row_.empty() && !kept.isEmpty() && !box_->hasSelectedText()) box_->selectAll();
            // A key the rule keeps unchanged goes on to the box as usual.
            if (kept == text) return false;
            if (!kept.isEmpty()) {
                // The key as the rule made it (a letter made capital), through the box's own handling.
                QKeyEvent changed(key->type(), key->key(), key->modifiers(), kept, key->isAutoRepeat(), key->count());
                resending_ = true;
                QCoreApplication::sendEvent(box_, &changed);
                resending_ = false;
            }
            // A key the rule removes entirely is swallowed.
            return true;
        }
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            const QString kept = Kept(im->commitString());
            // Input-method text passes only when the rule keeps all of it and nothing is being
            // composed. Otherwise the committed text is inserted filtered, and the event, preedit
            // included, is consumed.
            if (kept == im->commitString() && im->preeditString().isEmpty()) return false;
            InsertFiltered(im->commitString());
            return true;
        }
        case QEvent::MouseButtonRelease:
            // On systems with a selection clipboard, a middle-click pastes the selection; here it
            // goes through the rule instead.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection()) {
                InsertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            return false;
        default:
            return false;
        }
    }

  private:
    void InsertFiltered(const QString& text) {
        const QString kept = Kept(text);
        // Nothing goes into a read-only box, or when the rule keeps no character.
        if (kept.isEmpty() || box_->isReadOnly()) return;
        if (row_.empty()) {
            box_->insert(kept);
            return;
        }
        // Into a row of one-character boxes the text goes from this box on,
        // a character a box, as typing it would put it.
        auto at = std::find(row_.begin(), row_.end(), box_);
        for (const QChar c : kept) {
            // Stops at the row's end or at a disabled or read-only box, and the rest of the text
            // is dropped.
            if (at == row_.end() || !(*at)->isEnabled() || (*at)->isReadOnly()) break;
            (*at)->selectAll();
            (*at)->insert(QString(c));
            ++at;
        }
    }

    CharRule rule_;
    QLineEdit* box_;
    std::vector<QLineEdit*> row_;
    bool resending_ = false;
};

} // namespace

void FilterTyping(QLineEdit* box, CharRule rule) {
    // Drops are turned off because the filter does not handle drop events.
    box->setAcceptDrops(false);
    box->installEventFilter(new CharRuleFilter(std::move(rule), box));
}

void FilterTypingRow(const std::vector<QLineEdit*>& boxes, const CharRule& rule) {
    for (QLineEdit* box : boxes) {
        box->setAcceptDrops(false);
        // Each box gets its own filter holding the whole row, so a paste into any box can continue
        // into the boxes after it.
        box->installEventFilter(new CharRuleFilter(rule, box, boxes));
    }
}

} // namespace pz

namespace pz {

std::unique_ptr<QSettings> ProgramSettings(const std::string& legacyName) {
    // Fixed organisation and application names keep the store the same whatever the program's
    // title.
    auto settings = std::make_unique<QSettings>("pzcps", "pzcps");
    // The old store is copied only while the new one has no keys at all, so it is taken over once,
    // and later changes to it are not seen.
    if (!legacyName.empty() && settings->allKeys().isEmpty()) {
        const QSettings legacy(Q(legacyName), "pzcps");
        for (const QString& key : legacy.allKeys())
            settings->setValue(key, legacy.value(key));
    }
    return settings;
}

} // namespace pz

namespace pz {

namespace {

class EnterAsTab : public QObject {
  public:
    using QObject::QObject;
    // Only Return and Enter key presses are replaced; every other event passes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->window()) return false;
        // focusNextChild is protected; a Tab key event does the same.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab event goes to the widget itself, and the original key press is consumed.
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

} // namespace

void EnterMovesOn(QWidget* window) {
    // One filter, parented to the window, serves all of its boxes. Widgets added to the window
    // after this call get no filter.
    auto* filter = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->installEventFilter(filter);
}

void AddCloseRow(const Session& s, QWidget* window, QBoxLayout* layout) {
    auto* help = new QPushButton(window);
    help->setObjectName("CommandHelp");
    // Help is created but hidden, so SetCloseHelpCaptions still finds both names.
    help->setVisible(false);
    auto* close = new QPushButton(window);
    close->setObjectName("CommandClose");
    QObject::connect(close, &QPushButton::clicked, window, [window] {
        // Inside an MDI frame the frame is closed, taking the window with it; a free-standing
        // window closes itself.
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
    // With signals blocked, rebuilding the list and setting the selection trigger no change
    // handlers.
    const QSignalBlocker block(box);
    // Compared item by item, so the same three entries leave the box untouched and only the
    // selection and state are set.
    bool same = box->count() == static_cast<int>(list.Items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == Q(list.Items[i]);
    if (!same) {
        box->clear();
        for (const auto& item : list.Items)
            box->addItem(Q(item));
    }
    // Set after any rebuild, because clearing the box resets its current index.
    box->setCurrentIndex(list.Selected);
    box->setEnabled(list.Enabled);
    box->setVisible(list.Visible);
    if (label) label->setVisible(list.Visible);
}

} // namespace pz

namespace pz {

void UseQtTranslations(int languageId) {
    // Only language 2 gets a Qt translation. Any other id removes the installed one and leaves
    // Qt's English.
    const QString locale = languageId == 2 ? "zh_CN" : QString();
    auto* current = qApp->findChild<QTranslator*>("QtOwnTexts", Qt::FindDirectChildrenOnly);
    // Nothing is done when the translator for this locale is already installed.
    if (current && current->property("locale").toString() == locale) return;
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    // For English, the old translator is removed and no new one is installed.
    if (locale.isEmpty()) return;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName("QtOwnTexts");
    translator->setProperty("locale", locale);
    // When the translation cannot be loaded, the new translator is deleted. A later call then
    // tries again, since no translator with that name is found.
    if (translator->load("qtbase_" + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace pz
