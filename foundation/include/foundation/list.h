// Lists: text being built from items separated by a delimiter, taken out as
// a string at the end.
#pragma once

#include <cstdarg>

#include "foundation/api.h"

// The empty immutable list (delimiter: a line feed); made when the library starts.
ZN_API ZnListRef kZnEmptyList;

// Internal: an empty mutable list with the character (or string) as delimiter.
bool ZnListCreateMutable(ZnNativeChar delimiter, ZnListRef* r_list);
bool ZnListCreateMutableWithDelimiter(ZnStringRef delimiter, ZnListRef* r_list);

// Appends the value's text as the next item: booleans as "true"/"false",
// strings, names and lists as their text, anything else as "%@".
ZN_API bool ZnListAppend(ZnListRef list, ZnValueRef value);
ZN_API bool ZnListAppendNativeChars(ZnListRef list, const ZnNativeChar* chars, uint32_t count);
ZN_API bool ZnListAppendFormat(ZnListRef list, const char* format, ...);
ZN_API bool ZnListAppendSubstring(ZnListRef list, ZnStringRef string, ZnRange range);
// True while no item was ever appended.
ZN_API bool ZnListIsEmpty(ZnListRef list);

// An immutable copy of the text (the empty string when there is none).
ZN_API bool ZnListCopyAsString(ZnListRef list, ZnStringRef* r_string);
ZN_API bool ZnListCopyAsStringAndRelease(ZnListRef list, ZnStringRef* r_string);
ZN_API bool ZnListCopy(ZnListRef list, ZnListRef* r_copy);
ZN_API bool ZnListCopyAndRelease(ZnListRef list, ZnListRef* r_copy);
