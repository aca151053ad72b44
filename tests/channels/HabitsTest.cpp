/*
 * Checks the habit flags kept between runs. EncodeHabits packs five flags as 16-bit words, 0xFFFF
 * for true. LoadHabits reads them back from the session's habit file and clears them, together
 * with ClipboardFull, when that file is missing or short. ApplyConfirmAnswer writes its result to
 * that same file.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "channels/Habits.h"

using namespace pz;
using pz::test::SessionFixture;

TEST(Habits, FileHoldsFiveWordsMinusOneForTrue) {
    Habits h;
    h.PasteInserts = true;
    h.UseOffsetFre = true;
    auto bytes = EncodeHabits(h);
    // PasteInserts fills bytes 2 and 3 and UseOffsetFre fills bytes 8 and 9. The other three words
    // stay zero.
    EXPECT_EQ(bytes, (std::array<uint8_t, 10>{0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}));
    Habits back = DecodeHabits(bytes);
    EXPECT_TRUE(back.PasteInserts && back.UseOffsetFre);
    EXPECT_FALSE(back.PasteNoPrompt || back.DeleteNoPrompt || back.DeleteShifts);
}

TEST(Habits, MissingOrShortFileGivesAllFalse) {
    SessionFixture f;
    f.s.habits.DeleteShifts = true;
    f.s.clipboard.ClipboardFull = true;
    LoadHabits(f.s);
    EXPECT_FALSE(f.s.habits.DeleteShifts);
    EXPECT_FALSE(f.s.clipboard.ClipboardFull);
    // Three bytes fall short of the ten a file holds, so no flag is read as true.
    f.install.WriteBytes(f.s.paths.HabitIni(), {0xFF, 0xFF, 0xFF});
    LoadHabits(f.s);
    EXPECT_FALSE(f.s.habits.PasteNoPrompt);
}

TEST(Habits, ConfirmAnswerIsRememberedAcrossARestart) {
    SessionFixture f;
    ApplyConfirmAnswer(f.s, ConfirmMode::Delete, /*yes=*/false, /*dontAskAgain=*/true);
    f.s.habits = Habits{};
    LoadHabits(f.s);
    EXPECT_TRUE(f.s.habits.DeleteNoPrompt);
    EXPECT_FALSE(f.s.habits.DeleteShifts);
    ApplyConfirmAnswer(f.s, ConfirmMode::Paste, true, false);
    LoadHabits(f.s);
    EXPECT_TRUE(f.s.habits.PasteInserts);
    EXPECT_FALSE(f.s.habits.PasteNoPrompt);
    EXPECT_TRUE(f.s.habits.DeleteNoPrompt);
}
