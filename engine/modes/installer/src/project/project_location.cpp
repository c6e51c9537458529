// Finding the project: the ".project" section's length word and its rules.
#include "installer/project_location.h"

#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/executable_section.h"
#include "installer/project_stream.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kSideFileBit = 0x80000000u;
// A length word of this much or less leaves no room for a project.
constexpr uint32_t kSmallestProjectRecord = 16;
constexpr uint32_t kLengthWordSize = 4;

bool Corrupted() {
  ZnResultSetToCString("installer corrupted");
  return false;
}

}  // namespace

bool ZnProjectFindInSection(const uint8_t* section, uint64_t section_size, ZnProjectLocation* r_location) {
  uint32_t total;
  if (!ZnSectionReadLengthWord(section, section_size, &total)) return Corrupted();
  if ((total & kSideFileBit) != 0) {
    *r_location = ZnProjectLocation{true, nullptr, 0};
    return true;
  }
  if (total <= kSmallestProjectRecord || total > section_size) return Corrupted();
  *r_location = ZnProjectLocation{false, section + kLengthWordSize, total - kLengthWordSize};
  return true;
}

bool ZnProjectFindInExecutable(ZnProjectLocation* r_location) {
  const uint8_t* section;
  uint64_t size;
  if (!ZnModeFindExecutableSection(".project", &section, &size)) return Corrupted();
  return ZnProjectFindInSection(section, size, r_location);
}

bool ZnProjectStreamAddLocation(ZnProjectStream* stream, const ZnProjectLocation& location, ZnStringRef engine_path) {
  if (!location.in_side_file) return ZnProjectStreamAddBorrowedBlock(stream, location.data, location.size, true);
  ZnStringRef side_file;
  if (!ZnStringFormat(&side_file, "%@.dat", engine_path)) return false;
  const bool added = ZnProjectStreamAddFile(stream, side_file, 0, true);
  ZnValueRelease(side_file);
  return added;
}
