// Helpers for the Unicode tests: reading the Unicode Character Database test
// files that the system's unicode-data package installs (plain or
// bzip2-compressed), and turning hexadecimal code point lists into UTF-16.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/api.h"

extern char** environ;

namespace unicode_test {

// The whole text of the first of the paths that can be read; a ".bz2" path
// is decompressed through bzcat. Empty when none is available.
inline std::string ReadDataFile(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (access(path.c_str(), R_OK) != 0) continue;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bz2") == 0) {
      int fds[2];
      if (pipe(fds) != 0) continue;
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
      posix_spawn_file_actions_addclose(&actions, fds[0]);
      std::string program = "bzcat";
      char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
      pid_t pid;
      int spawned = posix_spawnp(&pid, "bzcat", &actions, nullptr, argv, environ);
      posix_spawn_file_actions_destroy(&actions);
      close(fds[1]);
      if (spawned != 0) {
        close(fds[0]);
        continue;
      }
      std::string text;
      char chunk[65536];
      ssize_t n;
      while ((n = read(fds[0], chunk, sizeof(chunk))) > 0) text.append(chunk, static_cast<size_t>(n));
      close(fds[0]);
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) return text;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!buffer.str().empty()) return buffer.str();
  }
  return std::string();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Code points written as hexadecimal numbers separated by spaces.
inline std::vector<ZnCodepoint> ParseCodepoints(const std::string& field) {
  std::vector<ZnCodepoint> cps;
  std::istringstream in(field);
  std::string word;
  while (in >> word) cps.push_back(static_cast<ZnCodepoint>(std::strtoul(word.c_str(), nullptr, 16)));
  return cps;
}

inline std::u16string ToUTF16(const std::vector<ZnCodepoint>& cps) {
  std::u16string text;
  for (ZnCodepoint cp : cps) {
    if (cp >= 0x10000) {
      text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(cp));
    }
  }
  return text;
}

}  // namespace unicode_test
