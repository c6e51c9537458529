// What script references name in a stack by chunk: cards by ordinal, id,
// name or number under the card filters, the groups placed as backgrounds,
// and the audio and video clips.
#include "engine/cstring_utilities.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "model/counted_ordinal.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "script/text_chunks.h"

namespace {

// Relies on the ordinals from first to tenth being consecutive values; callers subtract the first
// to get an index from 0.
bool IsNumberedOrdinal(uint32_t kind) { return kind >= kZnChunkOrdinalFirst && kind <= kZnChunkOrdinalTenth; }

bool TextAsId(ZnNameRef text, uint32_t* r_id) {
  int32_t id = 0;
  // The output is written only on success, so callers must check the result before using the id.
  if (text == nullptr || !ZnUtilStringToInt32(ZnNameGetString(text), &id)) return false;
  *r_id = static_cast<uint32_t>(id);
  return true;
}

bool TextAsNumber(ZnNameRef text, uint16_t* r_number) {
  return text != nullptr && ZnUtilStringToUInt16(ZnNameGetString(text), r_number);
}

// The ring is circular, so this does not run off an end; a caller has to stop when it is back
// where it started.
ZnObject* Step(ZnObject* node, bool forward) {
  return static_cast<ZnObject*>(forward ? node->Next() : node->Prev());
}

bool NameMatches(ZnNameRef name, const ZnObject* object) {
  return ZnUtilNameMatchesQuoted(name, object->GetType(), object->GetName());
}

// The first control of the ring that answers the search.
template <typename Search>
ZnObject* FirstControlAnswer(ZnObject* controls, Search search) {
  // What the search returns may differ from the ring's own node, for instance a group nested
  // inside it, so the answer is kept here and not taken from ZnRingFirst. It is null again after
  // each control that has none.
  ZnObject* found = nullptr;
  ZnRingFirst(controls, [&](ZnObject* node) {
    ZnControl* control = ZnControl::From(node);
    found = control == nullptr ? nullptr : search(control);
    return found != nullptr;
  });
  return found;
}

// The audio (43) or video (44) clips of the stack; none for other types.
ZnObject* ClipsOf(const ZnStack* stack, uint32_t type) {
  if (type == kZnObjectTypeAudioClip) return stack->GetAudioClips();
  return type == kZnObjectTypeVideoClip ? stack->GetVideoClips() : nullptr;
}

}  // namespace

// ---- Cards ---------------------------------------------------------------------------------

bool ZnStack::CardPassesFilter(ZnObject* card) const {
  // Both filters have to pass. A background filter of 0 means no filter; otherwise the card must
  // place the control with that id.
  const bool marked_only = (GetState() & kZnStackStateMarkedCardsOnly) != 0;
  if (marked_only && (card->GetFlags() & kZnCardFlagMarked) == 0) return false;
  if (background_filter_ == 0) return true;
  ZnCard* on = ZnCard::From(card);
  return on != nullptr && on->HasControlId(background_filter_);
}

ZnObject* ZnStack::FindPassingCard(uint32_t index) {
  // The index goes down only on cards that pass, because the filter is tested first. With index 1
  // and a middle card that fails, the first of three cards lowers it to 0, the second is skipped
  // and the third is returned.
  return ZnRingFirst(cards_, [&](ZnObject* card) { return CardPassesFilter(card) && index-- == 0; });
}

ZnObject* ZnStack::FindCardByChunk(uint32_t kind, ZnNameRef text, uint32_t type) {
  if (type != kZnObjectTypeCard) return nullptr;
  if (cards_ == nullptr && !MakeFirstCard()) return nullptr;
  // The name "window", in any case, stands for the current card, so a card with that name is not
  // found by it here.
  if (kind == kZnOrdinalName && text != nullptr && ZnStringIsEqualToCString(ZnNameGetString(text), "window", kZnStringOptionCaseless))
    kind = kZnChunkOrdinalThis;
  // The current card is returned even if the filters would leave it out.
  if (kind == kZnChunkOrdinalThis) return current_card_ != nullptr ? current_card_ : cards_;
  if (IsNumberedOrdinal(kind)) return FindPassingCard(kind - kZnChunkOrdinalFirst);
  uint32_t index = 0;
  auto count_cards = [this] { return CountObjects(kZnObjectTypeCard, nullptr); };
  if (ZnCountedOrdinalIndex(kind, count_cards, &index)) return FindPassingCard(index);
  if (kind == kZnChunkOrdinalNext || kind == kZnChunkOrdinalPrevious) {
    const bool forward = kind == kZnChunkOrdinalNext;
    ZnObject* from = current_card_ != nullptr ? current_card_ : cards_;
    // Goes once round the ring, wrapping at its ends, and stops at the starting card. That card is
    // never the answer, so the result is null when no other card passes.
    for (ZnObject* card = Step(from, forward); card != from; card = Step(card, forward))
      if (CardPassesFilter(card)) return card;
    return nullptr;
  }
  if (kind == kZnOrdinalId) {
    uint32_t id = 0;
    return TextAsId(text, &id) ? FindCardByChunkId(id) : nullptr;
  }
  if (kind == kZnOrdinalName && text != nullptr) {
    uint16_t number = 0;
    // Text that reads as a number is a position and not a name: "3" gives the third passing card,
    // index 2, even if another card is named "3". "0" gives nothing.
    if (TextAsNumber(text, &number)) return number == 0 ? nullptr : FindPassingCard(number - 1u);
    return ZnRingFirst(cards_, [&](ZnObject* card) { return CardPassesFilter(card) && NameMatches(text, card); });
  }
  return nullptr;
}

ZnObject* ZnStack::FindCardByChunkId(uint32_t id) {
  if (cards_ == nullptr && !MakeFirstCard()) return nullptr;
  // The current card is tried first, without the filters and also by its alternative ids. This is
  // skipped during a group edit, when cards_ does not hold the stack's real cards. The search
  // below uses only the main id and respects the filters.
  if (edited_group_ == nullptr && current_card_ != nullptr &&
      (current_card_->GetId() == id || current_card_->HasAltId(id)))
    return current_card_;
  return ZnRingFirst(cards_, [&](ZnObject* card) { return card->GetId() == id && CardPassesFilter(card); });
}

ZnObject* ZnStack::FindCardByName(ZnNameRef name) { return FindCardByChunk(kZnOrdinalName, name, kZnObjectTypeCard); }

ZnObject* ZnStack::FindCardByIdCached(uint32_t id) {
  ZnObject* cached = FindCachedObject(id);
  // The cache is not limited to cards, so the type is checked before a hit is used.
  if (cached != nullptr && cached->GetType() == kZnObjectTypeCard) return cached;
  ZnObject* found = FindCardById(id);
  if (found != nullptr) CacheObject(found);
  return found;
}

// Neither the filters nor the current card play a part here, unlike in FindCardByChunkId.
ZnObject* ZnStack::FindOriginalCardById(uint32_t id) {
  return ZnRingFirst(cards_, [id](ZnObject* card) { return card->GetId() == id; });
}

// ---- Backgrounds -----------------------------------------------------------------------------

ZnObject* ZnStack::FindFirstBackground() {
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr) return nullptr;
  return card->FindControlByOrdinal(kZnChunkOrdinalFirst, kZnObjectTypeGroup, kZnLayerBackground);
}

ZnObject* ZnStack::StepBackground(bool forward) {
  ZnObject* from = FindFirstBackground();
  // The walk below ends only on meeting its starting group again. A group nested in another is not
  // in this ring, so starting from one would loop forever.
  if (from == nullptr || !ZnRingHolds(controls_, from)) return nullptr;
  for (ZnObject* control = Step(from, forward); control != from; control = Step(control, forward))
    if (control->GetType() == kZnObjectTypeGroup) return control;
  return nullptr;
}

// The index counts from 0, so callers take 1 off a number written in a script.
ZnObject* ZnStack::FindGroupByNumber(uint16_t index) {
  return FirstControlAnswer(controls_,
                            [&](ZnControl* control) { return control->FindByNumber(kZnObjectTypeGroup, index); });
}

ZnObject* ZnStack::FindBackgroundByOrdinal(uint32_t kind) {
  // A group being edited takes precedence over the first background of the current card.
  if (kind == kZnChunkOrdinalThis) return edited_group_ != nullptr ? edited_group_ : FindFirstBackground();
  if (kind == kZnChunkOrdinalNext || kind == kZnChunkOrdinalPrevious)
    return StepBackground(kind == kZnChunkOrdinalNext);
  return nullptr;
}

ZnObject* ZnStack::FindBackgroundByChunk(uint32_t kind, ZnNameRef text, uint32_t type) {
  if (type != kZnObjectTypeGroup) return nullptr;
  if (kind == kZnChunkOrdinalThis || kind == kZnChunkOrdinalNext || kind == kZnChunkOrdinalPrevious)
    return FindBackgroundByOrdinal(kind);
  if (IsNumberedOrdinal(kind)) return FindGroupByNumber(static_cast<uint16_t>(kind - kZnChunkOrdinalFirst));
  auto count_on_card = [this] {
    uint16_t on_card = 0;
    ZnCard* card = ZnCard::From(current_card_);
    if (card != nullptr) card->CountControls(kZnObjectTypeGroup, kZnLayerNone, nullptr, &on_card, false);
    return uint32_t{on_card};
  };
  uint32_t index = 0;
  if (ZnCountedOrdinalIndex(kind, count_on_card, &index)) return FindGroupByNumber(static_cast<uint16_t>(index));
  if (kind == kZnOrdinalId) {
    uint32_t id = 0;
    ZnObject* found = TextAsId(text, &id) ? FindBackgroundById(id) : nullptr;
    // During an edit controls_ holds the members of the group and not the group itself, so the
    // search above misses it and it is tried separately.
    return found != nullptr ? found : FindEditedGroup(kind, text);
  }
  if (kind == kZnOrdinalName && text != nullptr) {
    ZnObject* found = FindBackgroundByName(text);
    return found != nullptr ? found : FindEditedGroup(kind, text);
  }
  return nullptr;
}

ZnObject* ZnStack::FindEditedGroup(uint32_t kind, ZnNameRef text) {
  if (edited_group_ == nullptr || text == nullptr) return nullptr;
  uint32_t id = 0;
  if (kind == kZnOrdinalId)
    return TextAsId(text, &id) && edited_group_->GetId() == id ? edited_group_ : nullptr;
  if (kind == kZnOrdinalName) return NameMatches(text, edited_group_) ? edited_group_ : nullptr;
  return nullptr;
}

ZnObject* ZnStack::FindBackgroundById(uint32_t id) {
  return FirstControlAnswer(controls_,
                            [&](ZnControl* control) { return control->FindById(kZnObjectTypeGroup, id, false); });
}

ZnObject* ZnStack::FindBackgroundByName(ZnNameRef name) {
  if (name == nullptr) return nullptr;
  uint16_t number = 0;
  // As with cards, a numeric name is a position: "2" asks for index 1, and "0" finds nothing.
  if (TextAsNumber(name, &number)) return number == 0 ? nullptr : FindGroupByNumber(number - 1u);
  return FirstControlAnswer(controls_,
                            [&](ZnControl* control) { return control->FindByName(kZnObjectTypeGroup, name); });
}

// ---- Clips -------------------------------------------------------------------------------------

ZnObject* ZnStack::FindClipById(uint32_t type, uint32_t id) {
  ZnObject* clips = ClipsOf(this, type);
  return ZnRingFirst(clips, [id](ZnObject* clip) { return clip->GetId() == id; });
}

ZnObject* ZnStack::FindClipByName(uint32_t type, ZnNameRef name) {
  ZnObject* clips = ClipsOf(this, type);
  if (name == nullptr) return nullptr;
  uint16_t number = 0;
  if (TextAsNumber(name, &number)) {
    if (number == 0) return nullptr;
    // The number counts from 1, so it is lowered before the test: with 2, the first clip brings it
    // to 1 and the second to 0, which is the one returned.
    return ZnRingFirst(clips, [&](ZnObject*) { return --number == 0; });
  }
  return ZnRingFirst(clips, [&](ZnObject* clip) { return NameMatches(name, clip); });
}

ZnObject* ZnStack::FindClipByChunk(uint32_t kind, ZnNameRef text, uint32_t type) {
  if (type != kZnObjectTypeAudioClip && type != kZnObjectTypeVideoClip) return nullptr;
  if (kind == kZnOrdinalId) {
    uint32_t id = 0;
    return TextAsId(text, &id) ? FindClipById(type, id) : nullptr;
  }
  // Ids and names are settled first, so only ordinals reach the code below. An ordinal that yields
  // no index gives null.
  if (kind == kZnOrdinalName) return FindClipByName(type, text);
  uint32_t index = 0;
  if (IsNumberedOrdinal(kind)) {
    index = kind - kZnChunkOrdinalFirst;
  } else if (!ZnCountedOrdinalIndex(kind, [&] { return CountObjects(type, nullptr); }, &index)) {
    return nullptr;
  }
  ZnObject* clips = ClipsOf(this, type);
  // The index counts from 0, so it is tested before it is lowered: 0 returns the first clip. An
  // index past the end finds nothing.
  return ZnRingFirst(clips, [&](ZnObject*) { return index-- == 0; });
}
