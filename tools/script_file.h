// Reading a script file for the tools that take one on the command line.
#pragma once

#include <cstdio>
#include <string>

// The file's bytes appended to *r_bytes; false when it cannot be read.
inline bool ReadScriptFile(const char* path, std::string* r_bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) r_bytes->append(buffer, count);
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}
