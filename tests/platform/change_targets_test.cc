// A journal or redo log left in a game directory that others may write to
// can name any path; the program completing it may run as root. One that
// names a file the game does not write is carried out in no part, and set
// aside for the sysop to look at; a genuine one, naming the game's files and
// the bulletin it writes elsewhere, is still completed.
#include "platform/change_targets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/change_log.h"
#include "platform/console.h"
#include "platform/file_change.h"
#include "platform/program_exit.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "game.jnl";
constexpr const char* kLog = "game.wal";

std::vector<std::string> reports;
void Capture(std::string_view line) { reports.emplace_back(line); }

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string JournalOf(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + '\0';
  return text;
}

// The game directory is <dir>/game; <dir>/outside.txt is a file of
// someone else's, and <dir>/bull/kvrank.txt the bulletin the sysop named.
class ChangeTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-targets-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::create_directory(dir_ / "game");
    fs::create_directory(dir_ / "bull");
    fs::current_path(dir_ / "game");
    outside_ = (dir_ / "outside.txt").string();
    Put(outside_, "root:x:0:0");
    reports.clear();
    LinkLocalConsole({.WriteLine = Capture});
  }
  void TearDown() override {
    LinkLocalConsole({.WriteLine = ConsoleWriteLine, .Shutdown = ConsoleShutdown});
    SetChangeTargetsElsewhere(nullptr);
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
  // Set aside under its own name with ".refused", and said so once.
  void ExpectSetAside(const std::string& file, bool gone = true) {
    if (gone) {
      EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(fs::exists(file + ".refused"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].find("\"" + file + "\" was not carried out: "), 0u) << reports[0];
    EXPECT_NE(reports[0].find("kept as \"" + file + ".refused\""), std::string::npos) << reports[0];
  }
  fs::path dir_, old_;
  std::string outside_;
};

TEST_F(ChangeTargetsTest, AJournalNamingAFileOutsideTheGameIsSetAsideUndone) {
  const std::string up = "../outside.txt";
  struct Case {
    const char* what;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"a put over a path outside",
       {"put", "korvae.dat.kvtmp-Ab3xQ9", "", "put", "korvap.dat.kvtmp-Pl4n3t", "korvap.dat"}},
      {"a put over ../", {"put", "korvap.dat.kvtmp-Pl4n3t", "korvap.dat", "put", up + ".kvtmp-Ab3xQ9", up}},
      {"a removal outside", {"put", "korvap.dat.kvtmp-Pl4n3t", "korvap.dat", "remove", up}},
      {"a game file as the temporary", {"put", "korvae.dat", "korvap.dat"}},
      {"a temporary that is a link", {"put", "korvap.dat.kvtmp-L1nk3d", "korvap.dat"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Put("korvae.dat", "empires");
    Put("korvae.dat.kvtmp-Ab3xQ9", "forged");
    Put("korvap.dat", "planets");
    Put("korvap.dat.kvtmp-Pl4n3t", "new planets");
    fs::create_symlink(outside_, "korvap.dat.kvtmp-L1nk3d");
    std::vector<std::string> fields = {"korvane change 1"};
    for (const std::string& entry : test.entries) fields.push_back(entry.empty() ? outside_ : entry);
    fields.push_back("end");
    Put(kJournal, JournalOf(fields));
    reports.clear();
    EXPECT_FALSE(CompleteFileChange(kJournal));
    EXPECT_EQ(Text(outside_), "root:x:0:0");
    EXPECT_EQ(fs::symlink_status(outside_).type(), fs::file_type::regular);
    EXPECT_EQ(Text("korvae.dat"), "empires");
    EXPECT_EQ(Text("korvap.dat"), "planets");  // the genuine-looking entry is not applied either
    ExpectSetAside(kJournal);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  }
}

// The bulletin the sysop names elsewhere, and its dated copy, are the
// game's: a journal writing them (its temporaries beside them) is completed.
TEST_F(ChangeTargetsTest, AGenuineJournalWritingTheBulletinElsewhereIsCompleted) {
  const std::string bulletin = "../bull/kvrank.txt";
  const std::string dated = "../bull/kvrank-20261231.txt";
  SetChangeTargetsElsewhere([&](const std::string& path) { return path == bulletin || path == dated; });
  Put("korvae.dat.kvtmp-Emp1r3", "new empires");
  Put(bulletin + ".kvtmp-Bu11et", "standings");
  Put(dated + ".kvtmp-F1nal0", "final standings");
  Put("korvao.dxx", "old orders");
  Put(kJournal, JournalOf({"korvane change 1", "put", "korvae.dat.kvtmp-Emp1r3", "korvae.dat", "put",
                           bulletin + ".kvtmp-Bu11et", bulletin, "put", dated + ".kvtmp-F1nal0", dated,
                           "remove", "korvao.dxx", "end"}));
  EXPECT_TRUE(CompleteFileChange(kJournal));
  EXPECT_EQ(Text("korvae.dat"), "new empires");
  EXPECT_EQ(Text(bulletin), "standings");
  EXPECT_EQ(Text(dated), "final standings");
  EXPECT_FALSE(fs::exists("korvao.dxx"));
  EXPECT_FALSE(fs::exists(kJournal));
  EXPECT_TRUE(reports.empty());

  // Without the bulletin known, the same journal is not the game's.
  SetChangeTargetsElsewhere(nullptr);
  Put(bulletin + ".kvtmp-Bu11et", "standings again");
  Put(kJournal, JournalOf({"korvane change 1", "put", bulletin + ".kvtmp-Bu11et", bulletin, "end"}));
  EXPECT_FALSE(CompleteFileChange(kJournal));
  EXPECT_EQ(Text(bulletin), "standings");
  ExpectSetAside(kJournal);
}

// The log's entries name the files they write; one naming a file outside
// (or a link put in place of a game file) makes the whole log refused,
// whichever way it is read next: nothing of it is written in place, and a
// commit that finds it starts a log of its own.
TEST_F(ChangeTargetsTest, ALogNamingAFileOutsideTheGameIsSetAsideUnwritten) {
  struct Way {
    const char* what;
    std::function<void()> read;
  };
  const std::vector<Way> ways = {
      {"a replay after a crash", [] { ReplayLog(kLog, true); }},
      {"a replay of what was not written", [] { ReplayLog(kLog, false); }},
      {"a checkpoint", [] { CheckpointLog(kLog); }},
      {"the next commit", [] { CommitToLog(kLog, {{"orders", 4, {{4, B("o3")}}}}); }},
  };
  const std::vector<std::string> forged_paths = {outside_, "../outside.txt", "link.dat"};
  for (const Way& way : ways) {
    for (const std::string& forged : forged_paths) {
      SCOPED_TRACE(std::string(way.what) + ", " + forged);
      Put("planets", "aaabbbccc");
      Put("orders", "o1o1");
      fs::create_symlink(outside_, "link.dat");
      CommitToLog(kLog, {{"planets", 9, {{0, B("Z")}}}});
      Put("planets", "aaabbbccc");  // as if the write in place was lost
      Append(kLog, EncodeLogEntry({{"orders", 4, {{4, B("o2")}}}, {forged, 0, {{0, B("pwned")}}}}));
      reports.clear();
      way.read();
      EXPECT_EQ(Text(outside_), "root:x:0:0");
      EXPECT_EQ(Text("planets"), "aaabbbccc");
      const bool committed = std::string(way.what) == "the next commit";
      ExpectSetAside(kLog, !committed);
      if (committed) {
        // Its own change is kept, in a log of its own.
        EXPECT_EQ(Text("orders"), "o1o1o3");
        ASSERT_TRUE(fs::exists(kLog));
        Put("orders", "o1o1");
        ReplayLog(kLog, true);
        EXPECT_EQ(Text("orders"), "o1o1o3");
        EXPECT_EQ(Text("planets"), "aaabbbccc");
      } else {
        EXPECT_EQ(Text("orders"), "o1o1");
      }
      CheckpointLog(kLog);
      for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    }
  }
}

// A log whose files are the game's, and the bulletin written elsewhere, is
// replayed as before; so is one naming a file that this program wrote.
TEST_F(ChangeTargetsTest, AGenuineLogIsReplayed) {
  const std::string bulletin = (dir_ / "bull" / "kvrank.txt").string();
  SetChangeTargetsElsewhere([&](const std::string& path) { return path == bulletin; });
  Put("planets", "aaabbbccc");
  Put(bulletin, "standings");
  CommitToLog(kLog, {{"planets", 9, {{0, B("Z")}}}, {bulletin, 9, {{0, B("S")}}}});
  Put("planets", "aaabbbccc");
  Put(bulletin, "standings");
  ReplayLog(kLog, true);
  EXPECT_EQ(Text("planets"), "Zaabbbccc");
  EXPECT_EQ(Text(bulletin), "Standings");

  // Its own entry is this program's, whatever it is told of the bulletin since.
  SetChangeTargetsElsewhere(nullptr);
  CheckpointLog(kLog);
  EXPECT_FALSE(fs::exists(kLog));
  EXPECT_FALSE(fs::exists(std::string(kLog) + ".refused"));
  EXPECT_TRUE(reports.empty());
}

// A second refused journal does not take the place of the first.
TEST_F(ChangeTargetsTest, EachRefusedJournalIsKept) {
  for (const char* text : {"first", "second"}) {
    Put(kJournal, JournalOf({"korvane change 1", "remove", outside_ + "-" + text, "end"}));
    EXPECT_FALSE(CompleteFileChange(kJournal));
  }
  EXPECT_TRUE(fs::exists(std::string(kJournal) + ".refused"));
  EXPECT_TRUE(fs::exists(std::string(kJournal) + ".refused-2"));
  EXPECT_NE(Text(std::string(kJournal) + ".refused-2").find("-second"), std::string::npos);
  EXPECT_TRUE(fs::exists(outside_));
}

}  // namespace
