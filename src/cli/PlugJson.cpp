/*
 * Converts a code-plug record to and from indented JSON text. Writer and Reader offer the same
 * calls, and each is handed to WalkCodePlug with the record, so export and import visit the same
 * members in the same order. Writer appends text and tracks, for each open level, whether anything
 * has been written yet, which places the commas. Reader follows the parsed JsonValue tree with a
 * stack of frames and stops at the first fault; on leaving each object it refuses keys that were
 * never asked for. Import checks the Format key before reading and the record's own problems
 * after.
 */
#include "cli/PlugJson.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cli/JsonReader.h"
#include "codeplug/DatFile.h"
#include "codeplug/RecordWalk.h"

namespace pz {

namespace {

// Every byte travels: printable ASCII as it is, anything else as \u00XX.
std::string ByteString(const char* data, std::size_t size) {
    std::string out = "\"";
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        }
    }
    return out + "\"";
}

class Writer {
  public:
    void Field(const char* name, int16_t v) { Put(name, std::to_string(v)); }
    void Field(const char* name, uint8_t v) { Put(name, std::to_string(v)); }
    // All N bytes are written, including the blank padding of a shorter text.
    template <std::size_t N> void Field(const char* name, const FixedText<N>& t) { Put(name, ByteString(t.data(), N)); }
    void BeginObject(const char* name) {
        // A new level starts with its nothing-written flag set, so its first member gets no comma.
        Put(name, "{");
        open_.push_back(true);
        indent_ += 2;
    }
    void EndObject() {
        indent_ -= 2;
        open_.pop_back();
        out_ += "\n" + std::string(indent_, ' ') + "}";
    }
    // The writer ignores the count; the reader checks it.
    void BeginArray(const char* name, int) {
        Put(name, "[");
        open_.push_back(true);
        indent_ += 2;
    }
    void EndArray() {
        indent_ -= 2;
        open_.pop_back();
        out_ += "\n" + std::string(indent_, ' ') + "]";
    }
    // An element of an array: one object on one line.
    void BeginElement(int) {
        // Separate adds the comma between elements at the array level, before the element's own
        // in-line members start.
        Separate();
        out_ += "\n" + std::string(indent_, ' ') + "{";
        inLine_ = true;
        lineFirst_ = true;
    }
    void EndElement() {
        out_ += "}";
        inLine_ = false;
    }
    // Closes the root object opened by Start.
    std::string Finish() { return out_ + "\n}\n"; }
    void Start() {
        out_ = "{";
        open_ = {true};
        indent_ = 2;
        // Format is always written as the first key, and import refuses a document without it.
        Put("Format", std::string("\"") + kPlugJsonFormat + "\"");
    }

  private:
    void Separate() {
        // A comma goes before every entry of a level except the first.
        if (!open_.back()) out_ += ",";
        open_.back() = false;
    }
    void Put(const char* name, const std::string& value) {
        if (inLine_) {
            // Inside an element the members are joined by ", " on one line, and the per-level
            // flags play no part.
            out_ += lineFirst_ ? "" : ", ";
            lineFirst_ = false;
            out_ += std::string("\"") + name + "\": " + value;
            return;
        }
        Separate();
        out_ += "\n" + std::string(indent_, ' ') + "\"" + name + "\": " + value;
    }
    std::string out_;
    std::vector<bool> open_; // per open object or array: nothing written in it yet
    int indent_ = 0;
    bool inLine_ = false, lineFirst_ = false;
};

// Reads the record from the parsed text along the same walk; the first fault
// stops it. Keys the walk does not know are faults too.
class Reader {
  public:
    // The root frame has an empty path, so top-level keys are named bare and nested ones as A.B or
    // A[2].B.
    explicit Reader(const JsonValue& root) { stack_.push_back({&root, "", {}}); }

    void Field(const char* name, int16_t& v) {
        Integer(name, -32768, 32767, [&](long long n) { v = static_cast<int16_t>(n); });
    }
    void Field(const char* name, uint8_t& v) {
        Integer(name, 0, 255, [&](long long n) { v = static_cast<uint8_t>(n); });
    }
    template <std::size_t N> void Field(const char* name, FixedText<N>& t) {
        const JsonValue* j = Take(name);
        if (!j) return;
        if (j->What != JsonValue::Kind::String)
            return Fault(Path(name), Shown(*j), "a text of up to " + std::to_string(N) + " bytes");
        // Bytes that are not UTF-8 and characters above U+00FF are refused before the length is
        // checked, since neither maps to single record bytes.
        if (j->BadUtf8) return Fault(Path(name), Shown(*j), "UTF-8 text (this is not UTF-8)");
        if (j->WideCharacter)
            return Fault(Path(name), Shown(*j), "characters up to U+00FF (\\u00FF), each one byte of the record");
        if (j->Text.size() > N) return Fault(Path(name), Shown(*j), "a text of up to " + std::to_string(N) + " bytes");
        t.fill(' '); // a shorter text is blank-padded, as the record keeps texts
        for (std::size_t i = 0; i < j->Text.size(); ++i)
            t[i] = j->Text[i];
    }
    void BeginObject(const char* name) { Enter(name, JsonValue::Kind::Object, "an object", -1); }
    void EndObject() { Leave(); }
    void BeginArray(const char* name, int count) { Enter(name, JsonValue::Kind::Array, "a list", count); }
    void EndArray() { Leave(); }
    void BeginElement(int index) {
        Frame& f = stack_.back();
        // Past the end of the list, or when the frame already has no value, the element has no
        // item, and every call inside it does nothing.
        const JsonValue* item =
            f.Value && index < static_cast<int>(f.Value->Items.size()) ? &f.Value->Items[index] : nullptr;
        const std::string path = f.Path + "[" + std::to_string(index) + "]";
        if (error.empty() && item && item->What != JsonValue::Kind::Object) Fault(path, Shown(*item), "an object");
        // A non-object element or an earlier fault pushes a frame with no value, so the calls
        // nested inside skip quietly.
        stack_.push_back({error.empty() && item && item->What == JsonValue::Kind::Object ? item : nullptr, path, {}});
    }
    void EndElement() { Leave(); }
    void Finish() { Leave(); }

    std::string error;

  private:
    struct Frame {
        const JsonValue* Value; // nullptr once a fault was found
        std::string Path;
        // Names asked for in this frame, checked against the object's keys on leaving.
        std::vector<std::string> Seen;
    };

    std::string Path(const char* name) const {
        const std::string& base = stack_.back().Path;
        return base.empty() ? name : base + "." + name;
    }
    static std::string Shown(const JsonValue& v) {
        switch (v.What) {
        case JsonValue::Kind::String: {
            // As it stands in the file, cut between characters.
            std::size_t cut = std::min<std::size_t>(v.Source.size(), 40);
            // The cut at 40 bytes moves back over continuation bytes so a UTF-8 character is not
            // split. If byte 40 is the second byte of Ä, the cut falls before Ä.
            while (cut > 0 && cut < v.Source.size() && (static_cast<unsigned char>(v.Source[cut]) & 0xC0) == 0x80)
                --cut;
            return "\"" + v.Source.substr(0, cut) + (cut < v.Source.size() ? "..." : "") + "\"";
        }
        case JsonValue::Kind::Integer:
        case JsonValue::Kind::Fraction:
            return v.Text;
        case JsonValue::Kind::Bool:
            return v.Flag ? "true" : "false";
        case JsonValue::Kind::Array:
            return "a list";
        case JsonValue::Kind::Object:
            return "an object";
        default:
            return "null";
        }
    }
    void Fault(const std::string& key, const std::string& value, const std::string& allowed) {
        // Only the first fault is kept; later calls leave error as it is.
        if (error.empty()) error = ShownUtf8(key) + ": " + ShownUtf8(value) + " is not allowed; " + allowed;
    }
    const JsonValue* Take(const char* name) {
        if (!error.empty()) return nullptr;
        Frame& f = stack_.back();
        if (!f.Value) return nullptr;
        // The name is recorded even when it is missing, so it is never also reported as unknown.
        f.Seen.emplace_back(name);
        const JsonValue* j = f.Value->Find(name);
        if (!j) error = Path(name) + " is missing";
        return j;
    }
    template <class Set> void Integer(const char* name, long long low, long long high, Set set) {
        const JsonValue* j = Take(name);
        if (!j) return;
        const std::string allowed = "a whole number " + std::to_string(low) + ".." + std::to_string(high);
        // A Fraction value, whether not whole or beyond long long, is refused like an out-of-range
        // one. 5.0 passes as 5 because the parser already made it Integer.
        if (j->What != JsonValue::Kind::Integer || j->Integer < low || j->Integer > high)
            return Fault(Path(name), Shown(*j), allowed);
        set(j->Integer);
    }
    void Enter(const char* name, JsonValue::Kind kind, const char* what, int count) {
        const JsonValue* j = Take(name);
        const std::string path = Path(name);
        // A count of -1, used for objects, skips the entry check. A list with the wrong number of
        // entries is reported by its size.
        if (j && j->What != kind)
            Fault(path, Shown(*j), what);
        else if (j && count >= 0 && static_cast<int>(j->Items.size()) != count)
            Fault(path, "a list of " + std::to_string(j->Items.size()),
                  "exactly " + std::to_string(count) + " entries");
        // On any fault the pushed frame has no value, so the members inside it are skipped. Leave
        // still pops the frame, which keeps the stack in step with the walk.
        stack_.push_back({error.empty() ? j : nullptr, path, {}});
    }
    void Leave() {
        if (stack_.empty()) return;
        // The frame is copied before popping because its keys and names are still needed.
        Frame f = stack_.back();
        stack_.pop_back();
        if (!error.empty() || !f.Value || f.Value->What != JsonValue::Kind::Object) return;
        // The first key in file order that was never taken is reported. Arrays are not checked
        // here, because BeginElement pushes a frame for each element.
        for (const auto& key : f.Value->Keys) {
            bool known = false;
            for (const auto& s : f.Seen)
                known = known || s == key;
            if (!known) {
                const std::string path = f.Path.empty() ? key : f.Path + "." + key;
                error = PrintableText(path) + ": unknown key (only the record's members are taken)";
                return;
            }
        }
    }
    std::vector<Frame> stack_;
};

} // namespace

std::string ExportCodePlugJson(const CodePlugRecord& plug) {
    Writer w;
    w.Start();
    WalkCodePlug(w, plug);
    return w.Finish();
}

std::optional<CodePlugRecord> ImportCodePlugJson(std::string_view text, std::string& error) {
    auto root = ParseJson(text, error);
    if (!root) return std::nullopt;
    if (root->What != JsonValue::Kind::Object) {
        error = "the document is not a JSON object";
        return std::nullopt;
    }
    // Format is checked before the walk, so a file of another kind is reported as such rather than
    // by its first mismatched member.
    const JsonValue* format = root->Find("Format");
    if (!format || format->What != JsonValue::Kind::String || format->Text != kPlugJsonFormat) {
        error = std::string("Format: must be \"") + kPlugJsonFormat + "\"";
        return std::nullopt;
    }
    CodePlugRecord plug;
    Reader r(*root);
    FixedText<32> formatKey{};
    r.Field("Format", formatKey); // marks the key as known
    WalkCodePlug(r, plug);
    // Finish pops the root frame, and that is when unknown top-level keys are found.
    r.Finish();
    if (!r.error.empty()) {
        error = r.error;
        return std::nullopt;
    }
    // RecordProblem's message is matched by its start (rfind at 0) to name the member it concerns.
    // Any other problem is put on Channels.
    if (auto problem = RecordProblem(plug)) {
        const char* key = problem->rfind("band code", 0) == 0       ? "ModelInfo.BandCode"
                          : problem->rfind("channel count", 0) == 0 ? "ChannelCount"
                                                                    : "Channels";
        error = std::string(key) + ": " + *problem;
        return std::nullopt;
    }
    return plug;
}

} // namespace pz
