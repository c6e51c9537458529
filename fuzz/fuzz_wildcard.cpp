// The wildcard matcher of the filter command: the input's first byte
// chooses the comparison option and where the text ends; the rest is a
// native text and a native pattern. The native matcher must give the
// answer of a plain recursive match by the same rules (remembering the
// positions that failed, so that it stays fast), agree with the
// foundation's matcher over the same two as UTF-16 strings where their
// rules agree (ASCII without NUL, no set), and a line of the text must
// match as a range of the whole.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "script/filter_matchers.h"

namespace {

constexpr size_t kMaximumInput = 1 << 10;

ZnStringRef MakeNative(const std::string& text) {
  ZnStringRef string = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string),
            "the native string is made");
  return string;
}

ZnStringRef Widened(ZnStringRef native) {
  ZnStringRef wide = nullptr;
  FuzzCheck(ZnStringUnicodeCopy(native, &wide), "the UTF-16 copy is made");
  return wide;
}

// The rules, recursively: "*" tries each text position up to a NUL, "?"
// takes any character, a set compares its members exactly, other
// characters compare lowered (A to Z only) when caseless.
class Reference {
 public:
  Reference(const std::string& text, const std::string& pattern, bool case_sensitive)
      : t_(text), p_(pattern), case_sensitive_(case_sensitive), failed_((text.size() + 1) * (pattern.size() + 1)) {}

  bool Match(size_t ti, size_t pi) {
    for (;;) {
      if (ti == t_.size()) {
        while (pi < p_.size() && p_[pi] == '*') ++pi;
        return pi == p_.size();
      }
      if (pi == p_.size()) return false;
      const auto c = static_cast<unsigned char>(p_[pi]);
      const auto t = static_cast<unsigned char>(t_[ti]);
      if (c == '*') {
        while (pi < p_.size() && p_[pi] == '*') ++pi;
        if (pi == p_.size()) return true;
        const auto after = static_cast<unsigned char>(p_[pi]);
        for (; ti < t_.size() && t_[ti] != '\0'; ++ti) {
          const bool candidate = after == '?' || after == '[' || Same(after, static_cast<unsigned char>(t_[ti]));
          if (candidate && Tried(ti, pi)) return true;
        }
        return false;
      }
      if (c == '[') {
        size_t next = 0;
        if (!Set(pi + 1, t, &next)) return false;
        pi = next;
      } else if (c == '\0') {
        if (t != '\0') return false;
        ++pi;
      } else if (c == '?' || Same(c, t)) {
        ++pi;
      } else {
        return false;
      }
      ++ti;
    }
  }

 private:
  static unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
  bool Same(unsigned char p, unsigned char t) const { return case_sensitive_ ? p == t : Lower(p) == Lower(t); }

  bool Tried(size_t ti, size_t pi) {
    char& failed = failed_[ti * (p_.size() + 1) + pi];
    if (failed) return false;
    if (Match(ti, pi)) return true;
    failed = 1;
    return false;
  }

  // True when the set at i (after "[") is closed and takes t.
  bool Set(size_t i, unsigned char t, size_t* r_next) const {
    bool negated = i < p_.size() && p_[i] == '!';
    if (negated) ++i;
    bool found = false;
    bool first = true;
    for (;;) {
      if (i >= p_.size()) return false;
      const auto c = static_cast<unsigned char>(p_[i]);
      if (c == ']' && !first) break;
      first = false;
      const bool range = i + 2 < p_.size() && p_[i + 1] == '-' && p_[i + 2] != ']';
      if (range) {
        found = found || (t >= c && t <= static_cast<unsigned char>(p_[i + 2]));
        i += 3;
      } else {
        found = found || t == c;
        i += 1;
      }
    }
    *r_next = i + 1;
    return negated != found;
  }

  const std::string& t_;
  const std::string& p_;
  bool case_sensitive_;
  std::vector<char> failed_;
};

bool PlainAscii(const std::string& text, bool allow_sets) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0 || byte >= 0x80 || (!allow_sets && byte == '[')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 1 || size > kMaximumInput) return 0;
  const uint32_t option = data[0] & 3;
  const size_t split = size > 1 ? 1 + (data[0] >> 2) % size : 1;
  std::string text(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + split);
  std::string pattern(reinterpret_cast<const char*>(data) + split, reinterpret_cast<const char*>(data) + size);

  const bool case_sensitive = option == kZnStringOptionExact || option == kZnStringOptionNormalized;
  const bool native = ZnWildcardMatchNative(text.data(), static_cast<uint32_t>(text.size()), pattern.data(),
                                            static_cast<uint32_t>(pattern.size()), case_sensitive);
  Reference reference(text, pattern, case_sensitive);
  FuzzCheck(native == reference.Match(0, 0), "the native matcher answers as the recursive rules do");

  ZnStringRef native_text = MakeNative(text);
  ZnStringRef native_pattern = MakeNative(pattern);
  if (PlainAscii(text, true) && PlainAscii(pattern, false)) {
    ZnStringRef wide_text = Widened(native_text);
    ZnStringRef wide_pattern = Widened(native_pattern);
    const bool foundation = ZnStringWildcardMatch(wide_text, 0, ZnStringGetLength(wide_text), wide_pattern, option);
    FuzzCheck(native == foundation, "on plain ASCII the native matcher answers as the foundation's does");
    ZnValueRelease(wide_pattern);
    ZnValueRelease(wide_text);
  }

  // The matcher of the filter command over the text with a line around it.
  std::string framed = "x\n" + text + "\ny";
  ZnStringRef framed_text = MakeNative(framed);
  ZnWildcardMatcher matcher(native_pattern, framed_text, nullptr, option);
  FuzzCheck(matcher.Compile(), "a wildcard pattern always compiles");
  FuzzCheck(matcher.MatchText(2, static_cast<uint32_t>(text.size())) == native,
            "a range of a text matches as the text alone");
  FuzzCheckNoPendingError("matching leaves nothing pending");

  ZnValueRelease(framed_text);
  ZnValueRelease(native_pattern);
  ZnValueRelease(native_text);
  return 0;
}
