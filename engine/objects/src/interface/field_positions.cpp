// The text positions of fields: the field of the last click, the field
// under the mouse and what lies at a point of a field.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "interface/object_interface.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Null for an object of another kind and for a field that is not open alike, so callers need only
// one test.
ZnField* OpenField(ZnObjectBase* object) {
  ZnField* field = ZnField::From(object);
  return field != nullptr && field->IsOpen() ? field : nullptr;
}

// A hidden control contains no point. The rectangle is half-open: with x 10 and width 5 the points
// 10 to 14 are inside and 15 is not, so neighbours that share an edge never both claim a point.
bool Contains(ZnControl* control, ZnPoint point) {
  if (!control->IsVisible(false)) return false;
  const ZnRectangle rect = control->GetRect();
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

bool CopyEmpty(ZnStringRef* r_text) { return ZnStringCopy(kZnEmptyString, r_text); }

}  // namespace

ZnObjectBase* ZnObjectsInterface::ClickedField() { return OpenField(Znclickedfield.Get()); }

ZnObjectBase* ZnObjectsInterface::FieldUnderMouse() {
  ZnStack* stack = ZnStack::From(Znmousestack.Get());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (card == nullptr) return nullptr;
  // The control the mouse is over, down to the group member it is in.
  ZnControl* control = ZnControl::From(Znmousecontrol.Get());
  while (ZnGroup* group = ZnGroup::From(control)) control = group->GetMouseChild();
  // A control that is no open field does not end the search: the card's own controls are still
  // tried below.
  if (ZnField* field = OpenField(control)) return field;
  // Else the frontmost field of the card that holds the mouse.
  ZnField* hit = nullptr;
  // The walk is not stopped at a match, so a later control that contains the point overwrites an
  // earlier one. It does so with null when it is no open field: a button that comes after a field
  // in the ring and covers it makes the answer null.
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnControl* each = pointer->GetObject();
    if (each != nullptr && Contains(each, Znmouseloc)) hit = OpenField(each);
    return true;
  });
  return hit;
}

// False means that the object is no field or that even the empty text could not be made. A closed
// field, a point that hits nothing and a failed export all give an empty text and true.
bool ZnObjectsInterface::DescribeFieldAt(ZnObjectBase* object, int32_t x, int32_t y, uint32_t what,
                                         ZnStringRef* r_text) {
  ZnField* field = ZnField::From(object);
  if (field == nullptr) return false;
  const bool line = what == kZnFieldPointLine;
  const bool word = what == kZnFieldPointText || what == kZnFieldPointChunk;
  int32_t start = 0;
  int32_t end = 0;
  // An empty range counts as a miss for characters and words, but not for a line: a line without
  // text has start equal to end and still has a number to report.
  if (!field->IsOpen() || !field->LocateAtPoint(x, y, line, false, true, false, &start, &end, word) ||
      (!line && start == end))
    return CopyEmpty(r_text);
  bool done = false;
  switch (what) {
    case kZnFieldPointChar:
    case kZnFieldPointText:
      done = field->ExportPlainText(0, start, end, r_text);
      break;
    case kZnFieldPointLine: {
      ZnParagraph* first = nullptr;
      ZnParagraph* last = nullptr;
      uint32_t first_number = 0;
      uint32_t last_number = 0;
      // The start is passed for both ends and first_number is used twice below, so the chunk names
      // one line even when the located range is longer.
      field->FindParagraphRange(start, start, &first, &first_number, &last, &last_number);
      done = field->FormatLineChunk(first_number, first_number, r_text);
      break;
    }
    default:
      done = field->FormatCharChunk(start, end, false, r_text);
      break;
  }
  if (done) return true;
  // The failure is answered with an empty text, so its pending error must not stay behind to
  // surface in a later command.
  ZnExecDropPendingError();
  return CopyEmpty(r_text);
}

bool ZnObjectsInterface::FieldReference(ZnObjectBase* object, bool card_form, ZnStringRef* r_text) {
  ZnField* field = ZnField::From(object);
  if (field == nullptr) return false;
  ZnExecContext context;
  uint32_t number = 0;
  field->GetNumber(context, 0, &number);
  // The card form is only a request that the field may decline. Field number 3 gives "card field
  // 3" when both agree and "field 3" otherwise.
  const char* form = card_form && field->UsesCardFieldForm() ? "card field %d" : "field %d";
  return ZnStringFormat(r_text, form, static_cast<int32_t>(number));
}

ZnObjectBase* ZnObjectsInterface::ControlUnderMouse() { return Znmousecontrol.Get(); }

// Zero stands for an object that has no number to give, as the count starts at zero and is left to
// GetNumber to fill.
uint32_t ZnObjectsInterface::NumberOf(ZnObjectBase* object) {
  ZnObject* numbered = ZnObject::From(object);
  if (numbered == nullptr) return 0;
  ZnExecContext context;
  uint32_t number = 0;
  numbered->GetNumber(context, 0, &number);
  return number;
}
