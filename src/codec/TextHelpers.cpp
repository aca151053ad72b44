/*
 * Provides the program's shared text conversions: trimming fixed-length fields, mapping DTMF
 * digits between the radio form and the user form, taking file names from paths, and reading and
 * writing decimal numbers. Reading a number goes IsNumeric, then TrimBlanks, then std::from_chars,
 * so IsNumeric alone decides which texts count as numbers, and "." is the decimal point in every
 * locale. Writing goes through FixedDecimals and std::to_chars, and FormatMHz and PlainNumberText
 * shape that text afterwards. None of these functions keeps any state.
 */
#include "codec/TextHelpers.h"

#include <limits>

#include <charconv>
#include <cmath>

namespace pz {

// Trailing blanks are cut first, then everything from the first NUL. "AB\0  " gives "AB", and the
// empty form that SetFieldEmpty writes (a NUL followed by blanks) gives "".
std::string TrimField(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    std::string_view v = text.substr(0, end);
    std::size_t nul = v.find('\0');
    if (nul != std::string_view::npos) v = v.substr(0, nul);
    return std::string(v);
}

// 'E' becomes '*' and 'F' becomes '#', and TextToDtmf does the reverse, so "12E" and "12*" map to
// each other. Every other character passes unchanged.
std::string DtmfToText(std::string_view radioForm) {
    std::string out(radioForm);
    for (char& c : out) {
        if (c == 'E')
            c = '*';
        else if (c == 'F')
            c = '#';
    }
    return out;
}

std::string TextToDtmf(std::string_view userForm) {
    std::string out(userForm);
    for (char& c : out) {
        if (c == '*')
            c = 'E';
        else if (c == '#')
            c = 'F';
    }
    return out;
}

std::string FileNameOf(std::string_view path) {
    // Either separator counts wherever it appears: "a/b\\c.dat" gives "c.dat". A path that ends in
    // a separator gives an empty name.
    std::size_t pos = path.find_last_of("\\/");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

// The walk goes blanks, sign, digits and one point, then blanks, and it accepts only if it reaches
// the end having seen a digit. "-.5" passes, while ".", "+" and "1.2.3" fail.
bool IsNumeric(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0, points = 0;
    while (i < n) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && points == 0)
            ++points;
        else
            break;
        ++i;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    return i == n && digits > 0;
}

std::optional<double> ParseNumber(std::string_view text) {
    if (!IsNumeric(text)) return std::nullopt;
    std::string t = TrimBlanks(text);
    // from_chars ignores the locale: "." is always the decimal point, even
    // when a toolkit has switched the process to the user's locale.
    const char* first = t.data();
    const char* last = t.data() + t.size();
    bool negative = false;
    // The sign is removed before from_chars and put back at the end, so a leading "+" is handled
    // the same way as "-".
    if (first != last && (*first == '+' || *first == '-')) negative = *first++ == '-';
    std::string digits(first, last);
    // IsNumeric allows a bare point at either end, so "12." is reduced to "12" and ".5" is
    // extended to "0.5" before parsing.
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    if (!digits.empty() && digits.front() == '.') digits.insert(digits.begin(), '0');
    double value = 0.0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    // A number too large for a double is still a number: the largest one.
    if (ec == std::errc::result_out_of_range && end == digits.data() + digits.size())
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    // Any other error, or characters left unread, gives nullopt.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int16_t> ParseInt16(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) return std::nullopt;
    // With the default rounding mode, halves go to even: "2.5" gives 2 and "3.5" gives 4. The
    // range test uses the rounded value, so "32767.4" gives 32767 while "32767.6" gives nullopt.
    double r = std::nearbyint(*v);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

namespace {
std::string FixedDecimals(double value, int decimals) {
    // NaN and infinities are written as zero.
    if (!std::isfinite(value)) value = 0.0;
    // Room for the largest double written out in full: a huge number typed
    // by the user stays huge, so it is limited to the upper band edge.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
} // namespace

long long NearestWhole(double value) {
    constexpr double kBound = 9e15;
    // The tests are written negated so that NaN fails both and lands on the upper bound, as does
    // 1e300: both give 9000000000000000.
    if (!(value < kBound)) return static_cast<long long>(kBound); // also NaN
    if (!(value > -kBound)) return -static_cast<long long>(kBound);
    return static_cast<long long>(std::nearbyint(value));
}

std::string FormatMHz(double value) {
    std::string s = FixedDecimals(value, 5);
    // A tiny negative value such as -0.000001 rounds to "-0.00000" and is shown without its sign.
    if (s == "-0.00000") s = "0.00000";
    return s;
}

std::string PlainNumberText(double value) {
    // Example: 399.995 is written "399.9950000000" and reduced to "399.995"; 400 is written
    // "400.0000000000" and reduced to "400".
    std::string s = FixedDecimals(value, 10);
    // Round away representation noise beyond ten decimals, then drop zeros.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // -1e-12 is written "-0.0000000000", stripped to "-0", and shown as "0".
    if (s == "-0") s = "0";
    return s;
}

std::string TrimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    // Blanks, tabs, CR and LF are removed at both ends, unlike TrimField, which removes only
    // trailing spaces and cuts at a NUL.
    while (b < e && (IsBlank(text[b]) || text[b] == '\r' || text[b] == '\n'))
        ++b;
    while (e > b && (IsBlank(text[e - 1]) || text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first. Only ASCII letters fold, so all other bytes must match
    // exactly.
    return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

} // namespace pz
