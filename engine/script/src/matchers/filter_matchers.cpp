// The wildcard and regular-expression matchers of the filter command.
#include "script/filter_matchers.h"

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// Tests text against a pattern for the filter command, either a range of one text (MatchText) or a
// key or element of an array (MatchElement). The base class holds references to the pattern and
// the source and fetches the array's candidates; the derived classes do the comparing. A regular
// expression must go through Compile before it can match. Failures while matching drop their
// pending error and count as no match.
bool IsCaseSensitive(uint32_t options) {
  return options == kZnStringOptionExact || options == kZnStringOptionNormalized;
}

bool IsNormalizing(uint32_t options) {
  return options == kZnStringOptionNormalized || options == kZnStringOptionCaselessNormalized;
}

}  // namespace

// ---- The base ---------------------------------------------------------------------

ZnFilterMatcher::ZnFilterMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options)
    : pattern_(ZnValueRetainInline(pattern)),
      text_(text != nullptr ? ZnValueRetainInline(text) : nullptr),
      array_(array != nullptr ? ZnValueRetainInline(array) : nullptr),
      options_(options) {}

ZnFilterMatcher::~ZnFilterMatcher() {
  ZnValueReleaseInline(pattern_);
  ZnValueReleaseInline(text_);
  ZnValueReleaseInline(array_);
}

// On true the caller owns *r_text and must release it; on false there is nothing to release.
bool ZnFilterMatcher::CandidateText(ZnExecContext& context, ZnNameRef key, bool match_key,
                                    ZnStringRef* r_text) const {
  if (match_key) {
    *r_text = ZnValueRetainInline(ZnNameGetString(key));
    return true;
  }
  // The key comes from the array itself: an exact lookup finds its own
  // element even among keys that differ only in case.
  ZnValueRef element = nullptr;
  if (array_ == nullptr || !ZnArrayFetchValue(array_, true, key, &element)) return false;
  if (ZnExecConvertToString(context, element, r_text)) return true;
  // An element that has no string form is just not a match, so its error must not stay behind and
  // stop the whole filter.
  ZnExecDropPendingError();
  return false;
}

// ---- Wildcards ----------------------------------------------------------------------

ZnWildcardMatcher::ZnWildcardMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options)
    : ZnFilterMatcher(pattern, text, array, options),
      native_(ZnStringIsNative(pattern) && text != nullptr && ZnStringIsNative(text)) {}

bool ZnWildcardMatcher::MatchText(uint32_t offset, uint32_t length) {
  if (text_ == nullptr) return false;
  // The byte matcher needs both strings native. Native characters are one byte each, so the offset
  // can be added straight to the pointer.
  if (native_) {
    uint32_t pattern_length = 0;
    const ZnNativeChar* pattern = ZnStringGetNativeCharPtrAndLength(pattern_, &pattern_length);
    return ZnWildcardMatchNative(ZnStringGetNativeCharPtr(text_) + offset, length, pattern, pattern_length,
                                 IsCaseSensitive(options_));
  }
  return ZnStringWildcardMatch(text_, offset, length, pattern_, options_);
}

bool ZnWildcardMatcher::MatchElement(ZnExecContext& context, ZnNameRef key, bool match_key) {
  ZnStringRef text = nullptr;
  if (!CandidateText(context, key, match_key, &text)) return false;
  // native_ describes text_, not an array's key or element, so this path takes the general
  // matcher.
  bool matched = ZnStringWildcardMatch(text, 0, ZnStringGetLength(text), pattern_, options_);
  ZnValueReleaseInline(text);
  return matched;
}

// ---- Regular expressions ----------------------------------------------------------

ZnRegexMatcher::ZnRegexMatcher(ZnStringRef pattern, ZnStringRef text, ZnArrayRef array, uint32_t options)
    : ZnFilterMatcher(pattern, text, array, options) {
  NormalizePattern();
}

// Runs in the constructor, before Compile reads pattern_, so that pattern and text are compared in
// the same form. If it fails, the pattern is kept as given.
void ZnRegexMatcher::NormalizePattern() {
  if (!IsNormalizing(options_)) return;
  ZnStringRef normalized = nullptr;
  if (!ZnStringNormalizedCopyNFC(pattern_, &normalized)) {
    ZnExecDropPendingError();
    return;
  }
  ZnValueReleaseInline(pattern_);
  pattern_ = normalized;
}

// Returns false for a pattern that does not compile; compiled_ is then null and both match methods
// answer false.
bool ZnRegexMatcher::Compile() {
  compiled_ = ZnRegexCompile(pattern_, IsCaseSensitive(options_));
  if (compiled_ == nullptr) ZnExecDropPendingError();
  return compiled_ != nullptr;
}

// The range is cut out first because normalizing can change lengths: "e" followed by U+0301
// becomes the single U+00E9, so offsets into the source would no longer fit.
bool ZnRegexMatcher::MatchNormalized(ZnStringRef text, uint32_t offset, uint32_t length) {
  ZnStringRef piece = nullptr;
  if (!ZnStringCopySubstring(text, offset, length, &piece)) {
    ZnExecDropPendingError();
    return false;
  }
  ZnStringRef normalized = nullptr;
  bool matched = false;
  if (ZnStringNormalizedCopyNFC(piece, &normalized)) {
    matched = ZnRegexExecute(compiled_, normalized, 0, ZnStringGetLength(normalized));
    ZnValueReleaseInline(normalized);
  } else {
    ZnExecDropPendingError();
  }
  ZnValueReleaseInline(piece);
  return matched;
}

bool ZnRegexMatcher::MatchText(uint32_t offset, uint32_t length) {
  if (compiled_ == nullptr || text_ == nullptr) return false;
  // Without normalizing, the range is matched in place and no copy is made.
  if (!IsNormalizing(options_)) return ZnRegexExecute(compiled_, text_, offset, length);
  return MatchNormalized(text_, offset, length);
}

bool ZnRegexMatcher::MatchElement(ZnExecContext& context, ZnNameRef key, bool match_key) {
  if (compiled_ == nullptr) return false;
  ZnStringRef text = nullptr;
  if (!CandidateText(context, key, match_key, &text)) return false;
  bool matched = MatchNormalized(text, 0, ZnStringGetLength(text));
  ZnValueReleaseInline(text);
  return matched;
}
