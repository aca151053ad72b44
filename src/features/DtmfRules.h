// The DTMF window's rules: its lists, what opening it shows and stores
// back, the store of each control, and the keys a code box takes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "features/FeatureView.h"

namespace pz {

class Session;

inline constexpr int kDtmfEncodeLists = 5; // Combo1(0..4)
inline constexpr int kDtmfDecodeLists = 6; // Combo2(0..5)
inline constexpr int kDtmfCodeLength = 16;
// Combo2 positions with a meaning of their own.
enum DtmfDecodeList : int {
    kDtmfSignalList = 0,
    kDtmfCallAlertList = 1,
    kDtmfAutoAnswerList = 2,
    kDtmfMiddleCodeList = 3
};

struct DtmfView {
    std::array<ListControl, kDtmfEncodeLists> Encode;
    std::array<ListControl, kDtmfDecodeLists> Decode;
    bool SideTone = false;
    std::array<std::string, 4> Special;
    std::array<std::string, 16> Codes;
};

// The block as shown, with every value the window shows otherwise stored
// back as shown (check --fix).
DtmfView OpenDtmf(Session& s);
// What the window shows of the block as it is, storing nothing (the window
// opening, or after an undo).
DtmfView ShowDtmf(const Session& s);
void ChooseDtmfEncode(Session& s, DtmfView& v, int index, int position);
void ChooseDtmfDecode(Session& s, DtmfView& v, int index, int position);
void ChooseDtmfSideTone(Session& s, DtmfView& v, bool on);
// Stores a code box: special code (0..3) or memory (0..15). The text is
// stored as it is; the window lets in only what AcceptDtmfChar takes.
void StoreDtmfSpecial(Session& s, DtmfView& v, int index, const std::string& text);
void StoreDtmfMemory(Session& s, DtmfView& v, int index, const std::string& text);

// A key typed into a code box: digits, "*" and "#"; a..d become A..D.
std::optional<char> AcceptDtmfChar(char c);
// The text a stored code shows ("" for a length outside 0..16).
std::string DtmfCodeText(int16_t length, const std::string& digits);

const char* DtmfEncodeMember(int index);
const char* DtmfDecodeMember(int index);

} // namespace pz
