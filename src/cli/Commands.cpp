/*
 * Runs one pzcps-cli command line. RunCli answers the help forms without a session; otherwise it
 * builds a StreamPrompter and a Session, starts the session from the application folder without
 * persisting, dispatches to a command and turns any CliError into a stderr line and an exit code.
 * The file commands open a file as the document, change it through the stores the windows use, and
 * save it. The link commands parse LinkOptions, build a LinkRun and drive a read, write or
 * information read. check and import compare findings with those of a freshly built document to
 * tell harmless ones apart.
 */
#include "cli/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "channels/ChannelTable.h"
#include "cli/BatchCommand.h"
#include "cli/CliSupport.h"
#include "cli/ExchangeCommands.h"
#include "cli/FleetCommand.h"
#include "cli/Help.h"
#include "cli/OneLine.h"
#include "cli/PlugJson.h"
#include "cli/ShowDocument.h"
#include "codec/MessageIds.h"
#include "codec/Tone.h"
#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"
#include "features/FeatureSettings.h"
#include "link/MemoryMap.h"
#include "link/PosixSerial.h"
#include "link/Transfer.h"
#include "session/IniFile.h"
#include "session/Session.h"

namespace pz {

namespace {

// Printed to stderr, with exit code 2, when pzcps-cli is run with no arguments at all.
const char* const kUsage =
    "usage: pzcps-cli new --model MODEL [--band \"BAND TEXT\"] -o FILE\n"
    "       pzcps-cli show [--json] FILE\n"
    "       pzcps-cli set [--offset] FILE CHANNEL FIELD VALUE\n"
    "       pzcps-cli set FILE NAME VALUE   (OptFeatures.X, Dtmf.X, Dtmf.Special.N, Dtmf.Codes.N,\n"
    "                                        EmbMsg.Line.N, FmPresets.N)\n"
    "       pzcps-cli check FILE [--fix]\n"
    "       pzcps-cli batch FILE [--from A --to B] [--delete-outside] [--seed N] ATTRIBUTE...\n"
    "       pzcps-cli export FILE [-o OUT.json]\n"
    "       pzcps-cli export --csv FILE [-o OUT.csv]\n"
    "       pzcps-cli import IN.json -o OUT.dat\n"
    "       pzcps-cli import --csv IN.csv (--into BASE.dat [--merge] | --model MODEL [--band BAND]) [--renumber]\n"
    "                 -o OUT.dat\n"
    "       pzcps-cli diff A.dat B.dat [--json]\n"
    "       pzcps-cli report FILE [-o OUT.html]\n"
    "       pzcps-cli read --port DEVICE [--password PW] [--yes] -o FILE\n"
    "       pzcps-cli write --port DEVICE [--password PW] [--yes] [--verify] FILE\n"
    "       pzcps-cli verify --port DEVICE [--password PW] FILE\n"
    "       pzcps-cli info --port DEVICE [--json]\n"
    "       pzcps-cli fleet FILE --port DEV [--port DEV ...] [--count N] [--password PW] [--ptt-id START]\n"
    "                 [--id-code START] [--no-verify] [--log LOG.csv]\n"
    "       pzcps-cli port NUMBER DEVICE   (name the device of port NUMBER and choose it)\n";

void StartSession(Session& s, const std::filesystem::path& appDir) {
    // Paths are set before RunStartup, which is given this session.
    s.paths = Paths::ForAppDir(appDir);
    RunStartup(s, /*persist=*/false);
}

int CmdNew(Session& s, const std::vector<std::string>& args, std::ostream&) {
    std::string model, band, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&] { return OptionValue(args, i); };
        // Options may come in any order; an unknown model or band is refused by StartNewDocument
        // with exit code 1.
        if (a == "--model")
            model = next();
        else if (a == "--band")
            band = next();
        else if (a == "-o" || a == "--output")
            output = next();
        else
            throw CliError{"unknown option " + a, 2};
    }
    if (model.empty() || output.empty()) throw CliError{"new needs --model and -o", 2};
    StartNewDocument(s, model, band);
    // The path is set only after the document is built, and the save then writes there.
    s.doc.DocPath = output;
    if (!SaveDocumentFile(s)) throw CliError{output + ": not saved"};
    return 0;
}

int CmdShow(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    bool json = false;
    std::string file;
    // Exactly one file is taken: a second one, or an unknown option, is a usage error.
    for (const auto& a : args) {
        if (a == "--json")
            json = true;
        else if (!a.empty() && a[0] == '-')
            throw CliError{"unknown option " + a, 2};
        else if (file.empty())
            file = a;
        else
            throw CliError{"show takes one file", 2};
    }
    if (file.empty()) throw CliError{"show needs a file", 2};
    OpenDocument(s, file);
    out << (json ? DocumentJson(s) : DocumentText(s));
    return 0;
}

int ParseChannel(const std::string& text) {
    // "VFO" in any case stands for kVfoNumber, which is also reachable by its number.
    if (EqualsNoCase(text, "VFO")) return kVfoNumber;
    auto n = ParseInt16(text);
    // A text with a point is refused even if ParseInt16 reads a number from it, so "3.0" is not
    // channel 3.
    if (!n || text.find('.') != std::string::npos || *n < 1 || *n > kVfoNumber)
        throw CliError{"channel \"" + text + "\" is out of range (1..128 or VFO)"};
    return *n;
}

// The value as the column code takes it, or an error for a value that no
// editor of the program could produce.
std::string CheckedValue(const Session& s, int number, int code, const std::string& value) {
    const auto& plug = s.doc.CodePlug;
    int slot = FindChannel(plug, number);
    // An empty channel takes only RxFreq, the field that fills it.
    if (slot < 0 && code != kColRxFreq)
        throw CliError{"channel " + std::to_string(number) + " is empty: set its RxFreq first"};
    if (number == kVfoNumber && (code == kColName || code == kColScanSkip))
        throw CliError{std::string("the VFO has no ") + ColumnFieldName(code)};
    if ((code == kColRxFreq || code == kColTx) && !value.empty()) {
        // What the frequency box takes: digits and one point, a sign only
        // where an offset is typed. A typing mistake is no band edge.
        const bool signAllowed = code == kColTx && s.habits.UseOffsetFre;
        // The sign is skipped only where an offset is allowed: "-5" with --offset leaves "5" and
        // passes; without --offset it is refused. "1.2.3" (two points) and "." (no digit) are
        // refused.
        const std::size_t start = signAllowed && (value[0] == '+' || value[0] == '-') ? 1 : 0;
        const std::string digits = value.substr(start);
        const bool plain = digits.find_first_not_of("0123456789.") == std::string::npos &&
                           std::count(digits.begin(), digits.end(), '.') <= 1 &&
                           digits.find_first_of("0123456789") != std::string::npos;
        if (!plain)
            throw CliError{std::string(ColumnFieldName(code)) + " \"" + value + "\" is not " +
                           (signAllowed ? "an offset in MHz (such as -5 or +0.6)" : "a frequency in MHz")};
    }
    if (code == kColRxTone || code == kColTxTone) {
        // The tone is stored as its index in text form, so "67.0" and its index number end up as
        // the same value.
        int index = ToneIndexFromText(value, s.GetLangText(14013));
        if (index < 0) throw CliError{"\"" + value + "\" is not a tone (67.0, 023N, 023I, OFF or 0..282)"};
        return std::to_string(index);
    }
    if (code == kColIdCode) {
        // slot is a found channel here, since an empty channel was refused above for every field
        // but RxFreq. The digit limit is that channel's own.
        const int max = static_cast<int>(IdCodeLimit(plug.Channels[slot]));
        bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || static_cast<int>(value.size()) > max)
            throw CliError{"an ID code is 1 to " + std::to_string(max) + " digits"};
        return value;
    }
    if (auto range = ColumnValueRange(code)) {
        auto v = ParseInt16(value);
        // Fields with a range take whole numbers only; the value is returned unchanged once it
        // passes.
        if (!v || value.find('.') != std::string::npos || *v < range->Low || *v > range->High)
            throw CliError{std::string(ColumnFieldName(code)) + " takes " + std::to_string(range->Low) + ".." +
                           std::to_string(range->High)};
    }
    return value;
}

int CmdBatch(Session& s, const std::vector<std::string>& args, std::ostream& err) {
    // The file comes first, so that the lists (the DTMF memories) are the document's.
    const std::string file = BatchFileArgument(args);
    if (file.empty()) throw CliError{"batch needs FILE", 2};
    // The document is opened before the options are parsed, since parsing takes the document's
    // lists.
    OpenDocument(s, file);
    BatchOptions o;
    try {
        o = ParseBatchOptions(s, args);
    } catch (const std::invalid_argument& e) {
        // An invalid option value ends the command with exit code 1, and the parser's line is the
        // message.
        throw CliError{e.what()};
    }
    // A given seed makes the random choices repeatable; without one, each run draws a new seed.
    std::mt19937 generator(o.Seed ? *o.Seed : static_cast<unsigned>(std::random_device{}()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Warnings are printed before the batch runs, while the requested frequencies are still as
    // given.
    for (const auto& line : BatchBandEdgeWarnings(s, o.Request))
        err << "pzcps-cli: warning: " << line << "\n";
    // ApplyBatch gets a source of numbers in [0, 1) drawn from the seeded generator.
    ApplyBatch(s, o.Request, [&] { return unit(generator); });
    if (!SaveDocumentFile(s)) throw CliError{file + ": not saved"};
    return 0;
}

int CmdExport(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<std::string> rest;
    const std::string output = OutputOption(args, rest);
    // Exactly one argument must remain after -o is taken out, and it must not look like an option.
    if (rest.size() != 1 || rest[0].empty() || rest[0][0] == '-') throw CliError{"export needs FILE [-o OUT.json]", 2};
    RefuseOutputOverInput(rest[0], output, 1);
    // The record is taken as stored, not through an opened document, so the export shows the
    // file's own bytes.
    const std::string text = ExportCodePlugJson(StoredRecord(rest[0]));
    if (output.empty()) {
        out << text;
        return 0;
    }
    if (!WriteFileAtomically(output, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        throw CliError{output + ": cannot be written"};
    return 0;
}

namespace {

// What check finds in a new document of the same model and band: values
// the defaults hold that a window shows (and stores) otherwise. Harmless.
std::vector<CheckFinding> FindingsOfANewDocument(Session& s) {
    // The fresh session shares the prompter, paths, settings, language and versions, and gets the
    // same platform and band. Whatever check finds in it comes from the defaults alone.
    Session fresh(s.prompter());
    fresh.paths = s.paths;
    fresh.settings = s.settings;
    fresh.lang = s.lang;
    fresh.versions = s.versions;
    SetModelBand(fresh.doc, s.band().PlatformName, s.band().BandText);
    NewDocument(fresh);
    return CheckDocument(fresh);
}

bool IsHarmless(const CheckFinding& f, const std::vector<CheckFinding>& ofNew) {
    return std::any_of(ofNew.begin(), ofNew.end(), [&](const CheckFinding& n) {
        // Harmless only when name, stored value and shown value all match a finding of the new
        // document.
        return n.Name == f.Name && n.Stored == f.Stored && n.Shown == f.Shown;
    });
}

} // namespace

int CmdImport(Session& s, const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::string> rest;
    const std::string output = OutputOption(args, rest);
    if (rest.size() != 1 || output.empty()) throw CliError{"import needs IN.json -o OUT.dat", 2};
    RefuseOutputOverInput(rest[0], output, 1);
    const std::string text = ReadInputFile(rest[0]);
    std::string error;
    auto plug = ImportCodePlugJson(text, error);
    if (!plug) throw CliError{rest[0] + ": " + error};
    const DatImage bytes = EncodeCodePlug(*plug);
    // The record is written exactly as decoded; the checks below only warn and never change the
    // exit code.
    if (!WriteFileAtomically(output, bytes.data(), bytes.size())) throw CliError{output + ": cannot be written"};
    // Every value the record can hold is written, so that any file comes
    // back; those no window offers are warned of as check finds them.
    OpenDocument(s, output);
    const auto ofNew = FindingsOfANewDocument(s);
    for (const auto& f : CheckDocument(s))
        if (!IsHarmless(f, ofNew))
            err << "pzcps-cli: warning: " << f.Name << ": stored " << f.Stored << ", shown " << f.Shown << "\n";
    return 0;
}

int CmdCheck(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    std::string file;
    bool fix = false;
    for (const auto& a : args) {
        // --fix may come before or after the file; any other argument is an unknown option.
        if (a == "--fix")
            fix = true;
        else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else
            throw CliError{"unknown option " + a, 2};
    }
    if (file.empty()) throw CliError{"check needs FILE", 2};
    OpenDocument(s, file);
    const auto ofNew = FindingsOfANewDocument(s);
    const auto findings = CheckDocument(s);
    int faults = 0;
    for (const auto& f : findings) {
        out << f.Name << ": stored " << f.Stored << ", shown " << f.Shown;
        if (IsHarmless(f, ofNew)) {
            out << " (harmless: a new document holds this too; the window stores the shown value when it opens)";
        } else {
            ++faults;
            if (!f.CannotFix.empty())
                out << " (not fixable by --fix: " << f.CannotFix << ")";
            else
                out << (fix ? " (fixed)" : " (fixable: check --fix stores the shown value)");
        }
        out << "\n";
    }
    // Without --fix, exit 1 means at least one finding is not harmless. With --fix, any finding
    // (harmless ones too) leads to a fix and a save.
    if (!fix || findings.empty()) return faults == 0 ? 0 : 1;
    FixDocument(s);
    if (!SaveDocumentFile(s)) throw CliError{file + ": not saved"};
    // Clean once fixed: exit 0. What remains is listed above as not fixable.
    const auto remaining = CheckDocument(s);
    // Exit 0 when only harmless findings remain after the fix, 1 when an unfixable one is left.
    return std::all_of(remaining.begin(), remaining.end(), [&](const CheckFinding& f) { return IsHarmless(f, ofNew); })
               ? 0
               : 1;
}

int CmdSet(Session& s, const std::vector<std::string>& args, std::ostream&) {
    std::vector<std::string> pos;
    bool offset = false;
    // --offset may stand anywhere; every other argument is positional.
    for (const auto& a : args) {
        if (a == "--offset")
            offset = true;
        else
            pos.push_back(a);
    }
    // Three positionals with --offset fall through to the usage error below, since an offset
    // applies only to a channel.
    if (pos.size() == 3 && !offset) {
        // A radio-wide setting: stored through its window's own store.
        OpenDocument(s, pos[0]);
        if (auto refused = SetFeatureValue(s, pos[1], pos[2])) throw CliError{*refused};
        if (!SaveDocumentFile(s)) throw CliError{pos[0] + ": not saved"};
        return 0;
    }
    if (pos.size() != 4) throw CliError{"set needs FILE CHANNEL FIELD VALUE or FILE NAME VALUE", 2};
    // The field and channel are checked before the file is opened, so a mistyped argument leaves
    // the file untouched.
    const int code = ColumnCodeOfField(pos[2]);
    if (code == 0) throw CliError{"unknown field \"" + pos[2] + "\""};
    const int number = ParseChannel(pos[1]);
    OpenDocument(s, pos[0]);
    // Set before CheckedValue, which reads it to allow a signed Tx value.
    s.habits.UseOffsetFre = offset;
    std::string value = CheckedValue(s, number, code, pos[3]);
    try {
        SetChannelCell(s, number, code, value);
    } catch (const FrequencyError&) {
        // A frequency already stored damaged is reported by channel number rather than as a value
        // error.
        throw CliError{"channel " + std::to_string(number) + " holds a damaged frequency"};
    }
    if (!SaveDocumentFile(s)) throw CliError{pos[0] + ": not saved"};
    return 0;
}

int CmdRead(Session& s, StreamPrompter& prompter, const std::vector<std::string>& args, std::ostream& err) {
    LinkOptions o = ParseLinkOptions(args, true, false);
    prompter.answerBandQuestion = o.Yes;
    // A file that could not be written is known before the radio is read.
    std::filesystem::path folder = std::filesystem::path(o.Output).parent_path();
    // A bare file name has an empty parent, meaning the current folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw CliError{o.Output + ": cannot be written: there is no folder " + folder.string()};
    if (::access(folder.c_str(), W_OK) != 0)
        throw CliError{o.Output + ": cannot be written: the folder " + folder.string() + " is not writable"};
    LinkRun run(s, prompter, o, err);
    // A read that cannot begin reports the transfer's own error.
    if (!run.transfer.BeginRead()) throw CliError{run.transfer.LastError()};
    run.Go();
    // The read data is completed into the document before the backup and the save to the output
    // path.
    run.transfer.CompleteRead();
    BackupAfterRead(s, err);
    s.doc.DocPath = o.Output;
    if (!SaveDocumentFile(s)) throw CliError{o.Output + ": not saved"};
    return 0;
}

int CmdWrite(Session& s, StreamPrompter& prompter, const std::vector<std::string>& args, std::ostream& err) {
    LinkOptions o = ParseLinkOptions(args, false, true, /*takesVerify=*/true);
    prompter.answerBandQuestion = o.Yes;
    OpenDocument(s, o.File);
    LinkRun run(s, prompter, o, err);
    // With --verify the write is complete only once the radio has been read back.
    run.transfer.announceSuccess = !o.Verify;
    if (!run.transfer.BeginWrite()) throw CliError{run.transfer.LastError()};
    run.Go();
    if (!o.Verify) return 0;
    // A failed comparison ends with exit code 1.
    if (!VerifyWrittenRadio(run, err)) return 1;
    s.Show(kMsgWriteDone);
    return 0;
}

int CmdInfo(Session& s, StreamPrompter& prompter, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err) {
    LinkOptions o = ParseLinkOptions(args, false, false);
    LinkRun run(s, prompter, o, err);
    if (!run.transfer.BeginInfo()) throw CliError{run.transfer.LastError()};
    // Loop, not Go: an information read starts by itself, with no Begin* step to run first.
    run.Loop();
    // No document here: the model, band and version are what the radio said.
    TakeRadioIdentity(s.doc.Info, run.transfer.Identity());
    out << (o.Json ? RadioInfoJson(s) : RadioInfoText(s));
    // A closed output pipe does not end the process here: it is a failure all the same.
    if (!out.flush()) throw CliError{"the output could not be written"};
    return 0;
}

// Records a device in the port table of mysetup.ini and makes it the port in use.
int CmdPort(Session& s, const std::vector<std::string>& args) {
    // Both the number and a non-empty device are required.
    if (args.size() != 2 || args[1].empty()) throw CliError{"port needs NUMBER DEVICE", 2};
    auto n = ParseInt16(args[0]);
    if (!n || *n < 1 || *n > 16) throw CliError{"a port number is 1..16"};
    IniFile ini = IniFile::Load(s.paths.MySetupIni());
    ini.Set("ports", "COM" + std::to_string(*n), args[1]);
    // The chosen port is also stored as the port in use, under the language section's comPort key.
    ini.Set("language", "comPort", std::to_string(*n));
    if (!ini.Save(s.paths.MySetupIni())) throw CliError{s.paths.MySetupIni().string() + ": cannot be written"};
    return 0;
}

int RunCommand(Session& s, StreamPrompter& prompter, const std::string& command, std::vector<std::string>& rest,
               std::ostream& out, std::ostream& err) {
    if (command == "new") return CmdNew(s, rest, out);
    if (command == "show") return CmdShow(s, rest, out);
    if (command == "set") return CmdSet(s, rest, out);
    if (command == "check") return CmdCheck(s, rest, out);
    if (command == "batch") return CmdBatch(s, rest, err);
    // TakeCsvOption removes --csv from rest, so either path gets the arguments without it.
    if (command == "export") return TakeCsvOption(rest) ? CmdExportCsv(s, rest, out, err) : CmdExport(rest, out);
    if (command == "import") return TakeCsvOption(rest) ? CmdImportCsv(s, rest, err) : CmdImport(s, rest, err);
    if (command == "diff") return CmdDiff(s, rest, out);
    if (command == "report") return CmdReport(s, rest, out);
    if (command == "verify") return CmdVerify(s, prompter, rest, out, err);
    if (command == "read") return CmdRead(s, prompter, rest, err);
    if (command == "write") return CmdWrite(s, prompter, rest, err);
    if (command == "info") return CmdInfo(s, prompter, rest, out, err);
    if (command == "port") return CmdPort(s, rest);
    if (command == "fleet") return CmdFleet(s, rest, out, err);
    // An unknown command is a usage error, which adds the general help hint.
    throw CliError{"unknown command \"" + command + "\"", 2};
}

} // namespace

int RunCli(const std::vector<std::string>& args, const std::filesystem::path& appDir, std::ostream& out,
           std::ostream& err) {
    // With no arguments, usage goes to stderr with exit code 2; --help or -h prints the overall
    // help to stdout with 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << (args.empty() ? std::string(kUsage) : OverallHelp());
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--man") {
        out << ManPage();
        return 0;
    }
    // "COMMAND --help" prints that command's help without building a session. A command with no
    // help is unknown and gets exit code 2.
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        const std::string help = CommandHelp(args[0]);
        if (help.empty()) {
            err << "pzcps-cli: unknown command \"" << args[0] << "\"\nsee: pzcps-cli --help\n";
            return 2;
        }
        out << help;
        return 0;
    }
    StreamPrompter prompter(err);
    Session s(prompter);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        StartSession(s, appDir);
        const int code = RunCommand(s, prompter, args[0], rest, out, err);
        // What a command printed must have arrived (a full disk, a closed
        // pipe): otherwise its success would be a lie.
        if (!out.flush()) {
            // diff and verify end with 2 on a lost output, the others with 1. Usage is false, so
            // no help hint follows.
            const bool comparing = args[0] == "diff" || args[0] == "verify";
            throw CliError{"the output could not be written", comparing ? 2 : 1, false};
        }
        return code;
    } catch (const CliError& e) {
        // A failure the core has just reported as a message is not repeated.
        if (!prompter.WasShown(e.Text)) err << "pzcps-cli: " << e.Text << "\n";
        // The help hint names the command only when it has help of its own; otherwise it points to
        // the general help.
        if (e.Code == 2 && e.Usage)
            err << "see: pzcps-cli " << (CommandHelp(args[0]).empty() ? "" : args[0] + " ") << "--help\n";
        return e.Code;
    } catch (const std::exception& e) {
        // Any other exception ends the command with exit code 1 and its text.
        err << "pzcps-cli: unexpected error: " << e.what() << "\n";
        return 1;
    }
}

} // namespace pz
