// Widgets to and from arrays: an array that lacks "$kind" or "$state", or
// whose "$state" is a text rather than an array, makes nothing and raises
// 873; an object that is no widget gives the empty array.
#include "runtime/interface_widgets.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "runtime_test_support.h"
#include "test_values.h"

namespace {

class InterfaceWidgetsTest : public RuntimeTest {
 protected:
  // An array of the keys, each with a text or (for nullptr) a nested
  // array holding one element.
  static ZnArrayRef MakeArray(std::initializer_list<std::pair<const char*, const char*>> elements) {
    ZnArrayRef array = nullptr;
    EXPECT_TRUE(ZnArrayCreateMutable(&array));
    for (const auto& [key, text] : elements) {
      Held name(MakeName(key));
      Held value;
      if (text != nullptr) {
        *value.out() = MakeString(text);
      } else {
        ZnArrayRef nested = nullptr;
        EXPECT_TRUE(ZnArrayCreateMutable(&nested));
        Held inner_key(MakeName("size"));
        Held inner_value(MakeString("10"));
        EXPECT_TRUE(ZnArrayStoreValue(nested, false, static_cast<ZnNameRef>(inner_key.get()), inner_value.get()));
        *value.out() = nested;
      }
      EXPECT_TRUE(ZnArrayStoreValue(array, false, static_cast<ZnNameRef>(name.get()), value.get()));
    }
    return array;
  }
};

TEST_F(InterfaceWidgetsTest, AnArrayWithoutAKindOrAStateRaises873) {
  struct Case {
    const char* what;
    ZnArrayRef array;
  };
  const Case cases[] = {
      {"no keys", MakeArray({})},
      {"no $state", MakeArray({{"$kind", "com.example.clock"}})},
      {"no $kind", MakeArray({{"$state", nullptr}})},
      {"a text $state", MakeArray({{"$kind", "com.example.clock"}, {"$state", "round"}})},
  };
  for (const Case& c : cases) {
    Held owned(c.array);
    ZnInterfaceExecImportWidgetFromArray(context, c.array, nullptr);
    EXPECT_EQ(FirstErrorNumber(), 873) << c.what;
    EXPECT_FALSE(ZnErrorIsPending()) << c.what;
    Reset();
  }
}

TEST_F(InterfaceWidgetsTest, AnythingButAWidgetGivesTheEmptyArray) {
  Held array;
  ZnInterfaceExecExportWidgetToArray(context, nullptr, reinterpret_cast<ZnArrayRef*>(array.out()));
  ASSERT_NE(array.get(), nullptr);
  EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(array.get())), 0u);
  EXPECT_EQ(FirstErrorNumber(), 0);
}

}  // namespace
