// Whole-channel commands on the grid's current row: cut, copy, paste,
// insert, delete and the two moves, and which of them a row allows.
#pragma once

namespace pz {

class Session;

struct ChannelCommandState {
    bool Cut = false, Copy = false, Paste = false, Insert = false, Delete = false, MoveUp = false, MoveDown = false;
};

enum class ChannelCommand { None = 0, Cut, Copy, Paste, Insert, Delete, MoveUp, MoveDown, Habits };

ChannelCommandState ChannelCommandStateFor(const Session& s, int row);

void CopyChannel(Session& s, int r);
void CutChannel(Session& s, int r);
void PasteChannel(Session& s, int r);
void InsertEmptyChannel(Session& s, int r);
void DeleteChannel(Session& s, int r);
// Both return the row the channel moved to.
int MoveChannelUp(Session& s, int r);
int MoveChannelDown(Session& s, int r);

void ClearChannel(Session& s, int r);
void RefreshChannel(Session& s, int n);
void RefreshAllChannels(Session& s);

// Runs commands 1..7 on row r (8, the preferences dialog, is the window's).
void RunChannelCommand(Session& s, ChannelCommand command, int r);

// Sorts the memory channels (the VFO stays): the numbers in use stay in
// use and are handed out again in the order of the key; the options that
// point at channels follow their channels.
enum class SortKey { ReceiveFrequency, Name };
void SortChannels(Session& s, SortKey key);

} // namespace pz
