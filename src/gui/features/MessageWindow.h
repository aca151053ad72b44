// The embedded-message window: four lines of up to 16 characters.
#pragma once

#include <QWidget>
#include <array>

#include "features/EmbMsgRules.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QLineEdit;

namespace pz {

class MessageWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MessageWindow(Session& s, QWidget* parent = nullptr);
    QLineEdit* Line(int i) const { return lines_[i]; }

  private:
    // Sets the text only if it differs, then refits the box's length.
    void ShowLine(int i, const std::string& bytes);
    // Lowers the max length by the bytes beyond one per character: six characters in nine bytes
    // leave room for 13.
    void FitLength(int i, std::size_t bytes);
    // An edit whose bytes don't convert or exceed kEmbMsgLength is undone.
    void LineEdited(int i, const QString& text);

    Session& s_;
    std::array<QLineEdit*, kEmbMsgLines> lines_{};
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
