/*
 * Carries out the whole-channel commands on the code plug, whose records sit in slots 0..count-1
 * and carry their own channel number. Rows 1..128 are memory channels; other rows, such as the
 * VFO, only take copy and paste-over. Each command renumbers records or changes slots, announces
 * the changed rows for redrawing and then calls CheckChannelRefs. Paste and delete may ask the
 * user first, and the saved answer is read back from the habits right after, so the prompt must
 * come before the flag is tested.
 */
#include "channels/ListCommands.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "channels/ChannelTable.h"
#include "channels/Habits.h"
#include "session/Session.h"

namespace pz {

namespace {

bool IsMemoryRow(int r) {
    return r >= 1 && r <= 128;
}

// Shows the paste or delete prompt unless the user asked not to be asked;
// a Yes or No answer updates and saves the preferences.
void AskHowToProceed(Session& s, ConfirmMode mode) {
    const bool noPrompt = mode == ConfirmMode::Paste ? s.habits.PasteNoPrompt : s.habits.DeleteNoPrompt;
    // Without a confirm callback no prompt is shown and the stored flags decide.
    if (noPrompt || !s.AskConfirm) return;
    // An empty answer leaves the habits as they were; the command still goes on with the old
    // flags.
    if (auto answer = s.AskConfirm(static_cast<int>(mode)))
        ApplyConfirmAnswer(s, mode, answer->Yes, answer->DontAskAgain);
}

void Exchange(Session& s, int r, int t) {
    auto& plug = s.doc.CodePlug;
    // The two channels swap numbers while staying in their slots; if one row is empty, the other
    // channel simply takes the new number.
    const int a = FindChannel(plug, r), b = FindChannel(plug, t);
    if (a >= 0) plug.Channels[a].Number = static_cast<int16_t>(t);
    if (b >= 0) plug.Channels[b].Number = static_cast<int16_t>(r);
    RefreshChannel(s, r);
    RefreshChannel(s, t);
    CheckChannelRefs(s);
}

void PasteOver(Session& s, int r) {
    auto& plug = s.doc.CodePlug;
    const ChannelRecord& clip = s.clipboard.Record;
    int slot = FindChannel(plug, r);
    // A clipboard record with a nonzero StateFlag deletes the target channel instead of being
    // written.
    if (clip.StateFlag != 0) {
        DeleteChannelNumber(plug, r);
    } else if (slot >= 0) {
        plug.Channels[slot] = clip;
        // The copied record carries its source number, so the target number is written back.
        plug.Channels[slot].Number = static_cast<int16_t>(r);
    } else if (UsedChannels(plug) < kMaxChannels) {
        int next = UsedChannels(plug);
        plug.Channels[next] = clip;
        plug.Channels[next].Number = static_cast<int16_t>(r);
        plug.ChannelCount = static_cast<int16_t>(next + 1);
    }
    // A channel copied before the DTMF signalling changed carries the ID-code
    // length of then: it takes today's, as the other channels did (and as
    // opening the saved file would).
    ApplyIdCodeLength(s);
    RefreshChannel(s, r);
}

} // namespace

ChannelCommandState ChannelCommandStateFor(const Session& s, int r) {
    const auto& plug = s.doc.CodePlug;
    int slot = FindChannel(plug, r);
    // A row is usable only if its channel exists, has a receive frequency and has StateFlag 0. Cut
    // needs a memory row as well, Copy also works on the VFO, and Paste depends only on the
    // clipboard.
    const bool usable = slot >= 0 && HasReceiveFrequency(plug.Channels[slot]) && plug.Channels[slot].StateFlag == 0;
    const bool memory = IsMemoryRow(r);
    ChannelCommandState st;
    st.Cut = memory && usable;
    st.Copy = usable;
    st.Paste = s.clipboard.ClipboardFull;
    st.Insert = st.Delete = st.MoveUp = st.MoveDown = memory;
    return st;
}

void CopyChannel(Session& s, int r) {
    int slot = FindChannel(s.doc.CodePlug, r);
    if (slot < 0) return;
    s.clipboard.Record = s.doc.CodePlug.Channels[slot];
    s.clipboard.ClipboardFull = true;
}

void CutChannel(Session& s, int r) {
    // Delete runs even when Copy found no channel, so its prompt and shift still apply.
    CopyChannel(s, r);
    DeleteChannel(s, r);
}

void PasteChannel(Session& s, int r) {
    if (!s.clipboard.ClipboardFull) return;
    if (IsMemoryRow(r)) {
        AskHowToProceed(s, ConfirmMode::Paste);
        // Inserting first frees row r and moves channels r..127 down one row before the paste
        // lands.
        if (s.habits.PasteInserts) InsertEmptyChannel(s, r);
    }
    PasteOver(s, r);
    CheckChannelRefs(s);
}

void InsertEmptyChannel(Session& s, int r) {
    if (!IsMemoryRow(r)) return;
    auto& plug = s.doc.CodePlug;
    // After a deletion the loop reads slot i and UsedChannels again instead of moving on.
    for (int i = 0; i < UsedChannels(plug);) {
        ChannelRecord& ch = plug.Channels[i];
        if (ch.Number == 128) {
            DeleteChannelSlot(s, i); // it falls off the end
            continue;
        }
        // Numbers r..127 go up by one; numbers outside that range, such as the VFO's, stay.
        if (ch.Number >= r && ch.Number < 128) ++ch.Number;
        ++i;
    }
    RefreshAllChannels(s);
    // Row r is emptied after the shift; a channel left at r would otherwise keep that number.
    ClearChannel(s, r);
    CheckChannelRefs(s);
}

void DeleteChannel(Session& s, int r) {
    if (!IsMemoryRow(r)) return;
    AskHowToProceed(s, ConfirmMode::Delete);
    ClearChannel(s, r);
    if (s.habits.DeleteShifts) {
        auto& plug = s.doc.CodePlug;
        for (int i = 0; i < UsedChannels(plug); ++i) {
            ChannelRecord& ch = plug.Channels[i];
            // Channels above r move up one row to close the gap, which leaves row 128 free.
            if (ch.Number > r && ch.Number <= 128) --ch.Number;
        }
        RefreshAllChannels(s);
    }
    CheckChannelRefs(s);
}

int MoveChannelUp(Session& s, int r) {
    if (!IsMemoryRow(r)) return r;
    // Moving up from 1 wraps to 128, and moving down from 128 wraps to 1.
    const int t = r == 1 ? 128 : r - 1;
    Exchange(s, r, t);
    return t;
}

int MoveChannelDown(Session& s, int r) {
    if (!IsMemoryRow(r)) return r;
    const int t = r == 128 ? 1 : r + 1;
    Exchange(s, r, t);
    return t;
}

void ClearChannel(Session& s, int r) {
    // The VFO row is never deleted here, but it is still redrawn.
    if (IsMemoryRow(r)) DeleteChannelNumber(s.doc.CodePlug, r);
    RefreshChannel(s, r);
}

void RefreshChannel(Session& s, int n) {
    s.changes.Announce(Change::Channel, n);
}

void RefreshAllChannels(Session& s) {
    s.changes.Announce(Change::AllChannels);
}

void RunChannelCommand(Session& s, ChannelCommand command, int r) {
    switch (command) {
    case ChannelCommand::Cut:
        CutChannel(s, r);
        break;
    case ChannelCommand::Copy:
        CopyChannel(s, r);
        break;
    case ChannelCommand::Paste:
        PasteChannel(s, r);
        break;
    case ChannelCommand::Insert:
        InsertEmptyChannel(s, r);
        break;
    case ChannelCommand::Delete:
        DeleteChannel(s, r);
        break;
    case ChannelCommand::MoveUp:
        MoveChannelUp(s, r);
        break;
    case ChannelCommand::MoveDown:
        MoveChannelDown(s, r);
        break;
    // None, and Habits (the preferences dialog), do nothing here.
    default:
        break;
    }
}

void SortChannels(Session& s, SortKey key) {
    auto& plug = s.doc.CodePlug;
    std::vector<int> slots, numbers;
    for (int i = 0; i < UsedChannels(plug); ++i)
        if (plug.Channels[i].Number >= 1 && plug.Channels[i].Number <= 128) {
            slots.push_back(i);
            numbers.push_back(plug.Channels[i].Number);
        }
    // The numbers in use, in ascending order, are the pool handed out in key order.
    std::sort(numbers.begin(), numbers.end());
    auto sortKey = [&](int slot) {
        const ChannelRecord& c = plug.Channels[slot];
        const std::string name = FieldValue(c.Name);
        // Channels without a name come after the named ones.
        return key == SortKey::Name ? std::make_tuple(name.empty(), name, std::string(), int(c.Number))
                                    : std::make_tuple(false, FieldValue(c.RxFreq), name, int(c.Number));
    };
    std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return sortKey(a) < sortKey(b); });
    // The map is built before any record changes, because the second loop overwrites the numbers
    // it reads.
    std::map<int, int> moved; // old number -> new number
    for (std::size_t k = 0; k < slots.size(); ++k)
        moved[plug.Channels[slots[k]].Number] = numbers[k];
    for (int slot : slots)
        plug.Channels[slot].Number = static_cast<int16_t>(moved[plug.Channels[slot].Number]);
    auto& opt = plug.Features.OptFeatures;
    // Only the priority channel and the current UHF channel options are moved along with their
    // channels.
    if (auto it = moved.find(opt.PriorityCh); it != moved.end()) opt.PriorityCh = static_cast<int16_t>(it->second);
    if (auto it = moved.find(opt.CurUhfCh); it != moved.end()) opt.CurUhfCh = static_cast<int16_t>(it->second);
    CheckChannelRefs(s);
    RefreshAllChannels(s);
}

} // namespace pz
