// The door's own options and a program's flags are taken out of the command
// line, the connection options after them, the rest kept in order.
#include "door/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/door_settings.h"
#include "serial/connection_options.h"

namespace {

// Runs the parser on a copy of the arguments and returns what it leaves, program name included. A
// caller that passes no pointer for a flag has its result put in a local and dropped.
std::vector<std::string> Read(std::vector<std::string> args, bool* nightly = nullptr,
                              std::string* web_folder = nullptr) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // Ends the array with a null as main's argv does; the count passed on leaves it out.
  argv.push_back(nullptr);
  bool unused = false;
  std::string unused_folder;
  int argc = ReadDoorCommandLine(static_cast<int>(args.size()), argv.data(),
                                 {{.Name = "nightly", .Given = nightly != nullptr ? nightly : &unused},
                                  {.Name = "web-dir", .Value = web_folder ? web_folder : &unused_folder}});
  // The parser moves the kept arguments to the front of argv and returns their number, so only
  // that many entries are read.
  return std::vector<std::string>(argv.begin(), argv.begin() + argc);
}

TEST(DoorCommandLine, TakesTheOptionsOutAndKeepsTheRest) {
  // Settings outlive a test, so each part starts from the defaults.
  Settings = DoorSettings{};
  bool nightly = false;
  std::string web_folder;
  EXPECT_EQ(Read({"dailyexec", "--utf8", "prm.txt", "--idle-minutes=0", "--nightly", "--socket-fd", "7",
                  "--web-dir", "/var/www/game", "--user-info", "/bbs/node1/DOOR32.SYS"},
                 &nightly, &web_folder),
            (std::vector<std::string>{"dailyexec", "prm.txt"}));
  EXPECT_EQ(web_folder, "/var/www/game");
  EXPECT_TRUE(Settings.Utf8Output);
  EXPECT_EQ(Settings.IdleMinutes, 0);
  EXPECT_EQ(Settings.UserInfoOverride, "/bbs/node1/DOOR32.SYS");
  EXPECT_TRUE(nightly);
  EXPECT_EQ(ChosenConnection().SocketFd, 7);
  Read({"gameplay"});  // no connection left for the other tests

  Settings = DoorSettings{};
  // A bare "--" is removed and ends the options: the "--utf8" after it stays as a plain argument
  // and the setting remains off.
  EXPECT_EQ(Read({"gameplay", "--", "--utf8"}), (std::vector<std::string>{"gameplay", "--utf8"}));
  EXPECT_FALSE(Settings.Utf8Output);
  EXPECT_EQ(Settings.IdleMinutes, 10);
  EXPECT_EQ(Read({"dailyexec", "--web-dir=web", "prm.txt"}, nullptr, &web_folder),
            (std::vector<std::string>{"dailyexec", "prm.txt"}));
  EXPECT_EQ(web_folder, "web");
}

TEST(DoorCommandLine, ABadValueOrAnotherProgramsFlagEndsTheProgram) {
  // The bad cases are a value that is no number, one out of range, a value given to a switch, an
  // unknown flag, and a value that is absent or empty.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"gameplay", "--idle-minutes", "ten"},
           {"gameplay", "--idle-minutes=1441"},
           {"gameplay", "--utf8=yes"},
           {"gameplay", "--maintenance-first"},  // not one of this program's flags
           {"gameplay", "--local-log"},
           {"dailyexec", "--web-dir"},
           {"dailyexec", "--web-dir="},
           {"dailyexec", "--nightly=yes"},
       }) {
    SCOPED_TRACE(args.back());
    // The parser ends the process, so each case runs in a death test's child; the empty pattern
    // accepts whatever it prints.
    EXPECT_EXIT(Read(args), ::testing::ExitedWithCode(1), "");
  }
}

}  // namespace
