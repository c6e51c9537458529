// Locale case mapping, collation options and sort keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/foundation.h"

namespace {

using CaseFn = bool (*)(ZnLocaleRef, const ZnChar*, uint32_t, ZnChar**, uint32_t*);

// Runs one mapping function with a null locale and returns the result as a string. The copy is
// made by count, so the terminator stays out of it, and the buffer is released here. A refused
// call yields "<failed>", which matches none of the expected texts and so shows up as a mismatch.
std::u16string MapCase(CaseFn fn, const std::u16string& text) {
  ZnChar* chars = nullptr;
  uint32_t count = 0;
  if (!fn(nullptr, text.data(), static_cast<uint32_t>(text.size()), &chars, &count)) return u"<failed>";
  EXPECT_EQ(chars[count], 0);  // the terminator that the count leaves out
  std::u16string result(chars, count);
  ZnMemoryDeallocate(chars);
  return result;
}

bool Same(const std::u16string& a, const std::u16string& b) { return a == b; }

TEST(UnicodeCase, FullMappings) {
  // Six units become seven, so a result can be longer than its source.
  EXPECT_TRUE(Same(MapCase(ZnUnicodeUppercase, u"stra\u00DFe"), u"STRASSE"));
  EXPECT_TRUE(Same(MapCase(ZnUnicodeLowercase, u"\u0130X"), u"i\u0307x"));
  EXPECT_TRUE(Same(MapCase(ZnUnicodeLowercase, u"\u03A3A\u03A3"), u"\u03C3a\u03C2"));  // final sigma
  // One letter above U+FFFF takes two units, so mapping has to work on whole code points.
  EXPECT_TRUE(Same(MapCase(ZnUnicodeUppercase, u"\U00010428"), u"\U00010400"));
  EXPECT_TRUE(Same(MapCase(ZnUnicodeUppercase, u""), u""));
}

// The expected values are plain numbers, so renumbering the flags fails here. Option 7 gets the
// same flags as option 3.
TEST(UnicodeCollate, OptionsToFlags) {
  EXPECT_EQ(ZnUnicodeCollateOptionToFlags(0), 15u);
  EXPECT_EQ(ZnUnicodeCollateOptionToFlags(1), 31u);
  EXPECT_EQ(ZnUnicodeCollateOptionToFlags(2), 3u);
  EXPECT_EQ(ZnUnicodeCollateOptionToFlags(3), 18u);
  EXPECT_EQ(ZnUnicodeCollateOptionToFlags(7), 18u);
}

int32_t Collate(uint32_t flags, const std::u16string& a, const std::u16string& b) {
  return ZnUnicodeCollate(nullptr, flags, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                          static_cast<uint32_t>(b.size()));
}

TEST(UnicodeCollate, StrengthsAndOptions) {
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"a", u"b"), -1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"b", u"a"), 1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"a", u"A"), -1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthSecondary, u"a", u"A"), 0);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthSecondary, u"a", u"\u00E1"), -1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthPrimary, u"a", u"\u00C1"), 0);
  // Two units against one: with normalisation on, the decomposed and composed forms are equal even
  // at identical strength.
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthIdentical | kZnUnicodeCollateNormalize, u"e\u0301", u"\u00E9"), 0);
  // Digit by digit, '1' sorts before '9'; the numeric flag on the next line compares 10 with 9 and
  // reverses the order.
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"item10", u"item9"), -1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary | kZnUnicodeCollateNumeric, u"item10", u"item9"), 1);
  // By default a space carries weight of its own and sorts before letters. With the shifted
  // option, the hyphen below is ignored at tertiary strength.
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"a b", u"ab"), -1);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary | kZnUnicodeCollateAlternateShifted, u"a-b", u"ab"), 0);
  EXPECT_EQ(Collate(kZnUnicodeCollateStrengthTertiary, u"", u""), 0);
}

TEST(UnicodeCollate, SortKeysOrderLikeTheCollator) {
  ZnUnicodeCollatorRef collator = nullptr;
  ASSERT_TRUE(ZnUnicodeCreateCollator(nullptr, ZnUnicodeCollateOptionToFlags(3), &collator));
  // EXPECT is used inside because ASSERT needs a function that returns void, and this lambda
  // returns the key.
  auto key = [&](const std::u16string& text) {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(ZnUnicodeCreateSortKey(collator, text.data(), static_cast<uint32_t>(text.size()), &bytes, &length));
    // Built by length, since a key is binary data. std::string compares its chars as unsigned
    // bytes, with a prefix first, which is the order sort keys rely on.
    std::string result(reinterpret_cast<const char*>(bytes), length);
    ZnMemoryDeallocate(bytes);
    return result;
  };
  EXPECT_EQ(key(u"abc"), key(u"ABC"));  // secondary strength ignores case
  EXPECT_LT(key(u"abc"), key(u"abd"));
  EXPECT_LT(key(u"ab"), key(u"abc"));
  EXPECT_LT(key(u"cote"), key(u"c\u00F4te"));
  // Empty text still has a key of at least one byte.
  EXPECT_FALSE(key(u"").empty());
  ZnUnicodeDestroyCollator(collator);
  ZnUnicodeDestroyCollator(nullptr);
}

}  // namespace

namespace {

// Case mapping follows the locale: a Turkish dotted capital I lower-cases
// to a plain i, and a plain i upper-cases to a dotted capital I.
TEST(UnicodeCaseLocale, TurkishMapsTheDottedI) {
  ZnLocaleRef turkish = nullptr, english = nullptr;
  ZnStringRef tr_name, en_name;
  ASSERT_TRUE(ZnStringCreateWithCString("tr_TR", &tr_name));
  ASSERT_TRUE(ZnStringCreateWithCString("en_US", &en_name));
  ASSERT_TRUE(ZnLocaleCreate(tr_name, &turkish));
  ASSERT_TRUE(ZnLocaleCreate(en_name, &english));
  auto upper = [](ZnLocaleRef locale, const std::u16string& text) {
    ZnChar* chars = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(ZnUnicodeUppercase(locale, text.data(), static_cast<uint32_t>(text.size()), &chars, &count));
    std::u16string out(chars, count);
    ZnMemoryDeallocate(chars);
    return out;
  };
  EXPECT_EQ(upper(turkish, u"i"), u"\u0130");
  EXPECT_EQ(upper(english, u"i"), u"I");
  // The names outlive the locales built from them, so nothing here depends on a locale holding its
  // own reference.
  ZnLocaleRelease(turkish);
  ZnLocaleRelease(english);
  ZnValueRelease(tr_name);
  ZnValueRelease(en_name);
}

}  // namespace
