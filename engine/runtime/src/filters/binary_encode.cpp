// The binary encoder: values packed into bytes under a format string.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/exec_context.h"
#include "filters/binary_text.h"
#include "filters/byte_buffer.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/filters_binary.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// Doubles from this magnitude on round to an infinite float.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Truncation toward zero into a signed integer of the width, as the
// processor's conversion does: a value out of range (or not a number)
// gives the lowest integer of the width.
int32_t TruncateTo32(double value) {
  // Written as a negated range test so that NaN, which fails every comparison, takes the INT32_MIN
  // path too. The bounds lie one outside the type because the fraction is cut off: 2147483647.5
  // still gives 2147483647.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int64_t TruncateTo64(double value) {
  // The lower bound is inclusive here, as doubles of this size have no fraction and the next one
  // below is already out of range. The test must precede the cast, which is undefined for values
  // that do not fit.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

float ToFloat(double value) {
  // Infinities and NaN skip this branch and go through the plain cast, which keeps them as they
  // are.
  if (std::isfinite(value) && std::fabs(value) >= kFloatOverflow) return std::copysign(INFINITY, value);
  return static_cast<float>(value);
}

bool IsHexDigit(ZnNativeChar digit) {
  return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f') || (digit >= 'A' && digit <= 'F');
}

uint8_t HexValue(ZnNativeChar digit) {
  if (digit >= '0' && digit <= '9') return static_cast<uint8_t>(digit - '0');
  // Setting bit 0x20 turns "A" to "F" into lower case, so "C" gives 12. Only valid for characters
  // that passed IsHexDigit.
  return static_cast<uint8_t>((digit | 0x20) - 'a' + 10);
}

// The numeric letters with their width and byte order.
struct NumberLetter {
  ZnChar letter;
  uint8_t width;
  bool big_endian;
};
// Signed and unsigned letters share widths because only the low bytes are written. A new letter
// also needs a look at NumberBits, whose default truncates to 32 bits.
constexpr NumberLetter kNumberLetters[] = {
    {'c', 1, false}, {'C', 1, false}, {'s', 2, false}, {'S', 2, false}, {'i', 4, false}, {'I', 4, false},
    {'n', 2, true},  {'m', 2, true},  {'N', 4, true},  {'M', 4, true},  {'f', 4, false}, {'d', 8, false},
};

const NumberLetter* FindNumberLetter(ZnChar letter) {
  for (const NumberLetter& row : kNumberLetters)
    if (row.letter == letter) return &row;
  return nullptr;
}

// The bits of one value of the letter, in its width.
uint64_t NumberBits(ZnChar letter, double value) {
  // The result may carry more bits than the letter's width; ApplyNumbers writes just the low
  // bytes, so 70000 under "s" comes out as 4464.
  switch (letter) {
    case 'f': {
      float real = ToFloat(value);
      uint32_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      return bits;
    }
    case 'd': {
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      return bits;
    }
    // These go through 64 bits so that values above the signed 32-bit range keep their low 32
    // bits: 3000000000 gives B2D05E00 under "N", whereas "i" would give 80000000.
    case 'I':
    case 'N':
    case 'M':
      return static_cast<uint64_t>(TruncateTo64(value));
    default:
      return static_cast<uint64_t>(static_cast<int64_t>(TruncateTo32(value)));
  }
}

// Borrows the context and the values, retaining neither; the output belongs to the encoder and is
// freed with it unless taken as data.
class Encoder {
 public:
  Encoder(ZnExecContext& context, const ZnValueRef* values, uint32_t value_count)
      : context_(context), values_(values), value_count_(value_count) {}

  bool Run(ZnStringRef format) {
    const uint32_t length = ZnStringGetLength(format);
    uint32_t at = 0;
    while (at < length) {
      ZnBinaryDirective directive;
      if (!ZnBinaryFormatParseDirective(format, &at, &directive)) return Failed();
      // A count of 0 uses up a value without looking at it.
      if (!directive.all && directive.count == 0 && directive.letter != '@') {
        // With no values left there is nothing to pass over, and that is no error here, unlike in
        // TakeValue.
        if (next_ < value_count_) ++next_;
        continue;
      }
      ZnValueRef value = nullptr;
      // The step that returned false has already marked the context, so Run just stops.
      if (!TakeValue(&value) || !Apply(directive, value)) return false;
    }
    return true;
  }

  ZnByteBuffer& Output() { return output_; }

 private:
  bool Failed() {
    ZnRuntimeFail(context_);
    return false;
  }

  // Returns false so that a caller can report and leave in one statement; Failed works the same
  // way for errors already pending.
  bool Refuse(ZnValueRef hint) {
    ZnRuntimeThrowWithHint(context_, kZnExecErrorBinaryEncodeValue, hint);
    return false;
  }

  bool TakeValue(ZnValueRef* r_value) {
    if (next_ >= value_count_) {
      ZnRuntimeThrow(context_, kZnExecErrorBinaryEncodeNoValue);
      return false;
    }
    *r_value = values_[next_++];
    return true;
  }

  bool Apply(const ZnBinaryDirective& directive, ZnValueRef value) {
    switch (directive.letter) {
      case 'a':
      case 'A':
      case 'b':
      case 'B':
      case 'h':
      case 'H':
      // "x" takes a value like the other letters and converts it to text, although only the text's
      // length can matter, and that only with "*".
      case 'x':
        return ApplyNativeText(directive, value);
      case 'u':
      case 'U':
        return ApplyEncodedText(directive, value);
      default: {
        const NumberLetter* letter = FindNumberLetter(directive.letter);
        if (letter == nullptr) {
          ZnRuntimeThrow(context_, kZnExecErrorBinaryEncodeValue);
          return false;
        }
        return ApplyNumbers(directive, *letter, value);
      }
    }
  }

  bool ApplyNativeText(const ZnBinaryDirective& directive, ZnValueRef value) {
    ZnStringRef text = nullptr;
    if (!ZnExecConvertToString(context_, value, &text)) return Failed();
    uint32_t length = 0;
    // The characters belong to the text, so it may be released only after the packing below is
    // done.
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
    bool ok = chars != nullptr;
    if (!ok) {
      Failed();
    } else {
      const uint32_t count = directive.all ? length : directive.count;
      // count is the size asked for and used the part the text can supply: "a5" with "abc" copies
      // 3 characters and pads 2, while "a2" copies just "ab". For bits and nibbles both count
      // digits, not bytes.
      const uint32_t used = count < length ? count : length;
      switch (directive.letter) {
        case 'a':
        case 'A':
          ok = (output_.Append(chars, used) &&
                output_.AppendRepeated(directive.letter == 'a' ? 0 : ' ', count - used)) ||
               Failed();
          break;
        case 'x':
          ok = output_.AppendRepeated(0, count) || Failed();
          break;
        case 'b':
        case 'B':
          // The packing methods mark the context themselves, so no Failed() follows as it does for
          // the appends.
          ok = PackBits(directive.letter, chars, used, count, value);
          break;
        default:
          ok = PackNibbles(directive.letter, chars, used, count, value);
          break;
      }
    }
    ZnValueRelease(text);
    return ok;
  }

  // The digits fill the bytes from the high bit ("B") or the low bit ("b");
  // bytes past the last digit stay 0.
  bool PackBits(ZnChar letter, const ZnNativeChar* digits, uint32_t used, uint32_t count, ZnValueRef value) {
    // All digits are checked before the output grows, so a refused text adds no bytes. Digits
    // beyond the count are not looked at: "b2" accepts "10z".
    for (uint32_t k = 0; k < used; ++k)
      if (digits[k] != '0' && digits[k] != '1') return Refuse(value);
    uint8_t* bytes = nullptr;
    if (!output_.Grow(static_cast<uint32_t>((uint64_t{count} + 7) / 8), &bytes)) return Failed();
    for (uint32_t k = 0; k < used; ++k) {
      // Only ones are written, which relies on Grow handing out zeroed bytes. "B10" with "101"
      // takes 2 bytes and gives A0 00; "b10" gives 05 00.
      if (digits[k] == '1') bytes[k / 8] |= static_cast<uint8_t>(letter == 'B' ? 0x80 >> (k % 8) : 1 << (k % 8));
    }
    return true;
  }

  // The first digit of each pair goes to the high nibble ("H") or the low
  // nibble ("h"), and so does a last odd one.
  bool PackNibbles(ZnChar letter, const ZnNativeChar* digits, uint32_t used, uint32_t count, ZnValueRef value) {
    for (uint32_t k = 0; k < used; ++k)
      if (!IsHexDigit(digits[k])) return Refuse(value);
    uint8_t* bytes = nullptr;
    if (!output_.Grow(static_cast<uint32_t>((uint64_t{count} + 1) / 2), &bytes)) return Failed();
    for (uint32_t k = 0; k < used; ++k) {
      bool high = (k % 2 == 0) == (letter == 'H');
      // "abc" gives AB C0 under "H3" and BA 0C under "h3"; the unused half of the last byte stays
      // 0.
      bytes[k / 2] |= static_cast<uint8_t>(high ? HexValue(digits[k]) << 4 : HexValue(digits[k]));
    }
    return true;
  }

  bool ApplyNumbers(const ZnBinaryDirective& directive, const NumberLetter& letter, ZnValueRef value) {
    const uint32_t count = directive.all ? 1 : directive.count;
    for (uint32_t i = 0; i < count; ++i) {
      // Run took the first value already, so only later rounds fetch one: "s3" uses three values
      // in all, and running short partway fails.
      if (i > 0 && !TakeValue(&value)) return false;
      double number = 0;
      if (!ZnExecConvertToReal(context_, value, &number)) {
        // The conversion's own error is dropped first, so that the one reported is the refusal
        // naming the value.
        ZnExecDropPendingError();
        return Refuse(value);
      }
      uint64_t bits = NumberBits(letter.letter, number);
      uint8_t* bytes = nullptr;
      if (!output_.Grow(letter.width, &bytes)) return Failed();
      for (uint32_t b = 0; b < letter.width; ++b) {
        // For 258 (0x0102), "n" shifts by 8 then 0 and writes 01 02; "s" shifts by 0 then 8 and
        // writes 02 01.
        uint32_t shift = 8 * (letter.big_endian ? letter.width - 1 - b : b);
        bytes[b] = static_cast<uint8_t>(bits >> shift);
      }
    }
    return true;
  }

  // With "*" the whole text; with a count, whole characters while they fit,
  // then ("U") encoded spaces while a whole one fits, then NULs up to the
  // count.
  bool ApplyEncodedText(const ZnBinaryDirective& directive, ZnValueRef value) {
    ZnStringRef text = nullptr;
    if (!ZnExecConvertToString(context_, value, &text)) return Failed();
    bool ok = directive.all ? AppendEncoded(text, directive.encoding) : AppendEncodedCharacters(directive, text);
    ZnValueRelease(text);
    return ok;
  }

  bool AppendEncoded(ZnStringRef text, uint32_t encoding) {
    uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (!ZnStringConvertToBytes(text, encoding, false, &bytes, &count)) return Failed();
    bool ok = output_.Append(bytes, count);
    // The converted block is ours, and Append copies it, so it is freed whether or not the append
    // worked.
    ZnMemoryDeallocate(bytes);
    return ok || Failed();
  }

  bool AppendEncodedCharacters(const ZnBinaryDirective& directive, ZnStringRef text) {
    const uint32_t length = ZnStringGetLength(text);
    uint32_t total = 0;
    for (uint32_t i = 0; i < length;) {
      // A surrogate pair is converted as one character, so the cut at the count cannot split it.
      uint32_t units = ZnStringIsValidSurrogatePair(text, i) ? 2 : 1;
      ZnStringRef character = nullptr;
      uint8_t* bytes = nullptr;
      uint32_t count = 0;
      if (!ZnStringCopySubstring(text, i, units, &character)) return Failed();
      bool converted = ZnStringConvertToBytes(character, directive.encoding, false, &bytes, &count);
      ZnValueRelease(character);
      if (!converted) return Failed();
      // total never exceeds the count, so the subtraction cannot wrap. With "u5" in UTF-16, "abc"
      // gives two characters in 4 bytes; the third needs 2 where 1 is left.
      bool fits = count <= directive.count - total;
      bool appended = fits && output_.Append(bytes, count);
      ZnMemoryDeallocate(bytes);
      // Stops at the first character that does not fit, even if a shorter one follows, so the
      // output is a prefix of the text.
      if (!fits) break;
      if (!appended) return Failed();
      total += count;
      i += units;
    }
    if (directive.letter == 'U') {
      uint8_t space[4];
      uint32_t width = ZnBinaryEncodedSpace(directive.encoding, space);
      // Whole spaces only: "U7" in UTF-16 with "a" writes 2 bytes, then two spaces, and leaves 1
      // byte for the NUL below.
      while (directive.count - total >= width) {
        if (!output_.Append(space, width)) return Failed();
        total += width;
      }
    }
    return output_.AppendRepeated(0, directive.count - total) || Failed();
  }

  ZnExecContext& context_;
  const ZnValueRef* values_;
  uint32_t value_count_;
  // Index of the next unused value, moved on by TakeValue and by directives with a count of 0.
  // Values left over when the format ends are ignored.
  uint32_t next_ = 0;
  ZnByteBuffer output_;
};

}  // namespace

void ZnFiltersEvalBinaryEncode(ZnExecContext& context, ZnStringRef format, const ZnValueRef* values,
                               uint32_t value_count, ZnDataRef* r_data) {
  Encoder encoder(context, values, value_count);
  // On failure r_data is not written, and the bytes built so far go with the encoder.
  if (!encoder.Run(format)) return;
  // A format that produced no bytes still succeeds and gives the shared empty data.
  if (!encoder.Output().TakeAsData(r_data)) ZnRuntimeFail(context);
}
