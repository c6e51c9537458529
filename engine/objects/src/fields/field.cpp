// The field: construction, copying and destruction, the per-card records
// and the view of the current card's text, opening and closing (card
// changes included), the card-data operations of cards and groups, and the
// field-wide values its paragraphs read.
#include "objects/field.h"
#include "objects/undo_list.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/font.h"
#include "objects/group.h"
#include "objects/object_visitor.h"
#include "objects/per_card_data.h"
#include "objects/scrollbar.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

// Keeps a field's text in a ring of per-card records and shows one of them at a time. While the
// field is open, view_ is the paragraph ring of the record at the head of card_data_, and code
// that changes the view must keep the two in step. A card change is a second Open, which brings
// the new card's record to the front, followed by a Close that shuts the paragraphs of the old
// one. Scroll offsets live in a ring of their own. Cards and groups move records in and out
// through the card-data methods, which close a shown view before its record goes. Setting a new
// view is followed by AttachParagraphs and then RecomputeLayout.
ZnObjectRef Znfocusedfield;
ZnObjectRef Znfoundfield;
ZnObjectRef Znclickedfield;

namespace {

// Default tab stops stand 8 spaces apart; 8 pixels stand in for a space
// that measures nothing (and for every space while the field is closed).
constexpr uint32_t kSpacesPerTab = 8;
constexpr uint16_t kUnmeasuredSpace = 8;

void ForgetIfThis(ZnObjectRef& reference, ZnObject* object) {
  // A reference to some other object is left alone, so one field's closing does not take the focus
  // from another.
  if (reference.Get() == object) reference.Set(nullptr);
}

// An embedded scrollbar: the field's parent and look, no messages.
void Adopt(ZnScrollbar* bar, ZnField* field) {
  // The parent marks the bar as the field's own: Open, Close and DeleteScrollbars handle a bar as
  // owned only if its parent is this field.
  bar->SetParent(field);
  bar->SetOwner(field);
  bar->SetReceivesMessages(false);
  bar->SetEmbedded();
  const uint32_t copied = kZnObjectFlagThreeD | kZnObjectFlagOpaque | kZnObjectFlagDisabled;
  // The bits are cleared before they are set, so an opaque bar in a field that is not opaque ends
  // up not opaque.
  bar->SetFlagBits(false, copied);
  bar->SetFlagBits(true, field->GetFlags() & copied);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------

ZnField::ZnField() : label_(static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString))) {
  SetFlagBits(true, uint32_t{kZnObjectFlagTraversalOn} | kZnFieldFlagFixedLineHeight);
  SetMarginsRaw(kZnFieldMargin, kZnFieldMargin, kZnFieldMargin, kZnFieldMargin);
}

// The tab arrays, scrollbars and card records are duplicated, while the label is shared by
// reference. Stored scroll offsets are not carried over. A scrollbar or record that cannot be
// allocated is left out and the rest is still copied.
ZnField::ZnField(const ZnField& source)
    : ZnControl(source),
      first_indent_(source.first_indent_),
      text_direction_(source.text_direction_),
      cursor_movement_(source.cursor_movement_),
      scrollbar_width_(source.scrollbar_width_),
      label_(static_cast<ZnStringRef>(ZnValueRetain(source.label_))) {
  SetTabStops(source.tab_stops_, source.tab_stop_count_);
  SetTabAlignments(source.tab_alignments_, source.tab_alignment_count_);
  for (ZnScrollbar* const* from : {&source.vscrollbar_, &source.hscrollbar_}) {
    if (*from == nullptr) continue;
    auto* copy = new (std::nothrow) ZnScrollbar(**from);
    if (copy == nullptr) continue;
    // Even a scrollbar the source had borrowed becomes the copy's own, since its parent is set to
    // the new field.
    Adopt(copy, this);
    (from == &source.vscrollbar_ ? vscrollbar_ : hscrollbar_) = copy;
  }
  const ZnPerCardData* record = source.card_data_;
  if (record != nullptr) {
    do {
      auto* copy = new (std::nothrow) ZnPerCardData(*record, this);
      // Appending in ring order keeps the source's head record at the head of the copy, as long as
      // its copy could be allocated.
      if (copy != nullptr) copy->AppendTo(card_data_);
      record = record->NextRecord();
    } while (record != source.card_data_);
  }
  // The state bits come over with the base copy, but the focus stays with the source.
  SetStateBits(false, kZnObjectStateFocused);
}

ZnField::~ZnField() {
  while (IsOpen()) Close();
  // An editing step of the field's in the undo list would outlive it.
  if (ZnUndoList* undo = ZnUndoList::Get()) undo->RemoveObject(this);
  // The view needs no deletion of its own: the closing above put its paragraphs back in the head
  // record and stored the scroll offset, so both rings go after it.
  ZnPerCardDataDeleteRing(card_data_);
  ZnPerCardDataDeleteRing(scroll_data_);
  DeleteScrollbars();
  delete[] tab_stops_;
  delete[] tab_alignments_;
  ZnValueRelease(label_);
  // Close clears these too, but a field that was already closed did not pass through it here.
  ForgetIfThis(Znfocusedfield, this);
  ForgetIfThis(Znfoundfield, this);
  ForgetIfThis(Znclickedfield, this);
}

// The member is nulled before the bar is closed or deleted, so nothing that runs meanwhile can
// reach the bar through the field.
void ZnField::DeleteScrollbars() {
  for (ZnScrollbar** bar : {&vscrollbar_, &hscrollbar_}) {
    ZnScrollbar* owned = *bar;
    *bar = nullptr;
    if (owned == nullptr) continue;
    // A bar with another parent is borrowed: it loses its link to the field but stays open and
    // alive.
    if (owned->GetParent() != this) {
      owned->SetOwner(nullptr);
      continue;
    }
    owned->SetOwner(nullptr);
    while (owned->IsOpen()) owned->Close();
    delete owned;
  }
}

ZnField* ZnField::From(ZnObjectBase* object) { return dynamic_cast<ZnField*>(object); }

bool ZnField::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnField(this); }

// Here extra is a card id, with 0 for every card. The walk stops at the first paragraph whose
// visit returns false.
bool ZnField::VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) {
  const bool shared = HasFlag(kZnFieldFlagSharedText);
  ZnPerCardData* record = card_data_;
  if (record == nullptr) return true;
  bool result = true;
  do {
    // With shared text just record 0 counts, whatever extra is. Otherwise extra 1005 picks the
    // record of card 1005 alone.
    const bool wanted = shared ? record->GetId() == 0 : extra == 0 || record->GetId() == extra;
    // Peeking leaves a record without paragraphs as it is, so a visit does not create text.
    ZnParagraph* ring = wanted ? record->PeekParagraphs() : nullptr;
    ZnParagraph* paragraph = ring;
    if (paragraph != nullptr) {
      do {
        result = paragraph->Visit(flags, visitor);
        if (!result) return false;
        paragraph = paragraph->NextParagraph();
      } while (paragraph != ring);
    }
    record = record->NextRecord();
  } while (record != card_data_);
  return result;
}

ZnControl* ZnField::Clone(bool attach, uint32_t placement, bool invisible) {
  // The copy constructor reads the records, not the view, so the view has to be put back in its
  // record first.
  if (IsOpen()) StoreViewInHeadRecord();
  auto* copy = new (std::nothrow) ZnField(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// ---- Field values ----------------------------------------------------------------------------

void ZnField::SetTabStops(const uint16_t* stops, uint16_t count) {
  // The old array is freed before the new stops are read, so stops must not point into the field's
  // own array, such as the pointer GetTabStops can return.
  delete[] tab_stops_;
  tab_stops_ = nullptr;
  tab_stop_count_ = 0;
  if (count == 0 || stops == nullptr) return;
  tab_stops_ = new (std::nothrow) uint16_t[count];
  // The count is still 0 here, so after a failed allocation the field uses the default stops.
  if (tab_stops_ == nullptr) return;
  for (uint16_t i = 0; i < count; ++i) tab_stops_[i] = stops[i];
  tab_stop_count_ = count;
}

// Works as SetTabStops does, with the same rule against passing the field's own array. The count
// is independent of the number of stops.
void ZnField::SetTabAlignments(const int32_t* alignments, uint16_t count) {
  delete[] tab_alignments_;
  tab_alignments_ = nullptr;
  tab_alignment_count_ = 0;
  if (count == 0 || alignments == nullptr) return;
  tab_alignments_ = new (std::nothrow) int32_t[count];
  if (tab_alignments_ == nullptr) return;
  for (uint16_t i = 0; i < count; ++i) tab_alignments_[i] = alignments[i];
  tab_alignment_count_ = count;
}

const uint16_t* ZnField::GetTabStops(uint16_t* r_count, uint16_t* x_default) const {
  if (tab_stop_count_ > 0 && tab_stops_ != nullptr) {
    *r_count = tab_stop_count_;
    return tab_stops_;
  }
  float space = 0;
  if (GetFont() != nullptr) space = ZnFontMeasureTextFloat(GetFont(), ZnSTR(" "), {1, 0, 0, 1, 0, 0});
  // The width is cut to whole pixels first: a space of 5.6 gives 8 * 5 = 40, and a field without a
  // font gives 8 * 8 = 64.
  const uint32_t stop = kSpacesPerTab * (space > 0 ? static_cast<uint32_t>(space) : kUnmeasuredSpace);
  *x_default = static_cast<uint16_t>(stop > 65535 ? 65535 : stop);
  *r_count = 1;
  // The default is returned in the caller's own variable, so the pointer is good for as long as
  // that variable lives.
  return x_default;
}

// A single stop of 40 gives 40 and 80, evenly spaced. With stops 40, 100 and 130 the result is 40
// and 100.
void ZnField::GetTabInterval(uint16_t* r_first, uint16_t* r_second) const {
  uint16_t count = 0;
  uint16_t default_stop = 0;
  const uint16_t* stops = GetTabStops(&count, &default_stop);
  *r_first = stops[0];
  *r_second = count == 1 ? static_cast<uint16_t>(stops[0] * 2) : stops[1];
}

void ZnField::SetLabel(ZnStringRef label) {
  // The old label is released last, so passing the current label back in is harmless. Null becomes
  // the empty string, which keeps label_ non-null.
  ZnValueRef old = label_;
  label_ = static_cast<ZnStringRef>(ZnValueRetain(label != nullptr ? label : kZnEmptyString));
  ZnValueRelease(old);
}

// ---- Per-card text ----------------------------------------------------------------------------

uint32_t ZnField::CurrentCardId() const {
  // The 0 returned without a card is also the id of the shared record.
  ZnObjectBase* card = const_cast<ZnField*>(this)->GetCard(0);
  return card != nullptr ? ZnObject::From(card)->GetId() : 0;
}

// Turns a caller's id into a record id. With shared text 1005 becomes 0; without it 1005 stays and
// 0 becomes the current card's id.
uint32_t ZnField::ResolveCardId(uint32_t card_id) const {
  if (HasFlag(kZnFieldFlagSharedText)) return 0;
  return card_id != 0 ? card_id : CurrentCardId();
}

bool ZnField::IsShowing(uint32_t card_id) const {
  return IsOpen() && (HasFlag(kZnFieldFlagSharedText) || card_id == 0 || card_id == CurrentCardId());
}

// The list is passed by reference because adding to an empty ring sets its head. A new record goes
// to the end, so the head, which the view depends on, does not change. With create set, null means
// that the allocation failed.
ZnPerCardData* ZnField::FindCardData(ZnPerCardData*& list, uint32_t card_id, bool create) {
  if (HasFlag(kZnFieldFlagSharedText)) card_id = 0;
  ZnPerCardData* record = list;
  if (record != nullptr) {
    do {
      if (record->GetId() == card_id) return record;
      record = record->NextRecord();
    } while (record != list);
  }
  if (!create) return nullptr;
  record = new (std::nothrow) ZnPerCardData(card_id);
  if (record != nullptr) record->AppendTo(list);
  return record;
}

ZnParagraph* ZnField::GetCardParagraphs(uint32_t card_id) {
  // The live view is preferred because the record may still point at an older first paragraph
  // until StoreViewInHeadRecord runs.
  if (IsShowing(card_id) && view_ != nullptr) return view_;
  ZnPerCardData* record = FindCardData(card_data_, ResolveCardId(card_id), true);
  if (record == nullptr) return nullptr;
  // This must be read before GetParagraphs, which makes the paragraphs when there are none. New
  // ones still need the field as their owner.
  const bool made = record->PeekParagraphs() == nullptr;
  ZnParagraph* ring = record->GetParagraphs();
  if (made) ZnParagraphRingEach(ring, [this](ZnParagraph* paragraph) { paragraph->SetOwner(this); });
  return ring;
}

void ZnField::StoreViewInHeadRecord() {
  // The view's first paragraph can change while the field is open, which leaves the record with a
  // stale pointer. Storing it relies on the head being the view's own record, which Open arranges.
  if (view_ != nullptr && card_data_ != nullptr && card_data_->PeekParagraphs() != view_)
    card_data_->SetParagraphs(view_);
}

void ZnField::AttachParagraphs() {
  ZnFont* font = GetFont();
  ZnParagraphRingEach(view_, [this, font](ZnParagraph* paragraph) {
    paragraph->SetOwner(this);
    // Some paragraphs may be open already, as when KeepCurrentCardData attaches the record on
    // show. Opening them again would unbalance their open count.
    if (!paragraph->IsOpen()) paragraph->Open(font);
  });
  ResetView();
}

void ZnField::Unselect() {
  // The marks are cleared in the whole view, not just between the selection's ends, so none can be
  // left over.
  ZnParagraphRingEach(view_, [](ZnParagraph* paragraph) {
    paragraph->SetStateBits(false, kZnParagraphWholeFromStart | kZnParagraphWholeToEnd);
    paragraph->SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
  });
  selection_start_ = selection_end_ = nullptr;
}

void ZnField::ResetView() {
  int32_t start = 0;
  int32_t end = 0;
  // The range has to be read before Unselect wipes the marks it comes from. It is put back for a
  // focused field that is not a list, and just when it is not empty.
  const bool reselect = !HasFlag(kZnFieldFlagListBehavior) && (GetState() & kZnObjectStateFocused) != 0 &&
                        focused_ != nullptr && GetSelectionRange(false, &start, &end, true, false) && start != end;
  Unselect();
  // Everything starts again at the first paragraph, at the top margin and with no scroll. Open
  // applies a stored offset after this, as it would be lost before.
  focused_ = first_visible_ = view_;
  focused_top_ = first_visible_top_ = GetTopMargin();
  selection_start_ = selection_end_ = nullptr;
  selection_start_top_ = 0;
  hscroll_ = vscroll_ = 0;
  if (reselect) SelectRange(start, end, false, false);
}

void ZnField::StoreScroll() {
  if (card_data_ == nullptr) return;
  // The id comes from the head record, not from the current card. During a card change the head is
  // still the old card's record, so the offset is filed under the card being left.
  const uint32_t card_id = card_data_->GetId();
  ZnPerCardData* record = nullptr;
  ZnPerCardData* each = scroll_data_;
  if (each != nullptr) {
    do {
      if (each->GetId() == card_id) record = each;
      each = each->NextRecord();
    } while (record == nullptr && each != scroll_data_);
  }
  if (record == nullptr) {
    // A missing record already reads as 0 in FindStoredScroll, so none is made for it. An existing
    // record is still overwritten with 0.
    if (vscroll_ == 0) return;
    record = new (std::nothrow) ZnPerCardData(card_id);
    if (record == nullptr) return;
    record->AppendTo(scroll_data_);
  }
  record->SetScroll(vscroll_);
}

int32_t ZnField::FindStoredScroll(uint32_t card_id) const {
  const ZnPerCardData* record = scroll_data_;
  if (record == nullptr) return 0;
  do {
    if (record->GetId() == card_id) return record->GetScroll();
    record = record->NextRecord();
  } while (record != scroll_data_);
  return 0;
}

// ---- Opening and closing ------------------------------------------------------------------------

void ZnField::Open() {
  // Read before the base class opens and set again after it, so the bit survives whatever the base
  // does to the state.
  const bool takes_keys = (GetState() & kZnFieldStateTakesKeys) != 0;
  // Taken before the base call, after which the field would count as open in either case.
  const bool first = !IsOpen();
  ZnControl::Open();
  if (takes_keys) SetStateBits(true, kZnFieldStateTakesKeys);
  for (ZnScrollbar* bar : {vscrollbar_, hscrollbar_})
    if (bar != nullptr && bar->GetParent() == this) bar->Open();
  if (!first) {
    // The old view is kept so that the Close that follows can shut its paragraphs.
    previous_view_ = view_;
    previous_head_ = card_data_;
    // Must come before MoveToFront below, since StoreScroll takes the card id from the head
    // record.
    if (vscrollbar_ != nullptr) StoreScroll();
    if (Znfoundfield.Get() == this) {
      ClearFound();
      Znfoundfield.Set(nullptr);
    }
  } else {
    previous_view_ = nullptr;
    previous_head_ = nullptr;
    LayoutScrollbars();
  }
  ZnPerCardData* record = FindCardData(card_data_, ResolveCardId(0), true);
  if (record == nullptr) return;
  const bool made = record->PeekParagraphs() == nullptr;
  view_ = record->GetParagraphs();
  if (made) ZnParagraphRingEach(view_, [this](ZnParagraph* paragraph) { paragraph->SetOwner(this); });
  // This makes the head the record of the view, which storing the view and the scroll both count
  // on.
  record->MoveToFront(card_data_);
  // With shared text both cards show the same paragraphs. They are open already, and dropping the
  // previous view keeps the coming Close from shutting them.
  if (view_ == previous_view_) {
    previous_view_ = nullptr;
    previous_head_ = nullptr;
    return;
  }
  AttachParagraphs();
  RecomputeLayout(false);
  if (vscrollbar_ != nullptr) {
    const int32_t scroll = FindStoredScroll(record->GetId());
    if (scroll != 0) {
      vscroll_ = scroll;
      // With a top margin of 8 and a stored scroll of 120 the first paragraph's top stands at
      // -112.
      first_visible_top_ = focused_top_ = GetTopMargin() - scroll;
      UpdateScrollbars(true);
    }
  }
}

void ZnField::Close() {
  if (!IsOpen()) return;
  ZnControl::Close();
  if (!IsOpen()) CancelEditingMessages();
  // Still open means that one of several opens ended, normally the old card's. Just the view that
  // Open set aside is closed, and the current one stays.
  if (IsOpen()) {
    if (previous_view_ != nullptr) {
      ZnParagraphRingEach(previous_view_, [](ZnParagraph* paragraph) { paragraph->Close(); });
      previous_view_ = nullptr;
      previous_head_ = nullptr;
    }
  } else {
    // From here on this is the last close. The view and the scroll are stored before the pointers
    // are nulled, since both are read from the members.
    DropTextCursor();
    // A field that closes while composing (its card or stack goes, it is
    // deleted) ends the composition, keeping the composed text: the
    // composition's offsets would otherwise outlive the field.
    if (Znfocusedfield.Get() == this) StopComposition(false, true);
    ForgetIfThis(Znclickedfield, this);
    ForgetIfThis(Znfocusedfield, this);
    if (Znfoundfield.Get() == this) {
      ClearFound();
      Znfoundfield.Set(nullptr);
    }
    ZnParagraphRingEach(view_, [](ZnParagraph* paragraph) {
      while (paragraph->IsOpen()) paragraph->Close();
    });
    StoreViewInHeadRecord();
    if (vscrollbar_ != nullptr) StoreScroll();
    focused_ = first_visible_ = nullptr;
    selection_start_ = selection_end_ = nullptr;
    view_ = nullptr;
    previous_view_ = nullptr;
    previous_head_ = nullptr;
  }
  // A bar is closed just when it has more opens than the field now has. If the field goes from 2
  // to 1, a bar opened twice drops to 1, and a bar opened once is left open.
  for (ZnScrollbar* bar : {vscrollbar_, hscrollbar_})
    if (bar != nullptr && bar->GetParent() == this && bar->GetOpenCount() > GetOpenCount()) bar->Close();
}

// ---- Card data of cards and groups -----------------------------------------------------------

ZnPerCardData* ZnField::TakeCardData(uint32_t card_id, bool copying) {
  const uint32_t id = ResolveCardId(card_id);
  ZnPerCardData* record = FindCardData(card_data_, id, false);
  // A card without text in this field still yields an empty record, so null means a failed
  // allocation.
  if (record == nullptr) return new (std::nothrow) ZnPerCardData(id);
  if (copying) {
    if (IsOpen() && record == card_data_) StoreViewInHeadRecord();
    // The copy has no owner until PutCardData hands its paragraphs to a field.
    return new (std::nothrow) ZnPerCardData(*record, nullptr);
  }
  // Record 0 belongs to the field rather than to one card, so it stays here and the caller gets an
  // empty one.
  if (id == 0) return new (std::nothrow) ZnPerCardData(0);
  if (IsOpen() && record == card_data_ && view_ != nullptr) {
    // The view goes with its record: it is closed first.
    ZnParagraphRingEach(view_, [](ZnParagraph* paragraph) {
      while (paragraph->IsOpen()) paragraph->Close();
    });
    view_ = nullptr;
    first_visible_ = focused_ = nullptr;
    selection_start_ = selection_end_ = nullptr;
  }
  // The record now belongs to the caller. If it was on show, view_ stays null until a record is
  // put back or the field opens again.
  record->RemoveFrom(card_data_);
  NoteTextEdited();
  return record;
}

void ZnField::PutCardData(ZnPerCardData*& list, uint32_t card_id) {
  // One call uses up one record, the head of the list, so successive fields can each take theirs
  // from the same list.
  ZnPerCardData* record = list;
  if (record == nullptr) return;
  record->RemoveFrom(list);
  NoteTextEdited();
  if (HasFlag(kZnFieldFlagSharedText)) {
    // An incoming record 0 carries no text of a card, so the field keeps its own shared text.
    if (record->GetId() == 0) {
      delete record;
      return;
    }
    ZnPerCardData* shared = FindCardData(card_data_, 0, false);
    // The incoming text replaces the shared text: a record of card 1005 is renumbered to 0 and
    // goes to the front. The old view has to be closed before the record that owns it is deleted.
    if (shared != nullptr) {
      if (IsOpen() && shared == card_data_) {
        ZnParagraphRingEach(view_, [](ZnParagraph* paragraph) {
          while (paragraph->IsOpen()) paragraph->Close();
        });
        view_ = nullptr;
        first_visible_ = focused_ = nullptr;
      }
      shared->RemoveFrom(card_data_);
      delete shared;
    }
    record->SetId(0);
    record->PushFront(card_data_);
  } else {
    const bool showing = IsOpen() && card_id == CurrentCardId();
    if (showing && view_ != nullptr) {
      ZnParagraphRingEach(view_, [](ZnParagraph* paragraph) {
        while (paragraph->IsOpen()) paragraph->Close();
      });
      view_ = nullptr;
      focused_ = first_visible_ = nullptr;
      selection_start_ = selection_end_ = nullptr;
    }
    // An earlier record of the card is deleted first, which keeps the ring to one record per id.
    ZnPerCardData* existing = FindCardData(card_data_, card_id, false);
    if (existing != nullptr) {
      existing->RemoveFrom(card_data_);
      delete existing;
    }
    record->SetId(card_id);
    // A record on show must be the head, as the view below is taken from there. For any other card
    // it goes to the end and leaves the shown record in front.
    if (showing) {
      record->PushFront(card_data_);
    } else {
      record->AppendTo(card_data_);
    }
  }
  ZnParagraphRingEach(record->PeekParagraphs(), [this](ZnParagraph* paragraph) { paragraph->SetOwner(this); });
  // An untouched view is still set here, so putting in the text of a card that is not showing
  // causes no layout.
  if (IsOpen() && view_ == nullptr && card_data_ != nullptr) {
    view_ = card_data_->GetParagraphs();
    AttachParagraphs();
    RecomputeLayout(true);
  }
}

void ZnField::ClearCardData() {
  // Records of cards that no longer hold the field (or any card record of a
  // field with shared text) go; the shared record stays.
  ZnStack* stack = ZnStack::From(GetStackObject());
  // A card holds the outermost group, not the field nested in it, so that group is what HasControl
  // is asked about.
  ZnControl* outermost = this;
  for (ZnObject* up = GetParent(); up != nullptr && up->GetType() == kZnObjectTypeGroup; up = up->GetParent())
    outermost = ZnControl::From(up);
  ZnPerCardData* record = card_data_;
  if (record == nullptr) return;
  // The ring has no end of its own and its head may be removed on the way, so the last record is
  // fixed before the loop starts.
  ZnPerCardData* last = card_data_->PrevRecord();
  for (;;) {
    // The next record and the end test are both read before the record may be deleted.
    ZnPerCardData* next = record->NextRecord();
    const bool at_end = record == last;
    bool drop = false;
    if (record->GetId() != 0) {
      ZnCard* card = stack != nullptr ? ZnCard::From(stack->FindCardById(record->GetId())) : nullptr;
      drop = HasFlag(kZnFieldFlagSharedText) || card == nullptr || !card->HasControl(outermost);
    }
    // The head of an open field is spared even when its card no longer holds the field, because
    // view_ points at its paragraphs.
    if (drop && !(IsOpen() && record == card_data_)) {
      record->RemoveFrom(card_data_);
      delete record;
      NoteTextEdited();
    }
    // Removing the last remaining record empties the ring, and next would then point at a deleted
    // record.
    if (at_end || card_data_ == nullptr) break;
    record = next;
  }
}

void ZnField::KeepCurrentCardData(uint32_t card_id) {
  if (card_data_ == nullptr) return;
  ZnPerCardData* head = card_data_;
  // The head is taken out of the ring first, so that deleting the ring removes all the other
  // records and spares it.
  head->RemoveFrom(card_data_);
  ZnPerCardDataDeleteRing(card_data_);
  card_data_ = head;
  ZnParagraphRingEach(head->PeekParagraphs(), [this](ZnParagraph* paragraph) { paragraph->SetOwner(this); });
  // The kept text moves to the given card, except that a shared record keeps its id.
  if (!HasFlag(kZnFieldFlagSharedText)) head->SetId(card_id);
  NoteTextEdited();
  if (IsOpen()) {
    view_ = head->GetParagraphs();
    AttachParagraphs();
    RecomputeLayout(true);
  }
}

// Forgets the bar without closing or deleting it, and clears the matching borrowed bit.
void ZnField::DetachScrollbar(ZnScrollbar* scrollbar) {
  if (scrollbar == hscrollbar_) {
    hscrollbar_ = nullptr;
    SetStateBits(false, kZnFieldStateHScrollbarBorrowed);
  }
  if (scrollbar == vscrollbar_) {
    vscrollbar_ = nullptr;
    SetStateBits(false, kZnFieldStateVScrollbarBorrowed);
  }
}

void ZnField::Recompute() { RecomputeLayout(false); }

bool ZnField::MapFont(ZnFont* parent_font, bool force) {
  // The old font is retained across the mapping. If it were freed, a new font could get the same
  // address and the comparison would miss the change.
  ZnFont* old = GetFont() != nullptr ? ZnFontRetain(GetFont()) : nullptr;
  ZnControl::MapFont(parent_font, force);
  const bool changed = GetFont() != old;
  ZnFontRelease(old);
  if (!changed && !force) return false;
  bool any = changed;
  // Paragraphs are asked even when the field's own font is the same, as a forced mapping may still
  // change something within them.
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    if (paragraph->FontChanged(GetFont())) any = true;
  });
  if (any && IsOpen()) RecomputeLayout(true);
  return any || force;
}

bool ZnField::ImageChanged() {
  bool shows = false;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    // The walk goes on after the first hit, so that all paragraphs forget the image, and the
    // layout is then done once.
    if (paragraph->ForgetImage(nullptr, false)) shows = true;
  });
  if (shows) RecomputeLayout(true);
  return shows;
}

uint16_t ZnField::GetFocusBorderWidth() const {
  constexpr uint16_t kWindows95 = 5;
  const bool shown = (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0;
  // All four conditions must hold. A focused field whose border width is 0 gets no focus border.
  return (GetState() & kZnObjectStateFocused) != 0 && GetBorderWidth() != 0 && Znlookandfeel != kWindows95 && shown
             ? kZnControlFocusBorderWidth
             : 0;
}

uint32_t ZnField::GetTheme() const {
  // An explicit setting wins. After it the list test comes first, so a locked list gives 8. A
  // locked field gives 6 when it is not opaque and 7 when it is.
  if (GetThemeSetting() != 0) return GetThemeSetting();
  if (HasFlag(kZnFieldFlagListBehavior)) return 8;
  if (HasFlag(kZnFieldFlagLockText) && !HasFlag(kZnObjectFlagOpaque)) return 6;
  return 7;
}

uint32_t ZnField::GetVersionNeeded() const { return kZnObjectBaseVersion; }
