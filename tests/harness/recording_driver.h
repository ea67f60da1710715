// A CommDriver for tests: records every byte sent to the caller, feeds
// scripted caller input, and can drop the carrier. Also scripts the local
// keyboard (the plain console reads standard input).
//
// The framework is "waiting for the caller" when it looks for input twice
// with nothing sent or read in between. Input given with TypeWhenAsked is
// released one piece at each such wait, and once nothing is left the caller
// hangs up (unless told not to), so a test that runs out of input ends
// through the abnormal exit instead of hanging. A single look for a key
// between pieces of output (a paged display) releases nothing. The input
// descriptor is readable whenever a look would find something to do, so a
// framework blocked in poll() wakes at once.
#pragma once

#include <deque>
#include <string>
#include <string_view>

struct RecordingDriver {
  std::string sent;                // every byte sent, in order
  std::string input;               // caller input already in the receive buffer
  std::deque<std::string> typed;   // pieces the caller types when asked
  bool carrier = true;
  bool hang_up_when_input_ends = true;
  int idle_looks = 0;
  int looks = 0;  // CharReady calls, all told
  int close_count = 0;
  int flush_count = 0;
};

extern RecordingDriver Recorder;

// Resets Recorder and makes it the Comm table; opens the local console as a
// plain console on standard output whose keyboard is scripted (keys fed
// earlier and not yet read stay waiting), so no test reads the real one.
void InstallRecordingDriver(bool hang_up_when_input_ends = true);
// Input already typed ahead: in the receive buffer at once.
void FeedCallerInput(std::string_view bytes);
// Input the caller types the next time the framework waits for him.
void TypeWhenAsked(std::string_view bytes);
void DropCarrier();
// What was sent since the last call, and forgets it.
std::string TakeSent();

// Keys on the local keyboard, waiting at once.
void FeedLocalKeys(std::string_view keys);
// The local keyboard reaches its end once the keys waiting are read; no key
// can be fed afterwards (meant for a test in a child process).
void EndLocalKeyboard();
