// A CommDriver for tests: records every byte sent to the caller, feeds
// scripted caller input, and can drop the carrier. Its input descriptor is
// readable exactly while scripted input is waiting or the carrier is gone, so
// a framework that blocks in poll() wakes at once in a test.
#pragma once

#include <string>
#include <string_view>

struct RecordingDriver {
  std::string sent;   // every byte sent, in order
  std::string input;  // scripted caller input not yet read
  bool carrier = true;
  // The caller hangs up when the framework, his script used up, asks twice
  // for input with nothing sent in between (it is waiting for him), so a test
  // that runs out of input ends through the abnormal exit and never hangs.
  // A single look for a key between pieces of output does not hang up.
  bool hang_up_when_input_ends = true;
  int idle_looks = 0;
  bool port_open = false;
  int open_count = 0;
  int close_count = 0;
  int flush_count = 0;
};

extern RecordingDriver Recorder;

// Resets Recorder and makes it the Comm table.
void InstallRecordingDriver(bool hang_up_when_input_ends = true);
void FeedCallerInput(std::string_view bytes);
void DropCarrier();
// What was sent since the last call, and forgets it.
std::string TakeSent();
