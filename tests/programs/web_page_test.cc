// dailyexec --web-dir: the game's page after several game days, against the
// bulletin, the sorted list and the race's history the days appended.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/programs/web_game.h"

namespace {

constexpr int kDays = 4;  // game days 2 to 5

std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    for (size_t at; (at = text.find(reference)) != std::string::npos;) {
      text.replace(at, std::string(reference).size(), character);
    }
  }
  return text;
}

// A standings row as the page and the bulletin both give it.
struct Row {
  std::string marker;
  int planets, ships, production;
  std::string name;
  int empire;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "[" << row.marker << "|" << row.planets << "|" << row.ships << "|" << row.production
             << "|" << row.name << "|" << row.empire << "]";
}

std::vector<Row> PageTable(const std::string& page, char order) {
  const std::string start = "<table class=\"standings\" id=\"standings-" + std::string(1, order) + "\">";
  const size_t from = page.find(start);
  if (from == std::string::npos) return {};
  const std::string table = page.substr(from, page.find("</table>", from) - from);
  static const std::regex row(
      "<tr(?: class=\"\\w+\")?><td class=\"mark\">([^<]*)</td><td>(-?\\d+)</td><td>(-?\\d+)</td>"
      "<td>(-?\\d+)</td><td class=\"name\">([^<]*)</td><td>(\\d+)</td></tr>");
  std::vector<Row> rows;
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
    const std::smatch& m = *it;
    rows.push_back({m[1].str().empty() ? " " : m[1].str(), std::stoi(m[2]), std::stoi(m[3]),
                    std::stoi(m[4]), Unescaped(m[5]), std::stoi(m[6])});
  }
  return rows;
}

// The bulletin's rows: marker, then the numbers in their columns, the name
// padded to 40 and the empire's number.
std::vector<Row> BulletinRows(const std::string& bulletin) {
  std::vector<Row> rows;
  size_t at = bulletin.find("----ID-\r\n");
  if (at == std::string::npos) return rows;
  at += 9;
  for (size_t end; (end = bulletin.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = bulletin.substr(at, end - at);
    if (line.size() != 74) break;
    std::string name = line.substr(31, 40);
    name.erase(name.find_last_not_of(' ') + 1);
    rows.push_back({line.substr(0, 1), std::stoi(line.substr(2, 6)), std::stoi(line.substr(8, 11)),
                    std::stoi(line.substr(19, 8)), name, std::stoi(line.substr(71, 3))});
  }
  return rows;
}

class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpWebGame(dir); }

  // Days 2 to 5 as four first calls on four dates.
  void PlayDays() {
    for (int day = 1; day <= kDays; ++day) {
      ProgramRun run = RunWebGameDay(dir, day, {"--web-dir", web.path});
      ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
      ASSERT_NE(run.out.find(" Daily Maintenance Program now being run"), std::string::npos);
    }
  }
  std::string Page() const { return ReadFileText(web.PathOf("index.html")); }

  ScratchDirectory dir;
  ScratchDirectory web;
};

TEST_F(WebPageTest, AfterSeveralDaysThePageShowsTheGameAsTheBulletinAndTheHistoryHaveIt) {
  PlayDays();
  EXPECT_EQ(ListDirectory(web.path), std::vector<std::string>{"index.html"});
  const std::string page = Page();

  // Names as typed, escaped; the raw characters never reach the markup.
  EXPECT_NE(page.find("<h1>Stars &amp; &lt;Bars&gt; &quot;BBS&quot;</h1>"), std::string::npos);
  for (const auto& [number, name] : kWebGameEmpires) {
    EXPECT_NE(page.find("<td class=\"name\">" + (name == kAwkwardEmpireName
                                                     ? std::string("&lt;Beta&gt; &amp; &quot;Sons&quot;")
                                                     : name) +
                        "</td>"),
              std::string::npos)
        << name;
  }
  EXPECT_EQ(page.find("<Beta>"), std::string::npos);
  EXPECT_EQ(page.find("<Bars>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"day\">Game day 5</span><span class=\"date\">" +
                      DateFromToday(0) + "</span><span class=\"players\">4 players</span>"
                      "<span class=\"winner\">No winner yet</span>"),
            std::string::npos);

  // The bulletin's table, row for row; the other orders as the day sorted them.
  const std::vector<Row> by_production = PageTable(page, 'P');
  ASSERT_EQ(by_production.size(), 4u);
  EXPECT_EQ(by_production, BulletinRows(ReadFileText(dir.PathOf("kvrank.txt"))));
  std::map<int, Row> by_number;
  for (const Row& row : by_production) by_number[row.empire] = row;
  const std::vector<EmpireSortEntry> sorted = ReadRecords<EmpireSortEntry>(dir.PathOf("korvaes.dat"));
  const struct {
    char order;
    int16_t EmpireSortEntry::*word;
  } orders[] = {{'O', &EmpireSortEntry::ByPlanets}, {'S', &EmpireSortEntry::ByShips},
                {'I', &EmpireSortEntry::ByNumber}};
  for (const auto& [order, word] : orders) {
    SCOPED_TRACE(order);
    std::vector<Row> expected;
    if (order == 'I') {
      for (const auto& [e, row] : by_number) expected.push_back(row);
    } else {
      for (const EmpireSortEntry& entry : sorted) {
        if (by_number.count(entry.*word)) expected.push_back(by_number[entry.*word]);
      }
    }
    EXPECT_EQ(PageTable(page, order), expected);
  }

  // The history: a line per day per empire in play, the last day's as the
  // data base has it; and a point per line in that empire's picture lines.
  const std::string history = ReadFileText(dir.PathOf("kvhist.txt"));
  const std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  std::vector<std::string> days_and_empires, wanted;
  for (size_t at = 0, end; (end = history.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = history.substr(at, end - at);
    days_and_empires.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
  }
  for (int day = 2; day <= kDays + 1; ++day) {
    for (const auto& [number, name] : kWebGameEmpires) {
      wanted.push_back(std::to_string(day) + " " + std::to_string(number));
    }
  }
  EXPECT_EQ(days_and_empires, wanted);
  for (const auto& [number, name] : kWebGameEmpires) {
    const EmpireRecord& e = empires[number - 1];
    EXPECT_NE(history.find("\n5 " + std::to_string(number) + " " + std::to_string(e.PlanetsOwned) + " " +
                           std::to_string(e.ShipsAvailable) + "\r\n"),
              std::string::npos)
        << name;
    static const std::regex line_of("<polyline class=\"race-line\" data-empire=\"(\\d+)\" points=\"([^\"]*)\"");
    int lines = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), line_of), end; it != end; ++it) {
      if (std::stoi((*it)[1]) != number) continue;
      ++lines;
      const std::string points = (*it)[2];
      EXPECT_EQ(std::count(points.begin(), points.end(), ','), kDays) << name << ": " << points;
    }
    EXPECT_EQ(lines, 2) << name;  // planets and ships
  }
  static const std::regex any_line("class=\"race-line\"");
  EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), any_line), std::sregex_iterator()), 8);

  // The galaxy: each planet's id once, in the sorted list's order.
  std::string ids;
  for (const PlanetSortEntry& entry : ReadRecords<PlanetSortEntry>(dir.PathOf("korvaps.dat"))) {
    ids += "<text class=\"planet-id\" x=\"" + std::to_string(26 + (entry.X - 1) * 20 + 10) + "\" y=\"" +
           std::to_string(18 + (entry.Y - 1) * 20 + 10 + 7) + "\">" + entry.Id + "</text>";
  }
  std::string page_ids;
  static const std::regex id_label("<text class=\"planet-id\"[^>]*>[A-Z]{2}</text>");
  for (std::sregex_iterator it(page.begin(), page.end(), id_label), end; it != end; ++it) page_ids += it->str();
  EXPECT_EQ(page_ids, ids);

  // Nothing only an owner knows: no planet's name, nothing scripted or fetched.
  for (const char* name : kOwnedPlanetNames) EXPECT_EQ(page.find(name), std::string::npos) << name;
  for (const char* never : {"<script", "src=", "href=\"http", "url(", "@import"}) {
    EXPECT_EQ(page.find(never), std::string::npos) << never;
  }
}

// Who holds which planet never shows: two games that differ only in which of
// two empires holds which of two alike planets give the same page.
TEST_F(WebPageTest, ThePageIsTheSameWhoeverHoldsWhichPlanet) {
  ScratchDirectory other;
  SetUpWebGame(other);
  for (const ScratchDirectory* game : {&dir, &other}) {
    std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(game->PathOf("korvap.dat"));
    planets[3].Ships = planets[4].Ships = 30;
    planets[3].Production = planets[4].Production = 5;
    if (game == &other) std::swap(planets[3].Owner, planets[4].Owner);
    WriteRecords(game->PathOf("korvap.dat"), planets);
    WriteRecords(game->PathOf("korvao.dat"), std::vector<OrderRecord>{});
  }
  ScratchDirectory other_web;
  ASSERT_EQ(RunWebGameDay(dir, 1, {"--web-dir", web.path}).exit_code, 0);
  ASSERT_EQ(RunWebGameDay(other, 1, {"--web-dir", other_web.path}).exit_code, 0);
  EXPECT_NE(ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"))[3].Owner,
            ReadRecords<PlanetRecord>(other.PathOf("korvap.dat"))[3].Owner);
  EXPECT_EQ(Page(), ReadFileText(other_web.PathOf("index.html")));
}

// Without the option no page; with it every run writes the game as it
// stands, the day processed or not; the player program's one-command door too.
TEST_F(WebPageTest, WrittenByEveryRunThatAsksForItAndByNoOther) {
  ASSERT_EQ(RunWebGameDay(dir, 1, {}).exit_code, 0);
  EXPECT_TRUE(ListDirectory(web.path).empty());
  EXPECT_TRUE(PathExists(dir.PathOf("kvhist.txt")));  // the history is the game's

  RunRequest again;
  again.arguments = {"--web-dir=" + web.path};
  ProgramRun not_due = RunProgram(ProgramPath("dailyexec"), dir.path, again);
  EXPECT_EQ(not_due.exit_code, 0);
  EXPECT_NE(not_due.out.find("NOT the first person"), std::string::npos);
  const std::string page = Page();
  EXPECT_NE(page.find(">Game day 2<"), std::string::npos);

  // The one-command door, on the next date: the day, then the page, then
  // the caller's session.
  WriteGameDay(dir, 2, DateFromToday(-1));
  RunRequest call;
  call.arguments = {"--maintenance-first", "--web-dir", web.path};
  call.steps = {{"command<", "q\r"}, {"Y or N", "y\r"}};
  call.timeout_seconds = 20;
  ProgramRun play = RunProgram(ProgramPath("gameplay"), dir.path, call);
  EXPECT_FALSE(play.timed_out) << play.out;
  EXPECT_EQ(play.exit_code, 0) << play.out;
  EXPECT_NE(play.out.find(" Daily Maintenance Program now being run"), std::string::npos);
  EXPECT_NE(Page().find(">Game day 3<"), std::string::npos);
  EXPECT_NE(ReadFileText(dir.PathOf("kvhist.txt")).find("\r\n3 1 "), std::string::npos);

  RunRequest alone_call;
  alone_call.arguments = {"--web-dir", web.path};
  ProgramRun alone = RunProgram(ProgramPath("gameplay"), dir.path, alone_call);
  EXPECT_EQ(alone.exit_code, 1);
  EXPECT_NE(alone.out.find("--web-dir goes with --maintenance-first"), std::string::npos) << alone.out;
}

// The run that makes a winner names him on the page; later runs, which
// change nothing in the game, keep writing it.
TEST_F(WebPageTest, TheWinnerIsNamedOnceTheGameIsWon) {
  GameSection section = SmallGameSection();
  SetSectionValue(section, "PlanForWin", "5");
  std::string parameters = ParameterFileText(section);
  parameters.replace(0, parameters.find('\r'), kAwkwardGameName);
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), parameters);
  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  for (int n : {7, 8, 9, 10}) {  // with AC, five
    planets[n - 1].Owner = 2;
    planets[n - 1].Unowned = false;
  }
  WriteRecords(dir.PathOf("korvap.dat"), planets);
  ASSERT_EQ(RunWebGameDay(dir, 1, {"--web-dir", web.path}).exit_code, 0);
  const std::string won = Page();
  EXPECT_NE(won.find("<span class=\"winner\">Winner: &lt;Beta&gt; &amp; &quot;Sons&quot;</span>"),
            std::string::npos);
  EXPECT_EQ(PageTable(won, 'O').front().marker, "$");

  // A later date: the game is over, the page the same but for the date
  // the game-day file gives.
  unlink(web.PathOf("index.html").c_str());
  WriteGameDay(dir, 2, DateFromToday(-1));
  const DirectoryFiles game = FilesOf(dir);
  RunRequest later;
  later.arguments = {"--web-dir", web.path};
  ProgramRun over = RunProgram(ProgramPath("dailyexec"), dir.path, later);
  EXPECT_NE(over.out.find(" This game is over already"), std::string::npos) << over.out;
  std::string expected = won;
  const std::string today = ">" + DateFromToday(0) + "<";
  expected.replace(expected.find(today), today.size(), ">" + DateFromToday(-1) + "<");
  EXPECT_TRUE(Page() == expected);
  EXPECT_TRUE(FilesOf(dir) == game);
}

// A folder that is not there: the day is done all the same, the sysop told;
// a nightly run says so by its exit code.
TEST_F(WebPageTest, APageThatCannotBeWrittenLeavesTheDayDoneAndIsReported) {
  const std::string missing = web.PathOf("not-there");
  ProgramRun bbs_run = RunWebGameDay(dir, 1, {"--web-dir", missing});
  EXPECT_EQ(bbs_run.exit_code, 0);
  EXPECT_NE((bbs_run.out + bbs_run.err).find("File error: cannot create \"" + missing + "/index.html\""),
            std::string::npos)
      << bbs_run.out << bbs_run.err;
  EXPECT_TRUE(ReadFileText(dir.PathOf("korvadat.txt")).starts_with("2\r\n"));

  ProgramRun nightly = RunWebGameDay(dir, 2, {"--nightly", "--web-dir", missing});
  EXPECT_EQ(nightly.exit_code, 2) << nightly.out << nightly.err;
  EXPECT_TRUE(ReadFileText(dir.PathOf("korvadat.txt")).starts_with("3\r\n"));
}

}  // namespace
