// gameplay killed (SIGKILL) at every system call that changes a file, in
// turn, during a known player's call that reviews his messages (letting one
// go, keeping the other), sends one and mass-deletes his mail: once the next
// program has taken the game directory, korvam.dat is whole and holds the
// messages of before the review, after it, after the send or after the mass
// delete, each message once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/faults/fault_injection.h"
#include "tests/messages/message_records.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

std::vector<MessageRecord> Message(int16_t sender, int16_t receiver, const std::vector<std::string>& texts) {
  return MessageOf(sender, receiver, texts, false, 5);  // the fixture's day
}

// The script is matched in order, each prompt being searched for only past the previous one, so
// repeated prompts stand for successive screens: the first Save Msg? answers n for let_go, the
// second y for kept. The draft typed before the mass delete is dropped at the end, so no expected
// state holds it.
ProgramRun PlayReviewAndSend(const GameplayGame& game, const Environment& fault) {
  RunRequest request;
  request.steps = {{"View Credits", "\r"},
                   {"Review results", "\r"},
                   {"Review messages", "\r"},
                   {"Save Msg?", "n\r"},
                   {"Save Msg?", "y\r"},
                   {"Main command", "c\r"},
                   {"Player ID?", "2\r"},
                   {"  1-", "A reply.\r"},
                   {"  2-", "\r"},
                   {"Msg Command", "s\r"},
                   {"Ok To Send", "\r"},
                   {"Msg Command", "q\r"},
                   {"Save existing message for later", "n\r"},
                   {"Main command", "c\r"},
                   {"Player ID?", "2\r"},
                   {"  1-", "draft\r"},
                   {"  2-", "\r"},
                   {"Msg Command", "p\r"},
                   {"Process Command", "m\r"},
                   {"Mass delete all incoming mail", "y\r"},
                   {"Process Command", "q\r"},
                   {"Msg Command", "q\r"},
                   {"Save existing message for later", "n\r"},
                   {"Main command", "q\r"},
                   {"Quit", "y\r"}};
  request.environment = fault;
  request.timeout_seconds = 20;
  return RunProgram(ProgramPath("gameplay"), game.dir.path, request);
}

TEST(MessageFaults, KilledAtEverySystemCallOfAReviewASendAndAMassDeleteTheMessageFileIsWhole) {
  GameplayGame game;
  game.Write();
  // Sender 2 writes to player 1, who makes the call, so let_go and kept come up in the review;
  // to_rita goes the other way and has to stay unchanged in all four states.
  const auto let_go = Message(2, 1, {"first", "to be let go"});
  const auto to_rita = Message(1, 2, {"sent before"});
  const auto kept = Message(2, 1, {"second", "to be kept"});
  WriteRecords(game.dir.PathOf("korvam.dat"), Concat({let_go, to_rita, kept}));
  const DirectoryFiles before = FilesOf(game.dir);
  // The review takes let_go out of the file, while the mass delete leaves kept in place with
  // Deleted set on each of its records.
  auto deleted_kept = kept;
  for (MessageRecord& record : deleted_kept) record.Deleted = true;
  // In the order the call passes through them. The index is also used by seen and by the closing
  // printf, so a new state has to be added in all these places and in the loop bound.
  const std::vector<std::vector<MessageRecord>> states = {
      Concat({let_go, to_rita, kept}),
      Concat({to_rita, kept}),
      Concat({to_rita, kept, Message(1, 2, {"A reply."})}),
      Concat({to_rita, deleted_kept, Message(1, 2, {"A reply."})}),
  };
  // States are compared as file bytes, so a half-written record, a doubled message or another
  // order matches none of them.
  const auto encoded = [](const std::vector<MessageRecord>& records) { return EncodeRecords(records); };

  // An undisturbed call, to count the calls.
  const long calls = CountFaultCalls(game.dir.path, [&](const Environment& counting) {
    EXPECT_EQ(PlayReviewAndSend(game, counting).exit_code, 0);
  });
  ASSERT_GT(calls, 0);
  // The undisturbed run has to end in the last state; if it does not, the script and the states
  // disagree and the kills below show little.
  EXPECT_EQ(ReadFileBytes(game.dir.PathOf("korvam.dat")), encoded(states[3]));

  int seen[4] = {0, 0, 0, 0};
  for (long at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    // The previous round's kill and dailyexec have changed the directory, so each round starts
    // again from the same files.
    RestoreFiles(game.dir, before);
    ProgramRun killed = PlayReviewAndSend(game, Fault("kill", at));
    // Signal 9 gives 137. A run that ended before it reached call number at would exit with
    // another code and fail here.
    EXPECT_EQ(killed.exit_code, 128 + SIGKILL);
    ProgramRun next = RunProgram(ProgramPath("dailyexec"), game.dir.path);
    ASSERT_EQ(next.exit_code, 0) << next.out << next.err;
    const Bytes now = ReadFileBytes(game.dir.PathOf("korvam.dat"));
    int state = -1;
    for (int k = 0; k < 4; ++k) {
      if (now == encoded(states[k])) state = k;
    }
    EXPECT_NE(state, -1) << "korvam.dat of " << now.size() << " bytes is none of the four";
    // A file that matches no state leaves state at -1, which must not index seen.
    if (state >= 0) ++seen[state];
    EXPECT_FALSE(PathExists(game.dir.PathOf("korvane.jnl")));
    EXPECT_FALSE(PathExists(game.dir.PathOf("korvam.dxx")));
  }
  std::printf("[faults] messages: %ld counted calls; killed, the file held the messages of before the "
              "review %d times, of after it %d, of after the send %d, of after the mass delete %d\n",
              calls, seen[0], seen[1], seen[2], seen[3]);
}

}  // namespace
