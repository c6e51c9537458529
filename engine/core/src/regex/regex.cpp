// Compiling patterns with the 16-bit PCRE build, the cache of compiled
// patterns, matching, and the last error text.
#include "engine/regex.h"

#include <pcre.h>
#include <pthread.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <new>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "regex_private.h"
#include "winapi/fiber.h"

namespace {

constexpr const char* kErrorTexts[] = {
    "",                                // 0
    "internal error",                  // 1
    "invalid repeat counts in {}",     // 2
    "pattern error",                   // 3
    "? * + invalid",                   // 4
    "unbalanced {}",                   // 5
    "unbalanced []",                   // 6
    "collation error - not relevant",  // 7
    "bad class",                       // 8
    "bad escape sequence",             // 9
    "empty expression",                // 10
    "unbalanced ()",                   // 11
    "bad range inside []",             // 12
    "expression too big",              // 13
    "failed to get memory",            // 14
    "bad back reference",              // 15
    "bad argument",                    // 16
    "match failed",                    // 17
};
constexpr uint32_t kErrorTextCount = sizeof(kErrorTexts) / sizeof(kErrorTexts[0]);

// Error codes for the library's compile failure codes 0 to 85 (see the
// "compilation error codes" of pcreapi(3)); codes past the table are
// pattern errors.
constexpr uint8_t kCompileFailureCodes[] = {
    kZnRegexErrorInternal,               // 0 no error (not a failure)
    kZnRegexErrorBadEscape,              // 1 \ at end of pattern
    kZnRegexErrorBadEscape,              // 2 \c at end of pattern
    kZnRegexErrorBadEscape,              // 3 unrecognized character follows \ .
    kZnRegexErrorBadRepeatCounts,        // 4 numbers out of order in {}
    kZnRegexErrorBadRepeatCounts,        // 5 number too big in {}
    kZnRegexErrorUnbalancedBrackets,     // 6 missing terminating ]
    kZnRegexErrorBadEscape,              // 7 invalid escape sequence in class
    kZnRegexErrorBadRange,               // 8 range out of order in class
    kZnRegexErrorBadRepeat,              // 9 nothing to repeat
    kZnRegexErrorPattern,                // 10 not in use
    kZnRegexErrorInternal,               // 11 unexpected repeat
    kZnRegexErrorPattern,                // 12 unrecognized character after (?
    kZnRegexErrorBadClass,               // 13 POSIX class outside a class
    kZnRegexErrorUnbalancedParentheses,  // 14 missing )
    kZnRegexErrorBadBackReference,       // 15 reference to non-existent subpattern
    kZnRegexErrorBadArgument,            // 16 erroffset passed as NULL
    kZnRegexErrorBadArgument,            // 17 unknown option bits
    kZnRegexErrorUnbalancedParentheses,  // 18 missing ) after comment
    kZnRegexErrorPattern,                // 19 not in use
    kZnRegexErrorTooBig,                 // 20 regular expression is too large
    kZnRegexErrorNoMemory,               // 21 failed to get memory
    kZnRegexErrorUnbalancedParentheses,  // 22 unmatched parentheses
    kZnRegexErrorInternal,               // 23 code overflow
    kZnRegexErrorPattern,                // 24 unrecognized character after (?<
    kZnRegexErrorPattern,                // 25 lookbehind not fixed length
    kZnRegexErrorPattern,                // 26 malformed number or name after (?(
    kZnRegexErrorPattern,                // 27 conditional group with three branches
    kZnRegexErrorPattern,                // 28 assertion expected after (?(
    kZnRegexErrorPattern,                // 29 (?R must be followed by )
    kZnRegexErrorBadClass,               // 30 unknown POSIX class name
    kZnRegexErrorCollation,              // 31 POSIX collating elements
    kZnRegexErrorPattern,                // 32 no UTF support
    kZnRegexErrorPattern,                // 33 not in use
    kZnRegexErrorBadEscape,              // 34 character value in \x{} too large
    kZnRegexErrorPattern,                // 35 invalid condition (?(0)
    kZnRegexErrorPattern,                // 36 \C in lookbehind
    kZnRegexErrorBadEscape,              // 37 \L, \l, \N{name}, \U or \u
    kZnRegexErrorPattern,                // 38 number after (?C too big
    kZnRegexErrorUnbalancedParentheses,  // 39 closing ) for (?C expected
    kZnRegexErrorPattern,                // 40 recursive call could loop
    kZnRegexErrorPattern,                // 41 unrecognized character after (?P
    kZnRegexErrorPattern,                // 42 syntax error in subpattern name
    kZnRegexErrorPattern,                // 43 two subpatterns of the same name
    kZnRegexErrorPattern,                // 44 invalid UTF-8
    kZnRegexErrorPattern,                // 45 no \P, \p, \X support
    kZnRegexErrorBadEscape,              // 46 malformed \P or \p
    kZnRegexErrorBadEscape,              // 47 unknown property name
    kZnRegexErrorPattern,                // 48 subpattern name too long
    kZnRegexErrorTooBig,                 // 49 too many named subpatterns
    kZnRegexErrorPattern,                // 50 not in use
    kZnRegexErrorBadEscape,              // 51 octal value above \377
    kZnRegexErrorInternal,               // 52 overran compiling workspace
    kZnRegexErrorInternal,               // 53 referenced subpattern not found
    kZnRegexErrorPattern,                // 54 DEFINE with more than one branch
    kZnRegexErrorPattern,                // 55 repeating a DEFINE group
    kZnRegexErrorBadArgument,            // 56 inconsistent NEWLINE options
    kZnRegexErrorBadEscape,              // 57 \g not followed by a name or number
    kZnRegexErrorBadBackReference,       // 58 numbered reference of zero
    kZnRegexErrorPattern,                // 59 argument not allowed for a verb
    kZnRegexErrorPattern,                // 60 (*VERB) not recognized
    kZnRegexErrorTooBig,                 // 61 number is too big
    kZnRegexErrorPattern,                // 62 subpattern name expected
    kZnRegexErrorPattern,                // 63 digit expected after (?+
    kZnRegexErrorUnbalancedBrackets,     // 64 ] in JavaScript mode
    kZnRegexErrorPattern,                // 65 different names for one number
    kZnRegexErrorPattern,                // 66 (*MARK) without an argument
    kZnRegexErrorPattern,                // 67 no Unicode property support
    kZnRegexErrorBadEscape,              // 68 \c not followed by ASCII
    kZnRegexErrorBadEscape,              // 69 \k not followed by a name
    kZnRegexErrorInternal,               // 70 unknown opcode
    kZnRegexErrorBadEscape,              // 71 \N in a class
    kZnRegexErrorTooBig,                 // 72 too many forward references
    kZnRegexErrorBadEscape,              // 73 disallowed code point
    kZnRegexErrorPattern,                // 74 invalid UTF-16
    kZnRegexErrorTooBig,                 // 75 verb name too long
    kZnRegexErrorBadEscape,              // 76 \u value too large
    kZnRegexErrorPattern,                // 77 invalid UTF-32
    kZnRegexErrorPattern,                // 78 setting UTF disabled
    kZnRegexErrorBadEscape,              // 79 non-hex character in \x{}
    kZnRegexErrorBadEscape,              // 80 non-octal character in \o{}
    kZnRegexErrorBadEscape,              // 81 missing brace after \o
    kZnRegexErrorTooBig,                 // 82 parentheses too deeply nested
    kZnRegexErrorBadRange,               // 83 invalid range in class
    kZnRegexErrorPattern,                // 84 group name starting with a digit
    kZnRegexErrorTooBig,                 // 85 parentheses too deeply nested (stack)
};
constexpr int kCompileFailureCodeCount = static_cast<int>(sizeof(kCompileFailureCodes));

// The matcher's vector: three integers per range (a start and end pair for
// each, and the library's own workspace in the last third).
constexpr int kMatchVectorSize = 3 * static_cast<int>(kZnRegexMaximumRanges);

ZnRegex* s_cache[kZnRegexCacheSize] = {};
ZnStringRef s_last_error = nullptr;

void SetLastError(uint32_t code) { ZnRegexSetError(code, &s_last_error); }

void FreeRecord(ZnRegex* record) {
  if (record == nullptr) return;
  if (record->pattern_code != nullptr) pcre16_free(record->pattern_code);
  ZnValueRelease(record->pattern);
  delete record;
}

void ClearRanges(ZnRegex* record, uint32_t first) {
  for (uint32_t i = first; i < kZnRegexMaximumRanges; ++i) record->ranges[i] = {-1, -1};
}

// Match recursion. The library's matcher recurses on the machine stack, one
// frame per recursion; with no limit a long subject overflows a small stack
// (the engine's fibers have 1 MiB) and kills the process. Each match gets a
// recursion limit that fits in the stack left below the caller's frame, so
// that it fails cleanly instead.

// Room kept below the matcher's deepest frame for the calls it makes there.
constexpr size_t kStackMargin = 32 * 1024;
// Assumed stack left when the thread's stack bounds cannot be had.
constexpr size_t kUnknownStackRoom = 256 * 1024;

// Bytes per recursion of the matcher; 0 when it does not recurse on the
// stack. Measured once: the library reports its frame size when called with
// these sentinel arguments.
std::atomic<long> s_frame_size{-1};

long MatcherFrameSize() {
  long size = s_frame_size.load(std::memory_order_relaxed);
  if (size >= 0) return size;
  int on_stack = 1;
  if (pcre16_config(PCRE_CONFIG_STACKRECURSE, &on_stack) != 0) on_stack = 1;
  if (on_stack == 0) {
    size = 0;
  } else {
    const int reported = pcre16_exec(nullptr, nullptr, nullptr, -999, -999, 0, nullptr, 0);
    size = reported < 0 ? -static_cast<long>(reported) : 1024;
  }
  s_frame_size.store(size, std::memory_order_relaxed);
  return size;
}

// The thread's own stack, looked up once per thread.
thread_local const char* t_thread_stack_low = nullptr;
thread_local const char* t_thread_stack_high = nullptr;
thread_local bool t_thread_stack_known = false;

void ThreadStack(const char** r_low, const char** r_high) {
  if (!t_thread_stack_known) {
    t_thread_stack_known = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* address = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
        t_thread_stack_low = static_cast<const char*>(address);
        t_thread_stack_high = t_thread_stack_low + size;
      }
      pthread_attr_destroy(&attributes);
    }
  }
  *r_low = t_thread_stack_low;
  *r_high = t_thread_stack_high;
}

// The lowest usable address of the stack that `here` lies on: the running
// fiber's own stack when scripts run on one, else the thread's; null when
// neither holds it.
const char* StackLowAt(const char* here) {
  void* fiber_low = nullptr;
  size_t fiber_size = 0;
  if (ZnFiberGetStack(GetCurrentFiber(), &fiber_low, &fiber_size)) {
    const char* low = static_cast<const char*>(fiber_low);
    if (here > low && here <= low + fiber_size) return low;
  }
  const char* low = nullptr;
  const char* high = nullptr;
  ThreadStack(&low, &high);
  if (low != nullptr && here > low && here <= high) return low;
  return nullptr;
}

}  // namespace

unsigned long ZnRegexMatchRecursionLimit() {
  const long frame = MatcherFrameSize();
  if (frame == 0) return 0;
  // The real frame, not a local: with the sanitizer's fake stacks a local
  // may live on the heap.
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  const char* low = StackLowAt(here);
  size_t room;
  if (low == nullptr) {
    room = kUnknownStackRoom;
  } else if (here <= low + kStackMargin) {
    return 1;
  } else {
    room = static_cast<size_t>(here - low) - kStackMargin;
  }
  // A quarter more per frame than measured, for frames the compiler laid
  // out larger than the measuring ones.
  const unsigned long limit = room / static_cast<size_t>(frame + frame / 4);
  return limit == 0 ? 1 : limit;
}

ZnRegex* ZnRegexGetCacheSlot(uint32_t index) { return index < kZnRegexCacheSize ? s_cache[index] : nullptr; }

uint32_t ZnRegexErrorCodeForCompileFailure(int library_code) {
  if (library_code < 0 || library_code >= kCompileFailureCodeCount) return kZnRegexErrorPattern;
  return kCompileFailureCodes[library_code];
}

void ZnRegexReleaseLastError() {
  ZnValueRelease(s_last_error);
  s_last_error = nullptr;
}

bool ZnRegexSetError(uint32_t code, ZnStringRef* x_string) {
  ZnStringRef text;
  if (code == kZnRegexErrorNone) {
    text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  } else if (!ZnStringCreateWithCString(code < kErrorTextCount ? kErrorTexts[code] : "unknown error code", &text)) {
    return false;
  }
  ZnValueRelease(*x_string);
  *x_string = text;
  return true;
}

bool ZnRegexGetLastError(ZnStringRef* r_error) {
  *r_error = static_cast<ZnStringRef>(ZnValueRetain(s_last_error != nullptr ? s_last_error : kZnEmptyString));
  return true;
}

void ZnRegexClearCache() {
  for (ZnRegex*& slot : s_cache) {
    FreeRecord(slot);
    slot = nullptr;
  }
}

ZnRegex* ZnRegexCompile(ZnStringRef pattern, bool case_sensitive) {
  const uint32_t caseless = case_sensitive ? 0 : 1;

  // A hit is the very same string value with the same flag; it keeps its
  // slot.
  int32_t empty_slot = -1;
  for (uint32_t i = 0; i < kZnRegexCacheSize; ++i) {
    ZnRegex* record = s_cache[i];
    if (record == nullptr) {
      empty_slot = static_cast<int32_t>(i);
    } else if (record->pattern == pattern && record->caseless == caseless) {
      return record;
    }
  }

  ZnRegex* record = new (std::nothrow) ZnRegex{};
  if (record == nullptr) {
    ZnErrorThrowOutOfMemory();
    SetLastError(kZnRegexErrorNoMemory);
    return nullptr;
  }
  record->pattern = static_cast<ZnStringRef>(ZnValueRetain(pattern));
  record->caseless = caseless;
  record->error_offset = -1;
  ClearRanges(record, 0);

  // Code units one by one: no UTF option. The copy is zero-terminated, as
  // the library reads the pattern up to its first zero unit.
  ZnChar* units = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUnicode(pattern, &units, &count)) {
    FreeRecord(record);
    SetLastError(kZnRegexErrorNoMemory);
    return nullptr;
  }
  int failure = 0;
  const char* message = nullptr;
  int offset = -1;
  record->pattern_code = pcre16_compile2(reinterpret_cast<PCRE_SPTR16>(units), caseless != 0 ? PCRE_CASELESS : 0,
                                         &failure, &message, &offset, nullptr);
  ZnMemoryDeallocate(units);
  record->error_offset = offset;
  if (record->pattern_code == nullptr) {
    FreeRecord(record);
    SetLastError(ZnRegexErrorCodeForCompileFailure(failure));
    return nullptr;
  }
  int captures = 0;
  if (pcre16_fullinfo(record->pattern_code, nullptr, PCRE_INFO_CAPTURECOUNT, &captures) != 0 || captures < 0) {
    captures = 0;
  }
  record->capture_count = static_cast<uint32_t>(captures);

  // Into the last empty slot seen, or in place of the record in the
  // pattern's hash slot; the record of slot 0 moves there and the new one
  // takes slot 0.
  uint32_t target;
  if (empty_slot >= 0) {
    target = static_cast<uint32_t>(empty_slot);
  } else {
    target = ZnHashPointer(pattern) % kZnRegexCacheSize;
    FreeRecord(s_cache[target]);
    s_cache[target] = nullptr;
  }
  s_cache[target] = s_cache[0];
  s_cache[0] = record;
  return record;
}

bool ZnRegexExecute(ZnRegex* compiled, ZnStringRef subject, uint32_t start, uint32_t length) {
  if (compiled == nullptr || compiled->pattern_code == nullptr || subject == nullptr) {
    SetLastError(kZnRegexErrorBadArgument);
    return false;
  }
  const ZnChar* units = ZnStringGetCharPtr(subject);
  if (units == nullptr) {
    SetLastError(kZnRegexErrorNoMemory);
    return false;
  }
  compiled->error_offset = -1;

  const uint32_t total = ZnStringGetLength(subject);
  if (start > total) start = total;
  if (length > total - start) length = total - start;
  if (length > static_cast<uint32_t>(INT_MAX)) {
    SetLastError(kZnRegexErrorBadArgument);
    return false;
  }

  int* vector = new (std::nothrow) int[kMatchVectorSize];
  if (vector == nullptr) {
    SetLastError(kZnRegexErrorNoMemory);
    return false;
  }
  pcre16_extra extra{};
  const unsigned long limit = ZnRegexMatchRecursionLimit();
  if (limit != 0) {
    extra.flags = PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    extra.match_limit_recursion = limit;
  }
  int found = pcre16_exec(compiled->pattern_code, &extra, reinterpret_cast<PCRE_SPTR16>(units + start),
                          static_cast<int>(length), 0, 0, vector, kMatchVectorSize);
  if (found < 0) {
    delete[] vector;
    switch (found) {
      case PCRE_ERROR_NOMATCH:
        break;
      case PCRE_ERROR_NOMEMORY:
        SetLastError(kZnRegexErrorNoMemory);
        break;
      case PCRE_ERROR_NULL:
      case PCRE_ERROR_BADOPTION:
      case PCRE_ERROR_BADMAGIC:
        SetLastError(kZnRegexErrorBadArgument);
        break;
      default:  // among them the recursion and match limits
        SetLastError(kZnRegexErrorInternal);
        break;
    }
    return false;
  }

  // 0: more groups took part than the vector holds; it holds the first 50.
  const uint32_t used = found == 0 ? kZnRegexMaximumRanges : static_cast<uint32_t>(found);
  for (uint32_t i = 0; i < used; ++i) compiled->ranges[i] = {vector[2 * i], vector[2 * i + 1]};
  ClearRanges(compiled, used);
  delete[] vector;
  return true;
}
