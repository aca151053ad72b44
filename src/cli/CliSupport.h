// What the commands of pzcps-cli share: the error a command ends with, the
// prompter that prints the core's messages, opening a file, and one
// transfer over a serial port.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "codec/Prompter.h"
#include "codeplug/CodePlug.h"
#include "link/PosixSerial.h"
#include "link/StopSignals.h"
#include "link/Transfer.h"
#include "session/ChangeNotifier.h"

namespace pz {

class Session;

struct CliError {
    std::string Text;
    int Code = 1;
    // Exit code 2 is a usage error unless said otherwise (a file refused,
    // nothing written): the error line is then followed by where help is.
    bool Usage = true;
};

// Messages the core shows go to stderr through this prompter as they come.
// A question is answered OK only where the command line said so: the read
// and write confirmations (the command itself is the user's choice) and,
// with --yes, the question about a radio of another band.
class StreamPrompter : public Prompter {
  public:
    explicit StreamPrompter(std::ostream& err) : err_(err) {}
    Answer Ask(const Message& m) override;
    // True when a failure's text was already printed as a message.
    bool WasShown(const std::string& text) const;
    bool answerBandQuestion = false;
    // A radio-information read asks at the first reply that does not come
    // (a read or write repeats each block first): the command retries this
    // many times, as a user at the window would press Retry, before it fails.
    int linkRetries = 3;
    bool refusedBandQuestion = false; // the band question was answered No for want of --yes
    bool progressLine = false;        // a percentage is on the current line

  private:
    std::ostream& err_;
    std::vector<std::string> shown_;
};

// A new document for the model and band (the model's first band when band
// is empty), as File, New builds it.
void StartNewDocument(Session& s, const std::string& model, std::string band);
// The value after the option at args[i] (i moves on to it); an option
// without one ends the command.
// An output that is the input file itself (a typing mistake that would
// replace it with another kind of file) is refused with this exit code.
void RefuseOutputOverInput(const std::string& input, const std::string& output, int code);
std::string OptionValue(const std::vector<std::string>& args, std::size_t& i);
// Opens the file as the document; a missing or refused file ends the command.
void OpenDocument(Session& s, const std::string& file);
// The whole of a file given on the command line; a file that is missing or
// cannot be read ends the command ("cannot open FILE: no such file").
std::string ReadInputFile(const std::string& file);
// The code-plug of a file as it is stored, byte for byte.
CodePlugRecord StoredRecord(const std::string& file);
// Takes "-o FILE" out of the arguments; the rest goes to rest.
std::string OutputOption(const std::vector<std::string>& args, std::vector<std::string>& rest);

struct LinkOptions {
    std::string Port, Password, Output, File;
    bool PasswordGiven = false, Yes = false, Json = false, Verify = false;
};
LinkOptions ParseLinkOptions(const std::vector<std::string>& args, bool wantsOutput, bool wantsFile,
                             bool takesVerify = false);

// What the radio holds after a command that ended early, in a few words
// ("the radio is partly written: write it again"). writtenBefore: a write
// of the same command had completed before the transfer that ended.
std::string RadioStateText(RadioLeft left, bool writtenBefore);

// A port given by its number ("16" or "COM16", as the desktop program names
// ports) is the device that the settings name for that number; a device
// path is itself. A number that names no device is an error.
std::string PortDevice(const Session& s, const std::string& given);

// One transfer on the given port, with its progress on stderr. While it
// lives, Ctrl+C, SIGTERM, SIGHUP and a closed output pipe end the transfer
// as an abort does (END to the radio, the port released) and the command
// with one line on the radio's state.
struct LinkRun {
    LinkRun(Session& s, StreamPrompter& prompter, const LinkOptions& o, std::ostream& err);
    // Runs a read or write begun with Begin*; returns when it has ended.
    void Go();
    // Runs a radio-information read, which starts by itself.
    void Loop();
    // Ends the progress line, then the command with the transfer's failure, if it failed.
    void Finish();

    StopSignals signals; // before the port, so that it outlives every transfer
    PosixSerialPort port;
    DeadlineTimer timer;
    TransferController transfer;

  private:
    std::ostream& err_;
    StreamPrompter& prompter_;
    ChangeNotifier::Subscription progress_;
    bool written_ = false; // a write of this command completed
};

} // namespace pz
