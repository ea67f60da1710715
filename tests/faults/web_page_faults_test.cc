// dailyexec --web-dir on the largest game, killed (SIGKILL) at each system
// call that changes a file: the web folder then holds the page of before the
// day or the page of after it, never a half-written one, and the next run
// leaves it (and the game) as an undisturbed run does.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/faults/fault_injection.h"
#include "tests/programs/largest_game.h"

namespace {

bool FullRun() {
  const char* mode = std::getenv("KORVANE_FAULTS");
  return mode != nullptr && std::string(mode) == "full";
}

int RunWithPage(const ScratchDirectory& game, const ScratchDirectory& web, Environment environment = {}) {
  RunRequest request;
  request.arguments = {"--web-dir", web.path};
  environment.emplace_back("KORVANE_SEED", "424242");
  request.environment = environment;
  return RunProgram(ProgramPath("dailyexec"), game.path, request).exit_code;
}

// The folder's files that a web server would serve: all but the temporaries
// a stopped writer leaves (the next run removes them).
DirectoryFiles ServedFiles(const ScratchDirectory& web) {
  DirectoryFiles files = FilesOf(web);
  std::erase_if(files, [](const auto& file) { return file.first.find(".kvtmp-") != std::string::npos; });
  return files;
}

TEST(WebPageFaults, KilledAtEverySystemCallThePageIsTheOneBeforeOrTheOneAfter) {
  ScratchDirectory game, web;
  ASSERT_EQ(CreateLargestGame(game).exit_code, 0);
  // The page of the game before its day: a run the same date writes it.
  const std::string due_day = ReadFileText(game.PathOf("korvadat.txt"));
  WriteGameDay(game, 1, DateFromToday(0));
  ASSERT_EQ(RunWithPage(game, web), 0);
  WriteFixture(game.PathOf("korvadat.txt"), due_day);
  const DirectoryFiles due = FilesOf(game), page_before = FilesOf(web);
  ASSERT_EQ(page_before.size(), 1u);

  long calls = CountFaultCalls(game.path, [&](const Environment& counting) {
    EXPECT_EQ(RunWithPage(game, web, counting), 0);
  });
  const DirectoryFiles after = FilesOf(game), page_after = FilesOf(web);
  ASSERT_GT(calls, 0);
  ASSERT_NE(page_after, page_before);

  // Every call in a full run; else a sample, and every one of the last
  // twenty, where the page is written.
  const long step = FullRun() ? 1 : std::max(1L, calls / 30);
  int as_before = 0, as_after = 0;
  for (long at = 1; at <= calls; at += (at >= calls - 20 ? 1 : step)) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    RestoreFiles(game, due);
    RestoreFiles(web, page_before);
    EXPECT_EQ(RunWithPage(game, web, Fault("kill", at)), 128 + SIGKILL);
    const DirectoryFiles served = ServedFiles(web);
    EXPECT_TRUE(served == page_before || served == page_after);
    as_before += served == page_before ? 1 : 0;
    as_after += served == page_after ? 1 : 0;
    EXPECT_EQ(RunWithPage(game, web), 0);
    EXPECT_TRUE(FilesOf(web) == page_after);
    EXPECT_TRUE(FilesOf(game) == after);
  }
  std::printf("[faults] web page: %ld counted calls; killed, the page was the one before %d times,"
              " the one after %d times\n", calls, as_before, as_after);
}

}  // namespace
