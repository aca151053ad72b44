// A small JSON writer for the command-line tool's machine-readable output.
#pragma once

#include <string>
#include <string_view>

namespace pz {

// The text as a JSON string literal. Valid UTF-8 passes through; any other
// byte is taken as the Latin-1 character of the same value.
std::string JsonString(std::string_view text);

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(long long number);
    JsonWriter& Value(int number) { return Value(static_cast<long long>(number)); }
    JsonWriter& Flag(bool on); // true or false
    JsonWriter& Field(std::string_view key, std::string_view text) { return Key(key).Value(text); }
    JsonWriter& Field(std::string_view key, const char* text) { return Key(key).Value(text); }
    JsonWriter& Field(std::string_view key, long long number) { return Key(key).Value(number); }
    JsonWriter& Field(std::string_view key, int number) { return Key(key).Value(number); }
    const std::string& Text() const { return out_; }

  private:
    void Separate();
    std::string out_;
    bool needComma_ = false;
};

} // namespace pz
