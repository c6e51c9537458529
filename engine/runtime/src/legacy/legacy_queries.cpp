// The queries older stacks make: memory, numbers, the old menu bar, the
// screen's visual class and vendor, and the height of an object's text.
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/legacy_ops.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_interface.h"

namespace {

// Both space queries answer this constant; no memory is measured.
constexpr int32_t kFixedSpace = 1000000;
constexpr uint32_t kPropertyFormattedHeight = 558;
constexpr uint32_t kNameFormName = 216;

// Indexed by the screen's visual class number, so the order matters: 0 is StaticGray and 5 is
// DirectColor.
constexpr const char* kVisualClasses[] = {"StaticGray",  "GrayScale", "StaticColor",
                                          "PseudoColor", "TrueColor", "DirectColor"};

void Empty(ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }

// On success the caller owns the new string; on failure the context is failed and the output is
// left unwritten.
void Text(ZnExecContext& context, const char* text, ZnValueRef* r_value) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(text, &string)) {
    ZnRuntimeFail(context);
    return;
  }
  *r_value = string;
}

}  // namespace

void ZnLegacyEvalHasMemory(ZnExecContext&, uint32_t bytes, bool* r_available) {
  // Finds out by really allocating the block and freeing it at once. The answer describes that
  // moment only and reserves nothing.
  void* block = nullptr;
  *r_available = ZnMemoryAllocate(bytes, &block);
  if (*r_available) {
    ZnMemoryDeallocate(block);
  } else {
    // Not having the memory is the answer, not an error.
    ZnExecDropPendingError();
  }
}

void ZnLegacyEvalHeapSpace(ZnExecContext&, int32_t* r_bytes) { *r_bytes = kFixedSpace; }

void ZnLegacyEvalStackSpace(ZnExecContext&, int32_t* r_bytes) { *r_bytes = kFixedSpace; }

// The cast converts nothing, so the value has to be a string already. The parsed number is thrown
// away; whether parsing succeeded is the answer.
void ZnLegacyEvalIsNumber(ZnExecContext&, ZnValueRef text, bool* r_number) {
  double number = 0;
  *r_number = ZnTypeConvertStringToReal(static_cast<ZnStringRef>(text), &number, false);
}

void ZnLegacyEvalMenus(ZnExecContext&, ZnValueRef* r_menus) { Empty(r_menus); }

void ZnLegacyEvalMenuObject(ZnExecContext& context, ZnValueRef* r_name) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* object = objects != nullptr ? objects->MenuObject() : nullptr;
  ZnStringRef name = nullptr;
  // No object interface and no menu object both answer empty, whereas an object whose name cannot
  // be formatted is an error.
  if (object == nullptr) {
    Empty(r_name);
    return;
  }
  if (!ZnScriptFormatObjectName(object, kNameFormName, &name)) {
    ZnRuntimeFail(context);
    return;
  }
  *r_name = name;
}

void ZnLegacyEvalScreenType(ZnExecContext& context, ZnValueRef* r_type) {
  // Without a screen the class is taken as 0, so the answer is StaticGray rather than empty.
  const uint16_t visual = Znscreen != nullptr ? Znscreen->GetVisualClass() : 0;
  // Guards the table: classes 0 to 5 have a name, and 6 or more answers empty.
  if (visual >= sizeof kVisualClasses / sizeof kVisualClasses[0]) {
    Empty(r_type);
    return;
  }
  Text(context, kVisualClasses[visual], r_type);
}

void ZnLegacyEvalScreenVendor(ZnExecContext&, ZnValueRef* r_vendor) {
  // The name is borrowed from the screen, so a reference is added for the caller.
  ZnNameRef vendor = Znscreen != nullptr ? Znscreen->GetVendorName() : nullptr;
  *r_vendor = ZnValueRetain(vendor != nullptr ? static_cast<ZnValueRef>(vendor) : kZnEmptyString);
}

void ZnLegacyEvalTextHeightSum(ZnExecContext& context, ZnObjectBase* object, uint32_t part, int32_t* r_height) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ZnExecValue value = ZnExecValueMakeNone();
  if (access == nullptr ||
      !access->GetProperty(context, object, part, kPropertyFormattedHeight, nullptr, false, value)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnExecValue height = ZnExecValueMakeNone();
  // The property may arrive in another type, so it is converted to an integer. A failed conversion
  // shows in the context's status, and the height is then not written.
  ZnExecValueCopyAsType(context, value, kZnExecTypeInt, height);
  if (context.IsFailedStatus()) return;
  *r_height = height.int_value;
}
