/*
 * Switches the session to the English language file while the object lives, then restores the
 * previous one.
 */
#include "exchange/EnglishTexts.h"

#include "session/Session.h"

namespace pz {

EnglishTexts::EnglishTexts(Session& s) : s_(s), previous_(s.lang.File()) {
    s_.lang.UseFile(s_.paths.LanguageDir() / LanguageFileFor(kLanguageEnglish));
}

EnglishTexts::~EnglishTexts() {
    s_.lang.UseFile(previous_);
}

} // namespace pz
