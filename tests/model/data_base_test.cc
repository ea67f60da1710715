#include "model/data_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game_directory.h"
#include "model/record_file.h"

namespace {

using DataBaseTest = DataBaseDirectoryTest;

template <typename Record>
Bytes Records(int count, const std::function<Record(int)>& make) {
  Bytes bytes;
  for (int k = 1; k <= count; ++k) AppendEncoded(bytes, make(k));
  return bytes;
}

EmpireRecord Empire(int k) {
  EmpireRecord e;
  e.EmpireNumber = static_cast<int16_t>(k);
  e.Name = "Empire " + std::to_string(k);
  e.ShipsAvailable = static_cast<int16_t>(10 * k);
  return e;
}

PlanetRecord Planet(int k) {
  PlanetRecord p;
  p.Id = std::string(1, static_cast<char>('A' + (k - 1) / 26)) +
         static_cast<char>('A' + (k - 1) % 26);
  p.X = static_cast<int16_t>(k);
  p.Y = static_cast<int16_t>(2 * k);
  return p;
}

}  // namespace

TEST_F(DataBaseTest, LoadsFillTheArraysFromOne) {
  Parameters.NumEmp = 3;
  Parameters.NumPlan = 4;
  Put("korvae.dat", Records<EmpireRecord>(3, Empire));
  Put("korvap.dat", Records<PlanetRecord>(4, Planet));
  Put("korvaps.dat", Records<PlanetSortEntry>(4, [](int k) {
        return PlanetSortEntry{Planet(5 - k).Id, 0, static_cast<int16_t>(k)};
      }));
  Put("korvaes.dat", Records<EmpireSortEntry>(3, [](int k) {
        auto n = static_cast<int16_t>(k);
        return EmpireSortEntry{n, static_cast<int16_t>(4 - k), n, n, n, n};
      }));
  LoadEmpires();
  LoadPlanets();
  LoadPlanetOrder();
  LoadEmpireOrder();
  EXPECT_EQ(Empires[1].Name, "Empire 1");
  EXPECT_EQ(Empires[3].ShipsAvailable, 30);
  EXPECT_EQ(Empires[4].Name, "");  // beyond NumEmp: untouched
  EXPECT_EQ(Planets[4].Id, "AD");
  EXPECT_EQ(Planets[4].Y, 8);
  EXPECT_EQ(PlanetOrder[1].Id, "AD");
  EXPECT_EQ(EmpireOrder[1].ByShips, 3);
  EXPECT_EQ(EmpireName(2), "Empire 2");
  EXPECT_EQ(EmpireName(0), "");
  EXPECT_EQ(EmpireName(4), "");
}

TEST_F(DataBaseTest, SavesWriteTheWholeFileAndLeaveNothingElse) {
  Parameters.NumEmp = 2;
  Parameters.NumPlan = 3;
  Put("korvae.dat", Bytes(5 * 187, 0xFF));  // an older, larger file
  Put("korvap.dat", Bytes(3 * 59, 0xFF));
  for (int k = 1; k <= 2; ++k) Empires[k] = Empire(k);
  for (int k = 1; k <= 3; ++k) Planets[k] = Planet(k);
  DataBase = {.EmpiresLoaded = true, .PlanetsLoaded = true};  // as gameinit fills them
  EXPECT_TRUE(InChange([&] { return SaveEmpires(); }));
  EXPECT_TRUE(InChange([&] { return SavePlanets(); }));
  EXPECT_EQ(Get("korvae.dat"), Records<EmpireRecord>(2, Empire));
  EXPECT_EQ(Get("korvap.dat"), Records<PlanetRecord>(3, Planet));
  EXPECT_EQ(Listing(), "korvae.dat korvap.dat");
}

// Arrays that hold no game are never written over the files: neither before
// their loads nor the one of them not loaded yet.
TEST_F(DataBaseTest, SavesOfArraysNeverLoadedWriteNothing) {
  Parameters.NumEmp = 2;
  Parameters.NumPlan = 3;
  Bytes empires = Records<EmpireRecord>(2, Empire);
  empires.push_back(0x1A);  // a save would drop it
  const Bytes planets = Records<PlanetRecord>(3, Planet);
  Put("korvae.dat", empires);
  Put("korvap.dat", planets);
  EXPECT_FALSE(InChange([&] { return SaveEmpires(); }));
  EXPECT_FALSE(InChange([&] { return SavePlanets(); }));
  LoadPlanets();
  EXPECT_FALSE(InChange([&] { return SaveEmpires(); }));
  EXPECT_TRUE(InChange([&] { return SavePlanets(); }));
  EXPECT_EQ(Get("korvae.dat"), empires);
  EXPECT_EQ(Get("korvap.dat"), planets);
  EXPECT_EQ(Listing(), "korvae.dat korvap.dat");
}

TEST_F(DataBaseTest, CurrentEmpireNameAndPlay) {
  Parameters.NumEmp = 3;
  for (int k = 1; k <= 3; ++k) Empires[k] = Empire(k);
  Empires[2].SlotFree = false;
  CurrentEmpire = 2;
  EXPECT_EQ(CurrentEmpireName(), "Empire 2");
  CurrentEmpire = 0;
  EXPECT_EQ(CurrentEmpireName(), "");
  EXPECT_TRUE(EmpireInPlay(2));
  EXPECT_FALSE(EmpireInPlay(1));
  EXPECT_FALSE(EmpireInPlay(0));
  EXPECT_FALSE(EmpireInPlay(4));
}

// A file that does not fit the parameters stops the program with its two
// lines and exit code 0, and changes nothing.
TEST_F(DataBaseTest, SizeMismatchEndsTheProgramWithTwoLines) {
  Parameters.NumEmp = 21;
  Parameters.NumPlan = 30;
  const struct {
    const char* file;
    size_t record_size;
    int records;
    void (*load)();
    const char* lines;
  } cases[] = {
      {"korvae.dat", 187, 20, LoadEmpires,
       "Error, NumEmp parm (21) does not match file size\r\n"
       "   of Empire data base file: korvae.dat\r\n"},
      {"korvaes.dat", 12, 22, LoadEmpireOrder,
       "Error, NumEmp parm (21) does not match file size.\r\n"
       "   of Empire sorted list file: korvaes.dat\r\n"},
      {"korvap.dat", 59, 0, LoadPlanets,
       "Error, NumPlan parm (30) does not match file size\r\n"
       "   of Planet data base file: korvap.dat\r\n"},
      {"korvaps.dat", 7, 29, LoadPlanetOrder,
       "Error, NumPlan parm (30) does not match file size\r\n"
       "   of Planet sorted list file: korvaps.dat\r\n"},
  };
  for (const auto& c : cases) {
    const Bytes contents(c.record_size * c.records, 0x41);
    Put(c.file, contents);
    EXPECT_EXIT(
        {
          ConsoleToStandardError();
          c.load();
        },
        ::testing::ExitedWithCode(0), ExactOutput(c.lines))
        << c.file;
    EXPECT_EQ(Get(c.file), contents) << c.file;
  }
}

// A record cut short is not a record: the file does not fit the game.
TEST_F(DataBaseTest, ShortFileDoesNotFit) {
  Parameters.NumEmp = 2;
  Put("korvae.dat", Bytes(2 * 187 - 1, 0));
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        LoadEmpires();
      },
      ::testing::ExitedWithCode(0), "NumEmp parm \\(2\\) does not match file size\r\n");
}

// The record count is the number of whole records: bytes behind the last one
// (here the ^Z of a DOS text-mode copy) do not make the file another game's,
// and the next save writes the records alone.
TEST_F(DataBaseTest, BytesBehindTheLastWholeRecordDoNotCount) {
  Parameters.NumEmp = 2;
  Bytes file = Records<EmpireRecord>(2, Empire);
  file.push_back(0x1A);
  Put("korvae.dat", file);
  // In a child, so that a refusal (which ends the program with code 0) fails.
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        LoadEmpires();
        InChange([&] { SaveEmpires(); });
        std::exit(Empires[2].Name == "Empire 2" ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "^$");
  EXPECT_EQ(Get("korvae.dat"), Records<EmpireRecord>(2, Empire));
}

TEST_F(DataBaseTest, MissingFileIsAFatalFileError) {
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        LoadPlanets();
      },
      ::testing::ExitedWithCode(2), "korvap\\.dat");
  EXPECT_FALSE(Exists("korvap.dat"));
}
