/*
 * Keeps the help text of every command in one static table and renders it in three forms: the
 * overall usage list, the help of one command, and a roff man page. export and import each appear
 * twice under the same Name, once per form, so CommandHelp prints both forms and ManPage gives
 * each form its own subsection. Wrapped fills words to a width with an indent on every line, which
 * is used for summaries and option texts in plain help. RoffEscaped makes the same strings safe to
 * use as roff text lines. The table order is the order every output shows.
 */
#include "cli/Help.h"

#include <vector>

namespace pz {

namespace {

// Name is the option as written in help, placeholder included, such as "--model MODEL". Text is
// one sentence that gets wrapped under it.
struct Option {
    const char* Name;
    const char* Text;
};

// Name is the word CommandHelp matches, so it must equal the command word typed. Synopsis is the
// usage line, Summary is the paragraph, and Options may be empty, as it is for port.
struct Command {
    const char* Name;
    const char* Synopsis;
    const char* Summary;
    std::vector<Option> Options;
};

const std::vector<Command>& Commands() {
    // The table is built on the first call only, with thread-safe initialization of a
    // function-local static, and it is returned by reference so no caller copies it.
    static const std::vector<Command> commands = {
        {"new",
         "new --model MODEL [--band \"BAND TEXT\"] -o FILE",
         "Builds a new code-plug file as File, New does: the built-in defaults for the model and band, then "
         "the installation's template when there is one.",
         {{"--model MODEL", "PZ-R30, PZ-R70, PZ-R55, PZ-R915, PZ640 or a K variant"},
          {"--band TEXT", "a band of the model, as \"400 - 470 MHz\"; the model's first band without it"},
          {"-o FILE", "the file to write"}}},
        {"show",
         "show [--json] FILE",
         "Prints the model, band, channel table as the grid shows it, options, DTMF, message and FM presets.",
         {{"--json", "one JSON object with every member of the record"}}},
        {"set",
         "set [--offset] FILE CHANNEL FIELD VALUE | set FILE NAME VALUE",
         "Changes one field of one channel through the grid's setter, or one radio-wide setting through its "
         "window's store, and saves the file. A value no window could produce is refused and the file stays.",
         {{"CHANNEL", "1..128 or VFO"},
          {"FIELD", "RxFreq, Tx, Name, RxTone, TxTone, TxPower, ScanSkip, OptSignal, Spacing, PttId, BusyLock, "
                    "RevTalkMode, AutoDialMem, Scramble, TxInhibit, Talkaround, Reverse, Whisper, Compander, "
                    "IdCode, SignalLogic"},
          {"--offset", "Tx takes a signed offset such as -5"},
          {"NAME", "OptFeatures.MEMBER, Dtmf.MEMBER, Dtmf.Special.1..4, Dtmf.Codes.1..16, EmbMsg.Line.1..4, "
                   "FmPresets.1..20; a list value is the entry's English text or #P for position P"}}},
        {"check",
         "check FILE [--fix]",
         "Lists every stored value that the feature windows or the channel grid would show differently; exit "
         "status 0 when there is none, 1 otherwise.",
         {{"--fix", "stores what the feature windows show, and saves"}}},
        {"batch",
         "batch FILE [--from A --to B] [--delete-outside] [--seed N] ATTRIBUTE...",
         "Applies one batch of channel settings, as the batch dialog's Apply does, and saves.",
         {{"--from A --to B", "the range of channels; all channels without them"},
          {"--delete-outside", "removes the channels outside the range (never the VFO)"},
          {"--seed N", "fixes the random tones"},
          {"--rx START,STEP[,down]", "receive frequencies in MHz stepped in kHz (creates channels)"},
          {"--tx MODE", "default, offset:+OFFSET, offset:-OFFSET or start:START,STEP[,down]"},
          {"--rx-tone T,I[,down]", "decode tones from T every I entries, or random"},
          {"--tx-tone T,I[,down]", "encode tones, random, or same (as decode)"},
          {"--name TEXT[,START,STEP[,down]]", "fixed or numbered names"},
          {"--id START,INTERVAL[,down]", "own ID codes"},
          {"--power P ...", "list positions: --power, --opt-signal, --ptt-id, --spacing, --busy-lock, "
                            "--rev-talk, --signal-logic; --auto-dial N the DTMF memory"},
          {"--scan-skip 0|1 ...", "--scan-skip, --scramble, --tx-inhibit, --talkaround, --reverse, --whisper, "
                                  "--compander"}}},
        {"export",
         "export FILE [-o OUT.json]",
         "Writes the whole code-plug as JSON, every byte of it, one channel a line.",
         {{"-o OUT.json", "the file to write; standard output without it"}}},
        {"import",
         "import IN.json -o OUT.dat",
         "Builds a code-plug file from its JSON form; a value the record cannot hold is refused with one line "
         "and nothing is written.",
         {{"-o OUT.dat", "the file to write"}}},
        {"export",
         "export --csv FILE [-o OUT.csv]",
         "Writes the memory channels (not the VFO) in number order as the CSV memory list other radio "
         "programmers read: Location, Name, Frequency, Duplex, Offset, the tone columns, Mode (FM wide, NFM "
         "narrow), TStep, Skip and Power. Exit 1 when a channel with a damaged frequency was left out.",
         {{"-o OUT.csv", "the file to write; standard output without it"}}},
        {"import",
         "import --csv IN.csv (--into BASE.dat [--merge] | --model MODEL [--band BAND]) [--renumber] -o OUT.dat",
         "Puts the rows of a CSV memory list into the channels of BASE (or of a new document), through the "
         "channel setter; everything else stays. A row naming a channel BASE has keeps every value the file "
         "does not carry (PTT ID, ID code, scrambler, ..., the transmit frequency of a channel written as off). "
         "A row the radio cannot hold is skipped and listed on stderr as IN.csv:LINE: skipped: REASON, never "
         "moved to a band edge, and the channel it names stays as it was; a value taken in another form (a name cut or "
         "filtered, a frequency moved onto "
         "the raster, a tone rounded, a power in watts) is listed as IN.csv:LINE: changed: .... Columns are "
         "found by their header names in any case; values are read in any case; Power may be Low, Middle, "
         "High, L, M, H, Mid or watts (the file's largest High, its smallest Low). Exit 0 when every row was "
         "taken, 1 when rows were skipped (OUT is still written), 2 on an error (nothing written).",
         {{"--into BASE.dat", "everything but the channels comes from this file"},
          {"--merge", "keep BASE's channels the file does not name (without it they go)"},
          {"--model MODEL", "or from a new document for the model"},
          {"--band BAND", "the band of the new document; the model's first band without it"},
          {"--renumber", "rows take channels 1, 2, ... in file order (lists numbered from 0)"},
          {"-o OUT.dat", "the file to write"}}},
        {"diff",
         "diff A.dat B.dat [--json]",
         "Lists every difference: channel by channel and field by field as the grid shows them, then the "
         "radio-wide settings by the names set takes and the factory test frequencies (TestFreqs.N), then "
         "model and band. Exit 0 when equal, 1 when they differ, 2 on an error.",
         {{"--json", "as one JSON object"}}},
        {"report",
         "report FILE [-o OUT.html]",
         "Writes a printable HTML page of the code-plug: model, band, file and date, the channel table, the "
         "settings, DTMF codes, message lines and FM presets.",
         {{"-o OUT.html", "the file to write; standard output without it"}}},
        {"read",
         "read --port DEVICE [--password PW] [--yes] -o FILE",
         "Reads the radio's code-plug into FILE.",
         {{"--port DEVICE", "a terminal device such as /dev/ttyUSB0, or a port number (16, COM16) that port named"},
          {"--password PW", "the radio's programming password"},
          {"--yes", "answers yes to a radio of the other band of the same group"},
          {"-o FILE", "the file to write"}}},
        {"write",
         "write --port DEVICE [--password PW] [--yes] [--verify] FILE",
         "Writes FILE to the radio.",
         {{"--port DEVICE", "a terminal device, or a port number that port named"},
          {"--password PW", "the radio's programming password"},
          {"--yes", "answers yes to a radio of the other band of the same group"},
          {"--verify", "reads the radio back and compares every byte with the bytes sent: a difference fails "
                       "the write (exit 1), listed by field or address"}}},
        {"verify",
         "verify --port DEVICE [--password PW] FILE",
         "Reads the radio (no file is changed) and compares every byte it holds with the bytes a write of FILE "
         "would send, one line a difference: the field (Channels[5].IdCode, TestFreqs.2, OptFeatures.Tot) or, "
         "for filler, the address, with the bytes sent and read. Exit 0 when the radio holds FILE, 1 when it "
         "differs or cannot be read, 2 on an error in the arguments or FILE.",
         {{"--port DEVICE", "a terminal device, or a port number that port named"},
          {"--password PW", "the radio's programming password"}}},
        {"info",
         "info --port DEVICE [--json]",
         "Reads and prints the radio's information area.",
         {{"--port DEVICE", "a terminal device, or a port number that port named"}, {"--json", "as one JSON object"}}},
        {"fleet",
         "fleet FILE --port DEV [--port DEV ...] [--count N] [--password PW] [--ptt-id START] [--id-code START] "
         "[--no-verify] [--log LOG.csv]",
         "Programs radio after radio with FILE, on every port at once: waits for a radio, reads its serial "
         "number, refuses a radio of another model or band, writes FILE with the radio's own identity, reads it "
         "back and compares, logs one row and prints one line, then waits until the radio is taken off. Exit 0 "
         "when every radio taken was verified (or written), 1 when any failed or was refused, 2 on a usage error, "
         "130 when stopped by Ctrl+C or SIGTERM (running transfers end with END and are logged as aborted).",
         {{"--port DEV", "a terminal device or a port number that port named; several ports run in parallel"},
          {"--count N", "ends after N radios verified (written with --no-verify); without it, runs until Ctrl+C"},
          {"--password PW", "the radios' programming password"},
          {"--ptt-id START", "the k-th radio's PTT ID at the start and end of a transmission is START + k, "
                             "with START's digit count"},
          {"--id-code START", "every used memory channel's ID code is START + k, within the channels' 3 or 10 "
                              "digits"},
          {"--no-verify", "no read-back"},
          {"--log LOG.csv", "appends one row per radio; a radio already verified there keeps its identity, and "
                            "new numbers continue after the highest one in it"}}},
        {"port",
         "port NUMBER DEVICE",
         "Names the device of port NUMBER (1..16) and chooses it; --port NUMBER then means that device.",
         {}},
    };
    return commands;
}

// The wrap is greedy: words are split at each space and are never broken. A word longer than the
// width gets a line of its own that runs past it. The result always ends with a newline, so empty
// text gives just the indent and "\n".
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width = 78) {
    std::string out, line(indent, ' ');
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The "line.size() > indent" test means the line already holds a word. Without it the
        // first word of a line could be pushed onto a new line, leaving an empty one. For example,
        // with indent 6, a line of 75 characters and a 3-letter word, 75 + 1 + 3 = 79 > 78, so the
        // line is ended first.
        if (line.size() > indent && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = std::string(indent, ' ');
        }
        if (line.size() > indent) line += ' ';
        line += word;
        // Stepping past the space moves start beyond the text after the last word, which ends the
        // loop.
        start = end + 1;
    }
    return out + line + "\n";
}

// roff treats the backslash as its escape character, so it is doubled. A hyphen becomes "\-", the
// character roff prints as a minus sign rather than a hyphen it may reshape. Every other character
// passes unchanged.
std::string RoffEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A roff line that starts with '.' or '\'' is a request. The zero-width "\&" before it makes
    // the line plain text. Only the first character needs this, since each escaped string becomes
    // exactly one line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

} // namespace

// Each synopsis is followed by its summary wrapped at an indent of 6. The two-form commands show
// both synopses.
std::string OverallHelp() {
    std::string out = "usage: pzcps-cli COMMAND [OPTIONS]   (pzcps-cli COMMAND --help for one command)\n\n";
    for (const auto& c : Commands()) {
        out += "  pzcps-cli " + std::string(c.Synopsis) + "\n";
        out += Wrapped(c.Summary, 6);
    }
    return out;
}

// Every form of the command (export and import have two), one after the other.
std::string CommandHelp(const std::string& command) {
    // A command not in the table yields an empty string. A blank line separates the forms, and the
    // option list follows the summary after another blank line.
    std::string out;
    for (const auto& c : Commands()) {
        if (command != c.Name) continue;
        if (!out.empty()) out += "\n";
        // The summary is wrapped with no indent, and each option name sits two spaces in with its
        // text wrapped at six.
        out += "usage: pzcps-cli " + std::string(c.Synopsis) + "\n\n" + Wrapped(c.Summary, 0);
        if (!c.Options.empty()) out += "\n";
        for (const auto& o : c.Options)
            out += "  " + std::string(o.Name) + "\n" + Wrapped(o.Text, 6);
    }
    return out;
}

// The header is the page title with an empty date. Each synopsis line is followed by .br so that
// every form starts on its own line.
std::string ManPage() {
    std::string out = ".TH PZCPS-CLI 1 \"\" \"pzcps\" \"User Commands\"\n.SH NAME\npzcps\\-cli \\- program "
                      "PZ-R70 series radios from the command line\n.SH SYNOPSIS\n";
    for (const auto& c : Commands())
        out += ".B pzcps\\-cli\n" + RoffEscaped(c.Synopsis) + "\n.br\n";
    out += ".SH COMMANDS\n";
    for (const auto& c : Commands()) {
        // The command name goes out unescaped, which works because no name contains '-', '\' or a
        // leading period. The two-form commands give two subsections with the same heading.
        out += ".SS " + std::string(c.Name) + "\n" + RoffEscaped(c.Summary) + "\n";
        for (const auto& o : c.Options)
            out += ".TP\n.B " + RoffEscaped(o.Name) + "\n" + RoffEscaped(o.Text) + "\n";
    }
    // The exit-status and signal sections are fixed text. They are not derived from the commands'
    // own return paths.
    out += ".SH EXIT STATUS\n0 on success, 1 on a refused value or a failed transfer, 2 on a usage error, 130 when "
           "Ctrl+C, SIGTERM or SIGHUP stopped a transfer.\n.SH SIGNALS\nA transfer stopped by Ctrl+C, SIGTERM, "
           "SIGHUP or a closed output pipe is ended as an abort ends it: the radio is told END, the port is "
           "released at once, and one line says what the radio holds (\"the radio is partly written: write it "
           "again\"). A closed output pipe gives exit status 1.\n";
    return out;
}

} // namespace pz
