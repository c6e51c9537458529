// Text measured in an object's font for measureText and
// measureUnicodeText: its width, its size, or its bounds above and below
// the baseline.
#include <cstring>

#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/text_ops.h"
#include "script/object_interface.h"

namespace {

// Measures a text in an object's font and formats the numbers in the form the mode asks for. The
// mode is settled first, then the text is copied or rebuilt from UTF-16 bytes, and one measurement
// of width, ascent and descent serves all three forms.
enum class Mode { kWidth, kSize, kBounds };

bool ModeOf(ZnStringRef mode, Mode* r_mode) {
  // A null mode means width, the form used when none is given.
  if (mode == nullptr || ZnStringIsEqualToCString(mode, "width", kZnStringOptionCaseless)) {
    *r_mode = Mode::kWidth;
  } else if (ZnStringIsEqualToCString(mode, "size", kZnStringOptionCaseless)) {
    *r_mode = Mode::kSize;
  } else if (ZnStringIsEqualToCString(mode, "bounds", kZnStringOptionCaseless)) {
    *r_mode = Mode::kBounds;
  } else {
    return false;
  }
  return true;
}

// The UTF-16 text of the Unicode form's bytes (an odd last byte dropped).
bool TextOfUnicodeBytes(ZnStringRef bytes, ZnStringRef* r_text) {
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(bytes, &chars, &count)) return false;
  // Two bytes make one unit, so 7 bytes give 3 units.
  const uint32_t units = count / 2;
  void* block = nullptr;
  // Asks for at least one unit, so that an empty text does not request a block of zero bytes.
  bool made = ZnMemoryAllocate(sizeof(ZnChar) * (units == 0 ? 1 : units), &block);
  if (made) {
    std::memcpy(block, chars, sizeof(ZnChar) * units);
    made = ZnStringCreateWithCharsAndRelease(static_cast<ZnChar*>(block), units, r_text);
  }
  // The converted bytes were copied out, so they are freed whether or not the string was made.
  ZnMemoryDeallocate(chars);
  return made;
}

}  // namespace

void ZnTextEvalMeasureText(ZnExecContext& context, ZnObjectBase* object, ZnStringRef text, ZnStringRef mode,
                           bool unicode, ZnStringRef* r_measured) {
  Mode form = Mode::kWidth;
  if (!ModeOf(mode, &form)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnStringRef measured_text = nullptr;
  if (unicode ? !TextOfUnicodeBytes(text, &measured_text) : !ZnStringCopy(text, &measured_text)) {
    ZnRuntimeFail(context);
    return;
  }
  int32_t width = 0, ascent = 0, descent = 0;
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  const bool has_font = objects != nullptr && objects->MeasureText(object, measured_text, &width, &ascent, &descent);
  ZnValueRelease(measured_text);
  // With no measurement the answer is still well formed, for example "0,0" for the size.
  if (!has_font) width = ascent = descent = 0;
  bool made = false;
  switch (form) {
    case Mode::kWidth:
      made = ZnStringFormat(r_measured, "%d", width);
      break;
    case Mode::kSize:
      made = ZnStringFormat(r_measured, "%d,%d", width, ascent + descent);
      break;
    case Mode::kBounds:
      // The bounds are left, top, right and bottom around the baseline, with up as negative: width
      // 40, ascent 12 and descent 3 give "0,-12,40,3", and a size of "40,15".
      made = ZnStringFormat(r_measured, "%d,%d,%d,%d", 0, -ascent, width, descent);
      break;
  }
  if (!made) ZnRuntimeFail(context);
}
