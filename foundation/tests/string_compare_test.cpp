// Equality, ordering, prefixes, suffixes and wildcard matching of string
// values, native, UTF-16 and mixed.
#include <gtest/gtest.h>

#include <string>

#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/value.h"

namespace {

// Owns a string for the length of a test.
class Str {
 public:
  // Takes over the caller's reference without retaining it, so a string returned by Native or
  // Unicode goes straight in and must not be released again elsewhere.
  explicit Str(ZnStringRef string) : string_(string) {}
  ~Str() {
    // A creation that failed leaves a null string here, and the destructor then has nothing to
    // release.
    if (string_ != nullptr) ZnValueRelease(string_);
  }
  // A copy would release the same reference a second time, so copying is ruled out.
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  // Lets a Str be passed wherever a ZnStringRef is expected. The reference is only borrowed and is
  // valid while the Str lives; a temporary written inside a call lasts until the whole expression
  // ends.
  operator ZnStringRef() const { return string_; }

 private:
  ZnStringRef string_;
};

ZnStringRef Native(const std::string& text) {
  ZnStringRef string = nullptr;
  // The length is passed explicitly, so a NUL inside the text does not cut it short. EXPECT is
  // used because ASSERT cannot appear in a function that returns a value.
  EXPECT_TRUE(ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string));
  return string;
}

// UTF-16 text; created as UTF-16 only when some unit has no native
// character (creation keeps native-compatible text native).
ZnStringRef Unicode(const std::u16string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(text.data(), static_cast<uint32_t>(text.size()), &string));
  return string;
}

// A UTF-16 string whose units all have native characters but whose
// property bits are unknown: a mutable string that held U+0100 once.
ZnStringRef UnicodeButNativeText(const std::u16string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  // This unit has no native character, so appending it first moves the storage to UTF-16. The text
  // has to follow it, and only then may the first unit be removed.
  const ZnChar wide = 0x0100;
  EXPECT_TRUE(ZnStringAppendChars(string, &wide, 1));
  EXPECT_TRUE(ZnStringAppendChars(string, text.data(), static_cast<uint32_t>(text.size())));
  EXPECT_TRUE(ZnStringRemove(string, ZnRange{0, 1}));
  // Guards the purpose of the helper: if removal brought native storage back, the mixed tests
  // would compare native with native.
  EXPECT_FALSE(ZnStringIsNative(string));
  return string;
}

// In the tests below 0 compares units exactly, 1 lets composed and decomposed text match, 2
// ignores case, and 3 does both.
const uint32_t kOptions[] = {0, 1, 2, 3};

TEST(StringCompareEquality, NativeCaseTable) {
  Str upper(Native("ABC")), lower(Native("abc"));
  EXPECT_FALSE(ZnStringIsEqualTo(upper, lower, 0));
  EXPECT_FALSE(ZnStringIsEqualTo(upper, lower, 1));
  EXPECT_TRUE(ZnStringIsEqualTo(upper, lower, 2));
  EXPECT_TRUE(ZnStringIsEqualTo(upper, lower, 3));
  // The pairs lie 0x20, 0x10 and 0x60 apart (C9/E9, 8A/9A, 9F/FF), so folding by one fixed offset
  // would fail here.
  Str accented_upper(Native("\xC9\x8A\x9F")), accented_lower(Native("\xE9\x9A\xFF"));
  EXPECT_TRUE(ZnStringIsEqualTo(accented_upper, accented_lower, 2));
  EXPECT_FALSE(ZnStringIsEqualTo(accented_upper, accented_lower, 0));
}

TEST(StringCompareEquality, MixedNativeAndUnicode) {
  Str native_e(Native("\xE9"));
  {
    Str decomposed(Unicode(u"e\u0301"));
    // One unit equals two here, so a difference in length alone must not settle a normalising
    // comparison.
    EXPECT_TRUE(ZnStringIsEqualTo(native_e, decomposed, 1));
    EXPECT_TRUE(ZnStringIsEqualTo(decomposed, native_e, 3));
    EXPECT_FALSE(ZnStringIsEqualTo(native_e, decomposed, 0));
    // Scanned by now; the normalising comparison still finds them equal.
    EXPECT_TRUE(ZnStringIsEqualTo(native_e, decomposed, 1));
  }
  Str han(Unicode(u"\u4E00")), native_x(Native("x"));
  // U+4E00 has no native form, so no option can make it equal to native text.
  for (uint32_t option : kOptions) EXPECT_FALSE(ZnStringIsEqualTo(native_x, han, option));
  // UTF-16 storage with only native characters still equals native text.
  Str wide_abc(UnicodeButNativeText(u"abc")), abc(Native("abc")), upper(Native("ABC"));
  EXPECT_TRUE(ZnStringIsEqualTo(abc, wide_abc, 0));
  EXPECT_TRUE(ZnStringIsEqualTo(wide_abc, upper, 2));
  EXPECT_FALSE(ZnStringIsEqualTo(wide_abc, upper, 0));
  // Strings that are equal under an option must also hash alike under that same option, whatever
  // their storage, or hashed lookups would miss them.
  EXPECT_EQ(ZnStringHash(wide_abc, 2), ZnStringHash(upper, 2));
}

TEST(StringCompareEquality, EmptyStrings) {
  // Covers three kinds of empty string: one created from native characters, the shared constant,
  // and a mutable one whose storage is still UTF-16.
  Str empty_native(Native("")), a(Native("a")), empty_mutable(UnicodeButNativeText(u""));
  for (uint32_t option : kOptions) {
    EXPECT_TRUE(ZnStringIsEqualTo(empty_native, kZnEmptyString, option));
    EXPECT_TRUE(ZnStringIsEqualTo(empty_mutable, empty_native, option));
    EXPECT_FALSE(ZnStringIsEqualTo(empty_native, a, option));
    EXPECT_FALSE(ZnStringIsEqualTo(a, empty_mutable, option));
  }
}

TEST(StringCompareEquality, SubstringsAndNativeChars) {
  Str text(Native("xxABCyy")), abc(Native("abc"));
  // A range is an offset and a length: {2, 3} of "xxABCyy" is "ABC".
  EXPECT_TRUE(ZnStringSubstringIsEqualTo(text, ZnRange{2, 3}, abc, 2));
  EXPECT_FALSE(ZnStringSubstringIsEqualTo(text, ZnRange{2, 3}, abc, 0));
  // A length that runs past the end is cut to what is left, so {5, 100} reads just "yy".
  EXPECT_TRUE(ZnStringSubstringIsEqualTo(text, ZnRange{5, 100}, Str(Native("yy")), 0));
  // A native-compatible piece of a UTF-16 string equals native text.
  Str wide(Unicode(u"\u0100abc"));
  EXPECT_TRUE(ZnStringSubstringIsEqualTo(wide, ZnRange{1, 3}, abc, 0));
  // Both sides are pieces: units 2 and 3 of the wide string are "bc", and units 3 and 4 of the
  // native one are "BC".
  EXPECT_TRUE(ZnStringSubstringIsEqualToSubstring(wide, ZnRange{2, 2}, text, ZnRange{3, 2}, 2));
  EXPECT_TRUE(ZnStringIsEqualToCString(text, "XXabcYY", 3));
  EXPECT_FALSE(ZnStringIsEqualToCString(text, "XXabcYY", 0));
  // The last two arguments are the character count and the option. The single byte matches two
  // units only when normalising.
  EXPECT_TRUE(ZnStringIsEqualToNativeChars(Str(Unicode(u"e\u0301")), "\xE9", 1, 1));
  EXPECT_FALSE(ZnStringIsEqualToNativeChars(Str(Unicode(u"e\u0301")), "\xE9", 1, 0));
}

TEST(StringCompareOrdering, CompareTo) {
  Str abc(Native("abc")), abd(Native("abd")), ab(Native("ab")), upper(Native("ABC"));
  EXPECT_LT(ZnStringCompareTo(abc, abd, 0), 0);
  // When one string is a prefix of the other, the longer one sorts after it; here the result is
  // checked as exactly 1, not just by sign.
  EXPECT_EQ(ZnStringCompareTo(abc, ab, 0), 1);
  EXPECT_EQ(ZnStringCompareTo(upper, abc, 2), 0);
  // Exact order goes by unit value: 'A' is 0x41 and 'a' is 0x61.
  EXPECT_LT(ZnStringCompareTo(upper, abc, 0), 0);
  EXPECT_EQ(ZnStringCompareTo(abc, abc, 0), 0);
  Str wide(Unicode(u"ab\u0101"));
  // The third units decide: 0x0101 is greater than 'c', 0x63.
  EXPECT_GT(ZnStringCompareTo(wide, abc, 0), 0);
  // U+0100 and U+0101 are the two cases of one letter, so folding reaches beyond the native
  // characters.
  EXPECT_EQ(ZnStringCompareTo(Str(Unicode(u"\u0100")), Str(Unicode(u"\u0101")), 2), 0);
}

TEST(StringCompareAffixes, BeginsAndEndsWith) {
  Str abc(Native("abc")), ab(Native("ab")), bc(Native("BC"));
  // Starts at a value no match here can give, so the 0 written for the empty prefix is seen to be
  // a real write.
  uint32_t matched = 99;
  EXPECT_TRUE(ZnStringBeginsWith(abc, kZnEmptyString, 0, &matched));
  EXPECT_EQ(matched, 0u);
  // The prefix is longer than the string. Null is passed when the matched length is not wanted.
  EXPECT_FALSE(ZnStringBeginsWith(ab, abc, 0, nullptr));
  EXPECT_TRUE(ZnStringBeginsWith(abc, ab, 0, &matched));
  EXPECT_EQ(matched, 2u);
  EXPECT_TRUE(ZnStringEndsWith(abc, bc, 2, &matched));
  EXPECT_EQ(matched, 2u);
  EXPECT_FALSE(ZnStringEndsWith(abc, bc, 0, nullptr));
  EXPECT_TRUE(ZnStringBeginsWithCString(abc, "AB", 2));
  EXPECT_TRUE(ZnStringEndsWithCString(abc, "c", 0));
  // The matched length counts the string's own units.
  Str decomposed(Unicode(u"e\u0301t\u0100"));
  EXPECT_TRUE(ZnStringBeginsWith(decomposed, Str(Native("\xE9")), 1, &matched));
  // "e" and U+0301 are two units of the string, although the prefix is a single native character.
  EXPECT_EQ(matched, 2u);
  EXPECT_TRUE(ZnStringBeginsWithCString(decomposed, "\xC9T", 3));
  EXPECT_FALSE(ZnStringBeginsWith(Str(Native("x")), Str(Unicode(u"x\u0100")), 0, nullptr));
  // Both strings have three units, but the suffix ends in U+0300, which the native string cannot
  // contain.
  EXPECT_FALSE(ZnStringEndsWith(Str(Native("xy\xE9")), Str(Unicode(u"y\u00E9\u0300")), 0, nullptr));
}

TEST(StringCompareAffixes, SharedPrefixAndSuffix) {
  Str abcd(Native("abcd")), abx(Native("abx"));
  uint32_t length = 99;
  // The result is true only when the whole prefix matches. "abcd" and "abx" part at the third
  // unit, so the call fails yet still reports the 2 units in common.
  EXPECT_FALSE(ZnStringSharedPrefix(abcd, ZnRange{0, 4}, abx, 0, &length));
  EXPECT_EQ(length, 2u);
  // {1, 10} is cut to "bcd", and "BC" matches its first two units when case is ignored.
  EXPECT_TRUE(ZnStringSharedPrefix(abcd, ZnRange{1, 10}, Str(Native("BC")), 2, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_TRUE(ZnStringSharedSuffix(abcd, ZnRange{0, 3}, Str(Native("bc")), 0, &length));
  EXPECT_EQ(length, 2u);
  // A native range against a UTF-16 prefix: the common run is still
  // measured.
  EXPECT_FALSE(ZnStringSharedPrefix(abcd, ZnRange{0, 4}, Str(Unicode(u"ab\u0100")), 0, &length));
  EXPECT_EQ(length, 2u);
  Str wide(Unicode(u"\u0100e\u0301z"));
  EXPECT_TRUE(ZnStringSharedPrefix(wide, ZnRange{1, 3}, Str(Native("\xE9")), 1, &length));
  // The length is counted in units of the ranged string, so one composed character on the other
  // side gives 2.
  EXPECT_EQ(length, 2u);
}

TEST(StringCompareWildcard, RangesAndOptions) {
  Str text(Native("xxABCyy")), pattern(Native("a?c"));
  // The arguments after the string are a start and a length, so the pattern is tried against "ABC"
  // alone.
  EXPECT_TRUE(ZnStringWildcardMatch(text, 2, 3, pattern, 2));
  EXPECT_FALSE(ZnStringWildcardMatch(text, 2, 3, pattern, 0));
  // The pattern must cover the whole range: three pattern characters without a '*' cannot match
  // seven units.
  EXPECT_FALSE(ZnStringWildcardMatch(text, 0, 7, pattern, 2));
  // A range past the end is kept inside the string.
  EXPECT_TRUE(ZnStringWildcardMatch(text, 5, 1000, Str(Native("y*")), 0));
  // A '?' in a native pattern also stands for a unit with no native character; '*' then takes the
  // "c".
  EXPECT_TRUE(ZnStringWildcardMatch(Str(Unicode(u"\u0100bc")), 0, 3, Str(Native("?b*")), 0));
}

// Equal strings hash alike: the native byte loops and the Unicode kernels
// agree over every native character.
TEST(StringCompareConsistency, EqualityAndHashOverEveryNativeCharacter) {
  for (int b = 1; b < 256; ++b) {
    // Pairs every byte with itself and with six fixed letters, so both equal and unequal results
    // occur.
    for (int c : {b, int{'a'}, int{'A'}, 0xE9, 0xC9, 0x9F, 0xFF}) {
      std::string left(1, static_cast<char>(b));
      std::string right(1, static_cast<char>(c));
      Str ln(Native(left)), rn(Native(right));
      // Gives the UTF-16 unit for the same character, so rn and ru hold the same text in different
      // storage.
      ZnChar unit = ZnUnicodeNativeToUnit(right[0]);
      Str ru(UnicodeButNativeText(std::u16string(1, unit)));
      for (uint32_t option : kOptions) {
        // The native comparison serves as the reference; the mixed one has to give the same answer
        // for each option.
        bool native_equal = ZnStringIsEqualTo(ln, rn, option);
        EXPECT_EQ(ZnStringIsEqualTo(ln, ru, option), native_equal) << b << " " << c << " option " << option;
        // Unequal strings may still share a hash, so hashes are compared just for equal pairs.
        if (native_equal) {
          EXPECT_EQ(ZnStringHash(ln, option), ZnStringHash(ru, option)) << b << " " << c << " option " << option;
        }
      }
    }
  }
}

}  // namespace
