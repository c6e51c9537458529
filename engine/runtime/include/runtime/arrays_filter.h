// The filter command over the keys or the elements of an array: a copy of
// the array without the entries whose key (or element, as text) does not
// match the wildcard pattern or regular expression, or with "without"
// those that do. Matching uses the context's comparison options.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// 301 for a regular expression that does not compile.
void ZnArraysExecFilterWildcard(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                bool keys, ZnArrayRef* r_result);
void ZnArraysExecFilterRegex(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without, bool keys,
                             ZnArrayRef* r_result);
// The same into "it" (emptied when there is no result).
void ZnArraysExecFilterWildcardIntoIt(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                      bool keys);
void ZnArraysExecFilterRegexIntoIt(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                   bool keys);
