// The editing preferences: five flags kept in Habit.ini beside the program
// (a raw record of five little-endian 16-bit words, -1 true and 0 false).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace pz {

class Session;
struct Habits;

// The five flags in the order of the file and of the dialog's check boxes.
std::array<bool*, 5> HabitFlags(Habits& h);

std::array<uint8_t, 10> EncodeHabits(const Habits& h);
Habits DecodeHabits(const std::array<uint8_t, 10>& bytes);

// Reads Habit.ini; any failure gives five false flags. Also empties the
// channel clipboard.
void LoadHabits(Session& s);
// Writes Habit.ini; a failure is silent.
void SaveHabits(const Session& s);

// The answer of the paste (mode 1) or delete (mode 2) prompt: Yes sets the
// insert or shift flag, No clears it, the box says whether to ask again.
enum class ConfirmMode { Paste = 1, Delete = 2 };
void ApplyConfirmAnswer(Session& s, ConfirmMode mode, bool yes, bool dontAskAgain);

} // namespace pz
