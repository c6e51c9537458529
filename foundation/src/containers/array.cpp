// Arrays: name keys to values in an open-addressing table with linear
// probing. A mutable array either owns its table or, after a copy, shares the
// table of an immutable array (indirect) until its first write.
//
// A key whose text is the decimal form of a signed 32-bit number (an index
// key, ZnArrayIndexOfText) is kept in its slot as the number, tagged, with
// no name: loops over numbered elements make no names. It hashes as its name
// would, so the table order is the same either way; iteration makes the name
// when it hands the key out and keeps it in the slot.
//
// A new key given as a short text of ASCII characters is kept in its slot
// as that text, tagged, with no name either (inline key): counting words or
// codes makes no names. It too hashes as its name would, and iteration names
// it as it names an index key.
//
// An array whose keys are all index keys, stored in rising order from its
// first key with none removed (a run: 1, 2, 3 ... as a loop fills it), keeps
// them as a plain list of slots in that order: an index is found by its
// offset from the first, in memory that a loop walks in order. Whatever
// needs the table's order (iteration, the description, another kind of key,
// a removal) first builds the table by storing the run's keys in order,
// which is the very table that those stores would have made.
#include <cstdlib>
#include <cstring>

#include "array_private.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "string/string_private.h"
#include "value/name_private.h"
#include "value/number_private.h"
#include "value/value_private.h"

ZnArrayRef kZnEmptyArray = nullptr;

namespace {

// Flag bits of the array cell.
constexpr uint32_t kZnArrayCapacityIndexMask = 0x3F;
constexpr uint32_t kZnArrayFlagMutable = 1u << 6;
constexpr uint32_t kZnArrayFlagIndirect = 1u << 7;
constexpr uint32_t kZnArrayFlagCaseSensitive = 1u << 8;
constexpr uint32_t kZnArrayFlagFormSensitive = 1u << 9;
constexpr uint32_t kZnArraySensitivityFlags = kZnArrayFlagCaseSensitive | kZnArrayFlagFormSensitive;
constexpr uint32_t kZnHashTableSizeCount = 40;
// Set on the cell that holds a table with names of index keys in it (made
// by iteration): index lookups then look at name slots too. It travels with
// the table.
constexpr uint32_t kZnArrayFlagIndexNames = 1u << 10;
// Set on the cell whose table may hold a value that freezing would change
// (anything but an immutable string): making the array immutable then
// visits the values. It travels with the table.
constexpr uint32_t kZnArrayFlagUnfrozenValues = 1u << 11;
// Set on the cell whose slots are a run (the capacity index is then 0). It
// travels with the table.
constexpr uint32_t kZnArrayFlagRun = 1u << 12;
constexpr uint32_t kZnArrayTableFlags =
    kZnArrayCapacityIndexMask | kZnArrayFlagIndexNames | kZnArrayFlagUnfrozenValues | kZnArrayFlagRun;
// The slots a new run starts with; it doubles as it fills.
constexpr uint32_t kZnArrayRunFirstCapacity = 8;

// A slot's key: a name, or an index key tagged in the low bit (names are
// aligned cells, so their low bit is clear). A name's word also carries 15
// bits of its hash above the 48 bits of the address, with bit 63 set, so
// that a probe passes a slot of another name without reading that name:
// names that can match share their hash. An address that needs more than
// 48 bits goes untagged and is always read.
using ZnArrayKeyWord = uintptr_t;
constexpr unsigned kZnArrayTagShift = 48;
constexpr ZnArrayKeyWord kZnArrayAddressMask = (ZnArrayKeyWord{1} << kZnArrayTagShift) - 1;

struct ZnArraySlot {
  ZnArrayKeyWord key;
  // Null: empty slot. All ones (with a null key): deleted slot.
  ZnValueRef value;
};

const ZnValueRef kZnArrayDeletedValue = reinterpret_cast<ZnValueRef>(~static_cast<uintptr_t>(0));

inline bool ZnArraySlotIsLive(const ZnArraySlot& slot) {
  return slot.value != nullptr && slot.value != kZnArrayDeletedValue;
}

// Whether freezing leaves the value as it is without looking: an immutable
// string, the common element, is its own immutable copy.
inline bool ZnArrayValueIsFrozenString(ZnValueRef value) {
  return ZnValueTypeCodeOf(value) == kZnValueTypeCodeString && (value->flags & kZnStringFlagMutable) == 0;
}

inline bool ZnArrayWordIsIndex(ZnArrayKeyWord word) { return (word & 1) != 0; }
// Names are cells, aligned to 16 bytes: the two low bits of their word are
// clear.
inline bool ZnArrayWordIsName(ZnArrayKeyWord word) { return (word & 3) == 0; }
inline bool ZnArrayWordIsInline(ZnArrayKeyWord word) { return (word & 3) == 2; }

// An inline key's word: the tag 2 in bits 0-1, the length (1 to 7) in bits
// 2-4, the characters (7 bits each) from bit 5, and the top 10 bits of the
// text's hash from bit 54, so that a probe passes most other keys without
// looking at their texts.
constexpr uint32_t kZnArrayInlineTextMaximum = 7;
constexpr unsigned kZnArrayInlineHashShift = 54;
constexpr ZnArrayKeyWord kZnArrayInlineTextMask = (ZnArrayKeyWord{1} << kZnArrayInlineHashShift) - 1;

// The word of an inline key without its hash bits: 0 when the text cannot
// be held inline (empty, longer than 7, or not all ASCII).
inline ZnArrayKeyWord ZnArrayInlineTextBits(const ZnNativeChar* chars, uint32_t length) {
  if (length == 0 || length > kZnArrayInlineTextMaximum) return 0;
  ZnArrayKeyWord bits = 2 | (ZnArrayKeyWord{length} << 2);
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t c = static_cast<uint8_t>(chars[i]);
    if (c >= 0x80) return 0;
    bits |= ZnArrayKeyWord{c} << (5 + 7 * i);
  }
  return bits;
}
inline ZnArrayKeyWord ZnArrayInlineWord(ZnArrayKeyWord text_bits, uint32_t hash) {
  return text_bits | (ZnArrayKeyWord{hash >> (32 - (64 - kZnArrayInlineHashShift))} << kZnArrayInlineHashShift);
}
inline bool ZnArrayInlineHashMayMatch(ZnArrayKeyWord word, uint32_t hash) {
  return (word >> kZnArrayInlineHashShift) == (hash >> (32 - (64 - kZnArrayInlineHashShift)));
}
// The text of an inline key, into at least kZnArrayInlineTextMaximum
// characters; its length.
inline uint32_t ZnArrayInlineText(ZnArrayKeyWord word, ZnNativeChar* r_chars) {
  uint32_t length = static_cast<uint32_t>((word >> 2) & 7);
  for (uint32_t i = 0; i < length; ++i) r_chars[i] = static_cast<ZnNativeChar>((word >> (5 + 7 * i)) & 0x7F);
  return length;
}
inline uint32_t ZnArrayHashOfInlineWord(ZnArrayKeyWord word) {
  ZnNativeChar chars[kZnArrayInlineTextMaximum];
  uint32_t length = ZnArrayInlineText(word, chars);
  return ZnStringHashNativeChars(chars, length, kZnStringOptionCaselessNormalized);
}
// An index key's word: the index above the tag bit and, above both, all but
// the lowest bit of the index's hash (that bit follows from the digits), so
// that a table regrows without hashing the text of every index again.
static_assert(sizeof(ZnArrayKeyWord) == 8, "an index key's word holds the index and 31 bits of its hash");
constexpr unsigned kZnArrayIndexHashShift = 33;
inline ZnArrayKeyWord ZnArrayWordOfIndex(int32_t index, uint32_t hash) {
  return (ZnArrayKeyWord{hash >> 1} << kZnArrayIndexHashShift) |
         (static_cast<ZnArrayKeyWord>(static_cast<uint32_t>(index)) << 1) | 1;
}
inline int32_t ZnArrayIndexOfWord(ZnArrayKeyWord word) { return static_cast<int32_t>(static_cast<uint32_t>(word >> 1)); }
inline uint32_t ZnArrayHashOfIndexWord(ZnArrayKeyWord word) {
  return (static_cast<uint32_t>(word >> kZnArrayIndexHashShift) << 1) |
         ZnArrayIndexTextHashLowBit(ZnArrayIndexOfWord(word));
}
inline ZnNameRef ZnArrayNameOfWord(ZnArrayKeyWord word) {
  return reinterpret_cast<ZnNameRef>(word & kZnArrayAddressMask);
}
inline ZnArrayKeyWord ZnArrayWordOfName(ZnNameRef name) {
  ZnArrayKeyWord address = reinterpret_cast<ZnArrayKeyWord>(name);
  if ((address & ~kZnArrayAddressMask) != 0) return address;
  ZnArrayKeyWord tag = 0x8000 | (ZnNameGetHash(name) >> 17);
  return address | (tag << kZnArrayTagShift);
}
// Whether two name words may belong to one group (untagged words may).
inline bool ZnArrayTagsMayMatch(ZnArrayKeyWord left, ZnArrayKeyWord right) {
  ZnArrayKeyWord both = left & right;
  return (both >> 63) == 0 || (left >> kZnArrayTagShift) == (right >> kZnArrayTagShift);
}

inline void ZnArrayReleaseKey(ZnArrayKeyWord word) {
  if (ZnArrayWordIsName(word)) ZnValueRelease(ZnArrayNameOfWord(word));
}
inline void ZnArrayRetainKey(ZnArrayKeyWord word) {
  if (ZnArrayWordIsName(word)) ZnValueRetain(ZnArrayNameOfWord(word));
}

// A key being looked up: an index key (from a number or from a name of an
// index text) or any other name.
struct ZnArrayKey {
  // The form a slot holds it in (for a text key: its inline word, or its
  // hash tag alone when it cannot be inline).
  ZnArrayKeyWord word;
  uint32_t hash;
  bool is_index;
  int32_t index;
  // A text key: the hash tag that the word of its name would carry.
  ZnArrayKeyWord name_tag = 0;
  // A text key: the text whose name is the key, looked up without making
  // the name. A string (text), or native characters (text_chars alone);
  // text_chars are also those of a native string.
  bool is_text = false;
  ZnStringRef text = nullptr;
  const ZnNativeChar* text_chars = nullptr;
  uint32_t text_length = 0;
};

inline ZnArrayKey ZnArrayKeyOfIndex(int32_t index) {
  const uint32_t hash = ZnArrayIndexHash(index);
  return {ZnArrayWordOfIndex(index, hash), hash, true, index};
}

inline ZnArrayKey ZnArrayKeyOfName(ZnNameRef name) {
  if (ZnNameIsIndex(name))
    return {ZnArrayWordOfIndex(ZnNameGetIndex(name), ZnArrayIndexHash(ZnNameGetIndex(name))), ZnNameGetHash(name),
            true, ZnNameGetIndex(name)};
  return {ZnArrayWordOfName(name), ZnNameGetHash(name), false, 0};
}

// The text of a text key, without its hash yet.
inline ZnArrayKey ZnArrayTextOnly(ZnStringRef text) {
  ZnArrayKey key = {0, 0, false, 0};
  key.is_text = true;
  key.text = text;
  const ZnStringCell* cell = ZnStringResolved(text);
  key.text_length = ZnStringCellLength(cell);
  if (ZnStringCellIsNative(cell)) key.text_chars = cell->native_chars;
  return key;
}

inline ZnArrayKey ZnArrayCharsOnly(const ZnNativeChar* chars, uint32_t count) {
  ZnArrayKey key = {0, 0, false, 0};
  key.is_text = true;
  key.text_chars = chars;
  key.text_length = count;
  return key;
}

// A text key with its hash: the key of the text's name, the name unmade. An
// index text is its index.
inline ZnArrayKey ZnArrayHashedText(const ZnArrayKey& text) {
  int32_t index = 0;
  bool is_index = text.text_chars != nullptr ? ZnArrayIndexOfNativeChars(text.text_chars, text.text_length, &index)
                                             : ZnArrayIndexOfText(text.text, &index);
  if (is_index) return ZnArrayKeyOfIndex(index);
  ZnArrayKey key = text;
  key.hash = text.text_chars != nullptr
                 ? ZnStringHashNativeChars(text.text_chars, text.text_length, kZnStringOptionCaselessNormalized)
                 : ZnStringHash(text.text, kZnStringOptionCaselessNormalized);
  key.name_tag = ZnArrayKeyWord{0x8000 | (key.hash >> 17)} << kZnArrayTagShift;
  ZnArrayKeyWord inline_bits =
      text.text_chars != nullptr ? ZnArrayInlineTextBits(text.text_chars, text.text_length) : 0;
  key.word = inline_bits != 0 ? ZnArrayInlineWord(inline_bits, key.hash) : key.name_tag;
  return key;
}

// The key of a live slot that holds an index or a name, as a lookup key.
inline ZnArrayKey ZnArrayKeyOfWord(ZnArrayKeyWord word) {
  return ZnArrayWordIsIndex(word) ? ZnArrayKey{word, ZnArrayHashOfIndexWord(word), true, ZnArrayIndexOfWord(word)}
                                  : ZnArrayKeyOfName(ZnArrayNameOfWord(word));
}

// The hash of a slot's key: an index's is kept in its word.
inline uint32_t ZnArrayHashOfWord(ZnArrayKeyWord word) {
  if (ZnArrayWordIsName(word)) return ZnNameGetHash(ZnArrayNameOfWord(word));
  return ZnArrayWordIsIndex(word) ? ZnArrayHashOfIndexWord(word) : ZnArrayHashOfInlineWord(word);
}

struct ZnArrayCell : ZnValue {
  union {
    // Direct array: the slot array (null while the capacity is 0).
    ZnArraySlot* slots;
    // Indirect array: the immutable array whose table it shares (owned).
    ZnArrayCell* target;
  };
  // Direct array: the number of live keys.
  uint32_t count;
  // One more than the slot the last lookup found (0: none). A statement
  // that reads an element and then stores it ("add 1 to a[k]") finds the
  // slot at once the second time. It is only a hint: a slot counts only
  // while it still holds the very same key.
  mutable uint32_t last_found;
  // A run: the index of its first slot, and the slots allocated.
  int32_t run_first;
  uint32_t run_capacity;
};

inline ZnArrayCell* ZnArrayCellOf(ZnArrayRef array) { return static_cast<ZnArrayCell*>(array); }
inline bool ZnArrayCellIsMutable(const ZnArrayCell* cell) { return (cell->flags & kZnArrayFlagMutable) != 0; }
inline bool ZnArrayCellIsIndirect(const ZnArrayCell* cell) { return (cell->flags & kZnArrayFlagIndirect) != 0; }
inline ZnArrayCell* ZnArrayResolved(ZnArrayRef array) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  return ZnArrayCellIsIndirect(cell) ? cell->target : cell;
}
inline bool ZnArrayCellIsRun(const ZnArrayCell* cell) { return (cell->flags & kZnArrayFlagRun) != 0; }
inline uint32_t ZnArrayCapacityIndex(const ZnArrayCell* cell) { return cell->flags & kZnArrayCapacityIndexMask; }
inline uint32_t ZnArrayCellCapacity(const ZnArrayCell* cell) {
  return kZnHashTableCapacities[ZnArrayCapacityIndex(cell)];
}
inline void ZnArraySetCapacityIndex(ZnArrayCell* cell, uint32_t index) {
  cell->flags = (cell->flags & ~kZnArrayCapacityIndexMask) | index;
}
// The number of slots a visit in no particular order walks: a run's
// entries, or the whole table.
inline uint32_t ZnArraySlotSpan(const ZnArrayCell* cell) {
  return ZnArrayCellIsRun(cell) ? cell->count : ZnArrayCellCapacity(cell);
}
// The offset of an index key in a run (count or more: not in it).
inline uint32_t ZnArrayRunOffset(const ZnArrayCell* cell, int32_t index) {
  return static_cast<uint32_t>(index) - static_cast<uint32_t>(cell->run_first);
}
// Every value written into a slot of a direct table passes here.
inline ZnValueRef ZnArrayNoteValue(ZnArrayCell* cell, ZnValueRef value) {
  if (!ZnArrayValueIsFrozenString(value)) cell->flags |= kZnArrayFlagUnfrozenValues;
  return value;
}

// The result of a lookup: the slot of the key when found; otherwise the slot
// where it would go (null when the table has no room).
struct ZnArrayLookup {
  bool found;
  ZnArraySlot* slot;
};

// Whether the name is the text's name or matches it under the
// sensitivities, as ZnNameIsEqualToWithSensitivity compares names: the
// same text, or texts equal under the option that the sensitivities leave.
inline bool ZnArrayNameMatchesText(ZnNameRef name, const ZnArrayKey& key, bool case_sensitive, bool form_sensitive) {
  const ZnNameCell* cell = ZnNameCellOf(name);
  if (key.text_chars != nullptr && key.text_length <= kZnNameShortTextMaximum && cell->short_length != 0) {
    if (cell->short_length == key.text_length + 1 &&
        std::memcmp(cell->short_text, key.text_chars, key.text_length) == 0)
      return true;
    // Different native spellings differ unless case is ignored.
    if (case_sensitive) return false;
  }
  uint32_t option = case_sensitive ? (form_sensitive ? kZnStringOptionExact : kZnStringOptionNormalized)
                                   : (form_sensitive ? kZnStringOptionCaseless : kZnStringOptionCaselessNormalized);
  if (key.text != nullptr) return ZnStringIsEqualTo(cell->string, key.text, option);
  return ZnStringIsEqualToNativeChars(cell->string, key.text_chars, key.text_length, option);
}

// Whether the text of an inline key matches a text or name key under the
// sensitivities, as the names of the two texts would match.
bool ZnArrayInlineMatches(ZnArrayKeyWord slot_key, const ZnArrayKey& key, bool case_sensitive, bool form_sensitive) {
  ZnNativeChar chars[kZnArrayInlineTextMaximum];
  uint32_t length = ZnArrayInlineText(slot_key, chars);
  uint32_t option = case_sensitive ? (form_sensitive ? kZnStringOptionExact : kZnStringOptionNormalized)
                                   : (form_sensitive ? kZnStringOptionCaseless : kZnStringOptionCaselessNormalized);
  if (!key.is_text)
    return ZnStringIsEqualToNativeChars(ZnNameGetString(ZnArrayNameOfWord(key.word)), chars, length, option);
  if (key.text != nullptr) return ZnStringIsEqualToNativeChars(key.text, chars, length, option);
  return ZnNativeCharsAreEqual(chars, length, key.text_chars, key.text_length, option);
}

// Whether a live slot holds the key. An index key is the same key as the
// name of its text, and equals no other key; other names and texts compare
// under the sensitivities. An inline key is never an index text.
inline bool ZnArraySlotMatches(const ZnArrayCell* cell, ZnArrayKeyWord slot_key, const ZnArrayKey& key,
                               bool case_sensitive, bool form_sensitive) {
  if (slot_key == key.word) return true;
  if (!ZnArrayWordIsName(slot_key)) {
    if (ZnArrayWordIsIndex(slot_key) || key.is_index || !ZnArrayInlineHashMayMatch(slot_key, key.hash)) return false;
    // Two inline words of one text are the same word.
    if (ZnArrayWordIsInline(key.word) && case_sensitive) return false;
    return ZnArrayInlineMatches(slot_key, key, case_sensitive, form_sensitive);
  }
  ZnNameRef name = ZnArrayNameOfWord(slot_key);
  if (key.is_index)
    return (cell->flags & kZnArrayFlagIndexNames) != 0 && ZnNameIsIndex(name) && ZnNameGetIndex(name) == key.index;
  if (!ZnArrayTagsMayMatch(slot_key, key.is_text ? key.name_tag : key.word)) return false;
  if (key.is_text) return ZnArrayNameMatchesText(name, key, case_sensitive, form_sensitive);
  return ZnNameIsEqualToWithSensitivity(name, ZnArrayNameOfWord(key.word), case_sensitive, form_sensitive);
}

// Lookup in a direct table. The key hash is the name's stored caseless hash
// (for an index key, the hash its name would have), so every spelling of a
// key starts at the same slot. The insertion slot is the empty slot that
// ends the probe even when a deleted slot came before it; a deleted slot is
// used only when the whole table was probed.
//
// A run holds only the index keys from its first on: any other key is not
// in it, and has no slot until the table is built.
ZnArrayLookup ZnArrayFind(const ZnArrayCell* cell, bool case_sensitive, const ZnArrayKey& key) {
  uint32_t capacity = ZnArrayCellCapacity(cell);
  if (capacity == 0 || cell->slots == nullptr) {
    // A run's capacity index is 0.
    if (ZnArrayCellIsRun(cell)) {
      uint32_t offset = ZnArrayRunOffset(cell, key.index);
      if (key.is_index && offset < cell->count) return {true, &cell->slots[offset]};
    }
    return {false, nullptr};
  }
  bool form_sensitive = (cell->flags & kZnArrayFlagFormSensitive) != 0;
  if (cell->last_found != 0 && cell->last_found <= capacity) {
    ZnArraySlot* hinted = &cell->slots[cell->last_found - 1];
    if (ZnArraySlotIsLive(*hinted) &&
        (hinted->key == key.word ||
         (key.is_text && ZnArraySlotMatches(cell, hinted->key, key, case_sensitive, form_sensitive))))
      return {true, hinted};
  }
  uint32_t index = ZnHashTableSlotOf(key.hash, ZnArrayCapacityIndex(cell));
  ZnArraySlot* first_deleted = nullptr;
  for (uint32_t probe = 0; probe < capacity; ++probe) {
    ZnArraySlot* slot = &cell->slots[index];
    if (slot->value == nullptr) return {false, slot};
    if (slot->value == kZnArrayDeletedValue) {
      if (first_deleted == nullptr) first_deleted = slot;
    } else if (ZnArraySlotMatches(cell, slot->key, key, case_sensitive, form_sensitive)) {
      cell->last_found = index + 1;
      return {true, slot};
    }
    if (++index == capacity) index = 0;
  }
  return {false, first_deleted};
}

// Asks the processor to fetch the memory that is about to be read or
// written; a hint only, which changes no result.
inline void ZnArrayPrefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Places a live slot in a fresh table (no deleted slots, no equal keys), at
// the first empty slot from its start.
void ZnArrayPlace(ZnArraySlot* slots, uint32_t capacity, const ZnArraySlot& slot, uint32_t start) {
  uint32_t index = start;
  while (slots[index].value != nullptr) {
    if (++index == capacity) index = 0;
  }
  slots[index] = slot;
}

// Moves the live slots of a table into a fresh one, in table order. The
// start slots of the next few are fetched ahead: a large table's slots are
// met in no order of memory.
void ZnArrayPlaceAll(const ZnArraySlot* old_slots, uint32_t old_capacity, ZnArraySlot* slots,
                     uint32_t capacity_index) {
  const uint32_t capacity = kZnHashTableCapacities[capacity_index];
  constexpr uint32_t kAhead = 8;
  struct Pending {
    const ZnArraySlot* slot;
    uint32_t start;
  };
  Pending ring[kAhead];
  uint32_t first = 0, count = 0;
  for (uint32_t i = 0; i < old_capacity; ++i) {
    if (!ZnArraySlotIsLive(old_slots[i])) continue;
    uint32_t start = ZnHashTableSlotOf(ZnArrayHashOfWord(old_slots[i].key), capacity_index);
    ZnArrayPrefetch(&slots[start]);
    if (count == kAhead) {
      ZnArrayPlace(slots, capacity, *ring[first].slot, ring[first].start);
      first = (first + 1) % kAhead;
      --count;
    }
    ring[(first + count) % kAhead] = {&old_slots[i], start};
    ++count;
  }
  for (; count > 0; --count, first = (first + 1) % kAhead)
    ZnArrayPlace(slots, capacity, *ring[first].slot, ring[first].start);
}

// Resizes a direct table to hold `more` keys beyond the count: the smallest
// capacity index from 1 whose load limit takes them (index 0 for none).
bool ZnArrayResize(ZnArrayCell* cell, uint32_t more) {
  uint64_t needed = static_cast<uint64_t>(cell->count) + more;
  uint32_t index = 0;
  if (needed != 0) {
    index = 1;
    while (index < kZnHashTableSizeCount && kZnHashTableLoadLimits[index] < needed) ++index;
    if (index == kZnHashTableSizeCount) return ZnErrorThrowOutOfMemory();
  }
  uint32_t capacity = kZnHashTableCapacities[index];
  ZnArraySlot* slots = nullptr;
  if (capacity != 0) {
    void* block;
    if (!ZnMemoryNewTable(sizeof(ZnArraySlot) * capacity, &block)) return false;
    slots = static_cast<ZnArraySlot*>(block);
  }
  uint32_t old_capacity = ZnArrayCellCapacity(cell);
  if (cell->slots != nullptr) {
    ZnArrayPlaceAll(cell->slots, old_capacity, slots, index);
    ZnMemoryDelete(cell->slots);
  }
  cell->slots = slots;
  ZnArraySetCapacityIndex(cell, index);
  return true;
}

// A run from the index key: the cell has no table yet.
bool ZnArrayStartRun(ZnArrayCell* cell, int32_t index) {
  void* block;
  if (!ZnMemoryAllocate(sizeof(ZnArraySlot) * kZnArrayRunFirstCapacity, &block)) return false;
  cell->slots = static_cast<ZnArraySlot*>(block);
  cell->run_first = index;
  cell->run_capacity = kZnArrayRunFirstCapacity;
  cell->flags |= kZnArrayFlagRun;
  return true;
}

// Room in a run for one more entry.
bool ZnArrayGrowRun(ZnArrayCell* cell) {
  if (cell->count < cell->run_capacity) return true;
  uint64_t capacity = static_cast<uint64_t>(cell->run_capacity) * 2;
  if (capacity > UINT32_MAX) return ZnErrorThrowOutOfMemory();
  void* block;
  if (!ZnMemoryReallocate(cell->slots, sizeof(ZnArraySlot) * capacity, &block)) return false;
  cell->slots = static_cast<ZnArraySlot*>(block);
  cell->run_capacity = static_cast<uint32_t>(capacity);
  return true;
}

// Turns a run into a table: its keys are stored again in their order, into
// an empty table that grows as the stores make it grow, which gives the
// table those stores made. On failure the run stays as it was.
bool ZnArrayBuildTable(ZnArrayCell* cell) {
  if (!ZnArrayCellIsRun(cell)) return true;
  ZnArraySlot* run = cell->slots;
  uint32_t count = cell->count;
  const uint32_t flags = cell->flags;
  cell->slots = nullptr;
  cell->count = 0;
  cell->flags &= ~(kZnArrayFlagRun | kZnArrayCapacityIndexMask);
  cell->last_found = 0;
  for (uint32_t i = 0; i < count; ++i) {
    ZnArrayKey key = ZnArrayKeyOfWord(run[i].key);
    ZnArrayLookup lookup = ZnArrayFind(cell, true, key);
    if (lookup.slot == nullptr || cell->count >= kZnHashTableLoadLimits[ZnArrayCapacityIndex(cell)]) {
      if (!ZnArrayResize(cell, 1)) {
        // The table holds no reference of its own: the run keeps them.
        ZnMemoryDelete(cell->slots);
        cell->slots = run;
        cell->count = count;
        cell->flags = flags;
        return false;
      }
      lookup = ZnArrayFind(cell, true, key);
    }
    *lookup.slot = run[i];
    cell->count += 1;
  }
  ZnMemoryDelete(run);
  cell->run_first = 0;
  cell->run_capacity = 0;
  return true;
}

// The slot where a key that a lookup did not find goes, making room for it:
// the next slot of a run that the key continues (an empty table starts one
// with an index key); otherwise, once any run is made a table, the table's
// insertion slot that the lookup gave, or after growing the table when it is
// full.
bool ZnArrayInsertionSlot(ZnArrayCell* cell, bool case_sensitive, const ZnArrayKey& key, ZnArraySlot** x_slot) {
  if (key.is_index) {
    if (!ZnArrayCellIsRun(cell) && cell->slots == nullptr && cell->count == 0 && ZnArrayCapacityIndex(cell) == 0) {
      if (!ZnArrayStartRun(cell, key.index)) return false;
      *x_slot = &cell->slots[0];
      return true;
    }
    if (ZnArrayCellIsRun(cell) &&
        static_cast<int64_t>(key.index) == static_cast<int64_t>(cell->run_first) + cell->count) {
      if (!ZnArrayGrowRun(cell)) return false;
      *x_slot = &cell->slots[cell->count];
      return true;
    }
  }
  if (ZnArrayCellIsRun(cell)) {
    if (!ZnArrayBuildTable(cell)) return false;
    *x_slot = ZnArrayFind(cell, case_sensitive, key).slot;
  }
  if (*x_slot == nullptr || cell->count >= kZnHashTableLoadLimits[ZnArrayCapacityIndex(cell)]) {
    if (!ZnArrayResize(cell, 1)) return false;
    *x_slot = ZnArrayFind(cell, case_sensitive, key).slot;
  }
  return true;
}

// An indirect array gets a table of its own. A target held only here hands
// its table over; otherwise the table is copied. An interned target is never
// emptied, since the uniquing table finds it by its hash.
bool ZnArrayTakeTable(ZnArrayCell* cell) {
  ZnArrayCell* target = cell->target;
  uint32_t table_flags = target->flags & kZnArrayTableFlags;
  uint32_t count = target->count;
  ZnArraySlot* slots = nullptr;
  int32_t run_first = target->run_first;
  uint32_t run_capacity = target->run_capacity;
  if (target->references == 1 && (target->flags & kZnValueFlagInterned) == 0) {
    slots = target->slots;
    target->slots = nullptr;
    target->count = 0;
    target->flags &= ~kZnArrayTableFlags;
    target->run_capacity = 0;
  } else if (target->slots != nullptr) {
    // A run's copy holds its entries alone.
    uint32_t span = ZnArraySlotSpan(target);
    if (ZnArrayCellIsRun(target)) run_capacity = span;
    void* block;
    if (!ZnMemoryAllocateCopy(target->slots, sizeof(ZnArraySlot) * span, &block)) return false;
    slots = static_cast<ZnArraySlot*>(block);
    for (uint32_t i = 0; i < span; ++i) {
      if (!ZnArraySlotIsLive(slots[i])) continue;
      ZnArrayRetainKey(slots[i].key);
      ZnValueRetain(slots[i].value);
    }
  }
  if (slots == nullptr) table_flags = 0;
  cell->slots = slots;
  cell->count = count;
  cell->run_first = run_first;
  cell->run_capacity = run_capacity;
  cell->last_found = 0;
  cell->flags = (cell->flags & ~(kZnArrayFlagIndirect | kZnArrayTableFlags)) | table_flags;
  ZnValueRelease(target);
  return true;
}

// Before any write.
inline bool ZnArrayMakeDirect(ZnArrayCell* cell) { return !ZnArrayCellIsIndirect(cell) || ZnArrayTakeTable(cell); }

bool ZnArrayCreateCell(uint32_t flags, ZnArrayCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeArray, sizeof(ZnArrayCell), &cell)) return false;
  cell->flags |= flags;
  *r_cell = ZnArrayCellOf(cell);
  return true;
}

// A new mutable array for the inner levels of a path.
bool ZnArrayCreateNested(bool case_sensitive, const ZnNameRef* path, uint32_t length, ZnValueRef value,
                         ZnArrayRef* r_array);

// Stores the value under the key followed by the rest of the path.
bool ZnArrayStoreAt(ZnArrayCell* cell, bool case_sensitive, const ZnArrayKey& key, const ZnNameRef* rest,
                    uint32_t rest_length, ZnValueRef value) {
  if (!ZnArrayMakeDirect(cell)) return false;
  ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, key);
  if (!lookup.found) {
    // A table with room takes the key where the lookup ended. A run or an
    // empty table has no such slot (and a capacity index of 0).
    if ((lookup.slot == nullptr || cell->count >= kZnHashTableLoadLimits[ZnArrayCapacityIndex(cell)]) &&
        !ZnArrayInsertionSlot(cell, case_sensitive, key, &lookup.slot))
      return false;
    ZnValueRef stored;
    if (rest_length == 0) {
      stored = ZnValueRetain(value);
    } else if (!ZnArrayCreateNested(case_sensitive, rest, rest_length, value, &stored)) {
      return false;
    }
    lookup.slot->key = key.word;
    ZnArrayRetainKey(key.word);
    lookup.slot->value = ZnArrayNoteValue(cell, stored);
    cell->count += 1;
    return true;
  }

  ZnValueRef current = lookup.slot->value;
  if (rest_length == 0) {
    lookup.slot->value = ZnArrayNoteValue(cell, ZnValueRetain(value));
    ZnValueRelease(current);
    return true;
  }
  if (!ZnValueIsArray(current)) {
    ZnArrayRef nested;
    if (!ZnArrayCreateNested(case_sensitive, rest, rest_length, value, &nested)) return false;
    lookup.slot->value = ZnArrayNoteValue(cell, nested);
    ZnValueRelease(current);
    return true;
  }
  if (!ZnArrayCellIsMutable(ZnArrayCellOf(current))) {
    ZnArrayRef copy;
    if (!ZnArrayMutableCopyAndRelease(current, &copy)) return false;
    lookup.slot->value = current = ZnArrayNoteValue(cell, copy);
  }
  return ZnArrayStoreAt(ZnArrayCellOf(current), case_sensitive, ZnArrayKeyOfName(rest[0]), rest + 1,
                        rest_length - 1, value);
}

bool ZnArrayStoreOnPath(ZnArrayCell* cell, bool case_sensitive, const ZnNameRef* path, uint32_t length,
                        ZnValueRef value) {
  return ZnArrayStoreAt(cell, case_sensitive, ZnArrayKeyOfName(path[0]), path + 1, length - 1, value);
}

bool ZnArrayCreateNested(bool case_sensitive, const ZnNameRef* path, uint32_t length, ZnValueRef value,
                         ZnArrayRef* r_array) {
  ZnArrayRef nested;
  if (!ZnArrayCreateMutable(&nested)) return false;
  if (!ZnArrayStoreOnPath(ZnArrayCellOf(nested), case_sensitive, path, length, value)) {
    ZnValueRelease(nested);
    return false;
  }
  *r_array = nested;
  return true;
}

// Removes the element under the key followed by the rest of the path.
bool ZnArrayRemoveAt(ZnArrayCell* cell, bool case_sensitive, const ZnArrayKey& key, const ZnNameRef* rest,
                     uint32_t rest_length) {
  if (!ZnArrayMakeDirect(cell)) return false;
  ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, key);
  if (!lookup.found) return true;
  if (rest_length == 0) {
    if (ZnArrayCellIsRun(cell)) {
      if (!ZnArrayBuildTable(cell)) return false;
      lookup = ZnArrayFind(cell, case_sensitive, key);
    }
    ZnArrayReleaseKey(lookup.slot->key);
    ZnValueRelease(lookup.slot->value);
    lookup.slot->key = 0;
    lookup.slot->value = kZnArrayDeletedValue;
    cell->count -= 1;
    uint32_t index = ZnArrayCapacityIndex(cell);
    if (index > 2 && cell->count < kZnHashTableLoadLimits[index - 2]) return ZnArrayResize(cell, 0);
    return true;
  }
  ZnValueRef current = lookup.slot->value;
  if (!ZnValueIsArray(current)) return true;
  if (!ZnArrayCellIsMutable(ZnArrayCellOf(current))) {
    ZnArrayRef copy;
    if (!ZnArrayMutableCopyAndRelease(current, &copy)) return false;
    lookup.slot->value = current = ZnArrayNoteValue(cell, copy);
  }
  return ZnArrayRemoveAt(ZnArrayCellOf(current), case_sensitive, ZnArrayKeyOfName(rest[0]), rest + 1,
                         rest_length - 1);
}

bool ZnArrayRemoveOnPath(ZnArrayCell* cell, bool case_sensitive, const ZnNameRef* path, uint32_t length) {
  return ZnArrayRemoveAt(cell, case_sensitive, ZnArrayKeyOfName(path[0]), path + 1, length - 1);
}

// Iteration hands keys out as names: an index or inline key gets its name
// here, kept in the slot from then on (the table's order and content stay as
// they were). False (out of memory pending) when the name cannot be made.
bool ZnArrayNameKey(ZnArrayCell* cell, ZnArraySlot& slot) {
  ZnNativeChar text[kZnArrayIndexTextMaximum];
  static_assert(kZnArrayIndexTextMaximum >= kZnArrayInlineTextMaximum, "an inline text fits the buffer");
  bool index = ZnArrayWordIsIndex(slot.key);
  uint32_t length = index ? ZnArrayIndexFormat(ZnArrayIndexOfWord(slot.key), text)
                          : ZnArrayInlineText(slot.key, text);
  ZnNameRef name;
  if (!ZnNameCreateWithNativeChars(text, length, &name)) return false;
  slot.key = ZnArrayWordOfName(name);
  if (index) cell->flags |= kZnArrayFlagIndexNames;
  return true;
}

// Replaces every live value of a direct table by its immutable copy (none
// to visit when every value was an immutable string).
bool ZnArrayFreezeValues(ZnArrayCell* cell) {
  if (cell->slots == nullptr || (cell->flags & kZnArrayFlagUnfrozenValues) == 0) return true;
  uint32_t span = ZnArraySlotSpan(cell);
  for (uint32_t i = 0; i < span; ++i) {
    ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnValueRef frozen;
    if (!ZnValueCopyAndRelease(slot.value, &frozen)) return false;
    slot.value = frozen;
  }
  cell->flags &= ~kZnArrayFlagUnfrozenValues;
  return true;
}

bool ZnArrayCopyWith(ZnArrayRef array, bool release, ZnArrayRef* r_copy) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  if (!ZnArrayCellIsMutable(cell)) {
    *r_copy = release ? array : ZnValueRetain(array);
    return true;
  }
  if (ZnArrayCellIsIndirect(cell)) {
    *r_copy = ZnValueRetain(cell->target);
    if (release) ZnValueRelease(array);
    return true;
  }
  if (!ZnArrayFreezeValues(cell)) return false;
  if (release && cell->references == 1) {
    cell->flags &= ~kZnArrayFlagMutable;
    *r_copy = array;
    return true;
  }
  // The new immutable array takes the table; the mutable one refers to it.
  ZnArrayCell* frozen;
  if (!ZnArrayCreateCell((cell->flags & (kZnArraySensitivityFlags | kZnArrayTableFlags)), &frozen)) return false;
  frozen->slots = cell->slots;
  frozen->count = cell->count;
  frozen->run_first = cell->run_first;
  frozen->run_capacity = cell->run_capacity;
  cell->target = frozen;
  cell->count = 0;
  cell->run_capacity = 0;
  cell->last_found = 0;
  cell->flags = (cell->flags & ~kZnArrayTableFlags) | kZnArrayFlagIndirect;
  *r_copy = ZnValueRetain(frozen);
  if (release) ZnValueRelease(array);
  return true;
}

bool ZnArrayMutableCopyWith(ZnArrayRef array, bool release, ZnArrayRef* r_copy) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  if (release && cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    cell->flags |= kZnArrayFlagMutable;
    *r_copy = array;
    return true;
  }
  ZnArrayRef target;
  if (!ZnArrayCopyWith(array, false, &target)) return false;
  ZnArrayCell* copy;
  if (!ZnArrayCreateCell(kZnArrayFlagMutable | kZnArrayFlagIndirect | (cell->flags & kZnArraySensitivityFlags),
                         &copy)) {
    ZnValueRelease(target);
    return false;
  }
  copy->target = ZnArrayCellOf(target);
  if (release) ZnValueRelease(array);
  *r_copy = copy;
  return true;
}

// Releases the keys and values of a large table whose keys are mostly the
// indexes 1 to its count (a split text, a numbered list): the values under
// those indexes go in the order of the indexes, which is the order they were
// most likely made in. Their cells then go back to the free list in an order
// of memory, and the values made next from that list are made in it too,
// instead of one cache miss each. False, with nothing released, for a small
// table or when no room for the order is to be had (a release raises no
// error).
bool ZnArrayReleaseInIndexOrder(ZnArrayCell* cell) {
  constexpr uint32_t kLargeCount = 1u << 14;
  const uint32_t count = cell->count;
  // A run already lies in index order.
  if (count < kLargeCount || ZnArrayCellIsRun(cell)) return false;
  ZnValueRef* by_index = static_cast<ZnValueRef*>(std::calloc(count, sizeof(ZnValueRef)));
  if (by_index == nullptr) return false;
  const uint32_t capacity = ZnArrayCellCapacity(cell);
  for (uint32_t i = 0; i < capacity; ++i) {
    ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    if (ZnArrayWordIsIndex(slot.key)) {
      int32_t index = ZnArrayIndexOfWord(slot.key);
      if (index >= 1 && static_cast<uint32_t>(index) <= count) {
        by_index[index - 1] = slot.value;
        continue;
      }
    }
    ZnArrayReleaseKey(slot.key);
    ZnValueRelease(slot.value);
  }
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(by_index[i]);
  std::free(by_index);
  return true;
}

void ZnArrayDestroy(ZnValueRef value) {
  ZnArrayCell* cell = ZnArrayCellOf(value);
  if (ZnArrayCellIsIndirect(cell)) {
    ZnValueRelease(cell->target);
    return;
  }
  if (cell->slots == nullptr) return;
  if (ZnArrayReleaseInIndexOrder(cell)) {
    ZnMemoryDelete(cell->slots);
    return;
  }
  uint32_t capacity = ZnArraySlotSpan(cell);
  // The values (and names) of a large table lie in no order of memory: those
  // a few slots on are fetched ahead, and for a string that goes with its
  // table, half as far on, the text block that its release hands back.
  constexpr uint32_t kAhead = 8;
  for (uint32_t i = 0; i < capacity; ++i) {
    if (i + 2 * kAhead < capacity) {
      const ZnArraySlot& ahead = cell->slots[i + 2 * kAhead];
      if (ZnArraySlotIsLive(ahead)) {
        ZnArrayPrefetch(ahead.value);
        if (ZnArrayWordIsName(ahead.key)) ZnArrayPrefetch(ZnArrayNameOfWord(ahead.key));
      }
    }
    if (i + kAhead < capacity) {
      const ZnArraySlot& ahead = cell->slots[i + kAhead];
      if (ZnArraySlotIsLive(ahead) && ahead.value->references == 1 &&
          ZnValueTypeCodeOf(ahead.value) == kZnValueTypeCodeString) {
        const ZnStringCell* text = ZnStringCellOf(static_cast<ZnStringRef>(ahead.value));
        // The allocator reads the block's header, just before it.
        if ((text->flags & kZnStringFlagIndirect) == 0 && text->buffer != nullptr)
          ZnArrayPrefetch(static_cast<const char*>(text->buffer) - sizeof(void*));
      }
    }
    ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnArrayReleaseKey(slot.key);
    ZnValueRelease(slot.value);
  }
  ZnMemoryDelete(cell->slots);
}

uint32_t ZnArrayHashOp(ZnValueRef value) { return ZnArrayResolved(value)->count; }

// Equal when both hold the same keys bound to the very same values.
bool ZnArrayEqualOp(ZnValueRef left, ZnValueRef right) {
  const ZnArrayCell* a = ZnArrayResolved(left);
  const ZnArrayCell* b = ZnArrayResolved(right);
  if (a->count != b->count) return false;
  if (a->slots == nullptr) return true;
  uint32_t span = ZnArraySlotSpan(a);
  for (uint32_t i = 0; i < span; ++i) {
    const ZnArraySlot& slot = a->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnArrayLookup lookup;
    if (ZnArrayWordIsInline(slot.key)) {
      ZnNativeChar chars[kZnArrayInlineTextMaximum];
      uint32_t length = ZnArrayInlineText(slot.key, chars);
      lookup = ZnArrayFind(b, true, ZnArrayHashedText(ZnArrayCharsOnly(chars, length)));
    } else {
      lookup = ZnArrayFind(b, true, ZnArrayKeyOfWord(slot.key));
    }
    if (!lookup.found || lookup.slot->value != slot.value) return false;
  }
  return true;
}

bool ZnArrayDescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  ZnArrayCell* cell = ZnArrayResolved(value);
  if (cell->count == 0) return ZnStringCreateWithCString("{}", r_description);
  if (!ZnArrayBuildTable(cell)) return false;
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = ZnStringAppendNativeChar(text, '{');
  uint32_t capacity = ZnArrayCellCapacity(cell);
  bool first = true;
  for (uint32_t i = 0; ok && i < capacity; ++i) {
    const ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    if (!first) ok = ZnStringAppendNativeChars(text, ", ", 2);
    first = false;
    // A string value is shown by its description (in quotes), not as is.
    ZnStringRef value_text = nullptr;
    ok = ok && ZnValueCopyDescription(slot.value, &value_text);
    if (ZnArrayWordIsIndex(slot.key)) {
      ok = ok && ZnStringAppendFormat(text, "%d: %@", ZnArrayIndexOfWord(slot.key), value_text);
    } else if (ZnArrayWordIsInline(slot.key)) {
      ZnNativeChar chars[kZnArrayInlineTextMaximum];
      uint32_t length = ZnArrayInlineText(slot.key, chars);
      ok = ok && ZnStringAppendNativeChars(text, chars, length) && ZnStringAppendFormat(text, ": %@", value_text);
    } else
      ok = ok && ZnStringAppendFormat(text, "%@: %@", ZnArrayNameOfWord(slot.key), value_text);
    ZnValueRelease(value_text);
  }
  ok = ok && ZnStringAppendNativeChar(text, '}') && ZnStringCopyAndRelease(text, r_description);
  if (!ok) ZnValueRelease(text);
  return ok;
}

bool ZnArrayCopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  return ZnArrayCopyWith(value, release, r_copy);
}

bool ZnArrayIsEmptyOp(ZnValueRef value) { return ZnArrayResolved(value)->count == 0; }

constexpr ZnValueTypeOps kZnArrayTypeOps = {
    ZnArrayDestroy, ZnArrayHashOp, ZnArrayEqualOp, ZnArrayDescribeOp, ZnArrayCopyOp, ZnArrayIsEmptyOp, nullptr,
};

}  // namespace

bool ZnArrayCreateWithOptions(bool case_sensitive, bool form_sensitive, const ZnNameRef* keys,
                              const ZnValueRef* values, uint32_t count, ZnArrayRef* r_array) {
  if (count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  ZnArrayRef array;
  if (!ZnArrayCreateMutableWithOptions(&array, case_sensitive, form_sensitive)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnArrayStoreValue(array, case_sensitive, keys[i], values[i])) {
      ZnValueRelease(array);
      return false;
    }
  }
  if (ZnArrayCopyAndRelease(array, r_array)) return true;
  ZnValueRelease(array);
  return false;
}

bool ZnArrayCreate(bool case_sensitive, const ZnNameRef* keys, const ZnValueRef* values, uint32_t count,
                   ZnArrayRef* r_array) {
  if (count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnArrayStoreValue(array, case_sensitive, keys[i], values[i])) {
      ZnValueRelease(array);
      return false;
    }
  }
  if (ZnArrayCopyAndRelease(array, r_array)) return true;
  ZnValueRelease(array);
  return false;
}

bool ZnArrayCreateMutable(ZnArrayRef* r_array) { return ZnArrayCreateMutableWithOptions(r_array, false, false); }

bool ZnArrayCreateMutableWithOptions(ZnArrayRef* r_array, bool case_sensitive, bool form_sensitive) {
  ZnArrayCell* cell;
  uint32_t flags = kZnArrayFlagMutable | (case_sensitive ? kZnArrayFlagCaseSensitive : 0) |
                   (form_sensitive ? kZnArrayFlagFormSensitive : 0);
  if (!ZnArrayCreateCell(flags, &cell)) return false;
  *r_array = cell;
  return true;
}

bool ZnArrayIsMutable(ZnArrayRef array) { return ZnArrayCellIsMutable(ZnArrayCellOf(array)); }

bool ZnArrayChangeNumberInPlace(ZnArrayRef array, ZnValueRef element, double real) {
  const ZnArrayCell* cell = ZnArrayCellOf(array);
  if (!ZnArrayCellIsMutable(cell) || ZnArrayCellIsIndirect(cell) || cell->references != 1) return false;
  if (element == nullptr || ZnValueTypeCodeOf(element) != kZnValueTypeCodeNumber) return false;
  return ZnNumberChangeToReal(static_cast<ZnNumberRef>(element), real);
}

bool ZnArrayIsCaseSensitive(ZnArrayRef array) { return (array->flags & kZnArrayFlagCaseSensitive) != 0; }

bool ZnArrayIsFormSensitive(ZnArrayRef array) { return (array->flags & kZnArrayFlagFormSensitive) != 0; }

uint32_t ZnArrayGetCount(ZnArrayRef array) { return ZnArrayResolved(array)->count; }

bool ZnArrayIsEmpty(ZnArrayRef array) { return ZnArrayResolved(array)->count == 0; }

bool ZnArrayFetchValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key, ZnValueRef* r_value) {
  return ZnArrayFetchValueOnPath(array, case_sensitive, &key, 1, r_value);
}

bool ZnArrayFetchValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length,
                             ZnValueRef* r_value) {
  if (path_length == 0) return false;
  const ZnArrayCell* cell = ZnArrayResolved(array);
  for (uint32_t level = 0;; ++level) {
    ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, ZnArrayKeyOfName(path[level]));
    if (!lookup.found) return false;
    ZnValueRef value = lookup.slot->value;
    if (level + 1 == path_length) {
      *r_value = value;
      return true;
    }
    if (!ZnValueIsArray(value)) return false;
    cell = ZnArrayResolved(value);
  }
}

bool ZnArrayStoreValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key, ZnValueRef value) {
  return ZnArrayStoreOnPath(ZnArrayCellOf(array), case_sensitive, &key, 1, value);
}

bool ZnArrayStoreValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length,
                             ZnValueRef value) {
  if (path_length == 0) return true;
  return ZnArrayStoreOnPath(ZnArrayCellOf(array), case_sensitive, path, path_length, value);
}

bool ZnArrayRemoveValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key) {
  return ZnArrayRemoveOnPath(ZnArrayCellOf(array), case_sensitive, &key, 1);
}

bool ZnArrayRemoveValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length) {
  if (path_length == 0) return true;
  return ZnArrayRemoveOnPath(ZnArrayCellOf(array), case_sensitive, path, path_length);
}

// The slot that the array's last lookup found, when it holds the text's
// key: a statement that reads an element and then stores it hashes the text
// once. Null otherwise.
ZnArraySlot* ZnArrayHintedSlotForText(const ZnArrayCell* cell, bool case_sensitive, const ZnArrayKey& text) {
  if (ZnArrayCellIsRun(cell) || cell->last_found == 0 || cell->last_found > ZnArrayCellCapacity(cell) ||
      cell->slots == nullptr)
    return nullptr;
  ZnArraySlot* hinted = &cell->slots[cell->last_found - 1];
  if (!ZnArraySlotIsLive(*hinted) || ZnArrayWordIsIndex(hinted->key)) return nullptr;
  // An inline key is found by the very same text alone.
  if (ZnArrayWordIsInline(hinted->key))
    return text.text_chars != nullptr &&
                   ZnArrayInlineTextBits(text.text_chars, text.text_length) == (hinted->key & kZnArrayInlineTextMask)
               ? hinted
               : nullptr;
  bool form_sensitive = (cell->flags & kZnArrayFlagFormSensitive) != 0;
  ZnNameRef name = ZnArrayNameOfWord(hinted->key);
  // An index text is never the key of a name slot that is not an index name.
  if (ZnNameIsIndex(name)) return nullptr;
  return ZnArrayNameMatchesText(name, text, case_sensitive, form_sensitive) ? hinted : nullptr;
}

// The fetch and the store of a text key (without its hash).
bool ZnArrayFetchText(ZnArrayRef array, bool case_sensitive, const ZnArrayKey& text, ZnValueRef* r_value) {
  ZnArrayLookup lookup = ZnArrayFind(ZnArrayResolved(array), case_sensitive, ZnArrayHashedText(text));
  if (!lookup.found) return false;
  *r_value = lookup.slot->value;
  return true;
}

bool ZnArrayStoreText(ZnArrayRef array, bool case_sensitive, const ZnArrayKey& text, ZnValueRef value) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  if (!ZnArrayMakeDirect(cell)) return false;
  ZnArrayLookup lookup = {false, ZnArrayHintedSlotForText(cell, case_sensitive, text)};
  ZnArrayKey key = text;
  if (lookup.slot != nullptr) {
    lookup.found = true;
  } else {
    key = ZnArrayHashedText(text);
    if (key.is_index) return ZnArrayStoreAt(cell, true, key, nullptr, 0, value);
    lookup = ZnArrayFind(cell, case_sensitive, key);
  }
  if (lookup.found) {
    ZnValueRef old = lookup.slot->value;
    lookup.slot->value = ZnArrayNoteValue(cell, ZnValueRetain(value));
    ZnValueRelease(old);
    return true;
  }
  // A new key: held inline when it can be; otherwise only now is the name
  // made.
  if (ZnArrayWordIsInline(key.word)) return ZnArrayStoreAt(cell, case_sensitive, key, nullptr, 0, value);
  ZnNameRef name = nullptr;
  bool made = text.text != nullptr ? ZnNameCreate(text.text, &name)
                                   : ZnNameCreateWithNativeChars(text.text_chars, text.text_length, &name);
  if (!made) return false;
  bool stored = ZnArrayStoreAt(cell, case_sensitive, ZnArrayKeyOfName(name), nullptr, 0, value);
  ZnValueRelease(name);
  return stored;
}

bool ZnArrayFetchValueWithText(ZnArrayRef array, bool case_sensitive, ZnStringRef text, ZnValueRef* r_value) {
  return ZnArrayFetchText(array, case_sensitive, ZnArrayTextOnly(text), r_value);
}

bool ZnArrayStoreValueWithText(ZnArrayRef array, bool case_sensitive, ZnStringRef text, ZnValueRef value) {
  return ZnArrayStoreText(array, case_sensitive, ZnArrayTextOnly(text), value);
}

bool ZnArrayFetchValueWithNativeChars(ZnArrayRef array, bool case_sensitive, const ZnNativeChar* chars,
                                      uint32_t count, ZnValueRef* r_value) {
  return ZnArrayFetchText(array, case_sensitive, ZnArrayCharsOnly(chars, count), r_value);
}

bool ZnArrayStoreValueWithNativeChars(ZnArrayRef array, bool case_sensitive, const ZnNativeChar* chars,
                                      uint32_t count, ZnValueRef value) {
  return ZnArrayStoreText(array, case_sensitive, ZnArrayCharsOnly(chars, count), value);
}

// The index forms make no name: the key of an index is the same under every
// sensitivity.
namespace {

// Elements by index are mostly visited in order: a table too large for the
// nearer caches fetches the start slot of the next index ahead, so that its
// lookup does not wait for memory.
void ZnArrayPrefetchNextIndex(const ZnArrayCell* cell, int32_t index) {
  constexpr uint32_t kLargeCapacity = 1u << 15;
  uint32_t capacity_index = ZnArrayCapacityIndex(cell);
  if (cell->slots == nullptr || kZnHashTableCapacities[capacity_index] < kLargeCapacity || index == INT32_MAX) return;
  ZnArrayPrefetch(&cell->slots[ZnHashTableSlotOf(ZnArrayIndexHash(index + 1), capacity_index)]);
}

}  // namespace

bool ZnArrayFetchValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef* r_value) {
  const ZnArrayCell* cell = ZnArrayResolved(array);
  // A run finds the index by its offset alone, without its hash.
  if (ZnArrayCellIsRun(cell)) {
    uint32_t offset = ZnArrayRunOffset(cell, index);
    if (offset >= cell->count) return false;
    *r_value = cell->slots[offset].value;
    return true;
  }
  ZnArrayLookup lookup = ZnArrayFind(cell, true, ZnArrayKeyOfIndex(index));
  ZnArrayPrefetchNextIndex(cell, index);
  if (!lookup.found) return false;
  *r_value = lookup.slot->value;
  return true;
}

bool ZnArrayStoreValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef value) {
  bool stored = ZnArrayStoreAt(ZnArrayCellOf(array), true, ZnArrayKeyOfIndex(index), nullptr, 0, value);
  if (stored) ZnArrayPrefetchNextIndex(ZnArrayResolved(array), index);
  return stored;
}

bool ZnArrayAppendValuesAtNewIndexes(ZnArrayRef array, int32_t first, ZnValueRef* values, uint32_t count) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  bool ok = ZnArrayMakeDirect(cell);
  if (ok && count > 0 && int64_t{first} + (count - 1) > INT32_MAX) ok = ZnErrorThrowOutOfMemory();
  // An empty array or a run takes the pieces one store at a time: rising
  // indexes keep it a run, which needs no table at all.
  if (ok && (cell->count == 0 || ZnArrayCellIsRun(cell))) {
    uint32_t stored = 0;
    for (; stored < count; ++stored) {
      if (!ZnArrayStoreValueAtIndex(array, first + static_cast<int32_t>(stored), values[stored])) break;
      ZnValueRelease(values[stored]);
    }
    for (uint32_t rest = stored; rest < count; ++rest) ZnValueRelease(values[rest]);
    return stored == count;
  }
  // The hashes of the next keys, made in order, so that the start slot of
  // each is fetched that many stores before it is written.
  constexpr uint32_t kAhead = 16;
  uint32_t hashes[kAhead];
  for (uint32_t i = 0; ok && i < count && i < kAhead; ++i) hashes[i] = ZnArrayIndexHash(first + static_cast<int32_t>(i));
  uint32_t i = 0;
  for (; ok && i < count; ++i) {
    const int32_t index = first + static_cast<int32_t>(i);
    const uint32_t hash = hashes[i % kAhead];
    // As a store of a new key grows the table, so that the keys end up in
    // the slots one store at a time gives them.
    if (cell->slots == nullptr || cell->count >= kZnHashTableLoadLimits[ZnArrayCapacityIndex(cell)]) {
      if (!ZnArrayResize(cell, 1)) break;
    }
    const uint32_t capacity_index = ZnArrayCapacityIndex(cell);
    if (i + kAhead < count) {
      uint32_t next = ZnArrayIndexHash(index + static_cast<int32_t>(kAhead));
      hashes[i % kAhead] = next;
      ZnArrayPrefetch(&cell->slots[ZnHashTableSlotOf(next, capacity_index)]);
    }
    ZnArrayPlace(cell->slots, kZnHashTableCapacities[capacity_index],
                 ZnArraySlot{ZnArrayWordOfIndex(index, hash), ZnArrayNoteValue(cell, values[i])},
                 ZnHashTableSlotOf(hash, capacity_index));
    cell->count += 1;
  }
  for (uint32_t rest = i; rest < count; ++rest) ZnValueRelease(values[rest]);
  return i == count;
}

bool ZnArrayRemoveValueAtIndex(ZnArrayRef array, int32_t index) {
  return ZnArrayRemoveAt(ZnArrayCellOf(array), true, ZnArrayKeyOfIndex(index), nullptr, 0);
}

bool ZnArrayGetIndexRange(ZnArrayRef array, int32_t* r_lowest, int32_t* r_highest) {
  const ZnArrayCell* cell = ZnArrayResolved(array);
  if (cell->count == 0 || cell->slots == nullptr) return false;
  if (ZnArrayCellIsRun(cell)) {
    *r_lowest = cell->run_first;
    *r_highest = static_cast<int32_t>(static_cast<int64_t>(cell->run_first) + cell->count - 1);
    return true;
  }
  int64_t lowest = INT64_MAX;
  int64_t highest = INT64_MIN;
  uint32_t capacity = ZnArrayCellCapacity(cell);
  for (uint32_t i = 0; i < capacity; ++i) {
    const ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    if (ZnArrayWordIsInline(slot.key)) return false;
    ZnArrayKey key = ZnArrayKeyOfWord(slot.key);
    if (!key.is_index) return false;
    if (key.index < lowest) lowest = key.index;
    if (key.index > highest) highest = key.index;
  }
  if (highest - lowest + 1 != static_cast<int64_t>(cell->count)) return false;
  *r_lowest = static_cast<int32_t>(lowest);
  *r_highest = static_cast<int32_t>(highest);
  return true;
}

bool ZnArrayIterate(ZnArrayRef array, uint32_t* x_position, ZnNameRef* r_key, ZnValueRef* r_value) {
  ZnArrayCell* cell = ZnArrayResolved(array);
  if (!ZnArrayBuildTable(cell)) return false;
  uint32_t capacity = ZnArrayCellCapacity(cell);
  uint32_t position = *x_position;
  if (cell->slots != nullptr) {
    while (position < capacity) {
      ZnArraySlot& slot = cell->slots[position++];
      if (!ZnArraySlotIsLive(slot)) continue;
      if (!ZnArrayWordIsName(slot.key) && !ZnArrayNameKey(cell, slot)) {
        *x_position = position - 1;
        return false;
      }
      *r_key = ZnArrayNameOfWord(slot.key);
      *r_value = slot.value;
      *x_position = position;
      return true;
    }
  }
  *x_position = capacity;
  return false;
}

bool ZnArrayApply(ZnArrayRef array, ZnArrayApplyCallback callback, void* context) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (!callback(context, array, key, value)) return false;
  }
  return true;
}

bool ZnArrayCopy(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayCopyWith(array, false, r_copy); }

bool ZnArrayCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayCopyWith(array, true, r_copy); }

bool ZnArrayMutableCopy(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayMutableCopyWith(array, false, r_copy); }

bool ZnArrayMutableCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy) {
  return ZnArrayMutableCopyWith(array, true, r_copy);
}

uint32_t ZnArrayGetCapacity(ZnArrayRef array) {
  ZnArrayCell* cell = ZnArrayResolved(array);
  // A run has the capacity of the table it stands for.
  ZnArrayBuildTable(cell);
  return ZnArrayCellCapacity(cell);
}

bool ZnArrayIsIndirect(ZnArrayRef array) { return ZnArrayCellIsIndirect(ZnArrayCellOf(array)); }

bool ZnArraysInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeArray, &kZnArrayTypeOps);
  ZnArrayCell* cell;
  if (!ZnArrayCreateCell(0, &cell)) return false;
  kZnEmptyArray = cell;
  return true;
}

void ZnArraysFinalize() {
  ZnValueRelease(kZnEmptyArray);
  kZnEmptyArray = nullptr;
}
