/*
 * Checks the game's day file, korvadat.txt, whose first line holds the day number and whose second
 * the date of the last maintenance. Each test writes the raw text, calls one of the day functions
 * and compares the result, the global GameDay or the text left behind. Writers run through
 * InChange, which commits before the file is read back. Failures end the process, so they run as
 * death tests with the console sent to standard error.
 */
#include "model_door/game_day.h"

#include <gtest/gtest.h>

#include <string>

#include "console_capture.h"
#include "game_directory.h"
#include "model/game_parameters.h"
#include "platform/clock_text.h"

namespace {

class GameDayTest : public GameDirectoryTest {
 protected:
  static void PutText(const std::string& text) {
    Put("korvadat.txt", Bytes(text.begin(), text.end()));
  }
  static std::string GetText() {
    Bytes bytes = Get("korvadat.txt");
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(GameDayTest, DayNumberIsTheDigitsOfTheFirstTwentyCharacters) {
  // Digits are joined across other characters, so "day 1, 2" reads as 12, and no digits at all
  // give 0. In the fifth case the 9 lies beyond the twentieth character and is ignored.
  const std::pair<std::string, int16_t> cases[] = {
      {"12\r\n01/01/2020\r\n", 12},
      {"\r\n01/01/2020\r\n", 0},
      {"", 0},
      {"day 1, 2\n", 12},
      {"7                   9\r\n", 7},
      {"32767\r\n", 32767},
  };
  for (const auto& [text, day] : cases) {
    SCOPED_TRACE(text);
    PutText(text);
    // A value no case expects, so a read that fails to set the global is noticed.
    GameDay = -1;
    EXPECT_EQ(ReadGameDay(), day);
    EXPECT_EQ(GameDay, day);
  }
}

TEST_F(GameDayTest, MaintenanceIsDueOnAnyOtherDate) {
  const std::string today = DateText();
  PutText("5\r\n" + today + "\r\n");
  EXPECT_FALSE(MaintenanceDue());
  // The date is compared for equality, not order: one in the future, an empty line and a
  // differently written date all make maintenance due.
  for (const char* other : {"01/01/1990", "12/31/2999", "", "1/1/2020"}) {
    SCOPED_TRACE(other);
    PutText(std::string("5\r\n") + other + "\r\n");
    EXPECT_TRUE(MaintenanceDue());
  }
}

TEST_F(GameDayTest, AdvanceRewritesBothLines) {
  PutText("12\r\n01/01/1990\r\n");
  EXPECT_EQ(InChange([&] { return AdvanceGameDay(); }), 13);
  EXPECT_EQ(GameDay, 13);
  EXPECT_EQ(GetText(), "13\r\n" + DateText() + "\r\n");
  EXPECT_FALSE(MaintenanceDue());
}

TEST_F(GameDayTest, NewGameStartsOnDayOneToday) {
  PutText("40\r\n01/01/1990\r\n");
  CaptureConsole();
  InChange([&] { CreateGameDayFile(); });
  EXPECT_EQ(CapturedConsole(), "Initialised the korvadat.txt File\r\n");
  EXPECT_EQ(GetText(), "1\r\n" + DateText() + "\r\n");
  EXPECT_EQ(ReadGameDay(), 1);
}

using GameDayDeathTest = GameDayTest;

// A day number no 16-bit field holds can only be damage; it is not wrapped.
TEST_F(GameDayDeathTest, DayBeyondSixteenBitsIsAFileError) {
  PutText("32768\r\n01/01/1990\r\n");
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        ReadGameDay();
      },
      testing::ExitedWithCode(2),
      ExactOutput("File error: cannot read the day number of \"korvadat.txt\": Numerical result "
                  "out of range\r\n"));
  // 32767 can still be read, but the day after it would not fit, so it is the advance that fails.
  PutText("32767\r\n01/01/1990\r\n");
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        InChange([&] { AdvanceGameDay(); });
      },
      testing::ExitedWithCode(2),
      ExactOutput("File error: cannot advance the day number of \"korvadat.txt\": Numerical "
                  "result out of range\r\n"));
  // The death test's child works in the same directory, so this shows that it left the file
  // unchanged.
  EXPECT_EQ(GetText(), "32767\r\n01/01/1990\r\n");
}

TEST_F(GameDayDeathTest, MissingFileIsAFileError) {
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        ReadGameDay();
      },
      testing::ExitedWithCode(2), "korvadat.txt");
}

}  // namespace
