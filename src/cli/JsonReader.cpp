#include "cli/JsonReader.h"

#include <cerrno>
#include <cstdlib>

namespace pz {

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (What != Kind::Object) return nullptr;
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key) return &Items[i];
    return nullptr;
}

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

class Parser {
  public:
    explicit Parser(std::string_view t) : t_(t) {}

    std::optional<JsonValue> Document(std::string& error) {
        JsonValue v;
        if (!Value(v, 0)) {
            error = Where() + ": " + PrintableText(error_);
            return std::nullopt;
        }
        Blank();
        if (p_ != t_.size()) {
            error = Where() + ": text after the end of the document";
            return std::nullopt;
        }
        return v;
    }

  private:
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    std::string Where() const {
        int line = 1;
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
    bool Word(std::string_view w) {
        if (t_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        if (depth > 64) return Fail("nested too deeply");
        Blank();
        if (p_ >= t_.size()) return Fail("the document ends early");
        const char c = t_[p_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.What = JsonValue::Kind::String;
            return String(v.Text, &v.WideCharacter);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
        if (Word("true") || Word("false")) {
            v.What = JsonValue::Kind::Bool;
            v.Flag = t_[p_ - 1] == 'e' && t_[p_ - 2] == 'u';
            return true;
        }
        if (Word("null")) return true;
        return Fail(std::string("unexpected character '") + c + "'");
    }

    bool Object(JsonValue& v, int depth) {
        v.What = JsonValue::Kind::Object;
        ++p_;
        if (Take('}')) return true;
        for (;;) {
            Blank();
            std::string key;
            bool wide = false;
            if (p_ >= t_.size() || t_[p_] != '"' || !String(key, &wide)) return Fail("a key in quotes is expected");
            if (!Take(':')) return Fail("':' is expected after a key");
            for (const auto& k : v.Keys)
                if (k == key) return Fail("the key \"" + key + "\" is given twice");
            v.Keys.push_back(key);
            v.Items.emplace_back();
            if (!Value(v.Items.back(), depth + 1)) return false;
            if (Take('}')) return true;
            if (!Take(',')) return Fail("',' or '}' is expected");
        }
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

    bool String(std::string& out, bool* wide) {
        ++p_; // the opening quote
        while (p_ < t_.size()) {
            const char c = t_[p_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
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
                if (code > 0xFF) *wide = true;
                out += static_cast<char>(code & 0xFF);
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
        if (!digits) return Fail("a number without digits");
        if (fraction) {
            v.What = JsonValue::Kind::Fraction;
            return true;
        }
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
    Parser p(text);
    return p.Document(error);
}

} // namespace pz
