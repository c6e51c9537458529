// The pattern matchers of the filter command: one for wildcard patterns
// ("*", "?", "[set]") and one for regular expressions, each testing ranges
// of a source text (lines, items) or the elements or keys of a source array.
// The runtime's filter operations make one with the pattern, the source and
// the running context's comparison options, compile it, and ask it about
// every candidate.
#pragma once

#include <cstdint>

#include "engine/regex.h"
#include "foundation/api.h"

class ZnExecContext;

class ZnFilterMatcher {
 public:
  ZnFilterMatcher(const ZnFilterMatcher&) = delete;
  ZnFilterMatcher& operator=(const ZnFilterMatcher&) = delete;
  // Releases the pattern, the text and the array.
  virtual ~ZnFilterMatcher();

  // False when the pattern cannot be used (a regular expression that does
  // not compile: its text is then the regular-expression error).
  virtual bool Compile() = 0;
  // Whether the key (match_key) or the element under the key passes; an
  // element that has no text form does not.
  virtual bool MatchElement(ZnExecContext& context, ZnNameRef key, bool match_key) = 0;
  // Whether [offset, offset + length) of the source text passes (the range
  // lies inside the text).
  virtual bool MatchText(uint32_t offset, uint32_t length) = 0;

 protected:
  // Retains the pattern and whichever source is given.
  ZnFilterMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options);

  // The element under the key as a string (a new reference), or the key's
  // own text; false when the element is missing or has no text form.
  bool CandidateText(ZnExecContext& context, ZnNameRef key, bool match_key, ZnStringRef* r_text) const;

  ZnStringRef pattern_;
  ZnStringRef text_;
  ZnArrayRef array_;
  // The comparison options: 0 exact, 1 normalised, 2 caseless, 3 both.
  uint32_t options_;
};

// Each matcher has one source: a text (the array null) or an array (the
// text null).
class ZnWildcardMatcher final : public ZnFilterMatcher {
 public:
  ZnWildcardMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options);

  bool Compile() override { return true; }
  bool MatchElement(ZnExecContext& context, ZnNameRef key, bool match_key) override;
  bool MatchText(uint32_t offset, uint32_t length) override;

 private:
  // Both the pattern and the source text hold native characters: ranges
  // are matched on their bytes.
  bool native_;
};

class ZnRegexMatcher final : public ZnFilterMatcher {
 public:
  // Under the normalising options the pattern is replaced by its NFC form
  // (kept as it is when that form cannot be made).
  ZnRegexMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options);

  // Case-sensitive for the options 0 and 1.
  bool Compile() override;
  bool MatchElement(ZnExecContext& context, ZnNameRef key, bool match_key) override;
  bool MatchText(uint32_t offset, uint32_t length) override;

 private:
  void NormalizePattern();
  // Whether the whole string matches from its start, NFC-normalised first.
  bool MatchNormalized(ZnStringRef text, uint32_t offset, uint32_t length);

  // Belongs to the expression cache.
  ZnRegex* compiled_ = nullptr;
};

// The wildcard match of native characters, case-sensitive or caseless:
// set members compare exactly, a caseless comparison of other characters
// lowers only A to Z, a NUL in the pattern matches only a NUL and a "*"
// runs over none (native_wildcard.cpp; no pattern can make it exponential
// or deep).
bool ZnWildcardMatchNative(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* pattern,
                           uint32_t pattern_length, bool case_sensitive);
