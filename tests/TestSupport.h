// Shared test helpers: a scripted prompter that records every message, and
// a temporary installation tree with the shipped language files.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/Prompter.h"
#include "session/Session.h"

namespace pz::test {

class ScriptedPrompter : public Prompter {
  public:
    Answer Ask(const Message& m) override {
        shown.push_back(m);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& m : shown)
            ids.push_back(m.TextId);
        return ids;
    }
    std::vector<Message> shown;
    std::deque<Answer> answers;
};

// A fresh installation tree in a temporary folder: settings root with
// Version.ini (V200 with V200) and language/mysetup.ini, application folder
// V200/ with the language files and an empty Init/.
class TempInstall {
  public:
    TempInstall();
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path AppDir() const { return root_ / "V200"; }
    std::filesystem::path File(const std::string& name) const { return root_ / name; }
    void WriteText(const std::filesystem::path& path, const std::string& text) const;
    void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) const;

  private:
    std::filesystem::path root_;
};

// A session on a temporary installation, with the English texts in use and
// the band set, but without running start-up.
struct SessionFixture {
    explicit SessionFixture(const std::string& band = "400 - 470 MHz", const std::string& platform = "PZ640");
    TempInstall install;
    ScriptedPrompter prompter;
    Session s{prompter};
};

} // namespace pz::test
