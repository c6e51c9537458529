// The binary decoder: data taken apart under a format string into one value
// slot per variable of the script function.
#include <cstring>

#include "engine/exec_context.h"
#include "filters/binary_text.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/filters_binary.h"

namespace {

// Walks a format string and a block of bytes side by side and turns the bytes into numbers and
// texts, which go into the caller's slots in order. ZnFiltersEvalBinaryDecode builds a Decoder,
// whose Run parses one directive at a time and hands it to Apply. Apply picks a Read function by
// letter, and Stored puts the result in the current slot. The byte position, the slot index and
// the count of converted values are shared by these steps, so each step must leave them consistent
// for the next directive. An error marks the context as failed and stops the walk, while slots
// filled before it keep their values.
constexpr char kLowerHexDigits[] = "0123456789abcdef";

// The numeric letters: their width in bytes.
uint32_t NumberWidth(ZnChar letter) {
  // 0 marks a letter that is not numeric, which Apply relies on to refuse unknown letters. A
  // letter added here needs its own case in ReadNumber too, since the default there reads 8 bytes
  // as a double.
  switch (letter) {
    case 'c':
    case 'C':
      return 1;
    case 's':
    case 'S':
    case 'n':
    case 'm':
      return 2;
    case 'i':
    case 'I':
    case 'N':
    case 'M':
    case 'f':
      return 4;
    case 'd':
      return 8;
    default:
      return 0;
  }
}

uint64_t ReadLittleEndian(const uint8_t* bytes, uint32_t width) {
  uint64_t value = 0;
  // Runs from the last byte down, so the first byte ends up lowest: 34 12 gives 0x12, then 0x1234.
  for (uint32_t i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

uint64_t ReadBigEndian(const uint8_t* bytes, uint32_t width) {
  uint64_t value = 0;
  for (uint32_t i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return value;
}

// One value of a numeric letter.
bool ReadNumber(ZnChar letter, const uint8_t* bytes, ZnNumberRef* r_number) {
  // The caller must have checked that this many bytes are left; nothing here looks at the end of
  // the data.
  const uint32_t width = NumberWidth(letter);
  switch (letter) {
    case 'c':
      // The narrow signed cast extends the sign: the byte FF becomes -1 under "c" but 255 under
      // "C".
      return ZnNumberCreateWithInteger(static_cast<int8_t>(bytes[0]), r_number);
    case 's':
      return ZnNumberCreateWithInteger(static_cast<int16_t>(ReadLittleEndian(bytes, width)), r_number);
    case 'n':
      return ZnNumberCreateWithInteger(static_cast<int16_t>(ReadBigEndian(bytes, width)), r_number);
    case 'i':
      return ZnNumberCreateWithInteger(static_cast<int32_t>(ReadLittleEndian(bytes, width)), r_number);
    case 'N':
      return ZnNumberCreateWithInteger(static_cast<int32_t>(ReadBigEndian(bytes, width)), r_number);
    case 'C':
    case 'S':
    case 'I':
      return ZnNumberCreateWithUnsignedInteger(static_cast<uint32_t>(ReadLittleEndian(bytes, width)), r_number);
    case 'm':
    case 'M':
      return ZnNumberCreateWithUnsignedInteger(static_cast<uint32_t>(ReadBigEndian(bytes, width)), r_number);
    case 'f': {
      uint32_t bits = static_cast<uint32_t>(ReadLittleEndian(bytes, width));
      float real;
      // The bits are copied rather than the pointer cast, because the bytes may be unaligned and a
      // cast would break the aliasing rules.
      std::memcpy(&real, &bits, sizeof real);
      return ZnNumberCreateWithReal(real, r_number);
    }
    // Only "d" may arrive here, as Apply has already turned away letters of width 0.
    default: {
      uint64_t bits = ReadLittleEndian(bytes, width);
      double real;
      std::memcpy(&real, &bits, sizeof real);
      return ZnNumberCreateWithReal(real, r_number);
    }
  }
}

// Native text of "a" and "A".
bool ReadText(ZnChar letter, const uint8_t* bytes, uint32_t count, ZnStringRef* r_text) {
  // NULs and spaces are dropped in any mixture, so "ab", a space and a NUL give "ab"; a field of
  // nothing else gives an empty text. "a" keeps every byte.
  if (letter == 'A') {
    while (count > 0 && (bytes[count - 1] == 0 || bytes[count - 1] == ' ')) --count;
  }
  return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes), count, r_text);
}

// "b" and "B": one digit per bit.
bool ReadBits(ZnChar letter, const uint8_t* bytes, uint32_t count, ZnStringRef* r_text) {
  void* block = nullptr;
  if (!ZnMemoryAllocate(uint64_t{count} + 1, &block)) return false;
  auto* digits = static_cast<ZnNativeChar*>(block);
  for (uint32_t k = 0; k < count; ++k) {
    // The byte 05 reads as "10100000" under "b" (low bit first) and as "00000101" under "B" (high
    // bit first).
    uint32_t shift = letter == 'B' ? 7 - k % 8 : k % 8;
    digits[k] = (bytes[k / 8] >> shift & 1) != 0 ? '1' : '0';
  }
  if (ZnStringCreateWithNativeCharsAndRelease(digits, count, r_text)) return true;
  // The string takes over the block only when it is made; after a failure the block is still ours
  // to free.
  ZnMemoryDeallocate(digits);
  return false;
}

// "h" and "H": one digit per nibble.
bool ReadNibbles(ZnChar letter, const uint8_t* bytes, uint32_t count, ZnStringRef* r_text) {
  void* block = nullptr;
  if (!ZnMemoryAllocate(uint64_t{count} + 1, &block)) return false;
  auto* digits = static_cast<ZnNativeChar*>(block);
  for (uint32_t k = 0; k < count; ++k) {
    // True for even digits under "H" and for odd ones under "h": the byte 1F gives "1f" under "H"
    // and "f1" under "h".
    bool high = (k % 2 == 0) == (letter == 'H');
    uint8_t byte = bytes[k / 2];
    digits[k] = kLowerHexDigits[high ? byte >> 4 : byte & 15];
  }
  if (ZnStringCreateWithNativeCharsAndRelease(digits, count, r_text)) return true;
  ZnMemoryDeallocate(digits);
  return false;
}

// "u" and "U": the bytes in the encoding, "U" without the encoded spaces at
// the end.
bool ReadEncodedText(const ZnBinaryDirective& directive, const uint8_t* bytes, uint32_t count,
                     ZnStringRef* r_text) {
  if (directive.letter == 'U') {
    uint8_t space[4];
    // Compares whole encoded spaces, not single bytes: in little-endian UTF-16 the bytes 61 00 20
    // 00 shrink by two to 61 00. A NUL at the end stops the trimming, unlike with "A".
    uint32_t width = ZnBinaryEncodedSpace(directive.encoding, space);
    while (count >= width && std::memcmp(bytes + count - width, space, width) == 0) count -= width;
  }
  return ZnStringCreateWithBytes(bytes, count, directive.encoding, false, r_text);
}

// Takes over the caller's reference to the value without retaining it, and releases what the slot
// held before.
void Store(ZnValueRef* x_slot, ZnValueRef value) {
  ZnValueRelease(*x_slot);
  *x_slot = value;
}

class Decoder {
 public:
  // Keeps a bare pointer into the data and does not retain it, so the data must outlive the
  // decoder.
  Decoder(ZnExecContext& context, ZnDataRef data, ZnValueRef* slots, uint32_t slot_count)
      : context_(context),
        bytes_(ZnDataGetBytePtr(data)),
        size_(ZnDataGetLength(data)),
        slots_(slots),
        slot_count_(slot_count) {}

  void Run(ZnStringRef format) {
    const uint32_t length = ZnStringGetLength(format);
    uint32_t at = 0;
    // Running out of data ends the walk without an error: the remaining directives are not even
    // parsed, and their slots keep what they held.
    while (at < length && position_ < size_) {
      ZnBinaryDirective directive;
      if (!ZnBinaryFormatParseDirective(format, &at, &directive)) {
        ZnRuntimeFail(context_);
        return;
      }
      // A count of 0 uses no variable, whatever the letter ("@" is never
      // valid).
      if (!directive.all && directive.count == 0 && directive.letter != '@') continue;
      // "x" needs no slot to move forward, so it still works after the last one, but then it does
      // not add to the converted count.
      if (directive.letter == 'x' && variable_ >= slot_count_) {
        Skip(directive);
        continue;
      }
      if (variable_ >= slot_count_) {
        ZnRuntimeThrow(context_, kZnExecErrorBinaryDecodeNoVariable);
        return;
      }
      if (!Apply(directive)) return;
      // Moves on even when Apply stored nothing, so a directive that found too few bytes still
      // uses up its slot.
      ++variable_;
    }
  }

  uint32_t Converted() const { return converted_; }

 private:
  uint32_t Remaining() const { return size_ - position_; }

  void Skip(const ZnBinaryDirective& directive) {
    // A skip past the end stops at the end instead of failing, which also ends the loop in Run.
    if (directive.all || directive.count > Remaining())
      position_ = size_;
    else
      position_ += directive.count;
  }

  // A value for the current slot; false (the context failed) when it could
  // not be made.
  bool Stored(bool made, ZnValueRef value) {
    if (!made) {
      ZnRuntimeFail(context_);
      return false;
    }
    Store(&slots_[variable_], value);
    ++converted_;
    return true;
  }

  bool Apply(const ZnBinaryDirective& directive) {
    const uint8_t* here = bytes_ + position_;
    const uint64_t remaining = Remaining();
    ZnValueRef value = nullptr;
    switch (directive.letter) {
      case 'a':
      case 'A':
      case 'u':
      case 'U': {
        uint64_t count = directive.all ? remaining : directive.count;
        // Too few bytes leave both the slot and the position alone: "a5" with 3 bytes left stores
        // nothing, and the next directive starts at those same 3 bytes.
        if (count > remaining) return true;
        auto bytes = static_cast<uint32_t>(count);
        bool made = directive.letter == 'a' || directive.letter == 'A'
                        ? ReadText(directive.letter, here, bytes, &value)
                        : ReadEncodedText(directive, here, bytes, &value);
        if (!Stored(made, value)) return false;
        position_ += bytes;
        return true;
      }
      case 'b':
      case 'B':
      case 'h':
      case 'H': {
        // Digits of bits (8 to a byte) or of nibbles (2 to a byte).
        const bool bits = directive.letter == 'b' || directive.letter == 'B';
        const uint64_t per_byte = bits ? 8 : 2;
        uint64_t count = directive.all ? remaining * per_byte : directive.count;
        if (count > remaining * per_byte) return true;
        bool made = bits ? ReadBits(directive.letter, here, static_cast<uint32_t>(count), &value)
                         : ReadNibbles(directive.letter, here, static_cast<uint32_t>(count), &value);
        if (!Stored(made, value)) return false;
        // Rounds up to whole bytes, so 10 bits use 2 bytes and the next directive starts after the
        // 6 unread bits.
        position_ += static_cast<uint32_t>((count + per_byte - 1) / per_byte);
        return true;
      }
      case 'x':
        Skip(directive);
        // Counts as a conversion and uses a slot, though the slot's value is left untouched.
        ++converted_;
        return true;
      default:
        if (NumberWidth(directive.letter) == 0) {
          ZnRuntimeThrow(context_, kZnExecErrorBinaryDecodeLetter);
          return false;
        }
        return ApplyNumbers(directive);
    }
  }

  // Each value of a run goes into a slot of its own.
  bool ApplyNumbers(const ZnBinaryDirective& directive) {
    const uint32_t width = NumberWidth(directive.letter);
    // For numbers "*" means a single value, not as many as the data holds.
    const uint32_t count = directive.all ? 1 : directive.count;
    for (uint32_t i = 0; i < count; ++i) {
      // A partial number is dropped along with its bytes: "s3" over 5 bytes stores two values,
      // then the last byte is passed over and the walk ends.
      if (Remaining() < width) {
        position_ = size_;
        return true;
      }
      ZnValueRef value = nullptr;
      bool made = ReadNumber(directive.letter, bytes_ + position_, &value);
      if (!Stored(made, value)) return false;
      position_ += width;
      // Moves to the next slot only between values; the step after the last value is left to Run,
      // so a run of 3 advances by 3 in total.
      if (i + 1 < count && ++variable_ >= slot_count_) {
        ZnRuntimeThrow(context_, kZnExecErrorBinaryDecodeData);
        return false;
      }
    }
    return true;
  }

  ZnExecContext& context_;
  const uint8_t* bytes_;
  uint32_t size_;
  ZnValueRef* slots_;
  uint32_t slot_count_;
  // Never passes size_, since every step checks or clamps first; Remaining() would wrap around
  // otherwise.
  uint32_t position_ = 0;
  uint32_t variable_ = 0;
  uint32_t converted_ = 0;
};

}  // namespace

void ZnFiltersEvalBinaryDecode(ZnExecContext& context, ZnStringRef format, ZnDataRef data, ZnValueRef* r_slots,
                               uint32_t slot_count, uint32_t* r_converted) {
  if (data == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorBinaryDecodeData);
    return;
  }
  Decoder decoder(context, data, r_slots, slot_count);
  decoder.Run(format);
  // After a failure the caller's count is left as it was.
  if (!context.IsFailedStatus()) *r_converted = decoder.Converted();
}
