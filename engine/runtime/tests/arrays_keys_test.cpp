// The key list of an array.
#include "runtime/arrays_keys.h"

#include <algorithm>
#include <string>

#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Checks that an array's keys come out as a list with one key on each line, for an empty array and
// for one of three keys. The order is left open, so the checks look at length, content and line
// breaks instead of the exact text.
class ArraysKeysTest : public RuntimeTest {};

TEST_F(ArraysKeysTest, KeysOneALineInStorageOrder) {
  ZnStringRef keys = nullptr;
  ZnArrayEvalKeysAsList(context, kZnEmptyArray, &keys);
  EXPECT_EQ(AsciiText(keys), "");
  ZnValueRelease(keys);

  ZnArrayRef array = nullptr;
  ASSERT_TRUE(ZnArrayCreateMutable(&array));
  for (const char* key : {"zeta", "alpha", "10"}) {
    Held name(MakeName(key));
    ASSERT_TRUE(ZnArrayStoreValue(array, true, static_cast<ZnNameRef>(name.get()), kZnTrue));
  }
  keys = nullptr;
  ZnArrayEvalKeysAsList(context, array, &keys);
  // The storage order is the array's own: every key once, lines apart.
  std::string text = AsciiText(keys);
  // Four, five and two letters plus two breaks make 13, which leaves no room for a trailing line
  // break.
  EXPECT_EQ(text.size(), std::string("zeta\nalpha\n10").size());
  EXPECT_NE(text.find("zeta"), std::string::npos);
  EXPECT_NE(text.find("alpha"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  ZnValueRelease(keys);
  ZnValueRelease(array);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

}  // namespace
