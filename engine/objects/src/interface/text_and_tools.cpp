// The text and tools side of the interface operations: measuring a text in
// an object's font, the font files that scripts load, the object whose menu
// is in use and the request to edit an object's script.
#include "foundation/foundation.h"
#include "interface/object_interface.h"
#include "objects/font.h"
#include "objects/object.h"

ZnObjectBase* ZnObjectsInterface::MenuObject() { return Znmenuobject.Get(); }

void ZnObjectsInterface::EditScript(ZnObjectBase* object, ZnValueRef position) {
  if (ZnObject* edited = ZnObject::From(object)) edited->SendEditScript(position);
}

bool ZnObjectsInterface::MeasureText(ZnObjectBase* object, ZnStringRef text, int32_t* r_width, int32_t* r_ascent,
                                     int32_t* r_descent) {
  ZnObject* measured = ZnObject::From(object);
  ZnFont* font = measured != nullptr ? measured->CopyFontHandle() : nullptr;
  if (font == nullptr) return false;
  *r_width = ZnFontMeasureText(font, text, {1, 0, 0, 1, 0, 0});
  *r_ascent = static_cast<int32_t>(ZnFontGetAscent(font));
  *r_descent = static_cast<int32_t>(ZnFontGetDescent(font));
  ZnFontRelease(font);
  return true;
}

bool ZnObjectsInterface::LoadFontFile(ZnStringRef path, bool globally) { return ZnFontLoadFile(path, globally); }

bool ZnObjectsInterface::UnloadFontFile(ZnStringRef path) { return ZnFontUnloadFile(path); }

bool ZnObjectsInterface::ListFontFiles(uint32_t* r_count, ZnStringRef** r_paths) {
  if (!ZnFontListLoadedFiles(r_count, r_paths)) return false;
  // The list keeps the most recent first: scripts read them in load order.
  for (uint32_t low = 0, high = *r_count; low + 1 < high; ++low, --high) {
    ZnStringRef swapped = (*r_paths)[low];
    (*r_paths)[low] = (*r_paths)[high - 1];
    (*r_paths)[high - 1] = swapped;
  }
  return true;
}
