// Case folding and case mapping of mutable strings: the native tables, the
// Unicode services' full and locale-sensitive mappings for UTF-16 text, and
// the storage and property bits afterwards.
#include <gtest/gtest.h>

#include <string>

#include "foundation/locale.h"
#include "test_values.h"

namespace {

std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, static_cast<uint32_t>(units.size()), units.data());
  return units;
}

// A mutable string of the text, native when every unit has a native
// character; forced: UTF-16 storage whatever the units.
ZnStringRef Mutable(std::u16string_view text, bool forced) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  const ZnChar wide = 0x0100;
  if (forced) {
    EXPECT_TRUE(ZnStringAppendChars(string, &wide, 1));
  }
  EXPECT_TRUE(ZnStringAppendChars(string, text.data(), static_cast<uint32_t>(text.size())));
  if (forced) {
    EXPECT_TRUE(ZnStringRemove(string, ZnRange{0, 1}));
  }
  return string;
}

class Locale {
 public:
  explicit Locale(const char* name) {
    Held text(MakeString(name));
    EXPECT_TRUE(ZnLocaleCreate(text.get(), &locale_));
  }
  ~Locale() { ZnLocaleRelease(locale_); }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;
  ZnLocaleRef get() const { return locale_; }

 private:
  ZnLocaleRef locale_ = nullptr;
};

enum Operation { kLower, kUpper, kFold2, kFold0, kFold1, kFold3 };

bool Apply(Operation operation, ZnStringRef target, ZnLocaleRef locale) {
  switch (operation) {
    case kLower:
      return ZnStringLowercase(target, locale);
    case kUpper:
      return ZnStringUppercase(target, locale);
    case kFold0:
      return ZnStringFold(target, 0);
    case kFold1:
      return ZnStringFold(target, 1);
    case kFold2:
      return ZnStringFold(target, 2);
    case kFold3:
      return ZnStringFold(target, 3);
  }
  return false;
}

struct CaseCase {
  std::u16string text;
  bool forced;
  Operation operation;
  const char* locale;  // null: no locale
  std::u16string expected;
};

TEST(StringCase, Table) {
  const CaseCase cases[] = {
      // Native text: the native tables, whatever the locale.
      {u"abc\u00E0\u00FF\u00B5\u00DF\u0161", false, kUpper, "en_US", u"ABC\u00C0\u0178\u00B5\u00DF\u0160"},
      {u"ABC\u00C0\u0178\u0160\u0152\u017D\u00D7", false, kLower, "en_US", u"abc\u00E0\u00FF\u0161\u0153\u017E\u00D7"},
      {u"i", false, kUpper, "tr_TR", u"I"},
      {u"I", false, kLower, "tr_TR", u"i"},
      {u"AbC\u00C9", false, kFold2, nullptr, u"abc\u00E9"},
      {u"AbC\u00C9", false, kFold3, nullptr, u"abc\u00E9"},
      {u"AbC\u00C9", false, kFold0, nullptr, u"AbC\u00C9"},
      {u"AbC\u00C9", false, kFold1, nullptr, u"AbC\u00C9"},
      // UTF-16 text: full mappings, which may change the length.
      {u"\u00DF", true, kUpper, "en_US", u"SS"},
      {u"stra\u00DFe", true, kUpper, "en_US", u"STRASSE"},
      {u"stra\u00DFe\u4E00", false, kUpper, nullptr, u"STRASSE\u4E00"},
      {u"\u0130", true, kLower, "en_US", u"i\u0307"},
      {u"\u0130", true, kLower, "tr_TR", u"i"},
      {u"i\u4E00", false, kUpper, "tr_TR", u"\u0130\u4E00"},
      {u"i\u4E00", false, kUpper, "en_US", u"I\u4E00"},
      {u"I\u4E00", false, kLower, "tr_TR", u"\u0131\u4E00"},
      {u"I\u4E00", false, kLower, "en_US", u"i\u4E00"},
      // Folding UTF-16 text: simple upper-case mappings.
      {u"AbC\u00DF\u00B5", true, kFold2, nullptr, u"ABC\u00DF\u039C"},
      {u"a\U00010428", false, kFold3, nullptr, u"A\U00010400"},
      {u"a\U00010428", false, kFold0, nullptr, u"a\U00010428"},
      {u"", true, kUpper, "en_US", u""},
  };
  for (const CaseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Held target(Mutable(c.text, c.forced));
    bool native = ZnStringIsNative(target.get());
    if (c.locale != nullptr) {
      Locale locale(c.locale);
      ASSERT_TRUE(Apply(c.operation, target.get(), locale.get()));
    } else {
      ASSERT_TRUE(Apply(c.operation, target.get(), nullptr));
    }
    EXPECT_EQ(Units(target.get()), c.expected);
    // The storage form never changes.
    EXPECT_EQ(ZnStringIsNative(target.get()), native);
  }
}

TEST(StringCase, PropertyBitsAfterMapping) {
  // µ has a native character; its upper case U+039C has none. The bits are
  // cleared, and the next scan finds the truth.
  Held target(Mutable(u"\u00B5", true));
  EXPECT_TRUE(ZnStringIsBasic(target.get()));
  EXPECT_TRUE(ZnStringCanBeNative(target.get()));
  ASSERT_TRUE(ZnStringUppercase(target.get(), kZnDefaultLocale));
  EXPECT_EQ(Units(target.get()), u"\u039C");
  EXPECT_FALSE(ZnStringCanBeNative(target.get()));
  Held mu(MakeString("\xB5"));
  EXPECT_FALSE(ZnStringIsEqualTo(target.get(), mu.get(), 0));
  // A native target is marked native after every mapping.
  Held native(Mutable(u"abc", false));
  ASSERT_TRUE(ZnStringUppercase(native.get(), nullptr));
  EXPECT_TRUE(ZnStringCanBeNative(native.get()));
  EXPECT_TRUE(ZnStringIsTrivial(native.get()));
}

TEST(StringCase, IndirectCopyIsResolvedFirst) {
  Held original(MakeString("Mixed Case")), copy;
  ASSERT_TRUE(ZnStringMutableCopy(original.get(), copy.out()));
  ASSERT_TRUE(ZnStringUppercase(copy.get(), nullptr));
  EXPECT_EQ(Units(copy.get()), u"MIXED CASE");
  EXPECT_EQ(Units(original.get()), u"Mixed Case");
  Held wide(MakeUnicodeString(u"\u4E00Ab")), wide_copy;
  ASSERT_TRUE(ZnStringMutableCopy(wide.get(), wide_copy.out()));
  ASSERT_TRUE(ZnStringFold(wide_copy.get(), 2));
  EXPECT_EQ(Units(wide_copy.get()), u"\u4E00AB");
  EXPECT_EQ(Units(wide.get()), u"\u4E00Ab");
  // The mapped string can grow again.
  ASSERT_TRUE(ZnStringAppendChars(wide_copy.get(), u"xyz", 3));
  EXPECT_EQ(Units(wide_copy.get()), u"\u4E00ABxyz");
}

TEST(StringCase, FoldedTextComparesCaselessly) {
  // Folding keeps the caseless comparison's classes: the folded text is
  // caselessly equal to the original and exactly equal to other folds.
  const std::u16string texts[] = {u"Hello \u00C9t\u00E9", u"\u0160\u0161\u0178\u00FF", u"\u4E00Gr\u00FCne"};
  for (const std::u16string& text : texts) {
    for (bool forced : {false, true}) {
      Held folded(Mutable(text, forced)), original(Mutable(text, forced));
      ASSERT_TRUE(ZnStringFold(folded.get(), 3));
      EXPECT_TRUE(ZnStringIsEqualTo(folded.get(), original.get(), 2));
      Held upper(Mutable(text, forced));
      ASSERT_TRUE(ZnStringUppercase(upper.get(), nullptr));
      ASSERT_TRUE(ZnStringFold(upper.get(), 2));
      EXPECT_TRUE(ZnStringIsEqualTo(folded.get(), upper.get(), 0));
    }
  }
}

}  // namespace
