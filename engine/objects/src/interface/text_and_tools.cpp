// The text and tools side of the interface operations: measuring a text in
// an object's font, the font files that scripts load, the object whose menu
// is in use, the hilited button of a family and the request to edit an
// object's script.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "interface/object_interface.h"
#include "objects/card.h"
#include "objects/font.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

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

uint16_t ZnObjectsInterface::HilitedButtonOfFamily(ZnObjectBase* object, bool background, uint32_t family,
                                                   ZnStringRef* r_button) {
  constexpr uint16_t kExecErrorNotStackOrCard = 527;
  *r_button = nullptr;
  if (object == nullptr) object = Zndefaultstack.Get();
  if (ZnStack* stack = ZnStack::From(object)) object = stack->GetCurrentCard();
  ZnCard* card = ZnCard::From(object);
  if (card == nullptr) return object == nullptr ? 0 : kExecErrorNotStackOrCard;
  const uint16_t number = family > UINT16_MAX ? 0 : static_cast<uint16_t>(family);
  if (!card->GetHilitedButtonOfFamily(number, background, r_button)) {
    ZnExecDropPendingError();
    *r_button = nullptr;
  }
  return 0;
}
