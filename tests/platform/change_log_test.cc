// The redo log of small changes: an entry committed is written in place; a
// replay writes it again, as often as need be; a torn entry (a kill or a
// power cut during its write) is cut off and never hides what follows; the
// checkpoint leaves the files alone, and no log.
#include "platform/change_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_change.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "game.wal";

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ChangeLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-log-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    DropFileChange();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static void Append(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir_, old_;
};

// A record rewritten in the middle, one appended, and a file cut shorter.
const std::vector<LoggedFile> kLaunch = {
    {"planets", 9, {{3, B("XY")}}},
    {"orders", 4, {{4, B("o2")}}},
    {"empires", 2, {}},
};

TEST_F(ChangeLogTest, ACommittedEntryIsInPlaceAndAReplayWritesTheSameAgain) {
  Put("planets", "aaabbbccc");
  Put("orders", "o1o1");
  Put("empires", "e1e1");
  CommitToLog(kLog, kLaunch);
  EXPECT_EQ(Text("planets"), "aaaXYbccc");
  EXPECT_EQ(Text("orders"), "o1o1o2");
  EXPECT_EQ(Text("empires"), "e1");

  // After a power cut the writes in place may be lost: the log holds them.
  Put("planets", "aaabbbccc");
  Put("orders", "o1o1");
  Put("empires", "e1e1");
  ReplayLog(kLog, true);
  ReplayLog(kLog, true);  // and any number of times
  EXPECT_EQ(Text("planets"), "aaaXYbccc");
  EXPECT_EQ(Text("orders"), "o1o1o2");
  EXPECT_EQ(Text("empires"), "e1");
}

// A program killed between its commit and its writes in place: the next
// change of any program (a replay from where the writes stopped) completes it.
TEST_F(ChangeLogTest, AnEntryCommittedButNotWrittenIsWrittenByTheNextReplay) {
  Put("planets", "aaabbbccc");
  Put("orders", "o1o1");
  Put("empires", "e1e1");
  CommitToLog(kLog, {{"planets", 9, {{0, B("Z")}}}});
  Append(kLog, EncodeLogEntry(kLaunch));  // committed, never written in place
  EXPECT_EQ(Text("orders"), "o1o1");
  ReplayLog(kLog, false);
  EXPECT_EQ(Text("planets"), "ZaaXYbccc");
  EXPECT_EQ(Text("orders"), "o1o1o2");
}

TEST_F(ChangeLogTest, ATornEntryIsCutOffAndTheNextCommitStillReplays) {
  Put("planets", "aaabbbccc");
  Put("orders", "o1o1");
  Put("empires", "e1e1");
  CommitToLog(kLog, {{"planets", 9, {{0, B("Z")}}}});
  const auto whole = fs::file_size(kLog);
  const Bytes entry = EncodeLogEntry(kLaunch);
  for (size_t cut : {size_t{5}, entry.size() - 1}) {
    SCOPED_TRACE(cut);
    Append(kLog, Bytes(entry.begin(), entry.begin() + static_cast<long>(cut)));
    ReplayLog(kLog, true);
    EXPECT_EQ(fs::file_size(kLog), whole);
    EXPECT_EQ(Text("orders"), "o1o1");
  }
  // One byte of the entry changed: its checksum rejects it.
  Bytes damaged = entry;
  damaged.back() ^= 1;
  Append(kLog, damaged);
  ReplayLog(kLog, true);
  EXPECT_EQ(fs::file_size(kLog), whole);
  EXPECT_EQ(Text("planets"), "Zaabbbccc");

  CommitToLog(kLog, {{"orders", 4, {{4, B("o3")}}}});
  Put("orders", "o1o1");
  ReplayLog(kLog, true);
  EXPECT_EQ(Text("orders"), "o1o1o3");
}

TEST_F(ChangeLogTest, TheCheckpointLeavesTheFilesAndNoLog) {
  Put("planets", "aaabbbccc");
  Put("orders", "o1o1");
  Put("empires", "e1e1");
  CommitToLog(kLog, kLaunch);
  EXPECT_TRUE(WroteToLog());
  CheckpointLog(kLog);
  EXPECT_FALSE(fs::exists(kLog));
  EXPECT_FALSE(WroteToLog());
  EXPECT_EQ(Text("planets"), "aaaXYbccc");
  CheckpointLog(kLog);  // none: nothing to do
  ReplayLog(kLog, true);
  EXPECT_EQ(Text("orders"), "o1o1o2");
}

// A change that only rewrites bytes of files that keep their names goes
// through the log: no temporary, the program's own reads see it before the
// commit, the disk after it. One that renames goes the way of whole files,
// and checkpoints the log first.
TEST_F(ChangeLogTest, AFileChangeOfBytesGoesThroughTheLogAndARenameCheckpointsIt) {
  Put("planets", "aaabbbccc");
  Put("orders", "o1");
  BeginFileChange("game.jnl", kLog);
  WriteWholeFile("planets", B("aaaXYZccc"));
  AppendToFile("orders", B("o2"));
  EXPECT_EQ(ReadWholeFile("planets"), B("aaaXYZccc"));
  EXPECT_EQ(ReadWholeFile("orders"), B("o1o2"));
  EXPECT_EQ(FileSize("orders"), 4);
  EXPECT_EQ(Text("orders"), "o1");
  CommitFileChange();
  EXPECT_EQ(Text("planets"), "aaaXYZccc");
  EXPECT_EQ(Text("orders"), "o1o2");
  EXPECT_TRUE(fs::exists(kLog));
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find(kTemporaryMark), std::string::npos);
  }

  BeginFileChange("game.jnl", kLog);
  AppendToFile("orders", B("o3"));
  RenameFile("planets", "planets.old");
  CommitFileChange();
  EXPECT_FALSE(fs::exists(kLog));
  EXPECT_EQ(Text("orders"), "o1o2o3");
  EXPECT_EQ(Text("planets.old"), "aaaXYZccc");
  EXPECT_FALSE(fs::exists("planets"));
}

}  // namespace
