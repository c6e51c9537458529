// Reading a script file for the tools that take one on the command line.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The longest script file: its text must fit the script's 32-bit positions
// (a string holds at most 0x7FFFFFFE units, and every byte gives at most one).
constexpr uint64_t kScriptFileMaximum = 0x7FFFFFFE;

// The file's bytes appended to *r_bytes, without a UTF-8 byte-order mark
// at the start. False with the reason in *r_problem when the file cannot be
// read or is longer than the maximum: a regular file is refused by
// its size before it is read, anything else (a pipe, a device) once more
// than that has come, so that an endless source cannot grow the text
// without bound.
inline bool ReadScriptFile(const char* path, std::string* r_bytes, std::string* r_problem,
                           uint64_t maximum = kScriptFileMaximum) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    *r_problem = "can't open the file";
    return false;
  }
  struct stat status = {};
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<uint64_t>(status.st_size) > maximum) {
    std::fclose(file);
    *r_problem = "the script is larger than " + std::to_string(maximum) + " bytes";
    return false;
  }
  char buffer[65536];
  size_t count;
  bool ok = true;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (r_bytes->size() + count > maximum) {
      *r_problem = "the script is larger than " + std::to_string(maximum) + " bytes";
      ok = false;
      break;
    }
    r_bytes->append(buffer, count);
  }
  if (ok && std::ferror(file) != 0) {
    *r_problem = "can't read the file";
    ok = false;
  }
  std::fclose(file);
  if (ok && r_bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) r_bytes->erase(0, 3);
  return ok;
}
