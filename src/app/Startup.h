// The start-up order that runs before the main window exists, and the exit
// steps after it has closed. Also the raw settings files Setting.ini and
// BatchFun.ini.
#pragma once

#include <string>

namespace pz {

class Session;

// Everything up to "show the main window": version table, defaults,
// mysetup.ini, service mode, language, the first document, the settings
// files and the editing preferences. With persist off nothing is written
// (the command-line tool reads the settings but leaves them alone).
void RunStartup(Session& s, bool persist = true);

// Writes the feature flags back to Setting.ini; errors are ignored.
void RunExitSteps(Session& s);

// The language the system locale asks for in service mode: 2 for
// simplified Chinese, else 1.
int SystemDefaultLanguage();

// Writes "CurrentLanguage" to mysetup.ini (the language dialog's OK).
void SaveCurrentLanguage(const Session& s);
// The language dialog's OK: n is 1 or 2.
void ChooseLanguage(Session& s, int languageId);

} // namespace pz
