/*
 * Stores the five editing flags as ten bytes, two per flag, in the order HabitFlags gives.
 * Encoding and decoding both walk that pointer array, so its order is the file layout. LoadHabits
 * resets the flags and the clipboard before reading, SaveHabits writes the whole record, and
 * ApplyConfirmAnswer changes two flags from a prompt's answer and saves them at once.
 */
#include "channels/Habits.h"

#include <fstream>

#include "codeplug/DatFile.h"
#include "session/Session.h"

namespace pz {

std::array<bool*, 5> HabitFlags(Habits& h) {
    return {&h.PasteNoPrompt, &h.PasteInserts, &h.DeleteNoPrompt, &h.DeleteShifts, &h.UseOffsetFre};
}

std::array<uint8_t, 10> EncodeHabits(const Habits& h) {
    std::array<uint8_t, 10> out{};
    // HabitFlags needs a writable Habits, so the flags are read through a copy.
    Habits copy = h;
    const auto flags = HabitFlags(copy);
    for (int i = 0; i < 5; ++i) {
        uint8_t b = *flags[i] ? 0xFF : 0x00;
        out[2 * i] = out[2 * i + 1] = b;
    }
    return out;
}

Habits DecodeHabits(const std::array<uint8_t, 10>& bytes) {
    Habits h;
    const auto flags = HabitFlags(h);
    for (int i = 0; i < 5; ++i)
        *flags[i] = (bytes[2 * i] | bytes[2 * i + 1]) != 0;
    return h;
}

void LoadHabits(Session& s) {
    s.clipboard.ClipboardFull = false;
    s.habits = Habits{};
    std::ifstream in(s.paths.HabitIni(), std::ios::binary);
    if (!in) return;
    std::array<uint8_t, 10> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), 10);
    // A file shorter than ten bytes leaves all five flags false.
    if (in.gcount() == 10) s.habits = DecodeHabits(bytes);
}

void SaveHabits(const Session& s) {
    auto bytes = EncodeHabits(s.habits);
    WriteFileAtomically(s.paths.HabitIni(), bytes.data(), bytes.size());
}

void ApplyConfirmAnswer(Session& s, ConfirmMode mode, bool yes, bool dontAskAgain) {
    if (mode == ConfirmMode::Paste) {
        s.habits.PasteInserts = yes;
        s.habits.PasteNoPrompt = dontAskAgain;
    } else {
        s.habits.DeleteShifts = yes;
        s.habits.DeleteNoPrompt = dontAskAgain;
    }
    SaveHabits(s);
}

} // namespace pz
