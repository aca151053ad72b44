// Texts that leave the program for other programs (CSV files, reports)
// are in English whatever language the windows show: while this object
// lives, the session's language texts are the English ones.
#pragma once

#include <filesystem>

namespace pz {

class Session;

class EnglishTexts {
  public:
    explicit EnglishTexts(Session& s);
    ~EnglishTexts();
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

  private:
    Session& s_;
    std::filesystem::path previous_;
};

} // namespace pz
