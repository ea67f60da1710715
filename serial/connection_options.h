// Where the modem-driver family ("M") finds the caller: a connected socket
// inherited from the BBS (its descriptor number), or an address to connect
// to, given on the command line after the parameter file's path or in the
// environment:
//   --socket-fd N            KORVANE_SOCKET_FD=N
//   --connect HOST:PORT      KORVANE_CONNECT=HOST:PORT   (TCP; [v6 address]:PORT)
//   --connect unix:PATH      KORVANE_CONNECT=unix:PATH   (Unix-domain stream socket)
// A socket handle in the BBS's drop file (DOOR32.SYS) counts as well. The
// command line wins over the drop file, the drop file over the environment.
#pragma once

#include <string>
#include <string_view>

struct ConnectionChoice {
  int SocketFd = -1;          // -1: none
  std::string ConnectAddress;  // empty: none
  std::string Source;          // where the choice came from, for messages
};

// "--name=value" or "--name" taken apart; Name is empty for an argument
// that is no option.
struct OptionWord {
  std::string_view Name;
  std::string_view Value;
  bool HasValue = false;  // written with "="
};
OptionWord SplitOption(std::string_view arg);

// Takes the connection options (also written --socket-fd=N, --connect=ADDRESS)
// out of argv and returns the new argument count. The other arguments keep
// their order, so argv[1] is the parameter file's path as before; "--" ends
// the options. Every program calls it first thing with main's arguments. An
// unknown option (an argument beginning with "--"), a missing or bad value or
// both options at once: a line on the local console and exit code 1.
int ReadConnectionOptions(int argc, char** argv);

// Whether the command line named a connection: it then chooses the socket
// routines whatever the parameter file's line 7 says.
bool ConnectionOnCommandLine();

// The socket descriptor a drop file names; source names the file for messages.
void SetDropFileSocket(int fd, const std::string& source);

// The command line's choice, else the drop file's, else the environment's; neither: all empty. A
// bad environment value: a line on the local console and exit code 1.
ConnectionChoice ChosenConnection();
