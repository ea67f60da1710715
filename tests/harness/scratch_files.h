// A fresh temporary directory per test, and the small file helpers the
// program tests use to lay out fixtures and to read results back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Created empty under $TMPDIR (or /tmp); removed with everything in it.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string PathOf(std::string_view name) const;  // path + "/" + name
};

// Each line followed by CR LF: the text files and console lines of DOS.
std::string CrLfLines(std::initializer_list<std::string_view> lines);
std::string CrLfLines(const std::vector<std::string>& lines);

// Writes the bytes as the whole file, creating directories on the way.
void WriteFixture(const std::string& path, std::string_view contents);

// Empty when the file is missing.
std::string ReadFileText(const std::string& path);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

bool PathExists(const std::string& path);
// -1 when the file is missing.
int64_t FileSizeOf(const std::string& path);
// Names of the directory's entries, sorted.
std::vector<std::string> ListDirectory(const std::string& path);
