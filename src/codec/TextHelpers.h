// Small text conversions shared by the whole program: fixed-length record
// texts, DTMF digit forms, file names, numbers written and read with "."
// as the decimal point whatever the user's locale says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pz {

template <std::size_t N> using FixedText = std::array<char, N>;

// The value of a fixed-length field: trailing blanks removed, then cut
// before the first NUL character.
std::string TrimField(std::string_view text);

template <std::size_t N> std::string FieldValue(const FixedText<N>& field) {
    return TrimField(std::string_view(field.data(), N));
}

// Assigns a value to a fixed-length field: truncated when longer, blank
// padded on the right when shorter.
template <std::size_t N> void SetField(FixedText<N>& field, std::string_view value) {
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < value.size() ? value[i] : ' ';
}

// Stores the empty value the program writes: a NUL followed by blanks.
template <std::size_t N> void SetFieldEmpty(FixedText<N>& field) {
    field.fill(' ');
    field[0] = '\0';
}

template <std::size_t N> FixedText<N> MakeField(std::string_view value) {
    FixedText<N> f{};
    SetField(f, value);
    return f;
}

std::string DtmfToText(std::string_view radioForm);
std::string TextToDtmf(std::string_view userForm);

// The part of a path after its last separator ("\" or "/").
std::string FileNameOf(std::string_view path);

inline bool IsSet(int value) {
    return value != 0;
}

// A check box value from a stored flag: values above 1 count as clear.
inline int CheckFromFlag(int value) {
    return value > 1 ? 0 : (value < 0 ? 0 : value);
}

// True for a decimal number: optional blanks, an optional sign, digits with
// at most one ".", at least one digit, optional blanks. No exponent, no
// thousands separators; the decimal point is always ".".
bool IsNumeric(std::string_view text);

// The value of a text that IsNumeric accepts.
std::optional<double> ParseNumber(std::string_view text);

// Whole number conversion to a signed 16-bit value, rounding halves to even
// like the conversions of the settings files; nullopt when the text is not a
// number or out of range.
std::optional<int16_t> ParseInt16(std::string_view text);

// The nearest whole number, halves to even, held within +-9e15 (where a
// double still counts in ones) so that any number typed or read converts
// without overflow; beyond, the bound.
long long NearestWhole(double value);

// "#0.00000": at least one integer digit and exactly five decimals.
std::string FormatMHz(double value);

// The shortest plain decimal text of a number ("400", "399.995", "438.12").
std::string PlainNumberText(double value);

std::string TrimBlanks(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace pz
