// A small JSON reader for the code-plug text form: objects keep their key
// order, numbers are whole numbers or marked as not whole, and a string's
// \u escapes up to \u00FF are single bytes (so any byte can travel).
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
    bool WideCharacter = false;    // a \u escape above \u00FF was met

    const JsonValue* Find(std::string_view key) const;
};

// A text shown in a one-line message: anything not printable as \xNN.
std::string PrintableText(std::string_view text);

// The parsed document, or nullopt with the reason and the line in error.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

} // namespace pz
