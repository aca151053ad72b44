// The commands that bring data in and out of code-plugs: channels as CSV,
// the differences between two code-plugs or a file and a radio, the
// printed report, and the backup kept of every read.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pz {

class Session;
class StreamPrompter;
struct LinkRun;
struct Document;

int CmdExportCsv(Session& s, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CmdImportCsv(Session& s, const std::vector<std::string>& args, std::ostream& err);
int CmdDiff(Session& s, const std::vector<std::string>& args, std::ostream& out);
int CmdVerify(Session& s, StreamPrompter& prompter, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err);
int CmdReport(Session& s, const std::vector<std::string>& args, std::ostream& out);

// After a write: reads the radio back and compares every byte it holds with
// the bytes sent; true when they are the same, else the differences are on err.
bool VerifyWrittenRadio(LinkRun& run, std::ostream& err);
// After a read: keeps the backup; a backup that fails is a warning only.
void BackupAfterRead(Session& s, std::ostream& err);

// Takes "--csv" out of the arguments; true when it was there.
bool TakeCsvOption(std::vector<std::string>& args);

} // namespace pz
