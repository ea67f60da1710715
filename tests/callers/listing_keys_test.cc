// A key stops a list on every way a caller meets the door, and on the local
// console of a local call: typed while the fleet list of 20,000 fleets runs
// (the door held back by output the caller has not read yet), and typed
// right behind the command of each of the other lists, which then shows its
// first record only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"
#include "tests/messages/message_records.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

constexpr int kFleets = 20000;

struct Family {
  const char* name;
  CallerFamily line;
  bool local;  // a local call: the keys and the screen are the local console's
};

const Family kFamilies[] = {
    {"local console on pipes", CallerFamily::StdioPipes, true},
    {"caller on pipes", CallerFamily::StdioPipes, false},
    {"caller on a pty", CallerFamily::StdioPty, false},
    {"caller on a modem pty", CallerFamily::ModemPty, false},
    {"caller on a socket", CallerFamily::SocketPassed, false},
};

// Joe owns every planet, has kFleets fleets in flight and three messages.
void WriteGame(GameplayGame& game, const CallerLine& line, bool local) {
  for (int p = 1; p <= 10; ++p) game.Own(p, 1, static_cast<int16_t>(10 * p), "");
  game.Recount();
  game.orders.assign(kFleets, OrderRecord{});
  for (OrderRecord& order : game.orders) {
    order.FleetOwner = 1;
    order.From = "AA";
    order.To = "AB";
    order.FleetShips = 5;
    order.DaysLeft = 2;
    order.TravelDays = 3;
  }
  // The sysop's copy of a caller's screen would fill the harness's pipe for
  // standard error, which nobody reads during the call.
  if (!local) SetSectionValue(game.section, "SnoopInit", "0");
  game.Write(local ? "L" : line.comm_port, line.comm_routines);
  std::vector<MessageRecord> messages;
  for (int n = 0; n < 3; ++n) {
    const std::vector<MessageRecord> one = MessageOf(2, 1, {"hello"}, false, 5);
    messages.insert(messages.end(), one.begin(), one.end());
  }
  WriteRecords(game.dir.PathOf("korvam.dat"), messages);
}

std::string ReadAll(int fd, const std::string& until) { return ReadUntil(fd, until, 10000); }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ListingKeys : public ::testing::TestWithParam<Family> {
 protected:
  void SetUp() override {
    if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
    WriteGame(game, line, GetParam().local);
    door.emplace(ProgramPath("gameplay"), game.dir.path, line);
    ASSERT_TRUE(line.DoorStarted());
    screen = std::make_unique<CallScreen>(line);
    for (const auto& [after, typed] : std::vector<std::pair<std::string, std::string>>{
             {"\"View Credits\" <Y/[N]> ", "\r"},
             {"\"Review results\" <[Y]/N> ", "n\r"},
             {"\"Review messages\" <[Y]/N> ", "n\r"}}) {
      ASSERT_TRUE(screen->WaitFor(after)) << screen->seen;
      screen->Type(typed);
    }
    ASSERT_TRUE(screen->WaitFor(kMainPrompt)) << screen->seen;
  }
  void TearDown() override {
    if (!screen) return;
    screen->Type("q\ry\r");
    ReadAll(line.screen, "Returning to");
    EXPECT_EQ(door->Wait().exit_code, 0);
  }
  // What a command shows up to the next main prompt.
  std::string Shown(const std::string& typed, const std::string& until = kMainPrompt) {
    screen->Type(typed);
    const size_t from = screen->seen.size();
    EXPECT_TRUE(screen->WaitFor(until)) << screen->seen.substr(from);
    return screen->seen.substr(from);
  }
  CallerLine line{GetParam().line};
  GameplayGame game;
  std::optional<DoorRun> door;
  std::unique_ptr<CallScreen> screen;
};

INSTANTIATE_TEST_SUITE_P(EveryFamily, ListingKeys, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_P(ListingKeys, AKeyTypedWhileTheFleetListRunsStopsIt) {
  Shown("f\r", "Continuous <-C,E,[M]->?");
  screen->Type("c\r");
  // The door fills what the line holds and waits for the caller to read;
  // the key comes while it waits.
  usleep(200 * 1000);
  screen->Type("x");
  const size_t from = screen->seen.size();
  ASSERT_TRUE(screen->WaitFor(kMainPrompt)) << screen->seen.substr(screen->seen.size() - 300);
  const std::string& seen = screen->seen;
  EXPECT_NE(seen.find(" You aborted... not all orders seen.", from), std::string::npos);
  EXPECT_LT(Count(seen, "   AA    AB "), static_cast<size_t>(kFleets));
}

TEST_P(ListingKeys, AKeyTypedBehindEachListsCommandStopsItAfterItsFirstRecord) {
  struct Case {
    const char* typed;
    const char* first;      // the first record's line
    const char* second;     // the second record's, never shown
    const char* stopped;    // what the list says when stopped
  };
  const Case cases[] = {
      {"p\rx", "\r\n  AA ", "\r\n  AB ", " You aborted, not all planets seen"},
      {"b\rx", "\r\n|  AA ", "\r\n|  AB ", " You aborted, not all planets seen"},
      {"o\ri\rx", "Joe's Realm", "Rival Reach", " You Aborted, not all empires seen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string shown = Shown(c.typed);
    EXPECT_NE(shown.find(c.first), std::string::npos) << shown;
    EXPECT_EQ(shown.find(c.second), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.stopped), std::string::npos) << shown;
  }
  // The message listing looks for a key before its first record: into the
  // editor, its mail processing, the listing, which finds nothing then.
  Shown("c\r2\rdraft\r\r", "Msg Command");
  Shown("p\r", "Process Command");
  const std::string listed = Shown("l\rx", "Process Command");
  EXPECT_EQ(Count(listed, " | Rival Reach"), 0u) << listed;
  EXPECT_NE(listed.find("Sorry, no incoming/outgoing messages for you were found..."), std::string::npos)
      << listed;
  Shown("q\r", "Msg Command");
  Shown("q\r", "Save existing message for later");
  Shown("n\r");
}

}  // namespace
