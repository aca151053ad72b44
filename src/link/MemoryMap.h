// The radio's memory as a byte image: where each field of the document lives
// in it and how it is encoded, for writing the document into a radio and
// decoding a radio's memory into the document.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/GbkText.h"
#include "codec/TextHelpers.h"
#include "codeplug/Document.h"

namespace pz {

class Session;

inline constexpr int kRadioImageSize = 0x1300; // 0x0000..0x12FF
inline constexpr int kInfoImageBase = 0x1400;
inline constexpr int kInfoImageSize = 0x200; // 0x1400..0x15FF

// Where the transfer itself looks in the radio's memory: a read or write
// covers the code-plug image 0x0000..kImageEnd, whose last block carries the
// radio's identity; the information area follows, its third block holding
// the programming password; the factory test data sits alone at the top.
inline constexpr int kImageEnd = kRadioImageSize - 1;
inline constexpr int kImageModel = 0x12F0;                          // the platform name, seven characters
inline constexpr int kImageBandCode = 0x12F7;                       // the band code, one byte
inline constexpr int kImageVersion = 0x12F8;                        // the firmware version, four characters
inline constexpr int kImageFeatures = 0x12FC;                       // the feature bits the radio reports
inline constexpr int kPasswordBlockAddress = kInfoImageBase + 0x20; // the password in bytes 12..15
inline constexpr int kTestDataAddress = 0x1FF0;

using RadioImage = std::array<uint8_t, kRadioImageSize>;
using InfoImage = std::array<uint8_t, kInfoImageSize>;

// Encodes the document into a cleared image (every byte 0xFF first). Also
// brings the document's model information and step kinds in line, as the
// radio needs them.
void EncodeDocument(Session& s, RadioImage& image);
// Decodes a read image into the document (which then counts as unsaved).
void DecodeDocument(Session& s, const RadioImage& image);
// The image decoded over a copy of base, which supplies what the radio does
// not hold; the session's document is left as it was.
Document DecodedOver(Session& s, const Document& base, const RadioImage& image);
// The document as a radio holds it after a write: encoded into an image and
// decoded back over itself.
Document DocumentAsWritten(Session& s, const Document& doc);

// The fields whose bits a byte of the image holds, by the names the
// comparison of a written radio uses: "Channels[5].RxFreq", "VFO.IdCode",
// "TestFreqs.2" (the 16 test-frequency slots), "OptFeatures.Tot",
// "Dtmf.Codes.3", "FmPresets.7", "EmbMsg.Line.1", "Model". A bit no field
// holds (filler) has no name.
struct ImageField {
    uint8_t Bits = 0;
    std::string Name;
};
const std::vector<ImageField>& ImageFieldsAt(int address);

// Stores one received block at its address in the image it belongs to.
void StoreBlock(RadioImage& image, InfoImage& info, int address, const uint8_t* data16);

// The step count of a stored frequency in 10 Hz units: nearest(value ÷ 500
// or 625), halves to even.
long long StepCount(long long tenHz, int stepKind);

// The radio-information record from the information area (texts are GBK).
void DecodeRadioInfo(Session& s, const InfoImage& info);
// A text member of the radio information as it is shown: its bytes decoded.
template <std::size_t N> std::string InfoText(const FixedText<N>& member) {
    return TrimField(GbkToUtf8(FieldValue(member)));
}

} // namespace pz
