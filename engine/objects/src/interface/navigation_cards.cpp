// The object model's side of the create command for cards, and of find and the functions that describe what it found.
#include "interface/navigation.h"

#include "foundation/foundation.h"
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kErrorCantModify = 134;

}  // namespace

ZnObjectBase* ZnObjectsNavigation::CreateCard(ZnExecContext& context, ZnObjectBase* target, ZnStringRef name) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return nullptr;
  if (stack->IsCantModify()) {
    ZnExecContextThrow(context, kErrorCantModify, nullptr);
    return nullptr;
  }
  StopEditingGroup(stack);
  ZnCard* card = stack->NewCardFromTemplate(true);
  if (card == nullptr) return nullptr;
  if (name != nullptr) card->SetNameProp(context, name);
  return card;
}

// ---- Finding text ---------------------------------------------------------------------------

void ZnObjectsNavigation::Find(ZnExecContext& context, ZnObjectBase* target, uint32_t form, ZnStringRef text,
                               ZnChunk* field) {
  ZnStack* stack = ZnStack::From(target);
  if (stack != nullptr) stack->Find(context, form, text, field);
}

void ZnObjectsNavigation::MarkCardsByFind(ZnExecContext& context, ZnObjectBase* target, uint32_t form,
                                          ZnStringRef text, ZnChunk* field, bool mark) {
  ZnStack* stack = ZnStack::From(target);
  if (stack != nullptr) stack->MarkCardsByFind(context, form, text, field, mark);
}

void ZnObjectsNavigation::ClearFound() {
  if (ZnField* found = ZnField::From(Znfoundfield.Get())) found->ClearFound();
}

bool ZnObjectsNavigation::DescribeFound(uint32_t what, ZnStringRef* r_text) {
  ZnField* field = ZnField::From(Znfoundfield.Get());
  int32_t start = 0;
  int32_t end = 0;
  if (field == nullptr || !field->GetFoundRange(false, false, &start, &end)) return ZnStringCopy(kZnEmptyString, r_text);
  switch (what) {
    case kZnFoundText:
      return field->ExportPlainText(0, start, end, r_text);
    case kZnFoundChunk:
      return field->FormatCharChunk(start, end, false, r_text);
    case kZnFoundLine: {
      ZnParagraph* first = nullptr;
      ZnParagraph* last = nullptr;
      uint32_t first_number = 0;
      uint32_t last_number = 0;
      field->FindParagraphRange(start, end, &first, &first_number, &last, &last_number);
      return field->FormatLineChunk(first_number, last_number, r_text);
    }
    case kZnFoundLoc:
      return field->GetCharLocation(start, r_text);
    default: {
      ZnExecContext context;
      uint32_t number = 0;
      field->GetNumber(context, 0, &number);
      return ZnStringFormat(r_text, "field %d", static_cast<int32_t>(number));
    }
  }
}
