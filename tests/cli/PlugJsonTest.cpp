/*
 * Checks the JSON form of a code-plug record. Random valid images, once exported and imported
 * again, must give the same bytes and the same text. Whole numbers written with a fraction or an
 * exponent must still load. Hand edits the record cannot hold must be refused with a one-line
 * message naming the key. RandomValidFile makes the inputs, and NumbersWrittenAs rewrites exported
 * text the way other tools might.
 */
#include <gtest/gtest.h>

#include <random>

#include "cli/PlugJson.h"
#include "codeplug/DatFile.h"
#include "codeplug/DatLayout.h"

using namespace pz;

namespace {

// Random bytes made into a valid record: a tag, a channel count, distinct
// channel numbers and a known band; every other byte as it falls.
DatImage RandomValidFile(std::mt19937& g) {
    DatImage img{};
    for (auto& b : img)
        b = static_cast<uint8_t>(g());
    CodePlugRecord p = DecodeCodePlug(img);
    SetField(p.FileTag, "V200");
    // g() % 130 gives 0..129 channels, and numbers holds 1..129 shuffled, so the first
    // ChannelCount entries are distinct.
    p.ChannelCount = static_cast<int16_t>(g() % 130);
    std::vector<int> numbers(129);
    for (int i = 0; i < 129; ++i)
        numbers[i] = i + 1;
    std::shuffle(numbers.begin(), numbers.end(), g);
    for (int i = 0; i < p.ChannelCount; ++i)
        p.Channels[i].Number = static_cast<int16_t>(numbers[i]);
    p.ModelInfo.BandCode = static_cast<int16_t>(g() % 9);
    // This is EXPECT, not ASSERT, because gtest's ASSERT needs a void function; a failure is still
    // reported.
    EXPECT_FALSE(RecordProblem(p).has_value());
    return EncodeCodePlug(p);
}

} // namespace

TEST(PlugJson, ExportThenImportGivesTheSameBytes) {
    // A fixed seed makes every run test the same 200 files.
    std::mt19937 g(2026);
    for (int round = 0; round < 200; ++round) {
        const DatImage original = RandomValidFile(g);
        const std::string text = ExportCodePlugJson(DecodeCodePlug(original));
        std::string error;
        auto back = ImportCodePlugJson(text, error);
        ASSERT_TRUE(back) << "round " << round << ": " << error;
        ASSERT_EQ(EncodeCodePlug(*back), original) << "round " << round;
        // Exporting the imported record again must give identical text, not only equal bytes.
        ASSERT_EQ(ExportCodePlugJson(*back), text) << "a stable text";
    }
}

// Every number outside the strings of a JSON text written in another form:
// how the number's digits are followed (".0" gives 5.0).
std::string NumbersWrittenAs(const std::string& text, const std::string& prefix, const std::string& suffix) {
    std::string out;
    bool inString = false;
    // Strings are copied unchanged. The character after a backslash is copied with it, so an
    // escaped quote does not end the string.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\') out += text[++i];
            inString = c != '"';
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            out += text.substr(i, end - i) + prefix + suffix;
            i = end - 1;
        } else {
            out += c;
            inString = c == '"';
        }
    }
    return out;
}

// Other JSON tools may write a whole number with a fraction or an exponent
// (5.0, 5e0, 50E-1): the value counts, not how it is written.
TEST(PlugJson, WholeNumbersWrittenAsOtherToolsWriteThem) {
    std::mt19937 g(11);
    const DatImage original = RandomValidFile(g);
    const std::string text = ExportCodePlugJson(DecodeCodePlug(original));
    for (auto [prefix, suffix] : {std::pair{".0", ""}, {"", "e0"}, {"0", "E-1"}, {".000", "e+0"}}) {
        const std::string resaved = NumbersWrittenAs(text, prefix, suffix);
        // Confirms the rewrite reached ChannelCount, so the import below really sees the new
        // forms.
        ASSERT_NE(resaved.find(std::string("\"ChannelCount\": ") +
                               std::to_string(DecodeCodePlug(original).ChannelCount) + prefix + suffix),
                  std::string::npos);
        std::string error;
        auto back = ImportCodePlugJson(resaved, error);
        ASSERT_TRUE(back) << prefix << suffix << ": " << error;
        EXPECT_EQ(EncodeCodePlug(*back), original) << prefix << suffix;
    }
}

TEST(PlugJson, HandEditedValuesTheRecordCannotHoldAreRefused) {
    std::mt19937 g(7);
    const std::string text = ExportCodePlugJson(DecodeCodePlug(RandomValidFile(g)));
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first match is replaced. Inserting a value followed by a new key keeps the JSON
        // well formed, because the old value moves to that key.
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Each case pairs an edited text with part of the expected message. The refused edits are:
    // out-of-range values and non-whole numbers (1.5, 15e-1, 1e400), an over-long tag, unknown or
    // missing keys, cut-off text, a non-object, UTF-16 input, and control characters, shown as
    // \x0A.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {edit("\"ChannelCount\": ", "\"ChannelCount\": 4000"), "ChannelCount: "},
        {edit("\"TxOffsetDir\": ", "\"TxOffsetDir\": 256, \"X\": "),
         "TxOffsetDir: 256 is not allowed; a whole number 0..255"},
        {edit("\"StepIndex\": ", "\"StepIndex\": 1.5, \"Y\": "), "OptFeatures.StepIndex: 1.5 is not allowed"},
        {edit("\"StepIndex\": ", "\"StepIndex\": 15e-1, \"Y\": "), "OptFeatures.StepIndex: 15e-1 is not allowed"},
        {edit("\"StepIndex\": ", "\"StepIndex\": 1e400, \"Y\": "), "OptFeatures.StepIndex: 1e400 is not allowed"},
        {edit("\"FileTag\": \"V200\"", "\"FileTag\": \"V2000\""),
         "FileTag: \"V2000\" is not allowed; a text of up to 4 bytes"},
        {edit("\"FileTag\": \"V200\"", "\"FileTag\": \"\\u0100\""), "FileTag"},
        {edit("\"AlarmKey\"", "\"Extra\": 1, \"AlarmKey\""), "OptFeatures.Extra: unknown key"},
        {edit("\"Format\": \"pzcps code-plug\",", ""), "Format: must be"},
        {edit("\"FileTag\": \"V200\",", ""), "FileTag is missing"},
        {"{\"Format\": \"pzcps code-plug\", ", "line 1"},
        {"[1, 2]", "not a JSON object"},
        {std::string("\xFF\xFE{\0", 4), "the file is UTF-16 text: save it as UTF-8"},
        {"{\"Format\": \"\\\n\"}", "unknown escape \\\\x0A"},
        {edit("\"AlarmKey\"", "\"Line\\nBreak\": 1, \"AlarmKey\""), "OptFeatures.Line\\x0ABreak: unknown key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ImportCodePlugJson(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.says << " | " << error;
        // Every message must be one line, even when the key itself holds a newline.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}
