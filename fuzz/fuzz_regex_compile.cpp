// Regular expressions: the input's bytes, taken two at a time as UTF-16 code
// units in machine order (an odd last byte is dropped), are compiled as a
// pattern, with and without caseless matching, and a compiled pattern is run
// over a fixed text. Checks that a compile either gives a record for that
// pattern or sets a known error text, and that every match range lies
// inside the text that was searched.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/regex.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;

// Native and non-native text, a surrogate pair, digits, case and line ends.
constexpr char16_t kText[] =
    u"The quick brown Fox jumps over 13 lazy dogs.\n"
    u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\r\n"
    u"caf\u00E9 \u263A \U0001F600 ((nested)) [x] {1,2} 2026-12-21";
constexpr uint32_t kTextLength = sizeof(kText) / sizeof(kText[0]) - 1;

const char* const kKnownErrors[] = {
    "",
    "internal error",
    "invalid repeat counts in {}",
    "pattern error",
    "? * + invalid",
    "unbalanced {}",
    "unbalanced []",
    "collation error - not relevant",
    "bad class",
    "bad escape sequence",
    "empty expression",
    "unbalanced ()",
    "bad range inside []",
    "expression too big",
    "failed to get memory",
    "bad back reference",
    "bad argument",
    "match failed",
};

std::string LastError() {
  ZnStringRef error = nullptr;
  FuzzCheck(ZnRegexGetLastError(&error), "ZnRegexGetLastError");
  const char* chars = ZnStringGetCString(error);
  FuzzCheck(chars != nullptr, "the last error has text");
  std::string text(chars);
  ZnValueRelease(error);
  return text;
}

bool IsKnownError(const std::string& text) {
  for (const char* known : kKnownErrors) {
    if (text == known) return true;
  }
  return false;
}

void CheckMatch(ZnRegex* regex, ZnStringRef subject, uint32_t start, uint32_t length) {
  const std::string before = LastError();
  if (!ZnRegexExecute(regex, subject, start, length)) {
    // No match leaves the text alone; a failed match sets a known one.
    FuzzCheck(IsKnownError(LastError()), "a failed match sets a known error text");
    FuzzCheckNoPendingError("a failed match leaves nothing pending");
    return;
  }
  FuzzCheck(LastError() == before, "a match leaves the last error alone");
  const auto searched = static_cast<int32_t>(start > kTextLength ? 0 : std::min(length, kTextLength - start));
  FuzzCheck(regex->ranges[0].start >= 0 && regex->ranges[0].end >= 0, "range 0 is set on a match");
  for (uint32_t i = 0; i < kZnRegexMaximumRanges; ++i) {
    const ZnRegexMatchRange range = regex->ranges[i];
    if (range.start == -1 && range.end == -1) continue;
    FuzzCheck(i <= regex->capture_count, "only groups of the pattern have ranges");
    FuzzCheck(range.start >= 0 && range.start <= searched, "a range starts inside the text searched");
    FuzzCheck(range.end >= 0 && range.end <= searched, "a range ends inside the text searched");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  std::vector<ZnChar> units(size / 2);
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * sizeof(ZnChar));

  ZnStringRef subject = nullptr;
  FuzzCheck(ZnStringCreateWithChars(kText, kTextLength, &subject), "ZnStringCreateWithChars (text)");
  ZnStringRef pattern = nullptr;
  FuzzCheck(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &pattern),
            "ZnStringCreateWithChars (pattern)");

  for (bool case_sensitive : {true, false}) {
    ZnRegex* regex = ZnRegexCompile(pattern, case_sensitive);
    if (regex == nullptr) {
      FuzzCheck(IsKnownError(LastError()), "a failed compile sets a known error text");
      FuzzCheckNoPendingError("a failed compile leaves nothing pending");
      continue;
    }
    FuzzCheck(regex->pattern == pattern, "the record holds its pattern");
    FuzzCheck(regex->caseless == (case_sensitive ? 0u : 1u), "the record holds its case flag");
    FuzzCheck(ZnRegexCompile(pattern, case_sensitive) == regex, "the same pattern value hits the cache");
    CheckMatch(regex, subject, 0, kTextLength);
    const uint32_t start = static_cast<uint32_t>(units.size()) % (kTextLength + 1);
    CheckMatch(regex, subject, start, kTextLength / 2);
  }

  ZnRegexClearCache();
  ZnValueRelease(pattern);
  ZnValueRelease(subject);
  return 0;
}
