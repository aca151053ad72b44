/*
 * Holds the helpers that pzcps-cli commands share: a prompter that answers the core's messages as
 * the command line allows, checks that refuse or open the files named in arguments, option
 * parsers, and LinkRun, which drives one serial transfer. StreamPrompter keeps every text it
 * prints, so WasShown lets Finish and RunCli avoid saying a failure twice. LinkRun listens for
 * progress events while it lives. After each transfer loop, Finish turns the transfer's state and
 * last error into a CliError, using the prompter's progressLine and refusedBandQuestion flags that
 * Ask also sets.
 */
#include "cli/CliSupport.h"

#include <unistd.h>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "cli/OneLine.h"
#include "codec/Frequency.h"
#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "codeplug/DatLayout.h"
#include "codeplug/ModelBand.h"
#include "link/PortTable.h"
#include "session/IniFile.h"
#include "session/Session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace pz {

namespace {

// Collapses each run of spaces into one and drops leading and trailing spaces, so texts compare
// without regard to spacing: "  no   reply " becomes "no reply". Only the space character is
// treated this way.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

Answer StreamPrompter::Ask(const Message& m) {
    // The command itself is the user's choice to read or write, so these confirmations never stop
    // it.
    if (m.TextId == kMsgConfirmRead || m.TextId == kMsgConfirmWrite) return Answer::Ok;
    // Stands in for a user pressing Retry: with linkRetries at 3, the first three link failures
    // are retried silently and the fourth is printed and dismissed.
    if (m.TextId == kMsgLinkFailed && m.buttons == Buttons::RetryCancel && linkRetries > 0) {
        --linkRetries;
        return Answer::Retry;
    }
    // A percentage written in place has no newline yet, so it is ended before the message starts a
    // line of its own.
    if (progressLine) err_ << "\n";
    progressLine = false;
    std::string text = OneLine(m.Text);
    if (text.empty()) text = "message " + std::to_string(m.TextId);
    err_ << "pzcps-cli: " << text << "\n";
    // Kept squeezed so that WasShown can match a failure text against it whatever its spacing.
    shown_.push_back(Squeezed(text));
    if (m.TextId == kMsgBandDiffers) {
        if (answerBandQuestion) return Answer::Ok;
        // Recorded so that Finish can replace the transfer's error with a hint about --yes.
        refusedBandQuestion = true;
    }
    return DismissAnswer(m.buttons);
}

// A failure counts as shown when its squeezed text is part of any printed message, so a short
// error inside a longer message still matches. An empty text never matches, so an empty error is
// always printed.
bool StreamPrompter::WasShown(const std::string& text) const {
    const std::string t = Squeezed(OneLine(text));
    if (t.empty()) return false;
    for (const auto& m : shown_)
        if (m.find(t) != std::string::npos) return true;
    return false;
}

void StartNewDocument(Session& s, const std::string& model, std::string band) {
    const auto& names = ModelNames();
    // The model must be one that ModelNames lists exactly; the error lists them all, separated by
    // commas.
    if (std::find(names.begin(), names.end(), model) == names.end()) {
        std::string known;
        for (const auto& n : names)
            known += (known.empty() ? "" : ", ") + n;
        throw CliError{"unknown model \"" + model + "\" (models: " + known + ")"};
    }
    auto bands = BandListFor(model);
    // With no band given, the model's first band is used.
    if (band.empty()) band = bands.front();
    if (std::find(bands.begin(), bands.end(), band) == bands.end()) {
        std::string known;
        for (const auto& b : bands)
            known += (known.empty() ? "\"" : ", \"") + b + "\"";
        throw CliError{"model " + model + " has no band \"" + band + "\" (its bands: " + known + ")"};
    }
    // The model and band go into the document before NewDocument, which builds the new document
    // for them.
    SetModelBand(s.doc, PlatformOfModel(model), band);
    NewDocument(s);
}

void RefuseOutputOverInput(const std::string& input, const std::string& output, int code) {
    std::error_code ec;
    // If either path cannot be compared (for example, an output that does not exist yet), the
    // command goes on. Only two names for the same existing file are refused.
    if (output.empty() || !std::filesystem::equivalent(input, output, ec) || ec) return;
    // Usage is false, so no help line follows: the arguments were well formed.
    throw CliError{output + " is the file read: give the output another name (nothing written)", code, false};
}

std::string OptionValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw CliError{args[i] + " needs a value", 2};
    // Moves i onto the value, so the caller's loop continues after it.
    return args[++i];
}

namespace {

// A file named on the command line that is not there is said so plainly,
// not as a file of the wrong kind.
void RefuseMissing(const std::string& file) {
    std::error_code ec;
    // A filesystem error (such as a folder that cannot be searched) is not called missing; the
    // caller's own check then reports the file.
    if (!std::filesystem::exists(file, ec) && !ec) throw CliError{"cannot open " + file + ": no such file"};
}

} // namespace

void OpenDocument(Session& s, const std::string& file) {
    RefuseMissing(file);
    // LoadDocumentFile takes only the session, so the path is set first.
    s.doc.DocPath = file;
    if (LoadDocumentFile(s) != LoadOutcome::Loaded) throw CliError{file + ": not opened"};
}

std::string ReadInputFile(const std::string& file) {
    RefuseMissing(file);
    std::ifstream in(file, std::ios::binary);
    // A directory can open as a stream, so it is refused separately before any read.
    if (!in || std::filesystem::is_directory(file)) throw CliError{"cannot open " + file + ": not a readable file"};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() is checked after the whole read, so an input error partway through is not taken for a
    // short file.
    if (in.bad()) throw CliError{"cannot open " + file + ": read error"};
    return text;
}

// The code-plug of a file as it is stored, byte for byte.
CodePlugRecord StoredRecord(const std::string& file) {
    // Checked first so that a missing file gets its plain message, not the not-a-code-plug one.
    RefuseMissing(file);
    const FileBytes f = ReadDatFile(file);
    if (f.Status != FileReadStatus::Ok) throw CliError{file + ": not a code-plug file (missing, short or unreadable)"};
    // The first four bytes are the version tag; they are taken only once the read status is Ok.
    std::string tag(reinterpret_cast<const char*>(f.Bytes.data()), 4);
    if (!IsValidTag(TrimField(tag))) throw CliError{file + ": not a code-plug file (no version tag)"};
    CodePlugRecord plug = DecodeCodePlug(f.Bytes);
    // The decoded record is checked as a whole; any problem found ends the command with that
    // problem named.
    if (auto problem = RecordProblem(plug)) throw CliError{file + ": damaged: " + *problem};
    return plug;
}

// Every "-o" or "--output" is taken out with its value, and the last one wins; the other arguments
// keep their order in rest.
std::string OutputOption(const std::vector<std::string>& args, std::vector<std::string>& rest) {
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size()) throw CliError{args[i] + " needs a value", 2};
            output = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    return output;
}

// The flags say which options this command accepts; any argument outside them is an unknown option
// with exit code 2. Only the first argument not starting with '-' becomes File, and only when
// wantsFile; a second one is refused.
LinkOptions ParseLinkOptions(const std::vector<std::string>& args, bool wantsOutput, bool wantsFile, bool takesVerify) {
    LinkOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&] { return OptionValue(args, i); };
        if (a == "--port")
            o.Port = next();
        else if (a == "--password") {
            // Cleaned as the password dialog cleans what is typed.
            o.Password = TrimField(next());
            o.PasswordGiven = true;
        } else if (a == "--yes")
            o.Yes = true;
        else if (a == "--json")
            o.Json = true;
        else if (takesVerify && a == "--verify")
            o.Verify = true;
        else if (wantsOutput && (a == "-o" || a == "--output"))
            o.Output = next();
        else if (wantsFile && !a.empty() && a[0] != '-' && o.File.empty())
            o.File = a;
        else
            throw CliError{"unknown option " + a, 2};
    }
    // Required values are checked only after every argument is read, so options may come in any
    // order.
    if (o.Port.empty()) throw CliError{"--port DEVICE is needed", 2};
    if (wantsOutput && o.Output.empty()) throw CliError{"-o FILE is needed", 2};
    if (wantsFile && o.File.empty()) throw CliError{"a code-plug FILE is needed", 2};
    // The limit applies to the trimmed password, so surrounding spaces do not count.
    if (o.Password.size() > 4) throw CliError{"a programming password has at most 4 characters", 2};
    return o;
}

std::string PortDevice(const Session& s, const std::string& given) {
    std::error_code ec;
    // A path, or any name that exists as a file, is used as it stands.
    if (given.find('/') != std::string::npos || std::filesystem::exists(given, ec)) return given;
    // "COM" is matched without regard to case, and only when something follows it; "com7" gives
    // the digits "7".
    const std::string digits = given.size() > 3 && EqualsNoCase(given.substr(0, 3), "COM") ? given.substr(3) : given;
    const auto n = ParseInt16(digits);
    // The digits check refuses what ParseInt16 might still accept, such as a sign. A value that is
    // not a port number in 1..kPortCount is returned as given.
    if (!n || digits.find_first_not_of("0123456789") != std::string::npos || *n < 1 || *n > kPortCount) return given;
    // Rewritten from the parsed number, so "COM03" and "3" both look up the key "COM3".
    const std::string number = std::to_string(*n);
    std::string device = IniFile::Load(s.paths.MySetupIni()).Get("ports", "COM" + number, "");
    if (device.empty())
        throw CliError{"port " + number + " names no device: name it with pzcps-cli port " + number + " DEVICE"};
    return device;
}

LinkRun::LinkRun(Session& s, StreamPrompter& prompter, const LinkOptions& o, std::ostream& err)
    : port(PortDevice(s, o.Port)), transfer(s, port, timer), err_(err), prompter_(prompter) {
    s.transfer.EnteredPassword = o.Password;
    // Captures o by reference, so the LinkOptions must outlive this LinkRun, as they do in the
    // commands.
    transfer.hooks.AskPassword = [&o] { return o.PasswordGiven; };
    // On a terminal the percentage is rewritten in place; into a file or a
    // pipe (a log, a script) every tenth percent is a line of its own.
    const bool terminal = &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    // last starts at -1, and -1/10 is 0 in C++, so 0..9% print nothing: the first line is 10%,
    // then 23% after 15% is skipped.
    auto last = std::make_shared<int>(-1); // the listener may be called through copies
    progress_ = s.changes.Subscribe([this, &prompter, terminal, last](const ChangeEvent& e) {
        if (e.What != Change::TransferProgress) return;
        if (terminal) {
            err_ << "\rpzcps-cli: " << e.Number << "%" << std::flush;
            // Tells Ask and Finish that the line is open and must be ended before anything else is
            // printed there.
            prompter.progressLine = true;
        } else if (e.Number / 10 != *last / 10) {
            *last = e.Number;
            err_ << "pzcps-cli: " << e.Number << "%\n" << std::flush;
        }
    });
}

std::string RadioStateText(RadioLeft left, bool writtenBefore) {
    // Takes precedence over left: a write that completed earlier in the command is what the radio
    // holds.
    if (writtenBefore) return "the radio is written, but it was not read back to verify it";
    switch (left) {
    case RadioLeft::PartlyWritten:
        return "the radio is partly written: write it again";
    case RadioLeft::Written:
        return "the radio is written";
    case RadioLeft::Unchanged:
        break;
    }
    return "the radio is unchanged";
}

void LinkRun::Go() {
    // Run starts the transfer set up by Begin*; Loop skips this because an information read starts
    // by itself.
    transfer.Run();
    RunTransferLoop(transfer, port, timer);
    Finish();
}

void LinkRun::Loop() {
    RunTransferLoop(transfer, port, timer);
    Finish();
}

void LinkRun::Finish() {
    if (prompter_.progressLine) err_ << "\n";
    prompter_.progressLine = false;
    const RadioLeft left = transfer.RadioState();
    // Checked before written_ is updated, so the text reports only writes that completed before
    // this transfer; the exit code is the one chosen for the signal.
    if (transfer.Interrupted()) {
        const int signal = StopSignals::Caught();
        throw CliError{std::string(StopSignals::Describe(signal)) + ": " + RadioStateText(left, written_),
                       StopSignals::ExitCode(signal)};
    }
    // Remembered for a later transfer of the same command, such as a read-back, that is then
    // interrupted.
    if (left == RadioLeft::Written) written_ = true;
    if (transfer.LastSucceeded()) return;
    std::string why = transfer.LastError();
    if (why.empty()) why = "the transfer failed";
    if (why == "the radio needs its programming password") why += ": give it with --password";
    // A band question refused for want of --yes overrides the transfer's own error; the flag is
    // cleared so a later transfer starts afresh.
    if (prompter_.refusedBandQuestion) {
        prompter_.refusedBandQuestion = false;
        why = "not written to a radio of another band: give --yes to write anyway";
    }
    if (left == RadioLeft::PartlyWritten) {
        // The failure itself was said as it happened; what it left is said here.
        const std::string state = RadioStateText(left, false);
        // If the failure text was already printed, only the radio's state is added; otherwise both
        // are joined, as in "no reply; the radio is partly written: write it again".
        why = prompter_.WasShown(why) ? state : why + "; " + state;
    }
    throw CliError{why};
}

} // namespace pz
