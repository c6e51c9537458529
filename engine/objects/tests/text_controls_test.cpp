// Buttons standing in as text containers: what their text does when
// replaced in ranges and copied, and that only they answer as text
// containers (the fixture's own controls of the same type do not).
#include <string>

#include "objects/text_controls_standin.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::ValueText;

class TextControlsTest : public ObjectsTest {};

ZnStringRef Text(const char* text) {
  ZnStringRef made = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text, &made));
  return made;
}

TEST_F(TextControlsTest, RangesAreClampedToTheText) {
  ZnButton* field = path().AddButton(path().card, 1100, "f");
  ZnStringRef abc = Text("abc");
  ZnStringRef x = Text("X");
  ASSERT_TRUE(field->SetText(abc));
  struct Case {
    uint32_t start, end;
    const char* expected;
  } cases[] = {{1, 2, "aXc"}, {0, 0, "XaXc"}, {3, 99, "XaXX"}, {99, 99, "XaXXX"}, {4, 2, "XaXXXX"}};
  for (const Case& each : cases) {
    ASSERT_TRUE(field->ReplaceText(each.start, each.end, x));
    EXPECT_EQ(ValueText(field->GetText()), each.expected) << each.start << "," << each.end;
  }
  ZnValueRelease(abc);
  ZnValueRelease(x);
}

TEST_F(TextControlsTest, ACopyKeepsTheTextAndOnlyTheStandInsAreContainers) {
  ZnButton* button = path().AddButton(path().card, 1101, "b");
  ZnStringRef label = Text("label");
  ASSERT_TRUE(button->SetText(label));
  ZnValueRelease(label);
  ZnControl* copy = button->Clone(false, kZnPlaceAsIs, false);
  ASSERT_NE(ZnButton::From(copy), nullptr);
  EXPECT_EQ(ValueText(ZnButton::From(copy)->GetText()), "label");
  EXPECT_EQ(ZnField::From(copy), nullptr);
  delete copy;
  EXPECT_EQ(ZnTextControl::From(path().button), nullptr);
  EXPECT_EQ(path().button->GetType(), button->GetType());
}

}  // namespace
