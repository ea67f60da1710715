// gameinit run as a sysop runs it: in a game directory holding a parameter
// file and a user-information file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/record_file.h"
#include "platform/clock_text.h"
#include "platform/random.h"
#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

namespace {

// Runs the gameinit program in scratch directories and checks its exit code, its console text and
// the files it leaves behind. A test joins door lines and a game section into KorvaPrm.Txt, writes
// user.inf beside it, and only then starts the program, with the seed passed in the environment
// where the galaxy matters. ExpectedGalaxy replays the same random draws inside the test process,
// and ExpectedConsole turns that galaxy into the text the program must print. The failure tables
// at the end drive runs that must stop with their message and leave the directory as it was.
const char kDoorLines[] = "Test BBS\r\nL\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n";
// The fourth line is the user time and must be a number that fits 32 bits. There is no fifth line
// here: when one is present it replaces the comm port of the parameter file, as the "comm port
// from the BBS" case shows.
const char kUserInfo[] = "Joe Caller\r\n2400\r\n1\r\n3600\r\n";

// Every key of the game section, in the order they are read.
const std::vector<std::pair<std::string, std::string>> kFullSection = {
    {"Planets", "10"},       {"Empires", "4"},       {"MapSize", "5"},
    {"MinPerDay", "30"},     {"DefenseWinPct", "50"}, {"DistanceMul", "7"},
    {"PlanForWin", "8"},     {"MinPlague", "200"},   {"MaxPlague", "1000"},
    {"PlagueDamage", "30"},  {"MinCure", "100"},     {"MaxCure", "200"},
    {"DaysToPlague", "10"},  {"DaysToDelete", "15"}, {"SnoopInit", "1"},
    {"RankOverride", "ranks.txt"}, {"SysMsgFile", "news.txt"},
};

// The full section with some values replaced; an empty value drops the key.
std::string Section(const std::map<std::string, std::string>& changes = {}) {
  // The section header follows directly on the last door line, so the text in front must end with
  // a line break, as kDoorLines does.
  std::string text = ":KORVA\r\n";
  for (const auto& [key, value] : kFullSection) {
    // The loop walks the keys of kFullSection, not those of the changes, so the order of the lines
    // stays fixed and a change under an unknown key has no effect.
    auto change = changes.find(key);
    if (change == changes.end()) {
      text += key + "=" + value + "\r\n";
    } else if (!change->second.empty()) {
      text += key + "=" + change->second + "\r\n";
    }
  }
  return text;
}

// Kept apart from ExpectedConsole because the program says this only when the bulletin is absent
// before the run. Tests that put a kvrank.txt in place first must leave it out.
const char kMissingRankLines[] =
    "\"kvrank.txt\" does not exist, new rank file\r\n"
    "will be created if this game does that...       \r\n";

// The files of a game, in directory order.
const std::vector<std::string> kGameFiles = {
    "korvadat.txt", "korvae.dat", "korvaes.dat", "korvam.dat", "korvam.dnw", "korvane.lck", "korvao.dat",
    "korvao.dnw",   "korvap.dat", "korvaps.dat", "korvar.dat", "korvar.dnw", "kvrank.txt"};

// The expected position and yield of one planet; its index in the vector plus one is the planet
// number.
struct Placed {
  int x, y, production;
};

// The galaxy a seed must give: for each planet X, Y, a new pair per
// collision with an earlier planet, then the production (1..20, above 15
// counts as 10).
std::vector<Placed> ExpectedGalaxy(uint64_t seed, int planets, int map_size) {
  // The prediction holds only while this process and gameinit share the generator and draw in the
  // same order. An added, dropped or moved draw shifts every value after it.
  SeedRandomWith(seed);
  std::vector<Placed> placed;
  for (int i = 0; i < planets; ++i) {
    // A braced list is evaluated from left to right, so X is certain to be drawn before Y. Adding
    // 1 makes the coordinates run from 1 to map_size.
    Placed p{RandomBelow(map_size) + 1, RandomBelow(map_size) + 1, 0};
    // Captures by reference, so each call looks at the current coordinates of p, including those
    // redrawn in the loop below.
    auto taken = [&] {
      for (const Placed& q : placed) {
        if (q.x == p.x && q.y == p.y) return true;
      }
      return false;
    };
    // Both coordinates are drawn anew, even if only one of them would have to change. The loop
    // ends only if a free cell remains, so planets must not exceed map_size squared; the largest
    // use here is 100 planets on a 10 by 10 map.
    while (taken()) {
      p.x = RandomBelow(map_size) + 1;
      p.y = RandomBelow(map_size) + 1;
    }
    // Drawn once the cell is settled. Drawing it before the collision loop would use up a number
    // that belongs to a coordinate.
    p.production = RandomBelow(20) + 1;
    // The rolls 16 to 20 become 10, so 10 comes from six of the twenty rolls and nothing above 15
    // remains.
    if (p.production > 15) p.production = 10;
    placed.push_back(p);
  }
  return placed;
}

// Takes a number counted from 1. For 26 the quotient of 25 by 26 is 0 and the remainder 25, giving
// AZ; 27 gives 1 and 0, so BA.
std::string IdOf(int n) {
  return std::string{static_cast<char>('A' + (n - 1) / 26), static_cast<char>('A' + (n - 1) % 26)};
}

// The files emptied before the standings bulletin, in the order they are.
const std::vector<std::string> kEmptiedFiles = {"korvao.dat", "korvao.dnw", "korvar.dat",
                                                "korvar.dnw", "korvam.dat", "korvam.dnw"};

// What is said up to the standings bulletin: the game day, the empires, the
// emptied files.
std::string LinesBeforeTheBulletin() {
  // Also the point where the console breaks off when the bulletin cannot be created, which is why
  // the bulletin's own line is added by ExpectedConsole and not here.
  std::string text = "Initialised the korvadat.txt File\r\nInitialised the Empire File\r\n";
  for (const std::string& name : kEmptiedFiles) text += "Initialised the " + name + " File\r\n";
  return text;
}

// The rank name appears as the parameter file spells it, with its directory, so callers pass
// "bulletins/ranks.txt" and not just the file name.
std::string ExpectedConsole(const std::vector<Placed>& galaxy, const std::string& rank_name) {
  std::string text = LinesBeforeTheBulletin() + "Initialised the " + rank_name + " File\r\n";
  for (size_t i = 0; i < galaxy.size(); ++i) {
    // Index 0 is planet 1; the same number feeds both the printed count and the two-letter id.
    const int n = static_cast<int>(i) + 1;
    text += "Planet # " + std::to_string(n) + " (" + IdOf(n) + ") is at x,y:  " +
            std::to_string(galaxy[i].x) + ":" + std::to_string(galaxy[i].y) +
            "  It produces :" + std::to_string(galaxy[i].production) + "\r\n";
  }
  return text + "Initialised the Planet File\r\nSorted planets and saved\r\n";
}

// Checks first that the file is a whole number of records. The check is not fatal: a torn file is
// reported with its path and the decoding still goes ahead, so tests that index the result assert
// its size themselves.
template <typename Record>
std::vector<Record> Decode(const std::string& path) {
  Bytes bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.size() % kRecordSize<Record>, 0u) << path;
  return DecodeRecords<Record>(bytes);
}

// Builds a request whose galaxy can be predicted. The seed travels as text in KORVANE_SEED, and
// the arguments stay empty unless a test names a parameter file.
RunRequest Seeded(const std::string& seed, std::vector<std::string> arguments = {}) {
  RunRequest request;
  request.arguments = std::move(arguments);
  request.environment = {{"KORVANE_SEED", seed}};
  return request;
}

// Googletest builds a new object of this class for each test, so no test sees files left by
// another.
class GameinitTest : public ::testing::Test {
 protected:
  // The working directory of the runs started through Run, and the root of the relative paths in
  // the parameter file.
  ScratchDirectory dir;

  // Called by the tests themselves and not by the framework, because several of them need other
  // door lines and write the two input files on their own. One or the other has to happen before
  // Run.
  void SetUpGame(const std::string& section = Section()) {
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), kDoorLines + section);
    WriteFixture(dir.PathOf("user.inf"), kUserInfo);
  }

  // Passes no arguments, so the program looks for KorvaPrm.Txt in the directory. A test that names
  // another parameter file calls RunProgram directly.
  ProgramRun Run(const std::string& seed = "12345") {
    return RunProgram(ProgramPath("gameinit"), dir.path, Seeded(seed));
  }

  std::vector<std::string> Listing() const { return ListDirectory(dir.path); }
};

TEST_F(GameinitTest, NewGameSaysEveryStepAndWritesEveryFile) {
  SetUpGame();
  // The date is taken on both sides of the run because midnight may fall in between; the day file
  // may then carry either date.
  const std::string date_before = DateText();
  ProgramRun run = Run("12345");
  const std::string date_after = DateText();

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kMissingRankLines + ExpectedConsole(ExpectedGalaxy(12345, 10, 5), "kvrank.txt"));

  std::vector<std::string> expected_files = kGameFiles;
  // Byte order puts the capital K before the lower-case names, and user.inf sorts after
  // kvrank.txt, so adding one at each end keeps the list in directory order.
  expected_files.insert(expected_files.begin(), "KorvaPrm.Txt");
  expected_files.push_back("user.inf");
  EXPECT_EQ(Listing(), expected_files);

  const std::string day_file = ReadFileText(dir.PathOf("korvadat.txt"));
  EXPECT_TRUE(day_file == "1\r\n" + date_before + "\r\n" || day_file == "1\r\n" + date_after + "\r\n")
      << day_file;
  // Sizes are written as records times record length: 4 empires of 187 bytes make 748, and 10
  // planets of 59 make 590. This ties the test to the layout on disk without going through the
  // decoder.
  const std::map<std::string, int64_t> sizes = {
      {"korvae.dat", 4 * 187}, {"korvap.dat", 10 * 59}, {"korvaps.dat", 10 * 7},
      {"korvaes.dat", 4 * 12}, {"korvao.dat", 0},       {"korvao.dnw", 0},
      {"korvar.dat", 0},       {"korvar.dnw", 0},       {"korvam.dat", 0},
      {"korvam.dnw", 0},       {"kvrank.txt", 0}};
  for (const auto& [name, size] : sizes) EXPECT_EQ(FileSizeOf(dir.PathOf(name)), size) << name;
}

TEST_F(GameinitTest, EmpireSlotsAreFree) {
  SetUpGame();
  ASSERT_EQ(Run().exit_code, 0);
  Bytes raw = ReadFileBytes(dir.PathOf("korvae.dat"));
  // Must be fatal: the checks below read through a raw pointer into the second record, bytes 187
  // to 373, and would run past the end of a short file.
  ASSERT_EQ(raw.size(), 4u * 187);
  // Record 2 as bytes: its number, the two names as 40 blanks, the -1 days,
  // the free flag, the -1 widths.
  const uint8_t* second = raw.data() + 187;
  // Numbers are 16 bits with the low byte first, so empire 2 is stored as 2, 0.
  EXPECT_EQ(second[0], 2);
  EXPECT_EQ(second[1], 0);
  // A name is a length byte followed by 40 characters: the length at 2, the text from 3 to 42, and
  // the length of the next name at 43.
  EXPECT_EQ(second[2], 40);
  EXPECT_EQ(second[3], ' ');
  EXPECT_EQ(second[43], 40);
  // A 16-bit -1 is two bytes of 0xFF. Offsets 90 to 95 hold three such numbers and 181 to 186
  // three more.
  for (int offset : {90, 91, 92, 93, 94, 95, 181, 182, 183, 184, 185, 186}) {
    EXPECT_EQ(second[offset], 0xFF) << offset;
  }
  EXPECT_EQ(second[96], 1);
  for (int offset : {97, 98, 99, 100, 175, 176, 177, 178, 179, 180}) {
    EXPECT_EQ(second[offset], 0) << offset;
  }

  // The same file again through the decoder, so that a slip in the field mapping shows as well as
  // one in the bytes.
  std::vector<EmpireRecord> empires = Decode<EmpireRecord>(dir.PathOf("korvae.dat"));
  for (size_t k = 0; k < empires.size(); ++k) {
    const EmpireRecord& e = empires[k];
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(e.EmpireNumber, static_cast<int16_t>(k + 1));
    EXPECT_EQ(e.Name, std::string(40, ' '));
    EXPECT_EQ(e.PlayerName, std::string(40, ' '));
    EXPECT_EQ(e.LastDayOn, -1);
    EXPECT_EQ(e.DayJoined, -1);
    EXPECT_EQ(e.DayDied, -1);
    EXPECT_TRUE(e.SlotFree);
    EXPECT_FALSE(e.Dead || e.Winner || e.ExpertMode || e.AnsiMode);
    EXPECT_EQ(e.PlanetsOwned + e.DailyProduction + e.ShipsAvailable, 0);
    EXPECT_EQ(e.ViewWidth, -1);
    EXPECT_EQ(e.MapWidth, -1);
    EXPECT_EQ(e.Reserved185, -1);
  }

  // In a new game the empires have nothing to be ranked by, so entry n holds n in each of its six
  // columns.
  std::vector<EmpireSortEntry> order = Decode<EmpireSortEntry>(dir.PathOf("korvaes.dat"));
  for (size_t k = 0; k < order.size(); ++k) {
    const auto n = static_cast<int16_t>(k + 1);
    const EmpireSortEntry& e = order[k];
    // Comparing the six columns as one vector makes a failure print them side by side.
    EXPECT_EQ(std::vector<int16_t>({e.ByNumber, e.ByShips, e.ByProduction, e.ByPlanets,
                                    e.Reserved8, e.Reserved10}),
              std::vector<int16_t>(6, n));
  }
}

TEST_F(GameinitTest, PlanetsAreFreshAndSortedByRowThenColumn) {
  // Thirty planets pass Z in the second letter of the id, and on 36 cells collisions are to be
  // expected. PlanForWin must rise too: the full section's 8 is less than half of 30 and would be
  // refused.
  SetUpGame(Section({{"Planets", "30"}, {"Empires", "5"}, {"MapSize", "6"}, {"PlanForWin", "20"}}));
  ASSERT_EQ(Run("777").exit_code, 0);
  std::vector<PlanetRecord> planets = Decode<PlanetRecord>(dir.PathOf("korvap.dat"));
  ASSERT_EQ(planets.size(), 30u);
  EXPECT_EQ(planets[0].Id, "AA");
  EXPECT_EQ(planets[25].Id, "AZ");
  EXPECT_EQ(planets[26].Id, "BA");
  // A shared cell collapses to one entry in the set, so comparing its size with the planet count
  // afterwards finds duplicates without comparing pairs.
  std::set<std::pair<int, int>> cells;
  std::set<int> productions;
  for (size_t i = 0; i < planets.size(); ++i) {
    const PlanetRecord& p = planets[i];
    SCOPED_TRACE(p.Id);
    EXPECT_EQ(p.Id, IdOf(static_cast<int>(i) + 1));
    EXPECT_GE(p.X, 1);
    EXPECT_LE(p.X, 6);
    EXPECT_GE(p.Y, 1);
    EXPECT_LE(p.Y, 6);
    cells.insert({p.X, p.Y});
    EXPECT_GE(p.Production, 1);
    // The limit is 15 although the roll goes to 20, since higher rolls are turned into 10.
    EXPECT_LE(p.Production, 15);
    productions.insert(p.Production);
    EXPECT_EQ(p.Ships, p.Production);
    EXPECT_EQ(p.Name, std::string(40, ' '));
    EXPECT_EQ(p.Owner, 0);
    EXPECT_EQ(p.Reserved54, -1);
    EXPECT_TRUE(p.Unowned);
    EXPECT_TRUE(p.Unnamed);
    EXPECT_FALSE(p.Plagued);
  }
  EXPECT_EQ(cells.size(), planets.size()) << "two planets share a cell";
  // Guards against a generator that is stuck on a few values, which the range checks alone would
  // let through.
  EXPECT_GT(productions.size(), 3u);

  std::vector<PlanetSortEntry> order = Decode<PlanetSortEntry>(dir.PathOf("korvaps.dat"));
  ASSERT_EQ(order.size(), planets.size());
  // Compared as sets because the two files hold the same planets in different orders: korvap.dat
  // by id, korvaps.dat by position.
  std::set<std::tuple<std::string, int, int>> listed, placed;
  for (size_t k = 0; k < order.size(); ++k) {
    listed.insert({order[k].Id, order[k].X, order[k].Y});
    placed.insert({planets[k].Id, planets[k].X, planets[k].Y});
    if (k > 0) {
      // Y stands first in the pair, so the row decides and X only breaks ties: row 1, column 6
      // comes before row 2, column 1. Strictly less also rules out an entry listed twice.
      EXPECT_LT(std::make_pair(order[k - 1].Y, order[k - 1].X), std::make_pair(order[k].Y, order[k].X))
          << "entry " << k + 1;
    }
  }
  EXPECT_EQ(listed, placed);
}

TEST_F(GameinitTest, HundredPlanetsFillATenByTenMap) {
  // As many planets as cells: the last planet has one free cell left and must be redrawn until it
  // hits it. It also fixes the sorted file completely, whatever the seed.
  SetUpGame(Section({{"Planets", "100"}, {"Empires", "20"}, {"MapSize", "10"}, {"PlanForWin", "60"}}));
  ProgramRun run = Run("4242");
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kMissingRankLines + ExpectedConsole(ExpectedGalaxy(4242, 100, 10), "kvrank.txt"));
  std::set<std::pair<int, int>> cells;
  for (const PlanetRecord& p : Decode<PlanetRecord>(dir.PathOf("korvap.dat"))) {
    cells.insert({p.X, p.Y});
  }
  EXPECT_EQ(cells.size(), 100u);
  // The set orders its pairs by X first, so its ends give the smallest and largest X.
  EXPECT_EQ(cells.begin()->first, 1);
  EXPECT_EQ(cells.rbegin()->first, 10);
  std::vector<PlanetSortEntry> order = Decode<PlanetSortEntry>(dir.PathOf("korvaps.dat"));
  ASSERT_EQ(order.size(), 100u);
  for (int k = 0; k < 100; ++k) {
    // With no cell empty, the position follows from the index: entry 37 must be row 37 / 10 + 1 =
    // 4 and column 37 % 10 + 1 = 8.
    EXPECT_EQ(order[k].Y, k / 10 + 1);
    EXPECT_EQ(order[k].X, k % 10 + 1);
  }
}

TEST_F(GameinitTest, SeedReproducesTheGalaxyByteForByte) {
  ScratchDirectory twin_dir, other_dir;
  // Both get the same two input files as the fixture's own directory, so the seed is the only
  // difference between the runs. The list holds pointers so that the directories themselves are
  // not copied.
  for (const ScratchDirectory* d : {&twin_dir, &other_dir}) {
    WriteFixture(d->PathOf("KorvaPrm.Txt"), kDoorLines + Section());
    WriteFixture(d->PathOf("user.inf"), kUserInfo);
  }
  SetUpGame();
  ProgramRun first = Run("99");
  ProgramRun twin = RunProgram(ProgramPath("gameinit"), twin_dir.path, Seeded("99"));
  ProgramRun other = RunProgram(ProgramPath("gameinit"), other_dir.path, Seeded("100"));
  ASSERT_EQ(first.exit_code, 0);
  ASSERT_EQ(twin.exit_code, 0);
  EXPECT_EQ(first.out, twin.out);
  for (const char* name : {"korvae.dat", "korvap.dat", "korvaps.dat", "korvaes.dat"}) {
    EXPECT_EQ(ReadFileBytes(dir.PathOf(name)), ReadFileBytes(twin_dir.PathOf(name))) << name;
  }
  // Without this a program that ignored its seed and built one fixed galaxy would pass the
  // comparisons above.
  EXPECT_NE(ReadFileBytes(dir.PathOf("korvap.dat")), ReadFileBytes(other_dir.PathOf("korvap.dat")));
}

TEST_F(GameinitTest, SecondRunStartsAgainButKeepsThirdNames) {
  SetUpGame();
  ASSERT_EQ(Run("1").exit_code, 0);
  // The bulletin is emptied by the same run but has its own place in the console text, so it is
  // not part of kEmptiedFiles and is added here.
  std::vector<std::string> emptied = kEmptiedFiles;
  emptied.push_back("kvrank.txt");
  for (const std::string& name : emptied) {
    // The first run left these files empty, so they need some content for the size check after the
    // second run to mean anything.
    WriteFixture(dir.PathOf(name), "left over from the last game");
  }
  WriteFixture(dir.PathOf("korvadat.txt"), "57\r\n01/01/1990\r\n");
  for (const char* name : {"korvam.dxx", "korvao.dxx", "korvar.dxx"}) {
    WriteFixture(dir.PathOf(name), std::string("kept ") + name);
  }
  ProgramRun run = Run("2");
  ASSERT_EQ(run.exit_code, 0);
  // No missing-bulletin lines this time, since kvrank.txt is there from the first run.
  EXPECT_EQ(run.out, ExpectedConsole(ExpectedGalaxy(2, 10, 5), "kvrank.txt"));
  for (const std::string& name : emptied) EXPECT_EQ(FileSizeOf(dir.PathOf(name)), 0) << name;
  // Only the day is compared; the date after it depends on when the test runs.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvadat.txt")).substr(0, 3), "1\r\n");
  for (const char* name : {"korvam.dxx", "korvao.dxx", "korvar.dxx"}) {
    EXPECT_EQ(ReadFileText(dir.PathOf(name)), std::string("kept ") + name);
  }
}

// A game another program is working on is not started again under it.
TEST_F(GameinitTest, GameHeldByAnotherProgramIsLeftAlone) {
  SetUpGame();
  // This run creates korvane.lck, which the open below relies on because it does not ask for
  // creation.
  ASSERT_EQ(Run("1").exit_code, 0);
  std::map<std::string, Bytes> before;
  for (const std::string& name : kGameFiles) before[name] = ReadFileBytes(dir.PathOf(name));
  // A flock belongs to the open file description, so the program's own open of the file conflicts
  // with this one. O_CLOEXEC keeps the descriptor from being inherited across the exec of the
  // child.
  const int lock = open(dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  // LOCK_NB turns an unexpected holder into a failed test instead of a hang.
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);

  // A seed other than the first run's, so a galaxy written in spite of the lock would differ from
  // the saved bytes.
  ProgramRun busy = Run("2");
  // Closing the only descriptor releases the lock, so it has to wait until the run is over.
  close(lock);

  // A busy game counts as a normal end, so a caller cannot tell it from success by the exit code.
  EXPECT_EQ(busy.exit_code, 0);
  EXPECT_EQ(busy.out, CrLfLines({"", " Another node is using this game: please wait...", "",
                                 " This game is in use on another node right now.",
                                 " Please try again in a few minutes.", ""}));
  for (const std::string& name : kGameFiles) {
    EXPECT_EQ(ReadFileBytes(dir.PathOf(name)), before[name]) << name;
  }
}

TEST_F(GameinitTest, RankBulletinElsewhereIsEmptied) {
  WriteFixture(dir.PathOf("KorvaPrm.Txt"),
               "Test BBS\r\nL\r\nuser.inf\r\nbulletins/ranks.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n" +
                   Section());
  WriteFixture(dir.PathOf("user.inf"), kUserInfo);
  WriteFixture(dir.PathOf("bulletins/ranks.txt"), "yesterday's standings\r\n");
  ProgramRun run = Run("5");
  ASSERT_EQ(run.exit_code, 0);
  // The bulletin exists before the run, so the missing-file lines do not appear.
  EXPECT_EQ(run.out, ExpectedConsole(ExpectedGalaxy(5, 10, 5), "bulletins/ranks.txt"));
  EXPECT_EQ(FileSizeOf(dir.PathOf("bulletins/ranks.txt")), 0);
  EXPECT_FALSE(PathExists(dir.PathOf("kvrank.txt")));
}

// Also: the parameter file named on the command line.
TEST_F(GameinitTest, EmptyRankLineFallsBackToTheDefaultName) {
  WriteFixture(dir.PathOf("setup/game.prm"),
               "Test BBS\r\nL\r\nuser.inf\r\n\r\n\r\n\r\nInter\r\nNOFLO\r\n" + Section());
  WriteFixture(dir.PathOf("user.inf"), kUserInfo);
  // Relative names inside setup/game.prm still start from the game directory: user.inf is found
  // there, not in setup.
  ProgramRun run = RunProgram(ProgramPath("gameinit"), dir.path, Seeded("6", {"setup/game.prm"}));
  ASSERT_EQ(run.exit_code, 0);
  // Two messages follow each other: the empty name is refused and replaced by the default, and
  // then the default turns out not to exist either. The first quotes the parameter file as it was
  // given on the command line.
  EXPECT_EQ(run.out, std::string(" Parameter given for rank bulletin, \"\" is invalid\r\n"
                                 " Check the fourth line of: \"setup/game.prm\" for errors\r\n"
                                 " using default name, \"kvrank.txt\"\r\n") +
                         kMissingRankLines + ExpectedConsole(ExpectedGalaxy(6, 10, 5), "kvrank.txt"));
  EXPECT_EQ(FileSizeOf(dir.PathOf("kvrank.txt")), 0);
}

// The files made before the one that failed stay; nothing after it is made.
TEST_F(GameinitTest, FileThatCannotBeCreatedEndsTheRun) {
  // The bulletin's directory does not exist, so creation fails after the earlier steps have
  // already been announced.
  WriteFixture(dir.PathOf("KorvaPrm.Txt"),
               "Test BBS\r\nL\r\nuser.inf\r\nno-such-dir/ranks.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n" +
                   Section());
  WriteFixture(dir.PathOf("user.inf"), kUserInfo);
  ProgramRun run = Run();
  EXPECT_EQ(run.exit_code, 2);
  // The console still lists those earlier steps, though the directory check at the end finds only
  // the lock file beside the two inputs.
  std::string expected =
      "\"no-such-dir/ranks.txt\" does not exist, new rank file\r\n"
      "will be created if this game does that...       \r\n" +
      LinesBeforeTheBulletin();
  expected += "File error: cannot create \"no-such-dir/ranks.txt\": No such file or directory\r\n";
  EXPECT_EQ(run.out, expected);
  // The new game is written whole or not at all.
  EXPECT_EQ(ListDirectory(dir.path),
            (std::vector<std::string>{"KorvaPrm.Txt", "korvane.lck", "user.inf"}));
}

// A setting that cannot be used stops the program before any game file is
// written.
struct SetupFailure {
  // Label for the trace, so a failure names its case.
  const char* name;
  // Without a value the file is not written at all, which differs from an empty file.
  std::optional<std::string> parameter_file;  // KorvaPrm.Txt
  std::optional<std::string> user_info;       // user.inf
  std::vector<std::string> arguments;
  // Differs by kind of failure: 4 for a missing parameter file, 1 for the comm routines, 0 for the
  // user information, the port and the user time.
  int exit_code;
  std::string console;
};

const std::string kPortLine =
    " Param for Comm Port must be \"1\"-COMM1 \"2\"-COMM2 or\"LOCAL\" \r\n";

std::vector<SetupFailure> SetupFailures() {
  const std::string section = Section();
  // Varies just the second and seventh door lines; the rest stays valid, so one setting at a time
  // is wrong.
  auto door = [&](const std::string& port, const std::string& routines) {
    return "Test BBS\r\n" + port + "\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\n" + routines +
           "\r\nNOFLO\r\n" + section;
  };
  // A parameter file named as argument is not replaced by KorvaPrm.Txt when it is missing, even
  // though that file is present in the second case. In the case of the port from the BBS the
  // parameter file's "L" is valid, and COM3 from user.inf still wins. The last case, 4294967296,
  // is 2 to the 32nd, the first number that needs a 33rd bit.
  return {
      {"no parameter file, no argument", std::nullopt, kUserInfo, {}, 4,
       " \"KorvaPrm.Txt\" parameter file does not exist.\r\n"
       " (or is an invalid filespec)\r\n"
       " Name taken from default since no Parameter was given.\r\n"},
      {"no parameter file, named as argument", door("L", "Inter"), kUserInfo, {"game/none.prm"}, 4,
       " \"game/none.prm\" parameter file does not exist.\r\n"
       " (or is an invalid filespec)\r\n"
       " Name taken from Command Line Parameter.\r\n"},
      {"no user-information file", door("L", "Inter"), std::nullopt, {}, 0,
       " Parameter given for user info, \"user.inf\" is invalid\r\n"
       " Check the third line of: \"KorvaPrm.Txt\" for errors\r\n"},
      // A directory is no file, whichever of the two it stands for.
      {"parameter file named as a directory", door("L", "Inter"), kUserInfo, {"."}, 4,
       " \".\" parameter file does not exist.\r\n"
       " (or is an invalid filespec)\r\n"
       " Name taken from Command Line Parameter.\r\n"},
      {"user information named as a directory",
       "Test BBS\r\nL\r\n.\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n" + section, kUserInfo, {}, 0,
       " Parameter given for user info, \".\" is invalid\r\n"
       " Check the third line of: \"KorvaPrm.Txt\" for errors\r\n"},
      {"comm port 3", door("3", "Inter"), kUserInfo, {}, 0,
       kPortLine + " Check the second line of: \"KorvaPrm.Txt\" for errors\r\n"},
      {"empty comm port line", door("", "Inter"), kUserInfo, {}, 0,
       kPortLine + " Check the second line of: \"KorvaPrm.Txt\" for errors\r\n"},
      {"comm port from the BBS", door("L", "Inter"), std::string(kUserInfo) + "COM3\r\n", {}, 0,
       kPortLine +
           " Check your Doorvex (or equiv) setup for errors, since\r\n"
           " this parm was from the fifth line of user.inf\r\n"},
      {"comm routines", door("L", "Zap"), kUserInfo, {}, 1,
       "Invalid comm routines to initialize = \"Zap\"!\r\n"
       "Check the seventh line of your prm file for an error!\r\n"},
      {"empty comm routines", door("L", ""), kUserInfo, {}, 1,
       "Invalid comm routines to initialize = \"\"!\r\n"
       "Check the seventh line of your prm file for an error!\r\n"},
      {"user time not a number", door("L", "Inter"), "Joe\r\n2400\r\n1\r\nlots\r\n", {}, 0,
       " Parameter given for user time, \"lots\" is invalid\r\n"
       " Check the fourth line of: \"user.inf\" for errors\r\n"},
      {"user time beyond 32 bits", door("L", "Inter"), "Joe\r\n2400\r\n1\r\n4294967296\r\n", {}, 0,
       " Parameter given for user time, \"4294967296\" is invalid\r\n"
       " Check the fourth line of: \"user.inf\" for errors\r\n"},
  };
}

TEST_F(GameinitTest, UnusableSettingsStopBeforeAnyFileIsWritten) {
  for (const SetupFailure& f : SetupFailures()) {
    SCOPED_TRACE(f.name);
    // A directory for each case, so files from one cannot hide a missing file in the next.
    ScratchDirectory game;
    // Being present, the bulletin keeps the missing-file lines out of the console, and its content
    // shows whether a run that stopped had emptied it.
    WriteFixture(game.PathOf("kvrank.txt"), "standings");
    if (f.parameter_file) WriteFixture(game.PathOf("KorvaPrm.Txt"), *f.parameter_file);
    if (f.user_info) WriteFixture(game.PathOf("user.inf"), *f.user_info);
    const std::vector<std::string> before = ListDirectory(game.path);
    ProgramRun run = RunProgram(ProgramPath("gameinit"), game.path, Seeded("1", f.arguments));
    EXPECT_EQ(run.exit_code, f.exit_code);
    EXPECT_EQ(run.out, f.console);
    EXPECT_EQ(run.err, "");
    // The listing must not even gain korvane.lck, so these checks come before the lock file is
    // made.
    EXPECT_EQ(ListDirectory(game.path), before);
    EXPECT_EQ(ReadFileText(game.PathOf("kvrank.txt")), "standings");
  }
}

struct ParameterFailure {
  // Replacements as Section takes them, so an empty value drops the key.
  std::map<std::string, std::string> changes;
  std::string console;
};

// Values mostly lie one step outside a limit, and checking stops at the first error: one planet
// would also be too few for 4 empires, yet only the planet lines appear. Eleven empires outnumber
// 10 planets; a side of 7 gives 49 cells for 50 planets. One planet of 3 is under half, though 3 /
// 2 in whole numbers is 1. In the last case the digits of the comment join the value: 500 and
// 20000 read as 50020000, beyond 16 bits.
const std::vector<ParameterFailure> kParameterFailures = {
    {{{"Planets", "1"}},
     "proposed Planets in game: 1\r\n"
     "Error, must be at least 2 planets, and less than 200 planets.\r\n"},
    {{{"Planets", "201"}},
     "proposed Planets in game: 201\r\n"
     "Error, must be at least 2 planets, and less than 200 planets.\r\n"},
    {{{"Empires", "1"}},
     "proposed Empires in game: 1\r\n"
     "Error, must be at least 2 empires, less than 100 empires,\r\n"
     "  and at least 1 planet per empire to start with.\r\n"},
    {{{"Planets", "200"}, {"Empires", "101"}},
     "proposed Empires in game: 101\r\n"
     "Error, must be at least 2 empires, less than 100 empires,\r\n"
     "  and at least 1 planet per empire to start with.\r\n"},
    {{{"Empires", "11"}},
     "proposed Empires in game: 11\r\n"
     "Error, must be at least 2 empires, less than 100 empires,\r\n"
     "  and at least 1 planet per empire to start with.\r\n"},
    {{{"Planets", "50"}, {"Empires", "7"}, {"MapSize", ""}},
     "Numeric Parameter \"MAPSIZE=\" not found. Using default value of: 7\r\n"
     "proposed Map Dimensions: 7\r\n"
     "Error, map must be big enough to contain planets...\r\n"
     "  your dimensions could hold at most  4.9000000000E+01 planets.\r\n"},
    {{{"MapSize", "3"}},
     "proposed Map Dimensions: 3\r\n"
     "Error, map must be big enough to contain planets...\r\n"
     "  your dimensions could hold at most  9.0000000000E+00 planets.\r\n"},
    // A negative side has a square big enough, but no cells.
    {{{"MapSize", "-10"}},
     "proposed Map Dimensions: -10\r\n"
     "Error, map must be big enough to contain planets...\r\n"
     "  your dimensions could hold at most  1.0000000000E+02 planets.\r\n"},
    {{{"MinPerDay", "4"}},
     "proposed Daily Time Limit: 4\r\n"
     "Error, time limit really should be more than 5 min!\r\n"},
    {{{"DefenseWinPct", "4"}},
     "proposed Defense win percent: 4\r\n"
     "Error, defense percentage not between 5% and 95%!\r\n"},
    {{{"DefenseWinPct", "96"}},
     "proposed Defense win percent: 96\r\n"
     "Error, defense percentage not between 5% and 95%!\r\n"},
    {{{"DistanceMul", "0"}},
     "proposed Distance per day: 0\r\n"
     "Error, distance multiplier should be at least 1!\r\n"},
    {{{"PlanForWin", "4"}},
     "proposed Planets to win game: 4\r\n"
     "Error, you should have to take at least half the planets to win,\r\n"
     "   and not more than *all* the planets, that's impossible!\r\n"},
    {{{"PlanForWin", "11"}},
     "proposed Planets to win game: 11\r\n"
     "Error, you should have to take at least half the planets to win,\r\n"
     "   and not more than *all* the planets, that's impossible!\r\n"},
    {{{"Planets", "3"}, {"Empires", "2"}, {"PlanForWin", "1"}},
     "proposed Planets to win game: 1\r\n"
     "Error, you should have to take at least half the planets to win,\r\n"
     "   and not more than *all* the planets, that's impossible!\r\n"},
    {{{"MinPlague", "49"}},
     "proposed Plague Minimum infection value: 49\r\n"
     "Error, this value should be over 50\r\n"},
    {{{"MaxPlague", "199"}},
     "proposed Plague Maximum infection value: 199\r\n"
     "Error, this value should be greater than the minimum value.\r\n"},
    {{{"PlagueDamage", "-51"}},
     "proposed Plague Damage value: -51\r\n"
     "Error, this value should be between -50 and 100.\r\n"},
    {{{"PlagueDamage", "101"}},
     "proposed Plague Damage value: 101\r\n"
     "Error, this value should be between -50 and 100.\r\n"},
    {{{"MinCure", "-1"}},
     "proposed Plague Minimum cure value: -1\r\n"
     "Error, this value should be non negative.\r\n"},
    {{{"MaxCure", "99"}},
     "proposed Plague Maximum cure value: 99\r\n"
     "Error, this value should be greater than the minimum.\r\n"},
    {{{"DaysToPlague", "4"}},
     "proposed inactivity Plague infection value: 4\r\n"
     "Error, you should give a player at least 5 days of inactivity!\r\n"},
    // The minus of the comment negates the number.
    {{{"DaysToPlague", "10 ; set by the sysop - once"}},
     "proposed inactivity Plague infection value: -10\r\n"
     "Error, you should give a player at least 5 days of inactivity!\r\n"},
    {{{"DaysToDelete", "4"}},
     "proposed inactivity Deletion value: 4\r\n"
     "Error, you should give a player at least 5 days of inactivity!\r\n"},
    {{{"MinPlague", "500 ;was 20000"}},
     "Numeric Parameter \"MINPLAGUE=\" reads as 50020000\r\n"
     "Error, numbers in the game section must lie between -32768 and 32767.\r\n"},
};

TEST_F(GameinitTest, InvalidGameParameterStopsWithItsLines) {
  for (const ParameterFailure& f : kParameterFailures) {
    SCOPED_TRACE(f.console);
    ScratchDirectory game;
    WriteFixture(game.PathOf("KorvaPrm.Txt"), kDoorLines + Section(f.changes));
    WriteFixture(game.PathOf("user.inf"), kUserInfo);
    WriteFixture(game.PathOf("kvrank.txt"), "standings");
    // Needs no seed, since the program stops before it draws a planet.
    ProgramRun run = RunProgram(ProgramPath("gameinit"), game.path);
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(run.out, f.console);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ListDirectory(game.path),
              (std::vector<std::string>{"KorvaPrm.Txt", "kvrank.txt", "user.inf"}));
  }
}

}  // namespace
