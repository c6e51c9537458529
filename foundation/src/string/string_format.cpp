// printf-style formatting into strings, with "%@" for foundation values.
// Each C conversion is parsed, its argument taken with its real type, and
// formatted by the C library with the host's spelling of the length
// modifier, so 64-bit and pointer-sized arguments are never misread.
#include <cstdio>
#include <cstring>

#include "string_private.h"

namespace {

// Length modifiers as parsed, kept apart from the host's types: FormatC decides from them which
// type to take from the argument list and which modifier to print with. kL32 stands for a single
// "l", kPointer for an "I" without 64 or 32.
enum class Length { kNone, kHH, kH, kL32, kI32, kI64, kLL, kJ, kZ, kT, kPointer, kLongDouble };

// One parsed conversion.
struct Conversion {
  // Only the first flag_count entries are set; there is no terminator.
  char flags[8];
  uint32_t flag_count = 0;
  bool star_width = false;
  bool has_width = false;
  uint32_t width = 0;
  // Records the dot itself, because a precision of zero differs from none: "%.f" is rebuilt as
  // "%.0f".
  bool has_precision = false;
  bool star_precision = false;
  uint32_t precision = 0;
  Length length = Length::kNone;
  char conversion = 0;
};

bool IsFlag(char c) { return c == ' ' || c == '#' || c == '+' || c == '-' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits, saturating so that a huge width cannot overflow.
uint32_t ReadNumber(const char*& p) {
  uint32_t value = 0;
  while (IsDigit(*p)) {
    // At most nine digits count and later ones are skipped: 12345678901 reads as 123456789. This
    // also bounds the digits that FormatC writes into spec.
    if (value < 100000000u) value = value * 10 + static_cast<uint32_t>(*p - '0');
    ++p;
  }
  return value;
}

// Parses the conversion after a "%"; false for an unknown one.
bool Parse(const char*& p, Conversion* c) {
  // Zero counts as a flag here, so in "%05d" the 0 is a flag and the width is 5. Flags beyond the
  // eighth are passed over but not stored, which keeps spec in FormatC within its size.
  while (IsFlag(*p)) {
    if (c->flag_count < sizeof c->flags) c->flags[c->flag_count++] = *p;
    ++p;
  }
  if (*p == '*') {
    c->star_width = true;
    ++p;
  } else if (IsDigit(*p)) {
    c->has_width = true;
    c->width = ReadNumber(p);
  }
  if (*p == '.') {
    ++p;
    c->has_precision = true;
    if (*p == '*') {
      c->star_precision = true;
      ++p;
    } else {
      c->precision = ReadNumber(p);
    }
  }
  switch (*p) {
    case 'h':
      ++p;
      c->length = Length::kH;
      if (*p == 'h') {
        ++p;
        c->length = Length::kHH;
      }
      break;
    case 'l':
      ++p;
      // Callers pass 32-bit values for "l".
      c->length = Length::kL32;
      if (*p == 'l') {
        ++p;
        c->length = Length::kLL;
      }
      break;
    case 'j': ++p; c->length = Length::kJ; break;
    case 'z': ++p; c->length = Length::kZ; break;
    case 't': ++p; c->length = Length::kT; break;
    case 'L': ++p; c->length = Length::kLongDouble; break;
    case 'I':
      ++p;
      // The second character is read only when the first matched, so a format that ends after the
      // "I" is not read past its terminator. "%I64d" consumes the 64 here; "%Id" takes nothing
      // more.
      if (p[0] == '6' && p[1] == '4') {
        p += 2;
        c->length = Length::kI64;
      } else if (p[0] == '3' && p[1] == '2') {
        p += 2;
        c->length = Length::kI32;
      } else {
        c->length = Length::kPointer;
      }
      break;
    default: break;
  }
  c->conversion = *p;
  // Must come before the strchr test, which would match the zero that ends its own list, and
  // before the advance, which would step past the end of the format.
  if (*p == 0) return false;
  ++p;
  return std::strchr("diouxXcaAeEfFgGsp%@", c->conversion) != nullptr;
}

// The C library's output for one conversion with 0, 1 or 2 star values.
template <typename T>
int Print(char* buffer, size_t size, const char* spec, int star_count, int first, int second, T value) {
  // The star values go in as int because C requires that type for "*"; T carries the value's own
  // type into the variadic call.
  switch (star_count) {
    case 0: return std::snprintf(buffer, size, spec, value);
    case 1: return std::snprintf(buffer, size, spec, first, value);
    default: return std::snprintf(buffer, size, spec, first, second, value);
  }
}

// Appends the C library's output for one conversion (measure, then format).
template <typename T>
bool AppendC(ZnStringRef out, const char* spec, int star_count, int first, int second, T value) {
  char small[128];
  int needed = Print(small, sizeof small, spec, star_count, first, second, value);
  if (needed < 0) return ZnErrorThrowOutOfMemory();
  // The result excludes the terminator, so 127 characters still fit and 128 need the heap buffer.
  // The length is passed on rather than found by a scan, so a zero character from "%c" is kept.
  if (static_cast<size_t>(needed) < sizeof small)
    return ZnStringAppendNativeChars(out, small, static_cast<uint32_t>(needed));
  void* block;
  if (!ZnMemoryAllocate(static_cast<size_t>(needed) + 1, &block)) return false;
  char* big = static_cast<char*>(block);
  Print(big, static_cast<size_t>(needed) + 1, spec, star_count, first, second, value);
  bool ok = ZnStringAppendNativeChars(out, big, static_cast<uint32_t>(needed));
  ZnMemoryDeallocate(big);
  return ok;
}

bool IsIntegerConversion(char c) { return std::strchr("diouxX", c) != nullptr; }
bool IsSigned(char c) { return c == 'd' || c == 'i'; }

// Formats one C conversion, taking its arguments from the list.
bool FormatC(ZnStringRef out, const Conversion& c, va_list* args) {
  // Star arguments come first, in order.
  int width = 0, precision = 0;
  int star_count = 0;
  if (c.star_width) {
    // Read through the pointer so that the caller's list moves on too. The order must be width,
    // precision, value, or the arguments after them would be misread.
    width = va_arg(*args, int);
    ++star_count;
  }
  if (c.star_precision) {
    precision = va_arg(*args, int);
    ++star_count;
  }
  // Rebuild the conversion with the host's length modifier.
  char spec[48];
  // The longest result fits: percent, eight flags, nine digits, dot, nine digits, two modifier
  // letters, conversion and terminator make 32 characters.
  size_t n = 0;
  spec[n++] = '%';
  for (uint32_t i = 0; i < c.flag_count; ++i) spec[n++] = c.flags[i];
  if (c.star_width) {
    spec[n++] = '*';
  } else if (c.has_width) {
    n += static_cast<size_t>(std::snprintf(spec + n, sizeof spec - n, "%u", c.width));
  }
  if (c.has_precision) {
    spec[n++] = '.';
    if (c.star_precision) {
      spec[n++] = '*';
    } else {
      n += static_cast<size_t>(std::snprintf(spec + n, sizeof spec - n, "%u", c.precision));
    }
  }
  // Closes spec with the modifier and the conversion letter. It has to run before emit, which uses
  // spec as it stands.
  auto finish = [&](const char* modifier) {
    while (*modifier != 0) spec[n++] = *modifier++;
    spec[n++] = c.conversion;
    spec[n] = 0;
  };
  // With exactly one star the value passed is whichever star was given.
  int one_star = c.star_width ? width : precision;
  // Print has a single slot when there is one star, so "%*.3f" puts the width there and "%5.*f"
  // the precision. With two stars both are passed in order; with none Print ignores them.
  auto emit = [&](auto value) {
    if (star_count == 1) return AppendC(out, spec, 1, one_star, 0, value);
    return AppendC(out, spec, star_count, width, precision, value);
  };
  char conv = c.conversion;
  if (IsIntegerConversion(conv)) {
    bool is_signed = IsSigned(conv);
    switch (c.length) {
      case Length::kNone:
      case Length::kL32:
      case Length::kI32:
        finish("");
        return is_signed ? emit(va_arg(*args, int)) : emit(va_arg(*args, unsigned));
      case Length::kH:
        // Small integers arrive as int after C's default promotions, so a full int is taken and
        // the modifier narrows it in printing: 0x1FF with "%hhx" gives ff.
        finish("h");
        return is_signed ? emit(va_arg(*args, int)) : emit(va_arg(*args, unsigned));
      case Length::kHH:
        finish("hh");
        return is_signed ? emit(va_arg(*args, int)) : emit(va_arg(*args, unsigned));
      case Length::kI64:
      case Length::kLL:
      case Length::kLongDouble:
        finish("ll");
        return is_signed ? emit(va_arg(*args, long long)) : emit(va_arg(*args, unsigned long long));
      case Length::kJ:
        finish("j");
        return is_signed ? emit(va_arg(*args, intmax_t)) : emit(va_arg(*args, uintmax_t));
      case Length::kZ:
        finish("z");
        return is_signed ? emit(static_cast<ptrdiff_t>(va_arg(*args, size_t))) : emit(va_arg(*args, size_t));
      case Length::kT:
        finish("t");
        return is_signed ? emit(va_arg(*args, ptrdiff_t)) : emit(static_cast<size_t>(va_arg(*args, ptrdiff_t)));
      case Length::kPointer:
        finish("ll");
        // Taken at pointer size but widened to match the "ll" in spec, so the two also agree where
        // pointers have 32 bits.
        return is_signed ? emit(static_cast<long long>(va_arg(*args, intptr_t)))
                         : emit(static_cast<unsigned long long>(va_arg(*args, uintptr_t)));
    }
    return false;
  }
  switch (conv) {
    case 'c':
      // A native character, whatever the modifier.
      finish("");
      return emit(va_arg(*args, int));
    case 's':
      // Native C strings, formatted as bytes.
      finish("");
      return emit(va_arg(*args, const char*));
    case 'p':
      finish("");
      return emit(va_arg(*args, void*));
    default:
      // Floating conversions.
      if (c.length == Length::kLongDouble) {
        finish("L");
        return emit(va_arg(*args, long double));
      }
      // A float arrives promoted to double, so double is the type to take. Modifiers other than
      // "L" are dropped: "%lf" is rebuilt as "%f".
      finish("");
      return emit(va_arg(*args, double));
  }
}

// Appends the text that "%@" or "%*@" inserts for a value.
bool AppendValue(ZnStringRef out, const ZnRange* range, ZnValueRef value) {
  if (value == nullptr) value = kZnNull;
  ZnStringRef text;
  // Either branch leaves text as a reference owned here, retained or newly made, so the one
  // release below fits both.
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeString) {
    text = ZnValueRetain(value);
  } else if (!ZnValueCopyDescription(value, &text)) {
    return false;
  }
  // The substring route clamps the range to the text, so a range that runs past the end adds only
  // what is there.
  bool ok = range != nullptr ? ZnStringAppendSubstring(out, text, *range) : ZnStringAppend(out, text);
  ZnValueRelease(text);
  return ok;
}

// Appends as it goes, so a false return may leave part of the text in out; ZnStringFormatV then
// discards it. An unknown conversion fails the whole format.
bool FormatInto(ZnStringRef out, const char* format, va_list* args) {
  const char* p = format;
  while (*p != 0) {
    // Plain text up to the next conversion.
    const char* start = p;
    while (*p != 0 && *p != '%') ++p;
    if (p != start && !ZnStringAppendNativeChars(out, start, static_cast<uint32_t>(p - start))) return false;
    if (*p == 0) break;
    ++p;
    Conversion c;
    if (!Parse(p, &c)) return false;
    bool ok;
    if (c.conversion == '%') {
      ok = ZnStringAppendNativeChar(out, '%');
    } else if (c.conversion == '@') {
      // A "*" width means a range pointer; a ".*" precision takes nothing.
      const ZnRange* range = c.star_width ? va_arg(*args, const ZnRange*) : nullptr;
      // The range pointer precedes the value in the argument list, so these two reads must stay in
      // this order.
      ZnValueRef value = va_arg(*args, ZnValueRef);
      ok = AppendValue(out, range, value);
    } else {
      ok = FormatC(out, c, args);
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ZnStringFormatV(ZnStringRef* r_string, const char* format, va_list args) {
  ZnStringRef out;
  if (!ZnStringCreateMutable(0, &out)) return false;
  va_list copy;
  // Where va_list is an array type, a parameter of that type is really a pointer and its address
  // would have the wrong type. The copy is a true va_list that FormatInto can advance through a
  // pointer.
  va_copy(copy, args);
  bool ok = FormatInto(out, format, &copy);
  va_end(copy);
  // A failed copy leaves out with us, so the one release below serves both a failed format and a
  // failed copy.
  if (!ok || !ZnStringCopyAndRelease(out, r_string)) {
    ZnValueRelease(out);
    return false;
  }
  return true;
}

bool ZnStringFormat(ZnStringRef* r_string, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = ZnStringFormatV(r_string, format, args);
  va_end(args);
  return ok;
}

// Formats into a string of its own before touching target, so a failed conversion leaves target
// unchanged, and target may itself be an argument for "%@".
bool ZnStringAppendFormatV(ZnStringRef target, const char* format, va_list args) {
  ZnStringRef text;
  if (!ZnStringFormatV(&text, format, args)) return false;
  bool ok = ZnStringAppend(target, text);
  ZnValueRelease(text);
  return ok;
}

bool ZnStringAppendFormat(ZnStringRef target, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = ZnStringAppendFormatV(target, format, args);
  va_end(args);
  return ok;
}
