// Locales and break iterators: the default locale, locales by name and by
// Windows identifier, display names and orientations, the five iterator
// kinds, sharing of one iterator per locale and kind, and true words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unicode/locid.h>

#include "foundation/foundation.h"
#include "unicode/locale_private.h"

namespace {

std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, UINT32_MAX, units.data());
  return units;
}

std::string Native(ZnStringRef string) {
  std::string bytes(ZnStringGetLength(string), '\0');
  ZnStringGetNativeChars(string, 0, UINT32_MAX, bytes.data());
  return bytes;
}

ZnStringRef Make(const char* text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text, &string));
  return string;
}

ZnStringRef MakeUnits(const std::u16string& units) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string));
  return string;
}

ZnLocaleRef MakeLocale(const char* name) {
  ZnStringRef string = Make(name);
  ZnLocaleRef locale = nullptr;
  EXPECT_TRUE(ZnLocaleCreate(string, &locale));
  ZnValueRelease(string);
  return locale;
}

bool NothingPending() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return true;
  ZnValueRelease(error);
  return false;
}

// Every boundary from the iterator's position (the start, after binding).
std::vector<int32_t> Boundaries(ZnBreakIteratorRef handle) {
  std::vector<int32_t> found;
  for (int32_t b = ZnBreakIteratorNext(handle); b != kZnBreakIteratorDone; b = ZnBreakIteratorNext(handle))
    found.push_back(b);
  return found;
}

// ---------------------------------------------------------------------------
// Locales.

TEST(LocaleTest, DefaultLocaleIsEnUS) {
  ASSERT_NE(kZnDefaultLocale, nullptr);
  EXPECT_EQ(Native(ZnLocaleGetLanguage(kZnDefaultLocale)), "en");
  EXPECT_EQ(Native(ZnLocaleGetCountry(kZnDefaultLocale)), "US");
  ZnStringRef name = ZnLocaleGetName(kZnDefaultLocale);
  EXPECT_EQ(Native(name), "en_US");
  // Asked twice: the same kept string.
  EXPECT_EQ(ZnLocaleGetName(kZnDefaultLocale), name);
  EXPECT_EQ(ZnLocaleGetLanguage(kZnDefaultLocale), ZnLocaleGetLanguage(kZnDefaultLocale));
  EXPECT_EQ(ZnLocaleGetScript(kZnDefaultLocale), kZnEmptyString);
  EXPECT_STREQ(ZnLocaleGetICULocale(kZnDefaultLocale)->getName(), "en_US");
}

TEST(LocaleTest, ByNameWithItsParts) {
  struct Row {
    const char* name;
    const char* full;
    const char* language;
    const char* country;
    const char* script;
  };
  const Row rows[] = {
      {"de_DE", "de_DE", "de", "DE", ""},
      {"fr", "fr", "fr", "", ""},
      {"zh_Hans_CN", "zh_Hans_CN", "zh", "CN", "Hans"},
      {"", "", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZnLocaleRef locale = MakeLocale(row.name);
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(Native(ZnLocaleGetName(locale)), row.full);
    EXPECT_EQ(Native(ZnLocaleGetLanguage(locale)), row.language);
    EXPECT_EQ(Native(ZnLocaleGetCountry(locale)), row.country);
    EXPECT_EQ(Native(ZnLocaleGetScript(locale)), row.script);
    ZnLocaleRelease(locale);
  }
}

TEST(LocaleTest, UnicodeNameGivesTheDefaultLocale) {
  ZnStringRef name = MakeUnits(u"fr_FR\u4E00");
  ASSERT_FALSE(ZnStringIsNative(name));
  ZnLocaleRef locale = nullptr;
  ASSERT_TRUE(ZnLocaleCreate(name, &locale));
  EXPECT_STREQ(ZnLocaleGetICULocale(locale)->getName(), icu::Locale::getDefault().getName());
  ZnLocaleRelease(locale);
  ZnValueRelease(name);
}

TEST(LocaleTest, BySystemIdentifier) {
  struct Row {
    uint32_t id;
    const char* name;
  };
  const Row rows[] = {{0x0409, "en_US"}, {0x0407, "de_DE"}, {0x040C, "fr_FR"}, {0x0411, "ja_JP"}, {0x0809, "en_GB"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZnLocaleRef locale = nullptr;
    ASSERT_TRUE(ZnLocaleCreateWithSystemId(row.id, &locale));
    EXPECT_EQ(Native(ZnLocaleGetName(locale)), row.name);
    ZnLocaleRelease(locale);
  }
  ZnLocaleRef locale = nullptr;
  EXPECT_FALSE(ZnLocaleCreateWithSystemId(0x12345, &locale));
  EXPECT_TRUE(NothingPending());
}

TEST(LocaleTest, DisplayNamesInTheDisplayLanguage) {
  ZnLocaleRef german = MakeLocale("de_DE");
  ZnLocaleRef chinese = MakeLocale("zh_Hans_CN");
  using Copier = bool (*)(ZnLocaleRef, ZnLocaleRef, ZnStringRef*);
  struct Row {
    Copier copy;
    ZnLocaleRef locale;
    ZnLocaleRef display;
    std::u16string text;
  };
  const Row rows[] = {
      {ZnLocaleCopyDisplayName, german, kZnDefaultLocale, u"German (Germany)"},
      {ZnLocaleCopyDisplayName, german, german, u"Deutsch (Deutschland)"},
      {ZnLocaleCopyDisplayName, german, nullptr, u"German (Germany)"},
      {ZnLocaleCopyDisplayLanguage, german, kZnDefaultLocale, u"German"},
      {ZnLocaleCopyDisplayCountry, german, kZnDefaultLocale, u"Germany"},
      {ZnLocaleCopyDisplayCountry, kZnDefaultLocale, german, u"Vereinigte Staaten"},
      {ZnLocaleCopyDisplayScript, chinese, kZnDefaultLocale, u"Simplified Han"},
      {ZnLocaleCopyDisplayLanguage, chinese, chinese, u"\u4E2D\u6587"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
    ZnStringRef text = nullptr;
    ASSERT_TRUE(row.copy(row.locale, row.display, &text));
    EXPECT_EQ(Units(text), row.text);
    ZnValueRelease(text);
  }
  ZnLocaleRelease(chinese);
  ZnLocaleRelease(german);
}

TEST(LocaleTest, Orientations) {
  ZnLocaleRef arabic = MakeLocale("ar_EG");
  EXPECT_EQ(ZnLocaleGetCharacterOrientation(kZnDefaultLocale), kZnLocaleLayoutLeftToRight);
  EXPECT_EQ(ZnLocaleGetLineOrientation(kZnDefaultLocale), kZnLocaleLayoutTopToBottom);
  EXPECT_EQ(ZnLocaleGetCharacterOrientation(arabic), kZnLocaleLayoutRightToLeft);
  ZnLocaleRelease(arabic);
}

TEST(LocaleTest, RetainAndRelease) {
  ZnLocaleRef locale = MakeLocale("it_IT");
  EXPECT_EQ(ZnLocaleRetain(locale), locale);
  EXPECT_EQ(locale->references, 2u);
  ZnLocaleRelease(locale);
  EXPECT_EQ(locale->references, 1u);
  ZnLocaleRelease(locale);
  ZnLocaleRelease(nullptr);
}

// ---------------------------------------------------------------------------
// Break iterators.

TEST(BreakIteratorTest, TheFiveKinds) {
  struct Row {
    uint32_t kind;
    std::u16string text;
    std::vector<int32_t> boundaries;
  };
  const std::vector<Row> rows = {
      {kZnBreakIteratorKindCharacter, u"e\u0301x\U0001F600", {2, 3, 5}},
      {kZnBreakIteratorKindWord, u"hello, world", {5, 6, 7, 12}},
      {kZnBreakIteratorKindLine, u"hello world", {6, 11}},
      {kZnBreakIteratorKindSentence, u"One. Two.", {5, 9}},
      {kZnBreakIteratorKindTitle, u"hello world. foo", {6, 13, 16}},
  };
  ZnLocaleRef locale = MakeLocale("en_US");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    ZnBreakIteratorRef handle = nullptr;
    ASSERT_TRUE(ZnLocaleBreakIteratorCreate(locale, row.kind, &handle));
    ZnStringRef text = MakeUnits(row.text);
    ASSERT_TRUE(ZnBreakIteratorSetText(handle, text));
    EXPECT_EQ(Boundaries(handle), row.boundaries);
    // After the last boundary there is none.
    EXPECT_EQ(ZnBreakIteratorNext(handle), kZnBreakIteratorDone);
    ZnBreakIteratorRelease(handle);
    ZnValueRelease(text);
  }
  ZnLocaleRelease(locale);
}

TEST(BreakIteratorTest, UnknownKindFailsWithNothingPending) {
  ZnBreakIteratorRef handle = nullptr;
  EXPECT_FALSE(ZnLocaleBreakIteratorCreate(kZnDefaultLocale, 5, &handle));
  EXPECT_TRUE(NothingPending());
  EXPECT_EQ(handle, nullptr);
}

TEST(BreakIteratorTest, Navigation) {
  ZnBreakIteratorRef handle = nullptr;
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(kZnDefaultLocale, kZnBreakIteratorKindWord, &handle));
  ZnStringRef text = Make("one two three");
  ASSERT_TRUE(ZnBreakIteratorSetText(handle, text));
  // Binding copies the text; a shared native string keeps its storage.
  EXPECT_TRUE(ZnStringIsNative(text));
  EXPECT_EQ(ZnBreakIteratorAdvance(handle, 2), 4);
  EXPECT_EQ(ZnBreakIteratorAdvance(handle, 1), 7);
  EXPECT_EQ(ZnBreakIteratorAdvance(handle, 10), kZnBreakIteratorDone);
  EXPECT_TRUE(ZnBreakIteratorIsBoundary(handle, 3));
  EXPECT_FALSE(ZnBreakIteratorIsBoundary(handle, 2));
  EXPECT_FALSE(ZnBreakIteratorIsBoundary(handle, 0x80000000u));
  EXPECT_EQ(ZnBreakIteratorPreceding(handle, 6), 4);
  EXPECT_EQ(ZnBreakIteratorFollowing(handle, 8), 13);
  EXPECT_EQ(ZnBreakIteratorFollowing(handle, 13), kZnBreakIteratorDone);
  EXPECT_EQ(ZnBreakIteratorPreceding(handle, 0), kZnBreakIteratorDone);
  EXPECT_EQ(ZnBreakIteratorFollowing(handle, UINT32_MAX), kZnBreakIteratorDone);
  ZnBreakIteratorRelease(handle);
  ZnValueRelease(text);
}

TEST(BreakIteratorTest, HandlesOfOneKindShareTheIterator) {
  ZnLocaleRef locale = MakeLocale("en_US");
  ZnBreakIteratorRef first = nullptr;
  ZnBreakIteratorRef second = nullptr;
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(locale, kZnBreakIteratorKindWord, &first));
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(locale, kZnBreakIteratorKindWord, &second));
  EXPECT_EQ(first->iterator, second->iterator);
  EXPECT_EQ(first->iterator, locale->iterators[kZnBreakIteratorKindWord]);
  ZnStringRef long_text = Make("hello world");
  ZnStringRef short_text = Make("ab cd");
  ASSERT_TRUE(ZnBreakIteratorSetText(first, long_text));
  EXPECT_EQ(ZnBreakIteratorFollowing(first, 0), 5);
  // Binding through the second changes what the first navigates.
  ASSERT_TRUE(ZnBreakIteratorSetText(second, short_text));
  EXPECT_EQ(ZnBreakIteratorFollowing(first, 0), 2);
  EXPECT_EQ(ZnBreakIteratorFollowing(first, 3), 5);
  // Releasing the handle whose text is bound leaves the others on no text
  // rather than on freed text.
  ZnBreakIteratorRelease(second);
  EXPECT_EQ(ZnBreakIteratorFollowing(first, 0), kZnBreakIteratorDone);
  ASSERT_TRUE(ZnBreakIteratorSetText(first, long_text));
  EXPECT_EQ(ZnBreakIteratorFollowing(first, 6), 11);
  // Another kind has an iterator of its own.
  ZnBreakIteratorRef characters = nullptr;
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(locale, kZnBreakIteratorKindCharacter, &characters));
  EXPECT_NE(characters->iterator, first->iterator);
  ZnBreakIteratorRelease(characters);
  ZnBreakIteratorRelease(first);
  ZnBreakIteratorRelease(nullptr);
  ZnValueRelease(short_text);
  ZnValueRelease(long_text);
  ZnLocaleRelease(locale);
}

TEST(BreakIteratorTest, RebindingReplacesTheText) {
  ZnBreakIteratorRef handle = nullptr;
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(kZnDefaultLocale, kZnBreakIteratorKindSentence, &handle));
  for (const char* text : {"First. Second.", "Only one", ""}) {
    SCOPED_TRACE(text);
    ZnStringRef string = Make(text);
    ASSERT_TRUE(ZnBreakIteratorSetText(handle, string));
    EXPECT_NE(ZnStringGetNativeCharPtr(string), nullptr);
    // The handle holds its own copy: the string may go.
    ZnValueRelease(string);
    int32_t last = 0;
    for (int32_t b = ZnBreakIteratorNext(handle); b != kZnBreakIteratorDone; b = ZnBreakIteratorNext(handle)) last = b;
    EXPECT_EQ(last, static_cast<int32_t>(std::string(text).size()));
  }
  ZnBreakIteratorRelease(handle);
}

TEST(BreakIteratorTest, IteratorsAreMadeOnFirstUseAndLiveWithTheLocale) {
  ZnLocaleRef locale = MakeLocale("en_GB");
  for (uint32_t kind = 0; kind < kZnBreakIteratorKindCount; ++kind) EXPECT_FALSE(ZnLocaleHasBreakIterator(locale, kind));
  std::vector<ZnBreakIteratorRef> handles;
  for (uint32_t kind : {kZnBreakIteratorKindCharacter, kZnBreakIteratorKindWord, kZnBreakIteratorKindSentence}) {
    ZnBreakIteratorRef handle = nullptr;
    ASSERT_TRUE(ZnLocaleBreakIteratorCreate(locale, kind, &handle));
    handles.push_back(handle);
  }
  EXPECT_TRUE(ZnLocaleHasBreakIterator(locale, kZnBreakIteratorKindCharacter));
  EXPECT_TRUE(ZnLocaleHasBreakIterator(locale, kZnBreakIteratorKindWord));
  EXPECT_FALSE(ZnLocaleHasBreakIterator(locale, kZnBreakIteratorKindLine));
  EXPECT_TRUE(ZnLocaleHasBreakIterator(locale, kZnBreakIteratorKindSentence));
  EXPECT_FALSE(ZnLocaleHasBreakIterator(locale, kZnBreakIteratorKindTitle));
  // Handles keep the locale: its iterators stay usable after the caller's
  // release, and go with the last handle.
  ZnLocaleRelease(locale);
  ZnStringRef text = Make("Hi there.");
  ASSERT_TRUE(ZnBreakIteratorSetText(handles[1], text));
  EXPECT_EQ(ZnBreakIteratorFollowing(handles[1], 0), 2);
  for (ZnBreakIteratorRef handle : handles) ZnBreakIteratorRelease(handle);
  ZnValueRelease(text);
}

TEST(BreakIteratorTest, NextTrueWordSkipsSegmentsWithoutLettersOrDigits) {
  struct Row {
    std::u16string text;
    std::vector<ZnRange> words;
  };
  const std::vector<Row> rows = {
      {u"hello, world", {{0, 5}, {7, 5}}},
      {u"  42 ... caf\u00E9!", {{2, 2}, {9, 4}}},
      {u"\u4E00\u4E8C \U0001D400x", {{0, 2}, {3, 3}}},
      {u", . ;", {}},
      {u"", {}},
  };
  ZnBreakIteratorRef handle = nullptr;
  ASSERT_TRUE(ZnLocaleBreakIteratorCreate(kZnDefaultLocale, kZnBreakIteratorKindWord, &handle));
  for (const Row& row : rows) {
    ZnStringRef string = MakeUnits(row.text);
    ASSERT_TRUE(ZnBreakIteratorSetText(handle, string));
    std::vector<ZnRange> found;
    ZnRange range = {0, 0};
    while (ZnBreakIteratorNextTrueWord(string, handle, &range)) found.push_back(range);
    ASSERT_EQ(found.size(), row.words.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].start, row.words[i].start) << i;
      EXPECT_EQ(found[i].count, row.words[i].count) << i;
    }
    ZnValueRelease(string);
  }
  ZnBreakIteratorRelease(handle);
}

}  // namespace
