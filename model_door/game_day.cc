/*
 * Stores the game's day number and its starting date as two lines of text and answers questions
 * from them. Reads go back to the file at each call, and ReadGameDay and AdvanceGameDay also
 * update the shared GameDay. Writing replaces both lines together and requires an open game
 * change.
 */
#include "model_door/game_day.h"

#include <cerrno>
#include <string>

#include "door/text_format.h"
#include "model/game_change.h"
#include "model/game_parameters.h"
#include "platform/clock_text.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/text_file.h"

namespace {

constexpr size_t kDayDigitsWindow = 20;

// A day number beyond 16 bits can only come from a damaged file.
int16_t DayNumber(const std::string& line) {
  std::string digits = KeepDigits(line.substr(0, kDayDigitsWindow));
  long long day = 0;
  for (char c : digits) {
    day = day * 10 + (c - '0');
    // Checked at each digit, since 20 digits could overflow even the long long; 32767 passes and
    // 32768 ends the program.
    if (day > INT16_MAX) FatalFileError(kGameDayFileName, "read the day number of", ERANGE);
  }
  return static_cast<int16_t>(day);
}

void WriteGameDayFile(int16_t day) {
  RequireGameChange("the game-day file written");
  TextWriter file = CreateTextWriter(kGameDayFileName);
  WriteTextLine(file, std::to_string(day));
  WriteTextLine(file, DateText());
  CloseTextWriter(file);
}

}  // namespace

int16_t ReadGameDay() {
  TextReader file = OpenTextReader(kGameDayFileName);
  GameDay = DayNumber(ReadTextLine(file));
  return GameDay;
}

std::string ReadGameDayDate() {
  TextReader file = OpenTextReader(kGameDayFileName);
  ReadTextLine(file);
  return ReadTextLine(file);
}

bool MaintenanceDue() { return ReadGameDayDate() != DateText(); }

int DaysSinceGameDayDate() {
  CalendarDate date{};
  if (!ParseDateText(ReadGameDayDate(), &date)) return -1;
  return static_cast<int>(DayNumberOf(Today()) - DayNumberOf(date));
}

int16_t AdvanceGameDay() {
  int16_t day = ReadGameDay();
  // Tested before the write, so the file keeps day 32767 rather than a wrapped number.
  if (day == INT16_MAX) FatalFileError(kGameDayFileName, "advance the day number of", ERANGE);
  GameDay = static_cast<int16_t>(day + 1);
  WriteGameDayFile(GameDay);
  return GameDay;
}

void CreateGameDayFile() {
  WriteGameDayFile(1);
  ConsoleWriteLine(std::string("Initialised the ") + kGameDayFileName + " File");
}
