// Arrays given new keys as short texts: the elements, the table order, the
// capacity and every lookup under each sensitivity are those of the same
// keys stored as names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "array_entries.h"
#include "containers/array_private.h"
#include "foundation/foundation.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

ZnArrayRef MakeMutable(bool case_sensitive = false, bool form_sensitive = false) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutableWithOptions(&array, case_sensitive, form_sensitive));
  return array;
}

const ZnNativeChar* Chars(const std::string& text) { return reinterpret_cast<const ZnNativeChar*>(text.data()); }
uint32_t Length(const std::string& text) { return static_cast<uint32_t>(text.size()); }

bool StoreByChars(ZnArrayRef array, bool case_sensitive, const std::string& key, ZnValueRef value) {
  return ZnArrayStoreValueWithNativeChars(array, case_sensitive, Chars(key), Length(key), value);
}

bool StoreByName(ZnArrayRef array, bool case_sensitive, const std::string& key, ZnValueRef value) {
  Held name(MakeName(key));
  return ZnArrayStoreValue(array, case_sensitive, name.get(), value);
}

// The value found for the key each way a key is given (chars, native
// string, UTF-16 string, name), which must agree; null when absent.
ZnValueRef FetchEveryWay(ZnArrayRef array, bool case_sensitive, const std::string& key) {
  ZnValueRef by_chars = nullptr, by_text = nullptr, by_wide = nullptr, by_name = nullptr;
  bool found = ZnArrayFetchValueWithNativeChars(array, case_sensitive, Chars(key), Length(key), &by_chars);
  Held text(MakeString(key));
  EXPECT_EQ(ZnArrayFetchValueWithText(array, case_sensitive, static_cast<ZnStringRef>(text.get()), &by_text), found)
      << key;
  // The same text in UTF-16 (the native texts here are all Latin-1).
  std::u16string units;
  for (char c : key) units += static_cast<char16_t>(static_cast<unsigned char>(c));
  Held wide(MakeUnicodeString(units));
  EXPECT_EQ(ZnArrayFetchValueWithText(array, case_sensitive, static_cast<ZnStringRef>(wide.get()), &by_wide), found)
      << key;
  if (!key.empty()) {
    Held name(MakeName(key));
    EXPECT_EQ(ZnArrayFetchValue(array, case_sensitive, name.get(), &by_name), found) << key;
    if (found) {
      EXPECT_EQ(by_name, by_chars) << key;
    }
  }
  if (!found) return nullptr;
  EXPECT_EQ(by_text, by_chars) << key;
  EXPECT_EQ(by_wide, by_chars) << key;
  return by_chars;
}


void ExpectSameArrays(ZnArrayRef by_text, ZnArrayRef by_name) {
  EXPECT_EQ(ZnArrayGetCount(by_text), ZnArrayGetCount(by_name));
  EXPECT_TRUE(ZnValueIsEqualTo(by_text, by_name));
  EXPECT_TRUE(ZnValueIsEqualTo(by_name, by_text));
  EXPECT_EQ(ZnArrayGetCapacity(by_text), ZnArrayGetCapacity(by_name));
  EXPECT_EQ(DescriptionText(by_text), DescriptionText(by_name));
  EXPECT_EQ(ArrayEntriesOf(by_text), ArrayEntriesOf(by_name));
}

// Keys of every length about the inline limit, with characters a text key
// may hold, keep the order and content of the same keys stored by name.
TEST(ArrayTextKeys, OrderAndContentOfNameKeys) {
  const std::string texts[] = {"a",       "Z",        "k1",      "k12345",  "k123456", "k1234567", "k12345678",
                               "01",      "-0",       " 1",      "1.0",     "+1",      "1e3",      "2147483648",
                               "name",    "NAME2",    "a b",     std::string("a\0b", 3), "\x7F",   "tab\t",
                               "caf\xE9", "\xC9t\xE9", "longer key text"};
  Held by_text(MakeMutable()), by_name(MakeMutable());
  std::vector<Held> values;
  for (const std::string& text : texts) {
    values.emplace_back(MakeString(std::string("v").append(text)));
    ASSERT_TRUE(StoreByChars(by_text.get(), false, text, values.back().get()));
    ASSERT_TRUE(StoreByName(by_name.get(), false, text, values.back().get()));
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(FetchEveryWay(by_text.get(), false, texts[i]), values[i].get()) << texts[i];
    EXPECT_EQ(FetchEveryWay(by_text.get(), true, texts[i]), values[i].get()) << texts[i];
  }
  // Describing and comparing leave the text keys as they are.
  EXPECT_EQ(DescriptionText(by_text.get()), DescriptionText(by_name.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(by_text.get(), by_name.get()));
  // Removing by name, then adding more, grows and shrinks both alike.
  for (size_t i = 0; i < std::size(texts); i += 2) {
    Held name(MakeName(texts[i]));
    ASSERT_TRUE(ZnArrayRemoveValue(by_text.get(), false, name.get()));
    ASSERT_TRUE(ZnArrayRemoveValue(by_name.get(), false, name.get()));
  }
  for (int i = 0; i < 60; ++i) {
    std::string text = std::string("n").append(std::to_string(i));
    ASSERT_TRUE(StoreByChars(by_text.get(), false, text, kZnTrue));
    ASSERT_TRUE(StoreByName(by_name.get(), false, text, kZnTrue));
  }
  int32_t lowest = 0, highest = 0;
  EXPECT_FALSE(ZnArrayGetIndexRange(by_text.get(), &lowest, &highest));
  ExpectSameArrays(by_text.get(), by_name.get());
  // Named by iteration, the keys are still found every way.
  EXPECT_EQ(FetchEveryWay(by_text.get(), false, "n7"), kZnTrue);
  EXPECT_EQ(FetchEveryWay(by_text.get(), false, "N7"), kZnTrue);
  EXPECT_EQ(FetchEveryWay(by_text.get(), true, "N7"), nullptr);
}

// Caseless and case-sensitive stores and fetches of text keys, beside the
// same edits with names.
TEST(ArrayTextKeys, CaseSensitivity) {
  struct Case {
    bool array_case_sensitive;
    bool form_sensitive;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.array_case_sensitive) + std::to_string(c.form_sensitive));
    Held by_text(MakeMutable(c.array_case_sensitive, c.form_sensitive));
    Held by_name(MakeMutable(c.array_case_sensitive, c.form_sensitive));
    Held red(MakeString("red")), blue(MakeString("blue")), green(MakeString("green"));
    using Store = bool (*)(ZnArrayRef, bool, const std::string&, ZnValueRef);
    const std::pair<ZnArrayRef, Store> ways[] = {{by_text.get(), StoreByChars}, {by_name.get(), StoreByName}};
    for (auto [array, store] : ways) {
      ASSERT_TRUE(store(array, false, "Colour", red.get()));
      // Caseless: another spelling is the same key, which keeps its first.
      ASSERT_TRUE(store(array, false, "COLOUR", blue.get()));
      // Case-sensitive: another spelling is a key of its own.
      ASSERT_TRUE(store(array, true, "colour", green.get()));
    }
    EXPECT_EQ(ZnArrayGetCount(by_text.get()), 2u);
    EXPECT_EQ(FetchEveryWay(by_text.get(), true, "Colour"), blue.get());
    EXPECT_EQ(FetchEveryWay(by_text.get(), true, "colour"), green.get());
    EXPECT_EQ(FetchEveryWay(by_text.get(), true, "COLOUR"), nullptr);
    // Two keys match caselessly: either may answer.
    ZnValueRef caseless = nullptr;
    ASSERT_TRUE(ZnArrayFetchValueWithNativeChars(by_text.get(), false, Chars("COLOUR"), 6, &caseless));
    EXPECT_TRUE(caseless == blue.get() || caseless == green.get());
    ExpectSameArrays(by_text.get(), by_name.get());
  }
}

// A key stored as a name is found by its text, a key stored as text by its
// name, and each spelling of either replaces its value caselessly.
TEST(ArrayTextKeys, TextAndNameReachOneElement) {
  Held array(MakeMutable());
  Held one(MakeString("1")), two(MakeString("2")), three(MakeString("3"));
  ASSERT_TRUE(StoreByName(array.get(), false, "abc", one.get()));
  ASSERT_TRUE(StoreByChars(array.get(), false, "ABC", two.get()));
  ASSERT_TRUE(StoreByChars(array.get(), false, "xyz", one.get()));
  ASSERT_TRUE(StoreByName(array.get(), false, "XYZ", three.get()));
  EXPECT_EQ(ZnArrayGetCount(array.get()), 2u);
  EXPECT_EQ(FetchEveryWay(array.get(), false, "Abc"), two.get());
  EXPECT_EQ(FetchEveryWay(array.get(), false, "xYz"), three.get());
  EXPECT_EQ(FetchEveryWay(array.get(), true, "xyz"), three.get());
  EXPECT_EQ(FetchEveryWay(array.get(), true, "XYZ"), nullptr);
  std::vector<std::string> keys;
  for (const ArrayEntry& entry : ArrayEntriesOf(array.get())) keys.push_back(entry.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"abc", "xyz"}));
}

// Copies share and copy text keys as they do names; the table of a text-key
// array copied for a write holds the same keys.
TEST(ArrayTextKeys, Copies) {
  Held array(MakeMutable());
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(StoreByChars(array.get(), false, std::string("t").append(std::to_string(i)), kZnTrue));
  }
  Held frozen, copy;
  ASSERT_TRUE(ZnArrayCopy(array.get(), frozen.out()));
  ASSERT_TRUE(ZnArrayMutableCopy(frozen.get(), copy.out()));
  ASSERT_TRUE(StoreByChars(copy.get(), false, "T5", kZnFalse));
  ASSERT_TRUE(StoreByChars(array.get(), false, "extra", kZnFalse));
  EXPECT_EQ(FetchEveryWay(frozen.get(), false, "t5"), kZnTrue);
  EXPECT_EQ(FetchEveryWay(copy.get(), false, "t5"), kZnFalse);
  EXPECT_EQ(FetchEveryWay(copy.get(), false, "extra"), nullptr);
  EXPECT_EQ(ZnArrayGetCount(frozen.get()), 40u);
  EXPECT_EQ(ZnArrayGetCount(array.get()), 41u);
}

// Random stores by text and removals by name against a plain map of the
// lower-case texts: among many short keys, some share the bits of their
// hash that the slot keeps, and must still be told apart.
TEST(ArrayTextKeys, AgreesWithAMapUnderRandomEdits) {
  Held by_text(MakeMutable()), by_name(MakeMutable());
  std::map<std::string, ZnValueRef> model;
  const ZnValueRef values[] = {kZnTrue, kZnFalse, kZnNull};
  uint32_t seed = 777;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (int step = 0; step < 30000; ++step) {
    bool adding = (step / 4000) % 2 == 0 ? next() % 4 != 0 : next() % 4 == 0;
    std::string key = next() % 2 ? "K" : "k";
    key.append(std::to_string(next() % 3000));
    if (adding) {
      ZnValueRef value = values[next() % 3];
      ASSERT_TRUE(StoreByChars(by_text.get(), false, key, value));
      ASSERT_TRUE(StoreByName(by_name.get(), false, key, value));
      model[lower(key)] = value;
    } else {
      Held name(MakeName(key));
      ASSERT_TRUE(ZnArrayRemoveValue(by_text.get(), false, name.get()));
      ASSERT_TRUE(ZnArrayRemoveValue(by_name.get(), false, name.get()));
      model.erase(lower(key));
    }
    ASSERT_EQ(ZnArrayGetCount(by_text.get()), model.size()) << step;
  }
  for (int i = 0; i < 3000; ++i) {
    std::string key = std::string("k").append(std::to_string(i));
    auto it = model.find(key);
    ZnValueRef found = nullptr;
    ASSERT_EQ(ZnArrayFetchValueWithNativeChars(by_text.get(), false, Chars(key), Length(key), &found),
              it != model.end())
        << key;
    if (it != model.end()) {
      ASSERT_EQ(found, it->second) << key;
    }
  }
  ExpectSameArrays(by_text.get(), by_name.get());
}

}  // namespace
