// Regular expressions: patterns compiled by PCRE's 16-bit build (without UTF,
// so patterns and subjects are matched code unit by code unit), a cache of
// the last twenty compiled patterns, matching with capture ranges, and the
// text of the last regular-expression error for scripts to read.
//
// Everything here runs on the main thread, except that the stack bound used
// to limit match recursion is kept per thread.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct real_pcre16;  // the library's compiled pattern (pcre16 in <pcre.h>)

constexpr uint32_t kZnRegexMaximumRanges = 50;
constexpr uint32_t kZnRegexCacheSize = 20;

// Error codes; their texts are those ZnRegexSetError gives.
enum : uint32_t {
  kZnRegexErrorNone = 0,
  kZnRegexErrorInternal = 1,
  kZnRegexErrorBadRepeatCounts = 2,
  kZnRegexErrorPattern = 3,
  kZnRegexErrorBadRepeat = 4,
  kZnRegexErrorUnbalancedBraces = 5,
  kZnRegexErrorUnbalancedBrackets = 6,
  kZnRegexErrorCollation = 7,
  kZnRegexErrorBadClass = 8,
  kZnRegexErrorBadEscape = 9,
  kZnRegexErrorEmpty = 10,
  kZnRegexErrorUnbalancedParentheses = 11,
  kZnRegexErrorBadRange = 12,
  kZnRegexErrorTooBig = 13,
  kZnRegexErrorNoMemory = 14,
  kZnRegexErrorBadBackReference = 15,
  kZnRegexErrorBadArgument = 16,
  kZnRegexErrorMatchFailed = 17,
};

// Offsets in UTF-16 code units; -1 and -1 when the range is not in use.
struct ZnRegexMatchRange {
  int32_t start;
  int32_t end;
};

// A compiled pattern. Records returned by ZnRegexCompile belong to the cache.
struct ZnRegex {
  real_pcre16* pattern_code;  // owned
  uint32_t capture_count;
  int32_t error_offset;  // -1 when there is none
  ZnStringRef pattern;   // retained; the cache's key, by identity
  uint32_t caseless;     // 0 or 1
  // Range 0 is the whole match, the others the capture groups in order.
  ZnRegexMatchRange ranges[kZnRegexMaximumRanges];
};

// The cached record for this very string value and case setting, or a newly
// compiled one placed in the cache. Null after a compile error, whose text
// then becomes the last error (when memory runs out, out of memory is left
// pending as well). The library reads the pattern up to its first zero unit.
ZnRegex* ZnRegexCompile(ZnStringRef pattern, bool case_sensitive);

// Matches within `length` code units of the subject from `start` (both
// clamped to the subject). True on a match, with the record's ranges
// relative to `start`. False when there is none (the last error unchanged)
// or on a failure of the match (the last error set).
bool ZnRegexExecute(ZnRegex* compiled, ZnStringRef subject, uint32_t start, uint32_t length);

// The last error text, retained for the caller; kZnEmptyString when there
// has been none.
bool ZnRegexGetLastError(ZnStringRef* r_error);

// Releases *x_string (when not null) and stores the code's text in its
// place; codes above 17 give "unknown error code". False, with out of memory
// pending and *x_string unchanged, when the text cannot be made.
bool ZnRegexSetError(uint32_t code, ZnStringRef* x_string);

// Frees every cached record and empties the slots.
void ZnRegexClearCache();

