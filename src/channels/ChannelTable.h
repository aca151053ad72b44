// The channel table of the document and its single field setter. Every
// channel editor (grid, edit dialog, batch dialog, command line) changes
// channels only through these operations, which convert the typed value,
// create or delete the channel, keep dependent fields consistent, revalidate
// the options that point at channels and ask the open windows to redraw.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/CodePlug.h"

namespace pz {

class Session;

enum ColumnCode : int {
    kColRxFreq = 1,
    kColTx = 2,
    kColName = 3,
    kColRxTone = 4,
    kColTxTone = 5,
    kColTxPower = 6,
    kColScanSkip = 7,
    kColOptSignal = 8,
    kColSpacing = 9,
    kColPttId = 10,
    kColBusyLock = 11,
    kColRevTalkMode = 12,
    kColAutoDialMem = 13,
    kColScramble = 14,
    kColTxInhibit = 15,
    kColTalkaround = 16,
    kColReverse = 17,
    kColWhisper = 18,
    kColCompander = 19,
    kColIdCode = 20,
    kColSignalLogic = 21,
};

// The member name each column code sets ("RxFreq", "Tx", "Name", ...), and
// back; 0 for an unknown name.
const char* ColumnFieldName(int code);
int ColumnCodeOfField(std::string_view fieldName);
// The values a list-coded or on/off column accepts (inclusive), for callers
// that take values from outside a pick list.
struct ValueRange {
    int Low, High;
};
std::optional<ValueRange> ColumnValueRange(int code);

int FindChannelSlot(const CodePlugRecord& plug, int number);
bool IsChannelUsable(const CodePlugRecord& plug, int number);
int CheckChannelNumber(const CodePlugRecord& plug, int number);
bool HasReceiveFrequency(const ChannelRecord& ch);

// Creates the channel in the next free slot; false when the table is full.
bool AppendChannel(Session& s, int number, std::string_view rxText);
void RemoveChannelSlot(CodePlugRecord& plug, int slot);
void DeleteChannelSlot(Session& s, int slot);
void DeleteChannelNumber(CodePlugRecord& plug, int number);

// Applies one column code to a channel. Throws FrequencyError when the
// channel's own receive frequency cannot be read (a damaged record); the
// record is then unchanged.
void SetChannelField(Session& s, ChannelRecord& ch, int code, std::string_view value);
// The editing entry point of the grid and the dialog.
void SetChannelCell(Session& s, int number, int code, std::string_view value);

void CheckChannelRefs(Session& s);
// The busy-lock entries a channel offers: the first two of the list (off,
// carrier), and the third (tone) only while the governing tone is on; a
// busy lock that needs a tone without one falls back to carrier. For the
// edit dialog, which shows only the offered entries, a stored value outside
// them becomes entry 0; Selected is the entry to show.
struct BusyLockChoices {
    int Entries = 0; // 0 when the channel does not exist
    int Selected = -1;
};
BusyLockChoices SyncBusyLock(Session& s, int number, bool forDialog = false);
void ApplyIdCodeLength(Session& s);
int RequiredIdCodeLength(const CodePlugRecord& plug);
// How many digits the channel's ID code may hold (its IdCodeMaxLen, within
// the field's ten characters).
std::size_t IdCodeLimit(const ChannelRecord& ch);

// Channel pickers: the entries of the drop-down lists that offer channels,
// DTMF memories and FM presets.
std::vector<std::string> AutoDialMemPicker(const Session& s);
std::vector<std::string> FmPresetPicker(const CodePlugRecord& plug);
std::vector<std::string> UsableChannelPicker(const Session& s);
std::vector<std::string> AllChannelPicker(const CodePlugRecord& plug);

} // namespace pz
