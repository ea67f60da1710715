#include "platform/game_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs AcquireGameLock in a child process and returns its answer.
bool LockInChild(int wait_seconds) {
  pid_t pid = fork();
  if (pid == 0) _exit(AcquireGameLock(wait_seconds) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(GameLock, HeldLockRefusesOthersAndDiesWithItsHolder) {
  char pattern[] = "/tmp/korvane-lock-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  fs::path old = fs::current_path();
  fs::current_path(dir);

  EXPECT_TRUE(LockInChild(0));  // free: taken, then dropped as the child ends

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    bool held = AcquireGameLock(0);
    char c = held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(LockInChild(1));  // busy for the whole wait

  kill(holder, SIGKILL);  // a holder that dies leaves no lock behind
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(LockInChild(0));
  EXPECT_TRUE(fs::exists(kGameLockFileName));

  fs::current_path(old);
  fs::remove_all(dir);
}
