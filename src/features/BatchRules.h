// Batch channel settings: chosen attributes written into a range of
// channels in one step. The dialog and the command line fill one request
// and call one routine; the input corrections are the dialog's own rules.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace pz {

class Session;
struct Band;

inline constexpr int kBatchAttributes = 21;

enum BatchAttribute : int {
    kBatchRx = 0,
    kBatchTx = 1,
    kBatchRxTone = 2,
    kBatchTxTone = 3,
    kBatchName = 4,
    kBatchIdCode = 5,
    kBatchPower = 6,
    kBatchOptSignal = 7,
    kBatchPttId = 8,
    kBatchSpacing = 9,
    kBatchBusyLock = 10,
    kBatchRevTalk = 11,
    kBatchAutoDial = 12,
    kBatchSignalLogic = 13,
    kBatchScanSkip = 14, // 14..20: the seven on/off attributes
    kBatchCompander = 20,
};

enum class BatchTxMode { Default, Offset, Start };

struct BatchRequest {
    bool AllChannels = true;
    std::string From = "1", To = "128";
    bool DeleteOutside = false;
    std::array<bool, kBatchAttributes> Selected{};

    std::string RxStart, RxStep = "0"; // MHz, kHz
    bool RxDown = false;
    BatchTxMode TxMode = BatchTxMode::Default;
    std::string TxOffset = "0.00000"; // MHz
    bool TxMinus = false;
    std::string TxStart, TxStep = "0";
    bool TxDown = false;
    int RxToneStart = 0;
    std::string RxToneInterval = "0";
    bool RxToneRandom = false, RxToneDown = false;
    int TxToneStart = 0;
    std::string TxToneInterval = "0";
    bool TxToneRandom = false, TxToneSame = true, TxToneDown = false;
    bool NameNumbered = false;
    std::string NameText, NameStart = "0", NameStep = "0";
    bool NameDown = false;
    std::string IdStart = "000", IdInterval = "0";
    bool IdDown = false;
    // Attributes 6..13 in order: the list position; for 12 the DTMF memory number (0: none).
    std::array<int, 8> Lists{};
    // Attributes 14..20 in order: 0 or 1.
    std::array<bool, 7> Flags{};
};

// A request with the dialog's defaults: start frequencies at the band's lower limit.
BatchRequest DefaultBatchRequest(const Session& s);

// The input rules.
std::string DefaultData(std::string_view text, std::string_view fallback);
double StepDataFre(const Band& band, double mhz);
std::string StepDataFree(std::string_view text);
std::string StepData(std::string_view text);
// A range box after a change: 1..128, its whole part.
std::string RangeBoxValue(std::string_view text);
// The corrections made on leaving the boxes, as Apply makes them again.
void NormaliseBatchInputs(const Session& s, BatchRequest& r);

// Runs the batch: normalises the selected inputs, removes the channels
// outside the range when asked, writes the attributes in their order and
// tells the windows. random() gives numbers in [0, 1) for random tones.
void ApplyBatch(Session& s, BatchRequest r, const std::function<double()>& random);

// BatchFun.ini: which attributes take part, kept between runs.
bool SaveBatchFunFlags(const Session& s);

} // namespace pz
