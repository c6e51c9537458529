// Finding cards, controls, backgrounds, clips and stacks for script
// references, through the lookups of the stacks, cards and groups.
#include "access/object_finds.h"

#include <cstdio>

#include "engine/engine_globals.h"
#include "engine/number_parse.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/dispatch.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"

namespace {

// The kind and text that the lookups of the stacks, cards and groups take
// for a key: the ordinal itself, or 27 with the id as text, or 28 with the
// name (which selects by number when it is one).
class ChunkKey {
 public:
  explicit ChunkKey(const ZnObjectKey& key) : kind_(key.selector), text_(key.name) {
    if (key.selector != kZnChunkSelectorById) return;
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%u", key.id);
    if (ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(digits), static_cast<uint32_t>(length),
                                    &made_))
      text_ = made_;
    else
      ZnExecDropPendingError();
  }
  ~ChunkKey() {
    if (made_ != nullptr) ZnValueRelease(made_);
  }
  ChunkKey(const ChunkKey&) = delete;
  ChunkKey& operator=(const ChunkKey&) = delete;

  uint32_t Kind() const { return kind_; }
  ZnNameRef Text() const { return text_; }
  // An id key whose text could not be made finds nothing.
  bool IsUsable() const { return kind_ != kZnChunkSelectorById || text_ != nullptr; }

 private:
  uint32_t kind_;
  ZnNameRef text_;
  ZnNameRef made_ = nullptr;
};

// The largest id whose decimal text the card's lookup reads back as that
// id (it reads a signed 32-bit number).
constexpr uint32_t kLargestIdReadFromText = 0x7FFFFFFF;

bool IsNamed(const ZnObjectKey& key, const char* name) {
  return key.selector == kZnChunkSelectorExpression && key.name != nullptr &&
         ZnStringIsEqualToCString(ZnNameGetString(key.name), name, kZnStringOptionExact);
}

// The card filters of a stack for one lookup: those asked for are set on
// construction and off again when it goes, whatever the lookup found.
class CardFilters {
 public:
  CardFilters(ZnStack* stack, bool marked, ZnObject* background)
      : stack_(stack), marked_(marked), background_(background != nullptr) {
    if (marked_) stack_->SetMarkedCardsOnly();
    if (background_) stack_->SetBackgroundFilter(background);
  }
  ~CardFilters() {
    if (marked_) stack_->ClearMarkedCardsOnly();
    if (background_) stack_->ClearBackgroundFilter();
  }
  CardFilters(const CardFilters&) = delete;
  CardFilters& operator=(const CardFilters&) = delete;

 private:
  ZnStack* stack_;
  bool marked_;
  bool background_;
};

}  // namespace

// The text is the whole content of a stack file: it holds the legacy
// header's mark anywhere, or it is longer than 8 characters and begins
// with the binary format's tag.
bool ZnIsStackText(ZnStringRef text) {
  ZnStringRef mark = ZnSTR("# Orbatine ");
  if (ZnStringContains(text, mark, kZnStringOptionExact)) return true;
  return ZnStringGetLength(text) > 8 && ZnStringBeginsWithCString(text, "QUOR", kZnStringOptionExact);
}

// The stack read from a stack file's whole text, or null.
ZnStack* ZnBuildStackFromText(ZnStringRef text) {
  ZnDispatch* dispatcher = ZnDispatch::Get();
  ZnNativeChar* bytes = nullptr;
  uint32_t count = 0;
  if (dispatcher == nullptr || !ZnStringConvertToNative(text, &bytes, &count)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnSystemFileHandle* handle = nullptr;
  ZnStack* stack = nullptr;
  if (ZnSHandleCreateForData(bytes, count, &handle)) {
    if (dispatcher->ReadStackFromStream(nullptr, nullptr, handle, &stack) != kZnDispatchOk) stack = nullptr;
    ZnSHandleClose(handle);
  }
  ZnMemoryDeallocate(bytes);
  return stack;
}

ZnObject* ZnFindStack(ZnObject* stack, const ZnObjectKey& key, bool substack_only) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  if (substack_only) {
    // A substack of this very stack.
    return ZnRingFirst(from->GetSubstacks(), [&key](ZnStack* substack) {
      return key.selector == kZnChunkSelectorById ? substack->HasAltId(key.id)
                                                   : substack->MatchesStackName(key.name);
    });
  }
  if (key.selector == kZnChunkSelectorById) return from->FindStackById(key.id);
  return from->FindStackByName(key.name);
}

ZnObject* ZnFindThisCard(ZnObject* object) {
  const uint32_t type = object->GetType();
  if (type == kZnObjectTypeCard || type == kZnObjectTypeGroup) return object;
  if (type != kZnObjectTypeStack) return nullptr;
  ZnStack* stack = static_cast<ZnStack*>(object);
  // A stack with cards answers as the chunk lookup of "this card" does,
  // without its other kinds; one without makes its first card there.
  ZnObject* cards = stack->GetCards();
  if (cards == nullptr) return stack->FindCardByChunk(kZnChunkOrdinalThis, nullptr, kZnObjectTypeCard);
  ZnObject* current = stack->GetCurrentCard();
  return current != nullptr ? current : cards;
}

ZnObject* ZnFindCard(ZnObject* stack, const ZnObjectKey& key, bool marked, ZnObject* background) {
  if (key.selector == kZnChunkOrdinalRecent)
    return Znrecentcards == nullptr ? nullptr : Znrecentcards->GetRelative(-1);
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  if (IsNamed(key, "window")) return ZnFindThisCard(from);
  // An id the card's lookup would read back from its text is given as the
  // number it is.
  if (key.selector == kZnChunkSelectorById && key.id <= kLargestIdReadFromText) {
    CardFilters filters(from, marked, background);
    return from->FindCardByChunkId(key.id);
  }
  ChunkKey chunk(key);
  if (!chunk.IsUsable()) return nullptr;
  CardFilters filters(from, marked, background);
  return from->FindCardByChunk(chunk.Kind(), chunk.Text(), kZnObjectTypeCard);
}

ZnObject* ZnFindBackground(ZnObject* stack, const ZnObjectKey& key) {
  ZnStack* from = ZnStack::From(stack);
  ChunkKey chunk(key);
  if (from == nullptr || !chunk.IsUsable()) return nullptr;
  return from->FindBackgroundByChunk(chunk.Kind(), chunk.Text(), kZnObjectTypeGroup);
}

ZnObject* ZnFindClip(ZnObject* stack, uint32_t type, const ZnObjectKey& key) {
  ZnStack* from = ZnStack::From(stack);
  ChunkKey chunk(key);
  if (from == nullptr || !chunk.IsUsable()) return nullptr;
  ZnObject* found = from->FindClipByChunk(chunk.Kind(), chunk.Text(), type);
  // A clip's id is also looked for in every loaded stack.
  if (found == nullptr && key.selector == kZnChunkSelectorById) found = from->FindObjectById(type, key.id);
  return found;
}

ZnObject* ZnFindControl(ZnObject* container, uint32_t type, uint32_t layer, const ZnObjectKey& key, bool whole_stack) {
  ZnObject* found = nullptr;
  if (ZnCard* card = ZnCard::From(container)) {
    // An id the card's lookup would read back from its text is given as
    // the number it is; its text is made only when an edited group is
    // looked for by it.
    bool id_at_hand = key.selector == kZnChunkSelectorById && key.id <= kLargestIdReadFromText;
    if (id_at_hand) found = card->FindControlByChunkId(key.id, type, layer);
    if (!id_at_hand || (found == nullptr && type == kZnObjectTypeGroup)) {
      ChunkKey chunk(key);
      if (!chunk.IsUsable()) return nullptr;
      if (!id_at_hand) found = card->FindControlByChunk(chunk.Kind(), chunk.Text(), type, layer);
      if (found == nullptr && type == kZnObjectTypeGroup) {
        ZnStack* stack = ZnStack::From(card->GetStackObject());
        if (stack != nullptr && stack->GetCurrentCard() == card)
          found = stack->FindEditedGroup(chunk.Kind(), chunk.Text());
      }
    }
  } else if (ZnGroup* group = ZnGroup::From(container)) {
    if (key.selector == kZnChunkSelectorById) {
      found = group->FindControlById(key.id, type);
    } else if (key.selector == kZnChunkSelectorExpression) {
      found = key.name == nullptr ? nullptr : group->FindControlByName(key.name, type);
    } else {
      found = group->FindControlByOrdinal(key.selector, type);
    }
  }
  if (found == nullptr && whole_stack && key.selector == kZnChunkSelectorById) {
    ZnStack* stack = ZnStack::From(container->GetStackObject());
    if (stack != nullptr) found = stack->FindControlById(type, key.id, true);
  }
  return found;
}

ZnObject* ZnFindStackFromText(ZnStringRef text, bool* r_stack_file) {
  *r_stack_file = ZnIsStackText(text);
  if (*r_stack_file) return ZnBuildStackFromText(text);
  ZnStack* from = ZnStack::From(Zndefaultstack.Get());
  if (from == nullptr) return nullptr;
  int32_t id = 0;
  if (ZnUtilStringToInt32(text, &id) && id > 0) {
    ZnStack* found = from->FindStackById(static_cast<uint32_t>(id));
    if (found != nullptr) return found;
  }
  return from->FindStackByString(text);
}
