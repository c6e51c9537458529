// The payload inside the ".payload" section: the archive is the section's
// data after its length word.
#include "installer/executable_section.h"
#include "installer/payload.h"

namespace {

// A length word of this much or less leaves no room for an archive.
constexpr uint32_t kSmallestPayloadRecord = 16;
constexpr uint32_t kLengthWordSize = 4;

}  // namespace

bool ZnPayloadFindInSection(const uint8_t* section, uint64_t section_size, const uint8_t** r_data,
                            uint32_t* r_size) {
  uint32_t total;
  if (!ZnSectionReadLengthWord(section, section_size, &total) || total <= kSmallestPayloadRecord ||
      total > section_size)
    return false;
  *r_data = section + kLengthWordSize;
  *r_size = total - kLengthWordSize;
  return true;
}

bool ZnPayloadFindInExecutable(const uint8_t** r_data, uint32_t* r_size) {
  const uint8_t* section;
  uint64_t size;
  return ZnModeFindExecutableSection(".payload", &section, &size) &&
         ZnPayloadFindInSection(section, size, r_data, r_size);
}
