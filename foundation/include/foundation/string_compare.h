// Equality, ordering, prefix and suffix tests and wildcard matching of
// string values under a comparison option (0 exact, 1 normalised,
// 2 caseless, 3 caseless and normalised). Two native sides are compared
// byte by byte; anything involving UTF-16 goes to the Unicode kernels.
#pragma once

#include "foundation/api.h"

ZN_API bool ZnStringIsEqualTo(ZnStringRef string, ZnStringRef other, uint32_t option);
// The clamped range of the string against the whole other.
ZN_API bool ZnStringSubstringIsEqualTo(ZnStringRef string, ZnRange range, ZnStringRef other, uint32_t option);
ZN_API bool ZnStringSubstringIsEqualToSubstring(ZnStringRef string, ZnRange range, ZnStringRef other,
                                                ZnRange other_range, uint32_t option);
ZN_API bool ZnStringIsEqualToNativeChars(ZnStringRef string, const ZnNativeChar* chars, uint32_t count,
                                         uint32_t option);
ZN_API bool ZnStringIsEqualToCString(ZnStringRef string, const char* cstring, uint32_t option);

// Negative when the string sorts first, 0 when equal, positive otherwise.
ZN_API int32_t ZnStringCompareTo(ZnStringRef string, ZnStringRef other, uint32_t option);

// r_matched (may be null) gets the number of the string's units that matched.
ZN_API bool ZnStringBeginsWith(ZnStringRef string, ZnStringRef prefix, uint32_t option, uint32_t* r_matched);
ZN_API bool ZnStringBeginsWithCString(ZnStringRef string, const char* prefix, uint32_t option);
ZN_API bool ZnStringEndsWith(ZnStringRef string, ZnStringRef suffix, uint32_t option, uint32_t* r_matched);
ZN_API bool ZnStringEndsWithCString(ZnStringRef string, const char* suffix, uint32_t option);

// r_length gets the length of the longest common prefix (suffix) of the
// clamped range and the other string, in the range's units; true when the
// whole prefix (suffix) matched.
ZN_API bool ZnStringSharedPrefix(ZnStringRef string, ZnRange range, ZnStringRef prefix, uint32_t option,
                                 uint32_t* r_length);
ZN_API bool ZnStringSharedSuffix(ZnStringRef string, ZnRange range, ZnStringRef suffix, uint32_t option,
                                 uint32_t* r_length);

// The source range (not clamped: the caller passes one inside the source)
// against the wildcard pattern.
ZN_API bool ZnStringWildcardMatch(ZnStringRef source, uint32_t start, uint32_t count, ZnStringRef pattern,
                                  uint32_t option);
