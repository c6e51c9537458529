// Wildcard matching ("*", "?", "[set]", "[!set]" with "a-b" ranges) of a
// whole text against a whole pattern, both read through text filters.
//
// Every pattern element other than "*" consumes exactly one code point, so
// a failed attempt after a "*" only ever needs to retry from the most
// recent "*" with one more code point given to it. The matcher is therefore
// iterative: no recursion (a script-supplied pattern cannot exhaust the
// stack) and at most text × pattern steps.
#include <cstdlib>
#include <cstring>

#include "foundation/unicode.h"
#include "text_filter.h"

namespace {

// A growable array of code points, on the stack while it is short.
class CodepointBuffer {
 public:
  CodepointBuffer() = default;
  CodepointBuffer(const CodepointBuffer&) = delete;
  CodepointBuffer& operator=(const CodepointBuffer&) = delete;
  ~CodepointBuffer() {
    if (data_ != inline_) std::free(data_);
  }

  bool Append(ZnCodepoint cp) {
    if (count_ == capacity_ && !Grow()) return false;
    data_[count_++] = cp;
    return true;
  }
  const ZnCodepoint* data() const { return data_; }
  size_t size() const { return count_; }

 private:
  bool Grow() {
    if (capacity_ > SIZE_MAX / 2 / sizeof(ZnCodepoint)) return false;
    size_t capacity = capacity_ * 2;
    void* block = std::malloc(capacity * sizeof(ZnCodepoint));
    if (block == nullptr) return false;
    std::memcpy(block, data_, count_ * sizeof(ZnCodepoint));
    if (data_ != inline_) std::free(data_);
    data_ = static_cast<ZnCodepoint*>(block);
    capacity_ = capacity;
    return true;
  }

  ZnCodepoint inline_[256];
  ZnCodepoint* data_ = inline_;
  size_t count_ = 0;
  size_t capacity_ = 256;
};

bool CollectStream(const void* chars, uint32_t count, bool native, uint32_t option, CodepointBuffer* r_buffer) {
  ZnTextChain chain(chars, count, native, option, false);
  while (chain->HasMore()) {
    if (!r_buffer->Append(chain->Current())) return false;
    chain->Advance();
  }
  return true;
}

// A code point stream: a collected buffer.
struct CollectedStream {
  const ZnCodepoint* codepoints;
  ZnCodepoint operator[](size_t i) const { return codepoints[i]; }
};

// Matches t against the set starting at pattern[at] (just after "[").
// Returns false when the pattern ends inside the set; otherwise sets
// *r_matched and *r_next (the index after the closing "]").
template <typename Stream>
bool MatchSet(const Stream& pattern, size_t count, size_t at, ZnCodepoint t, bool* r_matched, size_t* r_next) {
  bool negated = false;
  if (at < count && pattern[at] == '!') {
    negated = true;
    ++at;
  }
  bool found = false;
  size_t members = 0;
  ZnCodepoint previous = 0;
  while (true) {
    if (at >= count) return false;
    ZnCodepoint c = pattern[at];
    if (c == ']' && members > 0) {
      ++at;
      break;
    }
    if (c == '-' && members > 0 && at + 1 < count && pattern[at + 1] != ']') {
      ZnCodepoint last = pattern[at + 1];
      if (t >= previous && t <= last) found = true;
      previous = last;
      ++members;
      at += 2;
      continue;
    }
    if (t == c) found = true;
    previous = c;
    ++members;
    ++at;
  }
  *r_matched = negated ? !found : found;
  *r_next = at;
  return true;
}

template <typename Stream>
bool MatchStreams(const Stream& text, size_t text_count, const Stream& pattern, size_t pattern_count) {
  size_t ti = 0;
  size_t pi = 0;
  // Where to resume after a failure: the pattern just after the last "*"
  // and the text position that "*" would give up next.
  bool have_star = false;
  size_t star_pi = 0;
  size_t star_ti = 0;

  while (true) {
    bool failed = false;
    if (ti < text_count && pi < pattern_count) {
      ZnCodepoint p = pattern[pi];
      ZnCodepoint t = text[ti];
      if (p == 0) {
        // A NUL in the pattern ends it: the answer is whether t is NUL.
        if (t == 0) return true;
        failed = true;
      } else if (p == '*') {
        while (pi < pattern_count && pattern[pi] == '*') ++pi;
        if (pi == pattern_count) return true;
        have_star = true;
        star_pi = pi;
        star_ti = ti;
        continue;
      } else if (p == '[') {
        bool matched;
        size_t next;
        if (MatchSet(pattern, pattern_count, pi + 1, t, &matched, &next) && matched) {
          ++ti;
          pi = next;
          continue;
        }
        failed = true;
      } else if (p == '?' || t == p) {
        ++ti;
        ++pi;
        continue;
      } else {
        failed = true;
      }
    } else {
      // The text or the pattern ran out: only "*" may remain.
      while (pi < pattern_count && pattern[pi] == '*') ++pi;
      if (pi == pattern_count && ti == text_count) return true;
      failed = true;
    }

    if (failed) {
      if (!have_star) return false;
      // Give the last "*" one more code point and try again.
      ++star_ti;
      if (star_ti >= text_count) return false;
      ti = star_ti;
      pi = star_pi;
    }
  }
}

}  // namespace

bool ZnUnicodeWildcardMatch(const void* text, uint32_t text_count, bool text_native, const void* pattern,
                            uint32_t pattern_count, bool pattern_native, uint32_t option) {
  CodepointBuffer text_stream;
  CodepointBuffer pattern_stream;
  // Out of memory: report no match (nothing here can raise an error).
  if (!CollectStream(text, text_count, text_native, option, &text_stream)) return false;
  if (!CollectStream(pattern, pattern_count, pattern_native, option, &pattern_stream)) return false;
  return MatchStreams(CollectedStream{text_stream.data()}, text_stream.size(), CollectedStream{pattern_stream.data()},
                      pattern_stream.size());
}
