// Finding text on the cards of a stack: the text is split into the words
// the find form looks for, and a card matches when its fields (or the one
// field a chunk names) hold every word. The search walks the cards from
// the current one without card messages and with errors suppressed; only
// the card of the match is entered with its messages.
#include <memory>
#include <new>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "model/rings.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kFindWhole = 2;
constexpr uint32_t kFindString = 5;

ZnObject* NextCard(ZnObject* card) { return static_cast<ZnObject*>(card->Next()); }

// The words of the text, as new references. Forms 2 (whole) and 5 (string)
// keep it whole; the others split it at white space, which a text of white
// space alone does not lose.
class FindWords {
 public:
  ~FindWords() {
    for (ZnStringRef word : words_) ZnValueRelease(word);
  }
  bool Split(ZnStringRef text, uint32_t form) {
    if (form == kFindWhole || form == kFindString) return Keep(text, 0, ZnStringGetLength(text));
    const uint32_t length = ZnStringGetLength(text);
    uint32_t at = 0;
    while (at < length) {
      while (at < length && IsSpaceAt(text, at)) at += UnitsAt(text, at);
      const uint32_t start = at;
      while (at < length && !IsSpaceAt(text, at)) at += UnitsAt(text, at);
      if (at > start && !Keep(text, start, at - start)) return false;
    }
    return words_.empty() ? Keep(text, 0, length) : true;
  }
  const std::vector<ZnStringRef>& Words() const { return words_; }

 private:
  static uint32_t UnitsAt(ZnStringRef text, uint32_t index) {
    return ZnStringGetCodepointAtIndex(text, index) > 0xFFFF ? 2 : 1;
  }
  static bool IsSpaceAt(ZnStringRef text, uint32_t index) {
    return ZnUnicodeIsWhitespace(ZnStringGetCodepointAtIndex(text, index));
  }
  bool Keep(ZnStringRef text, uint32_t start, uint32_t count) {
    ZnStringRef word = nullptr;
    if (!ZnStringCopySubstring(text, start, count, &word)) return false;
    words_.push_back(word);
    return true;
  }
  std::vector<ZnStringRef> words_;
};

// A field inside a group that keeps searches out, at any depth.
bool InSkippedGroup(ZnControl* field) {
  for (ZnObject* parent = field->GetParent(); parent != nullptr; parent = parent->GetParent()) {
    ZnGroup* group = ZnGroup::From(parent);
    if (group == nullptr) return false;
    if ((group->GetFlags() & kZnGroupFlagDontSearch) != 0) return true;
  }
  return false;
}

ZnField* FoundField() { return ZnField::From(Znfoundfield.Get()); }

void ClearFoundHighlight(ZnField* also) {
  if (ZnField* found = FoundField()) found->ClearFound();
  if (also != nullptr && also != FoundField()) also->ClearFound();
}

// The card's own search: its fields in number order (after a previous
// match, from the field that holds it), the first hit ending the walk.
bool CardHoldsWord(ZnCard* card, uint32_t form, uint32_t options, ZnStringRef word, bool continue_from_last) {
  if ((card->GetFlags() & kZnCardFlagDontSearch) != 0) return false;
  ZnField* previous = continue_from_last ? FoundField() : nullptr;
  bool reached = previous == nullptr;
  for (uint32_t number = 1; number <= 65535; ++number) {
    ZnField* field = ZnField::From(card->FindControlByNumber(kZnObjectTypeField, static_cast<uint16_t>(number), 0));
    if (field == nullptr) return false;
    if (!reached) {
      if (field != previous) continue;
      reached = true;
    }
    if (InSkippedGroup(field)) continue;
    if (field->FindText(form, options, card->GetId(), word, true, field == previous)) return true;
  }
  return false;
}

// Whether the current card holds every word: in its fields, or in the
// field the chunk names on it.
bool FindInCard(ZnStack* stack, ZnExecContext& context, uint32_t form, const std::vector<ZnStringRef>& words,
                       ZnChunk* chunk, bool first_search) {
  ZnCard* card = ZnCard::From(stack->GetCurrentCard());
  if (card == nullptr) return false;
  const uint32_t options = context.string_options;
  if (chunk == nullptr) {
    for (size_t i = 0; i < words.size(); ++i)
      if (!CardHoldsWord(card, form, options, words[i], i == 0 && first_search)) return false;
    return true;
  }
  Znerrorsuppressdepth += 1;
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  const bool resolved = chunk->ResolveObject(context, true, &object, &part);
  Znerrorsuppressdepth -= 1;
  if (!resolved) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusNormal;
    return false;
  }
  ZnField* field = ZnField::From(object);
  if (field == nullptr || (part != 0 && part != card->GetId())) return false;
  for (ZnStringRef word : words)
    if (!field->FindText(form, options, card->GetId(), word, true, first_search)) return false;
  return true;
}

}  // namespace

void ZnStack::Find(ZnExecContext& context, uint32_t form, ZnStringRef text, ZnChunk* field) {
  FindWords words;
  if (!words.Split(text, form) || cards_ == nullptr) {
    if (cards_ == nullptr) ZnResultSetToCString("not found");
    return;
  }
  ZnObjectRef held_stack;
  held_stack.Set(this);
  ZnObject* began = current_card_ != nullptr ? current_card_ : cards_;
  ZnObjectRef held_began;
  held_began.Set(began);
  ZnField* found_at_start = FoundField();
  ZnObjectRef held_found;
  held_found.Set(found_at_start);

  Znerrorsuppressdepth += 1;
  ZnObject* card = began;
  ZnObject* matched = nullptr;
  do {
    current_card_ = card;
    const bool first_search = card == began && found_at_start != nullptr;
    if (FindInCard(this, context, form, words.Words(), field, first_search)) {
      matched = card;
      break;
    }
    ClearFoundHighlight(ZnField::From(held_found.Get()));
    Znfoundfield.Set(nullptr);
    if (held_stack.Get() == nullptr || held_began.Get() == nullptr || card->GetParent() != this) break;
    card = NextCard(card);
  } while (card != began);
  Znerrorsuppressdepth -= 1;
  if (held_stack.Get() == nullptr) return;

  if (matched == nullptr) {
    current_card_ = ZnObject::From(held_began.Get()) != nullptr ? began : cards_;
    DirtyAll();
    ZnResultSetToCString("not found");
    return;
  }
  if (matched != began) {
    // Entered with its messages from the card the search began on; the
    // found field is kept aside meanwhile.
    current_card_ = began;
    ZnObjectRef found;
    found.Set(Znfoundfield.Get());
    Znfoundfield.Set(nullptr);
    SetCard(matched, true, false);
    Znfoundfield.Set(found.Get());
  }
  if (IsOpen()) DirtyAll();
  ZnResultSetToCString("");
}

void ZnStack::MarkCardsByFind(ZnExecContext& context, uint32_t form, ZnStringRef text, ZnChunk* field, bool mark) {
  ClearFoundHighlight(nullptr);
  FindWords words;
  if (!words.Split(text, form) || cards_ == nullptr) return;
  ZnObjectRef held_stack;
  held_stack.Set(this);
  ZnObjectRef held_current;
  held_current.Set(current_card_);
  // The cards are held by their handles: a field's search runs no script,
  // but a chunk's resolution may.
  uint32_t count = 0;
  ZnRingEach(cards_, [&](ZnObject*) { count += 1; });
  std::unique_ptr<ZnObjectRef[]> cards(new (std::nothrow) ZnObjectRef[count]);
  if (cards == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  uint32_t index = 0;
  ZnRingEach(cards_, [&](ZnObject* card) { cards[index++].Set(card); });
  Znerrorsuppressdepth += 1;
  for (uint32_t i = 0; i < count; ++i) {
    if (held_stack.Get() == nullptr) break;
    ZnCard* card = ZnCard::From(cards[i].Get());
    if (card == nullptr || card->GetParent() != this) continue;
    current_card_ = card;
    if (FindInCard(this, context, form, words.Words(), field, false)) {
      ClearFoundHighlight(nullptr);
      card->SetMarked(mark);
    }
  }
  Znerrorsuppressdepth -= 1;
  if (held_stack.Get() == nullptr) return;
  ZnObject* current = ZnObject::From(held_current.Get());
  current_card_ = current != nullptr && ZnRingHolds(cards_, current) ? current : cards_;
  ClearFoundHighlight(nullptr);
  Znfoundfield.Set(nullptr);
}
