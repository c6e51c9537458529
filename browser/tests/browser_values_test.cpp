// Lists and dictionaries of the browser library.
#include <gtest/gtest.h>

#include <cstring>

#include "browser/browser_values.h"
#include "browser_values_private.h"
#include "foundation/value.h"

namespace {

// Takes ownership of a string returned by the library: copies it, then frees it with the library's
// own deallocator. Null turns into an empty string, so callers assert that the read succeeded
// before they use this.
std::string TakeString(char* text) {
  std::string copy = text != nullptr ? text : "";
  ZnMemoryDeallocate(text);
  return copy;
}

TEST(BrowserValues, ListOfThreeHasTypeNoneItemsAndGrowsOnlyByAppend) {
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 3));
  uint32_t size = 0;
  ASSERT_TRUE(ZnBrowserListGetSize(list, &size));
  EXPECT_EQ(size, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    ZnBrowserValueType type = -1;
    ASSERT_TRUE(ZnBrowserListGetType(list, i, &type));
    EXPECT_EQ(type, kZnBrowserValueTypeNone);
  }
  ZnBrowserValueType type;
  // With three items the valid indexes are 0 to 2. Index 3 equals the size, and both the read and
  // the set refuse it: a set never extends the list.
  EXPECT_FALSE(ZnBrowserListGetType(list, 3, &type));
  EXPECT_FALSE(ZnBrowserListSetInteger(list, 3, 1));
  // The appended item takes the old size as its index, so 7 lands at index 3 and the size becomes
  // 4.
  ASSERT_TRUE(ZnBrowserListAppendInteger(list, 7));
  ASSERT_TRUE(ZnBrowserListGetSize(list, &size));
  EXPECT_EQ(size, 4u);
  int32_t value = 0;
  ASSERT_TRUE(ZnBrowserListGetInteger(list, 3, &value));
  EXPECT_EQ(value, 7);
  ZnBrowserListRelease(list);
}

TEST(BrowserValues, TypedReadsOfAnotherTypeFail) {
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 0));
  ASSERT_TRUE(ZnBrowserListAppendInteger(list, 2));
  ASSERT_TRUE(ZnBrowserListAppendDouble(list, 1.5));
  ASSERT_TRUE(ZnBrowserListAppendBoolean(list, true));
  double real = 0;
  EXPECT_FALSE(ZnBrowserListGetDouble(list, 0, &real));  // no double from an integer
  EXPECT_TRUE(ZnBrowserListGetDouble(list, 1, &real));
  EXPECT_EQ(real, 1.5);
  int32_t integer = 0;
  EXPECT_FALSE(ZnBrowserListGetInteger(list, 1, &integer));
  bool boolean = false;
  // There is no truthiness either: the stored 2 does not read as true.
  EXPECT_FALSE(ZnBrowserListGetBoolean(list, 0, &boolean));
  EXPECT_TRUE(ZnBrowserListGetBoolean(list, 2, &boolean));
  EXPECT_TRUE(boolean);
  char* text = nullptr;
  // The failed read hands out no string, so there is nothing to free afterwards.
  EXPECT_FALSE(ZnBrowserListGetUTF8String(list, 0, &text));
  ZnBrowserListRelease(list);
}

TEST(BrowserValues, SettingAnIntegerOverAStringChangesTheType) {
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 1));
  ASSERT_TRUE(ZnBrowserListSetUTF8String(list, 0, "text"));
  char* text = nullptr;
  // The caller receives a string of its own and must free it, separately from the one the item
  // holds.
  ASSERT_TRUE(ZnBrowserListGetUTF8String(list, 0, &text));
  EXPECT_EQ(TakeString(text), "text");
  // Replacing the item has to free the stored text as well as change the type, since an integer
  // item no longer leads to it.
  ASSERT_TRUE(ZnBrowserListSetInteger(list, 0, 5));
  ZnBrowserValueType type = 0;
  ASSERT_TRUE(ZnBrowserListGetType(list, 0, &type));
  EXPECT_EQ(type, kZnBrowserValueTypeInteger);
  ZnBrowserListRelease(list);  // the sanitizer build checks the string was freed
}

TEST(BrowserValues, StoredContainersAreRetainedAndReleasedWithTheirHolder) {
  ZnBrowserListRef outer = nullptr;
  ZnBrowserListRef inner = nullptr;
  ZnBrowserDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&outer, 1));
  ASSERT_TRUE(ZnBrowserListCreate(&inner, 0));
  ASSERT_TRUE(ZnBrowserDictionaryCreate(&dictionary, 0));
  EXPECT_EQ(inner->ReferenceCount(), 1u);
  // The holder takes its own reference: one from the creator plus one from the item makes 2.
  ASSERT_TRUE(ZnBrowserListSetList(outer, 0, inner));
  EXPECT_EQ(inner->ReferenceCount(), 2u);
  // Storing the same list again into its own item keeps it alive.
  ASSERT_TRUE(ZnBrowserListSetList(outer, 0, inner));
  // The item's old reference is dropped and a new one taken. Retaining alone would give 3 and leak
  // the list; releasing alone would give 1 and leave the item without a reference.
  EXPECT_EQ(inner->ReferenceCount(), 2u);
  ZnBrowserListRef read = nullptr;
  ASSERT_TRUE(ZnBrowserListGetList(outer, 0, &read));
  EXPECT_EQ(read, inner);
  EXPECT_EQ(inner->ReferenceCount(), 2u);  // reads borrow
  ASSERT_TRUE(ZnBrowserListAppendDictionary(outer, dictionary));
  EXPECT_EQ(dictionary->ReferenceCount(), 2u);
  // Drops the last reference to the outer list, which lets go of its items. Both counts fall from
  // 2 to 1, and the test's own references are what make it valid to read them afterwards.
  ZnBrowserListRelease(outer);
  EXPECT_EQ(inner->ReferenceCount(), 1u);
  EXPECT_EQ(dictionary->ReferenceCount(), 1u);
  ZnBrowserListRelease(inner);
  ZnBrowserDictionaryRelease(dictionary);
}

TEST(BrowserValues, DictionaryKeysCompareWithoutCaseAndKeepTheFirstSpelling) {
  ZnBrowserDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(ZnBrowserDictionaryCreate(&dictionary, 0));
  ASSERT_TRUE(ZnBrowserDictionarySetInteger(dictionary, "Width", 1));
  // Finds the entry made as "Width" and replaces its value: the count stays 1, the value becomes 2
  // and the spelling of the first set remains.
  ASSERT_TRUE(ZnBrowserDictionarySetInteger(dictionary, "WIDTH", 2));
  uint32_t count = 0;
  ASSERT_TRUE(ZnBrowserDictionaryGetKeyCount(dictionary, &count));
  EXPECT_EQ(count, 1u);
  int32_t value = 0;
  ASSERT_TRUE(ZnBrowserDictionaryGetInteger(dictionary, "width", &value));
  EXPECT_EQ(value, 2);
  char* key = nullptr;
  ASSERT_TRUE(ZnBrowserDictionaryGetKey(dictionary, 0, &key));
  EXPECT_EQ(TakeString(key), "Width");
  // Index 1 equals the key count and is out of range. The variable still holds the pointer freed
  // just above, so it must not be read after this.
  EXPECT_FALSE(ZnBrowserDictionaryGetKey(dictionary, 1, &key));
  char** keys = nullptr;
  // Unlike the single key above, the array and its strings are not freed by the caller; they are
  // read while the dictionary is still alive.
  ASSERT_TRUE(ZnBrowserDictionaryGetKeys(dictionary, &keys, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_STREQ(keys[0], "Width");
  double real = 0;
  EXPECT_FALSE(ZnBrowserDictionaryGetDouble(dictionary, "width", &real));
  ZnBrowserValueType type = 0;
  // A missing key makes the call fail, rather than succeed with the type none.
  EXPECT_FALSE(ZnBrowserDictionaryGetType(dictionary, "height", &type));
  ZnBrowserDictionaryRelease(dictionary);
}

TEST(BrowserValues, DictionaryValuesOfEveryKind) {
  ZnBrowserDictionaryRef dictionary = nullptr;
  ZnBrowserListRef list = nullptr;
  // The 2 is neither a limit nor a number of ready entries: four keys are stored below and exactly
  // four are counted.
  ASSERT_TRUE(ZnBrowserDictionaryCreate(&dictionary, 2));
  ASSERT_TRUE(ZnBrowserListCreate(&list, 0));
  ASSERT_TRUE(ZnBrowserDictionarySetBoolean(dictionary, "b", true));
  ASSERT_TRUE(ZnBrowserDictionarySetDouble(dictionary, "d", 0.25));
  // The letter x and a two-byte UTF-8 character, which must come back byte for byte.
  ASSERT_TRUE(ZnBrowserDictionarySetUTF8String(dictionary, "s", "x\xc3\xa9"));
  ASSERT_TRUE(ZnBrowserDictionarySetList(dictionary, "l", list));
  // Setting a string over the list frees the string and drops the list.
  ASSERT_TRUE(ZnBrowserDictionarySetUTF8String(dictionary, "L", "over"));
  // Storing the list raised its count to 2, and overwriting the entry through the other spelling
  // of its key brought it back to 1.
  EXPECT_EQ(list->ReferenceCount(), 1u);
  char* text = nullptr;
  ASSERT_TRUE(ZnBrowserDictionaryGetUTF8String(dictionary, "l", &text));
  EXPECT_EQ(TakeString(text), "over");
  ASSERT_TRUE(ZnBrowserDictionaryGetUTF8String(dictionary, "S", &text));
  EXPECT_EQ(TakeString(text), "x\xc3\xa9");
  bool boolean = false;
  ASSERT_TRUE(ZnBrowserDictionaryGetBoolean(dictionary, "B", &boolean));
  EXPECT_TRUE(boolean);
  uint32_t count = 0;
  ASSERT_TRUE(ZnBrowserDictionaryGetKeyCount(dictionary, &count));
  // The keys are b, d, s and l; "L" reused the entry of "l" and added none.
  EXPECT_EQ(count, 4u);
  ZnBrowserDictionaryRelease(dictionary);
  ZnBrowserListRelease(list);
}

TEST(BrowserValues, NullContainersAnswerFalse) {
  uint32_t size = 0;
  int32_t integer = 0;
  char* text = nullptr;
  ZnBrowserListRef list = nullptr;
  EXPECT_FALSE(ZnBrowserListGetSize(nullptr, &size));
  EXPECT_FALSE(ZnBrowserListGetInteger(nullptr, 0, &integer));
  EXPECT_FALSE(ZnBrowserListAppendUTF8String(nullptr, "a"));
  EXPECT_FALSE(ZnBrowserListSetList(nullptr, 0, nullptr));
  EXPECT_FALSE(ZnBrowserDictionaryGetKeyCount(nullptr, &size));
  EXPECT_FALSE(ZnBrowserDictionaryGetUTF8String(nullptr, "a", &text));
  EXPECT_FALSE(ZnBrowserDictionarySetInteger(nullptr, "a", 1));
  EXPECT_FALSE(ZnBrowserDictionaryGetList(nullptr, "a", &list));
  // Retain passes null through and release accepts it, so callers can clean up without testing
  // first.
  EXPECT_EQ(ZnBrowserListRetain(nullptr), nullptr);
  ZnBrowserListRelease(nullptr);
  ZnBrowserDictionaryRelease(nullptr);
}

}  // namespace
