// Chunk cursors: a few remembered chunk starts, each for one text and key.
#include "chunks/chunk_cursor.h"

#include "foundation/foundation.h"

namespace {

// A loop reads chunks of one or two texts at a time (word j of line i of a
// text holds one cursor per level).
constexpr uint32_t kSlotCount = 4;

struct Slot {
  // Not retained: the text's unchanged mark says whether the slot still
  // holds (a text that went and a new one in its cell has no mark until a
  // cursor is remembered for it, which first clears the slots of its cell).
  ZnStringRef text = nullptr;
  uint32_t type = 0;
  // Retained.
  ZnStringRef delimiter = nullptr;
  uint32_t options = 0;
  uint32_t region_start = 0;
  uint32_t region_end = 0;
  uint32_t skip = 0;
  uint32_t start = 0;
};

Slot s_slots[kSlotCount];
uint32_t s_next = 0;

bool SameDelimiter(ZnStringRef left, ZnStringRef right) {
  if (left == right) return true;
  return left != nullptr && right != nullptr && ZnStringIsEqualTo(left, right, kZnStringOptionExact);
}

bool Holds(const Slot& slot, const ZnChunkCursorKey& key) {
  return slot.text == key.text && slot.type == key.type && slot.options == key.options &&
         slot.region_start == key.region_start && slot.region_end == key.region_end &&
         SameDelimiter(slot.delimiter, key.delimiter);
}

void Clear(Slot& slot) {
  ZnValueRelease(slot.delimiter);
  slot = Slot();
}

}  // namespace

bool ZnChunkCursorFind(const ZnChunkCursorKey& key, uint32_t wanted, uint32_t* r_skip, uint32_t* r_start) {
  if (!ZnStringHasUnchangedMark(key.text)) return false;
  for (const Slot& slot : s_slots) {
    if (slot.skip <= wanted && Holds(slot, key)) {
      *r_skip = slot.skip;
      *r_start = slot.start;
      return true;
    }
  }
  return false;
}

void ZnChunkCursorRemember(const ZnChunkCursorKey& key, uint32_t skip, uint32_t start) {
  if (!ZnStringHasUnchangedMark(key.text)) {
    // A new or edited text: what was remembered for its cell no longer holds.
    for (Slot& slot : s_slots)
      if (slot.text == key.text) Clear(slot);
    ZnStringSetUnchangedMark(key.text);
  }
  Slot* chosen = nullptr;
  for (Slot& slot : s_slots)
    if (chosen == nullptr && Holds(slot, key)) chosen = &slot;
  if (chosen == nullptr) {
    chosen = &s_slots[s_next];
    s_next = (s_next + 1) % kSlotCount;
    // The new delimiter is held before the old one goes (they may be one).
    if (key.delimiter != nullptr) ZnValueRetain(key.delimiter);
    Clear(*chosen);
    chosen->text = key.text;
    chosen->type = key.type;
    chosen->delimiter = key.delimiter;
    chosen->options = key.options;
    chosen->region_start = key.region_start;
    chosen->region_end = key.region_end;
  }
  chosen->skip = skip;
  chosen->start = start;
}

void ZnChunkCursorsReset() {
  for (Slot& slot : s_slots) Clear(slot);
  s_next = 0;
}
