// The player's screens on the largest game (200 planets, 100 empires, 20,000
// fleets in flight, all of them the player's, 10,000 message lines), each
// beside its floor measured in the same run, the two taken in turn: a screen
// is timed from the keys that ask for it to its last byte, the floor is cat
// of the same bytes into the same kind of socket (a Unix stream socket pair),
// timed from cat's start to its last byte read.
//   - the fleet list (F, C at the first page question);
//   - the message listing (mail processing's L, C at the first question);
//   - the message review (R, Y at every "Save Msg?"), whose floor is its
//     bytes plus one rewrite of the message file with the review's syncs;
//   - typing a message line: the door's input system calls per character of
//     a burst typed at once (traced by strace, in a call of its own).
// Goals: every screen at most 2 x its floor.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr int kRounds = 11;
constexpr double kScreenGoal = 2.0;
constexpr const char* kMainPrompt = "Main command<-A,B,C,F,[H],L,M,O,P,Q,R,S,T,U,V,X->?";
constexpr const char* kProcessPrompt = "Process Command<-";
constexpr const char* kPageQuestion = "Continuous <-C,E,[M]->?";

// cat of the file into a socket pair; the time to its last byte read.
double CatIntoSocket(const std::string& file, size_t bytes) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  const auto start = BenchClock::now();
  const pid_t pid = SpawnProgram({.argv = {"/bin/cat", file}, .output_fd = pair[0]});
  close(pair[0]);
  size_t got = 0;
  char chunk[65536];
  ssize_t n;
  while (got < bytes && (n = read(pair[1], chunk, sizeof chunk)) > 0) got += static_cast<size_t>(n);
  const double ms = MsSince(start);
  close(pair[1]);
  if (pid != 0) waitpid(pid, nullptr, 0);
  return ms;
}

// Each player's fleet of the largest game becomes the player's own, from
// his planet AB, so that the list shows all of them.
void GiveAllFleetsToPlayerOne(const ScratchDirectory& dir) {
  std::vector<OrderRecord> orders = ReadRecords<OrderRecord>(dir.PathOf("korvao.dat"));
  for (OrderRecord& order : orders) {
    order.FleetOwner = 1;
    order.From = "AB";
  }
  WriteRecords(dir.PathOf("korvao.dat"), orders);
}

struct Screen {
  const char* name;
  Paired time;
  size_t bytes = 0;
};

// A gameplay call on a socket pair; the caller's end.
pid_t StartCall(const ScratchDirectory& dir, Caller& caller, const std::vector<std::string>& prefix) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
  SpawnRequest request{.directory = dir.path, .close_in_child = {pair[1]}};
  request.argv = prefix;
  request.argv.push_back(BenchProgram("gameplay"));
  request.argv.push_back("--socket-fd");
  request.argv.push_back(std::to_string(pair[0]));
  const pid_t pid = SpawnProgram(request);
  close(pair[0]);
  caller.fd = pair[1];
  return pid;
}

bool LogIn(Caller& caller) {
  for (const auto& [after, typed] : std::vector<std::pair<std::string, std::string>>{
           {"\"View Credits\" <Y/[N]> ", "\r"},
           {"\"Review results\" <[Y]/N> ", "n\r"},
           {"\"Review messages\" <[Y]/N> ", "n\r"}}) {
    if (!caller.WaitFor(after, 0)) return false;
    caller.Type(typed);
  }
  return caller.WaitFor(kMainPrompt, 0);
}

// Into the message editor with a one-line draft, then its mail processing.
bool IntoMailProcessing(Caller& caller) {
  const size_t from = caller.seen.size();
  caller.Type("c\r2\rdraft\r\r");
  if (!caller.WaitFor("Msg Command", from)) return false;
  const size_t at_editor = caller.seen.size();
  caller.Type("p\r");
  return caller.WaitFor(kProcessPrompt, at_editor);
}

bool LeaveAndQuit(Caller& caller, pid_t pid) {
  caller.Type("q\r");
  size_t from = caller.seen.size();
  if (!caller.WaitFor("Msg Command", from)) return false;
  caller.Type("q\r");
  if (!caller.WaitFor("Save existing message for later", from)) return false;
  from = caller.seen.size();
  caller.Type("n\r");
  if (!caller.WaitFor(kMainPrompt, from)) return false;
  caller.Type("q\ry\r");
  caller.WaitFor("Returning to", from);
  close(caller.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One screen: the keys, then answers to questions that come, until `end`;
// its bytes and its time.
struct Shown {
  std::string bytes;
  double ms = 0;
  bool ok = false;
};

Shown ShowScreen(Caller& caller, const std::string& keys,
                 const std::vector<std::pair<std::string, std::string>>& answers, const std::string& end) {
  Shown shown;
  const size_t from = caller.seen.size();
  const auto start = BenchClock::now();
  caller.Type(keys);
  size_t at = from;
  for (;;) {
    // The next of the end or a question, whichever comes first.
    size_t next = caller.seen.find(end, at);
    const std::pair<std::string, std::string>* answer = nullptr;
    for (const auto& candidate : answers) {
      const size_t q = caller.seen.find(candidate.first, at);
      if (q != std::string::npos && q < next) {
        next = q;
        answer = &candidate;
      }
    }
    if (next == std::string::npos) {
      if (!caller.ReadSome(10000)) return shown;
      continue;
    }
    if (!answer) break;
    at = next + answer->first.size();
    caller.Type(answer->second);
  }
  shown.ms = MsSince(start);
  const size_t end_at = caller.seen.find(end, at) + end.size();
  shown.bytes = caller.seen.substr(from, end_at - from);
  return shown.ok = true, shown;
}

}  // namespace

int main(int argc, char* argv[]) {
  int exit_code = 0;
  if (FileWorkChild(argc, argv, exit_code)) return exit_code;
  ScratchDirectory dir, scratch;
  if (!PrepareLargestCall(dir, "bench_screens")) return 1;
  GiveAllFleetsToPlayerOne(dir);
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  empires[0].ExpertMode = true;  // the screens without the menus between them
  WriteRecords(dir.PathOf("korvae.dat"), empires);

  // The review's file work (the rewrite of the message file and its syncs),
  // from a call under strace that reviews once.
  const DirectoryFiles prepared = FilesOf(dir);
  FileWork review_work;
  std::string review_spec;
  if (StraceAvailable()) {
    Caller traced;
    std::vector<std::string> prefix = StraceFileWork(scratch.PathOf("review.strace"), 64);
    const pid_t pid = StartCall(dir, traced, prefix);
    const bool ok = pid != 0 && LogIn(traced) && IntoMailProcessing(traced) &&
                    ShowScreen(traced, "r\r", {{"\"Save Msg?\" <[Y]/N> ", "y\r"}}, kProcessPrompt).ok &&
                    LeaveAndQuit(traced, pid);
    RestoreFiles(dir, prepared);
    if (ok) {
      // The review's own part of the call: from its heading to the prompt
      // after it. Its reads of the file are the cat's part of the floor; the
      // rewrite is one read of the file and the review's writes and syncs.
      review_work = ReadFileWork(scratch.PathOf("review.strace"), dir.path, "Messages, Today", kProcessPrompt);
      review_work.read_bytes.clear();
      review_work.read_bytes["korvam.dat"] = static_cast<long>(prepared.at("korvam.dat").size());
      review_spec = scratch.PathOf("review.work");
      WriteFileWork(review_spec, review_work, {"korvam.dat"});
    }
  }

  Caller caller;
  const pid_t pid = StartCall(dir, caller, {});
  if (pid == 0 || !LogIn(caller)) {
    std::fprintf(stderr, "bench_screens: the call did not start\n");
    return 1;
  }
  Screen fleets{"fleet list (F, C), 20,000 fleets", {}, 0}, listing{"message listing (L, C)", {}, 0},
      review{"message review (R, Y each)", {}, 0};
  Paired review_floor_parts;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    Shown f = ShowScreen(caller, "f\r", {{kPageQuestion, "c\r"}}, kMainPrompt);
    ok = f.ok;
    if (!ok) break;
    WriteFixture(scratch.PathOf("fleets"), f.bytes);
    fleets.time.Add(f.ms, CatIntoSocket(scratch.PathOf("fleets"), f.bytes.size()));
    fleets.bytes = f.bytes.size();

    ok = IntoMailProcessing(caller);
    if (!ok) break;
    Shown l = ShowScreen(caller, "l\r", {{kPageQuestion, "c\r"}}, kProcessPrompt);
    ok = l.ok;
    if (!ok) break;
    WriteFixture(scratch.PathOf("listing"), l.bytes);
    listing.time.Add(l.ms, CatIntoSocket(scratch.PathOf("listing"), l.bytes.size()));
    listing.bytes = l.bytes.size();

    Shown r = ShowScreen(caller, "r\r", {{"\"Save Msg?\" <[Y]/N> ", "y\r"}}, kProcessPrompt);
    ok = r.ok;
    if (!ok) break;
    WriteFixture(scratch.PathOf("review"), r.bytes);
    double floor_ms = CatIntoSocket(scratch.PathOf("review"), r.bytes.size());
    if (!review_spec.empty()) {
      floor_ms += TimeProgram({"/proc/self/exe", "--file-work", review_spec, dir.path}, dir.path).wall_ms;
    }
    review.time.Add(r.ms, floor_ms);
    review.bytes = r.bytes.size();

    // Back to the main menu for the next round.
    caller.Type("q\r");
    const size_t from = caller.seen.size();
    ok = caller.WaitFor("Msg Command", from - 2);
    caller.Type("q\r");
    ok = ok && caller.WaitFor("Save existing message for later", from);
    const size_t at_question = caller.seen.size();
    caller.Type("n\r");
    ok = ok && caller.WaitFor(kMainPrompt, at_question);
    // Keep the memory of the bytes seen small between rounds.
    caller.seen.erase(0, caller.seen.size() > 4096 ? caller.seen.size() - 4096 : 0);
  }
  caller.Type("q\ry\r");
  caller.WaitFor("Returning to", 0);
  close(caller.fd);
  waitpid(pid, nullptr, 0);
  if (!ok) {
    std::fprintf(stderr, "bench_screens: the scripted call failed\n");
    return 1;
  }

  // Typing: a line of 60 characters in one burst, traced.
  long calls = -1;
  const int kTyped = 61;
  if (StraceAvailable()) {
    RestoreFiles(dir, prepared);
    Caller typist;
    const std::string log = scratch.PathOf("typing.strace");
    const pid_t typing = StartCall(dir, typist,
                                   {"/usr/bin/strace", "-f", "-qq", "-e", "signal=none", "-e",
                                    "trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,read,recvfrom,recvmsg,"
                                    "write,sendto,sendmsg",
                                    "-s", "4096", "-o", log});
    bool typed = typing != 0 && LogIn(typist);
    size_t from = typist.seen.size();
    typist.Type("c\r2\r");
    typed = typed && typist.WaitFor("  1-", from);
    from = typist.seen.size();
    typist.Type(std::string(kTyped - 1, 'k') + "\r");
    typed = typed && typist.WaitFor("  2-", from);
    typist.Type("\r");
    typed = typed && LeaveAndQuit(typist, typing);
    if (typed) {
      // The door's input calls between the prompt of line 1 and that of line 2.
      std::ifstream trace(log);
      std::string line;
      bool inside = false;
      calls = 0;
      while (std::getline(trace, line)) {
        const bool output = line.find("sendto(") != std::string::npos || line.find("write(") != std::string::npos;
        if (output && line.find("  1-") != std::string::npos) {
          inside = true;
          continue;
        }
        if (output && inside && line.find("  2-") != std::string::npos) break;
        if (inside && !output) ++calls;
      }
    }
  }

  std::printf("bench_screens: a known player's call on %d planets, %d empires, %d fleets in flight (all his), "
              "%d message lines; medians of %d rounds, each screen and its floor in turn\n",
              kLargestPlanets, kLargestEmpires, kLargestOrders, kLargestMessageLines, kRounds);
  for (const Screen* s : {&fleets, &listing}) {
    char what[96];
    std::snprintf(what, sizeof what, "%s, %zu KB", s->name, s->bytes / 1024);
    PrintPaired(what, s->time, "cat of its bytes, same socket", kScreenGoal);
  }
  char what[96];
  std::snprintf(what, sizeof what, "%s, %zu KB", review.name, review.bytes / 1024);
  PrintPaired(what, review.time, review_spec.empty() ? "cat of its bytes (no strace)" : "cat + the file's rewrite",
              kScreenGoal);
  if (!review_spec.empty()) {
    std::printf("    the rewrite: %ld bytes read, %ld written, %d syncs, %d renames\n", review_work.ReadTotal(),
                review_work.WrittenTotal(), review_work.syncs, review_work.renames);
  }
  if (calls >= 0) {
    std::printf("  typing a message line in one burst of %d characters: %ld input system calls, %.2f per character"
                "  [goal: about one wait per burst]\n",
                kTyped, calls, static_cast<double>(calls) / kTyped);
  } else {
    std::printf("  typing: not measured (no strace)\n");
  }
  std::printf("%s", kBuildNote);
  return 0;
}
