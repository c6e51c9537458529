// The stack's record in stack files: the bytes of a plain stack, a full
// stack with its children, substacks, custom properties and a script
// written and read back at every version, and the record's edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/foundation.h"
#include "objects/property_sets.h"
#include "stacks_test_support.h"

namespace {

using stacks_test::Child;
using stacks_test::LoadStack;
using stacks_test::Name;
using stacks_test::Names;
using stacks_test::NewCard;
using stacks_test::NewChild;
using stacks_test::NewGroup;
using stacks_test::NewPropertySet;
using stacks_test::PropertySetsText;
using stacks_test::SaveStack;

// The values lie on both sides of the layout changes the tests meet: 2400 has no extension block
// and 2700 has one; up to 6000 a name ends in a NUL and from 7000 it does not.
const uint32_t kVersions[] = {2400, 2700, 5500, 6000, 7000, 8000, 8100};

// A null string and an empty one both give "", so a test that must tell them apart compares the
// pointer with nullptr instead.
std::string Text(ZnStringRef string) { return string == nullptr ? "" : AsciiText(string); }

// Writes the most significant byte first: i = 0 shifts by 24 and i = 3 by 0, so 0x01200840 goes
// out as 01 20 08 40. The four bytes must already be there; nothing is appended.
void PatchUInt32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The counterpart of PatchUInt32. Each byte is widened to uint32_t before its shift; a plain
// uint8_t would become a signed int, and a byte of 0x80 or more shifted by 24 would not fit it.
uint32_t ReadUInt32(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The byte offset of the flags word of a stack named with one character:
// the tag, the id and the name (two length bytes and, before 7000, a NUL).
size_t FlagsOffset(uint32_t version) { return version < 7000 ? 9 : 8; }

// FullStack builds the stack for the round trips, while the narrower tests start from NewStack and
// set only what they check. AddProperties and Property belong together: the keys "a", "nested" and
// "x" and the set "Tools" with its "t" are written by the one and looked up by the tests through
// the other.
class StackRecordTest : public stacks_test::StacksTest {
 protected:
  // The caller owns the result: it goes into a unique_ptr or is handed to AddSubstack.
  static ZnStack* NewStack(const char* name) {
    auto* stack = new ZnStack;
    stack->SetNameFromCString(name);
    return stack;
  }

  // A main stack with every item the record has, two substacks, cards,
  // controls and clips.
  std::unique_ptr<ZnStack> FullStack() {
    std::unique_ptr<ZnStack> stack(NewStack("Main"));
    fixture::SetScript(stack.get(), "on openStack\n  put 1\nend openStack\n");
    // The hex escape ends at the first "l", which is no hex digit, so this is one byte 0xe9 and
    // then "llo". It puts a character outside ASCII through every version.
    Held label(MakeString("H\xe9llo"));
    stack->SetLabel(label.get());
    stack->SetIcon(77);
    // 543 is what a plain stack loads with. It lacks the bit 0x20, so the value here is 575 and
    // cannot be mistaken for the default after a load.
    stack->SetDecorations(543 | 0x20);
    stack->SetWindowShape(99);
    // The order is minimum width, minimum height, maximum width, maximum height. The maxima must
    // not be 1280 by 1024, a pair that a 2700 file reads back as no limit.
    stack->SetSizeLimits(100, 80, 2000, 1500);
    Held externals(MakeString("lib1\nlib2"));
    stack->SetExternals(externals.get());
    Held files(MakeString("Lib,libs/lib.zn\nOther,/abs/o.zn"));
    EXPECT_TRUE(stack->SetStackFiles(files.get()));
    Held menu(MakeName("Menu"));
    stack->SetMenuBar(menu.get());
    stack->SetFlagBits(true, kZnStackFlagHasMenuBar);
    Held link_name(MakeString("mylink"));
    // Three pairs of a colour and a name (link, hilite, visited), then the underline switch. Only
    // the first has a name, so the record is tried both with and without one.
    ZnStackLinkColors colors = {
        {0, 0, 0xefef, 0}, link_name.get(), {0xffff, 0, 0, 0}, nullptr, {0x5151, 0x1818, 0x8080, 0}, nullptr, false};
    EXPECT_TRUE(stack->SetLinkColors(&colors));
    EXPECT_TRUE(stack->SetTextAttributes(ZnNAME("Arial"), 0, 12, kZnObjectTextFontSet | kZnObjectTextSizeSet));
    AddProperties(stack.get());

    // The ids tie the stack together: the cards below list 1004 and 1005 as their controls, and
    // the button's behavior is 1004. The stack itself has 1001, so the cards start at 1002.
    ZnGroup* background = NewGroup("bg", 1004);
    Child* ok = NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1005);
    fixture::SetScript(ok, "on mouseUp\n  beep\nend mouseUp\n");
    Held tip(MakeString("Press me"));
    EXPECT_TRUE(ok->SetColor(1, {0x1000, 0x2000, 0x3000, 0}, ZnSTR("teal")));
    EXPECT_TRUE(ok->SetPatternId(2, 140));
    // The behavior is named by object id and stack name. It points at the group "bg" of this same
    // stack, and the round trip expects to find 1004 as the loaded button's parent script.
    EXPECT_TRUE(ok->SetBehaviorReference(1004, ZnNAME("Main")));
    stack->AddControl(background);
    stack->AddControl(ok);
    ZnCard* first = NewCard("one", 1002, {1004, 1005});
    // No font and only the size bit: a partly set text attribute must come back with just that
    // part set.
    EXPECT_TRUE(first->SetTextAttributes(nullptr, 0, 10, kZnObjectTextSizeSet));
    stack->AppendCard(first);
    stack->AppendCard(NewCard("two", 1003, {1004}));
    stack->AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "ding", 1006));
    stack->AppendVideoClip(NewChild(kZnStackFileTagVideoClip, kZnObjectTypeVideoClip, "intro", 1007));

    ZnStack* sub = NewStack("Sub");
    fixture::SetScript(sub, "on preOpenStack\nend preOpenStack\n");
    // 1002 is also the id of the main stack's first card. Each stack numbers its own objects, so
    // the two must not be confused on loading.
    sub->AppendCard(NewCard("inside", 1002));
    stack->AddSubstack(sub);
    // A substack with no card, control or script, so that an empty record following a filled one
    // is read as well.
    stack->AddSubstack(NewStack("Sub2"));
    return stack;
  }

  // The default set with a nested array, and a named set.
  static void AddProperties(ZnObject* object) {
    ZnPropertySet* set = nullptr;
    // A failed ASSERT leaves only this helper, which is why it returns void; the calling test runs
    // on and fails at its own property checks.
    ASSERT_TRUE(object->EnsurePropertySet(kZnEmptyName, true, &set));
    Held one(MakeString("1"));
    Held nested;
    ASSERT_TRUE(ZnArrayCreateMutable(nested.out()));
    Held two(MakeString("2"));
    ASSERT_TRUE(ZnArrayStoreValue(nested.get(), false, ZnNAME("x"), two.get()));
    ASSERT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("a"), one.get()));
    ASSERT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("nested"), nested.get()));
    Held tools(MakeName("Tools"));
    // The same pointer is reused: from here on it means the "Tools" set, so whatever belongs in
    // the default set has to be stored before this call.
    ASSERT_TRUE(object->EnsurePropertySet(tools.get(), false, &set));
    Held three(MakeString("3"));
    ASSERT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("t"), three.get()));
  }

  static std::string Property(ZnObject* object, const char* set_name, const char* key) {
    Held name(MakeName(set_name));
    ZnPropertySet* set = object->FindPropertySet(name.get(), false);
    ZnValueRef value = nullptr;
    // The null check has to come first, since the fetch reads through the set.
    if (set == nullptr ||
        !ZnArrayFetchValue(set->values, false, ZnNAME(key), &value))
      return "<none>";
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) {
      ZnValueRef inner = nullptr;
      return ZnArrayFetchValue(value, false, ZnNAME("x"), &inner) ? "[x=" + Text(inner) + "]" : "[]";
    }
    return Text(value);
  }
};

// ---- The bytes -------------------------------------------------------------------------

TEST_F(StackRecordTest, APlainStackAt7000And2400) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  // The part that both versions share. 02 1f is 543, the decorations checked below, and the final
  // 00 00 is the empty font table.
  const Bytes fields = Hex("00 00 00 00  00 00 00 00  02 1f  00 20 00 20 ff ff ff ff  00 00  00 00");
  // From 2700 the stack's record always has an extension block: an empty
  // stack record and no base part.
  Bytes at7000 = Concat({Hex("03 00 00 03 e9 00 01 'S' 01 20 08 40 00 00 00 00 00 10 00 00 00 00 01 00 01 00"),
                         Hex("00 00 00 04 00 00 00 00"), Bytes{ZnObjectRecordCheckByte(1001, 0x1200840)}, fields});
  // The check byte is computed from the id and the flags. Whoever changes 03 e9 or 01 20 08 40 in
  // the expected bytes must change the two arguments of that call as well.
  EXPECT_EQ(SaveStack(*stack, 7000), at7000);
  // At 2400 the name's length is 2 because it counts the NUL, which moves the flags from offset 8
  // to 9. Neither the extension block nor the check byte stands before the shared fields.
  Bytes at2400 =
      Concat({Hex("03 00 00 03 e9 00 02 'S' 00 01 20 08 40 00 00 00 00 00 00 00 00 00 00 01 00 01 00"), fields});
  EXPECT_EQ(SaveStack(*stack, 2400), at2400);
  std::unique_ptr<ZnStack> back = LoadStack(at7000, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Name(back.get()), "S");
  EXPECT_EQ(back->GetId(), 1001u);
  EXPECT_EQ(back->GetFlags(), 0x1200840u);
  EXPECT_EQ(back->GetDecorations(), 543);
  EXPECT_EQ(back->GetCards(), nullptr);
}

// ---- Round trips ---------------------------------------------------------------------

TEST_F(StackRecordTest, AFullStackSavesAndLoadsByteForByteAtEveryVersion) {
  // This is a global that another test could have left true. Clearing it before the stack is built
  // makes the last check of this test speak for this test alone.
  Znbehaviorreferenced = false;
  std::unique_ptr<ZnStack> stack = FullStack();
  for (uint32_t version : kVersions) {
    Bytes saved = SaveStack(*stack, version);
    std::unique_ptr<ZnStack> back = LoadStack(saved, version);
    ASSERT_NE(back, nullptr) << version;
    // Equal bytes are not enough: an item that saving leaves out would be missing from both files
    // and they would still match. That is why the items are also checked one by one below.
    EXPECT_EQ(SaveStack(*back, version), saved) << version;

    EXPECT_EQ(Name(back.get()), "Main");
    EXPECT_EQ(AsciiText(back->GetScript()), "on openStack\n  put 1\nend openStack\n");
    // AsciiText shows the byte 0xe9 as "?", so this proves the label's length and its ASCII
    // letters; the comparison of the bytes covers the character itself.
    EXPECT_EQ(Text(back->GetLabel()), "H?llo") << version;
    EXPECT_EQ(back->GetIcon(), 77u);
    EXPECT_EQ(back->GetDecorations(), 543 | 0x20);
    EXPECT_EQ(back->GetWindowShape(), 99u);
    uint16_t limits[4];
    back->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    EXPECT_EQ(limits[2], 2000);
    EXPECT_EQ(Text(back->GetExternals()), "lib1\nlib2");
    Held files;
    ASSERT_TRUE(back->GetStackFilesText(files.out()));
    EXPECT_EQ(Text(files.get()), "Lib,libs/lib.zn\nOther,/abs/o.zn");
    EXPECT_EQ(Text(ZnNameGetString(back->GetMenuBar())), "Menu");
    ASSERT_NE(back->GetLinkColors(), nullptr);
    EXPECT_EQ(Text(back->GetLinkColors()->link_name), "mylink");
    EXPECT_EQ(back->GetLinkColors()->hilite_name, nullptr);
    EXPECT_EQ(back->GetLinkColors()->visited.red, 0x5151);
    EXPECT_FALSE(back->GetLinkColors()->underline);
    EXPECT_EQ(Property(back.get(), "", "a"), "1") << version;
    EXPECT_EQ(Property(back.get(), "", "nested"), "[x=2]") << version;
    EXPECT_EQ(Property(back.get(), "Tools", "t"), "3") << version;
    // The stack's text attributes come from its font table.
    ASSERT_NE(back->GetTextAttributes(), nullptr);
    EXPECT_EQ(Text(ZnNameGetString(back->GetTextAttributes()->font_name)), "Arial");
    EXPECT_EQ(back->GetTextAttributes()->size, 12);
    EXPECT_EQ(back->GetFlags() & kZnObjectFlagTextAttributesSaved, 0u);

    EXPECT_EQ(Names(back->GetCards()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Name(back->GetCurrentCard()), "one");
    auto* first = static_cast<ZnCard*>(back->GetCards());
    // Must hold before the next line, which follows the first pointer to the second.
    ASSERT_EQ(first->CountPointers(), 2u);
    EXPECT_EQ(first->GetPointers()->NextPointer()->GetId(), 1005u);
    // The card keeps the size bit only: it must not pick up the font that the stack's own
    // attributes carry.
    EXPECT_EQ(first->GetTextAttributeFlags() & kZnObjectTextAttributesSet, kZnObjectTextSizeSet);
    EXPECT_EQ(first->GetTextAttributes()->size, 10);
    EXPECT_EQ(Names(back->GetControls()), (std::vector<std::string>{"bg", "ok"}));
    ZnObject* ok = back->FindControlById(kZnObjectTypeButton, 1005, false);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetParent(), back.get());
    EXPECT_EQ(ok->GetParentScript()->GetId(), 1004u);
    // Starts at 0 so that 140 can only come from the call.
    uint32_t pattern = 0;
    EXPECT_TRUE(ok->GetPatternId(2, &pattern));
    EXPECT_EQ(pattern, 140u);
    EXPECT_EQ(Names(back->GetAudioClips()), (std::vector<std::string>{"ding"}));
    EXPECT_EQ(Names(back->GetVideoClips()), (std::vector<std::string>{"intro"}));
    EXPECT_EQ(Names(back->GetSubstacks()), (std::vector<std::string>{"Sub", "Sub2"}));
    ZnStack* sub = back->GetSubstacks();
    EXPECT_EQ(sub->GetParent(), back.get());
    EXPECT_TRUE(sub->IsSubstack());
    EXPECT_EQ(Names(sub->GetCards()), (std::vector<std::string>{"inside"}));
    EXPECT_EQ(AsciiText(sub->GetScript()), "on preOpenStack\nend preOpenStack\n");
  }
  EXPECT_TRUE(Znbehaviorreferenced);
}

TEST_F(StackRecordTest, ALoadedFileSavesBackAsItWasRead) {
  // Written once, read, written and read again: the second file is the first.
  std::unique_ptr<ZnStack> stack = FullStack();
  // Differs from the round trip above in that the reference file is written by a stack that was
  // itself loaded. Whatever a first read changes must then stay as it is on the second.
  for (uint32_t version : {7000u, 8100u}) {
    std::unique_ptr<ZnStack> once = LoadStack(SaveStack(*stack, version), version);
    ASSERT_NE(once, nullptr);
    Bytes first = SaveStack(*once, version);
    std::unique_ptr<ZnStack> twice = LoadStack(first, version);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(SaveStack(*twice, version), first) << version;
  }
}

TEST_F(StackRecordTest, PropertySetsBefore7000TravelInThreePlaces) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  AddProperties(stack.get());
  Bytes bytes = SaveStack(*stack, 5500);
  // The named set follows the stack's items as a tag 24 record.
  const Bytes tools = Hex("18 00 06 'Tools' 00");
  // 0x18 is the tag 24, and the length 6 counts the five letters of "Tools" and the NUL. Only the
  // head of the record is searched for; its contents are covered by the load below.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), tools.begin(), tools.end()), bytes.end());
  // The nested array sits in the extension block at position 1.
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 5500);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Property(back.get(), "", "nested"), "[x=2]");
  ZnPropertySet* sets = back->GetPropertySets();
  ASSERT_NE(sets, nullptr);
  // The order of the list matters: the default set, whose name is empty, comes first and the named
  // set follows it.
  EXPECT_TRUE(ZnNameIsEmpty(sets->name));
  ASSERT_NE(sets->next, nullptr);
  EXPECT_EQ(Text(ZnNameGetString(sets->next->name)), "Tools");
  EXPECT_EQ(sets->next->next, nullptr);
  // An object without sets writes none.
  std::unique_ptr<ZnStack> bare(NewStack("S"));
  Bytes plain = SaveStack(*bare, 5500);
  std::unique_ptr<ZnStack> plain_back = LoadStack(plain, 5500);
  ASSERT_NE(plain_back, nullptr);
  EXPECT_EQ(plain_back->GetPropertySets(), nullptr);
}

// A stack and its card that hold, behind the default set, a further set
// with the empty name and a named set keep all three through a file
// before 7000, and the file saves back as it was read.
TEST_F(StackRecordTest, EverySetOfTheStackAndItsCardsComesBackBefore7000) {
  for (uint32_t version : {2400u, 2700u, 5500u}) {
    std::unique_ptr<ZnStack> stack(NewStack("S"));
    ZnCard* card = NewCard("one", 1002);
    stack->AppendCard(card);
    // Each pass builds a fresh list, so the stack and the card do not share one. The casts give
    // both elements one type, which a braced list in a range-for needs.
    for (ZnObject* object : {static_cast<ZnObject*>(stack.get()), static_cast<ZnObject*>(card)}) {
      ZnPropertySet* list = NewPropertySet("", {{"a", "1"}});
      // Two sets now have the empty name, and a lookup by name cannot tell them apart. The test
      // therefore compares the text of the whole list instead of calling Property.
      list->next = NewPropertySet("", {{"", "second"}}, true);
      list->next->next = NewPropertySet("Tools", {{"t", "3"}});
      object->ReplacePropertySets(list);
    }
    const std::string sets = PropertySetsText(*stack);
    ASSERT_EQ(PropertySetsText(*card), sets);
    Bytes bytes = SaveStack(*stack, version);
    std::unique_ptr<ZnStack> back = LoadStack(bytes, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(PropertySetsText(*back), sets) << version;
    ASSERT_NE(back->GetCards(), nullptr);
    EXPECT_EQ(PropertySetsText(*back->GetCards()), sets) << version;
    EXPECT_EQ(SaveStack(*back, version), bytes) << version;
  }
}

// ---- Edge cases ---------------------------------------------------------------------

TEST_F(StackRecordTest, TheSavedHeightIncludesTheVerticalScroll) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  stack->SetRect({0, 0, 400, 300});
  // The file gets 300 + 20 = 320 as its height, while the stack being saved keeps 300: the scroll
  // is added to what is written and not to the stack.
  stack->SetVerticalScroll(20);
  std::unique_ptr<ZnStack> back = LoadStack(SaveStack(*stack, 7000), 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetRect().height, 320);
  EXPECT_EQ(stack->GetRect().height, 300);
  // The rect as loaded is also the saved rect.
  EXPECT_EQ(back->GetSavedRect().height, 320);
}

TEST_F(StackRecordTest, AFullScreenStackSavesItsEarlierRect) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  stack->SetRect({0, 0, 1280, 1024});
  stack->SetSavedRect({10, 20, 400, 300});
  // With this flag the save takes the rect from SetSavedRect, 400 wide at 10, 20, in place of the
  // current one of 1280 by 1024. The stack in memory must keep the current rect afterwards.
  stack->ChangeStackExtraFlags(true, kZnStackExtraFullScreen);
  std::unique_ptr<ZnStack> back = LoadStack(SaveStack(*stack, 7000), 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetRect().x, 10);
  EXPECT_EQ(back->GetRect().width, 400);
  EXPECT_EQ(stack->GetRect().width, 1280);
  EXPECT_EQ(stack->GetRect().height, 1024);
}

TEST_F(StackRecordTest, TheOldMaximaOf1280By1024ReadAsNoLimit) {
  struct Row {
    uint16_t width, height, read_width, read_height;
  };
  // Only the exact pair counts. 1280 by 1024 reads as 65535 for both, but 1280 by 1000 and the
  // swapped 1024 by 1280 come back unchanged, so neither number may be replaced by itself.
  for (const Row& row : {Row{1280, 1024, 65535, 65535}, Row{1280, 1000, 1280, 1000}, Row{1024, 1280, 1024, 1280}}) {
    std::unique_ptr<ZnStack> stack(NewStack("S"));
    stack->SetSizeLimits(32, 32, row.width, row.height);
    std::unique_ptr<ZnStack> back = LoadStack(SaveStack(*stack, 2700), 2700);
    ASSERT_NE(back, nullptr);
    uint16_t min_width, min_height, max_width, max_height;
    back->GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
    EXPECT_EQ(max_width, row.read_width) << row.width << "x" << row.height;
    EXPECT_EQ(max_height, row.read_height) << row.width << "x" << row.height;
  }
  // A stack that is not resizable saves no limits.
  std::unique_ptr<ZnStack> fixed(NewStack("S"));
  fixed->SetFlagBits(false, kZnStackFlagResizable);
  // None of these values is 65535, so finding 65535 after the load shows that the limits were left
  // out and the default was used.
  fixed->SetSizeLimits(1, 2, 3, 4);
  std::unique_ptr<ZnStack> back = LoadStack(SaveStack(*fixed, 7000), 7000);
  ASSERT_NE(back, nullptr);
  uint16_t limits[4];
  back->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  EXPECT_EQ(limits[3], 65535);
}

TEST_F(StackRecordTest, SavesSetTheFlagBitsTheirVersionAndContentsNeed) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  // Both bits start out opposite to what the save should give: the legacy bit is off, so finding
  // it in the file proves that the save put it there, and the other is on, so its clearing can be
  // seen.
  stack->SetFlagBits(false, kZnStackFlagLegacy);
  stack->SetFlagBits(true, kZnStackFlagClearedBySave);
  // Before 2700 the written flags have 0x40; the stack keeps its own.
  Bytes old = SaveStack(*stack, 2400);
  EXPECT_EQ(ReadUInt32(old, FlagsOffset(2400)) & kZnStackFlagLegacy, kZnStackFlagLegacy);
  EXPECT_EQ(stack->GetFlags() & kZnStackFlagLegacy, 0u);
  EXPECT_EQ(stack->GetFlags() & kZnStackFlagClearedBySave, 0u);
  // Saving at 7000 after 2400 also shows that the older save left no legacy bit behind in the
  // stack.
  Bytes current = SaveStack(*stack, 7000);
  EXPECT_EQ(ReadUInt32(current, FlagsOffset(7000)) & kZnStackFlagLegacy, 0u);
  // Reading a file before 2700 gives the stack 0x40.
  std::unique_ptr<ZnStack> back = LoadStack(old, 2400);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->GetFlags() & kZnStackFlagLegacy, 0u);
  // An empty label writes no label; a label sets its bit.
  Held empty(MakeString(""));
  stack->SetLabel(empty.get());
  // The bytes are dropped on purpose. The save is made for its effect on the stack, whose label
  // flag it brings into line with the label.
  SaveStack(*stack, 7000);
  EXPECT_EQ(stack->GetFlags() & kZnStackFlagHasLabel, 0u);
  Held label(MakeString("L"));
  stack->SetLabel(label.get());
  SaveStack(*stack, 7000);
  EXPECT_NE(stack->GetFlags() & kZnStackFlagHasLabel, 0u);
}

TEST_F(StackRecordTest, FilesBefore2300KnowNoLinkColoursAndNoFlagsOfLaterVersions) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  Bytes bytes = SaveStack(*stack, 2200);
  const uint32_t later = uint32_t{kZnStackFlagHasLinkColors} | kZnObjectFlagThreeD | kZnStackFlagFormatForPrinting;
  // The bits are put into a finished file because it holds no data for them. A reader that
  // believed the link colour flag would take the following fields for colours and lose its place.
  PatchUInt32(bytes, FlagsOffset(2200), ReadUInt32(bytes, FlagsOffset(2200)) | later);
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 2200);
  ASSERT_NE(back, nullptr);
  // The legacy bit is masked in too: the save writes it for any version before 2700, and a 2400
  // file passes it on to the stack, yet a 2200 file must not.
  EXPECT_EQ(back->GetFlags() & (later | kZnStackFlagLegacy), 0u);
  EXPECT_EQ(back->GetLinkColors(), nullptr);
}

TEST_F(StackRecordTest, FilesOfThe1000SeriesHaveNoLabelAndNoDecorations) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  // With the flag off the save writes no decorations, so the file has the shape a reader of
  // version 1000 expects. The bit is patched back in below to show that it is ignored.
  stack->SetFlagBits(false, kZnStackFlagHasDecorations);
  Bytes bytes = SaveStack(*stack, 1000);
  // Such files hold no font table either: the last two bytes go.
  bytes.resize(bytes.size() - 2);
  PatchUInt32(bytes, FlagsOffset(1000),
              ReadUInt32(bytes, FlagsOffset(1000)) | kZnStackFlagHasLabel | kZnStackFlagHasDecorations);
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 1000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & (kZnStackFlagHasLabel | kZnStackFlagHasDecorations), 0u);
  EXPECT_EQ(back->GetLabel(), nullptr);
  EXPECT_EQ(back->GetDecorations(), 543);
}

TEST_F(StackRecordTest, StackFileLinesWithoutAPathAreDropped) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  // Only a missing path drops a line. "A," has an empty path and "B" has no comma, so both go;
  // ",d" has an empty name but a path and stays; "E,f,g" keeps its second comma. Three of the five
  // lines remain.
  Held text(MakeString("A,\nB\nC,c.zn\n,d\nE,f,g"));
  ASSERT_TRUE(stack->SetStackFiles(text.get()));
  EXPECT_EQ(stack->GetStackFileCount(), 3u);
  EXPECT_NE(stack->GetFlags() & kZnStackFlagHasStackFiles, 0u);
  Held kept;
  ASSERT_TRUE(stack->GetStackFilesText(kept.out()));
  EXPECT_EQ(Text(kept.get()), "C,c.zn\n,d\nE,f,g");
  Held none(MakeString("A,\nB"));
  ASSERT_TRUE(stack->SetStackFiles(none.get()));
  EXPECT_EQ(stack->GetStackFileCount(), 0u);
  EXPECT_EQ(stack->GetFlags() & kZnStackFlagHasStackFiles, 0u);
  // A file whose stack-files text keeps nothing reads as no stack files.
  Bytes bytes = SaveStack(*stack, 7000);
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & kZnStackFlagHasStackFiles, 0u);
}

TEST_F(StackRecordTest, AStackFromTheOtherPlatformIsMarkedAsSuch) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  Bytes bytes = SaveStack(*stack, 7000);
  // Turned on only after the save, so the bytes are written under the usual setting and the load
  // alone sees the foreign one.
  SwitchGuard foreign(Znforeigncharset, true);
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->GetState() & kZnStackStateMacCharset, 0u);
}

TEST_F(StackRecordTest, OnlyTag3ReadsAStackAndLoadAloneNever) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  Bytes bytes = SaveStack(*stack, 7000);
  // The first byte is left out because LoadFromTag gets the tag as an argument. The end tag is
  // added because reading the children needs a tag that stops it.
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Bytes{kZnStackFileTagEnd}}));
  ZnStack other;
  // All three calls use one handle, so their order is part of the test: the two that fail must
  // consume nothing, or the last would not find the start of the record.
  EXPECT_EQ(other.LoadFromTag(in.get(), 7000, kZnStackFileTagCard), kZnIOStatusError);
  EXPECT_EQ(other.Load(in.get(), 7000), kZnIOStatusError);
  EXPECT_EQ(other.LoadFromTag(in.get(), 7000, kZnStackFileTagStack), kZnIOStatusOk);
}

TEST_F(StackRecordTest, AChildThatCannotBeReadFailsTheLoadAndTheChildrenReadStay) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  stack->AppendCard(NewCard("one", 1002));
  stack->AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1003));
  Bytes bytes = SaveStack(*stack, 7000);
  // This switch is shared by all Child objects. No ASSERT stands between here and the reset, so a
  // failed check cannot leave it on for the tests that follow.
  Child::fail_loads = true;
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Bytes{kZnStackFileTagEnd}}));
  ZnStack back;
  EXPECT_EQ(back.LoadFromTag(in.get(), 7000, kZnStackFileTagStack), kZnIOStatusError);
  // The card comes before the button in the file, so it was already attached when the button
  // failed. The failed button itself must not appear among the controls.
  EXPECT_EQ(Names(back.GetCards()), (std::vector<std::string>{"one"}));
  EXPECT_EQ(back.GetControls(), nullptr);
  Child::fail_loads = false;
  // A child of a class that is not built yet (a field) cannot be passed
  // over.
  Bytes field = bytes;
  field.push_back(kZnStackFileTagField);
  int32_t status = kZnIOStatusOk;
  EXPECT_EQ(LoadStack(field, 7000, &status), nullptr);
  EXPECT_EQ(status, kZnIOStatusError);
  // Any other tag ends the children and stays for the next reader.
  Bytes ended = bytes;
  ended.push_back(kZnStackFileTagEnd);
  // Without one the read fails.
  ReadHandle cut(Bytes(bytes.begin() + 1, bytes.end()));
  ZnStack short_read;
  EXPECT_EQ(short_read.LoadFromTag(cut.get(), 7000, kZnStackFileTagStack), kZnIOStatusError);
  ReadHandle rest(Bytes(ended.begin() + 1, ended.end()));
  ZnStack read;
  EXPECT_EQ(read.LoadFromTag(rest.get(), 7000, kZnStackFileTagStack), kZnIOStatusOk);
  uint8_t next = 0xff;
  // Reading the end tag here shows that LoadFromTag looked at it without using it up.
  EXPECT_EQ(ZnIOReadUInt8(&next, rest.get()), kZnIOStatusOk);
  EXPECT_EQ(next, kZnStackFileTagEnd);
}

TEST_F(StackRecordTest, TheStackExtensionRecordMayCarryAWord) {
  std::unique_ptr<ZnStack> stack(NewStack("S"));
  Bytes bytes = SaveStack(*stack, 7000);
  // The block (length 4: an empty stack record) becomes a stack record with
  // bit 1 and a word, then the base part: nothing.
  const Bytes block = Hex("00 00 00 04 00 00 00 00");
  auto at = std::search(bytes.begin(), bytes.end(), block.begin(), block.end());
  ASSERT_NE(at, bytes.end());
  // The block's length grows from 4 to 8: four bytes for the head of the stack record and four for
  // the word 12 34 56 78. If the length did not match, the fields after the block would be read
  // from the wrong place.
  const Bytes with_word = Hex("00 00 00 08 00 00 04 01 12 34 56 78");
  // erase makes the old iterator invalid and returns the position that followed the removed bytes,
  // which is where the new block has to go.
  at = bytes.erase(at, at + static_cast<ptrdiff_t>(block.size()));
  bytes.insert(at, with_word.begin(), with_word.end());
  std::unique_ptr<ZnStack> back = LoadStack(bytes, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Name(back.get()), "S");
}

// ---- Shared groups ---------------------------------------------------------------------

TEST_F(StackRecordTest, GroupsOnNoCardOrOnSeveralCardsAreShared) {
  const uint32_t kShared = 0x40000000;
  auto stack = std::make_unique<ZnStack>();
  // The names tell where each group is placed: 1010 on no card, 1011 on both, 1012 on the first
  // only, 1013 two times on the second. The last shows that cards are counted, not pointers. The
  // button 1020 is on both cards but is no group, so it stays unmarked.
  const char* names[] = {"none", "two", "one", "twice"};
  for (uint32_t i = 0; i < 4; ++i)
    stack->AddControl(NewGroup(names[i], 1010 + i));
  stack->AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "button", 1020));
  stack->AppendCard(NewCard("a", 1002, {1011, 1012, 1020}));
  stack->AppendCard(NewCard("b", 1003, {1011, 1013, 1013, 1020}));
  ZnStackMarkSharedGroups(stack.get());
  std::vector<std::string> shared;
  ZnObject* control = stack->GetControls();
  // The controls form a ring, so the walk ends on coming back to the first one. The condition is
  // tested last because it would already be met at the start.
  do {
    if ((control->GetFlags() & kShared) != 0) shared.push_back(Name(control));
    control = static_cast<ZnObject*>(control->Next());
  } while (control != stack->GetControls());
  EXPECT_EQ(shared, (std::vector<std::string>{"none", "two"}));

  // Without cards nothing is marked.
  auto bare = std::make_unique<ZnStack>();
  bare->AddControl(NewGroup("alone", 1010));
  ZnStackMarkSharedGroups(bare.get());
  EXPECT_EQ(bare->GetControls()->GetFlags() & kShared, 0u);

  // A substack read from a file is marked as it is read.
  auto main = std::unique_ptr<ZnStack>(NewStack("M"));
  // Its group lies on no card, and nothing here marks it before the save, so the bit found after
  // the load comes from the way through the file.
  ZnStack* sub = NewStack("U");
  sub->AddControl(NewGroup("loose", 1010));
  sub->AppendCard(NewCard("c", 1002));
  main->AddSubstack(sub);
  std::unique_ptr<ZnStack> back = LoadStack(SaveStack(*main, 7000), 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->GetSubstacks()->GetControls()->GetFlags() & kShared, 0u);
}

}  // namespace
