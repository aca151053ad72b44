/*
 * Translates between the session's document and the radio's byte image. EncodeDocument lays
 * channels, FM presets, test frequencies, options, DTMF settings and messages into fixed
 * addresses, and DecodeDocument reads them back into the document. The bit-field tables for
 * channel flags, DTMF settings and options are walked by the encoder, the decoder and
 * BuildImageFields alike, and BuildImageFields uses them to name bits for image comparison.
 * Frequencies are stored as counts of channel steps, digits as packed nibbles, and texts as one
 * byte per character. StoreBlock files received blocks into the image or the info image, and
 * DecodeRadioInfo reads the info image.
 */
#include "link/MemoryMap.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "channels/ChannelTable.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"
#include "session/Session.h"

namespace pz {

namespace {

// Channel records take 16 bytes each from 0x0000. Then come the channel and scan bitmaps (16 bytes
// each), the VFO record and its ID, and the ID records at 16 bytes per channel.
constexpr int kChannelBitmap = 0x0800, kScanBitmap = 0x0810, kVfoRecord = 0x0820, kVfoId = 0x0830, kIdRecords = 0x0840,
              kFmBitmap = 0x1040, kFmCurrent = 0x1050, kFmPresets = 0x1060, kPowerOnText = 0x10B0,
              kSpecialCodes = 0x10C0, kMemoryCodes = 0x1100, kOptions = 0x1200, kDtmfBytes = 0x1210,
              kTestFreqs = 0x1220, kMessage = 0x12A0, kModel = kImageModel;

// Any character that is not a hexadecimal digit counts as 0, which is how the '\0' padding of an
// ID code becomes zero nibbles.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Digits two to a byte, first in the high nibble; an odd count gets a '0'.
void WritePacked(RadioImage& img, int at, std::string digits) {
    // For example, "12345" becomes "123450" and is written as 12 34 50.
    if (digits.size() % 2) digits += '0';
    for (std::size_t i = 0; i < digits.size(); i += 2)
        img[at + i / 2] = static_cast<uint8_t>((HexValue(digits[i]) << 4) | HexValue(digits[i + 1]));
}

// Each byte gives two uppercase hexadecimal digits, high nibble first, so a byte of 0xFF reads as
// "FF".
std::string ReadPacked(const uint8_t* bytes, int count) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

void WriteBcd(RadioImage& img, int at, std::string digits) {
    // Always writes four bytes. Shorter digits are padded with '0' on the right and longer ones
    // are cut to eight, so "14625" is stored as 14 62 50 00.
    while (digits.size() < 8)
        digits += '0';
    WritePacked(img, at, digits.substr(0, 8));
}

// A text one byte per character, the bytes after its end 0x00.
void WriteText(RadioImage& img, int at, const std::string& text, int size) {
    // A text longer than size is cut to size.
    for (int i = 0; i < size; ++i)
        img[at + i] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0x00;
}

std::string ReadText(const uint8_t* bytes, int size) {
    std::string out;
    // Reading ends at 0x00 or 0xFF, so bytes left at 0xFF give an empty text.
    for (int i = 0; i < size && bytes[i] != 0x00 && bytes[i] != 0xFF; ++i)
        out += static_cast<char>(bytes[i]);
    return out;
}

// Writes a count big-endian in width bytes, and a negative count becomes 0. For example, 29250 is
// 0x7242 and fills three bytes as 00 72 42.
void WriteCount(RadioImage& img, int at, long long count, int width) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llX", count < 0 ? 0LL : count);
    std::string h = hex;
    // A count wider than its field keeps its leading hexadecimal digits.
    if (static_cast<int>(h.size()) > width * 2) h = h.substr(0, width * 2);
    unsigned long long v = std::stoull(h, nullptr, 16);
    for (int i = width - 1; i >= 0; --i) {
        img[at + i] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

// Reads width bytes big-endian, the reverse of WriteCount for counts that fit.
long long ReadCount(const uint8_t* bytes, int width) {
    long long v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

long long StoredValue(const std::string& digits) {
    // Empty texts, all-F texts (eight or seven digits) and non-numeric texts store as 0. Any other
    // text is rounded to a whole number.
    if (digits.empty() || digits == "FFFFFFFF" || digits == "FFFFFFF" || !IsNumeric(digits)) return 0;
    return NearestWhole(*ParseNumber(digits));
}

// Masks value to width bits, then shifts it, so Bits(3, 2, 4) is 0x30. Field reverses this, so
// Field(0x30, 2, 4) is 3.
uint8_t Bits(int value, int width, int shift) {
    return static_cast<uint8_t>((static_cast<unsigned>(value) & ((1u << width) - 1)) << shift);
}
int16_t Field(uint8_t byte, int width, int shift) {
    return static_cast<int16_t>((byte >> shift) & ((1 << width) - 1));
}

// Channel n's bit is bit (n - 1) % 8 of byte (n - 1) / 8, so channel 10 is byte 1, bit 1. The
// encoder leaves both bitmaps at 0xFF and toggles bits clear, so a clear bit marks a channel as
// present or as scanned.
bool BitClear(const RadioImage& img, int base, int n) {
    return ((img[base + (n - 1) / 8] >> ((n - 1) % 8)) & 1) == 0;
}
void ToggleBit(RadioImage& img, int base, int n) {
    img[base + (n - 1) / 8] ^= static_cast<uint8_t>(1 << ((n - 1) % 8));
}

// Tones above 166 are the inverted ones. They are folded into one byte and flagged in byte 7 or 8.
// For example, 170 becomes 170 % 166 + 50 = 54, and DecodeDocument adds 116 back to a flagged byte
// above 50, giving 170.
uint8_t ToneByte(int tone) {
    return static_cast<uint8_t>(tone >= 167 ? tone % 166 + 50 : tone);
}

// The flag bytes 7..9 of a channel record: every member once, as (byte,
// width, shift), walked by the encoder and the decoder alike. Bit 7 of bytes
// 7 and 8 marks an inverted DCS tone, and bits 5..4 of byte 8 hold the
// offset's direction (a byte of the record, not an integer).
struct ChannelBits {
    int16_t ChannelRecord::*Member;
    int Byte, Width, Shift;
    const char* Name;
};
constexpr ChannelBits kChannelBits[] = {
    {&ChannelRecord::RxStepKind, 7, 1, 6, "RxStepKind"},   {&ChannelRecord::TxStepKind, 7, 1, 5, "TxStepKind"},
    {&ChannelRecord::Scramble, 7, 1, 4, "Scramble"},       {&ChannelRecord::BusyLock, 7, 2, 2, "BusyLock"},
    {&ChannelRecord::RevTalkMode, 7, 1, 1, "RevTalkMode"}, {&ChannelRecord::TxInhibit, 7, 1, 0, "TxInhibit"},
    {&ChannelRecord::Talkaround, 8, 1, 6, "Talkaround"},   {&ChannelRecord::PttId, 8, 2, 2, "PttId"},
    {&ChannelRecord::Whisper, 8, 1, 1, "Whisper"},         {&ChannelRecord::SignalLogic, 8, 1, 0, "SignalLogic"},
    {&ChannelRecord::Spacing, 9, 2, 6, "Spacing"},         {&ChannelRecord::OptSignal, 9, 2, 4, "OptSignal"},
    {&ChannelRecord::Compander, 9, 1, 3, "Compander"},     {&ChannelRecord::Reverse, 9, 1, 2, "Reverse"},
    {&ChannelRecord::TxPower, 9, 2, 0, "TxPower"},
};
constexpr int kInvertedBit = 7;
constexpr int kOffsetDirByte = 8, kOffsetDirShift = 4;

// Writes one channel's record, ID record and bitmap bits into an image whose bitmaps start at 0xFF
// and whose records start at zero. Numbers 1 to 128 are memory channels. Higher numbers up to
// kVfoNumber use the VFO record and ID, which have no bitmap bit and no name.
void EncodeChannel(Session& s, RadioImage& img, ChannelRecord& ch) {
    const int n = ch.Number;
    if (n < 1 || n > kVfoNumber) return;
    const std::string rx = FieldValue(ch.RxFreq);
    // Only a memory channel with a receive frequency is marked present. A channel without one
    // keeps its set bit and reads back as absent.
    if (n <= 128 && !rx.empty() && rx != "FFFFFFFF") {
        ToggleBit(img, kChannelBitmap, n);
        if (ch.ScanSkip == 0) ToggleBit(img, kScanBitmap, n);
    }
    // ID code.
    const int idAt = n <= 128 ? kIdRecords + 16 * (n - 1) : kVfoId;
    std::string id = FieldValue(ch.IdCode);
    // The ID code is cut to ten digits and padded to three with '\0', which packs as zero nibbles.
    if (id.size() > 10) id.resize(10);
    while (id.size() < 3)
        id += '\0';
    WritePacked(img, idAt, id);
    // The length byte sits eight bytes into the ID record. With DTMF signalling set to 1, it is
    // always 3.
    img[idAt + 8] = static_cast<uint8_t>(s.doc.CodePlug.Features.Dtmf.DtmfSignal == 1 ? 3 : id.size());
    // Channel record.
    if (ch.RxStepKind > 1) ch.RxStepKind = 0;
    if (ch.TxStepKind > 1) ch.TxStepKind = 0;
    const int at = n <= 128 ? 16 * (n - 1) : kVfoRecord;
    // Frequencies go in as step counts. A receive frequency of 14625000 with step kind 0 is
    // 14625000 / 500 = 29250 steps, stored in three bytes.
    WriteCount(img, at, StepCount(StoredValue(rx), ch.RxStepKind), 3);
    WriteCount(img, at + 3, StepCount(StoredValue(FieldValue(ch.TxOffset)), ch.TxStepKind), 2);
    img[at + 5] = ToneByte(ch.RxTone);
    img[at + 6] = ToneByte(ch.TxTone);
    // Bytes 7 and 8 are assigned first, with the inversion flags and the offset direction, and
    // byte 9 is cleared, because the table loop below only ORs bits in.
    img[at + 7] = Bits(ch.RxTone > 166, 1, kInvertedBit);
    img[at + 8] = Bits(ch.TxTone > 166, 1, kInvertedBit) | Bits(ch.TxOffsetDir, 2, kOffsetDirShift);
    img[at + 9] = 0;
    for (const auto& f : kChannelBits)
        img[at + f.Byte] |= Bits(ch.*(f.Member), f.Width, f.Shift);
    img[at + 10] = static_cast<uint8_t>(ch.AutoDialMem);
    if (n <= 128) WriteText(img, at + 11, FieldValue(ch.Name), 5);
}

// The DTMF block's eight bytes: every member once, as (byte, width, shift),
// walked by the encoder and the decoder alike.
struct DtmfBits {
    int16_t DtmfSettings::*Member;
    int Byte, Width, Shift;
    const char* Name;
};
constexpr DtmfBits kDtmfBits[] = {
    {&DtmfSettings::DtmfRate, 0, 8, 0, "DtmfRate"},
    {&DtmfSettings::FirstDigitTime, 1, 8, 0, "FirstDigitTime"},
    {&DtmfSettings::FirstDigitDelay, 2, 8, 0, "FirstDigitDelay"},
    {&DtmfSettings::StarHashTime, 3, 8, 0, "StarHashTime"},
    {&DtmfSettings::DKeySet, 4, 8, 0, "DKeySet"},
    {&DtmfSettings::SideTone, 5, 1, 7, "SideTone"},
    {&DtmfSettings::DtmfSignal, 5, 1, 6, "DtmfSignal"},
    {&DtmfSettings::CallAlert, 5, 2, 4, "CallAlert"},
    {&DtmfSettings::AutoAnswer, 5, 2, 0, "AutoAnswer"},
    {&DtmfSettings::MiddleCode, 6, 4, 4, "MiddleCode"},
    {&DtmfSettings::GroupCode, 6, 4, 0, "GroupCode"},
    {&DtmfSettings::AutoResetTime, 7, 8, 0, "AutoResetTime"},
};
constexpr int kDtmfByteCount = 8;
// A DTMF code: its digits packed two to a byte, then its length.
constexpr int kCodeLengthByte = 8;

int16_t DtmfValue(const RadioImage& img, const DtmfBits& f) {
    return Field(img[kDtmfBytes + f.Byte], f.Width, f.Shift);
}

void EncodeDtmfCode(RadioImage& img, int at, const DtmfCode& code) {
    // A length outside 0..16 is written as 0. The digits are padded with '0' or cut to that
    // length, so the digit bytes and the length byte agree. An odd length leaves a zero nibble at
    // the end.
    const int length = code.Length > 16 || code.Length < 0 ? 0 : code.Length;
    std::string digits = TextToDtmf(FieldValue(code.Digits));
    while (static_cast<int>(digits.size()) < length)
        digits += '0';
    digits.resize(length);
    img[at + kCodeLengthByte] = static_cast<uint8_t>(length);
    WritePacked(img, at, digits);
}

DtmfCode DecodeDtmfCode(const RadioImage& img, int at) {
    DtmfCode code;
    // A length byte above 16 reads as an empty code. (count + 1) / 2 bytes are unpacked, and the
    // extra nibble of an odd count is dropped.
    int count = img[at + kCodeLengthByte];
    if (count > 16) count = 0;
    std::string digits = DtmfToText(ReadPacked(&img[at], (count + 1) / 2).substr(0, count));
    code.Length = static_cast<int16_t>(count);
    SetField(code.Digits, digits + '\0');
    return code;
}

void EncodeDtmf(RadioImage& img, const DtmfSettings& d) {
    // The eight setting bytes are cleared first because the table only ORs bits in. Each special
    // code and each memory code takes a 16-byte slot.
    for (int i = 0; i < kDtmfByteCount; ++i)
        img[kDtmfBytes + i] = 0;
    for (const auto& f : kDtmfBits)
        img[kDtmfBytes + f.Byte] |= Bits(d.*(f.Member), f.Width, f.Shift);
    for (int i = 0; i < kDtmfSpecialCount; ++i)
        EncodeDtmfCode(img, kSpecialCodes + 16 * i, d.Special[i]);
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        EncodeDtmfCode(img, kMemoryCodes + 16 * i, d.Codes[i]);
}

void DecodeDtmf(const RadioImage& img, DtmfSettings& d) {
    for (const auto& f : kDtmfBits)
        d.*(f.Member) = DtmfValue(img, f);
    for (int i = 0; i < kDtmfSpecialCount; ++i)
        d.Special[i] = DecodeDtmfCode(img, kSpecialCodes + 16 * i);
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        d.Codes[i] = DecodeDtmfCode(img, kMemoryCodes + 16 * i);
}

// The DTMF signalling setting alone (it decides how long the ID codes are).
int16_t DecodeDtmfSignal(const RadioImage& img) {
    // Walks the table rather than repeating the DtmfSignal entry's byte, width and shift.
    for (const auto& f : kDtmfBits)
        if (f.Member == &DtmfSettings::DtmfSignal) return DtmfValue(img, f);
    return 0;
}

// The FM presets: a bitmap with a set bit for each empty preset, then each
// preset's frequency as eight packed digits; the radio's current FM
// frequency is always written as 90.5 MHz.
constexpr int kFmBitmapBytes = 16, kFmPresetBytes = 4;
constexpr const char* kFmCurrentDigits = "09050000";

void EncodeFmPresets(RadioImage& img, const CodePlugRecord& plug) {
    // All 16 bitmap bytes start at 0xFF, and each preset in use clears its bit. A preset in use
    // with an empty frequency keeps the zero bytes that EncodeDocument left.
    for (int a = kFmBitmap; a < kFmBitmap + kFmBitmapBytes; ++a)
        img[a] = 0xFF;
    for (int k = 0; k < kFmPresetCount; ++k) {
        const FmPreset& fm = plug.FmPresets[k];
        if (fm.EmptyFlag != 0) continue;
        img[kFmBitmap + k / 8] &= static_cast<uint8_t>(~(1 << (k % 8)));
        const std::string freq = FieldValue(fm.Freq);
        if (!freq.empty()) WriteBcd(img, kFmPresets + kFmPresetBytes * k, freq);
    }
    WriteBcd(img, kFmCurrent, kFmCurrentDigits);
}

void DecodeFmPresets(const RadioImage& img, CodePlugRecord& plug) {
    // Every preset's frequency is read, empty or not, and its empty flag is taken straight from
    // its bitmap bit.
    for (int k = 0; k < kFmPresetCount; ++k) {
        plug.FmPresets[k].EmptyFlag = static_cast<int16_t>((img[kFmBitmap + k / 8] >> (k % 8)) & 1);
        SetField(plug.FmPresets[k].Freq, ReadPacked(&img[kFmPresets + kFmPresetBytes * k], kFmPresetBytes));
    }
}

// The options block in the radio: every member once, as (byte, width, shift),
// walked by the encoder and by the decoder alike. A bias is added on the way
// out and taken off on the way in (the radio counts the volume from 1).
struct OptionBits {
    int16_t OptFeatures::*Member;
    int Byte, Width, Shift, Bias;
    const char* Name;
};
constexpr OptionBits kOptionBits[] = {
    {&OptFeatures::StepIndex, 0, 4, 0, 0, "StepIndex"},
    {&OptFeatures::SqlLevel, 0, 4, 4, 0, "SqlLevel"},
    {&OptFeatures::PriorityCh, 1, 8, 0, 0, "PriorityCh"},
    {&OptFeatures::ChDispMode, 2, 2, 6, 0, "ChDispMode"},
    {&OptFeatures::ScreenColor, 2, 2, 4, 0, "ScreenColor"},
    {&OptFeatures::Backlight, 2, 2, 2, 0, "Backlight"},
    {&OptFeatures::BatterySave, 2, 2, 0, 0, "BatterySave"},
    {&OptFeatures::InitOperation, 3, 1, 7, 0, "InitOperation"},
    {&OptFeatures::VoxProhibit, 3, 1, 6, 0, "VoxProhibit"},
    {&OptFeatures::VoicePrompt, 3, 2, 4, 0, "VoicePrompt"},
    {&OptFeatures::KeyBeep, 3, 1, 3, 0, "KeyBeep"},
    {&OptFeatures::BeepVolume, 3, 3, 0, 1, "BeepVolume"},
    {&OptFeatures::Reserved22, 4, 1, 7, 0, "Reserved22"},
    {&OptFeatures::VoxTone, 4, 1, 6, 0, "VoxTone"},
    {&OptFeatures::PowerOnDisp, 4, 2, 4, 0, "PowerOnDisp"},
    {&OptFeatures::FactoryDebug, 4, 1, 2, 0, "FactoryDebug"},
    {&OptFeatures::Whisper, 4, 1, 1, 0, "Whisper"},
    {&OptFeatures::NoSigTailElim, 4, 1, 0, 0, "NoSigTailElim"},
    {&OptFeatures::RadioWorkMode, 5, 1, 7, 0, "RadioWorkMode"},
    {&OptFeatures::FmWorkMode, 5, 1, 6, 0, "FmWorkMode"},
    {&OptFeatures::CtcssTailMode, 5, 2, 4, 0, "CtcssTailMode"},
    {&OptFeatures::FmRadio, 5, 1, 3, 0, "FmRadio"},
    {&OptFeatures::ChDispOption, 5, 1, 2, 0, "ChDispOption"},
    {&OptFeatures::ReverseFreqSet, 5, 2, 0, 0, "ReverseFreqSet"},
    {&OptFeatures::CurUhfCh, 6, 8, 0, 0, "CurUhfCh"},
    {&OptFeatures::CurFmCh, 7, 8, 0, 0, "CurFmCh"},
    {&OptFeatures::AlarmKey, 9, 1, 7, 0, "AlarmKey"},
    {&OptFeatures::ScanPause, 9, 2, 4, 0, "ScanPause"},
    {&OptFeatures::TotPreAlert, 9, 4, 0, 0, "TotPreAlert"},
    {&OptFeatures::TotRekey, 10, 8, 0, 0, "TotRekey"},
    {&OptFeatures::TotReset, 11, 8, 0, 0, "TotReset"},
    {&OptFeatures::Pf1Long, 12, 4, 4, 0, "Pf1Long"},
    {&OptFeatures::Pf1Short, 12, 4, 0, 0, "Pf1Short"},
    {&OptFeatures::VoxDelay, 13, 4, 4, 0, "VoxDelay"},
    {&OptFeatures::VoxLevel, 13, 4, 0, 0, "VoxLevel"},
    {&OptFeatures::Pf2Key, 14, 8, 0, 0, "Pf2Key"},
};
constexpr int kOptionsTot = 8;           // the time-out timer, in seconds (the block counts steps of 15)
constexpr int kOptionsFixedBit = 4;      // byte 4 bit 3 is always set
constexpr int kOptionsPf1 = 12;          // a PZ640K's PF1 key is fixed
constexpr uint8_t kPz640kPf1Byte = 0x14; // monitor on a long press, talkaround on a short one
constexpr int kOptionsPf2 = 14;

void EncodeOptions(Session& s, RadioImage& img) {
    const OptFeatures& o = s.doc.CodePlug.Features.OptFeatures;
    const int b = kOptions;
    // The 15 bytes from 0x1200 are cleared because the table only ORs bits in. The PF1 byte of a
    // PZ640K is replaced after the table, so the document's PF1 settings do not reach that radio.
    for (int i = 0; i < 15; ++i)
        img[b + i] = 0;
    for (const auto& f : kOptionBits)
        img[b + f.Byte] |= Bits(o.*(f.Member) + f.Bias, f.Width, f.Shift);
    img[b + kOptionsFixedBit] |= Bits(1, 1, 3);
    // A Tot of 4 is stored as 60; DecodeOptions divides by 15 and rounds, giving 4 again.
    img[b + kOptionsTot] = static_cast<uint8_t>(o.Tot * 15);
    if (s.band().PlatformName == "PZ640K") img[b + kOptionsPf1] = kPz640kPf1Byte;
    std::string text = FieldValue(o.PowerOnText);
    // Padded with blanks, not zeros, and cut to twelve characters.
    text.resize(12, ' ');
    WriteText(img, kPowerOnText, text, 12);
}

void DecodeOptions(Session& s, const RadioImage& img) {
    OptFeatures& o = s.doc.CodePlug.Features.OptFeatures;
    const int b = kOptions;
    for (const auto& f : kOptionBits)
        o.*(f.Member) = static_cast<int16_t>(Field(img[b + f.Byte], f.Width, f.Shift) - f.Bias);
    o.Tot = static_cast<int16_t>(std::nearbyint(img[b + kOptionsTot] / 15.0));
    // The PF2 key is written whole and read from bit 0.
    o.Pf2Key = Field(img[b + kOptionsPf2], 1, 0);
    // The power-on text is copied as its twelve raw bytes, blanks and all.
    for (int i = 0; i < 12; ++i)
        o.PowerOnText[i] = static_cast<char>(img[kPowerOnText + i]);
}

} // namespace

namespace {

uint8_t Mask(int width, int shift) {
    return static_cast<uint8_t>(((1u << width) - 1) << shift);
}

// The name of every bit of the image a field holds, built once from the
// same tables and addresses the encoder walks.
std::vector<std::vector<ImageField>> BuildImageFields() {
    std::vector<std::vector<ImageField>> at(kRadioImageSize);
    auto add = [&](int address, uint8_t bits, const std::string& name) { at[address].push_back({bits, name}); };
    auto whole = [&](int first, int count, const std::string& name) {
        for (int a = first; a < first + count; ++a)
            add(a, 0xFF, name);
    };
    for (int n = 1; n <= kVfoNumber; ++n) {
        const std::string channel = n <= 128 ? "Channels[" + std::to_string(n) + "]" : "VFO";
        const std::string p = channel + ".";
        const int r = n <= 128 ? 16 * (n - 1) : kVfoRecord;
        whole(r, 3, p + "RxFreq");
        whole(r + 3, 2, p + "TxOffset");
        add(r + 5, 0xFF, p + "RxTone");
        add(r + 6, 0xFF, p + "TxTone");
        // An inverted tone's flag bit belongs to the tone it marks, so a changed inversion shows
        // as a change of RxTone or TxTone.
        add(r + 7, Mask(1, kInvertedBit), p + "RxTone");
        add(r + 8, Mask(1, kInvertedBit), p + "TxTone");
        add(r + kOffsetDirByte, Mask(2, kOffsetDirShift), p + "TxOffsetDir");
        for (const auto& f : kChannelBits)
            add(r + f.Byte, Mask(f.Width, f.Shift), p + f.Name);
        add(r + 10, 0xFF, p + "AutoDialMem");
        if (n <= 128) {
            whole(r + 11, 5, p + "Name");
            const uint8_t bit = static_cast<uint8_t>(1 << ((n - 1) % 8));
            add(kChannelBitmap + (n - 1) / 8, bit, channel);
            add(kScanBitmap + (n - 1) / 8, bit, p + "ScanSkip");
        }
        const int id = n <= 128 ? kIdRecords + 16 * (n - 1) : kVfoId;
        // Five bytes of packed digits plus the length byte at offset 8; bytes 5..7 of the ID
        // record belong to no field.
        whole(id, 5, p + "IdCode");
        add(id + 8, 0xFF, p + "IdCode");
    }
    for (int k = 0; k < kFmPresetCount; ++k) {
        const std::string name = "FmPresets." + std::to_string(k + 1);
        add(kFmBitmap + k / 8, static_cast<uint8_t>(1 << (k % 8)), name);
        whole(kFmPresets + kFmPresetBytes * k, kFmPresetBytes, name);
    }
    whole(kFmCurrent, 4, "FmCurrentFreq");
    whole(kPowerOnText, 12, "OptFeatures.PowerOnText");
    auto code = [&](int first, const std::string& name) {
        whole(first, 8, name);
        add(first + kCodeLengthByte, 0xFF, name);
    };
    for (int i = 0; i < kDtmfSpecialCount; ++i)
        code(kSpecialCodes + 16 * i, "Dtmf.Special." + std::to_string(i + 1));
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        code(kMemoryCodes + 16 * i, "Dtmf.Codes." + std::to_string(i + 1));
    for (const auto& f : kOptionBits)
        add(kOptions + f.Byte, Mask(f.Width, f.Shift), std::string("OptFeatures.") + f.Name);
    add(kOptions + kOptionsTot, 0xFF, "OptFeatures.Tot");
    for (const auto& f : kDtmfBits)
        add(kDtmfBytes + f.Byte, Mask(f.Width, f.Shift), std::string("Dtmf.") + f.Name);
    for (int k = 0; k < 16; ++k)
        whole(kTestFreqs + 8 * k, 8, "TestFreqs." + std::to_string(k + 1));
    for (int i = 0; i < 4; ++i)
        whole(kMessage + 16 * i, 16, "EmbMsg.Line." + std::to_string(i + 1));
    whole(kImageModel, 7, "Model");
    add(kImageBandCode, 0xFF, "Band");
    whole(kImageVersion, 4, "Version");
    add(kImageFeatures, 0xFF, "FeatureBits");
    return at;
}

} // namespace

// Built once, on the first call. An address outside the image has no fields.
const std::vector<ImageField>& ImageFieldsAt(int address) {
    static const std::vector<std::vector<ImageField>> fields = BuildImageFields();
    static const std::vector<ImageField> none;
    return address >= 0 && address < kRadioImageSize ? fields[static_cast<std::size_t>(address)] : none;
}

long long StepCount(long long tenHz, int stepKind) {
    // Rounds the frequency to the nearest whole number of steps of 625 (step kind 1) or 500 (step
    // kind 0). For example, 14625300 with kind 0 is 29250.6, so 29251 steps.
    return NearestWhole(static_cast<double>(tenHz) / (stepKind ? 625.0 : 500.0));
}

void EncodeDocument(Session& s, RadioImage& img) {
    // Starts with 0xFF everywhere, then zeros the channel records and the range from the VFO
    // record to 0x12DF. The two bitmaps at 0x0800..0x081F and the bytes from 0x12E0 on therefore
    // start at 0xFF.
    img.fill(0xFF);
    auto& plug = s.doc.CodePlug;
    for (int a = 0; a < 0x0800; ++a)
        img[a] = 0x00;
    for (int a = 0x0820; a <= 0x12DF; ++a)
        img[a] = 0x00;
    // Only the first UsedChannels entries are written. The others leave their records at zero and
    // their bits set, so they read back as absent.
    for (int i = 0; i < UsedChannels(plug); ++i)
        EncodeChannel(s, img, plug.Channels[i]);
    EncodeFmPresets(img, plug);
    for (int k = 0; k < 16; ++k) {
        // Sixteen entries of eight bytes each: the first kTestFreqCount come from the code plug
        // and the rest from the document's extra list. Freq2 takes the first four bytes and Freq1
        // the last four, and an empty frequency is stored as all F.
        const TestFreqEntry& t = k < kTestFreqCount ? plug.TestFreqs[k] : s.doc.ExtraTestFreqs[k - kTestFreqCount];
        const int at = kTestFreqs + 8 * k;
        for (auto [freq, offset] : {std::pair{FieldValue(t.Freq2), 0}, std::pair{FieldValue(t.Freq1), 4}}) {
            if (freq.empty())
                WriteBcd(img, at + offset, "FFFFFFFF");
            else
                WriteBcd(img, at + offset, freq);
        }
    }
    // The model and band record is refreshed from the session's band before it is written.
    RecordModelBand(plug, s.band());
    WriteText(img, kModel, FieldValue(plug.ModelInfo.Platform), 7);
    img[kModel + 7] = static_cast<uint8_t>(plug.ModelInfo.BandCode);
    // The version is always written as V200.
    WriteText(img, kModel + 8, "V200", 4);
    EncodeOptions(s, img);
    EncodeDtmf(img, plug.Features.Dtmf);
    for (int i = 0; i < 4; ++i)
        WriteText(img, kMessage + 16 * i, FieldValue(plug.Features.EmbMsg.Line[i]), 16);
}

void DecodeDocument(Session& s, const RadioImage& img) {
    auto& plug = s.doc.CodePlug;
    // The ID-code length follows the DTMF signalling setting, decoded first
    // so that every ID code the radio holds is kept.
    const int16_t dtmfSignal = DecodeDtmfSignal(img);
    // Nonzero signalling limits ID codes to 3 digits, while zero allows 10.
    const int16_t idMaxLen = dtmfSignal != 0 ? 3 : 10;
    plug.ChannelCount = 0;
    for (int n = 1; n <= kVfoNumber; ++n) {
        // A memory channel whose presence bit is set is absent and skipped. The VFO is always
        // decoded and is appended after the memory channels.
        if (n <= 128 && !BitClear(img, kChannelBitmap, n)) continue;
        ChannelRecord& ch = plug.Channels[plug.ChannelCount++];
        // Reserved54 is carried over from the record that held this slot before; every other
        // member is reset before decoding.
        const int16_t reserved = ch.Reserved54;
        ch = ChannelRecord{};
        ch.Reserved54 = reserved;
        ch.ScanSkip = n <= 128 ? static_cast<int16_t>(!BitClear(img, kScanBitmap, n)) : 0;
        ch.Number = static_cast<int16_t>(n);
        ch.StateFlag = 0;
        const int idAt = n <= 128 ? kIdRecords + 16 * (n - 1) : kVfoId;
        int g = img[idAt + 8];
        // A length byte outside 3..10 is read as 3, and an ID with anything but decimal digits
        // becomes "000". For example, a length of 5 unpacks three bytes and keeps five digits.
        if (g <= 2 || g >= 11) g = 3;
        std::string id = ReadPacked(&img[idAt], (g + 1) / 2).substr(0, g);
        if (id.find_first_not_of("0123456789") != std::string::npos) id = "000";
        SetField(ch.IdCode, id + '\0');
        ch.IdCodeMaxLen = idMaxLen;
        const uint8_t* r = &img[n <= 128 ? 16 * (n - 1) : kVfoRecord];
        const bool rxInv = r[7] & 0x80, txInv = r[8] & 0x80;
        // The inversion flag is bit 7 of byte 7 or 8, and a flagged tone byte above 50 gets 116
        // added back.
        ch.RxTone = static_cast<int16_t>(r[5] + (rxInv && r[5] > 50 ? 116 : 0));
        ch.TxTone = static_cast<int16_t>(r[6] + (txInv && r[6] > 50 ? 116 : 0));
        for (const auto& f : kChannelBits)
            ch.*(f.Member) = Field(r[f.Byte], f.Width, f.Shift);
        ch.TxOffsetDir = static_cast<uint8_t>(Field(r[kOffsetDirByte], 2, kOffsetDirShift));
        // An offset direction of 3 is read as 0.
        if (ch.TxOffsetDir > 2) ch.TxOffsetDir = 0;
        ch.AutoDialMem = r[10];
        char digits[32];
        // The step count times the step size, printed with leading zeros. For example, 29250 steps
        // of kind 0 read back as "14625000". The offset is printed with seven digits.
        std::snprintf(digits, sizeof digits, "%08lld", ReadCount(r, 3) * (ch.RxStepKind ? 625 : 500));
        SetField(ch.RxFreq, digits);
        std::snprintf(digits, sizeof digits, "%07lld", ReadCount(r + 3, 2) * (ch.TxStepKind ? 625 : 500));
        SetField(ch.TxOffset, digits);
        SetField(ch.Name, n <= 128 ? ReadText(r + 11, 5) : "");
    }
    DecodeFmPresets(img, plug);
    for (int k = 0; k < 16; ++k) {
        TestFreqEntry& t = k < kTestFreqCount ? plug.TestFreqs[k] : s.doc.ExtraTestFreqs[k - kTestFreqCount];
        const int at = kTestFreqs + 8 * k;
        auto read = [&](int offset) {
            std::string v = ReadPacked(&img[at + offset], 4);
            // A frequency stored as all zeros reads as all F, which is the encoding of an empty
            // entry.
            return v == "00000000" ? std::string("FFFFFFFF") : v;
        };
        SetField(t.Freq2, read(0));
        SetField(t.Freq1, read(4));
    }
    std::string platform = ReadText(&img[kModel], 7);
    // A model text shorter than seven bytes gets a terminating '\0'.
    SetField(plug.ModelInfo.Platform, platform.size() < 7 ? platform + '\0' : platform);
    plug.ModelInfo.BandCode = img[kModel + 7];
    ModelBandFromRecord(s.doc);
    DecodeOptions(s, img);
    DecodeDtmf(img, plug.Features.Dtmf);
    for (int i = 0; i < 4; ++i) {
        std::string line;
        // A message line ends only at 0xFF, not at 0x00 as in ReadText. After trimming, a line of
        // up to 15 characters gets a terminating '\0'.
        for (int k = 0; k < 16 && img[kMessage + 16 * i + k] != 0xFF; ++k)
            line += static_cast<char>(img[kMessage + 16 * i + k]);
        line = TrimField(line);
        SetField(plug.Features.EmbMsg.Line[i], line.size() <= 15 ? line + '\0' : line);
    }
    const uint8_t features = img[kModel + 12];
    // Bits 3..0 of the feature byte fill feature flags 0..3, but only flags that are still 0; a
    // flag already set stays. For example, 0x0A sets flags 0 and 2 where they were 0.
    for (int i = 0; i < 4; ++i)
        if (s.settings.FeatureFlags[i] == 0) s.settings.FeatureFlags[i] = (features >> (3 - i)) & 1;
    // Runs last, once the DTMF settings and every channel's ID code are in place.
    ApplyIdCodeLength(s);
}

Document DecodedOver(Session& s, const Document& base, const RadioImage& image) {
    // Decoding runs within WithDocument on a copy of base, and that copy is returned. base itself
    // is not changed.
    Document doc = base;
    WithDocument(s, doc, [&] { DecodeDocument(s, image); });
    return doc;
}

Document DocumentAsWritten(Session& s, const Document& written) {
    // Passes a copy through EncodeDocument and then DecodeDocument, so the result holds what a
    // radio would keep, such as frequencies rounded to whole steps and names cut to five
    // characters.
    Document doc = written;
    WithDocument(s, doc, [&] {
        RadioImage image;
        EncodeDocument(s, image);
        DecodeDocument(s, image);
    });
    return doc;
}

void StoreBlock(RadioImage& image, InfoImage& info, int address, const uint8_t* data16) {
    // A block lands in the code-plug image when it lies wholly inside it, or in the info image
    // when it lies wholly inside that range. Any other block is dropped.
    if (address >= 0 && address + 16 <= kRadioImageSize) {
        for (int i = 0; i < 16; ++i)
            image[address + i] = data16[i];
    } else if (address >= kInfoImageBase && address + 16 <= kInfoImageBase + kInfoImageSize) {
        for (int i = 0; i < 16; ++i)
            info[address - kInfoImageBase + i] = data16[i];
    }
}

void DecodeRadioInfo(Session& s, const InfoImage& info) {
    RadioInfo& r = s.doc.Info;
    // The area code is read as its four bytes up to a 0x00 or 0xFF, without trimming. Every other
    // field takes as many bytes as its member holds.
    auto read = [&](int offset, int size) { return ReadText(&info[offset], size); };
    r.AreaCode = read(0x00, 4);
    auto fixed = [&](auto& field, int offset) {
        // The member keeps the radio's own bytes (GBK), whole: the text is
        // decoded when it is shown, so a character is never cut in two.
        const int size = static_cast<int>(field.size());
        SetField(field, TrimField(read(offset, size)) + '\0');
    };
    fixed(r.SerialNo, 0x30);
    fixed(r.FactoryDate, 0x40);
    fixed(r.RepairDate, 0x50);
    fixed(r.RepairReason, 0x60);
    fixed(r.BatchNo, 0x10);
    fixed(r.CustomerCode, 0x20);
    fixed(r.DealerCode, 0x1C0);
    fixed(r.StockInDate, 0x1D0);
    fixed(r.SaleDate, 0x1E0);
    fixed(r.Handler, 0x1F0);
}

} // namespace pz
