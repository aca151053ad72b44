#include "cli/Json.h"

#include <cstdio>

namespace pz {

namespace {
// Length of a valid UTF-8 sequence starting at i, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // The lead byte picks the length. Each following byte must then have the form 10xxxxxx, and a
    // sequence that runs past the end gives 0.
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}
} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        char buf[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (std::size_t len = Utf8Length(text, i)) {
            out.append(text.substr(i, len));
            i += len - 1;
        } else {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
    }
    return out + "\"";
}

void JsonWriter::Separate() {
    if (needComma_) out_ += ',';
    needComma_ = false;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}
JsonWriter& JsonWriter::Key(std::string_view key) {
    // Key leaves needComma_ false after Separate, so the value that follows gets no comma before
    // it.
    Separate();
    out_ += JsonString(key);
    out_ += ':';
    return *this;
}
JsonWriter& JsonWriter::Value(std::string_view text) {
    Separate();
    out_ += JsonString(text);
    needComma_ = true;
    return *this;
}
JsonWriter& JsonWriter::Flag(bool on) {
    Separate();
    out_ += on ? "true" : "false";
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(long long number) {
    Separate();
    out_ += std::to_string(number);
    needComma_ = true;
    return *this;
}

} // namespace pz
