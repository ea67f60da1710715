// A fresh temporary game directory as the current directory for each test,
// with default parameters and the game's file names set; helpers to write
// and read raw files and to match a program's exact console output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_change.h"
#include "platform/change_log.h"
#include "model/game_parameters.h"
#include "model/record_file.h"
#include "platform/files.h"

// Records as they lie in their file, one after another (to Put as a file).
template <typename Record>
Bytes EncodeRecords(const std::vector<Record>& records) {
  Bytes bytes;
  for (const Record& record : records) AppendEncoded(bytes, record);
  return bytes;
}

class GameDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-model-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    Parameters = GameParameters{};
    FileNames = GameFileNames{};
    SetFileNames();
    SetMessageFileNames();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
    Parameters = GameParameters{};
  }

  static void Put(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  // The names in the directory, sorted, to show that nothing else was left.
  static std::string Listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.insert(entry.path().filename().string());
    }
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  std::filesystem::path directory_, previous_;
};

// The same, with the in-memory data base emptied.
class DataBaseDirectoryTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    Empires = {};
    Planets = {};
    PlanetOrder = {};
    EmpireOrder = {};
    DataBase = {};
    CurrentEmpire = 0;
  }
};

// Runs a writer of game files as a change to the game of its own, committed
// at once, as every program's writes are; gives back what the writer gave.
// The log of small changes is checkpointed after it, as a program that ends
// does, so that the test sees the files alone.
template <typename Writer>
auto InChange(Writer writer) {
  GameChangeScope change;
  if constexpr (std::is_void_v<decltype(writer())>) {
    writer();
    change.Commit();
    CheckpointLog(kGameChangeLogName);
  } else {
    auto result = writer();
    change.Commit();
    CheckpointLog(kGameChangeLogName);
    return result;
  }
}

// A death-test pattern matching exactly `text` (the whole of what the child
// wrote to standard error).
inline std::string ExactOutput(const std::string& text) {
  std::string pattern = "^";
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The local console writes to standard output; death tests see standard error.
inline void ConsoleToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }
