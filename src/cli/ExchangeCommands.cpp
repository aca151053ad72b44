/*
 * Implements the commands that move code-plug data in and out: CSV export and import, a diff of
 * two files, a check of a file against a radio, and the HTML report, plus the read-back after a
 * write and the backup after a read. Each command parses its own arguments, loads documents into
 * the shared Session with OpenDocument or StartNewDocument, passes the work to the exchange or
 * link code, and writes text either to out or to the file named by -o. Failures travel as
 * CliError. AsError turns those thrown while loading inputs into exit code 2, while link failures
 * keep their own code. Every open replaces s.doc, so a command that needs two documents copies
 * each one out before it opens the next.
 */
#include "cli/ExchangeCommands.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "app/DocumentFile.h"
#include "cli/CliSupport.h"
#include "cli/Json.h"
#include "exchange/Backups.h"
#include "exchange/ChannelCsv.h"
#include "exchange/Compare.h"
#include "exchange/EnglishTexts.h"
#include "exchange/Report.h"
#include "link/ImageCompare.h"
#include "link/MemoryMap.h"
#include "session/Session.h"

namespace pz {

namespace {

// A failure before anything was compared or written is exit code 2.
template <class Fn> auto AsError(Fn fn) {
    // The value of fn is returned unchanged, so the wrapper fits both void lambdas and lambdas
    // that return a value.
    try {
        return fn();
    } catch (const CliError& e) {
        // Keeps the text but forces code 2 and sets the third member to false, the same marking
        // CmdFleet gives a refused file as opposed to a command-line mistake.
        throw CliError{e.Text, 2, false};
    }
}

// An empty output path means standard output. The caller picks errorCode, so export fails an
// unwritable file with 2 and report fails it with 1.
void WriteOut(const std::string& output, const std::string& text, std::ostream& out, int errorCode) {
    if (output.empty()) {
        out << text;
        return;
    }
    // The string's bytes are handed over as they are, with no terminator. The write goes through
    // WriteFileAtomically, and a false result from it becomes a CliError.
    if (!WriteFileAtomically(output, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        throw CliError{output + ": cannot be written", errorCode, false};
}

// "equal" is true exactly when the list is empty. Each entry carries where and the two values a
// and b. A channel difference adds the channel and the field, while a setting or identity
// difference puts the field under "name".
std::string DifferencesJson(const std::vector<Difference>& differences, const std::string& a, const std::string& b) {
    JsonWriter j;
    j.BeginObject().Key("equal").Flag(differences.empty()).Field("a", a).Field("b", b);
    j.Key("differences").BeginArray();
    for (const auto& d : differences) {
        j.BeginObject().Field("where", d.Where());
        switch (d.Kind) {
        case DifferenceKind::Channel:
            j.Field("kind", "channel").Field("channel", d.Channel).Field("field", d.Field);
            break;
        case DifferenceKind::Setting:
            j.Field("kind", "setting").Field("name", d.Field);
            break;
        case DifferenceKind::Identity:
            j.Field("kind", "identity").Field("name", d.Field);
            break;
        }
        j.Field("a", d.A).Field("b", d.B).EndObject();
    }
    j.EndArray().EndObject();
    // A trailing newline ends the single JSON object.
    return j.Text() + "\n";
}

// localtime_r is the POSIX re-entrant form. The format gives 16 characters for a four-digit year,
// which fits easily in the 32-byte buffer.
std::string LocalTimeText(std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &t);
    return text;
}

} // namespace

// Only the first "--csv" is removed. The function returns right after erase, so the iterator that
// erase invalidates is never advanced.
bool TakeCsvOption(std::vector<std::string>& args) {
    for (auto it = args.begin(); it != args.end(); ++it)
        if (*it == "--csv") {
            args.erase(it);
            return true;
        }
    return false;
}

int CmdExportCsv(Session& s, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    const std::string output = OutputOption(args, rest);
    // rest must hold exactly one argument, and it must not look like an option. A second file name
    // or a stray flag is a usage error.
    if (rest.size() != 1 || rest[0].empty() || rest[0][0] == '-')
        throw CliError{"export --csv needs FILE [-o OUT.csv]", 2};
    RefuseOutputOverInput(rest[0], output, 2);
    AsError([&] { OpenDocument(s, rest[0]); });
    const CsvExport csv = ExportChannelsCsv(s);
    // A channel with a damaged receive frequency is reported but does not stop the export. The
    // rest are still written, and the exit code becomes 1.
    for (int n : csv.DamagedChannels)
        err << "pzcps-cli: channel " << n << " left out: its receive frequency cannot be read\n";
    WriteOut(output, csv.Text, out, 2);
    return csv.DamagedChannels.empty() ? 0 : 1;
}

int CmdImportCsv(Session& s, const std::vector<std::string>& args, std::ostream& err) {
    std::string input, into, model, band, output;
    CsvImportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // OptionValue receives i by reference, presumably so it can step past the consumed value.
        auto next = [&] { return OptionValue(args, i); };
        if (a == "--into")
            into = next();
        else if (a == "--model")
            model = next();
        else if (a == "--band")
            band = next();
        else if (a == "-o" || a == "--output")
            output = next();
        else if (a == "--merge")
            options.Merge = true;
        else if (a == "--renumber")
            options.Renumber = true;
        else if (!a.empty() && a[0] != '-' && input.empty())
            input = a;
        else
            throw CliError{"unknown option " + a, 2};
    }
    // Exactly one of --into and --model must be given: into.empty() == model.empty() rejects both
    // and neither. --band is allowed only with --model, and --merge only with --into. For example,
    // "--into b.dat --model X" makes both sides false, the comparison is true, and the command is
    // refused.
    if (input.empty() || output.empty() || into.empty() == model.empty() || (!into.empty() && !band.empty()) ||
        (options.Merge && into.empty()))
        throw CliError{"import --csv needs IN.csv (--into BASE.dat [--merge] | --model MODEL [--band BAND]) "
                       "[--renumber] -o OUT.dat",
                       2};
    RefuseOutputOverInput(input, output, 2);
    // A CSV that cannot be read is reported as exit 2 before any base document is loaded.
    const std::string text = AsError([&] { return ReadInputFile(input); });
    AsError([&] {
        if (!into.empty())
            OpenDocument(s, into);
        else
            StartNewDocument(s, model, band);
    });
    const CsvImport result = [&] {
        // Its reasons are printed among the command's other messages, in English.
        EnglishTexts english(s);
        return ImportChannelsCsv(s, text, options);
    }();
    // Skipped rows and changed values in line order, skipped first on a line;
    // the reasons come before an error that no row could be taken.
    std::vector<std::pair<const ImportNote*, const char*>> notes;
    for (const auto& row : result.Skipped)
        notes.emplace_back(&row, "skipped");
    for (const auto& row : result.Changed)
        notes.emplace_back(&row, "changed");
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a.first->Line < b.first->Line; });
    for (const auto& [note, kind] : notes)
        err << input << ":" << note->Line << ": " << kind << ": " << note->Reason << "\n";
    // This check comes after the notes, so the reasons are printed even when nothing is saved.
    if (!result.Error.empty()) throw CliError{input + ": " + result.Error + "; nothing written", 2, false};
    // Pointing DocPath at the output makes SaveDocumentFile write OUT, never BASE.
    s.doc.DocPath = output;
    if (!SaveDocumentFile(s)) throw CliError{output + ": not saved", 2, false};
    // Changed values alone still give 0. Only skipped rows make it 1, and the file has been
    // written either way.
    return result.Skipped.empty() ? 0 : 1;
}

int CmdDiff(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    bool json = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a == "--json")
            json = true;
        else if (!a.empty() && a[0] == '-')
            throw CliError{"unknown option " + a, 2};
        else
            files.push_back(a);
    }
    if (files.size() != 2) throw CliError{"diff needs A.dat B.dat", 2};
    // Each OpenDocument replaces s.doc, so each copy is taken right after its own open. s.doc ends
    // holding B.
    Document a, b;
    AsError([&] {
        OpenDocument(s, files[0]);
        a = s.doc;
        OpenDocument(s, files[1]);
        b = s.doc;
    });
    const auto differences = CompareDocuments(s, a, b);
    out << (json ? DifferencesJson(differences, files[0], files[1]) : DifferencesText(differences));
    return differences.empty() ? 0 : 1;
}

int CmdVerify(Session& s, StreamPrompter& prompter, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
    // A bad option or a bad port is a usage error (code 2), as is a FILE that cannot be opened.
    const LinkOptions o = AsError([&] { return ParseLinkOptions(args, false, true); });
    prompter.answerBandQuestion = o.Yes;
    AsError([&] { OpenDocument(s, o.File); });
    // The copy holds the file's document while the link run uses the session.
    const Document file = s.doc;
    // From here a failure is the link's: exit code 1 with its message, as for read and write.
    LinkRun run(s, prompter, o, err);
    // No code is given here, so this failure keeps CliError's default code.
    if (!run.transfer.BeginVerify()) throw CliError{run.transfer.LastError()};
    run.Go();
    // What a write of the file would send to this radio, against what it holds.
    const auto differences = CompareRadioBytes(run.transfer.BytesToWrite(file), run.transfer.LastBytes());
    out << ImageDifferencesText(differences);
    return differences.empty() ? 0 : 1;
}

int CmdReport(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    std::vector<std::string> rest;
    const std::string output = OutputOption(args, rest);
    // Same argument rule as the CSV export: exactly one FILE that does not start with '-'.
    if (rest.size() != 1 || rest[0].empty() || rest[0][0] == '-') throw CliError{"report needs FILE [-o OUT.html]", 2};
    // Errors here use code 1. OpenDocument is not wrapped in AsError, so a file that cannot be
    // opened keeps whatever code it throws.
    RefuseOutputOverInput(rest[0], output, 1);
    OpenDocument(s, rest[0]);
    // Only the file name, without its directories, appears in the report.
    const std::string name = std::filesystem::path(rest[0]).filename().string();
    WriteOut(output, ReportHtml(s, name, LocalTimeText(std::time(nullptr))), out, 1);
    return 0;
}

bool VerifyWrittenRadio(LinkRun& run, std::ostream& err) {
    // The bytes of the write are taken now, because the read-back below replaces what LastBytes
    // returns.
    const RadioBytes sent = run.transfer.LastBytes();
    if (!run.transfer.BeginVerify())
        throw CliError{"the written radio could not be read back: " + run.transfer.LastError()};
    try {
        run.Go();
    } catch (const CliError& e) {
        // An interrupted read keeps its own error. Any other failure is reworded as a failed
        // read-back.
        if (run.transfer.Interrupted()) throw; // its line already says what the radio holds
        throw CliError{"the written radio could not be read back: " + e.Text};
    }
    const auto differences = CompareRadioBytes(sent, run.transfer.LastBytes());
    if (differences.empty()) return true;
    err << "pzcps-cli: the write failed: the radio does not hold what was written:\n"
        << ImageDifferencesText(differences);
    return false;
}

void BackupAfterRead(Session& s, std::ostream& err) {
    // The backup takes the current time. A failure only adds a warning, and the read it follows
    // still succeeds.
    const BackupResult backup = SaveBackup(s, BackupDirectory(), std::time(nullptr));
    if (!backup.Saved) err << "pzcps-cli: warning: no backup of the read was kept: " << backup.Error << "\n";
}

} // namespace pz
