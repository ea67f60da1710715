#include "tests/harness/recording_driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "serial/comm_driver.h"

RecordingDriver Recorder;

namespace {

// One byte sits in the pipe while the descriptor should be readable. The
// pipe is drained each time rather than counted: a death test's child shares
// it with the test process.
int signal_pipe[2] = {-1, -1};
int keyboard_writer = -1;

void MakePipe(int ends[2], int flags) {
  if (pipe2(ends, flags) != 0) std::abort();
}

void UpdateSignal() {
  if (signal_pipe[0] < 0) MakePipe(signal_pipe, O_NONBLOCK | O_CLOEXEC);
  bool wanted = !Recorder.input.empty() || !Recorder.typed.empty() || !Recorder.carrier ||
                Recorder.hang_up_when_input_ends;
  char bytes[16];
  while (read(signal_pipe[0], bytes, sizeof bytes) > 0) {
  }
  if (wanted && write(signal_pipe[1], "x", 1) != 1) std::abort();
}

int keyboard_reader = -1;

// The plain console reads the scripted keyboard and writes the local screen
// to standard output.
void InstallScriptedKeyboard() {
  if (keyboard_reader < 0) {
    int ends[2];
    MakePipe(ends, O_CLOEXEC);
    keyboard_reader = ends[0];
    keyboard_writer = ends[1];
  }
  ConsoleOpenPlain(keyboard_reader, STDOUT_FILENO);
}

void Open() {}
void Close() { ++Recorder.close_count; }

bool CarrierPresent() { return Recorder.carrier; }

bool CharReady() {
  ++Recorder.looks;
  if (!Recorder.carrier) return false;
  if (!Recorder.input.empty()) return true;
  if (++Recorder.idle_looks < 2) return false;
  Recorder.idle_looks = 0;
  if (!Recorder.typed.empty()) {
    Recorder.input = Recorder.typed.front();
    Recorder.typed.pop_front();
    UpdateSignal();
    return !Recorder.input.empty();
  }
  if (Recorder.hang_up_when_input_ends) DropCarrier();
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

void SendBytes(const uint8_t* data, size_t size) {
  Recorder.sent.append(reinterpret_cast<const char*>(data), size);
  Recorder.idle_looks = 0;
}

void Flush() { ++Recorder.flush_count; }
int InputFd() { return signal_pipe[0]; }

}  // namespace

void InstallRecordingDriver(bool hang_up_when_input_ends) {
  InstallScriptedKeyboard();
  Recorder = RecordingDriver{};
  Recorder.hang_up_when_input_ends = hang_up_when_input_ends;
  UpdateSignal();
  Comm.OpenPort = Open;
  Comm.ClosePort = Close;
  Comm.CarrierPresent = CarrierPresent;
  Comm.CharReady = CharReady;
  Comm.ReadChar = ReadChar;
  Comm.SendChar = SendChar;
  Comm.SendBytes = SendBytes;
  Comm.Flush = Flush;
  Comm.InputFd = InputFd;
}

void FeedCallerInput(std::string_view bytes) {
  Recorder.input += bytes;
  UpdateSignal();
}

void TypeWhenAsked(std::string_view bytes) {
  Recorder.typed.emplace_back(bytes);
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

void FeedLocalKeys(std::string_view keys) {
  if (keyboard_writer < 0) std::abort();  // the keyboard has ended
  while (!keys.empty()) {
    ssize_t n = write(keyboard_writer, keys.data(), keys.size());
    if (n <= 0) std::abort();
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

void EndLocalKeyboard() {
  // The keys still waiting move to a fresh pipe whose only writer is closed
  // at once: another process may hold the old pipe's writing end.
  std::string waiting;
  fcntl(keyboard_reader, F_SETFL, fcntl(keyboard_reader, F_GETFL) | O_NONBLOCK);
  char buffer[256];
  ssize_t n;
  while ((n = read(keyboard_reader, buffer, sizeof buffer)) > 0) waiting.append(buffer, n);
  int ends[2];
  MakePipe(ends, O_CLOEXEC);
  if (write(ends[1], waiting.data(), waiting.size()) != static_cast<ssize_t>(waiting.size())) {
    std::abort();
  }
  close(ends[1]);
  close(keyboard_writer);
  close(keyboard_reader);
  keyboard_writer = -1;
  keyboard_reader = ends[0];
  ConsoleOpenPlain(keyboard_reader, STDOUT_FILENO);
}
