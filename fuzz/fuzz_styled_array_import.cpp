// The styled-text array import: the input is decoded as an encoded array
// (arrayDecode) and read as styled text. The ring keeps the paragraph
// invariants, and exporting it, importing that and exporting again gives
// the same HTML. A run's text is taken as the array holds it, and strings
// decoded from the array may hold surrogates without their partners, so
// the text is not checked for pairs.
#include <cstdint>
#include <string>

#include "engine/exec_context.h"
#include "fuzz_runtime_support.h"
#include "fuzz_text_formats_support.h"
#include "objects/array_forms.h"
#include "objects/objects_startup.h"
#include "runtime/arrays_encoding.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;
const ZnArrayEncodingHooks kHooks = {ZnArrayEncodeAsData, ZnArrayDecodeData};

ZnParagraph* Import(ZnField& field, ZnValueRef array) {
  ZnExecContext context;
  ZnParagraph* ring = ZnStyledTextImport(context, &field, array);
  FuzzDropPendingError();
  if (ring == nullptr) ring = ZnFieldImportPlainText(&field, kZnEmptyString);
  return ring;
}

// A ring that an import gave, with at least one paragraph, each keeping
// the invariants.
void CheckImportedText(const ZnParagraph* ring) {
  FuzzCheck(ring != nullptr, "an import gives a ring");
  FuzzCheck(FuzzCheckRing(ring) >= 1, "the ring holds a paragraph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartRuntime();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  ZnRuntimeSetArrayEncodingHooks(&kHooks);
  if (size > kMaximumInput) return 0;
  ZnDataRef input = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &input), "the data is made");
  ZnExecContext context;
  ZnArrayRef array = nullptr;
  ZnArraysEvalArrayDecode(context, input, &array);
  ZnValueRelease(input);
  FuzzDropPendingError();
  Znexecerrors->Clear();
  if (context.IsFailedStatus() || array == nullptr) return 0;
  ZnField field;
  ZnParagraph* ring = Import(field, array);
  ZnValueRelease(array);
  Znexecerrors->Clear();
  CheckImportedText(ring);
  const std::string first = FuzzHtmlOf(field, ring);
  ZnExecContext export_context;
  ZnArrayRef exported = nullptr;
  FuzzCheck(ZnStyledTextExport(export_context, &field, ring, 0, kZnTextNone, false, false, &exported),
            "the array is exported");
  ZnParagraph* again = Import(field, exported);
  ZnValueRelease(exported);
  Znexecerrors->Clear();
  CheckImportedText(again);
  FuzzCheck(FuzzHtmlOf(field, again) == first, "an exported array imports to the same text");
  ZnParagraphRingDelete(ring);
  ZnParagraphRingDelete(again);
  FuzzCheckNoPendingError("an import leaves nothing pending");
  return 0;
}
