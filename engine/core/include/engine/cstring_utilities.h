// Native 8-bit C strings, {characters, length} references into other
// buffers, and the glue between them and the foundation's strings and names.
//
// Caseless always means lowering the ASCII capitals A-Z (the C locale); no
// other character changes.
//
// Every C string, byte block and array handed out here comes from the
// foundation's allocator (ZnMemoryAllocate) and is freed by its receiver
// with ZnMemoryDeallocate (arrays of parts with ZnCStringArrayFree). A failed
// allocation leaves the out-of-memory error pending.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// A view of native characters that need not be NUL-terminated. The
// characters are not owned.
struct ZnCStringRef {
  const ZnNativeChar* chars;
  uint32_t length;

  // chars = s, length = strlen(s); {null, 0} for null. Always true.
  bool Set(const char* s);
  // The same as Set: the empty string also gives length 0.
  bool SetFromCString(const char* s);
  // A new NUL-terminated C string of the characters.
  bool Clone(char** r_copy) const;
  // Same length and caselessly equal characters; the same pointer is equal.
  bool IsEqualCaseless(const ZnCStringRef& other) const;
};

// ---------------------------------------------------------------------------
// C strings. A null pointer reads as the empty string wherever it is not
// given a meaning of its own below.

// The length; 0 for null.
uint32_t ZnCStringLength(const char* s);
bool ZnCStringIsEqual(const char* a, const char* b);
// The same pointer is equal (both null included); only one null: not equal.
bool ZnCStringIsEqualNullSafe(const char* a, const char* b);
bool ZnCStringIsEqualCaseless(const char* a, const char* b);
// The first n characters are equal, stopping at the end of either string.
bool ZnCStringIsEqualUpTo(const char* a, const char* b, uint32_t n);
bool ZnCStringIsEqualCaselessUpTo(const char* a, const char* b, uint32_t n);
// Both null: true; one null: false; else the first n characters are equal.
bool ZnCStringEqualFirstChars(const char* a, const char* b, uint32_t n);
// The difference of the first unequal lowered characters (as unsigned
// bytes); 0 when equal.
int32_t ZnCStringCompareCaseless(const char* a, const char* b);
// Compares exactly n bytes caselessly without stopping at NUL: both buffers
// must hold n bytes.
int32_t ZnCStringCompareCaselessFirstChars(const char* a, const char* b, uint32_t n);
bool ZnCStringBeginsWith(const char* s, const char* prefix);
bool ZnCStringEndsWith(const char* s, const char* suffix);
// Offsets of the first or last occurrence; false for a null string or no
// occurrence (NUL is never found; an empty t is found at 0, or for the last
// occurrence at the end).
bool ZnCStringFindChar(const char* s, char c, uint32_t* r_offset);
bool ZnCStringFindLastChar(const char* s, char c, uint32_t* r_offset);
bool ZnCStringFind(const char* s, const char* t, uint32_t* r_offset);
bool ZnCStringFindLast(const char* s, const char* t, uint32_t* r_offset);
bool ZnCStringContains(const char* s, const char* t);
// Null or "".
bool ZnCStringIsEmpty(const char* s);

// A copy; null gives null (and null when memory runs out).
char* ZnCStringDuplicate(const char* s);
// A copy; null gives null; false when memory runs out.
bool ZnCStringClone(const char* s, char** r_copy);
// A new C string of the first n characters.
bool ZnCStringCopyChars(const ZnNativeChar* chars, uint32_t n, char** r_copy);
// A copy of n bytes; null when memory runs out.
void* ZnMemoryDuplicate(const void* bytes, uint32_t n);

// printf-style formatting into a new C string of exactly the needed size.
bool ZnCStringFormat(char** r_string, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends printf-style output to *x_string (null: starts empty), growing it.
// On failure the string is unchanged.
bool ZnCStringAppendFormat(char** x_string, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Splits at every separator into an array of new C strings (empty parts
// kept; "" gives one empty part; null gives no parts and a null array). On
// failure nothing is left allocated.
bool ZnCStringSplit(const char* s, char separator, char*** r_parts, uint32_t* r_count);
void ZnCStringArrayFree(char** parts, uint32_t count);

// ---------------------------------------------------------------------------
// String values.

// A copy with every line feed replaced by a return and a line feed.
bool ZnCStringToCRLF(ZnStringRef string, ZnStringRef* r_string);
// A copy in which, in this order, "\r\n" becomes "\n\r", then "\n\r" becomes
// "\n", then "\r" becomes "\n"; then U+2028 becomes the vertical tab (11) and
// U+2029 a line feed.
bool ZnStringNormalizeLineEndings(ZnStringRef string, ZnStringRef* r_string);
// A string of the referenced native characters.
bool ZnStringCreateWithCStringRef(ZnCStringRef ref, ZnStringRef* r_string);
// Makes the string native first, then points the reference at its
// characters: valid while the string lives unchanged.
bool ZnCStringRefInitFromString(ZnCStringRef* r_ref, ZnStringRef string);
// Points the reference at the data's bytes.
void ZnCStringRefInitFromData(ZnCStringRef* r_ref, ZnDataRef data);

// ---------------------------------------------------------------------------
// Character references.

// Scans for c in 8-bit units, or in 16-bit units (machine order) when wide
// is set. When found, *x_chars stands on it and *x_length becomes the number
// of bytes from there to the end; else both are unchanged. In 8-bit units a
// c above 0xFF is never found.
bool ZnCStringRefFindChar(const ZnNativeChar** x_chars, uint32_t* x_length, ZnChar c, bool wide);
// Copies ref.length characters, lowered, to the buffer (which must hold
// them).
void ZnUtilCharsLowercase(ZnNativeChar* r_buffer, ZnCStringRef ref);
// The first offset of pattern in text; false for an empty pattern or text,
// or a pattern longer than the text.
bool ZnUtilCharsFind(ZnCStringRef text, ZnCStringRef pattern, uint32_t* r_offset, bool case_sensitive);

// The most lines that ZnUtilSplitLines hands out (its count is 16-bit).
constexpr uint32_t kZnUtilSplitLinesMaximum = 65535;

// Frees the array already in *x_lines (null: none), then splits the text at
// line feeds (8-bit units, or 16-bit units when wide, an odd byte length
// being cut to even) into views of the text, lengths in bytes without the
// line feed. The count is 1 + the line feeds that are not the last
// character; a null text gives no lines and a null array. A text of more
// than kZnUtilSplitLinesMaximum lines fails with nothing pending (and no
// array); a failed allocation leaves the out-of-memory error.
bool ZnUtilSplitLines(ZnCStringRef text, ZnCStringRef** x_lines, uint16_t* r_count, bool wide);

// ---------------------------------------------------------------------------
// Names.

// A name of the C string (null: the empty name).
bool ZnNameCreateWithCString(const char* s, ZnNameRef* r_name);
bool ZnNameCreateWithCStringRef(ZnCStringRef ref, ZnNameRef* r_name);
// The existing name with that text (the key of its caseless group, not
// retained), without making one; null when there is none.
ZnNameRef ZnNameLookupCString(const char* s);
// The native C string of the name's text (valid while the name lives).
const char* ZnNameGetCString(ZnNameRef name);
ZnNativeChar ZnNameGetNativeCharAtIndex(ZnNameRef name, uint32_t index);
// Equality of two names under a comparison option (0 exact, 1 non-literal,
// 2 caseless, 3 caseless and non-literal).
bool ZnNameIsEqualTo(ZnNameRef a, ZnNameRef b, uint32_t option);
bool ZnNameIsEqualToCString(ZnNameRef name, const char* s, uint32_t option);
// Whether a name given in a script designates the object of the type
// (object type number) named objectName: the two names are caselessly
// equal, or the name reads as the type word and a quoted objectName, as in
// ‘button "OK" of card 1’.
bool ZnUtilNameMatchesQuoted(ZnNameRef name, uint32_t type, ZnNameRef object_name);

// Key codes: a character code marked with bit 24 (0x1000000 to 0x1FFFFFF)
// has its low byte lowered and keeps the mark; a code below 128 is lowered;
// any other code is unchanged.
uint32_t ZnKeyCodeLowercase(uint32_t code);

// ---------------------------------------------------------------------------
// The type word of each object type number ("stack", "button", "field",
// ...), null for numbers that are no object type: the table that matching
// names in chunks reads.
constexpr uint32_t kZnObjectTypeNameCount = 61;
extern const char* const ZnObjectTypeNames[kZnObjectTypeNameCount];
