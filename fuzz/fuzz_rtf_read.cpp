// The RTF reader: the input is the RTF. The ring read (also when reading
// stopped at an error) keeps the paragraph invariants and no lone
// surrogate, and writing it, reading that back and writing again gives the
// same RTF.
#include <cstdint>
#include <string>

#include "fuzz_text_formats_support.h"
#include "objects/objects_startup.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size > kMaximumInput) return 0;
  ZnField field;
  bool complete = false;
  ZnParagraph* ring = ZnFieldImportRtfBytes(&field, data, size, &complete);
  FuzzDropPendingError();
  FuzzCheckImportedRing(ring);
  const std::string first = FuzzRtfOf(field, ring);
  ZnParagraph* again =
      ZnFieldImportRtfBytes(&field, reinterpret_cast<const uint8_t*>(first.data()), first.size(), &complete);
  FuzzCheck(complete, "written RTF reads without error");
  FuzzCheckImportedRing(again);
  FuzzCheck(FuzzRtfOf(field, again) == first, "written RTF reads back to the same RTF");
  ZnParagraphRingDelete(ring);
  ZnParagraphRingDelete(again);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  return 0;
}
