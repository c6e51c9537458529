// The string cell and the internal helpers that every string operation
// shares: looking through an indirect cell, storage access, property bits,
// growth, widening and nativizing.
#pragma once

#include <cstring>

#include "foundation/error.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "value/value_private.h"

// String flag bits (the low byte of the cell's flags word).
constexpr uint32_t kZnStringFlagIndirect = 0x01;
constexpr uint32_t kZnStringFlagMutable = 0x02;
constexpr uint32_t kZnStringFlagUnicode = 0x04;
constexpr uint32_t kZnStringFlagBasic = 0x08;
constexpr uint32_t kZnStringFlagScanned = 0x10;
constexpr uint32_t kZnStringFlagTrivial = 0x20;
constexpr uint32_t kZnStringFlagCachedNumber = 0x40;
constexpr uint32_t kZnStringFlagCanBeNative = 0x80;
// Basic, trivial and can-be-native, which always change together downwards.
constexpr uint32_t kZnStringPropertyBits = kZnStringFlagBasic | kZnStringFlagTrivial | kZnStringFlagCanBeNative;
// The text has not changed since the mark was set (ZnStringSetUnchangedMark).
constexpr uint32_t kZnStringFlagUnchangedMark = 0x400;
// What every edit of the text invalidates.
constexpr uint32_t kZnStringEditedBits = kZnStringFlagScanned | kZnStringFlagCachedNumber | kZnStringFlagUnchangedMark;
// Set on a string held by the literal registry (one reference each).
constexpr uint32_t kZnStringFlagLiteral = 0x100;
// The side buffer holds a lossy native form, not the same text.
constexpr uint32_t kZnStringFlagSideLossy = 0x200;

struct ZnStringCell : ZnValue {
  // Direct cell: the number of code units.
  uint32_t length;
  // Mutable direct cell: units the buffer holds besides the terminator; 0
  // means unknown.
  uint32_t capacity;
  // Direct cell: length + 1 elements, the last a zero terminator.
  union {
    void* buffer;
    ZnNativeChar* native_chars;
    ZnChar* chars;
  };
  // Indirect cell: the immutable direct string this cell stands for (owned).
  ZnStringCell* target;
  // Valid while kZnStringFlagCachedNumber is set.
  double numeric_value;
  // The text in the other storage form (length + 1 elements, zero-
  // terminated): the buffer that a widening or nativizing replaced, kept so
  // that pointers handed out earlier stay valid and switching back costs
  // nothing; or, with kZnStringFlagSideLossy, the lossy native form of an
  // immutable UTF-16 string whose own text must not change. Freed with the
  // string, dropped by edits. side_capacity is the capacity it had;
  // side_length is the lossy form's length.
  void* side;
  uint32_t side_capacity;
  uint32_t side_length;
  // Room for the text of a short immutable native string, so that making
  // and freeing one is a cell and nothing else. The buffer (or, after a
  // widening, the side) points here then; such a block is never freed,
  // reallocated or handed to another cell (ZnStringFreeBlock,
  // ZnStringReallocateBuffer, ZnStringMoveBlock).
  ZnNativeChar inline_text[24];
};

// The longest text that a cell holds in itself.
constexpr uint32_t kZnStringInlineMaximum = sizeof(ZnStringCell::inline_text) - 1;

inline ZnStringCell* ZnStringCellOf(ZnStringRef string) { return static_cast<ZnStringCell*>(string); }

// The cell that holds the text: the target of an indirect cell, else itself.
inline ZnStringCell* ZnStringResolved(ZnStringRef string) {
  ZnStringCell* cell = ZnStringCellOf(string);
  return (cell->flags & kZnStringFlagIndirect) ? cell->target : cell;
}
inline bool ZnStringCellIsNative(const ZnStringCell* cell) { return (cell->flags & kZnStringFlagUnicode) == 0; }
inline bool ZnStringCellIsMutable(const ZnStringCell* cell) { return (cell->flags & kZnStringFlagMutable) != 0; }
inline uint32_t ZnStringCellLength(const ZnStringCell* cell) { return cell->length; }

// Sets or clears the property bits keeping can-be-native => trivial => basic.
inline void ZnStringCellSetCanBeNative(ZnStringCell* cell) { cell->flags |= kZnStringPropertyBits; }
inline void ZnStringCellClearProperties(ZnStringCell* cell) { cell->flags &= ~kZnStringPropertyBits; }
// After an edit that leaves the text native, or one that added only units
// with native characters to a can-be-native text.
inline void ZnStringCellMarkEditedNative(ZnStringCell* cell) {
  cell->flags &= ~kZnStringEditedBits;
  cell->flags |= kZnStringPropertyBits;
}

// Clamps {start, count} to a text of the given length (the end saturating).
inline void ZnStringClampRange(uint32_t length, uint32_t start, uint32_t count, uint32_t* r_start,
                               uint32_t* r_count) {
  if (start > length) start = length;
  uint32_t end = count > UINT32_MAX - start ? UINT32_MAX : start + count;
  if (end > length) end = length;
  *r_start = start;
  *r_count = end - start;
}

// ZnStringHash of native characters, as a native string of them hashes.
uint32_t ZnStringHashNativeChars(const ZnNativeChar* chars, uint32_t count, uint32_t option);

// Frees a buffer or side block of the cell; its own inline block stays.
inline void ZnStringFreeBlock(ZnStringCell* cell, void* block) {
  if (block != cell->inline_text) ZnMemoryDeallocate(block);
}
// Resizes the cell's buffer to size bytes, keeping its text up to that
// size, as ZnMemoryReallocate does; an inline buffer moves to a block of
// its own. The caller stores the block as the buffer.
bool ZnStringReallocateBuffer(ZnStringCell* cell, size_t size, void** r_block);
// A block of `from` about to belong to `to`: an inline block is copied into
// the inline room of `to` (both hold at most that much), any other block
// moves as it is.
inline void* ZnStringMoveBlock(ZnStringCell* from, ZnStringCell* to, void* block) {
  if (block != from->inline_text) return block;
  std::memcpy(to->inline_text, from->inline_text, sizeof to->inline_text);
  return to->inline_text;
}

// Allocates a direct string cell with the given flags (type bits added).
bool ZnStringAllocateCell(uint32_t string_flags, ZnStringCell** r_cell);
// Frees a cell that was never handed out, with whatever buffer it holds.
void ZnStringFreeCell(ZnStringCell* cell);

// Gives an indirect (mutable) cell storage of its own: takes over the
// target's buffer when this cell is its only holder, else copies it.
bool ZnStringResolveIndirect(ZnStringCell* cell);
// Resolves an indirect cell and drops the side buffer: the first step of an
// edit that replaces the buffer. (The edits that write into the buffer
// resolve first and drop the side when done, so caller text that points
// into it stays readable during the edit.)
bool ZnStringPrepareEdit(ZnStringCell* cell);
// Frees the side buffer (a changed text invalidates it).
void ZnStringDropSide(ZnStringCell* cell);

// Makes room for n units at index (growth rule); the new units are left for
// the caller to fill, the terminator is moved.
bool ZnStringMakeRoom(ZnStringCell* cell, uint32_t index, uint32_t n);
// Removes n units at index (the tail moves down with its terminator).
void ZnStringRemoveRoom(ZnStringCell* cell, uint32_t index, uint32_t n);
// The growth test of the growth rule: false (and out of memory) when n more
// units cannot be held.
bool ZnStringCanGrowBy(const ZnStringCell* cell, uint32_t n);

// Widens the text to UTF-16 in place (no effect on UTF-16 text). The old
// byte buffer is kept as the side buffer.
bool ZnStringWiden(ZnStringCell* cell);
// The native form of the string's text. A native string gives its buffer; a
// UTF-16 string whose units all map, or a mutable one, is nativized in place;
// an immutable string that would lose or change characters keeps its text
// and gets a lossy side form, which is returned.
bool ZnStringGetNativeForm(ZnStringRef string, const ZnNativeChar** r_chars, uint32_t* r_length);
// Nativizes a direct mutable cell in place (lossy as the text requires).
bool ZnStringNativizeInPlace(ZnStringCell* cell);
// Builds the lossy native form of UTF-16 text (NFC, then one byte per
// grapheme, "?" for a grapheme without a single native unit). The result is
// allocated with ZnMemoryAllocate and zero-terminated.
bool ZnStringMakeNativeBytes(const ZnChar* chars, uint32_t count, ZnNativeChar** r_bytes, uint32_t* r_length);

// The property scan (no effect on native, scanned or can-be-native text).
void ZnStringScan(ZnStringCell* cell);

// Whether two native texts are equal under the option, as two native
// strings of those texts compare.
bool ZnNativeCharsAreEqual(const ZnNativeChar* left, uint32_t left_count, const ZnNativeChar* right,
                           uint32_t right_count, uint32_t option);

// Mutable direct cells only: the number of units the buffer holds besides
// the terminator (0: unknown).
uint32_t ZnStringGetCapacity(ZnStringRef string);

// Internal to the strings: the literal registry is released by
// ZnStringsFinalize.
void ZnStringReleaseLiterals();
