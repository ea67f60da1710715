// The fixture of the editor's and mail processing's tests: a caller on the
// recording driver, a fresh game directory holding korvam.dat, and a small
// game behind the hooks: five empires (4 out of play), the player is 1.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/terminal_output.h"
#include "messages/message_lines.h"
#include "model/record_file.h"
#include "model/record_layouts.h"
#include "tests/door/door_test_support.h"
#include "tests/messages/message_records.h"
#include "tests/model/game_directory.h"

namespace message_test {

inline int16_t player = 1;
inline const char* const kNames[] = {"", "Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
inline constexpr int16_t kEmpireCount = 5;
inline constexpr int16_t kToday = 12;

inline std::string NameOf(int16_t empire) {
  return empire >= 1 && empire <= kEmpireCount ? kNames[empire] : "";
}

}  // namespace message_test

inline Bytes EncodeMessages(std::initializer_list<std::vector<MessageRecord>> messages) {
  Bytes bytes;
  for (const auto& message : messages) {
    for (const MessageRecord& record : message) AppendEncoded(bytes, record);
  }
  return bytes;
}

class MessageSystemTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    InstallRecordingDriver();
    Session = DoorSession{};
    Session.Deadline = -10000;
    Session.ExpertOn = true;  // menus are not listed unless a test wants them
    Settings = DoorSettings{};
    message_test::player = 1;
    Hooks = FrameworkHooks{};
    Hooks.AbnormalExit = AbnormalExitForTest;
    Hooks.CurrentPlayer = [] { return message_test::player; };
    Hooks.EmpireCount = [] { return message_test::kEmpireCount; };
    Hooks.CurrentDay = [] { return message_test::kToday; };
    Hooks.CurrentEmpireName = [] { return message_test::NameOf(message_test::player); };
    Hooks.EmpireName = [](int16_t n) { return message_test::NameOf(n); };
    Hooks.ListPlayers = [] { PrintLine("<the players>"); };
    Hooks.UtilityMenu = [] { PrintLine("<utility menu>"); };
    Hooks.ToggleExpert = [] { Session.ExpertOn = !Session.ExpertOn; };
    Hooks.ToggleAnsi = [] { Session.AnsiOn = !Session.AnsiOn; };
    Hooks.EmpireActive = [](int16_t n, bool& ok) { ok = ok && n != 4; };
    ResetMessageLists();
    Put("korvam.dat", {});
  }
  void TearDown() override {
    ReleaseAllLines();
    GameDirectoryTest::TearDown();
  }

  // The local screen's output of a piece of work, kept off the test's own.
  template <typename Work>
  static std::string LocalOutput(Work work) {
    ::testing::internal::CaptureStdout();
    work();
    ConsoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }

  // Each answer typed when the program next waits.
  static void Type(std::initializer_list<const char*> answers) {
    for (const char* answer : answers) TypeWhenAsked(answer);
  }

  // korvam.dat decoded record by record.
  static std::vector<MessageRecord> MessageFileRecords(const std::string& name = "korvam.dat") {
    const Bytes bytes = Get(name);
    std::vector<MessageRecord> records;
    for (size_t at = 0; at + message_layout::kSize <= bytes.size(); at += message_layout::kSize) {
      MessageRecord record;
      DecodeRecord(bytes.data() + at, &record);
      records.push_back(record);
    }
    return records;
  }

  // The texts of the lines in the list, first to last.
  static std::vector<std::string> StoredLines() {
    std::vector<std::string> texts;
    for (const MessageLine* line = MessageLines.First; line; line = line->Next) {
      texts.push_back(line->Record.Text);
    }
    return texts;
  }

  static int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
  }
};
