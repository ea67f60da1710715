/*
 * Gives a test its temporary directory and moves whole files in and out as raw bytes, so CR LF and
 * control bytes survive unchanged. For a missing path the queries answer with an empty, false or
 * -1 result, whereas WriteFixture throws when it cannot create a directory.
 */
#include "tests/harness/scratch_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvane-test-XXXXXX";
  // mkdtemp fills in the X's within the pattern itself, so afterwards it holds the real name. On
  // failure the path stays empty, and the destructor then removes nothing.
  if (mkdtemp(pattern.data())) path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path.empty()) fs::remove_all(path, ignored);
}

std::string ScratchDirectory::PathOf(std::string_view name) const {
  return path + "/" + std::string(name);
}

std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void WriteFixture(const std::string& path, std::string_view contents) {
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::string text = ReadFileText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

bool PathExists(const std::string& path) {
  std::error_code ignored;
  // The status of the link itself is taken, so a dangling symbolic link counts as existing.
  return fs::exists(fs::symlink_status(path, ignored));
}

int64_t FileSizeOf(const std::string& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  // The iteration order is unspecified; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}
