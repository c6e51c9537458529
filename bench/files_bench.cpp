// bench-files: reading a 50 MB text file, by the engine and by Tcl 8.6 side
// by side in one run (see script_side_by_side.h):
// - line by line: "read from file f until return" in a loop, against a
//   gets loop;
// - whole: url "file:...", against read.
// Both count what they read (lines, characters). The file is written to a
// temporary folder before the runs and removed after them.
//
// This program has its own main: arguments are ignored.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "script_side_by_side.h"

namespace {

constexpr size_t kFileBytes = 50u * 1024 * 1024;

// Lines of about 40 characters up to the size.
bool WriteTextFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  size_t written = 0;
  char line[96];
  for (unsigned i = 1; written < kFileBytes; ++i) {
    int length = std::snprintf(line, sizeof line, "line %u of the benchmark's text file\n", i);
    if (std::fwrite(line, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
      std::fclose(file);
      return false;
    }
    written += static_cast<size_t>(length);
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main() {
  const char* temporary = std::getenv("TMPDIR");
  std::string folder = std::string(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp") +
                       "/kestrova-bench-files-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("bench-files: a temporary folder");
    return 1;
  }
  std::string path = folder + "/text.txt";
  if (!WriteTextFile(path)) {
    std::perror("bench-files: the text file");
    return 1;
  }
  const std::string lines_script =
      "global gCheck\n"
      "on eachLine\n"
      "  put 0 into n\n"
      "  open file \"" + path + "\" for read\n"
      "  repeat forever\n"
      "    read from file \"" + path + "\" until return\n"
      "    if it is not empty then add 1 to n\n"
      "    if the result is \"eof\" then exit repeat\n"
      "  end repeat\n"
      "  close file \"" + path + "\"\n"
      "  put n into gCheck\n"
      "end eachLine\n";
  const std::string lines_tcl =
      "proc eachLine {} {\n"
      "  set f [open {" + path + "}]\n"
      "  set n 0\n"
      "  while {[gets $f line] >= 0} {incr n}\n"
      "  close $f\n"
      "  return $n\n"
      "}\n";
  const std::string whole_script =
      "global gCheck\n"
      "on wholeFile\n"
      "  put url (\"file:\" & \"" + path + "\") into t\n"
      "  put the number of chars of t into gCheck\n"
      "end wholeFile\n";
  const std::string whole_tcl =
      "proc wholeFile {} {\n"
      "  set f [open {" + path + "}]\n"
      "  set t [read $f]\n"
      "  close $f\n"
      "  return [string length $t]\n"
      "}\n";
  const ZnBenchScriptLoop loops[] = {
      {"read until return, each line of 50 MB", "eachLine", lines_script.c_str(), lines_tcl.c_str()},
      {"url \"file:\" of 50 MB, whole", "wholeFile", whole_script.c_str(), whole_tcl.c_str()},
  };
  int status = ZnBenchRunScriptLoops("bench-files", loops, sizeof loops / sizeof loops[0], 3);
  std::remove(path.c_str());
  rmdir(folder.c_str());
  return status;
}
