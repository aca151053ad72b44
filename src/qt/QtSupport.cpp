/*
 * Dialog helpers that find buttons by object name and caption them with language texts looked up
 * through the session. AddOkCancelRow builds the OK and Cancel buttons under exactly the names
 * that SetOkCancelCaptions searches for, so a later language change can caption them again.
 * FilterTyping attaches a validator that passes each ASCII character typed into a line edit
 * through a caller's rule.
 */
#include "qt/QtSupport.h"

#include <QLineEdit>
#include <QValidator>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace pz {

namespace {
// A window without a button of that name is left unchanged, so these helpers also suit dialogs
// that have only some of the buttons.
void Caption(const Session& s, QWidget* window, const char* name, int id) {
    if (auto* b = window->findChild<QAbstractButton*>(name)) b->setText(Q(s.GetLangText(id)));
}
} // namespace

void SetOkCancelCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandOK", 9017);
    Caption(s, window, "CommandCancel", 9018);
}

void SetCloseHelpCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandClose", 9023);
    Caption(s, window, "CommandHelp", 9025);
}

// The buttons are parented to the window, and the row is owned by the layout once it is added. The
// object names must stay "CommandOK" and "CommandCancel", or captioning finds nothing.
OkCancelButtons AddOkCancelRow(const Session& s, QWidget* window, QBoxLayout* layout) {
    auto* ok = new QPushButton(window);
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(window);
    cancel->setObjectName("CommandCancel");
    auto* row = new QHBoxLayout;
    // The stretch in front pushes both buttons to the right edge.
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
    // Rebuilds the text from the characters the rule keeps or replaces, and maps the cursor to the
    // kept text. For example, "a#b" with pos 2 and '#' dropped gives "ab" with pos 1. The result
    // is always Acceptable, because the text has already been cleaned.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            std::optional<char> out;
            // Characters above 127 never reach the rule and are dropped.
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

// The validator is parented to the box, so it is destroyed with it.
void FilterTyping(QLineEdit* box, CharRule rule) { box->setValidator(new CharRuleValidator(std::move(rule), box)); }

} // namespace pz
