// Find and replace of strings and characters in mutable strings: results,
// storage form (when a native target is widened), property bits, and the
// same edits on native and UTF-16 storage of random text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "string/string_private.h"
#include "test_values.h"

namespace {

const uint32_t kOptions[] = {0, 1, 2, 3};

std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, static_cast<uint32_t>(units.size()), units.data());
  return units;
}

std::u16string Widen(std::string_view native) {
  std::u16string units;
  for (char c : native) units.push_back(ZnUnicodeNativeToUnit(c));
  return units;
}

// A mutable string of the text: native when every unit has a native
// character, else UTF-16.
ZnStringRef Mutable(std::u16string_view text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  EXPECT_TRUE(ZnStringAppendChars(string, text.data(), static_cast<uint32_t>(text.size())));
  return string;
}

// A mutable UTF-16 string whose units may all be native, bits unknown.
ZnStringRef ForcedUnicode(std::u16string_view text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  const ZnChar wide = 0x0100;
  EXPECT_TRUE(ZnStringAppendChars(string, &wide, 1));
  EXPECT_TRUE(ZnStringAppendChars(string, text.data(), static_cast<uint32_t>(text.size())));
  EXPECT_TRUE(ZnStringRemove(string, ZnRange{0, 1}));
  EXPECT_FALSE(ZnStringIsNative(string));
  return string;
}

enum Storage { kNative, kUnicode, kForced };

ZnStringRef Make(std::u16string_view text, Storage storage) {
  switch (storage) {
    case kNative:
      return MakeUnicodeString(text);
    case kUnicode: {
      ZnStringRef string = MakeUnicodeString(text);
      EXPECT_FALSE(ZnStringIsNative(string));
      return string;
    }
    case kForced:
      return ForcedUnicode(text);
  }
  return nullptr;
}

struct ReplaceCase {
  std::u16string target;
  Storage target_storage;
  std::u16string pattern;
  Storage pattern_storage;
  std::u16string replacement;
  Storage replacement_storage;
  uint32_t option;
  std::u16string expected;
  bool native_after;
};

TEST(StringReplace, ReplaceAndWidenTable) {
  const ReplaceCase cases[] = {
      {u"aXa", kNative, u"x", kNative, u"yy", kNative, 2, u"ayya", true},
      {u"aXa", kNative, u"x", kNative, u"yy", kNative, 0, u"aXa", true},
      {u"aXa", kNative, u"X", kNative, u"y", kNative, 0, u"aya", true},
      {u"abc", kNative, u"\u4E00", kUnicode, u"z", kNative, 0, u"abc", true},
      {u"abc", kNative, u"\u4E00", kUnicode, u"z", kNative, 3, u"abc", true},
      // A replacement without native characters widens the target.
      {u"a-b-c", kNative, u"-", kNative, u"\u4E00", kUnicode, 0, u"a\u4E00b\u4E00c", false},
      {u"a-b-c", kNative, u"-", kNative, u"\u4E00\u4E01", kUnicode, 0, u"a\u4E00\u4E01b\u4E00\u4E01c", false},
      // ... but only when something is replaced.
      {u"abc", kNative, u"x", kNative, u"\u4E00", kUnicode, 0, u"abc", true},
      // UTF-16 storage of native characters stays native in a native target.
      {u"a,b", kNative, u",", kNative, u";;", kForced, 0, u"a;;b", true},
      {u"a,b", kNative, u",", kForced, u";", kForced, 2, u"a;b", true},
      {u"caf\u00E9", kNative, u"e\u0301", kUnicode, u"E", kNative, 1, u"cafE", true},
      {u"caf\u00E9", kNative, u"e\u0301", kUnicode, u"E", kNative, 0, u"caf\u00E9", true},
      {u"CAF\u00C9s", kNative, u"e\u0301", kUnicode, u"\u0115", kUnicode, 3, u"CAF\u0115s", false},
      // UTF-16 targets; a match may be longer than the pattern.
      {u"\u4E00ab\u4E00AB", kUnicode, u"ab", kNative, u"x", kNative, 2, u"\u4E00x\u4E00x", false},
      {u"cafe\u0301!", kUnicode, u"\u00E9", kNative, u"e", kNative, 1, u"cafe!", false},
      {u"a.b.c", kForced, u".", kNative, u"--", kNative, 3, u"a--b--c", false},
      {u"a\U0010FFFFb\U0010FFFF", kUnicode, u"\U0010FFFF", kUnicode, u"", kNative, 0, u"ab", false},
      // Non-overlapping, left to right; the whole text; nothing.
      {u"aaaa", kNative, u"aa", kNative, u"a", kNative, 0, u"aa", true},
      {u"aaa", kNative, u"aa", kNative, u"b", kNative, 0, u"ba", true},
      {u"abc", kNative, u"ABC", kNative, u"", kNative, 2, u"", true},
      {u"", kNative, u"a", kNative, u"b", kNative, 0, u"", true},
      {u"abc", kNative, u"", kNative, u"b", kNative, 0, u"abc", true},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Held target(c.target_storage == kForced ? ForcedUnicode(c.target) : Mutable(c.target));
    ASSERT_EQ(ZnStringIsNative(target.get()), c.target_storage == kNative);
    Held pattern(Make(c.pattern, c.pattern_storage)), replacement(Make(c.replacement, c.replacement_storage));
    ASSERT_TRUE(ZnStringFindAndReplace(target.get(), pattern.get(), replacement.get(), c.option));
    EXPECT_EQ(Units(target.get()), c.expected);
    EXPECT_EQ(ZnStringIsNative(target.get()), c.native_after);
  }
}

TEST(StringReplace, PropertyBitsAfterReplacing) {
  // A can-be-native UTF-16 target with a native replacement stays
  // can-be-native; a replacement outside the native set clears the bits.
  Held target(Mutable(u"\u4E00-\u4E00"));
  Held han(MakeUnicodeString(u"\u4E00")), dash(MakeString("-")), x(MakeString("x"));
  ASSERT_TRUE(ZnStringFindAndReplace(target.get(), han.get(), x.get(), 0));
  EXPECT_EQ(Units(target.get()), u"x-x");
  EXPECT_FALSE(ZnStringIsNative(target.get()));
  EXPECT_FALSE(ZnStringCanBeNative(target.get()));
  EXPECT_TRUE(ZnStringIsBasic(target.get()));  // the scan finds only native characters
  EXPECT_TRUE(ZnStringCanBeNative(target.get()));
  ASSERT_TRUE(ZnStringFindAndReplace(target.get(), dash.get(), x.get(), 0));
  EXPECT_EQ(Units(target.get()), u"xxx");
  EXPECT_TRUE(ZnStringCanBeNative(target.get()));
  ASSERT_TRUE(ZnStringFindAndReplace(target.get(), x.get(), han.get(), 0));
  EXPECT_EQ(Units(target.get()), u"\u4E00\u4E00\u4E00");
  EXPECT_FALSE(ZnStringCanBeNative(target.get()));
}

TEST(StringReplace, LongResultsGrowTheBuffer) {
  // 3000 one-byte matches, each replaced by three bytes: the result buffer
  // starts at 4096 and doubles to 16384 elements.
  Held target(Mutable(std::u16string(3000, u'a'))), a(MakeString("a")), bcd(MakeString("bcd"));
  ASSERT_TRUE(ZnStringFindAndReplace(target.get(), a.get(), bcd.get(), 0));
  EXPECT_EQ(ZnStringGetLength(target.get()), 9000u);
  EXPECT_EQ(ZnStringGetCapacity(target.get()), 16383u);
  EXPECT_TRUE(ZnStringIsNative(target.get()));
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) expected += u"bcd";
  EXPECT_EQ(Units(target.get()), expected);
  Held han(MakeUnicodeString(u"\u4E00\u4E01"));
  ASSERT_TRUE(ZnStringFindAndReplace(target.get(), bcd.get(), han.get(), 0));
  EXPECT_EQ(ZnStringGetLength(target.get()), 6000u);
  EXPECT_FALSE(ZnStringIsNative(target.get()));
}

TEST(StringReplace, TargetSharedOrUsedAsArgument) {
  // An indirect mutable copy is resolved first: the original keeps its text.
  Held original(MakeString("one two")), copy;
  ASSERT_TRUE(ZnStringMutableCopy(original.get(), copy.out()));
  Held o(MakeString("o")), zero(MakeString("0"));
  ASSERT_TRUE(ZnStringFindAndReplace(copy.get(), o.get(), zero.get(), 0));
  EXPECT_EQ(Units(copy.get()), u"0ne tw0");
  EXPECT_EQ(Units(original.get()), u"one two");
  // The target as its own pattern, and as its own replacement.
  Held self(Mutable(u"abc"));
  ASSERT_TRUE(ZnStringFindAndReplace(self.get(), self.get(), o.get(), 0));
  EXPECT_EQ(Units(self.get()), u"o");
  Held twice(Mutable(u"a-b")), dash(MakeString("-"));
  ASSERT_TRUE(ZnStringFindAndReplace(twice.get(), dash.get(), twice.get(), 0));
  EXPECT_EQ(Units(twice.get()), u"aa-bb");
  // A null pattern changes nothing; a null replacement removes.
  ASSERT_TRUE(ZnStringFindAndReplace(twice.get(), nullptr, dash.get(), 0));
  ASSERT_TRUE(ZnStringFindAndReplace(twice.get(), dash.get(), nullptr, 0));
  EXPECT_EQ(Units(twice.get()), u"aabb");
}

struct CharCase {
  std::u16string target;
  Storage storage;
  ZnCodepoint pattern;
  ZnCodepoint replacement;
  uint32_t option;
  std::u16string expected;
  bool native_after;
};

TEST(StringReplace, CharacterTable) {
  const CharCase cases[] = {
      // The euro sign is the native byte 0x80.
      {u"\u20AC", kNative, 0x20AC, 'A', 0, u"A", true},
      {u"a\u20ACb", kNative, 'a', 0x20AC, 0, u"\u20AC\u20ACb", true},
      {u"abcb", kNative, 'b', 0x4E00, 0, u"a\u4E00c\u4E00", false},
      {u"abc", kNative, 0x4E00, 'x', 0, u"abc", true},
      {u"aBab", kNative, 'b', 'x', 2, u"axax", true},
      {u"aBab", kNative, 'b', 'x', 0, u"aBax", true},
      {u"\u4E00b\u4E00", kUnicode, 0x4E00, 'c', 0, u"cbc", false},
      {u"\u4E00bB", kUnicode, 'b', 'c', 3, u"\u4E00cc", false},
      {u"a\U0010FFFFa", kUnicode, 0x10FFFF, 'z', 0, u"aza", false},
      {u"aba", kNative, 'a', 0x10000, 0, u"\U00010000b\U00010000", false},
      {u"aba", kForced, 'a', 'c', 0, u"cbc", false},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Held target(c.storage == kForced ? ForcedUnicode(c.target) : Mutable(c.target));
    ASSERT_TRUE(ZnStringFindAndReplaceChar(target.get(), c.pattern, c.replacement, c.option));
    EXPECT_EQ(Units(target.get()), c.expected);
    EXPECT_EQ(ZnStringIsNative(target.get()), c.native_after);
  }
}

// ---------------------------------------------------------------------------
// The same replacements on native and UTF-16 storage.

std::string RandomText(std::mt19937& random, const std::string& alphabet, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
  return text;
}

TEST(StringReplaceDifferential, NativeAndUnicodeStorageAgree) {
  std::mt19937 random(1252);
  const std::string alphabets[] = {"aAbB ,.\r\n-=", "\x8A\x9A\x9F\xFF\xC0\xE0\xC9\xE9\xDF\xB5\x80\x81" "aA"};
  int changed = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string& alphabet = alphabets[round % 2];
    std::string text = RandomText(random, alphabet, random() % 120);
    std::string pattern = RandomText(random, alphabet, 1 + random() % 3);
    std::string replacement = RandomText(random, alphabet, random() % 4);
    ZnCodepoint from = ZnUnicodeNativeToUnit(alphabet[random() % alphabet.size()]);
    ZnCodepoint to = ZnUnicodeNativeToUnit(alphabet[random() % alphabet.size()]);
    for (uint32_t option : kOptions) {
      SCOPED_TRACE(testing::Message() << "round " << round << " option " << option);
      Held native(Mutable(Widen(text))), pattern_native(MakeString(pattern)),
          replacement_native(MakeString(replacement));
      ASSERT_TRUE(ZnStringIsNative(native.get()));
      ASSERT_TRUE(ZnStringFindAndReplace(native.get(), pattern_native.get(), replacement_native.get(), option));
      EXPECT_TRUE(ZnStringIsNative(native.get()));
      std::u16string expected = Units(native.get());
      if (expected != Widen(text)) ++changed;

      Held wide(ForcedUnicode(Widen(text))), pattern_wide(ForcedUnicode(Widen(pattern))),
          replacement_wide(ForcedUnicode(Widen(replacement)));
      ASSERT_TRUE(ZnStringFindAndReplace(wide.get(), pattern_wide.get(), replacement_wide.get(), option));
      EXPECT_EQ(Units(wide.get()), expected);
      // Native target, UTF-16 pattern and replacement of native characters.
      Held mixed(Mutable(Widen(text)));
      ASSERT_TRUE(ZnStringFindAndReplace(mixed.get(), pattern_wide.get(), replacement_wide.get(), option));
      EXPECT_EQ(Units(mixed.get()), expected);
      EXPECT_TRUE(ZnStringIsNative(mixed.get()));

      Held native_char(Mutable(Widen(text))), wide_char(ForcedUnicode(Widen(text)));
      ASSERT_TRUE(ZnStringFindAndReplaceChar(native_char.get(), from, to, option));
      ASSERT_TRUE(ZnStringFindAndReplaceChar(wide_char.get(), from, to, option));
      EXPECT_EQ(Units(wide_char.get()), Units(native_char.get()));
    }
  }
  EXPECT_GT(changed, 200);
}

}  // namespace
