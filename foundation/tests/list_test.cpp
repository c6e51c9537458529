// Lists: building delimited text from items of every kind, emptiness, the
// text taken out as a string, and copies while building.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "foundation/list.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

ZnListRef MakeList(char delimiter = ',') {
  ZnListRef list = nullptr;
  EXPECT_TRUE(ZnListCreateMutable(delimiter, &list));
  return list;
}

std::string TextOf(ZnListRef list) {
  Held text;
  EXPECT_TRUE(ZnListCopyAsString(list, text.out()));
  return ZnStringGetCString(text.get());
}

std::string DescriptionOf(ZnValueRef value) {
  Held text;
  EXPECT_TRUE(ZnValueCopyDescription(value, text.out()));
  return ZnStringGetCString(text.get());
}

TEST(ListTest, StringsAreSeparatedByTheDelimiter) {
  Held list(MakeList());
  for (const char* item : {"a", "b", "c"}) {
    Held s(MakeString(item));
    ASSERT_TRUE(ZnListAppend(list.get(), s.get()));
  }
  EXPECT_EQ(TextOf(list.get()), "a,b,c");
}

TEST(ListTest, AnEmptyFirstItemCounts) {
  Held list(MakeList());
  EXPECT_TRUE(ZnListIsEmpty(list.get()));
  ASSERT_TRUE(ZnListAppend(list.get(), kZnEmptyString));
  EXPECT_FALSE(ZnListIsEmpty(list.get()));
  EXPECT_EQ(TextOf(list.get()), "");
  Held x(MakeString("x"));
  ASSERT_TRUE(ZnListAppend(list.get(), x.get()));
  EXPECT_EQ(TextOf(list.get()), ",x");
}

TEST(ListTest, ItemTextsByKind) {
  Held number;
  ASSERT_TRUE(ZnNumberCreateWithInteger(5, number.out()));
  Held name(MakeName("Named"));
  Held inner(MakeList(';'));
  Held p(MakeString("p")), q(MakeString("q"));
  ASSERT_TRUE(ZnListAppend(inner.get(), p.get()));
  ASSERT_TRUE(ZnListAppend(inner.get(), q.get()));
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes("xyz", 3, data.out()));
  Held fresh(MakeList());
  Held utf16(MakeUnicodeString(u"\u00e9t\u00e9"));

  struct Case {
    const char* name;
    ZnValueRef value;
    std::string expected;
  };
  const Case cases[] = {
      {"true", kZnTrue, "true"},
      {"false", kZnFalse, "false"},
      {"number", number.get(), DescriptionOf(number.get())},
      {"name", name.get(), "Named"},
      {"list", inner.get(), "p;q"},
      {"fresh list", fresh.get(), ""},
      {"data", data.get(), "<data: 3 B>"},
      {"utf16", utf16.get(), "\xe9t\xe9"},
  };
  for (const Case& c : cases) {
    Held list(MakeList());
    ASSERT_TRUE(ZnListAppend(list.get(), c.value)) << c.name;
    EXPECT_EQ(TextOf(list.get()), c.expected) << c.name;
    EXPECT_FALSE(ZnListIsEmpty(list.get()));
  }
  Held number_text;
  ASSERT_TRUE(ZnStringFormat(number_text.out(), "%@", number.get()));
  EXPECT_EQ(DescriptionOf(number.get()), ZnStringGetCString(number_text.get()));
}

TEST(ListTest, NativeCharsFormatsAndSubstrings) {
  Held list;
  Held delimiter(MakeString(" | "));
  ASSERT_TRUE(ZnListCreateMutableWithDelimiter(delimiter.get(), list.out()));
  ASSERT_TRUE(ZnListAppendNativeChars(list.get(), "abc", 2));
  ASSERT_TRUE(ZnListAppendFormat(list.get(), "%d-%s", 42, "x"));
  Held source(MakeString("hello world"));
  ASSERT_TRUE(ZnListAppendSubstring(list.get(), source.get(), ZnRange{6, 5}));
  EXPECT_EQ(TextOf(list.get()), "ab | 42-x | world");
}

TEST(ListTest, LinesBuildADelimitedText) {
  Held list(MakeList('\n'));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(ZnListAppendFormat(list.get(), "line %d", i));
  ZnListRef owned = list.release();
  Held text;
  ASSERT_TRUE(ZnListCopyAsStringAndRelease(owned, text.out()));
  EXPECT_STREQ(ZnStringGetCString(text.get()), "line 1\nline 2\nline 3");
  EXPECT_FALSE(ZnStringIsMutable(text.get()));
}

TEST(ListTest, AppendingAListToItself) {
  Held list(MakeList());
  Held a(MakeString("a"));
  ASSERT_TRUE(ZnListAppend(list.get(), a.get()));
  ASSERT_TRUE(ZnListAppend(list.get(), list.get()));
  ASSERT_TRUE(ZnListAppend(list.get(), list.get()));
  EXPECT_EQ(TextOf(list.get()), "a,a,a,a");
}

TEST(ListTest, FreshListAndEmptyConstant) {
  Held list(MakeList());
  EXPECT_EQ(TextOf(list.get()), "");
  EXPECT_TRUE(ZnListIsEmpty(kZnEmptyList));
  EXPECT_EQ(TextOf(kZnEmptyList), "");
  EXPECT_EQ(ZnValueGetTypeInfo(kZnEmptyList), kZnListTypeInfo);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnListTypeInfo), kZnEmptyList);
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyList));
  // Appending to the immutable constant is refused.
  EXPECT_FALSE(ZnListAppend(kZnEmptyList, kZnTrue));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  EXPECT_TRUE(ZnListIsEmpty(kZnEmptyList));
}

TEST(ListTest, CopiesStayUnchangedWhileBuilding) {
  Held list(MakeList());
  Held a(MakeString("a")), b(MakeString("b"));
  ASSERT_TRUE(ZnListAppend(list.get(), a.get()));
  Held copy;
  ASSERT_TRUE(ZnListCopy(list.get(), copy.out()));
  Held text;
  ASSERT_TRUE(ZnListCopyAsString(list.get(), text.out()));
  ASSERT_TRUE(ZnListAppend(list.get(), b.get()));
  EXPECT_EQ(TextOf(copy.get()), "a");
  EXPECT_STREQ(ZnStringGetCString(text.get()), "a");
  EXPECT_EQ(TextOf(list.get()), "a,b");
  Held again;
  ASSERT_TRUE(ZnListCopy(copy.get(), again.out()));
  EXPECT_EQ(again.get(), copy.get());

  ZnListRef owned = MakeList();
  ASSERT_TRUE(ZnListAppend(owned, a.get()));
  ZnListRef frozen = nullptr;
  ASSERT_TRUE(ZnListCopyAndRelease(owned, &frozen));
  EXPECT_EQ(frozen, owned);
  EXPECT_FALSE(ZnListAppend(frozen, b.get()));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  ZnValueRelease(frozen);
}

TEST(ListTest, ValueCoreOperations) {
  Held x(MakeList()), y(MakeList(';'));
  Held a(MakeString("a"));
  ASSERT_TRUE(ZnListAppend(x.get(), a.get()));
  ASSERT_TRUE(ZnListAppend(y.get(), a.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(x.get(), y.get()));
  EXPECT_EQ(ZnValueHash(x.get()), ZnStringHash(a.get(), 0));
  EXPECT_EQ(DescriptionOf(x.get()), DescriptionOf(a.get()));
  Held b(MakeString("b"));
  ASSERT_TRUE(ZnListAppend(y.get(), b.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(x.get(), y.get()));
  EXPECT_EQ(ZnValueHash(kZnEmptyList), ZnStringHash(kZnEmptyString, 0));
}

}  // namespace
