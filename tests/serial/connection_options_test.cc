/*
 * Checks how the options naming the caller's connection are taken from the command line or the
 * environment. Parse passes a built argument array to ReadConnectionOptions, then pairs the
 * arguments left over with the result of ChosenConnection. That choice is kept between calls, so
 * the fixture clears it and the variables around the tests. Mistakes end the program and are
 * therefore tried in child processes.
 */
#include "serial/connection_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace {

struct Parsed {
  std::vector<std::string> kept;
  ConnectionChoice choice;
};

// The pointers in argv refer to the text in args, which this function owns. The kept arguments are
// copied into strings before that text goes away.
Parsed Parse(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int argc = ReadConnectionOptions(static_cast<int>(args.size()), argv.data());
  Parsed parsed{std::vector<std::string>(argv.begin(), argv.begin() + argc), ChosenConnection()};
  // The terminating null must move down with the arguments: four reduced to two leave it at
  // argv[2].
  EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
  return parsed;
}

class ConnectionOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KORVANE_SOCKET_FD");
    unsetenv("KORVANE_CONNECT");
  }
  // Clearing the variables is not enough, because the last choice remains stored. Parsing a bare
  // program name resets it to descriptor -1 and no address.
  void TearDown() override {
    SetUp();
    Parse({"prog"});
  }
};

TEST_F(ConnectionOptions, AreTakenOutOfTheArguments) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> kept;
    int fd;
    std::string address;
  } cases[] = {
      {{"gameplay", "prm.txt", "--socket-fd", "7"}, {"gameplay", "prm.txt"}, 7, ""},
      {{"gameplay", "prm.txt", "--socket-fd=12"}, {"gameplay", "prm.txt"}, 12, ""},
      {{"gameplay", "--connect", "127.0.0.1:2323", "prm.txt"}, {"gameplay", "prm.txt"}, -1, "127.0.0.1:2323"},
      {{"gameplay", "prm.txt", "--connect=unix:/tmp/Node1.sock"}, {"gameplay", "prm.txt"}, -1,
       "unix:/tmp/Node1.sock"},
      {{"gameplay", "prm.txt", "--", "--socket-fd"}, {"gameplay", "prm.txt", "--socket-fd"}, -1, ""},
      {{"gameplay"}, {"gameplay"}, -1, ""},
  };
  // A lone "--" ends the options and is itself removed, so the "--socket-fd" after it is kept as
  // an ordinary argument and needs no value.
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.kept, c.kept);
    EXPECT_EQ(parsed.choice.SocketFd, c.fd);
    EXPECT_EQ(parsed.choice.ConnectAddress, c.address);
  }
}

TEST_F(ConnectionOptions, TheEnvironmentServesWhenTheCommandLineIsSilent) {
  setenv("KORVANE_CONNECT", "unix:/Var/Run/BBS.sock", 1);
  EXPECT_EQ(Parse({"dailyexec", "prm.txt"}).choice.ConnectAddress, "unix:/Var/Run/BBS.sock");
  // KORVANE_CONNECT is still set here. The command line replaces it, and the two do not count as
  // two connections.
  EXPECT_EQ(Parse({"dailyexec", "prm.txt", "--socket-fd", "5"}).choice.SocketFd, 5);
  unsetenv("KORVANE_CONNECT");
  setenv("KORVANE_SOCKET_FD", "9", 1);
  EXPECT_EQ(Parse({"dailyexec"}).choice.SocketFd, 9);
}

TEST_F(ConnectionOptions, MistakesAreReportedWithExitCode1) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"gameplay", "prm.txt", "--sockt-fd", "7"}, "Unknown option on the command line: --sockt-fd"},
      {{"gameplay", "prm.txt", "--socket-fd"}, "Missing value after --socket-fd"},
      {{"gameplay", "prm.txt", "--socket-fd", "7x"}, "Bad socket descriptor \"7x\" in --socket-fd"},
      {{"gameplay", "prm.txt", "--socket-fd=-1"}, "Bad socket descriptor \"-1\""},
      {{"gameplay", "--connect", "a:1", "--socket-fd", "3"}, "Only one connection may be given"},
      {{"gameplay", "--connect="}, "Empty address for --connect"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          ConsoleDetach();
          Parse(c.args);
        },
        ::testing::ExitedWithCode(1), c.message);
  }
  // The child process inherits this variable; TearDown removes it from the test's own process.
  setenv("KORVANE_SOCKET_FD", "three", 1);
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Parse({"gameplay"});
      },
      ::testing::ExitedWithCode(1), "Bad socket descriptor \"three\" in KORVANE_SOCKET_FD");
}

}  // namespace
