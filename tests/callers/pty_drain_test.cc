// The last lines on a pty whose reader stops the moment the door has ended,
// as a BBS that runs its doors on a pty and looks, between its reads, whether
// the door is still there: the farewell and the "in use" notice arrive whole.
// Twenty calls at once, each on its own pty and game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

constexpr int kCalls = 20;

struct PtyCall {
  CallerLine line{CallerFamily::StdioPty};
  GameplayGame game;
  std::unique_ptr<DoorRun> door;
  std::string seen;
  bool typed = false;
  bool stopped = false;  // the reader saw the door gone and reads no more
  int lock = -1;

  ~PtyCall() {
    if (lock >= 0) close(lock);
  }
};

bool DoorEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The reading loop of such a BBS: every 20 ms it asks whether the door has
// ended and stops at once if so, else it takes what is there. `first` and
// `typed` make the caller type once `first` is on his screen.
void ReadUntilEveryDoorEnded(std::vector<std::unique_ptr<PtyCall>>& calls, const std::string& first,
                             const std::string& typed) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (bool running = true; running && std::chrono::steady_clock::now() < give_up;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running = false;
    for (auto& call : calls) {
      if (call->stopped) continue;
      if (DoorEnded(call->door->child.pid)) {
        call->stopped = true;
        continue;
      }
      running = true;
      char buffer[4096];
      ssize_t n;
      while ((n = read(call->line.screen, buffer, sizeof buffer)) > 0) call->seen.append(buffer, static_cast<size_t>(n));
      if (!first.empty() && !call->typed && call->seen.find(first) != std::string::npos) {
        call->typed = true;
        [[maybe_unused]] ssize_t w = write(call->line.screen, typed.data(), typed.size());
      }
    }
  }
}

std::vector<std::unique_ptr<PtyCall>> StartCalls(bool game_in_use) {
  std::vector<std::unique_ptr<PtyCall>> calls;
  for (int k = 0; k < kCalls; ++k) {
    auto call = std::make_unique<PtyCall>();
    call->game.Write(call->line.comm_port, call->line.comm_routines);
    if (game_in_use) {
      call->lock = open(call->game.dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      EXPECT_EQ(flock(call->lock, LOCK_EX | LOCK_NB), 0);
    }
    call->door = std::make_unique<DoorRun>(ProgramPath("gameplay"), call->game.dir.path, call->line);
    EXPECT_TRUE(call->line.DoorStarted());
    fcntl(call->line.screen, F_SETFL, fcntl(call->line.screen, F_GETFL) | O_NONBLOCK);
    calls.push_back(std::move(call));
  }
  return calls;
}

TEST(PtyDrain, TheFarewellArrivesWholeThoughTheReaderStopsAtTheEnd) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  std::vector<std::unique_ptr<PtyCall>> calls = StartCalls(false);
  // The log-in's three questions, then Quit, confirmed.
  ReadUntilEveryDoorEnded(calls, "\"View Credits\" <Y/[N]> ", "\rn\rn\rq\ry\r");
  int whole = 0;
  for (auto& call : calls) {
    EXPECT_EQ(call->door->Wait().exit_code, 0);
    const std::string farewell = "Thank you for playing Korvane\r\n\r\nReturning to Test BBS system\r\n";
    if (call->seen.ends_with(farewell)) {
      ++whole;
    } else {
      ADD_FAILURE() << "cut: " << call->seen.substr(call->seen.size() > 120 ? call->seen.size() - 120 : 0);
    }
  }
  EXPECT_EQ(whole, kCalls);
}

TEST(PtyDrain, TheInUseNoticeArrivesWholeThoughTheReaderStopsAtTheEnd) {
  std::vector<std::unique_ptr<PtyCall>> calls = StartCalls(true);
  ReadUntilEveryDoorEnded(calls, "", "");
  int whole = 0;
  for (auto& call : calls) {
    EXPECT_EQ(call->door->Wait().exit_code, 0);
    const std::string notice =
        "\r\n This game is in use on another node right now.\r\n Please try again in a few minutes.\r\n\r\n";
    if (call->seen.ends_with(notice)) {
      ++whole;
    } else {
      ADD_FAILURE() << "cut: " << call->seen;
    }
  }
  EXPECT_EQ(whole, kCalls);
}

}  // namespace
