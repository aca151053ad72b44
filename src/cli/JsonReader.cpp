/*
 * Parses JSON text into a tree of JsonValue nodes, and formats text for one-line error messages. A
 * Parser walks the text with a single position p_, descending recursively through Value, Object,
 * Array, String and Number. The first failure reason is kept in error_, and Document prefixes it
 * with the line where parsing stopped. Strings are decoded so that each character up to U+00FF
 * becomes one byte, and duplicate keys are caught per object once it has been fully read.
 * WholeValue turns numbers written with a fraction or exponent back into integers when they are
 * whole.
 */
#include "cli/JsonReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace pz {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a number written with a fraction or an exponent when it is
// still a whole number (5.0, 1.0e2, 120E-1), as JSON tools may re-save one;
// nothing for any other (2.5, 1e-1) or one beyond 18 digits.
std::optional<long long> WholeValue(std::string_view t) {
    std::size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (negative) ++i;
    std::string digits;
    long long shift = 0; // the value is digits times ten to this
    while (i < t.size() && IsDigit(t[i]))
        digits += t[i++];
    if (digits.empty()) return std::nullopt;
    if (i < t.size() && t[i] == '.') {
        const std::size_t start = ++i;
        // Each fraction digit joins the digits and lowers shift by one, so 1.25 becomes 125 with
        // shift -2.
        for (; i < t.size() && IsDigit(t[i]); ++i, --shift)
            digits += t[i];
        if (i == start) return std::nullopt;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        const bool down = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        const std::size_t start = i;
        long long exponent = 0;
        // The exponent is capped at 100000 so that accumulating a long run of exponent digits
        // stays within long long.
        for (; i < t.size() && IsDigit(t[i]); ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), 100000LL);
        if (i == start) return std::nullopt;
        shift += down ? -exponent : exponent;
    }
    if (i != t.size()) return std::nullopt;
    // Leading zeros are dropped. An all-zero number, such as -0.00e5, is 0 whatever its sign or
    // exponent.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty()) return 0;
    // Trailing zeros pay off a negative shift. For 120E-1 the digits are 120 with shift -1, which
    // becomes 12 with shift 0; 2.5 keeps shift -1 and is refused.
    while (shift < 0 && digits.back() == '0') {
        digits.pop_back();
        ++shift;
    }
    // At most 18 digits in all always fits a long long. For example, 1.0e2 passes as digits 10
    // with shift 1, giving 100.
    if (shift < 0 || static_cast<long long>(digits.size()) + shift > 18) return std::nullopt;
    long long value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    for (; shift > 0; --shift)
        value *= 10;
    return negative ? -value : value;
}

} // namespace

// Keys and Items stand side by side, so the value of the first matching key sits at the same
// index. A value that is not an object finds nothing.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (What != Kind::Object) return nullptr;
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key) return &Items[i];
    return nullptr;
}

// Each byte outside printable ASCII becomes \xNN with uppercase hex; a tab shows as \x09, and
// every byte of a UTF-8 character is escaped too.
std::string PrintableText(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at text[i] and its code point, or 0 when
// the bytes there are not UTF-8.
std::size_t Utf8At(std::string_view text, std::size_t i, unsigned& code) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = b(0);
    // The high bits of the lead byte give the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
    // gives 3 and 11110xxx gives 4. A continuation byte or 11111xxx gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    // 0x7F >> n keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07
    // for four.
    code = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b(k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the two-byte least of 0x80, and is refused as
    // overlong.
    if (code < kLeast[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return n;
}

} // namespace

std::string ShownUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned code = 0;
        const std::size_t n = Utf8At(text, i, code);
        // Single-byte ASCII and invalid bytes both go through PrintableText, so control characters
        // and stray bytes show as \xNN while whole multi-byte characters stay readable.
        if (n > 1) {
            out += text.substr(i, n);
            i += n;
        } else {
            out += PrintableText(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

namespace {

class Parser {
  public:
    explicit Parser(std::string_view t) : t_(t) {
        // A UTF-8 byte-order mark is skipped by starting the position past it.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
    }

    std::optional<JsonValue> Document(std::string& error) {
        JsonValue v;
        if (!Value(v, 0)) {
            // Where reports the line of p_. That is where parsing stopped, or, for a repeated key,
            // where NoKeyTwice moved it.
            error = Where() + ": " + PrintableText(error_);
            return std::nullopt;
        }
        Blank();
        // Only whitespace may follow the top-level value.
        if (p_ != t_.size()) {
            error = Where() + ": text after the end of the document";
            return std::nullopt;
        }
        return v;
    }

  private:
    bool Fail(const std::string& why) {
        // Only the first reason is kept, so a failure deep inside the nesting is not overwritten
        // as each caller returns false in turn.
        if (error_.empty()) error_ = why;
        return false;
    }
    std::string Where() const {
        int line = 1;
        // Newlines are counted only up to p_, so the line reported is that of the current
        // position.
        for (std::size_t i = 0; i < p_ && i < t_.size(); ++i)
            line += t_[i] == '\n';
        return "line " + std::to_string(line);
    }
    void Blank() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r'))
            ++p_;
    }
    bool Take(char c) {
        Blank();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // Word matches at p_ without skipping whitespace, because Value has just done that.
    bool Word(std::string_view w) {
        if (t_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        // Nesting beyond 64 levels is refused, which keeps the recursion through Object and Array
        // bounded.
        if (depth > 64) return Fail("nested too deeply");
        Blank();
        if (p_ >= t_.size()) return Fail("the document ends early");
        const char c = t_[p_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.What = JsonValue::Kind::String;
            const std::size_t start = p_ + 1;
            if (!String(v.Text, &v.WideCharacter, &v.BadUtf8)) return false;
            // After String, p_ is past the closing quote, so Source is the raw text between the
            // quotes with its escapes as written.
            v.Source = std::string(t_.substr(start, p_ - 1 - start));
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
        if (Word("true") || Word("false")) {
            v.What = JsonValue::Kind::Bool;
            // Both words end in 'e', but only true has 'u' before it, so the last two bytes tell
            // them apart.
            v.Flag = t_[p_ - 1] == 'e' && t_[p_ - 2] == 'u';
            return true;
        }
        // null leaves v with its default Null kind.
        if (Word("null")) return true;
        return Fail(std::string("unexpected character '") + c + "'");
    }

    bool Object(JsonValue& v, int depth) {
        v.What = JsonValue::Kind::Object;
        std::vector<std::size_t> keyAt; // where each key stands, for the message
        ++p_;
        if (Take('}')) return true;
        for (;;) {
            Blank();
            std::string key;
            bool wide = false, bad = false;
            // The position is recorded before the key, so a repeated key can be reported on its
            // own line.
            keyAt.push_back(p_);
            if (p_ >= t_.size() || t_[p_] != '"' || !String(key, &wide, &bad))
                return Fail("a key in quotes is expected");
            // A key with bytes that are not UTF-8 is refused, while such bytes in a string value
            // are only flagged through BadUtf8.
            if (bad) return Fail("a key that is not UTF-8");
            if (!Take(':')) return Fail("':' is expected after a key");
            v.Keys.push_back(std::move(key));
            v.Items.emplace_back();
            if (!Value(v.Items.back(), depth + 1)) return false;
            // Duplicates are checked only once the whole object has been read.
            if (Take('}')) return NoKeyTwice(v.Keys, keyAt);
            if (!Take(',')) return Fail("',' or '}' is expected");
        }
    }

    // The keys of an object, each once: one pass over an open-addressed
    // table of their hashes, linear in the number of keys however many there
    // are. The first key given again is named, at its place.
    bool NoKeyTwice(const std::vector<std::string>& keys, const std::vector<std::size_t>& keyAt) {
        if (keys.size() < 2) return true;
        // The table size is a power of two, at least 4 and at least twice the number of keys, so
        // the table is never more than half full and h & (size - 1) picks a slot. For example, 3
        // keys give 8 slots.
        std::size_t size = 4;
        while (size < keys.size() * 2)
            size *= 2;
        std::vector<uint32_t> slots(size, 0); // key index + 1; 0 is free
        std::vector<std::size_t> hashes(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::size_t h = std::hash<std::string>{}(keys[i]);
            hashes[i] = h;
            // This is linear probing: on a taken slot, the search moves to the next one, wrapping
            // round at the end.
            for (std::size_t at = h & (size - 1);; at = (at + 1) & (size - 1)) {
                if (slots[at] == 0) {
                    slots[at] = static_cast<uint32_t>(i + 1);
                    break;
                }
                const std::size_t other = slots[at] - 1;
                // Hashes are compared first, so most string comparisons between different keys are
                // skipped.
                if (hashes[other] == h && keys[other] == keys[i]) {
                    // i is the later of the two equal keys, so the message points at the
                    // repetition.
                    p_ = keyAt[i];
                    return Fail("the key \"" + keys[i] + "\" is given twice");
                }
            }
        }
        return true;
    }

    bool Array(JsonValue& v, int depth) {
        v.What = JsonValue::Kind::Array;
        ++p_;
        if (Take(']')) return true;
        for (;;) {
            v.Items.emplace_back();
            if (!Value(v.Items.back(), depth + 1)) return false;
            if (Take(']')) return true;
            if (!Take(',')) return Fail("',' or ']' is expected");
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // A character of the string as one byte, when it has one.
    static void Put(std::string& out, unsigned code, bool* wide) {
        // Only the low byte is stored. A code above 0xFF sets the wide flag so the caller can
        // refuse the string.
        if (code > 0xFF) *wide = true;
        out += static_cast<char>(code & 0xFF);
    }

    bool String(std::string& out, bool* wide, bool* bad) {
        ++p_; // the opening quote
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (static_cast<unsigned char>(c) >= 0x80) {
                unsigned code = 0;
                const std::size_t n = Utf8At(t_, p_, code);
                if (n == 0) {
                    *bad = true; // kept as it is, for the message
                    out += c;
                    ++p_;
                } else {
                    Put(out, code, wide);
                    p_ += n;
                }
                continue;
            }
            ++p_;
            if (c == '"') return true;
            // Raw control bytes inside a string are refused; only their escaped forms are read.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end of the text falls through to the not-closed failure.
            if (p_ >= t_.size()) break;
            const char e = t_[p_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (p_ + 4 > t_.size()) return Fail("a \\u escape needs four hexadecimal digits");
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = Hex(t_[p_ + i]);
                    if (h < 0) return Fail("a \\u escape needs four hexadecimal digits");
                    code = code * 16 + h;
                }
                p_ += 4;
                // A surrogate pair is one character, far above U+00FF.
                if (code >= 0xD800 && code <= 0xDBFF && t_.substr(p_, 2) == "\\u") p_ += 6;
                Put(out, code, wide);
                break;
            }
            default:
                return Fail(std::string("unknown escape \\") + e);
            }
        }
        return Fail("a string is not closed");
    }

    bool Number(JsonValue& v) {
        const std::size_t start = p_;
        if (t_[p_] == '-') ++p_;
        bool digits = false, fraction = false;
        // '+' and '-' count only after a '.', 'e' or 'E' has been seen. An exponent's sign is
        // therefore taken, but a '-' right after plain digits ends the number.
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (c >= '0' && c <= '9')
                digits = true;
            else if (c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && fraction))
                fraction = true;
            else
                break;
            ++p_;
        }
        v.Text = std::string(t_.substr(start, p_ - start));
        v.Source = v.Text;
        // A lone '-' has no digits and fails.
        if (!digits) return Fail("a number without digits");
        if (fraction) {
            // A number with a fraction or exponent becomes Integer when WholeValue finds it whole
            // (5.0 gives 5). Otherwise it is Fraction, with Integer left at 0.
            const auto whole = WholeValue(v.Text);
            v.What = whole ? JsonValue::Kind::Integer : JsonValue::Kind::Fraction;
            v.Integer = whole.value_or(0);
            return true;
        }
        // errno is cleared first because strtoll sets it only on failure. An integer beyond the
        // long long range is marked Fraction, so it is not used as a whole number.
        errno = 0;
        v.Integer = std::strtoll(v.Text.c_str(), nullptr, 10);
        v.What = errno == ERANGE ? JsonValue::Kind::Fraction : JsonValue::Kind::Integer;
        return true;
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::string error_;
};

} // namespace

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) {
    // UTF-16 (by its byte-order mark), as some editors and shells save text.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        error = "the file is UTF-16 text: save it as UTF-8";
        return std::nullopt;
    }
    Parser p(text);
    return p.Document(error);
}

} // namespace pz
