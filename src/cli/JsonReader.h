// A small JSON reader for the code-plug text form: objects keep their key
// order, numbers are whole numbers or marked as not whole, and strings are
// read as Unicode whose characters up to U+00FF are single bytes, whether
// escaped (\u00C4) or written as UTF-8 characters (so any byte can travel,
// and a file re-saved by a JSON tool reads the same).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct JsonValue {
    enum class Kind { Null, Bool, Integer, Fraction, String, Array, Object };
    Kind What = Kind::Null;
    bool Flag = false;
    long long Integer = 0;
    std::string Text;              // a string's bytes, or a number as written
    std::vector<JsonValue> Items;  // an array's entries, or an object's values
    std::vector<std::string> Keys; // an object's keys, in order, beside its values
    bool WideCharacter = false;    // a character above U+00FF was met
    bool BadUtf8 = false;          // the string's bytes are not UTF-8
    std::string Source;            // a string or number as it stands in the file

    const JsonValue* Find(std::string_view key) const;
};

// A text shown in a one-line message: anything not printable as \xNN.
std::string PrintableText(std::string_view text);
// The same, but UTF-8 characters are kept as they are.
std::string ShownUtf8(std::string_view text);

// The parsed document, or nullopt with the reason and the line in error. A
// UTF-8 byte-order mark at the start is skipped; UTF-16 text is refused as such.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

} // namespace pz
