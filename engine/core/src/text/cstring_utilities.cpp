// Native C strings: comparison, search, copies, formatting and splitting.
#include "engine/cstring_utilities.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"
#include "cstring_private.h"

namespace {

// Null reads as the empty string.
inline const char* ZnOrEmpty(const char* s) { return s == nullptr ? "" : s; }

// Lengths are 32-bit; a longer text is treated as its first 4 GiB - 1 bytes.
inline uint32_t ZnClampLength(size_t length) {
  return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

// A new block of n bytes plus a terminator holding the characters.
bool ZnNewCString(const char* chars, size_t n, char** r_copy) {
  void* block;
  // The extra byte is for the terminator. On failure *r_copy is left untouched.
  if (!ZnMemoryAllocate(n + 1, &block)) return false;
  char* copy = static_cast<char*>(block);
  // memcpy must not be given a null pointer even for zero bytes, and an empty reference may carry
  // one.
  if (n != 0) std::memcpy(copy, chars, n);
  copy[n] = '\0';
  *r_copy = copy;
  return true;
}

// Formats into a new block, or appends to `prefix` (prefix_length bytes).
bool ZnFormatInto(const char* prefix, size_t prefix_length, char** r_string, const char* format, va_list args) {
  va_list measure;
  // vsnprintf uses up the argument list it is given, so measuring works on a copy and `args` stays
  // fresh for the real formatting below.
  va_copy(measure, args);
  int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0) return ZnErrorThrowGeneric(nullptr);
  // With the prefix "ab" and "%d" of 42, needed is 2 and total 4: a block of 5 bytes, where the
  // digits and the terminator are written from offset 2.
  size_t total = prefix_length + static_cast<size_t>(needed);
  void* block;
  if (!ZnMemoryAllocate(total + 1, &block)) return false;
  char* result = static_cast<char*>(block);
  if (prefix_length != 0) std::memcpy(result, prefix, prefix_length);
  std::vsnprintf(result + prefix_length, static_cast<size_t>(needed) + 1, format, args);
  *r_string = result;
  return true;
}

}  // namespace

uint32_t ZnCStringLength(const char* s) { return s == nullptr ? 0 : ZnClampLength(std::strlen(s)); }

// Null and "" are equal here; ZnCStringIsEqualNullSafe tells them apart.
bool ZnCStringIsEqual(const char* a, const char* b) { return std::strcmp(ZnOrEmpty(a), ZnOrEmpty(b)) == 0; }

bool ZnCStringIsEqualNullSafe(const char* a, const char* b) {
  // Also covers two nulls, so the next test only has to catch a single one.
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return std::strcmp(a, b) == 0;
}

bool ZnCStringIsEqualCaseless(const char* a, const char* b) { return ZnCStringCompareCaseless(a, b) == 0; }

bool ZnCStringIsEqualUpTo(const char* a, const char* b, uint32_t n) {
  return std::strncmp(ZnOrEmpty(a), ZnOrEmpty(b), n) == 0;
}

bool ZnCStringIsEqualCaselessUpTo(const char* a, const char* b, uint32_t n) {
  const auto* left = reinterpret_cast<const unsigned char*>(ZnOrEmpty(a));
  const auto* right = reinterpret_cast<const unsigned char*>(ZnOrEmpty(b));
  for (uint32_t i = 0; i < n; ++i) {
    if (ZnAsciiLower(left[i]) != ZnAsciiLower(right[i])) return false;
    // The bytes are equal at this point, so a zero means both strings ended together. Going on
    // would read past their terminators.
    if (left[i] == 0) return true;
  }
  return true;
}

bool ZnCStringEqualFirstChars(const char* a, const char* b, uint32_t n) {
  if (a == nullptr && b == nullptr) return true;
  if (a == nullptr || b == nullptr) return false;
  // Stops at a NUL that both share, so neither string is read past its end.
  return std::strncmp(a, b, n) == 0;
}

int32_t ZnCStringCompareCaseless(const char* a, const char* b) {
  const auto* left = reinterpret_cast<const unsigned char*>(ZnOrEmpty(a));
  const auto* right = reinterpret_cast<const unsigned char*>(ZnOrEmpty(b));
  for (;; ++left, ++right) {
    // The subtraction is unsigned and wraps; storing it in an int brings the sign back. "Apple"
    // against "apricot" first differs at p and r, giving 112 - 114 = -2.
    int difference = ZnAsciiLower(*left) - ZnAsciiLower(*right);
    if (difference != 0 || *left == 0) return difference;
  }
}

// Unlike ZnCStringCompareCaseless this neither accepts null for a nonzero n nor stops at a NUL:
// both sides must have n readable bytes unless they differ earlier. That suits counted text, which
// may contain NULs.
int32_t ZnCStringCompareCaselessFirstChars(const char* a, const char* b, uint32_t n) {
  const auto* left = reinterpret_cast<const unsigned char*>(a);
  const auto* right = reinterpret_cast<const unsigned char*>(b);
  for (uint32_t i = 0; i < n; ++i) {
    int difference = ZnAsciiLower(left[i]) - ZnAsciiLower(right[i]);
    if (difference != 0) return difference;
  }
  return 0;
}

bool ZnCStringBeginsWith(const char* s, const char* prefix) {
  s = ZnOrEmpty(s);
  prefix = ZnOrEmpty(prefix);
  // strncmp stops at the end of a shorter `s`, so no length check is needed. An empty or null
  // prefix matches every string.
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool ZnCStringEndsWith(const char* s, const char* suffix) {
  s = ZnOrEmpty(s);
  suffix = ZnOrEmpty(suffix);
  size_t length = std::strlen(s);
  size_t suffix_length = std::strlen(suffix);
  // The length test must come first, or the pointer would land before the start of `s`.
  return suffix_length <= length && std::memcmp(s + length - suffix_length, suffix, suffix_length) == 0;
}

bool ZnCStringFindChar(const char* s, char c, uint32_t* r_offset) {
  // strchr would find the terminator when asked for NUL, so that character is ruled out
  // beforehand.
  if (s == nullptr || c == '\0') return false;
  const char* found = std::strchr(s, c);
  if (found == nullptr) return false;
  *r_offset = ZnClampLength(static_cast<size_t>(found - s));
  return true;
}

bool ZnCStringFindLastChar(const char* s, char c, uint32_t* r_offset) {
  if (s == nullptr || c == '\0') return false;
  const char* found = std::strrchr(s, c);
  if (found == nullptr) return false;
  *r_offset = ZnClampLength(static_cast<size_t>(found - s));
  return true;
}

bool ZnCStringFind(const char* s, const char* t, uint32_t* r_offset) {
  // A null `s` contains nothing, not even the empty string, while a null or empty `t` is found at
  // offset 0 of any other string.
  if (s == nullptr) return false;
  const char* found = std::strstr(s, ZnOrEmpty(t));
  if (found == nullptr) return false;
  *r_offset = ZnClampLength(static_cast<size_t>(found - s));
  return true;
}

bool ZnCStringFindLast(const char* s, const char* t, uint32_t* r_offset) {
  if (s == nullptr) return false;
  t = ZnOrEmpty(t);
  size_t length = std::strlen(s);
  size_t pattern_length = std::strlen(t);
  if (pattern_length > length) return false;
  // The decrement happens inside the test, so the unsigned counter can reach offset 0 without
  // wrapping. For "ab" in "abab" start begins at 3 and the first offset tried is 2, which matches.
  // An empty pattern is found at the very end.
  for (size_t start = length - pattern_length + 1; start-- > 0;) {
    if (std::memcmp(s + start, t, pattern_length) == 0) {
      *r_offset = ZnClampLength(start);
      return true;
    }
  }
  return false;
}

bool ZnCStringContains(const char* s, const char* t) {
  uint32_t offset;
  return ZnCStringFind(s, t, &offset);
}

bool ZnCStringIsEmpty(const char* s) { return s == nullptr || *s == '\0'; }

char* ZnCStringDuplicate(const char* s) {
  // Null gives null, so only for a non-null argument does a null result mean a failed allocation.
  // ZnCStringClone separates the two through its bool.
  if (s == nullptr) return nullptr;
  char* copy;
  if (!ZnNewCString(s, std::strlen(s), &copy)) return nullptr;
  return copy;
}

bool ZnCStringClone(const char* s, char** r_copy) {
  if (s == nullptr) {
    *r_copy = nullptr;
    return true;
  }
  return ZnNewCString(s, std::strlen(s), r_copy);
}

bool ZnCStringCopyChars(const ZnNativeChar* chars, uint32_t n, char** r_copy) {
  return ZnNewCString(chars, n, r_copy);
}

void* ZnMemoryDuplicate(const void* bytes, uint32_t n) {
  void* block;
  if (!ZnMemoryAllocateCopy(bytes, n, &block)) return nullptr;
  return block;
}

bool ZnCStringFormat(char** r_string, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = ZnFormatInto(nullptr, 0, r_string, format, args);
  va_end(args);
  return ok;
}

bool ZnCStringAppendFormat(char** x_string, const char* format, ...) {
  const char* old = *x_string;
  size_t old_length = old == nullptr ? 0 : std::strlen(old);
  char* result;
  va_list args;
  va_start(args, format);
  bool ok = ZnFormatInto(old, old_length, &result, format, args);
  va_end(args);
  if (!ok) return false;
  // The old text is released only after formatting: it is the prefix, and may also be among the
  // arguments. On failure the caller's string is unchanged.
  ZnMemoryDeallocate(*x_string);
  *x_string = result;
  return true;
}

bool ZnCStringSplit(const char* s, char separator, char*** r_parts, uint32_t* r_count) {
  if (s == nullptr) {
    *r_parts = nullptr;
    *r_count = 0;
    return true;
  }
  // There is one part more than there are separators, empty parts included: "a,,b" gives "a", ""
  // and "b", and "" gives one empty part.
  size_t count = 1;
  for (const char* p = s; *p != '\0'; ++p)
    if (*p == separator) ++count;
  if (count > UINT32_MAX) return ZnErrorThrowOutOfMemory();

  char** parts;
  if (!ZnMemoryNewArray(count, parts)) return false;
  const char* start = s;
  for (size_t index = 0; index < count; ++index) {
    const char* end = start;
    while (*end != '\0' && *end != separator) ++end;
    if (!ZnNewCString(start, static_cast<size_t>(end - start), &parts[index])) {
      // Only the parts before index have been made, so just those are freed, along with the array.
      ZnCStringArrayFree(parts, static_cast<uint32_t>(index));
      return false;
    }
    // Steps over the separator. After the last part this points just past the terminator, but the
    // loop ends before it is read.
    start = end + 1;
  }
  *r_parts = parts;
  *r_count = static_cast<uint32_t>(count);
  return true;
}

void ZnCStringArrayFree(char** parts, uint32_t count) {
  if (parts == nullptr) return;
  // The parts and the array come from different allocators, so each part is deallocated singly
  // before the array is deleted.
  for (uint32_t index = 0; index < count; ++index) ZnMemoryDeallocate(parts[index]);
  ZnMemoryDeleteArray(parts);
}

uint32_t ZnKeyCodeLowercase(uint32_t code) {
  if (code >= 0x1000000 && code <= 0x1FFFFFF) return (code & ~0xFFu) | ZnAsciiLower(code & 0xFF);
  // Below 128 only the capitals change, for example 0x41 to 0x61; a code such as 0xC1 is returned
  // as it came.
  if (code < 128) return ZnAsciiLower(code);
  return code;
}
