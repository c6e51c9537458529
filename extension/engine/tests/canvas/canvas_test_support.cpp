// The canvas module is started once for all the canvas tests, with the
// fixed-advance test font, so that text measures give stable numbers.
#include "canvas_test_support.h"

#include <gtest/gtest.h>

#include <memory>

#include "extension/canvas_values.h"
#include "fixed_test_font.h"

namespace {

// Starts the canvas module before the first test runs and stops it after the last, and gives the
// tests helpers that carry numbers, lists, texts and errors between C++ and the foundation's
// values. The makers hand back a reference that the caller must release, usually through a Held.
// TestNative leaves its argument with the caller, while TestTakeError also clears the pending
// error, so that the next check starts with none.
class CanvasEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ASSERT_TRUE(ZnCanvasInitialize());
  }
  void TearDown() override {
    // The reverse of SetUp: the font stays in place until the module has stopped.
    ZnCanvasFinalize();
    font_.reset();
  }

 private:
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

// googletest takes ownership of the environment and deletes it, so nothing here may.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CanvasEnvironment);

}  // namespace

ZnValueRef TestNumberList(std::initializer_list<double> numbers) {
  ZnValueRef list = nullptr;
  ZnProperListCreateMutable(&list);
  for (double number : numbers) {
    ZnValueRef value = nullptr;
    ZnNumberCreateWithReal(number, &value);
    ZnProperListPushElementOntoBack(list, value);
    ZnValueRelease(value);
  }
  ZnValueRef copy = nullptr;
  ZnProperListCopyAndRelease(list, &copy);
  return copy;
}

ZnValueRef TestList(std::initializer_list<ZnValueRef> values) {
  ZnValueRef list = nullptr;
  ZnProperListCreateMutable(&list);
  for (ZnValueRef value : values) ZnProperListPushElementOntoBack(list, value);
  ZnValueRef copy = nullptr;
  ZnProperListCopyAndRelease(list, &copy);
  return copy;
}

ZnValueRef TestString(const char* text) {
  ZnStringRef string = nullptr;
  ZnStringCreateWithCString(text, &string);
  return string;
}

std::string TestNative(ZnStringRef string) {
  if (string == nullptr) return "";
  char* chars = nullptr;
  std::string text;
  if (ZnStringConvertToCString(string, &chars)) text = chars;
  ZnMemoryDeallocate(chars);
  return text;
}

std::string TestDescription(ZnValueRef value) {
  ZnStringRef description = nullptr;
  if (!ZnValueCopyDescription(value, &description)) return "";
  std::string text = TestNative(description);
  ZnValueRelease(description);
  return text;
}

// An error given out through r_error belongs to the caller, who must release it; otherwise it is
// released here, after its type and message are read.
std::string TestTakeError(ZnTypeInfoRef* r_type, ZnErrorRef* r_error) {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return "";
  if (r_type != nullptr) *r_type = ZnValueGetTypeInfo(error);
  std::string message = TestNative(ZnErrorGetMessage(error));
  if (r_error != nullptr) {
    *r_error = error;
  } else {
    ZnValueRelease(error);
  }
  return message;
}
