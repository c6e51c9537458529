// A stack with two cards that share a background, a nested group, plain
// groups and per-card field data, written and read back at the versions of
// today's files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards_test_support.h"

namespace {

using cards_test::Field;
using stacks_test::Child;
using stacks_test::LoadStack;
using stacks_test::Name;
using stacks_test::Names;
using stacks_test::NewCard;
using stacks_test::NewChild;
using stacks_test::NewGroup;
using stacks_test::SaveStack;

class CardGroupRecordTest : public cards_test::CardsTest {
 protected:
  // Card one (1002): the background bg (1003: the field text 1004 with a
  // text on each card, the nested group nested 1005 holding the button deep
  // 1006), the button ok 1007 and the plain group plain 1008 holding the
  // field note 1009. Card two (1010): bg and the button next 1011.
  static std::unique_ptr<ZnStack> TwoCards() {
    auto stack = std::make_unique<ZnStack>();
    stack->SetNameFromCString("S");
    ZnCard* one = NewCard("one", 1002);
    ZnCard* two = NewCard("two", 1010);
    stack->AppendCard(one);
    stack->AppendCard(two);
    ZnGroup* bg = NewGroup("bg", 1003);
    bg->SetFlagBits(false, kZnGroupFlagNotBackground);
    bg->SetFlagBits(true, kZnGroupFlagShared);
    Held label(MakeString("Background"));
    bg->SetLabel(static_cast<ZnStringRef>(label.get()));
    bg->SetFlagBits(true, kZnGroupFlagHasLabel);
    auto* text = new Field;
    text->SetNameFromCString("text");
    text->SetId(1004);
    text->SetText(1002, "first card's text");
    text->SetText(1010, "second card's text");
    bg->AppendChild(text);
    ZnGroup* nested = NewGroup("nested", 1005);
    nested->SetScroll(5, 7);
    nested->AppendChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "deep", 1006));
    bg->AppendChild(nested);
    one->AddChild(bg, nullptr);
    one->AddChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1007), nullptr);
    ZnGroup* plain = NewGroup("plain", 1008);
    plain->SetLeftMargin(9);
    auto* note = new Field;
    note->SetNameFromCString("note");
    note->SetId(1009);
    note->SetText(1002, "only here");
    plain->AppendChild(note);
    one->AddChild(plain, nullptr);
    two->AppendPointer(bg->GetId());
    two->AddChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "next", 1011), nullptr);
    stack->SetId(1011);
    return stack;
  }
};

TEST_F(CardGroupRecordTest, TwoCardsSharingABackgroundComeBackByteForByte) {
  std::unique_ptr<ZnStack> stack = TwoCards();
  for (uint32_t version : {7000u, 8100u}) {
    SCOPED_TRACE(version);
    Bytes saved = SaveStack(*stack, version);
    std::unique_ptr<ZnStack> back = LoadStack(saved, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(SaveStack(*back, version), saved);
    ZnStackMarkSharedGroups(back.get());
    EXPECT_EQ(SaveStack(*back, version), saved);

    // The stack holds the top-level controls once; the cards point at them.
    EXPECT_EQ(Names(back->GetControls()), (std::vector<std::string>{"bg", "ok", "plain", "next"}));
    EXPECT_EQ(Names(back->GetCards()), (std::vector<std::string>{"one", "two"}));
    auto* one = static_cast<ZnCard*>(back->GetCards());
    auto* two = static_cast<ZnCard*>(one->Next());
    ZnGroup* bg = ZnGroup::From(back->FindControlById(kZnObjectTypeGroup, 1003, false));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(one->GetPointers()->GetObject(), bg);
    EXPECT_EQ(two->GetPointers()->GetObject(), bg);
    EXPECT_TRUE(bg->IsBackground());
    EXPECT_TRUE(bg->IsShared());
    EXPECT_EQ(AsciiText(bg->GetLabel()), "Background");
    // The nested group is neither; its scroll is not kept (it was saved
    // into its children's places).
    ZnGroup* nested = ZnGroup::From(static_cast<ZnObject*>(bg->GetChildren()->Next()));
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->IsBackground());
    EXPECT_FALSE(nested->IsShared());
    EXPECT_EQ(nested->GetHScroll(), 0);
    EXPECT_EQ(Name(nested->GetChildren()), "deep");
    EXPECT_EQ(nested->GetChildren()->GetRect().x, -1 + 5);
    // The background's field has a text for each card; the plain group's
    // field for its card only.
    auto* text = static_cast<Field*>(bg->GetChildren());
    EXPECT_EQ(text->Text(1002), "first card's text");
    EXPECT_EQ(text->Text(1010), "second card's text");
    EXPECT_EQ(two->FindControlByChunk(kZnOrdinalFirst, nullptr, kZnObjectTypeField, kZnLayerBackground), text);
    EXPECT_EQ(two->FindControlByChunk(kZnOrdinalFirst, nullptr, kZnObjectTypeField, kZnLayerCard), nullptr);
    auto* note = static_cast<Field*>(one->FindControlByChunk(kZnOrdinalFirst, nullptr, kZnObjectTypeField, kZnLayerCard));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(1002), "only here");
    EXPECT_EQ(ZnGroup::From(note->GetParent())->GetLeftMargin(), 9);
    EXPECT_EQ(back->GetId(), 1011u);
  }
}

TEST_F(CardGroupRecordTest, ACopiedStackKeepsItsSharedBackground) {
  std::unique_ptr<ZnStack> stack = TwoCards();
  ZnStack copy(*stack);
  auto* one = static_cast<ZnCard*>(copy.GetCards());
  auto* two = static_cast<ZnCard*>(one->Next());
  ZnControl* bg = one->GetPointers()->GetObject();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetStackObject(), &copy);
  EXPECT_EQ(two->GetPointers()->GetObject(), bg);
  // The members keep their ids in the copy.
  EXPECT_EQ(ZnGroup::From(bg)->FindInNestedById(kZnObjectTypeButton, 1006)->GetParent()->GetId(), 1005u);
  EXPECT_EQ(SaveStack(copy, 8100).size(), SaveStack(*stack, 8100).size());
}

}  // namespace
