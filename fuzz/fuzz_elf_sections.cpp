// The ELF section walk: the input is an image. A section that is found
// must lie inside the image, and its length word is read as the payload's
// section would be.
#include <cstdint>
#include <initializer_list>

#include "fuzz_support.h"
#include "installer/executable_section.h"
#include "installer/payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {".payload", ".project", ".text", ""}) {
    const uint8_t* bytes;
    uint64_t section_size;
    if (!ZnElfFindSection(data, size, name, &bytes, &section_size)) continue;
    FuzzCheck(bytes >= data && bytes <= data + size && section_size <= size - static_cast<size_t>(bytes - data),
              "a section lies inside the image");
    const uint8_t* payload;
    uint32_t payload_size;
    if (ZnPayloadFindInSection(bytes, section_size, &payload, &payload_size))
      FuzzCheck(payload_size + 4 <= section_size, "the payload lies inside its section");
  }
  return 0;
}
