// The format function.
#include "runtime/strings_format.h"

#include <cstdio>
#include <cstring>

#include "engine/exec_context.h"
#include "foundation/chunk.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// The largest value of a C int, in which the C library counts a width or a precision.
constexpr uint32_t kLargestWidth = 0x7FFFFFFF;
// The longest result a format may make.
constexpr uint64_t kLargestResult = 0x7FFFFFFF;

bool IsDigit(ZnChar unit) { return unit >= '0' && unit <= '9'; }

// Gives -1 for anything else, including the 0 that At() returns beyond the end, so Escape can test
// for a digit without checking the length.
int HexValue(ZnChar unit) {
  if (unit >= '0' && unit <= '9') return unit - '0';
  if (unit >= 'a' && unit <= 'f') return unit - 'a' + 10;
  if (unit >= 'A' && unit <= 'F') return unit - 'A' + 10;
  return -1;
}

// One conversion as read, rebuilt as a C conversion specification with the
// width and precision written out.
struct Directive {
  // Each flag once (repeating a flag changes nothing), in order.
  char flags[6] = {};
  uint32_t flag_count = 0;
  // The last flag seen before the width: "0" pads strings with zeros.
  char last_flag = 0;
  bool has_width = false;
  uint32_t width = 0;
  // Kept apart from the number because a precision of 0 is not the same as none: 2.7 under "%.0f"
  // gives "3", under "%f" it gives "2.700000".
  bool has_precision = false;
  uint32_t precision = 0;
  bool half = false;
  char conversion = 0;

  void AddFlag(char flag) {
    // Noted before the test for a repeat, so in "0-0" the last flag is "0" although it was stored
    // long before.
    last_flag = flag;
    for (uint32_t i = 0; i < flag_count; ++i)
      if (flags[i] == flag) return;
    if (flag_count < sizeof flags - 1) flags[flag_count++] = flag;
  }

  // Fits "%", five flags, two numbers of ten digits, ".", "h", the
  // conversion and the NUL.
  struct Specification {
    char text[32];
  };
  // The specification is always written anew and never copied from the format, so the C library
  // sees no "*" and no "l" and takes exactly one argument. "%*li" with the width argument -5 is
  // spelled "%-5d".
  Specification Spell(bool with_half) const {
    Specification spec;
    size_t at = 0;
    spec.text[at++] = '%';
    for (uint32_t i = 0; i < flag_count; ++i) spec.text[at++] = flags[i];
    if (has_width) at = PutNumber(width, spec.text, at);
    if (has_precision) {
      spec.text[at++] = '.';
      at = PutNumber(precision, spec.text, at);
    }
    if (with_half && half) spec.text[at++] = 'h';
    spec.text[at++] = conversion;
    spec.text[at] = '\0';
    return spec;
  }

  // The digits come out last first and are turned round while copying. The do loop writes "0" for
  // zero, and ten places hold any 32-bit number.
  static size_t PutNumber(uint32_t number, char* text, size_t at) {
    char digits[10];
    size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0) text[at++] = digits[--count];
    return at;
  }
};

class Formatter {
 public:
  // The format and the values are kept without retaining them, so both must outlive the formatter.
  Formatter(ZnExecContext& context, ZnStringRef format, const ZnValueRef* values, uint32_t count)
      : context_(context), format_(format), values_(values), count_(count) {}
  ~Formatter() { ZnValueRelease(out_); }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  // False with the status failed.
  bool Run(ZnStringRef* r_result);

 private:
  // The 0 beyond the end is no flag, digit, "*" or size letter, which lets the reading code look
  // ahead without testing the length each time.
  ZnChar At(uint32_t i) const { return i < length_ ? units_[i] : 0; }
  // Returns false so that a caller can throw and leave in one statement; the hint is the argument
  // at fault, or null when there is none.
  bool Fail218(ZnValueRef hint) {
    ZnExecContextThrow(context_, kZnExecErrorFormat, hint);
    return false;
  }
  bool FailMemory() {
    ZnRuntimeFail(context_);
    return false;
  }
  // Has to be asked before the result grows. The sum is made in 64 bits and cannot wrap. No
  // foundation call has failed at this point, so the out-of-memory error is raised here before the
  // status is set.
  bool Grow(uint64_t units) {
    if (ZnStringGetLength(out_) + units > kLargestResult) {
      ZnErrorThrowOutOfMemory();
      return FailMemory();
    }
    return true;
  }
  bool AppendUnits(uint32_t start, uint32_t end) {
    return end == start || (Grow(end - start) && (ZnStringAppendChars(out_, units_ + start, end - start) ||
                                                   FailMemory()));
  }
  // A number takes at least its width and its precision: a result that
  // could not hold them fails before the C library writes them out.
  bool GrowForNumber(const Directive& directive) {
    // With one unit already in the result, "%2147483647d" stops here: 1 + 2147483647 is over the
    // limit.
    return Grow(directive.width > directive.precision ? directive.width : directive.precision);
  }
  bool AppendNative(const char* bytes, uint32_t count) {
    return Grow(count) && (ZnStringAppendNativeChars(out_, bytes, count) || FailMemory());
  }

  bool Escape();
  bool ConvertDirective();
  bool ReadNumber(uint32_t* r_number);
  // The next argument, or null after 218.
  ZnValueRef NextArgument();
  // The next argument as a "*" width (signed) or precision (unsigned).
  bool StarNumber(bool is_signed, int64_t* r_value);
  bool FormatWithC(const char* spec, bool real, int32_t integer, double number);
  bool AppendString(const Directive& directive, ZnValueRef argument);

  ZnExecContext& context_;
  ZnStringRef format_;
  const ZnValueRef* values_;
  uint32_t count_;
  // Arguments are used up strictly in order, and "*" takes its own: "%*d" reads the width first
  // and then the number.
  uint32_t next_argument_ = 0;
  // Points into the format and is set by Run together with length_; the functions that read the
  // format rely on both.
  const ZnChar* units_ = nullptr;
  uint32_t length_ = 0;
  // The shared reading position. Each reader starts at it and leaves it on the first unit it did
  // not take.
  uint32_t at_ = 0;
  ZnStringRef out_ = nullptr;
};

bool Formatter::Run(ZnStringRef* r_result) {
  length_ = ZnStringGetLength(format_);
  units_ = ZnStringGetCharPtr(format_);
  // A null pointer to the units is an error only when there are units to read; an empty format
  // gives an empty result.
  if ((units_ == nullptr && length_ != 0) || !ZnStringCreateMutable(0, &out_)) return FailMemory();
  while (at_ < length_) {
    // A run of ordinary units goes over as it stands.
    uint32_t start = at_;
    while (at_ < length_ && units_[at_] != '\\' && units_[at_] != '%') ++at_;
    if (!AppendUnits(start, at_)) return false;
    if (at_ >= length_) break;
    // at_ still stands on the "\" or "%" here; both functions step over it first.
    bool ok = units_[at_] == '\\' ? Escape() : ConvertDirective();
    if (!ok) return false;
  }
  if (!ZnStringCopyAndRelease(out_, r_result)) return FailMemory();
  // The result has passed to the caller, so the destructor must not release it again. On the
  // failing paths out_ stays set and the destructor lets it go.
  out_ = nullptr;
  return true;
}

bool Formatter::Escape() {
  ++at_;
  // A trailing backslash, like an unknown escape, gives NUL.
  uint32_t value = 0;
  if (at_ < length_) {
    ZnChar unit = units_[at_++];
    switch (unit) {
      case 'a': value = 7; break;
      case 'b': value = 8; break;
      case 'f': value = 12; break;
      case 'n': value = 10; break;
      case 'r': value = 13; break;
      case 't': value = 9; break;
      case 'v': value = 11; break;
      case '\\':
      case '?':
      case '\'':
      case '"': value = unit; break;
      // With no digit the value stays 0, and the unit after the "x" is left to be read as ordinary
      // text. "\x414" gives "A" and then "4".
      case 'x':
        // One hexadecimal digit, and a second when one follows.
        if (HexValue(At(at_)) >= 0) {
          value = static_cast<uint32_t>(HexValue(units_[at_++]));
          if (HexValue(At(at_)) >= 0) value = value * 16 + static_cast<uint32_t>(HexValue(units_[at_++]));
        }
        break;
      default:
        if (IsDigit(unit)) {
          // Up to three digits, each adding to eight times the value so far.
          value = unit - '0';
          // "\101" goes 1, 8, 65 and gives "A". The digits 8 and 9 are taken as well: "\19" gives
          // 1 * 8 + 9 = 17.
          for (int digits = 1; digits < 3 && IsDigit(At(at_)); ++digits) value = value * 8 + (units_[at_++] - '0');
        }
        break;
    }
  }
  // Three digits can go beyond a byte: "\777" makes 511, of which 255 is kept.
  char nchar = static_cast<char>(value & 0xFF);
  return AppendNative(&nchar, 1);
}

bool Formatter::ReadNumber(uint32_t* r_number) {
  uint64_t number = 0;
  while (IsDigit(At(at_))) {
    number = number * 10 + (units_[at_++] - '0');
    // Tested after each digit, so the 64-bit number cannot overflow however many digits follow.
    // With no digit at all the result is 0, which is how "%.f" gets the precision 0.
    if (number > kLargestWidth) return Fail218(nullptr);
  }
  *r_number = static_cast<uint32_t>(number);
  return true;
}

ZnValueRef Formatter::NextArgument() {
  if (next_argument_ >= count_) {
    Fail218(nullptr);
    return nullptr;
  }
  return values_[next_argument_++];
}

bool Formatter::StarNumber(bool is_signed, int64_t* r_value) {
  ZnValueRef argument = NextArgument();
  if (argument == nullptr) return false;
  // The range is checked on the number itself, before it becomes a 32-bit
  // integer.
  double real = 0;
  int32_t integer = 0;
  uint32_t unsigned_integer = 0;
  // Each test runs only if those before it passed, so the integer conversions see no number above
  // the limit, and a NaN fails the first comparison. The lower bound is -2147483647, so that a
  // negative width turned positive is still no larger than kLargestWidth.
  bool converted = ZnExecConvertToReal(context_, argument, &real) && real <= kLargestWidth &&
                   (is_signed ? real >= -static_cast<double>(kLargestWidth) &&
                                    ZnExecConvertToInteger(context_, argument, &integer)
                              : ZnExecConvertToUnsignedInteger(context_, argument, &unsigned_integer));
  if (!converted) {
    // An error of the conversion is dropped first, and the format error then takes its place with
    // the argument as its hint.
    ZnExecDropPendingError();
    return Fail218(argument);
  }
  *r_value = is_signed ? int64_t{integer} : int64_t{unsigned_integer};
  return true;
}

// Reads the parts in the order C gives them: flags, width, precision, size letter, conversion.
// Each is optional except the last.
bool Formatter::ConvertDirective() {
  ++at_;
  // Only a "%" right after the first stands for itself: "%5%" is read as a directive and fails at
  // its conversion.
  if (At(at_) == '%') {
    ++at_;
    return AppendNative("%", 1);
  }
  Directive directive;
  // Zeros before the width are all taken as flags, so "%08d" has the flag "0" and the width 8.
  for (ZnChar unit = At(at_); unit == '-' || unit == '#' || unit == '0' || unit == ' ' || unit == '+';
       unit = At(++at_))
    directive.AddFlag(static_cast<char>(unit));
  if (At(at_) == '*') {
    ++at_;
    int64_t width = 0;
    if (!StarNumber(true, &width)) return false;
    // A negative width is a "-" flag and the width, as in C.
    if (width < 0) {
      // This also becomes the last flag, so a "0" written before the "*" no longer pads a string
      // with zeros.
      directive.AddFlag('-');
      width = -width;
    }
    directive.has_width = true;
    directive.width = static_cast<uint32_t>(width);
  } else if (IsDigit(At(at_))) {
    directive.has_width = true;
    if (!ReadNumber(&directive.width)) return false;
  }
  if (At(at_) == '.') {
    ++at_;
    directive.has_precision = true;
    if (At(at_) == '*') {
      ++at_;
      int64_t precision = 0;
      if (!StarNumber(false, &precision)) return false;
      directive.precision = static_cast<uint32_t>(precision);
    } else if (!ReadNumber(&directive.precision)) {
      return false;
    }
  }
  // "l" is read and dropped: the value passed on is an int, and a specification with "l" would
  // make the C library read a long. Only one size letter is taken, so "%lld" fails at the second
  // "l".
  if (At(at_) == 'l') {
    ++at_;
  } else if (At(at_) == 'h') {
    ++at_;
    directive.half = true;
  }
  // The format ended inside the directive, as in "%5".
  if (at_ >= length_) return Fail218(nullptr);
  ZnChar unit = units_[at_++];
  // A unit beyond ASCII becomes "?", which has no case below. Cut to a char, the unit 0x0164 would
  // have passed for "d".
  directive.conversion = unit < 0x80 ? static_cast<char>(unit) : '?';
  switch (directive.conversion) {
    case 'i':
      directive.conversion = 'd';
      [[fallthrough]];
    case 'd':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'c': {
      ZnValueRef argument = NextArgument();
      int32_t integer = 0;
      if (argument == nullptr) return false;
      if (!ZnExecConvertToInteger(context_, argument, &integer)) {
        ZnExecDropPendingError();
        return Fail218(argument);
      }
      // Keeps the low 16 bits as a signed number: 70000 becomes 4464.
      if (directive.half) integer = static_cast<int16_t>(integer);
      if (!GrowForNumber(directive)) return false;
      // The spelled text is in a temporary that lasts to the end of this statement, and so through
      // the whole call.
      return FormatWithC(directive.Spell(true).text, false, integer, 0);
    }
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': {
      ZnValueRef argument = NextArgument();
      double number = 0;
      if (argument == nullptr) return false;
      if (!ZnExecConvertToReal(context_, argument, &number)) {
        ZnExecDropPendingError();
        return Fail218(argument);
      }
      if (!GrowForNumber(directive)) return false;
      // Spelled without the "h", which C does not define for floating-point conversions.
      return FormatWithC(directive.Spell(false).text, true, 0, number);
    }
    case 's': {
      ZnValueRef argument = NextArgument();
      if (argument == nullptr) return false;
      return AppendString(directive, argument);
    }
    default:
      // Everything not listed above ends here, "n" and "p" included, so the C library is only
      // given conversions that match the int or double passed to it.
      return Fail218(nullptr);
  }
}

// Tries a buffer on the stack first. snprintf returns the full length without the NUL even when it
// had to cut the text, so one call both formats the short results and measures the long ones.
bool Formatter::FormatWithC(const char* spec, bool real, int32_t integer, double number) {
  char buffer[128];
  int needed = real ? std::snprintf(buffer, sizeof buffer, spec, number)
                    : std::snprintf(buffer, sizeof buffer, spec, integer);
  if (needed < 0) {
    ZnErrorThrowOutOfMemory();
    return FailMemory();
  }
  // Strictly less, because the NUL needs a place too: a result of 128 characters has lost its last
  // one.
  if (static_cast<size_t>(needed) < sizeof buffer) return AppendNative(buffer, static_cast<uint32_t>(needed));
  // The length is checked before the block is allocated. "%200d" needs 200 characters and gets a
  // block of 201 bytes.
  if (!Grow(static_cast<uint32_t>(needed))) return false;
  void* block = nullptr;
  if (!ZnMemoryAllocate(static_cast<size_t>(needed) + 1, &block)) return FailMemory();
  char* large = static_cast<char*>(block);
  if (real) {
    std::snprintf(large, static_cast<size_t>(needed) + 1, spec, number);
  } else {
    std::snprintf(large, static_cast<size_t>(needed) + 1, spec, integer);
  }
  bool appended = AppendNative(large, static_cast<uint32_t>(needed));
  // The block is freed before the outcome of the append is returned, so a failed append does not
  // leak it.
  ZnMemoryDeallocate(block);
  return appended;
}

bool Formatter::AppendString(const Directive& directive, ZnValueRef argument) {
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context_, argument, &text)) {
    ZnExecDropPendingError();
    return Fail218(argument);
  }
  uint32_t length = ZnStringGetLength(text);
  uint32_t padding = 0;
  if (directive.has_width) {
    // The width counts graphemes and not units: an "e" with a combining accent under the width 3
    // gets two padding characters. Text that is as wide or wider is neither padded nor cut.
    uint32_t characters = ZnChunkCountGraphemes(text, 0, length);
    if (characters < directive.width) padding = directive.width - characters;
  }
  // The whole piece must fit before any of it is made.
  bool ok = Grow(uint64_t{padding} + length);
  if (ok && padding > 0) {
    char run[256];
    std::memset(run, directive.last_flag == '0' ? '0' : ' ', sizeof run);
    // The padding goes out in pieces of at most 256, so a large width needs no block of its own:
    // 600 is written as 256, 256 and 88.
    for (uint32_t left = padding; ok && left > 0;) {
      uint32_t step = left < sizeof run ? left : static_cast<uint32_t>(sizeof run);
      ok = ZnStringAppendNativeChars(out_, run, step) || FailMemory();
      left -= step;
    }
  }
  // Failures are carried in `ok` rather than returned at once, so the converted text is released
  // on each path from here on.
  ok = ok && (ZnStringAppend(out_, text) || FailMemory());
  ZnValueRelease(text);
  return ok;
}

}  // namespace

void ZnStringsEvalFormat(ZnExecContext& context, ZnStringRef format, const ZnValueRef* values, uint32_t count,
                         ZnStringRef* r_result) {
  Formatter formatter(context, format, values, count);
  // The returned flag adds nothing for the caller: a failed run has already set the context's
  // status, and *r_result is then left unwritten.
  formatter.Run(r_result);
}
