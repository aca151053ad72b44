/*
 * Holds the one table of the 21 channel fields and looks fields up in it. Each lookup scans the
 * table in order, returns the first match, and returns nullptr when none matches. An entry's
 * Member is null for the frequency and text fields, so integer setters skip them. A Low of 0 with
 * a High of -1 marks a field without a value range.
 */
#include "channels/ChannelFields.h"

#include "channels/ChannelTable.h"

namespace pz {

namespace {

using K = FieldKind;
constexpr FieldList None{};
// Up to four text ids, unused ones 0, with no tone text, so IsTones is false.
constexpr FieldList Texts(int a, int b = 0, int c = 0, int d = 0) {
    return FieldList{{a, b, c, d}, 0};
}
// Only the text of the first tone entry is set, and it is nonzero, so IsTones is true.
constexpr FieldList Tones(int offText) {
    return FieldList{{}, offText};
}

// The first nine entries hold grid columns 1 to 9; the rest have 0 and no grid header or width.
// Dialog indexes repeat between List and Check entries: index 0 is RxTone as a list and ScanSkip
// as a check.
const std::array<ChannelField, 21> kFields = {{
    {kColRxFreq, "RxFreq", nullptr, K::Frequency, 0, -1, 1, 14002, 1300, None, -1, 15002, None},
    {kColTx, "Tx", nullptr, K::Frequency, 0, -1, 2, 14003, 1300, None, -1, 15003, None},
    {kColName, "Name", nullptr, K::Text, 0, -1, 3, 14004, 800, None, -1, 15004, None},
    {kColRxTone, "RxTone", &ChannelRecord::RxTone, K::List, 0, 282, 4, 14005, 1200, Tones(14013), 0, 15005,
     Tones(15030)},
    {kColTxTone, "TxTone", &ChannelRecord::TxTone, K::List, 0, 282, 5, 14006, 1200, Tones(14013), 1, 15006,
     Tones(15030)},
    {kColTxPower, "TxPower", &ChannelRecord::TxPower, K::List, 0, 2, 6, 14007, 1000, Texts(14014, 14015, 14016), 2,
     15007, Texts(15044, 15045, 15046)},
    {kColScanSkip, "ScanSkip", &ChannelRecord::ScanSkip, K::Check, 0, 1, 7, 14008, 1000, Texts(14017, 14018), 0, 15014,
     None},
    {kColOptSignal, "OptSignal", &ChannelRecord::OptSignal, K::List, 0, 1, 8, 14009, 1000, Texts(14013, 14019), 3,
     15008, Texts(15030, 15043)},
    {kColSpacing, "Spacing", &ChannelRecord::Spacing, K::List, 0, 2, 9, 14010, 1100, Texts(14020, 14021, 14022), 5,
     15010, Texts(15040, 15041, 15042)},
    {kColPttId, "PttId", &ChannelRecord::PttId, K::List, 0, 3, 0, 0, 0, None, 4, 15009,
     Texts(15030, 15037, 15038, 15039)},
    // The busy lock's list depends on the governing tone (SyncBusyLock).
    {kColBusyLock, "BusyLock", &ChannelRecord::BusyLock, K::List, 0, 3, 0, 0, 0, None, 6, 15011, Texts(15030, 15031)},
    {kColRevTalkMode, "RevTalkMode", &ChannelRecord::RevTalkMode, K::List, 0, 1, 0, 0, 0, None, 7, 15012,
     Texts(15034, 15035)},
    // The auto-dial list is the picker of the DTMF memories in use.
    {kColAutoDialMem, "AutoDialMem", &ChannelRecord::AutoDialMem, K::List, 0, 16, 0, 0, 0, None, 8, 15013, None},
    {kColScramble, "Scramble", &ChannelRecord::Scramble, K::Check, 0, 1, 0, 0, 0, None, 1, 15015, None},
    {kColTxInhibit, "TxInhibit", &ChannelRecord::TxInhibit, K::Check, 0, 1, 0, 0, 0, None, 2, 15016, None},
    {kColTalkaround, "Talkaround", &ChannelRecord::Talkaround, K::Check, 0, 1, 0, 0, 0, None, 3, 15017, None},
    {kColReverse, "Reverse", &ChannelRecord::Reverse, K::Check, 0, 1, 0, 0, 0, None, 4, 15018, None},
    {kColWhisper, "Whisper", &ChannelRecord::Whisper, K::Check, 0, 1, 0, 0, 0, None, 5, 15019, None},
    {kColCompander, "Compander", &ChannelRecord::Compander, K::Check, 0, 1, 0, 0, 0, None, 6, 15020, None},
    {kColIdCode, "IdCode", nullptr, K::Text, 0, -1, 0, 0, 0, None, -1, 15021, None},
    {kColSignalLogic, "SignalLogic", &ChannelRecord::SignalLogic, K::List, 0, 1, 0, 0, 0, None, 9, 15022,
     Texts(15050, 15051)},
}};

} // namespace

const std::array<ChannelField, 21>& ChannelFields() {
    return kFields;
}

// The column code, for example kColTxPower (6), finds its entry; an unknown code gives nullptr.
const ChannelField* FieldByCode(int code) {
    for (const auto& f : kFields)
        if (f.Code == code) return &f;
    return nullptr;
}

const ChannelField* FieldByGridColumn(int column) {
    for (const auto& f : kFields)
        if (f.GridColumn != 0 && f.GridColumn == column) return &f;
    return nullptr;
}

const ChannelField* FieldByDialogIndex(FieldKind kind, int index) {
    for (const auto& f : kFields)
        if (f.Kind == kind && f.DialogIndex == index) return &f;
    return nullptr;
}

} // namespace pz
