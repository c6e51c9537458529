// Find and replace in mutable strings. The result is built in one pass into
// a doubling buffer that replaces the text only when it is complete, so a
// failure leaves the text as it was. A native target stays native unless a
// match is replaced by units without native characters; the matches are
// found by the native byte kernels when target and pattern are native, and
// by the Unicode finding step otherwise.
#include <cstring>

#include "foundation/native_charset.h"
#include "foundation/unicode.h"
#include "string_search_private.h"

namespace {

constexpr size_t kInitialBufferSize = 4096;
// The longest text either storage form may hold.
constexpr size_t kMaximumLength = 0x7FFFFFFEu;

// Holds a reference for the length of an edit.
struct HeldString {
  ZnStringRef string = nullptr;
  ~HeldString() { ZnValueRelease(string); }
};

// Memory freed when the edit leaves.
struct HeldBlock {
  void* block = nullptr;
  ~HeldBlock() { ZnMemoryDeallocate(block); }
};

// The result text, in the element type of its storage form: native bytes
// (char) or UTF-16 units (ZnChar).
template <typename Unit>
class Builder {
 public:
  Builder() = default;
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder() { ZnMemoryDeallocate(buffer_); }

  bool AppendNative(const ZnNativeChar* chars, size_t count) {
    if (!Reserve(count)) return false;
    if constexpr (sizeof(Unit) == 1) {
      std::memcpy(buffer_ + length_, chars, count);
    } else {
      ZnUnicodeNativeToUnits(chars, static_cast<uint32_t>(count), buffer_ + length_);
    }
    length_ += count;
    return true;
  }

  bool AppendUnits(const ZnChar* units, size_t count) {
    static_assert(sizeof(Unit) == sizeof(ZnChar), "units go into a UTF-16 result only");
    if (!Reserve(count)) return false;
    std::memcpy(buffer_ + length_, units, count * sizeof(ZnChar));
    length_ += count;
    return true;
  }

  // Hands the terminated buffer over to the cell.
  bool Install(ZnStringCell* cell) {
    // An empty result still needs a buffer for its terminator.
    if (!Reserve(0)) return false;
    buffer_[length_] = 0;
    ZnStringDropSide(cell);
    ZnStringFreeBlock(cell, cell->buffer);
    cell->buffer = buffer_;
    cell->length = static_cast<uint32_t>(length_);
    cell->capacity = static_cast<uint32_t>(size_ - 1);
    buffer_ = nullptr;
    return true;
  }

 private:
  // Room for count more elements and the terminator.
  bool Reserve(size_t count) {
    if (count > kMaximumLength - length_) return ZnErrorThrowOutOfMemory();
    size_t needed = length_ + count + 1;
    if (needed <= size_) return true;
    size_t size = size_ == 0 ? kInitialBufferSize : size_;
    while (size < needed) size *= 2;
    // The capacity (size - 1) must fit its 32-bit field.
    if (size - 1 > UINT32_MAX) size = needed;
    void* block;
    if (!ZnMemoryReallocate(buffer_, size * sizeof(Unit), &block)) return false;
    buffer_ = static_cast<Unit*>(block);
    size_ = size;
    return true;
  }

  Unit* buffer_ = nullptr;
  size_t size_ = 0;
  size_t length_ = 0;
};

// Text given as (pointer, count, native).
struct Run {
  const void* chars;
  uint32_t length;
  bool native;
};

inline const void* RunAt(const Run& run, uint32_t offset) {
  return run.native ? static_cast<const void*>(static_cast<const ZnNativeChar*>(run.chars) + offset)
                    : static_cast<const void*>(static_cast<const ZnChar*>(run.chars) + offset);
}

// Finds the matches of the pattern one after another.
struct Finder {
  Run text;
  Run pattern;
  uint32_t option;
  bool native_kernel;
  // A one-byte native pattern is sought byte by byte: the byte and the one
  // that matches it under a caseless option (or the byte again).
  bool single_byte = false;
  uint8_t byte = 0;
  uint8_t partner = 0;

  void PlanSingleByte() {
    if (!native_kernel || pattern.length != 1) return;
    single_byte = true;
    byte = static_cast<uint8_t>(static_cast<const ZnNativeChar*>(pattern.chars)[0]);
    partner = byte;
    if (option > kZnStringOptionNormalized && ZnNativeIsCasedLetter(static_cast<ZnNativeChar>(byte))) {
      uint8_t lower = ZnNativeToLower(static_cast<ZnNativeChar>(byte));
      uint8_t upper = ZnNativeToUpper(static_cast<ZnNativeChar>(lower));
      byte = lower;
      partner = ZnNativeToLower(static_cast<ZnNativeChar>(upper)) == lower ? upper : lower;
    }
  }

  bool Next(uint32_t p, ZnRange* r_match) const {
    if (single_byte) {
      const auto* bytes = static_cast<const uint8_t*>(text.chars);
      for (uint32_t i = p; i < text.length; ++i) {
        if (bytes[i] == byte || bytes[i] == partner) {
          *r_match = ZnRange{i, 1};
          return true;
        }
      }
      return false;
    }
    if (native_kernel) {
      uint32_t offset;
      if (ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars) + p, text.length - p,
                                static_cast<const ZnNativeChar*>(pattern.chars), pattern.length, 1, option,
                                &offset) == 0)
        return false;
      *r_match = ZnRange{p + offset, pattern.length};
      return true;
    }
    ZnRange found;
    if (!ZnUnicodeFind(RunAt(text, p), text.length - p, text.native, pattern.chars, pattern.length, pattern.native,
                       option, &found))
      return false;
    *r_match = ZnRange{p + found.start, found.count};
    return true;
  }
};

// Copies a piece of a run into the result.
template <typename Unit>
bool AppendRun(Builder<Unit>& builder, const Run& run, uint32_t start, uint32_t count) {
  if (count == 0) return true;
  if (run.native) return builder.AppendNative(static_cast<const ZnNativeChar*>(run.chars) + start, count);
  if constexpr (sizeof(Unit) == sizeof(ZnChar)) {
    return builder.AppendUnits(static_cast<const ZnChar*>(run.chars) + start, count);
  } else {
    // A native result is only built from native runs.
    return false;
  }
}

// Builds the result from the first match on; false (text unchanged) when
// memory runs out.
template <typename Unit>
bool Rebuild(ZnStringCell* cell, const Finder& finder, ZnRange match, const Run& replacement) {
  Builder<Unit> builder;
  const Run& text = finder.text;
  uint32_t p = 0;
  for (;;) {
    if (!AppendRun(builder, text, p, match.start - p)) return false;
    if (match.count == 0) {
      // Matches always cover text; should a kernel report none, keep the
      // unit and move on rather than loop.
      if (!AppendRun(builder, text, match.start, 1)) return false;
      p = match.start + 1;
    } else {
      if (!AppendRun(builder, replacement, 0, replacement.length)) return false;
      p = match.start + match.count;
    }
    if (p >= text.length || !finder.Next(p, &match)) break;
  }
  if (!AppendRun(builder, text, p, text.length - p)) return false;
  return builder.Install(cell);
}

bool AllUnitsNative(const ZnChar* units, uint32_t count) {
  ZnNativeChar nchar;
  for (uint32_t i = 0; i < count; ++i)
    if (!ZnUnicodeUnitToNative(units[i], &nchar)) return false;
  return true;
}

// Overwrites, in place, every byte that matches the one-byte pattern.
void ReplaceBytes(ZnStringCell* cell, ZnNativeChar pattern, ZnNativeChar replacement, uint32_t option) {
  auto* bytes = reinterpret_cast<uint8_t*>(cell->native_chars);
  bool fold = option > kZnStringOptionNormalized && ZnNativeIsCasedLetter(pattern);
  uint8_t sought = fold ? ZnNativeToLower(pattern) : static_cast<uint8_t>(pattern);
  auto with = static_cast<uint8_t>(replacement);
  for (uint32_t i = 0; i < cell->length; ++i) {
    uint8_t b = fold ? ZnNativeToLower(static_cast<ZnNativeChar>(bytes[i])) : bytes[i];
    if (b == sought) bytes[i] = with;
  }
  ZnStringCellMarkEditedNative(cell);
  ZnStringDropSide(cell);
}

}  // namespace

bool ZnStringFindAndReplace(ZnStringRef target, ZnStringRef pattern, ZnStringRef replacement, uint32_t option) {
  if (pattern == nullptr) return true;
  if (replacement == nullptr) replacement = kZnEmptyString;
  ZnStringCell* cell = ZnStringCellOf(target);
  // A pattern or replacement that is the target itself is read while the
  // result is built; an immutable copy keeps it still.
  HeldString pattern_copy;
  HeldString replacement_copy;
  if (pattern == target) {
    if (!ZnStringCopy(pattern, &pattern_copy.string)) return false;
    pattern = pattern_copy.string;
  }
  if (replacement == target) {
    if (!ZnStringCopy(replacement, &replacement_copy.string)) return false;
    replacement = replacement_copy.string;
  }
  if (!ZnStringResolveIndirect(cell)) return false;
  const ZnStringCell* pattern_cell = ZnStringResolved(pattern);
  const ZnStringCell* replacement_cell = ZnStringResolved(replacement);
  if (pattern_cell->length == 0 || cell->length == 0) return true;

  bool target_native = ZnStringCellIsNative(cell);
  bool pattern_native = ZnStringCellIsNative(pattern_cell);
  if (target_native && !pattern_native && ZnStringNeedleCantMatchNative(pattern, option)) return true;

  Finder finder;
  finder.text = Run{cell->buffer, cell->length, target_native};
  finder.pattern = Run{pattern_cell->buffer, pattern_cell->length, pattern_native};
  finder.native_kernel = target_native && pattern_native;
  finder.option = finder.native_kernel
                      ? option
                      : ZnStringFindOption(pattern_cell->buffer, pattern_cell->length, pattern_native, option);
  finder.PlanSingleByte();

  // The replacement as native text when every unit has a native character,
  // so that a native target can stay native.
  Run with{replacement_cell->buffer, replacement_cell->length, ZnStringCellIsNative(replacement_cell)};
  HeldBlock with_bytes;
  if (!with.native && (ZnStringCanBeNative(replacement) || AllUnitsNative(replacement_cell->chars, with.length))) {
    if (!ZnMemoryAllocate(size_t{with.length} + 1, &with_bytes.block)) return false;
    uint32_t written;
    ZnUnicodeUnitsToNative(replacement_cell->chars, with.length, static_cast<ZnNativeChar*>(with_bytes.block),
                           &written, '?');
    with = Run{with_bytes.block, with.length, true};
  }

  ZnRange match;
  if (!finder.Next(0, &match)) return true;

  if (target_native && with.native) {
    if (finder.native_kernel && finder.pattern.length == 1 && with.length == 1) {
      ReplaceBytes(cell, static_cast<const ZnNativeChar*>(finder.pattern.chars)[0],
                   static_cast<const ZnNativeChar*>(with.chars)[0], option);
      return true;
    }
    if (!Rebuild<ZnNativeChar>(cell, finder, match, with)) return false;
    ZnStringCellMarkEditedNative(cell);
    return true;
  }

  // A UTF-16 result.
  bool had_native_text = target_native || (cell->flags & kZnStringFlagCanBeNative) != 0;
  if (!Rebuild<ZnChar>(cell, finder, match, with)) return false;
  cell->flags |= kZnStringFlagUnicode;
  cell->flags &= ~kZnStringEditedBits;
  if (had_native_text && with.native) {
    ZnStringCellSetCanBeNative(cell);
  } else {
    ZnStringCellClearProperties(cell);
  }
  return true;
}

bool ZnStringFindAndReplaceChar(ZnStringRef target, ZnCodepoint pattern, ZnCodepoint replacement, uint32_t option) {
  if (pattern > 0xFFFF || replacement > 0xFFFF || option != kZnStringOptionExact) {
    ZnChar pattern_units[2];
    ZnChar replacement_units[2];
    uint32_t pattern_count = ZnUnicodeCodepointToSurrogates(pattern, pattern_units) ? 2 : 1;
    uint32_t replacement_count = ZnUnicodeCodepointToSurrogates(replacement, replacement_units) ? 2 : 1;
    HeldString pattern_string;
    HeldString replacement_string;
    if (!ZnStringCreateWithChars(pattern_units, pattern_count, &pattern_string.string) ||
        !ZnStringCreateWithChars(replacement_units, replacement_count, &replacement_string.string))
      return false;
    return ZnStringFindAndReplace(target, pattern_string.string, replacement_string.string, option);
  }
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  auto sought = static_cast<ZnChar>(pattern);
  auto with = static_cast<ZnChar>(replacement);
  if (!ZnStringCellIsNative(cell)) {
    for (uint32_t i = 0; i < cell->length; ++i)
      if (cell->chars[i] == sought) cell->chars[i] = with;
    cell->flags &= ~(kZnStringEditedBits | kZnStringPropertyBits);
    ZnStringDropSide(cell);
    return true;
  }
  ZnNativeChar sought_byte;
  if (!ZnUnicodeUnitToNative(sought, &sought_byte)) return true;
  ZnNativeChar with_byte;
  if (!ZnUnicodeUnitToNative(with, &with_byte)) {
    // The replacement needs UTF-16: the general replacement widens.
    HeldString pattern_string;
    HeldString replacement_string;
    if (!ZnStringCreateWithNativeChars(&sought_byte, 1, &pattern_string.string) ||
        !ZnStringCreateWithChars(&with, 1, &replacement_string.string))
      return false;
    return ZnStringFindAndReplace(target, pattern_string.string, replacement_string.string, option);
  }
  ReplaceBytes(cell, sought_byte, with_byte, kZnStringOptionExact);
  return true;
}
