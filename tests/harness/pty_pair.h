// A pseudo-terminal pair for tests of the caller's connection: the test holds
// the master side (the caller's end); the slave side is what the program uses.
#pragma once

#include <string>

struct PtyPair {
  int master = -1;
  int slave = -1;  // the test's own descriptor on the slave side, -1 if not opened
  std::string slave_path;

  // A fresh pair, the slave in the cooked mode a terminal starts in (echo,
  // line buffering, CR turned into LF, ^C as SIGINT). open_slave: also open
  // the slave here (kept open, so closing the program's side is no hang-up).
  explicit PtyPair(bool open_slave = true);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // Closes the master: the caller hangs up.
  void HangUp();
  void CloseSlave();
};
