// A test of the file layer run inside a folder of its own, made for it and
// removed after it (a change the test left open dropped first), so that it
// names its files as a program in the game's folder does.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/file_change.h"

class InScratchFolder : public ::testing::Test {
 protected:
  // `pattern`: the folder's name for mkdtemp, ending in XXXXXX.
  explicit InScratchFolder(std::string pattern) : pattern_(std::move(pattern)) {}
  void SetUp() override {
    dir_ = mkdtemp(pattern_.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    DropFileChange();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void Put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string pattern_;
  std::filesystem::path dir_, old_;
};
