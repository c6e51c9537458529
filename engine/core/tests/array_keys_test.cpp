// Integer keys of arrays and the gapless-run test.
#include "engine/array_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/value_utilities.h"
#include "test_values.h"

namespace {

// Checks which array keys count as integers, that a converted key keeps its number, and which sets
// of keys form a gapless run. The tables pair inputs with expected answers. Outputs start from a
// marker value, so a call that fails but still writes its output is caught as well.
TEST(EngineArrayKeysTest, KeysToIntegers) {
  struct {
    const char* key;
    bool integer;
    int32_t value;
  } cases[] = {
      {"0", true, 0},           {"7", true, 7},           {"-12", true, -12},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
      {"00", false, 0},         {"05", false, 0},         {"0x10", false, 0},
      {"1.5", false, 0},        {"12a", false, 0},        {"a", false, 0},
      {"-0", false, 0},         {"2147483648", false, 0}, {"", false, 0},
      {" 2", false, 0},         {"+2", false, 0},         {"-", false, 0},
  };
  for (const auto& c : cases) {
    Held key(MakeName(c.key));
    // The marker 99 must survive when the key is no integer, such as "05" or "2147483648", which
    // is one above the largest 32-bit value.
    int32_t value = 99;
    EXPECT_EQ(ZnArrayKeyToInteger(key.get(), &value), c.integer) << "'" << c.key << "'";
    EXPECT_EQ(value, c.integer ? c.value : 99) << "'" << c.key << "'";
  }
}

TEST(EngineArrayKeysTest, TheIntegerIsCachedOnTheKey) {
  Held key(MakeName("42"));
  int32_t value = 0;
  ASSERT_TRUE(ZnArrayKeyToInteger(key.get(), &value));
  double cached = 0;
  ASSERT_TRUE(ZnStringGetNumericValue(ZnNameGetString(key.get()), &cached));
  EXPECT_EQ(cached, 42);
  // Cleared so that the second conversion, now made on a key with a cached number, has to write
  // the value again.
  value = 0;
  ASSERT_TRUE(ZnArrayKeyToInteger(key.get(), &value));
  EXPECT_EQ(value, 42);
}

// Only keys in plain integer form count, so "01" breaks the run although it reads as 1. The run
// from -1 to 1 is gapless but no sequence, and an empty array is neither.
TEST(EngineArrayKeysTest, ContiguousRanges) {
  struct {
    std::vector<std::string> keys;
    bool contiguous;
    int32_t lowest;
  } cases[] = {
      {{"1", "2", "3"}, true, 1}, {{"-1", "0", "1"}, true, -1}, {{"5"}, true, 5},
      {{"1", "3"}, false, 0},     {{"1", "2", "x"}, false, 0},  {{"01", "2"}, false, 0},
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    Held array;
    ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
    std::string label;
    for (const std::string& text : c.keys) {
      Held key(MakeName(text));
      ASSERT_TRUE(ZnArrayStoreValue(array.get(), true, key.get(), kZnTrue));
      label += "'" + text + "' ";
    }
    int32_t lowest = 99;
    EXPECT_EQ(ZnArrayIsContiguousRange(array.get(), &lowest), c.contiguous) << label;
    EXPECT_EQ(lowest, c.contiguous ? c.lowest : 99) << label;
    // A sequence is the run that starts at 1.
    EXPECT_EQ(ZnArrayIsSequence(array.get()), c.contiguous && c.lowest == 1) << label;
  }
}

}  // namespace
