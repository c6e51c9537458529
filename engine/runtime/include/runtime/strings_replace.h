// The Strings module's replacements and regular-expression matches: the
// replace command, replacetext, matchtext and matchchunk.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Execution errors of these operations.
enum : uint16_t {
  kZnExecErrorMatchPattern = 301,
  kZnExecErrorReplaceTextPattern = 501,
};

// Replaces every occurrence of the pattern in the mutable text, left to
// right without overlap, under the context's options.
void ZnStringsExecReplace(ZnExecContext& context, ZnStringRef pattern, ZnStringRef replacement, ZnStringRef x_text);

// Each match of the regular expression, searched from where the last one
// ended, replaced by the replacement as it stands. The search stops at the
// first empty match, and after one replacement when the pattern begins
// with "^". 501 when the pattern does not compile.
void ZnStringsEvalReplaceText(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef replacement,
                              ZnStringRef* r_result);

// Whether the regular expression matches the text (301 when it does not
// compile). On a match the count slots (all null on entry) receive new
// strings: matchtext the texts of the capture groups 1, 2, ... (empty for a
// group that did not take part); matchchunk their start and end character
// positions in pairs, from 1 with the end inclusive (two empty strings for
// a group that did not take part, an empty string for an odd last slot).
// Past group 49 the slots go on with the whole match, then group 1 again.
// Without a match the slots stay null.
void ZnStringsEvalMatchText(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef* r_slots,
                            uint32_t count, bool* r_matched);
void ZnStringsEvalMatchChunk(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef* r_slots,
                             uint32_t count, bool* r_matched);
