#include "tests/harness/recording_driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "serial/comm_driver.h"

RecordingDriver Recorder;

namespace {

// One byte sits in the pipe while the descriptor should be readable.
int signal_pipe[2] = {-1, -1};
bool signalled = false;

void UpdateSignal() {
  if (signal_pipe[0] < 0) {
    if (pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
  }
  bool wanted =
      !Recorder.input.empty() || !Recorder.carrier || Recorder.hang_up_when_input_ends;
  if (wanted == signalled) return;
  char byte = 0;
  if (wanted) {
    if (write(signal_pipe[1], "x", 1) != 1) std::abort();
  } else if (read(signal_pipe[0], &byte, 1) != 1) {
    std::abort();
  }
  signalled = wanted;
}

void Open() {
  Recorder.port_open = true;
  ++Recorder.open_count;
}

void Close() {
  Recorder.port_open = false;
  ++Recorder.close_count;
}

bool CarrierPresent() { return Recorder.carrier; }

bool CharReady() {
  if (!Recorder.input.empty()) return Recorder.carrier;
  if (Recorder.hang_up_when_input_ends && ++Recorder.idle_looks >= 2) DropCarrier();
  return false;
}

uint8_t ReadChar() {
  if (Recorder.input.empty()) std::abort();  // would block for ever
  uint8_t c = static_cast<uint8_t>(Recorder.input.front());
  Recorder.input.erase(0, 1);
  Recorder.idle_looks = 0;
  UpdateSignal();
  return c;
}

void SendChar(uint8_t byte) {
  Recorder.sent += static_cast<char>(byte);
  Recorder.idle_looks = 0;
}
void Flush() { ++Recorder.flush_count; }
int InputFd() { return signal_pipe[0]; }

}  // namespace

void InstallRecordingDriver(bool hang_up_when_input_ends) {
  Recorder = RecordingDriver{};
  Recorder.hang_up_when_input_ends = hang_up_when_input_ends;
  UpdateSignal();
  Comm = CommDriver{
      .OpenPort = Open,
      .ClosePort = Close,
      .CarrierPresent = CarrierPresent,
      .CharReady = CharReady,
      .ReadChar = ReadChar,
      .SendChar = SendChar,
      .Flush = Flush,
      .InputFd = InputFd,
  };
}

void FeedCallerInput(std::string_view bytes) {
  Recorder.input += bytes;
  UpdateSignal();
}

void DropCarrier() {
  Recorder.carrier = false;
  UpdateSignal();
}

std::string TakeSent() {
  std::string out;
  out.swap(Recorder.sent);
  return out;
}
