#include "project/project_files.h"

#include <fstream>
#include <iterator>

#include "installer/executable_section.h"

namespace {

// Enough of the start of a file to tell its kind.
constexpr size_t kKindBytes = 8;

bool ReadStart(const std::string& path, std::string* r_start) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char bytes[kKindBytes];
  in.read(bytes, sizeof bytes);
  if (in.bad()) return false;
  r_start->assign(bytes, static_cast<size_t>(in.gcount()));
  return true;
}

bool CheckStack(const std::string& path, std::string* r_error) {
  std::string start;
  if (!ReadStart(path, &start)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  if (start.rfind("QUOR", 0) == 0 || start.rfind("#!", 0) == 0 || start.rfind("script \"", 0) == 0) return true;
  *r_error = path + ": neither a stack file nor a script-only stack";
  return false;
}

}  // namespace

bool CheckProjectFiles(const ProjectFiles& files, std::string* r_error) {
  if (!CheckStack(files.main, r_error)) return false;
  for (const std::string& path : files.auxiliary) {
    if (!CheckStack(path, r_error)) return false;
  }
  std::string start;
  if (!files.startup.empty() && !ReadStart(files.startup, &start)) {
    *r_error = files.startup + ": cannot read it";
    return false;
  }
  return true;
}

bool WriteProjectSection(const ProjectFiles&, const std::string&, bool* r_written, std::string*) {
  *r_written = false;
  return true;
}

bool VerifyProjectSection(const uint8_t* bytes, uint64_t size, std::string* r_error) {
  constexpr uint32_t kSideFileBit = 0x80000000u;
  constexpr uint32_t kSmallestRecord = 16;
  uint32_t word;
  if (!ZnSectionReadLengthWord(bytes, size, &word)) {
    *r_error = "the .project section is shorter than its length word";
    return false;
  }
  if ((word & kSideFileBit) == 0 && (word <= kSmallestRecord || word > size)) {
    *r_error = "the .project section's length word is 16 or less, or claims more than the section's " +
               std::to_string(size) + " bytes";
    return false;
  }
  return true;
}
