// What the field and text tests share: the libraries and the message-path
// fixture around each test (objects_test.h), the fixed-advance test font
// for stable measures, and small makers of strings and names.
#pragma once

#include <memory>
#include <string>

#include "fixed_test_font.h"
#include "objects_test_support.h"

namespace fields_test {

using objects_test::ValueText;

// The fixture with the test font installed: every font is 7 pixels a unit,
// ascent 10, descent 3, leading 2.
class FixedFontTest : public objects_test::ObjectsTest {
 protected:
  void SetUp() override {
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ObjectsTest::SetUp();
  }
  void TearDown() override {
    ObjectsTest::TearDown();
    font_.reset();
  }

 private:
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

// The text of a string value as UTF-8 bytes.
inline std::string Utf8(ZnStringRef text) {
  char* bytes = nullptr;
  if (text == nullptr || !ZnStringConvertToUTF8String(text, &bytes)) return "<none>";
  std::string result(bytes);
  ZnMemoryDeallocate(bytes);
  return result;
}

}  // namespace fields_test
