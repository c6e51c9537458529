// String values: native (Windows-1252) or UTF-16 text, immutable or mutable
// with copy on write, creation, character access, editing and formatting.
#pragma once

#include <cstdarg>

#include "foundation/api.h"

// The shared constants, made by the strings' initialise step.
ZN_API ZnStringRef kZnEmptyString;
ZN_API ZnStringRef kZnTrueString;
ZN_API ZnStringRef kZnFalseString;
ZN_API ZnStringRef kZnMixedString;
ZN_API ZnStringRef kZnCommaString;
ZN_API ZnStringRef kZnLineEndString;
ZN_API ZnStringRef kZnTabString;
ZN_API ZnStringRef kZnNulString;

// Properties, hashing and the cached number.
ZN_API bool ZnStringIsMutable(ZnStringRef string);
ZN_API bool ZnStringIsNative(ZnStringRef string);
ZN_API bool ZnStringCanBeNative(ZnStringRef string);
ZN_API bool ZnStringIsBasic(ZnStringRef string);
ZN_API bool ZnStringIsTrivial(ZnStringRef string);
ZN_API bool ZnStringCantBeEqualToNative(ZnStringRef string, uint32_t option);
ZN_API uint32_t ZnStringHash(ZnStringRef string, uint32_t option);
ZN_API bool ZnStringSetNumericValue(ZnStringRef string, double number);
ZN_API bool ZnStringGetNumericValue(ZnStringRef string, double* r_number);
// Internal: a mark that says the text has not changed since it was set;
// every edit of the string clears it. The engine's chunk cursors rest on
// it to know that the offsets they remember in a text still hold.
bool ZnStringHasUnchangedMark(ZnStringRef string);
void ZnStringSetUnchangedMark(ZnStringRef string);

// Pointers into the storage; valid until the string is edited or released.
ZN_API const ZnChar* ZnStringGetCharPtr(ZnStringRef string);
ZN_API const ZnNativeChar* ZnStringGetNativeCharPtr(ZnStringRef string);
ZN_API const ZnNativeChar* ZnStringGetNativeCharPtrAndLength(ZnStringRef string, uint32_t* r_length);
ZN_API const char* ZnStringGetCString(ZnStringRef string);

// Copies.
ZN_API bool ZnStringCopy(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringCopyAndRelease(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringMutableCopy(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringMutableCopyAndRelease(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringCopySubstring(ZnStringRef string, uint32_t start, uint32_t count, ZnStringRef* r_copy);
ZN_API bool ZnStringCopySubstringAndRelease(ZnStringRef string, uint32_t start, uint32_t count,
                                            ZnStringRef* r_copy);
ZN_API bool ZnStringMutableCopySubstring(ZnStringRef string, uint32_t start, uint32_t count,
                                         ZnStringRef* r_copy);
ZN_API bool ZnStringMutableCopySubstringAndRelease(ZnStringRef string, uint32_t start, uint32_t count,
                                                   ZnStringRef* r_copy);

// Creation.
ZN_API bool ZnStringCreateWithChars(const ZnChar* chars, uint32_t count, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithCharsAndRelease(ZnChar* chars, uint32_t count, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithWString(const ZnChar* wstring, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithWStringAndRelease(ZnChar* wstring, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithNativeChars(const ZnNativeChar* chars, uint32_t count, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithNativeCharsAndRelease(ZnNativeChar* chars, uint32_t count, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithNativeCharBufferAndRelease(ZnNativeChar* buffer, uint32_t count, uint32_t buffer_size,
                                                         ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithCString(const char* cstring, ZnStringRef* r_string);
// *x_string (a string the caller holds) becomes an immutable native string
// of the characters. A short immutable native string whose only reference
// the caller holds takes the text in its own cell, since no one else can
// see it change; any other is released for a new string. False when memory
// runs out (*x_string unchanged).
ZN_API bool ZnStringReplaceWithNativeChars(ZnStringRef* x_string, const ZnNativeChar* chars, uint32_t count);
ZN_API bool ZnStringCreateWithCStringAndRelease(char* cstring, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithPascalString(const uint8_t* pstring, ZnStringRef* r_string);
ZN_API bool ZnStringCreateMutable(uint32_t initial_capacity, ZnStringRef* r_string);
ZN_API bool ZnStringCreateWithStrings(ZnStringRef* r_string, ZnStringRef first, ZnStringRef second);
ZN_API bool ZnStringCreateWithStringsAndSeparator(ZnStringRef* r_string, ZnChar separator, ZnStringRef first,
                                                  ZnStringRef second);
// A native string of the literal, interned and kept for the whole run: the
// caller neither retains nor releases it. Null when memory runs out.
ZN_API ZnStringRef ZnSTR(const char* literal);

// Character access.
ZN_API uint32_t ZnStringGetLength(ZnStringRef string);
ZN_API bool ZnStringIsEmpty(ZnStringRef string);
ZN_API ZnChar ZnStringGetCharAtIndex(ZnStringRef string, uint32_t index);
ZN_API ZnNativeChar ZnStringGetNativeCharAtIndex(ZnStringRef string, uint32_t index);
ZN_API ZnCodepoint ZnStringGetCodepointAtIndex(ZnStringRef string, uint32_t index);
ZN_API uint32_t ZnStringGetChars(ZnStringRef string, uint32_t start, uint32_t count, ZnChar* r_chars);
ZN_API uint32_t ZnStringGetNativeChars(ZnStringRef string, uint32_t start, uint32_t count, ZnNativeChar* r_chars);
ZN_API bool ZnStringIsValidSurrogatePair(ZnStringRef string, uint32_t index);
ZN_API ZnCodepoint ZnStringSurrogatesToCodepoint(ZnChar high, ZnChar low);
ZN_API uint32_t ZnStringCodepointToSurrogates(ZnCodepoint codepoint, ZnChar* r_units);

// Editing of mutable strings. Ranges are clamped; insertion indices above
// the length append.
ZN_API bool ZnStringAppendNativeChars(ZnStringRef target, const ZnNativeChar* chars, uint32_t count);
ZN_API bool ZnStringAppendNativeChar(ZnStringRef target, ZnNativeChar nchar);
ZN_API bool ZnStringPrependNativeChars(ZnStringRef target, const ZnNativeChar* chars, uint32_t count);
ZN_API bool ZnStringPrependNativeChar(ZnStringRef target, ZnNativeChar nchar);
ZN_API bool ZnStringInsertNativeChars(ZnStringRef target, uint32_t index, const ZnNativeChar* chars, uint32_t count);
ZN_API bool ZnStringInsertNativeChar(ZnStringRef target, uint32_t index, ZnNativeChar nchar);
ZN_API bool ZnStringAppendChars(ZnStringRef target, const ZnChar* chars, uint32_t count);
ZN_API bool ZnStringAppendChar(ZnStringRef target, ZnChar unit);
ZN_API bool ZnStringPrependChars(ZnStringRef target, const ZnChar* chars, uint32_t count);
ZN_API bool ZnStringPrependChar(ZnStringRef target, ZnChar unit);
ZN_API bool ZnStringInsertChars(ZnStringRef target, uint32_t index, const ZnChar* chars, uint32_t count);
ZN_API bool ZnStringInsertChar(ZnStringRef target, uint32_t index, ZnChar unit);
ZN_API bool ZnStringAppendCodepoint(ZnStringRef target, ZnCodepoint codepoint);
ZN_API bool ZnStringPrependCodepoint(ZnStringRef target, ZnCodepoint codepoint);
ZN_API bool ZnStringInsertCodepoint(ZnStringRef target, uint32_t index, ZnCodepoint codepoint);
ZN_API bool ZnStringAppend(ZnStringRef target, ZnStringRef source);
ZN_API bool ZnStringPrepend(ZnStringRef target, ZnStringRef source);
ZN_API bool ZnStringInsert(ZnStringRef target, uint32_t index, ZnStringRef source);
ZN_API bool ZnStringAppendSubstring(ZnStringRef target, ZnStringRef source, ZnRange range);
ZN_API bool ZnStringPrependSubstring(ZnStringRef target, ZnStringRef source, ZnRange range);
// The range is not clamped: the caller passes a range inside the source.
ZN_API bool ZnStringInsertSubstring(ZnStringRef target, uint32_t index, ZnStringRef source, uint32_t start,
                                    uint32_t count);
ZN_API bool ZnStringRemove(ZnStringRef target, ZnRange range);
ZN_API bool ZnStringSubstring(ZnStringRef target, ZnRange range);
ZN_API bool ZnStringReplace(ZnStringRef target, ZnRange range, ZnStringRef replacement);
ZN_API bool ZnStringPad(ZnStringRef target, uint32_t index, uint32_t count, ZnStringRef pad);

// Formatting: printf conversions plus "%@" (a value) and "%*@" (a range
// pointer, then a value).
ZN_API bool ZnStringFormat(ZnStringRef* r_string, const char* format, ...);
ZN_API bool ZnStringFormatV(ZnStringRef* r_string, const char* format, va_list args);
ZN_API bool ZnStringAppendFormat(ZnStringRef target, const char* format, ...);
ZN_API bool ZnStringAppendFormatV(ZnStringRef target, const char* format, va_list args);

// Case operations. Native text maps through the native case tables (the
// locale is not used); UTF-16 text goes to the Unicode services: folding
// (options 2 and 3; 0 and 1 change nothing) replaces each code point by its
// simple uppercase mapping, the locale's full mappings may change the length.
struct ZnLocale;
typedef struct ZnLocale* ZnLocaleRef;
ZN_API bool ZnStringFold(ZnStringRef target, uint32_t option);
ZN_API bool ZnStringLowercase(ZnStringRef target, ZnLocaleRef locale);
ZN_API bool ZnStringUppercase(ZnStringRef target, ZnLocaleRef locale);

// Replaces every non-overlapping occurrence of the pattern, left to right;
// an empty pattern matches nothing. A native target is widened only when a
// replacement brings in a unit without a native character.
ZN_API bool ZnStringFindAndReplace(ZnStringRef target, ZnStringRef pattern, ZnStringRef replacement,
                                   uint32_t option);
ZN_API bool ZnStringFindAndReplaceChar(ZnStringRef target, ZnCodepoint pattern, ZnCodepoint replacement,
                                       uint32_t option);
