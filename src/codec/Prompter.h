// How the core shows a message box: it names the language text (or gives a
// literal text), the buttons and the icon, and gets the user's answer. The
// desktop program answers with a real message box, the command-line tool
// prints the text, tests script the answers and record every message.
#pragma once

#include <string>

namespace pz {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Exclamation, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message {
    int TextId = 0;    // language text id, 0 for a literal text
    std::string Text;  // the text as shown (already looked up)
    std::string Title; // window title (the application title by default)
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual Answer Ask(const Message& message) = 0;
};

// The answer a box gives when it is closed without a choice.
inline Answer DismissAnswer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace pz

namespace pz {

// What the value codecs need to warn the user: a language text by id, or a
// literal text, each with an OK button. The session turns it into a Message.
class Alerts {
  public:
    virtual ~Alerts() = default;
    virtual void Alert(int textId, Icon icon) = 0;
    virtual void AlertLiteral(const std::string& text) = 0;
};

} // namespace pz
