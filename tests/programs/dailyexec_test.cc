// dailyexec run as the BBS runs it for each caller, in local mode, on game
// directories made by gameinit and then played by hand.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "model_door/game_directory.h"
#include "platform/clock_text.h"
#include "platform/game_lock.h"
#include "tests/harness/listening_socket.h"
#include "tests/programs/game_fixture.h"

namespace {

// Runs dailyexec in a scratch game directory and checks its exit code, its transcript and the
// files it leaves. A test goes from CreatePlainGame, or CreatePlayedGame which puts hand-made
// records on top, to a run, and compares the saved files with figures worked out by hand. Settings
// in section have to be changed before the game is created, because the parameter file is written
// then. The day file needs an earlier date, or the run finds no day to process. Where nothing may
// change, snapshots from before and after the run are compared.
const std::string kBlankName(40, ' ');

// The day is right-aligned in four columns, so day 2 is printed after three spaces of padding.
// new_day may have at most four digits, because the padding count is unsigned.
std::string ExpectedRunLines(const std::string& date, int new_day) {
  std::string day = std::to_string(new_day);
  return CrLfLines({"", " You are the first player on today, " + date,
                    " Daily Maintenance Program now being run....", " Please be patient...", "",
                    "Date: " + std::string(4 - day.size(), ' ') + day + " ", " Data Bases Loaded...",
                    "", " Processing Orders...", "", " Creating Ships...", "",
                    " Creating sorted lists...", "", " Saving Data Bases...", "",
                    " Writing standings to file...", "", " Purging deleted messages...", "",
                    " Thank you for your patience... Good Luck, and Enjoy!", ""});
}

const std::string kNotFirstLines =
    CrLfLines({"", " You are NOT the first person on today, no need to run exec...", ""});

const std::string kNoStandingsBulletin =
    CrLfLines({" ", " ", " No one is playing yet, so there are no standings", " "});

// The run's transcript dated either side of a midnight that fell during it.
::testing::AssertionResult IsRunTranscript(const std::string& out, const std::string& date_before,
                                           const std::string& date_after, int new_day) {
  if (out == ExpectedRunLines(date_before, new_day) || out == ExpectedRunLines(date_after, new_day)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "transcript:\n" << out << "expected:\n"
                                       << ExpectedRunLines(date_after, new_day);
}

// What a file is: its bytes, its inode and its modification time, so that a
// rewrite with the same bytes still shows.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  int64_t mtime_ns = 0;
  bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> Snapshot(const ScratchDirectory& dir) {
  std::map<std::string, FileState> files;
  for (const std::string& name : ListDirectory(dir.path)) {
    struct stat info {};
    stat(dir.PathOf(name).c_str(), &info);
    files[name] = {ReadFileText(dir.PathOf(name)), info.st_ino,
                   info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return files;
}

// Gives each new or altered file as its name and a space, and each vanished one with "(gone) "
// after the name. An empty string therefore means that the directory is exactly as it was.
std::string DescribeChanges(const std::map<std::string, FileState>& before,
                            const std::map<std::string, FileState>& after) {
  std::string changed;
  for (const auto& [name, state] : after) {
    auto old = before.find(name);
    if (old == before.end() || !(old->second == state)) changed += name + " ";
  }
  for (const auto& [name, state] : before) {
    if (!after.count(name)) changed += name + "(gone) ";
  }
  return changed;
}

EmpireRecord Player(int16_t number, const std::string& name) {
  EmpireRecord empire;
  empire.EmpireNumber = number;
  empire.Name = name;
  empire.PlayerName = name + " Player";
  empire.LastDayOn = 1;
  empire.DayJoined = 1;
  empire.SlotFree = false;
  // Totals and flags as a stale file may hold them: the run recomputes them.
  empire.Dead = true;
  empire.PlanetsOwned = 99;
  empire.DailyProduction = 99;
  empire.ShipsAvailable = 999;
  return empire;
}

// The tests pass sequence numbers out of order, such as 77, 0 and -1, so that the run's
// renumbering shows. TravelDays is 5 whatever days_left says, which lets a test check that a day
// in flight lowers DaysLeft alone.
OrderRecord Fleet(int16_t sequence, int16_t owner, const char* from, const char* to, int16_t ships,
                  int16_t days_left) {
  OrderRecord order;
  order.Sequence = sequence;
  order.FleetOwner = owner;
  order.From = from;
  order.To = to;
  order.FleetShips = ships;
  order.DaysLeft = days_left;
  order.TravelDays = 5;
  return order;
}

// One message line as bytes, with every byte no reader looks at set, so a
// copy that re-encodes shows.
std::string MessageLine(int16_t sender, int16_t receiver, bool first, bool last, bool deleted,
                        const std::string& text) {
  MessageRecord line;
  line.Sender = sender;
  line.Receiver = receiver;
  line.Day = 1;
  line.FirstLine = first;
  line.LastLine = last;
  line.Deleted = deleted;
  line.Text = text;
  line.Reserved6 = {1, 2, 3, 4, 5, 6};
  line.Reserved91.fill(0xA5);
  Bytes bytes(kRecordSize<MessageRecord>);
  EncodeRecord(bytes.data(), line);
  // Fills the unused tail of the text field in the encoded bytes. One byte at kText comes before
  // the characters, so for "No." they end at kText + 3 and the filling starts at kText + 4.
  for (size_t k = message_layout::kText + 1 + text.size(); k < message_layout::kReserved91; ++k) {
    bytes[k] = 'z';
  }
  return std::string(bytes.begin(), bytes.end());
}

class DailyexecTest : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  GameSection section = SmallGameSection();

  void CreatePlainGame() {
    WriteCallFiles(dir, ParameterFileText(section));
    ProgramRun init = CreateGame(dir);
    // A fatal assertion in a helper returns from the helper only, so the test that called it goes
    // on.
    ASSERT_EQ(init.exit_code, 0) << init.out << init.err;
  }

  // Alpha (1) holds AA and AB and has a fleet reinforcing AB and one landing
  // on the empty unowned AF; Beta (2) holds AC and has a fleet in flight;
  // slot 3 is free; Delta (4) holds nothing but has two fleets in flight;
  // Epsilon (5) holds nothing and has nothing in flight. Every planet stays
  // below MinPlague and every player called on day 1, so nothing is left to
  // chance.
  void CreatePlayedGame(const std::vector<int>& more_alpha_planets = {}) {
    CreatePlainGame();
    std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
    ASSERT_EQ(planets.size(), 10u);
    // All ten figures differ, so a planet taken for another shows in the sums. Alpha's AA, AB and
    // AF make 4 + 3 + 6 = 13, and Beta's AC makes 15.
    const int16_t production[] = {4, 3, 15, 2, 5, 6, 7, 8, 9, 10};
    for (size_t k = 0; k < planets.size(); ++k) {
      planets[k].Production = production[k];
      planets[k].Ships = production[k];
    }
    // n counts from 1, so 1 is AA and 10 is AJ. Ownership is held both in Owner and in the Unowned
    // flag, and the two have to be set together; Name and Unnamed go together in the same way.
    auto own = [&](int n, int16_t owner, int16_t ships, const std::string& name) {
      PlanetRecord& p = planets[n - 1];
      p.Owner = owner;
      p.Ships = ships;
      p.Name = name;
      p.Unowned = false;
      p.Unnamed = false;
    };
    own(1, 1, 50, "Alpha Prime");
    own(2, 1, 20, "Alpha Minor");
    own(3, 2, 40, "Beta Home");
    for (int n : more_alpha_planets) own(n, 1, 5, "Alpha Colony");
    planets[3].Ships = 3;  // AD: an unowned planet is reset to its production
    planets[5].Ships = 0;  // AF: nothing defends it
    WriteRecords(dir.PathOf("korvap.dat"), planets);

    std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
    ASSERT_EQ(empires.size(), 5u);
    // Index 2, which is slot 3, is passed over and stays free as the game's creation left it.
    empires[0] = Player(1, "Alpha");
    empires[1] = Player(2, "Beta");
    empires[3] = Player(4, "Delta");
    empires[4] = Player(5, "Epsilon");
    WriteRecords(dir.PathOf("korvae.dat"), empires);

    // Fleets with 1 or 0 days left land tonight, on AB and AF; those with 3, 5 and 2 fly on with
    // 2, 4 and 1. The two kinds alternate in the file, so a run that loses or reorders the fleets
    // between the landed ones is caught.
    WriteRecords(dir.PathOf("korvao.dat"), std::vector<OrderRecord>{
                                               Fleet(77, 4, "AJ", "AD", 5, 3),
                                               Fleet(0, 1, "AA", "AB", 10, 1),
                                               Fleet(99, 2, "AC", "AE", 8, 5),
                                               Fleet(3, 1, "AA", "AF", 10, 0),
                                               Fleet(-1, 4, "AJ", "AI", 2, 2),
                                           });
    ResultRecord earlier;
    earlier.Attacker = 2;
    earlier.Defender = -1;
    earlier.Planet = "AB";
    earlier.ArrivingShips = 7;
    earlier.Outcome = kDefenceHeld;
    earlier.DefendingShips = 30;
    earlier.ShipsAfter = 25;
    earlier.Day = 1;
    WriteRecords(dir.PathOf("korvar.dat"), std::vector<ResultRecord>{earlier});

    WriteFixture(dir.PathOf("korvam.dat"), Messages());
    // Yesterday's date makes the next call the first of a new day, which takes the game from day 1
    // to day 2.
    WriteGameDay(dir, 1, DateFromToday(-1));
  }

  // Three messages kept (lines 1, 2 and 6) and two deleted (lines 3 to 5).
  static std::string Messages() {
    return MessageLine(1, 2, true, false, false, "Hello Beta,") +
           MessageLine(1, 2, false, true, false, "peace?") +
           MessageLine(2, 1, true, true, true, "No.") +
           MessageLine(4, 1, true, false, true, "Two lines,") +
           MessageLine(4, 1, false, true, true, "both deleted") +
           MessageLine(2, 5, true, true, false, "Still here");
  }

  ProgramRun Run() { return RunProgram(ProgramPath("dailyexec"), dir.path); }

  // A run of the maintenance: exit code 0 and the full transcript, dated
  // today (either side of a midnight that falls during the run).
  void RunMaintenance(int new_day) {
    const std::string before = DateText();
    ProgramRun run = Run();
    const std::string after = DateText();
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(IsRunTranscript(run.out, before, after, new_day));
    const std::string day_file = ReadFileText(dir.PathOf("korvadat.txt"));
    // The day file has two lines, the game day and the calendar date of the run. That date is what
    // makes later calls on the same day decline, so it is checked along with the number.
    EXPECT_TRUE(day_file == std::to_string(new_day) + "\r\n" + before + "\r\n" ||
                day_file == std::to_string(new_day) + "\r\n" + after + "\r\n")
        << day_file;
  }
};

TEST_F(DailyexecTest, FirstCallOfTheDayAfterGameinitRunsTheDayLaterCallsChangeNothing) {
  CreatePlainGame();
  WriteGameDay(dir, 1, DateFromToday(-1));

  RunMaintenance(2);

  // Nobody plays yet: no orders, no standings, every free slot dated dead.
  EXPECT_EQ(FileSizeOf(dir.PathOf("korvao.dat")), 0);
  EXPECT_EQ(FileSizeOf(dir.PathOf("korvao.dnw")), 0);
  EXPECT_FALSE(PathExists(dir.PathOf("korvao.dxx")));
  EXPECT_EQ(FileSizeOf(dir.PathOf("korvar.dat")), 0);
  EXPECT_EQ(ReadFileText(dir.PathOf("kvrank.txt")), kNoStandingsBulletin);
  for (const EmpireRecord& empire : ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"))) {
    EXPECT_TRUE(empire.SlotFree && empire.Dead && !empire.Winner) << empire.EmpireNumber;
    EXPECT_EQ(empire.DayDied, 2) << empire.EmpireNumber;
  }

  // Taken after the day was run, so the two further calls have nothing due. An empty difference
  // means that they did not even rewrite a file with the same bytes.
  const auto before = Snapshot(dir);
  for (int call = 0; call < 2; ++call) {
    ProgramRun again = Run();
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.out, kNotFirstLines);
  }
  EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "");
}

TEST_F(DailyexecTest, OrdersArriveOrFlyOnOneDayLessRenumbered) {
  CreatePlayedGame();
  const std::string orders_before = ReadFileText(dir.PathOf("korvao.dat"));
  const std::string results_before = ReadFileText(dir.PathOf("korvar.dat"));

  RunMaintenance(2);

  std::vector<OrderRecord> flying = ReadRecords<OrderRecord>(dir.PathOf("korvao.dat"));
  ASSERT_EQ(flying.size(), 3u);
  // Sequence numbers 77, 99 and -1 become 1, 2 and 3 in file order, and DaysLeft falls by one: 3
  // to 2, 5 to 4, 2 to 1.
  const struct {
    int16_t sequence, owner, days_left;
    const char* to;
  } expected_flying[] = {{1, 4, 2, "AD"}, {2, 2, 4, "AE"}, {3, 4, 1, "AI"}};
  for (size_t k = 0; k < flying.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(flying[k].Sequence, expected_flying[k].sequence);
    EXPECT_EQ(flying[k].FleetOwner, expected_flying[k].owner);
    EXPECT_EQ(flying[k].DaysLeft, expected_flying[k].days_left);
    EXPECT_EQ(flying[k].To, expected_flying[k].to);
    EXPECT_EQ(flying[k].TravelDays, 5);
  }
  // The rotation leaves the previous day's orders under the new name.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvao.dnw")), orders_before);
  EXPECT_FALSE(PathExists(dir.PathOf("korvao.dxx")));

  // One result per arrival, in file order, after the results kept from
  // earlier days.
  const std::string results = ReadFileText(dir.PathOf("korvar.dat"));
  ASSERT_EQ(results.size(), 3u * kRecordSize<ResultRecord>);
  EXPECT_EQ(results.substr(0, results_before.size()), results_before);
  std::vector<ResultRecord> arrived = ReadRecords<ResultRecord>(dir.PathOf("korvar.dat"));
  // AB had 20 ships and takes in 10 of its own side, which makes 30; the defender is then the
  // attacker's own number. AF has no owner, number 0, and no ships, so all 10 that arrive remain.
  // Both figures are from before the night's production.
  const struct {
    int16_t attacker, defender;
    const char* planet;
    uint8_t outcome;
    int16_t defending, after;
  } expected_results[] = {{1, 1, "AB", kReinforced, 20, 30}, {1, 0, "AF", kAttackerWon, 0, 10}};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const ResultRecord& r = arrived[k + 1];
    EXPECT_EQ(r.Attacker, expected_results[k].attacker);
    EXPECT_EQ(r.Defender, expected_results[k].defender);
    EXPECT_EQ(r.Planet, expected_results[k].planet);
    EXPECT_EQ(r.ArrivingShips, 10);
    EXPECT_EQ(r.Outcome, expected_results[k].outcome);
    EXPECT_EQ(r.DefendingShips, expected_results[k].defending);
    EXPECT_EQ(r.ShipsAfter, expected_results[k].after);
    EXPECT_EQ(r.Day, 2);
  }
}

TEST_F(DailyexecTest, PlanetsProduceAfterTheArrivalsAndEmpiresAreSummedUp) {
  CreatePlayedGame();

  RunMaintenance(2);

  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  ASSERT_EQ(planets.size(), 10u);
  // AF, conquered tonight, already produces for its new owner.
  const struct {
    int16_t owner, ships;
  } expected_planets[] = {{1, 54}, {1, 33}, {2, 55}, {0, 2}, {0, 5},
                          {1, 16}, {0, 7},  {0, 8},  {0, 9}, {0, 10}};
  for (size_t k = 0; k < planets.size(); ++k) {
    SCOPED_TRACE(planets[k].Id);
    EXPECT_EQ(planets[k].Owner, expected_planets[k].owner);
    EXPECT_EQ(planets[k].Ships, expected_planets[k].ships);
    EXPECT_EQ(planets[k].Unowned, expected_planets[k].owner == 0);
    EXPECT_FALSE(planets[k].Plagued);
  }
  // Conquest does not name a planet: AF passes to Alpha with a blank name and Unnamed still set.
  EXPECT_EQ(planets[5].Name, kBlankName);
  EXPECT_TRUE(planets[5].Unnamed);

  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  ASSERT_EQ(empires.size(), 5u);
  // Ships are summed after production, for Alpha 54 + 33 + 16 = 103. Those in flight are left out,
  // so Beta shows 55 although 8 more are under way. DayDied is -1 for the living. Alpha, Beta and
  // Delta were written to the file as dead, so a false here was worked out by the run.
  const struct {
    int16_t owned, production, ships;
    bool dead;
    int16_t day_died;
  } expected_empires[] = {
      {3, 13, 103, false, -1}, {1, 15, 55, false, -1}, {0, 0, 0, true, 2},  // slot 3 is free
      {0, 0, 0, false, -1},  // fleets in flight keep Delta alive
      {0, 0, 0, true, 2},
  };
  for (size_t k = 0; k < empires.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(empires[k].PlanetsOwned, expected_empires[k].owned);
    EXPECT_EQ(empires[k].DailyProduction, expected_empires[k].production);
    EXPECT_EQ(empires[k].ShipsAvailable, expected_empires[k].ships);
    EXPECT_EQ(empires[k].Dead, expected_empires[k].dead);
    EXPECT_EQ(empires[k].DayDied, expected_empires[k].day_died);
    EXPECT_FALSE(empires[k].Winner);
  }
}

TEST_F(DailyexecTest, BulletinHoldsTheStandingsByProduction) {
  CreatePlayedGame();

  RunMaintenance(2);

  // Pads the name to forty columns, so a longer one cannot be passed. The marker takes the first
  // two columns, and the numbers come ready spaced.
  auto row = [](const char* marker, const char* numbers, const std::string& name, int id) {
    return std::string(marker) + numbers + "    " + name + std::string(40 - name.size(), ' ') +
           "  " + std::to_string(id);
  };
  // The order follows production, so Beta with 15 comes before Alpha with 13, who has more planets
  // and ships. Free slot 3 has no row, and the date in the heading is the game day. Delta has no
  // planets but two fleets, so it goes without the star that Epsilon gets.
  EXPECT_EQ(ReadFileText(dir.PathOf("kvrank.txt")),
            CrLfLines({" ", " ", "Player Standings in order of Productivity, Date: 2",
                       " Planets      Ships   Daily  ",
                       "---Owned------Avail----Prod--Name----------------------------------------ID-",
                       row("  ", "     1         55      15", "Beta", 2),
                       row("  ", "     3        103      13", "Alpha", 1),
                       row("  ", "     0          0       0", "Delta", 4),
                       row("* ", "     0          0       0", "Epsilon", 5),
                       "*  - Empire has no planets, or ships in flight. So, it is dead. ", " "}));
}

TEST_F(DailyexecTest, PurgeDropsDeletedMessagesAndKeepsTheRestByteForByte) {
  CreatePlayedGame();
  const std::string messages = Messages();
  const size_t line = kRecordSize<MessageRecord>;

  RunMaintenance(2);

  EXPECT_EQ(ReadFileText(dir.PathOf("korvam.dat")),
            messages.substr(0, 2 * line) + messages.substr(5 * line, line));
  EXPECT_EQ(ReadFileText(dir.PathOf("korvam.dnw")), messages);
  EXPECT_FALSE(PathExists(dir.PathOf("korvam.dxx")));
}

TEST_F(DailyexecTest, TheRunThatMakesAWinnerCompletesAndEveryLaterCallEndsTheGame) {
  // Has to come before CreatePlayedGame, which writes the parameter file.
  SetSectionValue(section, "PlanForWin", "5");
  CreatePlayedGame({7, 8});  // AG and AH: AF makes Alpha's fifth planet

  RunMaintenance(2);

  const std::string kRule =
      "---Owned------Avail----Prod--Name----------------------------------------ID-";
  const std::string bulletin = ReadFileText(dir.PathOf("kvrank.txt"));
  EXPECT_EQ(bulletin.substr(0, bulletin.find(kRule)),
            CrLfLines({"  This game was won by: Alpha", "  Final Standings: ", " ", " ",
                       "Player Standings in order of Productivity, Date: 2",
                       " Planets      Ships   Daily  "}));
  // Production is 4 + 3 + 6 + 7 + 8 = 28. The ships are 54 + 33 + 16, and 5 + 7 and 5 + 8 on the
  // two extra colonies, 128 in all.
  EXPECT_NE(bulletin.find("\r\n$      5        128      28    Alpha "), std::string::npos) << bulletin;
  EXPECT_NE(bulletin.find("\r\n$  - This empire has won the game!!! \r\n \r\n"), std::string::npos);
  EXPECT_TRUE(ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"))[0].Winner);

  // Even a new date processes no further day.
  WriteGameDay(dir, 2, DateFromToday(-1));
  const auto before = Snapshot(dir);
  ProgramRun over = Run();
  EXPECT_EQ(over.exit_code, 0);
  EXPECT_EQ(over.out, CrLfLines({"", " This game is over already, no further days will be processed",
                                 " The winner is: Alpha", " We hope you enjoyed this game! "}));
  EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "");
}

// The game section is read in upper case; the sysop's bulletin file is found
// whatever the case of its name.
TEST_F(DailyexecTest, RankOverrideNamesTheBulletinAndLineFourIsLeftAlone) {
  SetSectionValue(section, "RankOverride", "ranks.txt");
  CreatePlainGame();
  WriteFixture(dir.PathOf("ranks.txt"), "yesterday's standings\r\n");
  WriteFixture(dir.PathOf("kvrank.txt"), "line four's file\r\n");
  WriteGameDay(dir, 1, DateFromToday(-1));
  const FileState line_four = Snapshot(dir).at("kvrank.txt");

  RunMaintenance(2);

  EXPECT_EQ(ReadFileText(dir.PathOf("ranks.txt")), kNoStandingsBulletin);
  EXPECT_TRUE(Snapshot(dir).at("kvrank.txt") == line_four);
  EXPECT_FALSE(PathExists(dir.PathOf("RANKS.TXT")));
}

TEST_F(DailyexecTest, AnotherNodeHoldingTheGameMeansNothingIsDone) {
  CreatePlayedGame();
  // A flock belongs to the open file, so a program that inherited this descriptor would share the
  // lock and could keep it held after the close below. O_CLOEXEC prevents that.
  const int lock = open(dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const auto before = Snapshot(dir);

  ProgramRun busy = Run();

  EXPECT_EQ(busy.exit_code, 0);
  EXPECT_EQ(busy.out, CrLfLines({"", " Another node is using this game: please wait...", "",
                                 " This game is in use on another node right now.",
                                 " Please try again in a few minutes.", ""}));
  EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "");

  // Closing the only descriptor drops the lock. The day is still due, because the refused call
  // left the day file alone.
  close(lock);
  RunMaintenance(2);
}

// Sysops delete korvane.lck as a stale file while a program holds it: the
// next program still finds the game held, and waits, and says so.
TEST_F(DailyexecTest, ALockFileDeletedWhileHeldStillKeepsTheNextProgramOut) {
  CreatePlayedGame();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The lock has to be held by another process, which keeps it until it ends. The child goes into
  // the game directory first, because AcquireGameLock takes no path and works in the current one,
  // and reports y or n through the pipe.
  const pid_t holder = fork();
  if (holder == 0) {
    char held = chdir(dir.path.c_str()) == 0 && AcquireGameLock(0) ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    pause();
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried for the lock, so the file is deleted only once the lock is
  // held.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  ASSERT_EQ(unlink(dir.PathOf("korvane.lck").c_str()), 0);
  const auto before = Snapshot(dir);

  const auto start = std::chrono::steady_clock::now();
  ProgramRun busy = Run();

  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kGameLockWaitSeconds));
  EXPECT_EQ(busy.exit_code, 0);
  EXPECT_EQ(busy.out, CrLfLines({"", " Another node is using this game: please wait...", "",
                                 " This game is in use on another node right now.",
                                 " Please try again in a few minutes.", ""}));
  // The snapshot was taken with the lock file deleted, so the one change allowed is that the file
  // is there again.
  EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "korvane.lck ");

  kill(holder, SIGKILL);
  // Waits until the killed process is gone, and its lock with it, before the next run.
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  RunMaintenance(2);
}

// The results file is opened, then the orders file, before the orders pass is
// announced. The run ends there and leaves the game exactly as it was: once
// the file is back, the next run processes the day.
TEST_F(DailyexecTest, AFileErrorEndsTheRunAndLeavesTheGameAsItWas) {
  CreatePlayedGame();
  const auto played = Snapshot(dir);
  for (const char* missing : {"korvar.dat", "korvao.dat"}) {
    SCOPED_TRACE(missing);
    // Puts every file of the played game back, because the pass before ended with a complete run
    // that moved the game on to day 2.
    for (const auto& [name, state] : played) WriteFixture(dir.PathOf(name), state.bytes);
    ASSERT_EQ(unlink(dir.PathOf(missing).c_str()), 0);
    // Taken with the file missing, so that a run which made an empty one in its place would show.
    const auto before = Snapshot(dir);

    ProgramRun run = Run();

    EXPECT_EQ(run.exit_code, 2);
    const std::string kDay = "Date:    2 \r\n Data Bases Loaded...\r\n\r\n";
    ASSERT_NE(run.out.find(kDay), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find(kDay) + kDay.size()),
              "File error: cannot open \"" + std::string(missing) + "\": No such file or directory\r\n");
    EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "");

    WriteFixture(dir.PathOf(missing), played.at(missing).bytes);
    RunMaintenance(2);
  }
}

// The bulletin is created after the saves: one that cannot be created ends
// the run there, and nothing of the day is kept.
TEST_F(DailyexecTest, ABulletinThatCannotBeCreatedEndsTheRunAfterTheSaves) {
  SetSectionValue(section, "RankOverride", "nowhere/ranks.txt");
  CreatePlayedGame();
  const auto before = Snapshot(dir);

  ProgramRun run = Run();

  EXPECT_EQ(run.exit_code, 2);
  const std::string kSaved = " Saving Data Bases...\r\n\r\n";
  ASSERT_NE(run.out.find(kSaved), std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(run.out.find(kSaved) + kSaved.size()),
            "File error: cannot create \"NOWHERE/RANKS.TXT\": No such file or directory\r\n");
  // The transcript has already announced the saving of the data bases, yet no file differs: the
  // saves reach the game's files only if the run gets past the bulletin.
  EXPECT_EQ(DescribeChanges(before, Snapshot(dir)), "");
}

// A caller on a socket (the modem family connecting to a Unix-domain socket):
// he gets every line, and the local screen gets them too when the game starts
// with snoop on.
TEST_F(DailyexecTest, TheCallerSeesTheRunAndTheLocalScreenFollowsSnoopInit) {
  for (const char* snoop : {"1", "0"}) {
    SCOPED_TRACE(snoop);
    ScratchDirectory game;
    GameSection with_caller = SmallGameSection();
    SetSectionValue(with_caller, "SnoopInit", snoop);
    WriteCallFiles(game, ParameterFileText(with_caller));
    ASSERT_EQ(CreateGame(game).exit_code, 0);
    // The game is created with the default settings of ParameterFileText, and the modem setting
    // goes in afterwards, so that only dailyexec has to reach the caller.
    WriteCallFiles(game, ParameterFileText(with_caller, "1", "Modem"));
    WriteGameDay(game, 1, DateFromToday(-1));

    const std::string socket_path = game.PathOf("caller.sock");
    // Listening starts before the program does, so its connection is queued even if the thread has
    // not yet got to accept.
    const int listener = ListenOnPath(socket_path);
    ASSERT_GE(listener, 0);
    std::string received;
    std::thread caller([&] {
      // Waits at most 30 seconds, so that the join below comes back even if the program never
      // connects.
      pollfd waiting{listener, POLLIN, 0};
      if (poll(&waiting, 1, 30000) != 1) return;
      const int link = accept(listener, nullptr, nullptr);
      char chunk[4096];
      ssize_t n;
      while (link >= 0 && (n = read(link, chunk, sizeof chunk)) > 0) received.append(chunk, n);
      if (link >= 0) close(link);
    });
    RunRequest request;
    request.arguments = {"--connect", "unix:" + socket_path};
    const std::string before = DateText();

    ProgramRun run = RunProgram(ProgramPath("dailyexec"), game.path, request);
    const std::string after = DateText();
    // The thread appends to received without a lock, so nothing may look at it before the join.
    // The listener is closed only afterwards, because the thread polls and accepts on it.
    caller.join();
    close(listener);

    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(IsRunTranscript(received, before, after, 2));
    if (std::string(snoop) == "1") {
      EXPECT_TRUE(IsRunTranscript(run.out, before, after, 2));
    } else {
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
