// Waits for the button control.
#include "objects/text_controls_standin.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object_visitor.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"
#include "script/property_values.h"
#include "script/runtime_binding.h"

namespace {

// Null when the target is not a ZnTextControl. The two row functions use the result unchecked, so
// they rely on this table being reached through a text control's own GetPropertyTable.
ZnTextControl* Of(const ZnPropertyTarget& target) { return ZnTextControl::From(target.object); }

void GetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!ZnStringCopy(Of(target)->GetText(), r_text)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

void SetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  // A null text is stored as the empty string, so text_ never becomes null by this route.
  if (!Of(target)->SetText(text != nullptr ? text : kZnEmptyString)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

const ZnObjectPropertyInfo kTextControlRows[] = {
    {568, 0, kZnPropertyKindString, nullptr, nullptr, ZnMethodRow<&GetText>("Interface.Text"),
     ZnMethodRow<&SetText>("Interface.SetText"), 0, 0, 0, "text"},
};

// The 1 is the number of entries in kTextControlRows and has to be raised with each row added
// there.
const ZnPropertyTable kTextControlPropertyTable = {&kZnControlPropertyTable, 1, kTextControlRows};

}  // namespace

// ---- The text container ------------------------------------------------------------

ZnTextControl::ZnTextControl() : text_(static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString))) {}

// The copy shares the source's string by retaining it. That works because SetText and ReplaceText
// swap in a new string and never edit the one in text_.
ZnTextControl::ZnTextControl(const ZnTextControl& source)
    : ZnControl(source), text_(static_cast<ZnStringRef>(ZnValueRetain(source.text_))) {}

ZnTextControl::~ZnTextControl() { ZnValueRelease(text_); }

// Test doubles of other controls may answer the button type too, so the
// class itself decides.
ZnTextControl* ZnTextControl::From(ZnObjectBase* object) { return dynamic_cast<ZnTextControl*>(object); }

// The new copy is made before the old string is released, so a failed copy keeps the old text, and
// passing in the control's own text works too.
bool ZnTextControl::SetText(ZnStringRef text) {
  ZnStringRef copy = nullptr;
  if (!ZnStringCopy(text, &copy)) return false;
  ZnValueRelease(text_);
  text_ = copy;
  return true;
}

bool ZnTextControl::ReplaceText(uint32_t start, uint32_t end, ZnStringRef text) {
  const uint32_t length = ZnStringGetLength(text_);
  // Offsets are clamped, not refused. With a text of length 5, a range of 7 to 9 becomes 5 to 5
  // and appends; 4 to 2 becomes 2 to 2 and inserts at 2.
  if (end > length) end = length;
  if (start > end) start = end;
  ZnStringRef changed = nullptr;
  if (!ZnStringMutableCopy(text_, &changed)) return false;
  ZnStringRef fixed = nullptr;
  // On success ZnStringCopyAndRelease has consumed the mutable copy; on failure it still belongs
  // to this method and is released here, with text_ untouched.
  if (!ZnStringReplace(changed, ZnRange{start, end - start}, text) || !ZnStringCopyAndRelease(changed, &fixed)) {
    ZnValueRelease(changed);
    return false;
  }
  ZnValueRelease(text_);
  text_ = fixed;
  return true;
}

const ZnPropertyTable* ZnTextControl::GetPropertyTable() const { return &kTextControlPropertyTable; }

// ---- Buttons ----------------------------------------------------------------

ZnButton* ZnButton::From(ZnObjectBase* object) { return dynamic_cast<ZnButton*>(object); }

bool ZnButton::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnButton(this); }

// Without attach the copy is returned unplaced, and placement and invisible are ignored.
ZnControl* ZnButton::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new ZnButton(*this);
  if (attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}
