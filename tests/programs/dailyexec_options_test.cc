// dailyexec with the sysop's options: slots of long-dead empires freed at the
// game day, and a new game some days after a win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock_text.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

// Runs dailyexec with the sysop's options on a hand-made game and checks the text, the record
// files and the bulletins it leaves. Each fixture changes the records in memory, writes them with
// Write, then dates the day file, because that date decides whether the next call has a day to
// run. The tests start the program through this helper and read the results back from disk.
ProgramRun Dailyexec(const GameplayGame& game, const std::vector<std::string>& options) {
  RunRequest request;
  request.arguments = options;
  return RunProgram(ProgramPath("dailyexec"), game.dir.path, request);
}

// FirstLine and LastLine are both set, so the one record is a whole message.
MessageRecord Line(int16_t sender, int16_t receiver, const std::string& text) {
  MessageRecord line;
  line.Sender = sender;
  line.Receiver = receiver;
  line.Day = 4;
  line.FirstLine = line.LastLine = true;
  line.Text = text;
  return line;
}

// Rita's empire died on day 2; Gus took a slot on day 4 whose DayDied (2) is
// the free slot's, not his, and lost everything since.
class FreeDeadAfter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this planet Rita holds nothing. The run works out afresh who is dead, so a planet
    // left to her would bring her back to life.
    PlanetRecord& ritas = game.planets[7];
    ritas.Owner = 0;
    ritas.Unowned = true;
    EmpireRecord& rita = game.empires[1];
    rita.Dead = true;
    rita.DayDied = 2;
    EmpireRecord& gus = game.empires[2];
    gus.Name = "Gus Galaxy";
    gus.PlayerName = "Gus";
    gus.SlotFree = false;
    gus.Dead = true;
    gus.DayJoined = 4;
    gus.DayDied = 2;
    game.Recount();
    ResultRecord battle;
    battle.Attacker = 1;
    battle.Defender = 2;
    battle.Planet = "AH";
    battle.Outcome = kAttackerWon;
    battle.Day = 2;
    game.results = {battle};
    game.Write();
    // Day 5 dated yesterday makes the next call run day 6, and 6 - 2 = 4 days since Rita's death
    // is just enough for the option's 4.
    WriteGameDay(game.dir, 5, DateFromToday(-1));
    WriteRecords(game.dir.PathOf("korvam.dat"),
                 std::vector<MessageRecord>{Line(1, 2, "to Rita"), Line(2, 1, "from Rita"), Line(1, 3, "to Gus")});
  }
  GameplayGame game;
};

TEST_F(FreeDeadAfter, FreesTheSlotsOfEmpiresDeadThatLongAndNothingWithoutIt) {
  ProgramRun run = Dailyexec(game, {"--free-dead-after", "4"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<EmpireRecord> empires = game.SavedEmpires();
  EXPECT_TRUE(empires[1].SlotFree) << "dead since day 2, freed on day 6";
  EXPECT_EQ(empires[1].Name, std::string(40, ' '));
  EXPECT_EQ(empires[1].PlayerName, std::string(40, ' '));
  EXPECT_EQ(empires[1].ShipsAvailable, 0);
  EXPECT_EQ(empires[1].DailyProduction, 0);
  // Gus's stored DayDied of 2 would give the same 4 days. He keeps the slot because this run is
  // the one that finds him dead, so his count starts at day 6.
  EXPECT_FALSE(empires[2].SlotFree) << "Gus died on day 6";
  EXPECT_FALSE(empires[0].SlotFree);
  // A newcomer in Rita's slot gets none of her mail or results; Joe keeps his.
  const std::vector<MessageRecord> mail = ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat"));
  ASSERT_EQ(mail.size(), 2u);
  EXPECT_EQ(mail[0].Text, "from Rita");
  EXPECT_EQ(mail[1].Text, "to Gus");
  ASSERT_EQ(game.SavedResults().size(), 1u);
  EXPECT_EQ(game.SavedResults()[0].Attacker, 1);
  // The battle stays for Joe, but the freed slot's number is negated, 2 to -2, so it no longer
  // equals the number a newcomer gets.
  EXPECT_EQ(game.SavedResults()[0].Defender, -2);

  // Gus, dead since day 6, is freed when the option's days have passed.
  for (int day = 6; day <= 9; ++day) {
    // A run leaves the day file dated today, so it is dated back before each call. From days 6 to
    // 9 the calls run days 7 to 10, and only the last reaches 10 - 6 = 4.
    WriteGameDay(game.dir, day, DateFromToday(-1));
    ASSERT_EQ(Dailyexec(game, {"--free-dead-after=4"}).exit_code, 0);
    EXPECT_EQ(game.SavedEmpires()[2].SlotFree, day == 9) << "game day " << day + 1;
  }
}

TEST_F(FreeDeadAfter, WithoutTheOptionTheDeadKeepTheirSlots) {
  ASSERT_EQ(Dailyexec(game, {}).exit_code, 0);
  const std::vector<EmpireRecord> empires = game.SavedEmpires();
  EXPECT_FALSE(empires[1].SlotFree);
  EXPECT_EQ(empires[1].Name, "Rival Reach");
  EXPECT_EQ(ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat")).size(), 3u);
}

class NewGameAfter : public ::testing::Test {
 protected:
  void SetUp() override {
    game.empires[0].Winner = true;
    game.Write();
    won_on = DateFromToday(-3);
    WriteGameDay(game.dir, 9, won_on);
    WriteFixture(game.dir.PathOf("kvrank.txt"), "the final standings\r\n");
  }
  std::string FinalBulletin() const {
    // Puts the year's characters first, so 12/31/2026 gives kvrank-20261231.txt.
    return "kvrank-" + won_on.substr(6, 4) + won_on.substr(0, 2) + won_on.substr(3, 2) + ".txt";
  }
  GameplayGame game;
  std::string won_on;
};

TEST_F(NewGameAfter, BeforeItsDaysTheGameStaysOverAndSaysWhenTheNextBegins) {
  const std::string day_file = ReadFileText(game.dir.PathOf("korvadat.txt"));
  const std::string empires = ReadFileText(game.dir.PathOf("korvae.dat"));
  // Three days have passed since the win and four are asked for, so the new game is one day off.
  ProgramRun run = Dailyexec(game, {"--new-game-after", "4"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, CrLfLines({"", " This game is over already, no further days will be processed",
                                " The winner is: Joe's Realm", " We hope you enjoyed this game! ",
                                " A new game begins with the first call tomorrow."}));
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvadat.txt")), day_file);
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvae.dat")), empires);
  EXPECT_FALSE(PathExists(game.dir.PathOf(FinalBulletin())));
}

TEST_F(NewGameAfter, OnItsDayANewGameWithTheFinalStandingsKeptInADatedBulletin) {
  const std::string planets = ReadFileText(game.dir.PathOf("korvap.dat"));
  ProgramRun run = Dailyexec(game, {"--new-game-after", "3"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string said = CrLfLines({"", " The last game was won by: Joe's Realm",
                                      " Its final standings are kept in " + FinalBulletin(),
                                      " A new game begins today: its first day is run with the first call tomorrow.",
                                      " Call the game to join it as a new player!", ""});
  EXPECT_TRUE(run.out.ends_with(said)) << run.out;
  EXPECT_NE(run.out.find("Initialised the Planet File"), std::string::npos) << "the local console, as gameinit";

  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvadat.txt")), "1\r\n" + DateText() + "\r\n");
  for (const EmpireRecord& empire : game.SavedEmpires()) EXPECT_TRUE(empire.SlotFree);
  EXPECT_NE(ReadFileText(game.dir.PathOf("korvap.dat")), planets);
  EXPECT_TRUE(game.SavedOrders().empty());
  EXPECT_TRUE(game.SavedResults().empty());
  EXPECT_EQ(ReadFileText(game.dir.PathOf("kvrank.txt")), "");
  const std::string final_standings = ReadFileText(game.dir.PathOf(FinalBulletin()));
  // The heading with the winner shows that the dated bulletin is more than a copy of the
  // kvrank.txt text written in SetUp.
  EXPECT_TRUE(final_standings.starts_with("  This game was won by: Joe's Realm\r\n  Final Standings: \r\n"))
      << final_standings;
  EXPECT_NE(final_standings.find("Joe's Realm"), std::string::npos);

  // The new game runs its days as any other.
  WriteGameDay(game.dir, 1, DateFromToday(-1));
  ProgramRun next = Dailyexec(game, {"--new-game-after", "3"});
  EXPECT_NE(next.out.find(" Daily Maintenance Program now being run...."), std::string::npos) << next.out;
}

}  // namespace
