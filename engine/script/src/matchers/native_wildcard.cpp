// The wildcard match of native characters that the filter command uses when
// both the text and the pattern are native. Its rules differ from the
// foundation's matcher over strings: set members and ranges compare bytes
// exactly whatever the case option, a caseless comparison lowers only the
// letters A to Z (as the C library does in the "C" locale), a NUL in the
// pattern matches only a NUL, and a "*" never runs over a NUL in the text.
//
// The rules are those of a recursive match that gives every "*" one more
// character at a time. Here the same answers come from one pass over the
// text that keeps the set of pattern positions still alive, so no pattern
// can make the match deep or exponential: at most text × pattern steps.
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "script/filter_matchers.h"

namespace {

uint8_t LowerAscii(uint8_t byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte; }

class NativeWildcard {
 public:
  NativeWildcard(const uint8_t* text, uint32_t text_length, const uint8_t* pattern, uint32_t pattern_length,
                 bool case_sensitive)
      : text_(text),
        text_length_(text_length),
        pattern_(pattern),
        pattern_length_(pattern_length),
        case_sensitive_(case_sensitive) {}

  bool Match() {
    // Four rows of flags, one per pattern position and the end: the
    // positions alive before the current character (plain and "*"), and
    // after it.
    const size_t row = size_t{pattern_length_} + 1;
    uint8_t inline_rows[4 * 128];
    std::unique_ptr<uint8_t[]> allocated;
    uint8_t* rows = inline_rows;
    if (4 * row > sizeof inline_rows) {
      allocated.reset(new (std::nothrow) uint8_t[4 * row]);
      // Without memory the answer is no match: nothing here raises errors.
      if (allocated == nullptr) return false;
      rows = allocated.get();
    }
    std::memset(rows, 0, 4 * row);
    uint8_t* plain = rows;
    uint8_t* stars = rows + row;
    uint8_t* next_plain = rows + 2 * row;
    uint8_t* next_stars = rows + 3 * row;

    Arrive(0, 0, plain, stars);
    for (uint32_t at = 0; at < text_length_ && !matched_; ++at) {
      const uint8_t byte = text_[at];
      bool alive = false;
      for (uint32_t position = 0; position < pattern_length_; ++position) {
        if (!stars[position]) continue;
        // A "*" stops before no NUL and runs over none.
        if (byte == 0) continue;
        // It may end here: the element after it takes this character.
        plain[position] = 1;
        // Or take the character itself, while more text follows.
        if (at + 1 < text_length_) {
          next_stars[position] = 1;
          alive = true;
        }
      }
      for (uint32_t position = 0; position < pattern_length_; ++position) {
        if (!plain[position]) continue;
        uint32_t after = 0;
        if (!Step(position, byte, &after)) continue;
        Arrive(after, at + 1, next_plain, next_stars);
        alive = true;
      }
      std::memset(plain, 0, row);
      std::memset(stars, 0, row);
      std::swap(plain, next_plain);
      std::swap(stars, next_stars);
      if (!alive) break;
    }
    return matched_;
  }

 private:
  bool Same(uint8_t pattern_byte, uint8_t byte) const {
    return case_sensitive_ ? pattern_byte == byte : LowerAscii(pattern_byte) == LowerAscii(byte);
  }

  // The match has reached the pattern position with the text position
  // next: at the end of the text it succeeds when only "*" is left; a run
  // of "*" that ends the pattern succeeds at once; a run of "*" elsewhere,
  // or any other element, waits for the next character.
  void Arrive(uint32_t position, uint32_t at, uint8_t* plain, uint8_t* stars) {
    if (at == text_length_) {
      while (position < pattern_length_ && pattern_[position] == '*') ++position;
      if (position == pattern_length_) matched_ = true;
      return;
    }
    if (position == pattern_length_) return;
    if (pattern_[position] != '*') {
      plain[position] = 1;
      return;
    }
    while (position < pattern_length_ && pattern_[position] == '*') ++position;
    if (position == pattern_length_) {
      matched_ = true;
      return;
    }
    stars[position] = 1;
  }

  // Whether the element at the position takes the character; *r_after is
  // the position after it.
  bool Step(uint32_t position, uint8_t byte, uint32_t* r_after) const {
    const uint8_t element = pattern_[position];
    *r_after = position + 1;
    if (element == '?') return true;
    if (element == '[') return MatchSet(position + 1, byte, r_after);
    // A NUL matches only a NUL; other characters match as they compare.
    return element == 0 ? byte == 0 : Same(element, byte);
  }

  // The set whose members begin at the position: "!" first negates it, a
  // "]" as its first member is a member, "a-z" is a range unless the "-"
  // comes before the closing "]". Members compare exactly. A set without
  // its closing "]" takes nothing.
  bool MatchSet(uint32_t position, uint8_t byte, uint32_t* r_after) const {
    bool negated = position < pattern_length_ && pattern_[position] == '!';
    if (negated) ++position;
    bool found = false;
    for (bool first = true; position < pattern_length_; first = false) {
      const uint8_t member = pattern_[position];
      if (member == ']' && !first) {
        *r_after = position + 1;
        return negated != found;
      }
      if (position + 2 < pattern_length_ && pattern_[position + 1] == '-' && pattern_[position + 2] != ']') {
        if (byte >= member && byte <= pattern_[position + 2]) found = true;
        position += 3;
      } else {
        if (byte == member) found = true;
        position += 1;
      }
    }
    return false;
  }

  const uint8_t* text_;
  uint32_t text_length_;
  const uint8_t* pattern_;
  uint32_t pattern_length_;
  bool case_sensitive_;
  bool matched_ = false;
};

}  // namespace

bool ZnWildcardMatchNative(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* pattern,
                           uint32_t pattern_length, bool case_sensitive) {
  return NativeWildcard(reinterpret_cast<const uint8_t*>(text), text_length, reinterpret_cast<const uint8_t*>(pattern),
                        pattern_length, case_sensitive)
      .Match();
}
