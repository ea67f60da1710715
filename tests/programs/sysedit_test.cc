// sysedit run as the sysop runs it at the console, on a game that gameinit
// made and the test then filled with a few empires and planets. Standard
// input is a pipe, so the console is the plain stream one: what the sysop
// types is echoed, the status area is not shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/programs/game_fixture.h"

namespace {

// Line 2 names a serial port: sysedit works locally whatever it says.
const char kParameterFile[] =
    "Test BBS\r\n1\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n"
    ":KORVA\r\nPlanets=6\r\nEmpires=3\r\nMapSize=4\r\nMinPerDay=30\r\nDefenseWinPct=50\r\n"
    "DistanceMul=7\r\nPlanForWin=3\r\nMinPlague=200\r\nMaxPlague=1000\r\nPlagueDamage=30\r\n"
    "MinCure=100\r\nMaxCure=200\r\nDaysToPlague=10\r\nDaysToDelete=15\r\nSnoopInit=1\r\n"
    "RankOverride=kvrank.txt\r\nSysMsgFile=news.txt\r\n";
const char kUserInfo[] = "Joe Caller\r\n2400\r\n1\r\n3600\r\n";

// The full 40 characters of a name, all blank: what a free slot or an unowned planet holds. It has
// to stay above kEmpires and kPlanets, since globals of one file are initialised in the order they
// are defined and those two are built from it.
const std::string kBlankName(40, ' ');

// Fields that are not passed in, Dead among them, keep the defaults of EmpireRecord. SlotFree has
// to be cleared here, or the empire would count as a free slot.
EmpireRecord InPlay(int16_t number, const char* name, const char* player, int16_t last_day,
                    int16_t planets, int16_t production, int16_t ships) {
  EmpireRecord e;
  e.EmpireNumber = number;
  e.Name = name;
  e.PlayerName = player;
  e.LastDayOn = last_day;
  e.DayJoined = 1;
  e.SlotFree = false;
  e.PlanetsOwned = planets;
  e.DailyProduction = production;
  e.ShipsAvailable = ships;
  return e;
}

// Leaves SlotFree and the numbers at the defaults of EmpireRecord, so this helper depends on a new
// record being a free slot.
EmpireRecord FreeSlot(int16_t number) {
  EmpireRecord e;
  e.EmpireNumber = number;
  e.Name = kBlankName;
  e.PlayerName = kBlankName;
  return e;
}

// Owner 0 means nobody's planet, and both the Unowned and the Unnamed flag are derived from it. A
// planet with an owner therefore always starts as named, whatever name is passed.
PlanetRecord Planet(const char* id, int16_t x, int16_t y, const char* name, int16_t owner,
                    int16_t production, int16_t ships, bool plagued = false) {
  PlanetRecord p;
  p.Id = id;
  p.X = x;
  p.Y = y;
  p.Name = name;
  p.Owner = owner;
  p.Production = production;
  p.Ships = ships;
  p.Unowned = owner == 0;
  p.Unnamed = owner == 0;
  p.Plagued = plagued;
  return p;
}

// Empire 1 holds AA and AC, empire 2 holds AD, slot 3 is free.
const std::vector<EmpireRecord> kEmpires = {
    InPlay(1, "Star League", "Ann Admiral", 4, 2, 17, 130),
    InPlay(2, "Vega Union", "Bob Baron", 3, 1, 12, 44),
    FreeSlot(3),
};

//      1  2  3  4
//   1 AA .  AB .
//   2 .  AC .  .
//   3 .  .  .  AD
//   4 AE .  AF .
const std::vector<PlanetRecord> kPlanets = {
    Planet("AA", 1, 1, "Terra", 1, 10, 100), Planet("AB", 3, 1, kBlankName.c_str(), 0, 5, 12),
    Planet("AC", 2, 2, "Luna", 1, 7, 30),     Planet("AD", 4, 3, "Vega Prime", 2, 12, 44),
    Planet("AE", 1, 4, kBlankName.c_str(), 0, 3, 3),
    Planet("AF", 3, 4, kBlankName.c_str(), 0, 8, 8, true),
};

// The records as the bytes of their file, to compare with ReadFileText.
template <typename Record>
std::string Encoded(const std::vector<Record>& records) {
  // Goes through the same encoder as the fixture's own files, so an expected record list can be
  // compared with a whole file, and a change to a record the test did not touch shows up as well.
  const Bytes bytes = EncodeRecords(records);
  return std::string(bytes.begin(), bytes.end());
}

// Works out what korvaps.dat must hold for the given planets: one entry each, by row and then by
// column. With AA moved to 4:2 the order is AB (3:1), AC (2:2), AA (4:2), AD, AE, AF.
std::vector<PlanetSortEntry> PlanetOrderOf(const std::vector<PlanetRecord>& planets) {
  std::vector<PlanetSortEntry> order;
  for (const PlanetRecord& p : planets) order.push_back({p.Id, p.X, p.Y});
  // A stable sort keeps planets that share a spot in the order of their records, so the expected
  // bytes are the same on every run.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
  });
  return order;
}

// The transcript as lines: the echo of the Enter key that ends a typed line
// shows as "↵" before that line's end.
std::string Screen(const std::string& out) {
  // Turns raw output such as "l\r\r\n" into "l↵\n": the first \r is the echoed Enter key, the \r\n
  // after it the program's own line end. A lone \r or \n is copied as it is, so stray control
  // characters still make a comparison fail.
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "\r\r\n") == 0) {
      text += "↵\n";
      // Together with the loop's own step this passes over all three characters; the branch below
      // does the same for its two.
      i += 2;
    } else if (out.compare(i, 2, "\r\n") == 0) {
      text += "\n";
      i += 1;
    } else {
      text += out[i];
    }
  }
  return text;
}

// Every line gets an end, the last one too, so the result can be joined to the next piece
// directly. An empty string stands for an empty line, which is not the same as the line of one
// blank that the editor often prints.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The prompts the sysop answers, as they end on the screen.
const char kEditPrompt[] = "Edit Cmd<-A,E,[H],L,M,P,S,X->?";
// A step waits for these in the raw output, before Screen has changed the line ends. That is why
// kNamePrompt below holds \r\n where the expected screens have \n.
const char kEmpirePrompt[] = "Empire Edit<-A,B,C,D,P,[Q],R,Z->?";
const char kPlanetPrompt[] = "Planet Edit<-A,B,C,D,E,F,G,H,[Q],Z->?";
// The letter in brackets is the answer that an empty line gives: No for this prompt, Yes for the
// next. Several tests rely on it by sending only Enter.
const char kAskedNo[] = "<Y/[N]> ";
const char kAskedYes[] = "<[Y]/N> ";
const char kNamePrompt[] = "(40 char max)\r\n>";
const char kMapFilePrompt[] = " Map file name>";

// The line the sysop types once the prompt is on the screen.
InputStep At(const std::string& prompt, const std::string& line) { return {prompt, line + "\r"}; }

// Printed before each main prompt while expert mode is off, so most expected transcripts repeat it
// whenever the editor comes back from a command.
const std::string kMenu = Lines({"<L>ist empires", "<E>mpire", "<P>lanet", "<M>ap  ", "<A>bort",
                                 "<S>ave", "Toggle e<X>pert"});
// This and the two below are the prompts as Screen shows them, each after a line holding one
// blank; the constants above are only the part that a step waits for.
const std::string kEditCmd = " \nEdit Cmd<-A,E,[H],L,M,P,S,X->?";
const std::string kEmpireCmd = " \nEmpire Edit<-A,B,C,D,P,[Q],R,Z->?";
const std::string kPlanetCmd = " \nPlanet Edit<-A,B,C,D,E,F,G,H,[Q],Z->?";

// A typed line, or an answer taken from what was typed ahead.
std::string Typed(const std::string& line) { return line + "↵\n"; }
// No ↵ here: the Enter key was echoed where the line was first typed, and the program shows the
// stored answer with a plain line end.
std::string Ahead(const std::string& answer) { return answer + "\n"; }

std::string Flag(bool flag) { return flag ? "TRUE" : "FALSE"; }

// Draws the record it is given, so a test changes its own copy as the command should and asks for
// the screen again. Planets owned, production and ships are not on this screen; changes to them
// can only be checked in the saved file.
std::string EmpireScreen(const EmpireRecord& e) {
  return Lines({"Empire #:" + std::to_string(e.EmpireNumber) + " <R>eal Name:" + e.PlayerName,
                " <A> name:   " + e.Name, " <B> Unused: " + Flag(e.SlotFree),
                " <C> Died:   " + Flag(e.Dead), " <D> Day :   " + std::to_string(e.LastDayOn),
                " <P> Edit all Planets of this Empire", " <Z> Select new Empire...",
                " <Q> Quit  "});
}

// The number is the planet's place in the data base counted from 1, so kPlanets[3], AD, is shown
// as 4. The caller passes the owner's name because the record holds only his number:
// "Renegades...." for owner 0, and blanks for an empire whose slot was freed.
std::string PlanetScreen(const PlanetRecord& p, int number, const std::string& owner_name) {
  return Lines({"Planet: " + p.Id + " (" + std::to_string(number) + ")", " <A> name:   " + p.Name,
                " <B> Xcoord  " + std::to_string(p.X) + " <C> Ycoord  " + std::to_string(p.Y),
                " <D> Owner   " + std::to_string(p.Owner), "     (" + owner_name + ")",
                " <E> Prod    " + std::to_string(p.Production) + " <F> Pop     " +
                    std::to_string(p.Ships),
                " <G> UnOwned " + Flag(p.Unowned) + " <H> Plague  " + Flag(p.Plagued),
                " <Z> Select new planet...", " <Q> Quit  "});
}

// The editor's end from its menu: abandoned, or saved.
const std::string kAbortAndLeave = kMenu + kEditCmd + Typed("a") +
                                   Typed("\"Abort edit, no save\" <Y/[N]> y") +
                                   Lines({"Aborted!", "Returning ..."});
// Like kAbortAndLeave it begins with the menu, so it fits only where expert mode is off and the
// editor has just returned to its main prompt.
const std::string kSaveAndLeave = kMenu + kEditCmd + Typed("s") +
                                  Typed("\"End edit, save chgs\" <Y/[N]> y") +
                                  Lines({"Saved !", "Returning ..."});

// Gives each test a game with known contents. SetUp lets gameinit make the complete set of files
// and then replaces the empires and planets with the fixed ones; Edit plays the sysop's session on
// them; GameFiles and OnDisk read back what the session left. Tests mostly compare the whole
// transcript first and the files after it.
class SyseditTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so every test has a directory of its own
  // and saved edits cannot reach another test.
  ScratchDirectory dir;

  void SetUp() override {
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), kParameterFile);
    WriteFixture(dir.PathOf("user.inf"), kUserInfo);
    ProgramRun init = CreateGame(dir, "4711");
    ASSERT_EQ(init.exit_code, 0) << init.out;
    // Three empires and six planets, as Empires=3 and Planets=6 in the parameter file say. The
    // numbers have to be changed together, because a program that finds a data base of another
    // size stops before it does anything.
    WriteRecords(dir.PathOf("korvae.dat"), kEmpires);
    WriteRecords(dir.PathOf("korvap.dat"), kPlanets);
    // The planet list has to be rewritten along with the planets: maps are drawn from it, and the
    // one gameinit made belongs to the planets just replaced. The empire order file, korvaes.dat,
    // stays as gameinit left it.
    WriteRecords(dir.PathOf("korvaps.dat"), PlanetOrderOf(kPlanets));
  }

  // Each line is typed when its prompt has appeared.
  ProgramRun Edit(std::vector<InputStep> steps) {
    // No arguments are set; the program finds the game only through the directory it is run in.
    RunRequest request;
    request.steps = std::move(steps);
    request.timeout_seconds = 10;
    return RunProgram(ProgramPath("sysedit"), dir.path, request);
  }

  // Every file of the game directory but the lock.
  DirectoryFiles GameFiles() const {
    // Works on a copy in memory, and erasing a name that is not there does nothing, so the result
    // can be compared whether or not a lock file exists before or after the run.
    DirectoryFiles files = FilesOf(dir);
    files.erase("korvane.lck");
    return files;
  }

  // Decodes a saved file into records, for checks of a single field; a comparison of whole files
  // would only say that the bytes differ.
  template <typename Record>
  std::vector<Record> OnDisk(const char* name) const {
    return ReadRecords<Record>(dir.PathOf(name));
  }
};

// The save question is answered with a bare Enter, which means No and leads back to the menu
// instead of ending the run. The listing shows two empires, as slot 3 is free, and the files must
// be the same after the abort.
TEST_F(SyseditTest, ListsTheEmpiresAndLeavesWithoutSaving) {
  const auto before = GameFiles();
  ProgramRun run = Edit({At(kEditPrompt, "l"), At(kEditPrompt, "s"), At(kAskedNo, ""),
                        At(kEditPrompt, "a"), At(kAskedNo, "y")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("l") +
                Lines({" ", "Player Standings in order of ID, Date: 1",
                       " Planets      Ships   Daily  ",
                       "---Owned------Avail----Prod--Name----------------------------------------ID-",
                       "       2        130      17    Star League                               1",
                       "       1         44      12    Vega Union                                2"}) +
                kMenu + kEditCmd + Typed("s") + Typed("\"End edit, save chgs\" <Y/[N]> ") +
                kAbortAndLeave);
  EXPECT_EQ(GameFiles(), before);
}

// While expert mode is on, the main prompt follows a command without the menu. Answering E at the
// pause ends the help text there.
TEST_F(SyseditTest, ExpertModeHidesTheMenuAndHelpPauses) {
  ProgramRun run = Edit({At(kEditPrompt, "x"), At(kEditPrompt, "h"),
                         At("Continuous <-C,E,[M]->?", "e"), At(kEditPrompt, "x"),
                         At(kEditPrompt, "a"), At(kAskedNo, "y")});
  EXPECT_EQ(run.exit_code, 0);
  // Switching expert mode off prints no line of its own; the only sign is the menu that opens
  // kAbortAndLeave. The help text is compared character by character, trailing blanks included.
  EXPECT_EQ(
      Screen(run.out),
      kMenu + kEditCmd + Typed("x") + "Expert mode ON!\n" + kEditCmd + Typed("h") +
          Lines({"", "Edit Help File for Korvane ", "",
                 "   Basically all you can edit in this are the empires and the ",
                 "   Planets. You can also produce a Map, to the terminal, or to a",
                 "   File, either a Default, or to a name of your own choosing  ", "",
                 "   To edit an Empire, you need to know it's numerical ID.",
                 "   Select <e> from the main menu, enter an ID, and you are",
                 "   presented with all the information about the empire you",
                 "   can change. You select the letter of the item to change it",
                 "   Boolean items will just toggle states when you choose them",
                 "   The rest will prompt you for a new vadue. No checking is",
                 "   done, so you can really screw things up if you are not careful.",
                 "   Enter <z> to choose another empire, and <q> to return to edit mode.", "",
                 "   Editing Planets is similar, except you have to enter a   ",
                 "   two letter planet ID to get started.", " "}) +
          Typed("Text... More, End, or Continuous <-C,E,[M]->?e") + kEditCmd + Typed("x") +
          kAbortAndLeave);
}

TEST_F(SyseditTest, EmpireFieldsAreChangedAndSaved) {
  // The bytes of both order files are kept so that the end of the test can show that a save after
  // editing only empires leaves them as they were.
  const std::string sorted_before = ReadFileText(dir.PathOf("korvaps.dat"));
  const std::string empire_order_before = ReadFileText(dir.PathOf("korvaes.dat"));
  // Commands C and B toggle at once and ask nothing, so the next step already waits for the empire
  // prompt again. Names are asked for and then confirmed, and the confirmation needs an explicit y
  // because its default is No.
  ProgramRun run = Edit({
      At(kEditPrompt, "e"), At("Empire Edit>", "1"),
      At(kEmpirePrompt, "r"), At(kNamePrompt, "Ann Smith"), At(kAskedNo, "y"),
      At(kEmpirePrompt, "a"), At(kNamePrompt, "The Star League"), At(kAskedNo, "y"),
      At(kEmpirePrompt, "c"),
      At(kEmpirePrompt, "d"), At("Last Day on>", "7"),
      At(kEmpirePrompt, "z"), At("New Empire to Edit>", "2"),
      At(kEmpirePrompt, "b"),  // frees the slot, his planet stays his
      At(kEmpirePrompt, "p"), At(kPlanetPrompt, "q"),
      At(kEmpirePrompt, "q"),
      At(kEditPrompt, "s"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  // The record as it stands after each command.
  EmpireRecord first = kEmpires[0];
  // The transcript grows together with the record: each piece adds the screen of the record as it
  // stands, then the command and its dialogue. Only after that is the field changed, so the next
  // screen is the first to show the new value.
  std::string screen = kMenu + kEditCmd + Typed("e") + Typed("Empire Edit>1") + EmpireScreen(first);
  // The echo of a typed name ends in a plain line end, so it belongs in Lines; the answer to the
  // question after it does show the Enter key and goes through Typed.
  screen += kEmpireCmd + Typed("r") +
            Lines({"Please input the name of your new Real Name. (40 char max)", ">Ann Smith"}) +
            Typed("\"Ann Smith\" <Y/[N]> y");
  first.PlayerName = "Ann Smith";
  screen += EmpireScreen(first) + kEmpireCmd + Typed("a") +
            Lines({"Please input the name of your new Empire Name. (40 char max)",
                   ">The Star League"}) +
            Typed("\"The Star League\" <Y/[N]> y");
  first.Name = "The Star League";
  screen += EmpireScreen(first) + kEmpireCmd + Typed("c");
  first.Dead = true;
  screen += EmpireScreen(first) + kEmpireCmd + Typed("d") + Typed("Last Day on>7");
  first.LastDayOn = 7;
  EmpireRecord second = kEmpires[1];
  screen += EmpireScreen(first) + kEmpireCmd + Typed("z") + Typed("New Empire to Edit>2") +
            EmpireScreen(second) + kEmpireCmd + Typed("b");
  // Freeing a slot blanks both names and sets production and ships to 0. The last day on and the
  // planet count are left, which is why neither is changed in the expected record.
  second.SlotFree = true;
  second.Name = second.PlayerName = kBlankName;
  second.DailyProduction = second.ShipsAvailable = 0;
  // P still opens AD, planet 4, since its Owner field remains 2 after the slot is freed. The name
  // shown for that owner is now the blank one.
  screen += EmpireScreen(second) + kEmpireCmd + Typed("p") +
            PlanetScreen(kPlanets[3], 4, kBlankName) + kPlanetCmd + Typed("q") +
            Lines({" ", "That was the last Planet!", " "}) + EmpireScreen(second) + kEmpireCmd +
            Typed("q") + kSaveAndLeave;
  EXPECT_EQ(Screen(run.out), screen);

  const std::vector<EmpireRecord> saved = OnDisk<EmpireRecord>("korvae.dat");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_TRUE(saved[0].Dead);
  EXPECT_EQ(saved[1].PlanetsOwned, 1);  // still counted: the planets stay his
  // The whole file is compared, so the test also shows that the untouched third slot comes through
  // the save unchanged.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvae.dat")),
            Encoded(std::vector<EmpireRecord>{first, second, kEmpires[2]}));
  EXPECT_EQ(ReadFileText(dir.PathOf("korvap.dat")), Encoded(kPlanets));
  EXPECT_EQ(GameFiles()["korvaps.dat"], sorted_before);  // no planet moved
  EXPECT_EQ(GameFiles()["korvaes.dat"], empire_order_before);
}

TEST_F(SyseditTest, PlanetFieldsAreChangedAndSaved) {
  // One session edits two planets: Z goes from Luna to Terra without leaving the planet editor,
  // and a single save at the end must write the changes to both. The ID is typed once in small
  // letters and once in capitals, and both are accepted.
  ProgramRun run = Edit({
      At(kEditPrompt, "p"), At("Planet Edit>", "ac"),
      At(kPlanetPrompt, "b"), At("Xval>", "3"),
      At(kPlanetPrompt, "c"), At("Yval>", "3"),
      At(kPlanetPrompt, "d"), At("Own>", "2"),
      At(kPlanetPrompt, "e"), At("Prod>", "15"),
      At(kPlanetPrompt, "f"), At("Pop>", "-99"),  // only the digits count
      At(kPlanetPrompt, "h"),
      At(kPlanetPrompt, "z"), At("New Planet to Edit>", "AA"),
      At(kPlanetPrompt, "g"), At(kPlanetPrompt, "g"),
      At(kPlanetPrompt, "a"), At(kNamePrompt, "New Terra"), At(kAskedNo, "y"),
      At(kPlanetPrompt, "q"),
      At(kEditPrompt, "s"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  PlanetRecord luna = kPlanets[2];
  std::string screen = kMenu + kEditCmd + Typed("p") + Typed("Planet Edit>ac") +
                       PlanetScreen(luna, 3, "Star League") + kPlanetCmd + Typed("b") +
                       Typed("Xval>3");
  luna.X = 3;
  screen += PlanetScreen(luna, 3, "Star League") + kPlanetCmd + Typed("c") + Typed("Yval>3");
  luna.Y = 3;
  screen += PlanetScreen(luna, 3, "Star League") + kPlanetCmd + Typed("d") + Typed("Own>2");
  // The next screen names Vega Union, because the owner's name is looked up from the new number
  // and not kept from when the planet was opened.
  luna.Owner = 2;
  screen += PlanetScreen(luna, 3, "Vega Union") + kPlanetCmd + Typed("e") + Typed("Prod>15");
  luna.Production = 15;
  screen += PlanetScreen(luna, 3, "Vega Union") + kPlanetCmd + Typed("f") + Typed("Pop>-99");
  luna.Ships = 99;
  screen += PlanetScreen(luna, 3, "Vega Union") + kPlanetCmd + Typed("h");
  luna.Plagued = true;
  PlanetRecord terra = kPlanets[0];
  screen += PlanetScreen(luna, 3, "Vega Union") + kPlanetCmd + Typed("z") +
            Typed("New Planet to Edit>AA") + PlanetScreen(terra, 1, "Star League") + kPlanetCmd +
            Typed("g");
  // Unowned: nobody's, nameless, one day's production of ships.
  terra.Unowned = true;
  terra.Name = kBlankName;
  // Terra had 100 ships and produces 10 a day, so 10 are left once it is nobody's.
  terra.Ships = 10;
  terra.Owner = 0;
  screen += PlanetScreen(terra, 1, "Renegades....") + kPlanetCmd + Typed("g");
  // The second G only turns the flag back. Name, ships and owner stay as the first one left them,
  // so the owner is still 0 and the screen still says "Renegades....".
  terra.Unowned = false;
  screen += PlanetScreen(terra, 1, "Renegades....") + kPlanetCmd + Typed("a") +
            Lines({"Please input the name of your new Planet.. (40 char max)", ">New Terra"}) +
            Typed("\"New Terra\" <Y/[N]> y");
  terra.Name = "New Terra";
  screen += PlanetScreen(terra, 1, "Renegades....") + kPlanetCmd + Typed("q") + kSaveAndLeave;
  EXPECT_EQ(Screen(run.out), screen);

  std::vector<PlanetRecord> planets = kPlanets;
  // Terra is record 0 and Luna record 2; the records keep their places in korvap.dat wherever the
  // planets move, and only the planet list is put in a new order.
  planets[0] = terra;
  planets[2] = luna;
  EXPECT_EQ(ReadFileText(dir.PathOf("korvap.dat")), Encoded(planets));
  EXPECT_EQ(OnDisk<PlanetRecord>("korvap.dat")[2].Ships, 99);
  // Giving Luna to empire 2 does not touch the empire records: the saved counts are still 2
  // planets for empire 1 and 1 for empire 2.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvae.dat")), Encoded(kEmpires));
  // Luna moved from 2:2 to 3:3, so the planet list is saved too.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvaps.dat")), Encoded(PlanetOrderOf(planets)));
  // At 3:3 Luna shares row 3 with AD at 4:3 and comes first by its lower column, so it stays third
  // in the list. Its place alone would not show the move; the comparison of the whole file above
  // does.
  EXPECT_EQ(OnDisk<PlanetSortEntry>("korvaps.dat")[2].Id, "AC");
}

// The map is drawn from the planet list: a planet moved is mapped where it
// now is, and the list is saved with the data bases.
TEST_F(SyseditTest, MovedPlanetIsMappedWhereItIs) {
  // Taken before the session, to show at the end that neither the edits nor the list sorted anew
  // for the map reached the disk.
  const auto before = GameFiles();
  ProgramRun run = Edit({
      At(kEditPrompt, "p"), At("Planet Edit>", "aa"), At(kPlanetPrompt, "b"), At("Xval>", "4"),
      At(kPlanetPrompt, "c"), At("Yval>", "2"), At(kPlanetPrompt, "q"),
      At(kEditPrompt, "m"), At(kAskedYes, "n"), At(kAskedNo, "y"), At("Map Width[80]>", ""),
      At(kEditPrompt, "a"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  const std::string out = Screen(run.out);
  // Row 1 must have a dot where AA stood, and AA must be at column 4 of row 2. Looking for these
  // four lines is enough here; the tests below compare a map in full.
  EXPECT_NE(out.find(Lines({"     1  2  3  4", "  1 .  .  AB .    1 ", "  2 .  AC .  AA   2 ",
                            "  3 .  .  .  AD   3 "})),
            std::string::npos)
      << out;
  EXPECT_EQ(GameFiles(), before);  // abandoned: nothing written
}

TEST_F(SyseditTest, PlanetsOfAnEmpireAreOpenedInTurn) {
  // P walks through the planets of the empire: Q closes AA and opens AC, and leaving AC ends the
  // walk and returns to the empire. Empire 3 owns nothing, so the next step after its P waits for
  // the empire prompt again, not for a planet prompt.
  ProgramRun run = Edit({
      At(kEditPrompt, "e"), At("Empire Edit>", "1"), At(kEmpirePrompt, "p"),
      At(kPlanetPrompt, "q"), At(kPlanetPrompt, ""),  // an empty answer is Q
      At(kEmpirePrompt, "z"), At("New Empire to Edit>", "3"), At(kEmpirePrompt, "p"),
      At(kEmpirePrompt, ""), At(kEditPrompt, "a"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  // The two closing messages differ: one follows the last planet of a walk, the other says that
  // there was none to open. Both lead back to the screen of the empire being edited.
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("e") + Typed("Empire Edit>1") + EmpireScreen(kEmpires[0]) +
                kEmpireCmd + Typed("p") + PlanetScreen(kPlanets[0], 1, "Star League") +
                kPlanetCmd + Typed("q") + PlanetScreen(kPlanets[2], 3, "Star League") +
                kPlanetCmd + Typed("") + Lines({" ", "That was the last Planet!", " "}) +
                EmpireScreen(kEmpires[0]) + kEmpireCmd + Typed("z") +
                Typed("New Empire to Edit>3") + EmpireScreen(kEmpires[2]) + kEmpireCmd +
                Typed("p") + Lines({" ", "There were no planets to edit!", " "}) +
                EmpireScreen(kEmpires[2]) + kEmpireCmd + Typed("") + kAbortAndLeave);
}

// The complete map of kPlanets, used for the terminal and for the file alike. Each planet stands
// at its X column and Y row, so a change to kPlanets has to be made here too, and the lines of a
// single blank count as part of the output.
const std::vector<std::string> kMapLines = {
    " ",
    " ",
    " ",
    "     1  2  3  4",
    "  1 AA .  AB .    1 ",
    "  2 .  AC .  .    2 ",
    "  3 .  .  .  AD   3 ",
    "  4 AE .  AF .    4 ",
    "     1  2  3  4",
    " ",
    " ",
    " ",
    " ",
};

// Uses the line ends that Screen produces; the tests that write a file compare it with CrLfLines
// of the same lines instead.
std::string MapOnScreen() {
  std::string text;
  for (const std::string& line : kMapLines) text += line + "\n";
  return text;
}

const std::string kPickWidth = "Pick a width for creation of this map.\n";

// The first map is drawn with the default width, taken by a bare Enter. For the second, the bare
// Enter answers a question whose default is No, so nothing is drawn and the editor returns to its
// menu.
TEST_F(SyseditTest, MapToTheTerminal) {
  ProgramRun run = Edit({
      At(kEditPrompt, "m"), At(kAskedYes, "n"), At(kAskedNo, "y"), At("Map Width[80]>", ""),
      At(kEditPrompt, "m"), At(kAskedYes, "n"), At(kAskedNo, ""),
      At(kEditPrompt, "a"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  // On the terminal the three blank lines at the top come before the question about the width, so
  // they are written out there. The substr(6) drops them from the map that follows: three times a
  // blank and a line end makes 6 characters.
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("m") + " Map Processor \n" +
                Typed("\" print map to a file\" <[Y]/N> n") +
                Typed("\"Ok to write to terminal\" <Y/[N]> y") + " \n \n \n" + kPickWidth +
                Typed("Map Width[80]>") + MapOnScreen().substr(6) + kMenu + kEditCmd +
                Typed("m") + " Map Processor \n" + Typed("\" print map to a file\" <[Y]/N> n") +
                Typed("\"Ok to write to terminal\" <Y/[N]> ") + " Aborted map creation...\n" +
                kAbortAndLeave);
}

TEST_F(SyseditTest, MapToTheDefaultFileOverwritesOnlyWhenAllowed) {
  // The file must exist before the run, or the first round would not be asked about overwriting.
  // Its text also lets the last check show that the old contents are gone completely.
  WriteFixture(dir.PathOf("kvmap.txt"), "an old map\r\n");
  // The first round accepts every default with Enter and overwrites the file. The second finds the
  // map just written, declines to overwrite it, and must return to the menu without asking for a
  // width.
  ProgramRun run = Edit({
      At(kEditPrompt, "m"), At(kAskedYes, ""), At(kAskedYes, ""), At(kAskedYes, ""),
      At("Map Width[80]>", ""),
      At(kEditPrompt, "m"), At(kAskedYes, "y"), At(kAskedYes, "y"), At(kAskedYes, "n"),
      At(kEditPrompt, "a"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  const std::string choose_file =
      Typed("\" print map to a file\" <[Y]/N> ") +
      " Default File Name is :kvmap.txt  (current dir used)\n";
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("m") + " Map Processor \n" + choose_file +
                Typed("\"Use Default File Name\" <[Y]/N> ") +
                Typed("\"File Exists! Ok to OverWrite\" <[Y]/N> ") + kPickWidth +
                Typed("Map Width[80]>") + "Map Written to:kvmap.txt\n" + kMenu + kEditCmd +
                Typed("m") + " Map Processor \n" + Typed("\" print map to a file\" <[Y]/N> y") +
                " Default File Name is :kvmap.txt  (current dir used)\n" +
                Typed("\"Use Default File Name\" <[Y]/N> y") +
                Typed("\"File Exists! Ok to OverWrite\" <[Y]/N> n") +
                " Aborted map creation...\n" + kAbortAndLeave);
  // Holds the map of the first round, so the declined second round has neither emptied nor changed
  // the file.
  EXPECT_EQ(ReadFileText(dir.PathOf("kvmap.txt")), CrLfLines(kMapLines));
}

// A map file that cannot be made is reported and the editing goes on, so the
// edits made before it can still be saved.
TEST_F(SyseditTest, MapFileOfTheSysopsChoosing) {
  // AB's production goes from 5 to 6 before the first map fails, and the save comes after the
  // second map succeeds. That order is the point of the test: an error that ended the program
  // would lose the edit.
  ProgramRun run = Edit({
      At(kEditPrompt, "p"), At("Planet Edit>", "ab"), At(kPlanetPrompt, "e"), At("Prod>", "6"),
      At(kPlanetPrompt, "q"),
      At(kEditPrompt, "m"), At(kAskedYes, "y"), At(kAskedYes, "n"),
      At(kMapFilePrompt, "no/such/dir/Galaxy.Map"), At(kAskedYes, "y"), At("Map Width[80]>", ""),
      At(kEditPrompt, "m"), At(kAskedYes, "y"), At(kAskedYes, "n"),
      At(kMapFilePrompt, "Galaxy.Map"), At(kAskedYes, "y"), At("Map Width[80]>", "40"),
      At(kEditPrompt, "s"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  const std::string typed_name = Typed("\"Use Default File Name\" <[Y]/N> n") +
                                 Lines({" ok, make things difficult ;-)... Enter new file name",
                                        " Specify path, if different, and be careful...",
                                        " No Syntax Checking will be done!"});
  // A copy with the new production for the second planet screen; the first screen still shows
  // kPlanets[1] as it was.
  PlanetRecord ab = kPlanets[1];
  ab.Production = 6;
  // For the file that cannot be made, the question whether to create it and the one about the
  // width are still asked. The error appears only when the file is opened for writing, and the
  // menu follows it.
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("p") + Typed("Planet Edit>ab") +
                PlanetScreen(kPlanets[1], 2, "Renegades....") + kPlanetCmd + Typed("e") +
                Typed("Prod>6") + PlanetScreen(ab, 2, "Renegades....") + kPlanetCmd + Typed("q") +
                kMenu + kEditCmd + Typed("m") + " Map Processor \n" +
                Typed("\" print map to a file\" <[Y]/N> y") +
                " Default File Name is :kvmap.txt  (current dir used)\n" + typed_name +
                " Map file name>no/such/dir/Galaxy.Map\n" +
                Typed("\"File not found, OK to Create\" <[Y]/N> y") + kPickWidth +
                Typed("Map Width[80]>") +
                Lines({"",
                       "File error: cannot create \"no/such/dir/Galaxy.Map\": No such file or "
                       "directory",
                       ""}) +
                kMenu + kEditCmd + Typed("m") + " Map Processor \n" +
                Typed("\" print map to a file\" <[Y]/N> y") +
                " Default File Name is :kvmap.txt  (current dir used)\n" + typed_name +
                " Map file name>Galaxy.Map\n" +
                Typed("\"File not found, OK to Create\" <[Y]/N> y") + kPickWidth +
                Typed("Map Width[80]>40") + "Map Written to:Galaxy.Map\n" + kSaveAndLeave);
  // Drawn with width 40, yet the same as the map of width 80 in the test above: four columns fit
  // either way.
  EXPECT_EQ(ReadFileText(dir.PathOf("Galaxy.Map")), CrLfLines(kMapLines));
  // The failed attempt must not have made the missing directories on the way.
  EXPECT_FALSE(PathExists(dir.PathOf("no")));
  EXPECT_EQ(OnDisk<PlanetRecord>("korvap.dat")[1].Production, 6);
}

TEST_F(SyseditTest, AnswersTypedAheadAndRejectedPlanets) {
  // Semicolons part answers typed ahead. From "e;3;a;Bold Ones" the first three are used in turn,
  // but a name is not taken that way: the rest is flushed and shown, and the name has to be typed
  // again at its own prompt.
  ProgramRun run = Edit({
      At(kEditPrompt, "e;3;a;Bold Ones"), At(kNamePrompt, "Bold Ones"), At(kAskedNo, "y"),
      At(kEmpirePrompt, "q"),
      At(kEditPrompt, "p;zz;q"), At("Planet Edit>", "a"), At("Planet Edit>", "Af"),
      At(kPlanetPrompt, "q"),
      At(kEditPrompt, "a"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  EmpireRecord third = kEmpires[2];
  third.Name = "Bold Ones";
  // An unknown ID such as zz and one that is too short get the same answer. When something is
  // still typed ahead, here ";q", it is reported and dropped, so the q does not reach the next
  // question; the second rejection has nothing to drop and prints no such line.
  const std::string rejected = Lines({"", "That input was not A Planet, please try again!", ""});
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("e;3;a;Bold Ones") + "Empire Edit>" + Ahead("3") +
                EmpireScreen(kEmpires[2]) + kEmpireCmd + Ahead("a") +
                Lines({" flushing stack...", " Stack:;Bold Ones",
                       "Please input the name of your new Empire Name. (40 char max)",
                       ">Bold Ones"}) +
                Typed("\"Bold Ones\" <Y/[N]> y") + EmpireScreen(third) + kEmpireCmd + Typed("q") +
                kMenu + kEditCmd + Typed("p;zz;q") + "Planet Edit>" + Ahead("zz") + rejected +
                Lines({"Stacked inputs were: ;q", ""}) + Typed("Planet Edit>a") + rejected +
                Typed("Planet Edit>Af") + PlanetScreen(kPlanets[5], 6, "Renegades....") +
                kPlanetCmd + Typed("q") + kAbortAndLeave);
}

TEST_F(SyseditTest, NumbersAndNamesAreAskedUntilGood) {
  // With the three exclamation marks added below, 45 characters are typed for a name that may have
  // 40, so the cut removes part of the last word as well as the marks.
  const std::string long_name = "The Most Serene Republic of the Vega Stars";  // 42
  // The game has empires 1 to 3, so 0 and 4 try the numbers just outside both ends. An empty
  // answer is treated differently: it gets a "Well?..." before the repeated prompt and no error
  // line.
  ProgramRun run = Edit({
      At(kEditPrompt, "e"), At("Empire Edit>", ""), At("Well?... Empire Edit>", "0"),
      At("Empire Edit>", "4"), At("Empire Edit>", "2"),
      At(kEmpirePrompt, "a"), At(kNamePrompt, long_name + "!!!"), At(kAskedNo, "y"),
      At(kEmpirePrompt, "r"), At(kNamePrompt, "    "), At(kNamePrompt, "Bob B."),
      At(kAskedNo, "n"), At(kNamePrompt, "Bobby"), At(kAskedNo, "y"),
      At(kEmpirePrompt, "q"),
      At(kEditPrompt, "s"), At(kAskedNo, "y"),
  });
  EXPECT_EQ(run.exit_code, 0);
  EmpireRecord second = kEmpires[1];
  std::string screen = kMenu + kEditCmd + Typed("e") + Typed("Empire Edit>") +
                       Typed("Well?... Empire Edit>0") + "Invalid Empire !\n" +
                       Typed("Empire Edit>4") + "Invalid Empire !\n" + Typed("Empire Edit>2") +
                       EmpireScreen(second) + kEmpireCmd + Typed("a") +
                       Lines({"Please input the name of your new Empire Name. (40 char max)",
                              ">" + long_name + "!!!", "",
                              "I told you... 40 chars! So I Truncated It... Sue Me!!!", ""}) +
                       Typed("\"" + long_name.substr(0, 40) + "\" <Y/[N]> y");
  // The record takes the shortened name, the first 40 characters, ending in "Vega Sta"; it is the
  // same text that the sysop was asked to confirm.
  second.Name = long_name.substr(0, 40);
  const std::string ask_real = "Please input the name of your new Real Name. (40 char max)";
  // The prompt for the real name appears three times. Four blanks are refused at once, without a
  // confirmation, while "Bob B." gets as far as the question and is given up by the n; only
  // "Bobby" reaches the record.
  screen += EmpireScreen(second) + kEmpireCmd + Typed("r") +
            Lines({ask_real, ">    ", "",
                   "Error, name of Real Name must contain at least 1 non blank char", "",
                   ask_real, ">Bob B."}) +
            Typed("\"Bob B.\" <Y/[N]> n") +
            Lines({"", " Gee, I am sorry you don't like it! Ok, try again, then...", "", ask_real,
                   ">Bobby"}) +
            Typed("\"Bobby\" <Y/[N]> y");
  second.PlayerName = "Bobby";
  screen += EmpireScreen(second) + kEmpireCmd + Typed("q") + kSaveAndLeave;
  EXPECT_EQ(Screen(run.out), screen);
  EXPECT_EQ(ReadFileText(dir.PathOf("korvae.dat")),
            Encoded(std::vector<EmpireRecord>{kEmpires[0], second, kEmpires[2]}));
}

// The sysop's eject key ends the run through the abnormal exit, which saves.
TEST_F(SyseditTest, EjectKeySavesTheEdits) {
  // The last step is written without At, which would add an Enter after the key. The key arrives
  // as the three characters ESC, O and P while the empire prompt is waiting, so the run ends in
  // the middle of an edit.
  ProgramRun run = Edit({
      At(kEditPrompt, "e"), At("Empire Edit>", "1"), At(kEmpirePrompt, "c"),
      {kEmpirePrompt, "\x1bOP"},  // F1 from an xterm
  });
  EXPECT_EQ(run.exit_code, 0);
  EmpireRecord first = kEmpires[0];
  first.Dead = true;
  // No question about saving appears between the key and the message, unlike leaving by S, and the
  // menu is not shown again.
  EXPECT_EQ(Screen(run.out),
            kMenu + kEditCmd + Typed("e") + Typed("Empire Edit>1") + EmpireScreen(kEmpires[0]) +
                kEmpireCmd + Typed("c") + EmpireScreen(first) + kEmpireCmd +
                Lines({" ", " ", "The Sysop is returning you to the BBS now.",
                       "Data saved after Abnormal Exit! "}));
  // The toggle made just before the key is in the file, though the sysop never gave the save
  // command; the other two records are as they were.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvae.dat")),
            Encoded(std::vector<EmpireRecord>{first, kEmpires[1], kEmpires[2]}));
}

// Ejected after moving a planet: the planet list is saved with the planets,
// so the next map shows it where the saved record says it is.
TEST_F(SyseditTest, EjectKeySavesAMovedPlanetsList) {
  // The planet prompt is still open when the key arrives, so the save must bring the list into its
  // new order itself and cannot count on the planet editor being left by Q first.
  ProgramRun run = Edit({
      At(kEditPrompt, "p"), At("Planet Edit>", "aa"), At(kPlanetPrompt, "b"), At("Xval>", "4"),
      At(kPlanetPrompt, "c"), At("Yval>", "2"),
      {kPlanetPrompt, "\x1bOP"},  // F1 from an xterm
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Data saved after Abnormal Exit! "), std::string::npos) << run.out;
  // The expected planets differ in one record, AA at 4:2. From the same vector comes the expected
  // list, in which AA falls from first to third place, behind AB and AC.
  std::vector<PlanetRecord> planets = kPlanets;
  planets[0].X = 4;
  planets[0].Y = 2;
  EXPECT_EQ(ReadFileText(dir.PathOf("korvap.dat")), Encoded(planets));
  EXPECT_EQ(ReadFileText(dir.PathOf("korvaps.dat")), Encoded(PlanetOrderOf(planets)));
}

}  // namespace
