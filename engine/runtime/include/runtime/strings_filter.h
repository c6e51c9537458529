// The filter command over lines and items: the pieces of a text between
// its line (or item) delimiters that match a wildcard pattern or a regular
// expression, or with "without" those that do not, joined again with the
// delimiter. Matching uses the context's comparison options.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// The kept pieces (the empty string when none is kept); 301 for a regular
// expression that does not compile, 1 when the result cannot be made.
void ZnStringsExecFilterWildcard(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                 bool lines, ZnStringRef* r_result);
void ZnStringsExecFilterRegex(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                              bool lines, ZnStringRef* r_result);
// The same into "it" (emptied when there is no result).
void ZnStringsExecFilterWildcardIntoIt(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                       bool lines);
void ZnStringsExecFilterRegexIntoIt(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                    bool lines);
