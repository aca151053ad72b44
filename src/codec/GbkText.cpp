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
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<std::size_t>(o - buf));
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

} // namespace

std::string GbkToUtf8(const std::string& bytes) {
    if (PlainAscii(bytes)) return bytes;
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

} // namespace pz
