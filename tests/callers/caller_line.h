// The caller's end of each way a door meets its caller, as a BBS would set
// it up, and the door run on it: the test types on `keyboard` and reads what
// the caller sees from `screen`, and can hang up at any moment.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/harness/child_process.h"
#include "tests/harness/pty_pair.h"
#include "tests/harness/scratch_files.h"

enum class CallerFamily {
  ModemPty,      // I: the serial device is a pty's slave (KORVANE_COM1)
  StdioPty,      // F: standard input and output on a pty in cooked mode
  StdioPipes,    // F: standard input and output on two pipes
  SocketPassed,  // M: one end of a socket pair, --socket-fd
  TcpConnect,    // M: the door connects to 127.0.0.1 (--connect)
  UnixConnect,   // M: the door connects to a Unix-domain socket (--connect unix:)
};

inline constexpr CallerFamily kEveryFamily[] = {
    CallerFamily::ModemPty,     CallerFamily::StdioPty,   CallerFamily::StdioPipes,
    CallerFamily::SocketPassed, CallerFamily::TcpConnect, CallerFamily::UnixConnect,
};

const char* FamilyName(CallerFamily family);

using Environment = std::vector<std::pair<std::string, std::string>>;

struct CallerLine {
  CallerFamily family;
  int keyboard = -1;  // what the caller types
  int screen = -1;    // what the caller sees; the same descriptor as keyboard
                      // except on pipes

  // What the door is given: line 2 and line 7 of the parameter file, its
  // connection options, its environment, its standard input and output
  // (-1: the test's defaults) and the descriptors it inherits.
  std::string comm_port = "1";
  std::string comm_routines;
  std::vector<std::string> options;
  Environment environment;
  int door_stdin = -1;
  int door_stdout = -1;
  bool door_stderr_is_stdout = false;  // as a BBS that gives the door one pty for both
  // As a BBS that starts its door on a pty of its own (forkpty): the door
  // leads a session whose controlling terminal is its standard input, so
  // closing the master hangs the terminal up and sends SIGHUP.
  bool door_leads_session = false;
  std::vector<int> door_keeps;

  explicit CallerLine(CallerFamily family);
  ~CallerLine();
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  // Once the door runs: lets go of the door's ends, and for the families in
  // which the door connects, accepts its connection. False when it never came.
  bool DoorStarted(int timeout_ms = 10000);
  // The caller is gone: every descriptor of the caller's end is closed.
  void HangUp();
  // A caller's end that takes little at a time (TcpConnect, before the door
  // connects): its receive buffer is cut to about this many bytes.
  void LimitReceiveBuffer(int bytes);

 private:
  std::unique_ptr<PtyPair> pty_;
  std::unique_ptr<ScratchDirectory> socket_dir_;
  int listener_ = -1;
  std::vector<int> door_ends_;  // closed here once the door has them
};

// The door under test, run in directory with the line's settings; killed and
// reaped by the destructor unless it has been waited for.
struct DoorRun {
  ChildProcess child;
  bool reaped = false;
  ChildResult result;
  std::string local_screen_path;  // the door's standard output when it is not the caller's

  DoorRun(const std::string& program, const std::string& directory, CallerLine& line,
          const Environment& extra_environment = {});
  ~DoorRun();
  DoorRun(const DoorRun&) = delete;
  DoorRun& operator=(const DoorRun&) = delete;

  // Waits for the end, at most timeout_ms (then kills it).
  const ChildResult& Wait(int timeout_ms = 10000);
  // Everything written on the local screen: its standard output when that is
  // not the caller's, and its standard error.
  std::string LocalScreen() const;
};

// What the caller has seen so far, read as the call goes on.
struct CallScreen {
  explicit CallScreen(CallerLine& caller) : line(caller) {}
  CallerLine& line;
  std::string seen;
  size_t from = 0;  // where the next text is looked for: past the last one found

  // Reads until `text` appears past the last text found; false when it does
  // not come within timeout_ms or the line closes first.
  bool WaitFor(std::string_view text, int timeout_ms = 10000);
  void Type(std::string_view bytes);
};

// One exchange of a scripted call: read until the screen shows `after`, then
// type `typed`.
struct CallStep {
  std::string after;
  std::string typed;
};

// Plays the steps; returns everything the caller saw, up to the text of the
// last step that appeared. Stops early when a text does not come within
// timeout_ms.
std::string PlayCall(CallerLine& line, const std::vector<CallStep>& steps, int timeout_ms = 10000);
