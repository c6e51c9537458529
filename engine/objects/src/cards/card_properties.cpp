// The card's property table over the root table: the card's number and
// layer, its flags, the formatted rectangle of its visible controls, the
// lists of its groups and controls, the default button; the geometry is
// read-only and the properties that make no sense for a card are blocked.
#include "foundation/foundation.h"
#include "model/control_lists.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "properties/read_only_geometry_rows.h"
#include "script/exec_context_ops.h"

namespace {

using namespace zn_property_rows;

// The getters and setters below use the result without a null test, so the rows of this table must
// be reached only with a card as the target.
ZnCard* Of(const ZnPropertyTarget& target) { return ZnCard::From(target.object); }
ZnStack* StackOfCard(ZnCard* card) { return ZnStack::From(card->GetParent()); }

// Turns a pending error into an error status on the context, so that the failure is reported once
// and no stale error is left for later calls.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// ---- Number and layer ----------------------------------------------------------------------

void GetNumber(ZnExecContext&, const ZnPropertyTarget& target, void* r_number) {
  ZnCard* card = Of(target);
  // A card whose parent is not a stack has no place in an order and answers 0.
  ZnStack* stack = StackOfCard(card);
  *static_cast<uint32_t*>(r_number) = stack != nullptr ? stack->CountObjects(kZnObjectTypeCard, card) : 0;
}

void SetNumber(ZnExecContext&, const ZnPropertyTarget& target, const void* number) {
  ZnCard* card = Of(target);
  ZnStack* stack = StackOfCard(card);
  if (stack == nullptr) return;
  const uint32_t n = *static_cast<const uint32_t*>(number);
  // The value arrives unsigned but the stack takes a signed number. Limiting it first makes
  // 4294967295 become 2147483647; a bare cast would make it -1.
  stack->SetCardNumber(card, n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
}

// ---- Flags -------------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
// The bit is a template argument, so a row in the table picks its flag by naming it and no
// per-flag function is needed. The getter and setter of a row must name the same bit.
template <uint32_t Bit>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->ChangeFlags(on, Bit);
}

// Together these make a property that reads as true and accepts being set without effect, so a
// script that sets it does not fail.
void GetTrue(ZnExecContext&, const ZnPropertyTarget&, bool* r_on) { *r_on = true; }
void IgnoreBool(ZnExecContext&, const ZnPropertyTarget&, bool) {}

// ---- The formatted rectangle -------------------------------------------------------------

// Starts as the empty rectangle at the card's centre; each control visible
// with all its parents replaces it while it is 0 wide, else joins it.
ZnRectangle FormattedRect(ZnCard* card) {
  const ZnRectangle own = card->GetRect();
  // A 640 by 480 card with no visible control answers 320, 240, 0, 0. Halving also keeps the
  // largest 16-bit size inside the signed coordinate: 65535 gives 32767.
  ZnRectangle box = {static_cast<int16_t>(static_cast<uint16_t>(own.width) / 2),
                     static_cast<int16_t>(static_cast<uint16_t>(own.height) / 2), 0, 0};
  ZnCardPointerWalk walk(card);
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control == nullptr || !control->IsVisible(true)) return;
    // The first control replaces the centre point instead of joining it, as a union could stretch
    // the box to the centre. Controls at 10,10 and 50,100, both 100 by 20, give 10,10 with size
    // 140 by 110. A control 0 wide is likewise replaced by the next one.
    box = box.width == 0 ? control->GetRect() : ZnRectangleUnion(box, control->GetRect());
  });
  return box;
}

enum Part { kLeft, kTop, kWidth, kHeight };
template <Part Which>
void GetFormatted(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
  // The whole rectangle is computed again for each part read, by a walk over the card's pointers.
  // A script that needs several parts does less work reading the rectangle property.
  const ZnRectangle box = FormattedRect(Of(target));
  switch (Which) {
    case kLeft: *r_value = box.x; break;
    case kTop: *r_value = box.y; break;
    case kWidth: *r_value = box.width; break;
    case kHeight: *r_value = box.height; break;
  }
}
void GetFormattedRect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle* r_rect) {
  *r_rect = FormattedRect(Of(target));
}

// ---- Lists ---------------------------------------------------------------------------------------

// Which controls on the card a list names.
enum ListOf { kBackgrounds, kSharedGroups, kGroups, kChildControls, kControls };

// The choices overlap: a shared group without the not-background flag is in the background, shared
// group and group lists alike. The default covers the two control lists, which take any control;
// they differ only in whether GetList adds children.
bool Listed(ZnControl* control, ListOf which) {
  const bool group = control->GetType() == kZnObjectTypeGroup;
  switch (which) {
    case kBackgrounds: return group && (control->GetFlags() & kZnGroupFlagNotBackground) == 0;
    case kSharedGroups: return group && (control->GetFlags() & kZnGroupFlagShared) != 0;
    case kGroups: return group;
    default: return true;
  }
}

// A list that cannot be built answers empty.
template <ListOf Which, bool Ids>
void GetList(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  ZnCard* card = Of(target);
  ZnControlLines lines(Ids);
  {
    // The inner block ends the walk object's life before the text is finished.
    ZnCardPointerWalk walk(card);
    ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
      ZnControl* control = pointer->GetObject();
      // A control that is skipped answers true so that the walk goes on to the next pointer; false
      // is kept for a line that could not be added.
      if (control == nullptr || !Listed(control, Which)) return true;
      if (!lines.Add(control)) return false;
      // Only the full control list goes down into children. For a group holding two buttons, the
      // child control list names the group alone, while this one also asks for the group's
      // children.
      return Which != kControls || lines.AddChildren(control, true);
    });
  }
  if (!lines.Finish(r_text)) {
    // The error is dropped, so a script sees an empty list and no failure. The empty string is
    // retained because the getter hands out a reference of its own.
    ZnExecDropPendingError();
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
}

// Prefers the current default button, then the previous one. Having neither is a normal case and
// answers empty; a button whose long id cannot be formatted is an error, unlike a list that cannot
// be built.
void GetDefaultButton(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  ZnCard* card = Of(target);
  ZnObject* button = card->GetDefaultButton();
  if (button == nullptr) button = card->GetPreviousDefaultButton();
  if (button == nullptr) {
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return;
  }
  if (!button->FormatName(kZnPropertyLongId, r_text)) Fail(context);
}

// The kind in a row must match the pointer type its functions take: kInt32 goes with int32_t,
// kRect with ZnRectangle, kString with ZnStringRef, and kCustom with an untyped pointer that the
// function casts itself. The compiler cannot catch a mismatch in the untyped case. Layer and
// number share one getter and one setter, so setting either changes both.
const ZnObjectPropertyInfo kCardRows[] = {
    Both(455, kCustom, &kZnLayerType, Op<&GetNumber>("Card.Number"), Op<&SetNumber>("Card.SetNumber"), "layer"),
    Both(225, kCustom, &kZnLayerType, Op<&GetNumber>("Card.Number"), Op<&SetNumber>("Card.SetNumber"), "number"),
    Both(314, kBool, nullptr, Op<&GetFlag<kZnCardFlagCantDelete>>("Card.Flag"),
         Op<&SetFlag<kZnCardFlagCantDelete>>("Card.SetFlag"), "cantdelete"),
    Both(547, kBool, nullptr, Op<&GetFlag<kZnCardFlagDontSearch>>("Card.Flag"),
         Op<&SetFlag<kZnCardFlagDontSearch>>("Card.SetFlag"), "dontsearch"),
    Both(402, kBool, nullptr, Op<&GetFlag<kZnCardFlagMarked>>("Card.Flag"),
         Op<&SetFlag<kZnCardFlagMarked>>("Card.SetFlag"), "mark"),
    Both(394, kBool, nullptr, Op<&GetTrue>("Card.ShowPict"), Op<&IgnoreBool>("Card.SetShowPict"), "showpict"),
    Both(555, kInt32, nullptr, Op<&GetFormatted<kLeft>>("Card.Formatted"), kReadOnly, "formattedleft"),
    Both(556, kInt32, nullptr, Op<&GetFormatted<kTop>>("Card.Formatted"), kReadOnly, "formattedtop"),
    Both(558, kInt32, nullptr, Op<&GetFormatted<kHeight>>("Card.Formatted"), kReadOnly, "formattedheight"),
    Both(557, kInt32, nullptr, Op<&GetFormatted<kWidth>>("Card.Formatted"), kReadOnly, "formattedwidth"),
    Both(559, kRect, nullptr, Op<&GetFormattedRect>("Card.FormattedRect"), kReadOnly, "formattedrect"),
    Both(334, kString, nullptr, Op<&GetList<kBackgrounds, false>>("Card.List"), kReadOnly, "backgroundnames"),
    Both(333, kString, nullptr, Op<&GetList<kBackgrounds, true>>("Card.List"), kReadOnly, "backgroundids"),
    Both(407, kString, nullptr, Op<&GetList<kSharedGroups, false>>("Card.List"), kReadOnly, "sharedgroupnames"),
    Both(406, kString, nullptr, Op<&GetList<kSharedGroups, true>>("Card.List"), kReadOnly, "sharedgroupids"),
    Both(404, kString, nullptr, Op<&GetList<kGroups, true>>("Card.List"), kReadOnly, "groupids"),
    Both(405, kString, nullptr, Op<&GetList<kGroups, false>>("Card.List"), kReadOnly, "groupnames"),
    Both(631, kString, nullptr, Op<&GetList<kControls, true>>("Card.List"), kReadOnly, "controlids"),
    Both(632, kString, nullptr, Op<&GetList<kControls, false>>("Card.List"), kReadOnly, "controlnames"),
    Both(633, kString, nullptr, Op<&GetList<kChildControls, true>>("Card.List"), kReadOnly, "childcontrolids"),
    Both(634, kString, nullptr, Op<&GetList<kChildControls, false>>("Card.List"), kReadOnly, "childcontrolnames"),
    Both(403, kString, nullptr, Op<&GetDefaultButton>("Card.DefaultButton"), kReadOnly, "defaultbutton"),
    Block(272, "visible"),
    Block(271, "hidden"),
    Block(261, "enabled"),
    Block(260, "disabled"),
    Block(457, "traversalon"),
    Block(265, "shadow"),
    Block(259, "lockloc"),
    Block(365, "tooltip"),
    Block(366, "unicodetooltip"),
    ZN_READ_ONLY_GEOMETRY_ROWS,
};

// The row count is derived from the array, so rows can be added or removed without changing a
// number here.
const ZnPropertyTable kCardPropertyTable = {&kZnRootPropertyTable, sizeof kCardRows / sizeof kCardRows[0], kCardRows};

}  // namespace

// The one constant table serves every card; callers get a pointer to static storage and must not
// free it.
const ZnPropertyTable* ZnCard::GetPropertyTable() const { return &kCardPropertyTable; }
