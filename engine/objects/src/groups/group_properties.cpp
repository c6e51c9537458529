// The group's property table over the control table: its flags, the
// hilited button of a radio family, the label, scrolling and scrollbars,
// the children box (formatted rect, bounding rect, back size), background
// and shared behaviour, the cards that hold it and the lists of its
// controls.
#include "foundation/foundation.h"
#include "model/control_lists.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/scrollbar.h"
#include "objects/stack.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"

// Answers reads and writes of a group's properties through static functions that a table of rows
// names, one getter and, unless the property is read only, one setter in each row. Each function
// that needs the group takes it from the target and then works on the group's own state. Several
// setters must follow the change with ComputeMinRect or LayoutScrollbars, and they do so after the
// flag, bit or box is stored. Failures leave by two routes: Fail sets a bare error status, while a
// refused background or sharing change puts the flag back and throws a numbered error.
constexpr uint16_t kErrorCantBeBackground = 721;
// Thrown by SetSharedBehavior when sharing is turned off and the number of cards that hold the
// group is not exactly one.
constexpr uint16_t kErrorSharedOnManyCards = 722;

// The rows reach the group's own state.
struct ZnGroupProperties {
  // The callers use the result without a null check, so the rows must be applied to targets whose
  // object is a group.
  static ZnGroup* Of(const ZnPropertyTarget& target) { return ZnGroup::From(target.object); }

  // Used where a string or list could not be built. The pending error is dropped first, and the
  // context then carries the error status alone, with no error number of its own.
  static void Fail(ZnExecContext& context) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }

  // ---- Flags ---------------------------------------------------------------------------------

  template <uint32_t Bit>
  static void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
    *r_on = (Of(target)->GetFlags() & Bit) != 0;
  }
  // The bit is a template argument, so each row gets its own plain function and needs no data to
  // say which flag it serves. What ChangeFlags returns is not used here, because these flags need
  // no follow-up work; flags that do have setters of their own.
  template <uint32_t Bit>
  static void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    Of(target)->ChangeFlags(on, Bit);
  }
  // For properties whose flag is stored in the opposite sense. With kZnGroupFlagNoGroupedSelect
  // clear, selectgroupedcontrols reads true; with it set, the property reads false.
  template <uint32_t Bit>
  static void GetNegatedFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
    *r_on = (Of(target)->GetFlags() & Bit) == 0;
  }
  // The write side of the same inversion: writing true clears the bit and writing false sets it,
  // so a value written here reads back unchanged through GetNegatedFlag.
  template <uint32_t Bit>
  static void SetNegatedFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    Of(target)->ChangeFlags(!on, Bit);
  }
  // Paired with IgnoreBool for showpict: the property reads true whatever was written to it, and
  // writing it changes nothing.
  static void GetTrue(ZnExecContext&, const ZnPropertyTarget&, bool* r_on) { *r_on = true; }
  static void IgnoreBool(ZnExecContext&, const ZnPropertyTarget&, bool) {}

  // A radio family is also a tab group.
  static void SetRadioBehavior(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    // The link runs one way. Turning the radio family on also turns the tab group on, but turning
    // it off leaves the tab group flag as it is, so a caller who wants both off must clear both
    // properties.
    ZnGroup* group = Of(target);
    group->ChangeFlags(on, kZnGroupFlagRadioBehavior);
    if (on) group->ChangeFlags(true, kZnGroupFlagTabGroupBehavior);
  }

  static void SetShowName(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    // The layer mark and the new minimum rectangle are skipped when ChangeFlags returns false. The
    // flag has to be stored before ComputeMinRect, so that the rectangle is worked out with the
    // new setting.
    ZnGroup* group = Of(target);
    if (!group->ChangeFlags(on, kZnGroupFlagShowName)) return;
    group->MarkLayerChanged();
    group->ComputeMinRect(false);
  }

  template <uint32_t Bit>
  static void SetUnbounded(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    // The template bit also picks the axis: the horizontal flag leads to HScroll and any other bit
    // to VScroll. A group that is not open has its flag changed and nothing more, and so has one
    // whose limit is being lifted.
    ZnGroup* group = Of(target);
    group->ChangeFlags(on, Bit);
    // Bounded again: scrolling by 0 clamps the scroll.
    if (group->IsOpen() && !on) Bit == kZnGroupFlagUnboundedHScroll ? group->HScroll(0, true) : group->VScroll(0, true);
  }

  // ---- The hilited button ----------------------------------------------------------------------

  // Buttons hold no hilite yet, so none of a family is hilited on a card.
  static bool IsHilited(ZnControl* child) {
    // A child that is not a button gives a null pointer here and counts as not hilited.
    ZnButton* button = ZnButton::From(child);
    return button != nullptr && button->GetHilite(0);
  }
  // Each button child is hilited on the current card when it is the one
  // chosen, and unhilited otherwise.
  template <typename Chosen>
  static void HiliteChosen(ZnGroup* group, Chosen chosen) {
    // Numbers count button children alone, from 1. For the children field, button, field, button,
    // the two buttons are 1 and 2. HilitedButton counts the same way, so a number read from one
    // can be handed to the other.
    uint32_t number = 0;
    ZnRingEach(group->GetChildren(), [&](ZnControl* child) {
      ZnButton* button = ZnButton::From(child);
      if (button == nullptr) return;
      number += 1;
      // Every button is visited even after a match, since the ones not chosen must lose their
      // hilite. A redraw is asked for only when SetHilite returns true.
      if (button->SetHilite(0, chosen(button, number) ? kZnHiliteTrue : kZnHiliteFalse)) button->RedrawAllIfOpen();
    });
  }

  // The first hilited button child, with its number among the button
  // children (from 1).
  static ZnControl* HilitedButton(ZnGroup* group, uint32_t* r_number) {
    // The search stops at the first hit, so when several buttons are hilited the one earliest in
    // the ring is reported. The count is captured by reference and holds the hit's number when the
    // search ends; without a hit it holds the number of buttons, which is why the result is set to
    // 0 in that case.
    uint32_t number = 0;
    ZnControl* hit = ZnRingFirst(group->GetChildren(), [&](ZnControl* child) {
      if (child->GetType() != kZnObjectTypeButton) return false;
      number += 1;
      // While mouse_grab_ is 1, the child held in mouse_child_ is passed over as a hit. It has
      // already been counted, so the buttons after it keep their numbers.
      if (group->mouse_grab_ == 1 && child == group->mouse_child_.Get()) return false;
      return IsHilited(child);
    });
    *r_number = hit != nullptr ? number : 0;
    return hit;
  }

  static void GetHilitedButton(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_number) {
    // HilitedButton writes 0 when nothing is hilited, so that is what the property reads for a
    // group without a hilited button.
    uint32_t number = 0;
    HilitedButton(Of(target), &number);
    *r_number = static_cast<int32_t>(number);
  }
  static void GetHilitedButtonId(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_id) {
    uint32_t number = 0;
    ZnControl* button = HilitedButton(Of(target), &number);
    *r_id = button != nullptr ? static_cast<int32_t>(button->GetId()) : 0;
  }
  static void GetHilitedButtonName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
    uint32_t number = 0;
    // No hilited button is not an error: the name is then a retained empty string, so the caller
    // receives a reference it can release in either case. A name that cannot be formatted does
    // fail.
    ZnControl* button = HilitedButton(Of(target), &number);
    if (button == nullptr) {
      *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    } else if (!button->FormatName(kZnPropertyShortName, r_name)) {
      Fail(context);
    }
  }
  static void SetHilitedButton(ZnExecContext&, const ZnPropertyTarget& target, int32_t number) {
    // Numbers start at 1, so 0, a negative number or one past the last button matches nothing and
    // clears the hilite of every button child. Comparing as 64-bit values keeps a negative number
    // from turning into a large unsigned one.
    HiliteChosen(Of(target), [number](ZnButton*, uint32_t at) { return static_cast<int64_t>(at) == number; });
  }
  static void SetHilitedButtonId(ZnExecContext&, const ZnPropertyTarget& target, int32_t id) {
    // The id is widened in the same way: -1 stays -1 and cannot equal the unsigned id 4294967295.
    // An id that no button child has clears them all.
    HiliteChosen(Of(target), [id](ZnButton* button, uint32_t) { return static_cast<int64_t>(button->GetId()) == id; });
  }
  static void SetHilitedButtonName(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef name) {
    // Case is ignored, so "yes" matches a button named "Yes", and when two buttons share the name
    // both are hilited. A null or empty name matches no button, not even an unnamed one, and so
    // clears the whole family.
    HiliteChosen(Of(target), [name](ZnButton* button, uint32_t) {
      ZnNameRef own = button->GetName();
      return own != nullptr && name != nullptr && ZnStringGetLength(name) != 0 &&
             ZnStringIsEqualTo(ZnNameGetString(own), name, kZnStringOptionCaseless);
    });
  }

  // ---- Label -------------------------------------------------------------------------------------

  static void GetLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
    // A group without a label reads as empty rather than failing. The empty constant is retained
    // because the caller gets a reference of its own on this path too.
    ZnStringRef label = Of(target)->GetLabel();
    if (label == nullptr) {
      *r_label = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    } else if (!ZnStringCopy(label, r_label)) {
      Fail(context);
    }
  }
  static void SetLabel(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef label) {
    ZnGroup* group = Of(target);
    // A null label is stored as the empty string. The flag is set even then, and since
    // SaveContents goes by the flag, an empty label is still written to the stack file.
    group->SetLabel(label != nullptr ? label : kZnEmptyString);
    group->ChangeFlags(true, kZnGroupFlagHasLabel);
  }
  static void GetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
    ZnStringRef label = Of(target)->GetLabel();
    // A missing label is encoded as an empty string, so the caller still gets a data value and not
    // an error.
    if (!ZnStringEncode(label != nullptr ? label : kZnEmptyString, kZnStringEncodingUTF16, false, r_data)) Fail(context);
  }
  static void SetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
    ZnGroup* group = Of(target);
    ZnStringRef label = nullptr;
    // Decoding comes before any change to the group, so null data or bytes that cannot be decoded
    // leave both the label and its flag as they were.
    if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &label)) {
      Fail(context);
      return;
    }
    ZnStringRef old = group->GetLabel();
    // SetLabel is skipped when the text is exactly the same, case included. The decoded string
    // belongs to this function and is released whether or not it was passed on, and the flag is
    // set on both paths.
    if (old == nullptr || !ZnStringIsEqualTo(old, label, kZnStringOptionExact)) group->SetLabel(label);
    ZnValueRelease(label);
    group->ChangeFlags(true, kZnGroupFlagHasLabel);
  }

  // ---- Scrolling and scrollbars ---------------------------------------------------------------------

  static void GetHScroll(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
    *r_value = Of(target)->GetHScroll();
  }
  static void GetVScroll(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
    *r_value = Of(target)->GetVScroll();
  }
  static void SetHScroll(ZnExecContext& context, const ZnPropertyTarget& target, int32_t value) {
    ZnGroup* group = Of(target);
    // The qualified name calls the ZnControl version directly, even if the group overrides it.
    // That version is given the scroll in force now along with the wanted one, so the current
    // value is read from the group first.
    group->ZnControl::SetHScroll(context, group->GetHScroll(), value);
  }
  static void SetVScroll(ZnExecContext& context, const ZnPropertyTarget& target, int32_t value) {
    ZnGroup* group = Of(target);
    group->ZnControl::SetVScroll(context, group->GetVScroll(), value);
  }

  template <uint32_t Flag>
  static void SetScrollbar(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    ZnGroup* group = Of(target);
    // This is a reference to the group's own pointer, not a copy, so the two assignments below
    // change hscrollbar_ or vscrollbar_ itself. The bar must be fetched from it before it is
    // emptied.
    ZnControl*& slot = Flag == kZnGroupFlagHScrollbar ? group->hscrollbar_ : group->vscrollbar_;
    ZnScrollbar* bar = ZnScrollbar::From(slot);
    // The layout must not reach a bar being deleted: the slot is empty
    // while the bar changes, and the bars are laid out once it is back.
    slot = nullptr;
    // The bar is passed by address, so the call can create, replace or clear it. Whatever it
    // leaves there goes back into the slot, which must happen before LayoutScrollbars looks at the
    // bars. Both bars share the one scrollbar_width_.
    group->ChangeScrollbar(Flag, on, &group->scrollbar_width_, &bar);
    slot = bar;
    group->LayoutScrollbars();
  }

  static void GetScrollbarWidth(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_width) {
    *r_width = Of(target)->GetScrollbarWidth();
  }
  static void SetScrollbarWidth(ZnExecContext& context, const ZnPropertyTarget& target, int32_t width) {
    ZnGroup* group = Of(target);
    // The address of the group's width field is passed, so the control's shared code can update
    // the value that belongs to this group.
    group->ZnControl::SetScrollbarWidth(context, &group->scrollbar_width_, static_cast<uint16_t>(width));
  }

  // ---- The children box ------------------------------------------------------------------------------

  enum Side { kLeft, kTop, kWidth, kHeight };
  // One function serves the four edges and sizes. The side is fixed at compile time, and the value
  // comes from the current children box without working it out again.
  template <Side Which>
  static void GetFormatted(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
    const ZnRectangle& box = Of(target)->GetChildrenBox();
    *r_value = Which == kLeft ? box.x : Which == kTop ? box.y : Which == kWidth ? box.width : box.height;
  }
  static void GetFormattedRect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle* r_rect) {
    *r_rect = Of(target)->GetChildrenBox();
  }

  // Empty unless the rectangle is locked.
  static void GetBoundingRect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle** x_rect) {
    ZnGroup* group = Of(target);
    // An optional rectangle is answered through a pointer to a pointer: null means empty,
    // otherwise the box is copied into the storage the caller already points at. The caller must
    // therefore pass in a valid rectangle, as none is allocated here.
    if ((group->GetFlags() & kZnGroupFlagBoundsLocked) == 0) {
      *x_rect = nullptr;
      return;
    }
    **x_rect = group->GetChildrenBox();
  }
  static void SetBoundingRect(ZnExecContext&, const ZnPropertyTarget& target, const ZnRectangle* rect) {
    ZnGroup* group = Of(target);
    // Null, the empty value, hands the box back to the children: the lock is cleared first, then
    // the minimum rectangle is computed again without it.
    if (rect == nullptr) {
      group->ChangeFlags(false, kZnGroupFlagBoundsLocked);
      group->ComputeMinRect(false);
      return;
    }
    const ZnRectangle& box = group->GetChildrenBox();
    // An unchanged rectangle skips the layout but not the lock. Setting boundingrect to the box
    // the group has now therefore freezes it in place: nothing moves, yet from then on the
    // property no longer reads as empty.
    if (box.x != rect->x || box.y != rect->y || box.width != rect->width || box.height != rect->height) {
      group->SetChildrenBox(*rect);
      group->LayoutScrollbars();
    }
    group->ChangeFlags(true, kZnGroupFlagBoundsLocked);
  }

  static void GetBackSize(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint* r_size) {
    const ZnRectangle& rect = Of(target)->GetRect();
    *r_size = {static_cast<int16_t>(rect.width), static_cast<int16_t>(rect.height)};
  }
  // The size goes straight into the rectangle: the children stay and no
  // message is sent.
  static void SetBackSize(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint size) {
    ZnGroup* group = Of(target);
    // Works on a copy, so the top left corner stays. A group at 10,20 sized 100 by 50 and given
    // 200,80 ends at 10,20 sized 200 by 80.
    ZnRectangle rect = group->GetRect();
    rect.width = size.x;
    rect.height = size.y;
    group->SetRect(rect);
  }

  // ---- Backgrounds and sharing --------------------------------------------------------------------

  static bool IsNested(ZnGroup* group) { return ZnGroup::From(group->GetParent()) != nullptr; }

  // The cards of the group's stack that hold it, stopping at `limit`.
  static uint32_t CountHoldingCards(ZnGroup* group, uint32_t limit) {
    // A group without a stack is held by no card, and the answer is then 0.
    ZnStack* stack = ZnStack::From(group->GetStackObject());
    uint32_t count = 0;
    if (stack == nullptr) return 0;
    // Returning true ends the search, so a long stack is not walked further than needed. With a
    // limit of 2 the result is 0, 1 or 2, where 2 stands for two or more.
    ZnRingFirst(stack->GetCards(), [&](ZnObject* card) {
      if (ZnCard::From(card)->HasControlId(group->GetId())) count += 1;
      return count >= limit;
    });
    return count;
  }

  // No stack edits a group in this engine, so only nesting refuses a
  // background.
  static void SetBackgroundBehavior(ZnExecContext& context, const ZnPropertyTarget& target, bool on) {
    ZnGroup* group = Of(target);
    // The flag says what the group is not, hence the negation. Turning the behaviour off ends here
    // and leaves the shared flag alone.
    group->ChangeFlags(!on, kZnGroupFlagNotBackground);
    if (!on) return;
    if (IsNested(group)) {
      // A group inside another group is put back to not being a background before the error is
      // thrown, so a refused change never leaves the cleared flag behind.
      group->ChangeFlags(true, kZnGroupFlagNotBackground);
      ZnExecContextThrow(context, kErrorCantBeBackground, nullptr);
      return;
    }
    // A background is also shared. LoadAt applies the same rule to groups read from a file, so the
    // two must stay in step.
    group->ChangeFlags(true, kZnGroupFlagShared);
  }

  static void GetSharedBehavior(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
    ZnGroup* group = Of(target);
    // The flag alone is not enough: a group whose parent is another group reads as not shared even
    // with the flag set. A group with no parent, or with a card as its parent, reads as its flag
    // says.
    ZnObject* parent = group->GetParent();
    *r_on = group->IsShared() && (parent == nullptr || ZnCard::From(parent) != nullptr);
  }

  static void SetSharedBehavior(ZnExecContext& context, const ZnPropertyTarget& target, bool on) {
    ZnGroup* group = Of(target);
    // The old state is kept because the flag is changed before the checks, and either refusal
    // restores it. A group held by two cards counts 2, so turning sharing off is refused. With one
    // holding card it goes through. A count of 0 is refused as well.
    const bool was = group->IsShared();
    group->ChangeFlags(on, kZnGroupFlagShared);
    if (on && IsNested(group)) {
      group->ChangeFlags(was, kZnGroupFlagShared);
      ZnExecContextThrow(context, kErrorCantBeBackground, nullptr);
    } else if (!on && CountHoldingCards(group, 2) != 1) {
      group->ChangeFlags(was, kZnGroupFlagShared);
      ZnExecContextThrow(context, kErrorSharedOnManyCards, nullptr);
    }
  }

  // ---- Lists -------------------------------------------------------------------------------------------

  template <bool Ids>
  static void GetCardList(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
    ZnGroup* group = Of(target);
    ZnStack* stack = ZnStack::From(group->GetStackObject());
    ZnControlLines lines(Ids);
    if (stack != nullptr) {
      // A card that does not hold the group yields true without being added, so passing over it
      // does not look like a failed Add. The lines follow the order of the stack's card ring.
      ZnRingEach(stack->GetCards(), [&](ZnObject* card) {
        return !ZnCard::From(card)->HasControlId(group->GetId()) || lines.Add(card);
      });
    }
    if (!lines.Finish(r_text)) Fail(context);
  }

  template <bool Ids, bool Deep>
  static void GetControlList(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
    // Four properties come from this one template: Ids chooses ids or names for the lines, and
    // Deep is passed to AddChildren to tell the control lists from the child control lists.
    ZnControlLines lines(Ids);
    lines.AddChildren(Of(target), Deep);
    if (!lines.Finish(r_text)) Fail(context);
  }

  // ---- The group's own bits -------------------------------------------------------------------------

  template <uint8_t Bit>
  static void GetGroupBit(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
    *r_on = (Of(target)->GetGroupBits() & Bit) != 0;
  }
  // Lifting the lock on updates, and either change of clipping, follow the
  // children again at once.
  template <uint8_t Bit>
  static void SetGroupBit(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
    ZnGroup* group = Of(target);
    // The bit must be stored before ComputeMinRect runs, so that the new rectangle follows the new
    // setting. Turning the update lock on is the one change that computes nothing.
    group->SetGroupBits(on, Bit);
    if (Bit == kZnGroupBitClipsToRect || !on) group->ComputeMinRect(true);
  }
};

namespace {

using namespace zn_property_rows;
using P = ZnGroupProperties;

// A row gives the property's number, its value type, the getter, the setter or kReadOnly, and its
// name. The value type has to agree with the last parameter of the getter and setter: kOptRect
// goes with the pointer forms, kRect with a plain rectangle. The template arguments tie a row to
// its flag, so a copied row needs the same flag changed in both its getter and its setter.
const ZnObjectPropertyInfo kGroupRows[] = {
    Both(314, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagCantDelete>>("Group.Flag"),
         Op<&P::SetFlag<kZnGroupFlagCantDelete>>("Group.SetFlag"), "cantdelete"),
    Both(547, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagDontSearch>>("Group.Flag"),
         Op<&P::SetFlag<kZnGroupFlagDontSearch>>("Group.SetFlag"), "dontsearch"),
    Both(394, kBool, nullptr, Op<&P::GetTrue>("Group.ShowPict"), Op<&P::IgnoreBool>("Group.SetShowPict"), "showpict"),
    Both(390, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagRadioBehavior>>("Group.Flag"),
         Op<&P::SetRadioBehavior>("Group.SetRadioBehavior"), "radiobehavior"),
    Both(389, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagTabGroupBehavior>>("Group.Flag"),
         Op<&P::SetFlag<kZnGroupFlagTabGroupBehavior>>("Group.SetFlag"), "tabgroupbehavior"),
    Both(391, kInt16, nullptr, Op<&P::GetHilitedButton>("Group.HilitedButton"),
         Op<&P::SetHilitedButton>("Group.SetHilitedButton"), "hilitedbutton"),
    Both(392, kInt16, nullptr, Op<&P::GetHilitedButtonId>("Group.HilitedButtonId"),
         Op<&P::SetHilitedButtonId>("Group.SetHilitedButtonId"), "hilitedbuttonid"),
    Both(393, kString, nullptr, Op<&P::GetHilitedButtonName>("Group.HilitedButtonName"),
         Op<&P::SetHilitedButtonName>("Group.SetHilitedButtonName"), "hilitedbuttonname"),
    Both(476, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagShowName>>("Group.Flag"), Op<&P::SetShowName>("Group.SetShowName"),
         "showname"),
    Both(493, kString, nullptr, Op<&P::GetLabel>("Group.Label"), Op<&P::SetLabel>("Group.SetLabel"), "label"),
    Both(398, kData, nullptr, Op<&P::GetUnicodeLabel>("Group.UnicodeLabel"),
         Op<&P::SetUnicodeLabel>("Group.SetUnicodeLabel"), "unicodelabel"),
    Both(560, kInt32, nullptr, Op<&P::GetHScroll>("Group.HScroll"), Op<&P::SetHScroll>("Group.SetHScroll"), "hscroll"),
    Both(561, kInt32, nullptr, Op<&P::GetVScroll>("Group.VScroll"), Op<&P::SetVScroll>("Group.SetVScroll"), "vscroll"),
    Both(400, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagUnboundedHScroll>>("Group.Flag"),
         Op<&P::SetUnbounded<kZnGroupFlagUnboundedHScroll>>("Group.SetUnbounded"), "unboundedhscroll"),
    Both(399, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagUnboundedVScroll>>("Group.Flag"),
         Op<&P::SetUnbounded<kZnGroupFlagUnboundedVScroll>>("Group.SetUnbounded"), "unboundedvscroll"),
    Both(562, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagHScrollbar>>("Group.Flag"),
         Op<&P::SetScrollbar<kZnGroupFlagHScrollbar>>("Group.SetScrollbar"), "hscrollbar"),
    Both(563, kBool, nullptr, Op<&P::GetFlag<kZnGroupFlagVScrollbar>>("Group.Flag"),
         Op<&P::SetScrollbar<kZnGroupFlagVScrollbar>>("Group.SetScrollbar"), "vscrollbar"),
    Both(566, kInt16, nullptr, Op<&P::GetScrollbarWidth>("Group.ScrollbarWidth"),
         Op<&P::SetScrollbarWidth>("Group.SetScrollbarWidth"), "scrollbarwidth"),
    Both(555, kInt16, nullptr, Op<&P::GetFormatted<P::kLeft>>("Group.Formatted"), kReadOnly, "formattedleft"),
    Both(558, kInt16, nullptr, Op<&P::GetFormatted<P::kHeight>>("Group.Formatted"), kReadOnly, "formattedheight"),
    Both(556, kInt16, nullptr, Op<&P::GetFormatted<P::kTop>>("Group.Formatted"), kReadOnly, "formattedtop"),
    Both(557, kInt16, nullptr, Op<&P::GetFormatted<P::kWidth>>("Group.Formatted"), kReadOnly, "formattedwidth"),
    Both(559, kRect, nullptr, Op<&P::GetFormattedRect>("Group.FormattedRect"), kReadOnly, "formattedrect"),
    Both(396, kBool, nullptr, Op<&P::GetNegatedFlag<kZnGroupFlagNotBackground>>("Group.NegatedFlag"),
         Op<&P::SetBackgroundBehavior>("Group.SetBackgroundBehavior"), "backgroundbehavior"),
    Both(401, kBool, nullptr, Op<&P::GetSharedBehavior>("Group.SharedBehavior"),
         Op<&P::SetSharedBehavior>("Group.SetSharedBehavior"), "sharedbehavior"),
    Both(397, kOptRect, nullptr, Op<&P::GetBoundingRect>("Group.BoundingRect"),
         Op<&P::SetBoundingRect>("Group.SetBoundingRect"), "boundingrect"),
    Both(395, kPoint, nullptr, Op<&P::GetBackSize>("Group.BackSize"), Op<&P::SetBackSize>("Group.SetBackSize"),
         "backsize"),
    Both(170, kBool, nullptr, Op<&P::GetNegatedFlag<kZnGroupFlagNoGroupedSelect>>("Group.NegatedFlag"),
         Op<&P::SetNegatedFlag<kZnGroupFlagNoGroupedSelect>>("Group.SetNegatedFlag"), "selectgroupedcontrols"),
    Both(336, kString, nullptr, Op<&P::GetCardList<false>>("Group.CardList"), kReadOnly, "cardnames"),
    Both(335, kString, nullptr, Op<&P::GetCardList<true>>("Group.CardList"), kReadOnly, "cardids"),
    Both(631, kString, nullptr, Op<&P::GetControlList<true, true>>("Group.ControlList"), kReadOnly, "controlids"),
    Both(632, kString, nullptr, Op<&P::GetControlList<false, true>>("Group.ControlList"), kReadOnly, "controlnames"),
    Both(633, kString, nullptr, Op<&P::GetControlList<true, false>>("Group.ControlList"), kReadOnly, "childcontrolids"),
    Both(634, kString, nullptr, Op<&P::GetControlList<false, false>>("Group.ControlList"), kReadOnly,
         "childcontrolnames"),
    Both(36, kBool, nullptr, Op<&P::GetGroupBit<kZnGroupBitLockUpdates>>("Group.Bit"),
         Op<&P::SetGroupBit<kZnGroupBitLockUpdates>>("Group.SetBit"), "lockupdates"),
    Both(645, kBool, nullptr, Op<&P::GetGroupBit<kZnGroupBitClipsToRect>>("Group.Bit"),
         Op<&P::SetGroupBit<kZnGroupBitClipsToRect>>("Group.SetBit"), "clipstorect"),
};

// The row count is taken from the array itself, so adding or removing a row needs no change here.
const ZnPropertyTable kGroupPropertyTable = {&kZnControlPropertyTable, sizeof kGroupRows / sizeof kGroupRows[0],
                                             kGroupRows};

}  // namespace

// The table is one constant shared by all groups, so the pointer stays valid for the whole run and
// must not be freed.
const ZnPropertyTable* ZnGroup::GetPropertyTable() const { return &kGroupPropertyTable; }
