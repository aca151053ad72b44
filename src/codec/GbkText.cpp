/*
 * Converts text between the radio's GBK bytes and UTF-8 through iconv. GbkToUtf8 and Utf8ToGbk are
 * plain conversions: the first replaces bad bytes and the second gives nothing on failure.
 * GbkShown and GbkStored form a pair for edit boxes. They keep bytes that are not a GBK character
 * by mapping each to a private-use character and back. Plain ASCII skips iconv.
 */
#include "codec/GbkText.h"

#include <iconv.h>

#include <cerrno>

namespace pz {

namespace {

// Runs iconv over the whole text; bad input either gets the replacement
// (when given) or ends the conversion with nothing.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text, const char* replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buf[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        // A full output buffer (E2BIG) still yields converted output. It is appended and the loop
        // continues with a fresh buffer.
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<std::size_t>(o - buf));
        // On any other error one input byte is replaced and skipped, and conversion resumes at the
        // next byte.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            if (!replacement) {
                iconv_close(cd);
                return std::nullopt;
            }
            out += replacement;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

bool PlainAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

constexpr char32_t kByteBase = 0xF700; // U+F780..U+F7FF stand for the bytes 0x80..0xFF

// Writes one, two or three bytes, enough for code points below 0x10000, which covers the
// private-use range used here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence that begins with this byte (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF cannot lead a sequence. They count as 1, which GbkStored
    // refuses.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

} // namespace

std::string GbkToUtf8(const std::string& bytes) {
    if (PlainAscii(bytes)) return bytes;
    // Convert with a replacement gives nothing only when iconv_open fails. Then each non-ASCII
    // byte becomes U+FFFD.
    if (auto out = Convert("UTF-8", "GBK", bytes, "\xEF\xBF\xBD")) return *out;
    // Without a converter only plain ASCII is trusted.
    std::string out;
    for (char c : bytes)
        out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view text) {
    if (PlainAscii(text)) return std::string(text);
    return Convert("GBK", "UTF-8", text, nullptr);
}

std::string GbkShown(const std::string& bytes) {
    std::string out;
    // ASCII bytes are copied. A byte pair is tried as one GBK character, and any other byte
    // becomes U+F700 plus the byte; byte 0x9A, for example, becomes U+F79A.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (i + 1 < bytes.size()) {
            // A GBK character counts only when it encodes back to the same two bytes.
            const std::string pair = bytes.substr(i, 2);
            if (auto text = Convert("UTF-8", "GBK", pair, nullptr); text && Utf8ToGbk(*text) == pair) {
                out += *text;
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, kByteBase + b);
        ++i;
    }
    return out;
}

// A three-byte sequence in U+F780 to U+F7FF turns back into its single byte. Every other character
// is encoded alone by Utf8ToGbk. A stray, truncated or GBK-less character gives nothing.
std::optional<std::string> GbkStored(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(b);
        if (n == 1 || i + n > utf8.size()) return std::nullopt;
        const std::string one = utf8.substr(i, n);
        if (n == 3) {
            // The code point is decoded only to test for the byte range; the continuation bytes
            // are not checked here.
            const char32_t c = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(one[1]) & 0x3F) << 6) |
                               (static_cast<unsigned char>(one[2]) & 0x3F);
            if (c >= kByteBase + 0x80 && c <= kByteBase + 0xFF) {
                out += static_cast<char>(c - kByteBase);
                i += n;
                continue;
            }
        }
        auto gbk = Utf8ToGbk(one);
        if (!gbk) return std::nullopt;
        out += *gbk;
        i += n;
    }
    return out;
}

} // namespace pz
