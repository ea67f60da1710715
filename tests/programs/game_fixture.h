// A game directory as gameinit leaves it, then changed record by record the
// way players would have left it: empires in slots, planets owned, fleets in
// flight, messages. Used by the program tests and the benchmarks of the
// programs that work on a running game.
#pragma once

#include <unistd.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/record_file.h"
#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

// The game section as key and value, in the order the keys are read; every
// key present, so no program reports a default.
using GameSection = std::vector<std::pair<std::string, std::string>>;

inline GameSection SmallGameSection() {
  return {{"Planets", "10"},      {"Empires", "5"},       {"MapSize", "5"},
          {"MinPerDay", "30"},    {"DefenseWinPct", "50"}, {"DistanceMul", "7"},
          {"PlanForWin", "8"},    {"MinPlague", "200"},   {"MaxPlague", "1000"},
          {"PlagueDamage", "30"}, {"MinCure", "100"},     {"MaxCure", "200"},
          {"DaysToPlague", "10"}, {"DaysToDelete", "15"}, {"SnoopInit", "1"},
          {"RankOverride", ""},   {"SysMsgFile", ""}};
}

inline void SetSectionValue(GameSection& section, const std::string& key, const std::string& value) {
  for (auto& entry : section) {
    if (entry.first == key) entry.second = value;
  }
}

// The door lines: BBS name, comm port ("L" for a local call), the
// user-information file, the standings bulletin, two spare lines, the comm
// routines and the flow control; then the game section.
inline std::string ParameterFileText(const GameSection& section, const std::string& port = "L",
                                     const std::string& routines = "Inter",
                                     const std::string& bulletin = "kvrank.txt") {
  std::string text = "Test BBS\r\n" + port + "\r\nuser.inf\r\n" + bulletin + "\r\n\r\n\r\n" +
                     routines + "\r\nNOFLO\r\n:KORVA\r\n";
  for (const auto& [key, value] : section) text += key + "=" + value + "\r\n";
  return text;
}

inline void WriteCallFiles(const ScratchDirectory& dir, const std::string& parameter_file) {
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), parameter_file);
  WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\n1\r\n3600\r\n");
}

// A new game from gameinit with a fixed seed; the run's outcome.
inline ProgramRun CreateGame(const ScratchDirectory& dir, const std::string& seed = "7") {
  RunRequest request;
  request.environment = {{"KORVANE_SEED", seed}};
  return RunProgram(ProgramPath("gameinit"), dir.path, request);
}

// Every file of the directory by name, with its bytes.
using DirectoryFiles = std::map<std::string, std::string>;
inline DirectoryFiles FilesOf(const ScratchDirectory& dir) {
  DirectoryFiles files;
  for (const std::string& name : ListDirectory(dir.path)) files[name] = ReadFileText(dir.PathOf(name));
  return files;
}

// How the files now differ from those wanted, one " missing NAME",
// " differs NAME" or " extra NAME" each; empty when they are the same.
inline std::string Differences(const DirectoryFiles& now, const DirectoryFiles& wanted) {
  std::string text;
  for (const auto& [name, bytes] : wanted) {
    auto found = now.find(name);
    if (found == now.end()) {
      text += " missing " + name;
    } else if (found->second != bytes) {
      text += " differs " + name;
    }
  }
  for (const auto& [name, bytes] : now) {
    if (!wanted.contains(name)) text += " extra " + name;
  }
  return text;
}

// The directory holds exactly these files again.
inline void RestoreFiles(const ScratchDirectory& dir, const DirectoryFiles& files) {
  for (const std::string& name : ListDirectory(dir.path)) unlink(dir.PathOf(name).c_str());
  for (const auto& [name, bytes] : files) WriteFixture(dir.PathOf(name), bytes);
}

template <typename Record>
std::vector<Record> ReadRecords(const std::string& path) {
  return DecodeRecords<Record>(ReadFileBytes(path));
}

template <typename Record>
Bytes EncodeRecords(const std::vector<Record>& records) {
  Bytes bytes;
  for (const Record& record : records) AppendEncoded(bytes, record);
  return bytes;
}

template <typename Record>
void WriteRecords(const std::string& path, const std::vector<Record>& records) {
  const Bytes bytes = EncodeRecords(records);
  WriteFixture(path, std::string(bytes.begin(), bytes.end()));
}

// An empire in play since day 1, its player named after it.
inline EmpireRecord PlayingEmpire(int16_t number, const std::string& name) {
  EmpireRecord empire;
  empire.EmpireNumber = number;
  empire.Name = name;
  empire.PlayerName = name + " Player";
  empire.LastDayOn = 1;
  empire.DayJoined = 1;
  empire.SlotFree = false;
  return empire;
}

// A fleet of `owner` in flight from one planet to another.
inline OrderRecord FleetOrder(int16_t sequence, int16_t owner, const char* from, const char* to, int16_t ships,
                              int16_t days_left, int16_t travel_days) {
  OrderRecord order;
  order.Sequence = sequence;
  order.FleetOwner = owner;
  order.From = from;
  order.To = to;
  order.FleetShips = ships;
  order.DaysLeft = days_left;
  order.TravelDays = travel_days;
  return order;
}

// A fleet's arrival as the day reports it: who came to whom, where, how it
// ended, with how many ships on each side and left after.
inline ResultRecord FightResult(int16_t attacker, int16_t defender, const char* planet, uint8_t outcome,
                                int16_t arriving, int16_t defending, int16_t after, int16_t day) {
  ResultRecord result;
  result.Attacker = attacker;
  result.Defender = defender;
  result.Planet = planet;
  result.Outcome = outcome;
  result.ArrivingShips = arriving;
  result.DefendingShips = defending;
  result.ShipsAfter = after;
  result.Day = day;
  return result;
}

// The planet id of planet n (1 AA, 27 BA), whatever the game's size.
inline std::string PlanetIdOf(int n) {
  return {static_cast<char>('A' + (n - 1) / 26), static_cast<char>('A' + (n - 1) % 26)};
}

// The local calendar date `days` from today in the game's mm/dd/yyyy form.
inline std::string DateFromToday(int days) {
  time_t now = time(nullptr);
  struct tm date {};
  localtime_r(&now, &date);
  date.tm_mday += days;
  date.tm_hour = 12;  // away from a change of summer time
  mktime(&date);
  char text[16];
  strftime(text, sizeof text, "%m/%d/%Y", &date);
  return text;
}

inline void WriteGameDay(const ScratchDirectory& dir, int day, const std::string& date) {
  WriteFixture(dir.PathOf("korvadat.txt"), std::to_string(day) + "\r\n" + date + "\r\n");
}
