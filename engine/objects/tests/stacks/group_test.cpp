// The group: its defaults and copies, its record (the save offset under a
// scroll, label, margins, children box, clipping, scrollbars, nesting and
// the edge cases of reading), its children, searches and counts, deletion
// and placing copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards_test_support.h"
#include "objects/deletion_pool.h"

namespace {

using cards_test::Field;
using cards_test::LoggingScript;
using cards_test::SaveRecord;
using stacks_test::Child;
using stacks_test::Name;
using stacks_test::Names;
using stacks_test::NewChild;
using stacks_test::NewGroup;

// A test double that is saved under the button tag. The default rectangle is for tests that do not
// look at places or sizes.
Child* NewButton(const char* name, uint32_t id, ZnRectangle rect = {0, 0, 10, 10}) {
  Child* button = NewChild(kZnStackFileTagButton, kZnObjectTypeButton, name, id);
  button->SetRect(rect);
  return button;
}

// The group record read back (the tag byte first); null when the read
// fails. The byte after the record must be the one given.
std::unique_ptr<ZnGroup> Reload(const Bytes& bytes, uint32_t version, int32_t* r_status = nullptr) {
  // The extra 00 is a guard behind the record. It shows whether the group stopped reading exactly
  // where its record ends.
  ReadHandle in(Concat({bytes, Hex("00")}));
  uint8_t tag = 0;
  auto group = std::make_unique<ZnGroup>();
  int32_t status = ZnIOReadUInt8(&tag, in.get());
  // Load expects the tag to have been read already, as it is when a reader picks the class by tag.
  // Another tag gives 2 and the group is not read.
  if (status == kZnIOStatusOk) status = tag == kZnStackFileTagGroup ? group->Load(in.get(), version) : 2;
  uint8_t next = 0xff;
  if (status == kZnIOStatusOk) status = ZnIOReadUInt8(&next, in.get());
  // A group that read too little leaves a byte other than the guard or more bytes behind it; one
  // that read too much finds no guard. Either way the reload counts as failed.
  if (status == kZnIOStatusOk && (next != 0 || !in.AtEnd())) status = kZnIOStatusError;
  if (r_status != nullptr) *r_status = status;
  return status == kZnIOStatusOk ? std::move(group) : nullptr;
}

// Saves, reads back and saves again, and expects the same bytes both times. This suits groups that
// reading leaves as they are; tests in which reading drops a flag use Reload instead. The result
// may be null, so callers check it before use.
std::unique_ptr<ZnGroup> RoundTrip(ZnGroup& group, uint32_t version) {
  Bytes saved = SaveRecord(group, version);
  std::unique_ptr<ZnGroup> back = Reload(saved, version);
  EXPECT_NE(back, nullptr) << version;
  if (back != nullptr) {
    EXPECT_EQ(SaveRecord(*back, version), saved) << version;
  }
  return back;
}

class GroupTest : public cards_test::CardsTest {};

// ---- Defaults and copies -----------------------------------------------------------------

TEST_F(GroupTest, ANewGroup) {
  ZnGroup group;
  EXPECT_EQ(group.GetType(), kZnObjectTypeGroup);
  EXPECT_STREQ(group.GetTypeName(), "group");
  EXPECT_EQ(group.GetFlags(), 0x900u | kZnGroupFlagTraversalOn | kZnGroupFlagRadioBehavior |
                                  kZnGroupFlagNotBackground);
  // Follows from the flags above: the "not background" bit is part of the default, so a group has
  // to be turned into a background on purpose.
  EXPECT_FALSE(group.IsBackground());
  EXPECT_FALSE(group.IsShared());
  EXPECT_EQ(group.GetLeftMargin(), 4);
  EXPECT_EQ(group.GetBottomMargin(), 4);
  EXPECT_EQ(group.GetScrollbarWidth(), 20);
  // Stays at -1 until a layer has been noted for the group.
  EXPECT_EQ(group.GetLayerNumber(), -1);
  EXPECT_EQ(group.GetLabel(), nullptr);
  EXPECT_EQ(group.GetChildren(), nullptr);
  EXPECT_EQ(group.GetChildrenBox().width, 0);
  // A new control has no place yet and the default size.
  EXPECT_EQ(group.GetRect().x, -1);
  EXPECT_EQ(group.GetRect().width, 128);
  EXPECT_EQ(group.GetRect().height, 32);
}

TEST_F(GroupTest, ACopyCopiesTheChildrenAndTheOwnScrollbars) {
  ZnGroup source;
  source.SetId(1010);
  source.SetScroll(3, 4);
  Held label(MakeString("Title"));
  source.SetLabel(label.get());
  // Two bits are set so that the copy can show the difference: clipping is copied, while the
  // update lock stays with the source.
  source.SetGroupBits(true, kZnGroupBitClipsToRect | kZnGroupBitLockUpdates);
  source.AppendChild(NewButton("a", 1011));
  ZnGroup* nested = NewGroup("n", 1012);
  nested->AppendChild(NewButton("b", 1013));
  source.AppendChild(nested);
  // With keep_ids the members keep 1011 and 1013, at both levels; without it they get 0, which
  // means that an id is still to be given. The copy itself has id 0 in both cases.
  for (bool keep_ids : {false, true}) {
    SCOPED_TRACE(keep_ids);
    ZnGroup copy(source, keep_ids);
    EXPECT_EQ(Names(copy.GetChildren()), (std::vector<std::string>{"a", "n"}));
    // The children must be new objects with the copy as their parent. Sharing them would leave two
    // groups owning the same controls.
    EXPECT_NE(copy.GetChildren(), source.GetChildren());
    EXPECT_EQ(copy.GetChildren()->GetParent(), &copy);
    auto* copied_nested = ZnGroup::From(static_cast<ZnObject*>(copy.GetChildren()->Next()));
    ASSERT_NE(copied_nested, nullptr);
    EXPECT_EQ(Names(copied_nested->GetChildren()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(copy.GetChildren()->GetId(), keep_ids ? 1011u : 0u);
    EXPECT_EQ(copied_nested->GetChildren()->GetId(), keep_ids ? 1013u : 0u);
    EXPECT_EQ(copy.GetId(), 0u);
    EXPECT_EQ(copy.GetHScroll(), 3);
    EXPECT_EQ(AsciiText(copy.GetLabel()), "Title");
    EXPECT_EQ(copy.GetGroupBits(), kZnGroupBitClipsToRect);
  }
}

// ---- The record ----------------------------------------------------------------------------

TEST_F(GroupTest, AScrolledGroupSavesItsChildrenAtTheirUnscrolledPlaces) {
  ZnGroup outer;
  outer.SetRect({0, 0, 200, 200});
  // Scrolling by (30, 40) means that members are shown that much further left and up than their
  // unscrolled places. Saving adds the scroll back: "a" at (10, 20) is stored at (40, 60), and the
  // children box at (5, 6) is stored at (35, 46) with its size unchanged.
  outer.SetScroll(30, 40);
  outer.AppendChild(NewButton("a", 1011, {10, 20, 5, 5}));
  outer.SetChildrenBox({5, 6, 100, 50});
  outer.SetFlagBits(true, kZnGroupFlagBoundsLocked);
  ZnGroup* inner = NewGroup("inner", 1012);
  inner->SetRect({50, 60, 40, 40});
  // The inner group moves by the outer scroll alone, from (50, 60) to (80, 100). Its member gets
  // both scrolls: 70 + 30 + 1 = 101 and 80 + 40 + 2 = 122.
  inner->SetScroll(1, 2);
  inner->AppendChild(NewButton("b", 1013, {70, 80, 5, 5}));
  outer.AppendChild(inner);
  Bytes saved = SaveRecord(outer, 8100);
  // The offset is shared by nested saves and grows with each level. Back at zero, it shows that
  // each group took off what it had added; a remainder would shift whatever is saved next.
  EXPECT_EQ(Znsaveoffset.x, 0);
  EXPECT_EQ(Znsaveoffset.y, 0);
  std::unique_ptr<ZnGroup> back = Reload(saved, 8100);
  ASSERT_NE(back, nullptr);
  // The scroll itself is not kept, so the group comes back unscrolled and its members' stored
  // places are right as they are.
  EXPECT_EQ(back->GetHScroll(), 0);
  EXPECT_EQ(back->GetVScroll(), 0);
  EXPECT_EQ(back->GetRect().x, 0);
  EXPECT_EQ(back->GetChildren()->GetRect().x, 40);
  EXPECT_EQ(back->GetChildren()->GetRect().y, 60);
  EXPECT_EQ(back->GetChildrenBox().x, 35);
  EXPECT_EQ(back->GetChildrenBox().y, 46);
  EXPECT_EQ(back->GetChildrenBox().width, 100);
  auto* read_inner = ZnGroup::From(static_cast<ZnObject*>(back->GetChildren()->Next()));
  ASSERT_NE(read_inner, nullptr);
  EXPECT_EQ(read_inner->GetRect().x, 80);
  EXPECT_EQ(read_inner->GetRect().y, 100);
  // The inner child has both scrolls added.
  EXPECT_EQ(read_inner->GetChildren()->GetRect().x, 101);
  EXPECT_EQ(read_inner->GetChildren()->GetRect().y, 122);
}

TEST_F(GroupTest, TheLabelInEveryForm) {
  ZnGroup group;
  // One letter that native text can hold and one that it cannot, so the loss shows up in a single
  // character.
  Held label(MakeUnicodeString(u"H\u00e9llo \u03a9"));
  group.SetLabel(static_cast<ZnStringRef>(label.get()));
  group.SetFlagBits(true, kZnGroupFlagHasLabel);
  struct Row {
    uint32_t version;
    bool unicode;
    std::u16string read;
  };
  // Native text loses the Omega; UTF-8 and UTF-16 keep it.
  const Row rows[] = {{2400, false, u"H\u00e9llo ?"},      {6000, false, u"H\u00e9llo ?"},
                      {5500, true, u"H\u00e9llo \u03a9"}, {7000, false, u"H\u00e9llo \u03a9"},
                      {8100, true, u"H\u00e9llo \u03a9"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.version) + (row.unicode ? " unicode" : ""));
    // Before version 7000 the object's Unicode mark decides between native text and UTF-16: 6000
    // without it loses the Omega, 5500 with it does not. From 7000 on the label survives without
    // the mark.
    group.SetTextAttributeFlagBits(row.unicode, kZnObjectTextUnicode);
    Bytes saved = SaveRecord(group, row.version);
    // The steps of Reload are written out here because the mark has to be set on the group before
    // Load; Reload makes its group itself.
    ZnGroup back;
    ReadHandle in(Concat({saved, Hex("00")}));
    uint8_t tag = 0;
    ASSERT_EQ(ZnIOReadUInt8(&tag, in.get()), kZnIOStatusOk);
    // The Unicode mark goes with the font: a group takes it from its parent.
    if (row.unicode) back.SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
    ASSERT_EQ(back.Load(in.get(), row.version), kZnIOStatusOk);
    ASSERT_NE(back.GetLabel(), nullptr);
    std::u16string units;
    // Compares the label unit by unit, so a wrong encoding shows as wrong characters and not
    // merely as a different length.
    for (uint32_t i = 0; i < ZnStringGetLength(back.GetLabel()); ++i)
      units += static_cast<char16_t>(ZnStringGetCharAtIndex(back.GetLabel(), i));
    EXPECT_EQ(units, row.read);
  }
  // Without the flag no label is written.
  ZnGroup unflagged;
  unflagged.SetLabel(static_cast<ZnStringRef>(label.get()));
  std::unique_ptr<ZnGroup> back = RoundTrip(unflagged, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLabel(), nullptr);
}

TEST_F(GroupTest, MarginsAreStoredOnlyWhenTheyDifferFromTheDefault) {
  ZnGroup group;
  // Any margin other than 4 switches on the flag that makes Save write the margins. Setting all of
  // them back to 4 switches it off again, as checked below.
  group.SetLeftMargin(1);
  // A negative margin, to show that the sign survives the record.
  group.SetTopMargin(-3);
  EXPECT_NE(group.GetFlags() & kZnGroupFlagMarginsSaved, 0u);
  std::unique_ptr<ZnGroup> back = RoundTrip(group, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLeftMargin(), 1);
  EXPECT_EQ(back->GetTopMargin(), -3);
  EXPECT_EQ(back->GetRightMargin(), 4);
  group.SetMargins(4);
  EXPECT_EQ(group.GetFlags() & kZnGroupFlagMarginsSaved, 0u);
  // A file that stores 4, 4, 4, 4 reads as the default.
  group.SetFlagBits(true, kZnGroupFlagMarginsSaved);
  // Reload and not RoundTrip: reading clears the flag that was forced on, so a second save would
  // leave the margins out and differ from the first.
  back = Reload(SaveRecord(group, 7000), 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & kZnGroupFlagMarginsSaved, 0u);
}

TEST_F(GroupTest, AGroupThatClipsToItsRectSaysSoInItsExtensionBlock) {
  ZnGroup plain;
  ZnGroup clipping;
  clipping.SetGroupBits(true, kZnGroupBitClipsToRect);
  // The block that clipping forces: its length, then the group's own
  // record (tag 1, length 0) and nothing of the base.
  const Bytes block = Hex("00 00 00 04  00 00 00 01");
  Bytes with = SaveRecord(clipping, 7000);
  EXPECT_NE(std::search(with.begin(), with.end(), block.begin(), block.end()), with.end());
  // The two groups differ in the clipping bit alone, so a difference of exactly the block's size
  // means that the plain group writes no extension block at all.
  EXPECT_EQ(SaveRecord(plain, 7000).size() + block.size(), with.size());
  for (uint32_t version : {2700u, 7000u}) {
    std::unique_ptr<ZnGroup> back = RoundTrip(clipping, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGroupBits(), kZnGroupBitClipsToRect);
    back = RoundTrip(plain, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGroupBits(), 0);
  }
}

TEST_F(GroupTest, AGroupOfTheFirstFormatThatOnlyFramesItsChildrenLosesTheFrame) {
  ZnGroup group;
  group.SetFlagBits(true, kZnGroupFlagShowBorder | kZnGroupFlagOpaque);
  // Exactly the box around the visible buttons: "a" covers 10 to 30 both ways, "b" 40 to 60 across
  // and 30 to 50 down, which together make 50 by 40 at (10, 10).
  group.SetRect({10, 10, 50, 40});
  group.AppendChild(NewButton("a", 1011, {10, 10, 20, 20}));
  group.AppendChild(NewButton("b", 1012, {40, 30, 20, 20}));
  Child* hidden = NewButton("hidden", 1013, {0, 0, 100, 100});
  // Were it counted, this button would stretch the box to start at 0 and reach 100, and the frame
  // would stay. Losing the frame thus proves that hidden members are ignored.
  hidden->SetFlagBits(false, kZnObjectFlagVisible);
  group.AppendChild(hidden);
  const uint32_t kFrame = kZnGroupFlagShowBorder | kZnGroupFlagOpaque;
  std::unique_ptr<ZnGroup> back = Reload(SaveRecord(group, 1000), 1000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & kFrame, 0u);
  // The same group one format later keeps its frame, so the rule is tied to the version and not to
  // the shape alone.
  back = Reload(SaveRecord(group, 1100), 1100);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & kFrame, kFrame);
  // One pixel wider than its members, the group no longer just frames them, and the frame survives
  // even in the first format.
  group.SetRect({10, 10, 51, 40});
  back = Reload(SaveRecord(group, 1000), 1000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFlags() & kFrame, kFrame);
}

TEST_F(GroupTest, TheFirstScrollbarRecordsBecomeTheGroupsOwnScrollbars) {
  auto scrollbar = [](const char* name, uint32_t id, uint16_t width) {
    Child* made = NewChild(kZnStackFileTagScrollbar, kZnObjectTypeScrollbar, name, id);
    made->SetRect({0, 0, width, 16});
    return made;
  };
  ZnGroup group;
  // The vertical flag tells the reader to take one scrollbar for the group itself. Being disabled
  // is passed on to that scrollbar, as checked below.
  group.SetFlagBits(true, uint32_t{kZnGroupFlagVScrollbar} | kZnObjectFlagDisabled);
  // All three are ordinary children when they are saved. On reading, "v" comes first and becomes
  // the group's own; the two others stay children.
  for (uint32_t i = 0; i < 3; ++i) group.AppendChild(scrollbar(i == 0 ? "v" : "other", 1011 + i, 17));
  std::unique_ptr<ZnGroup> back = Reload(SaveRecord(group, 7000), 7000);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->GetVScrollbar(), nullptr);
  EXPECT_EQ(Name(back->GetVScrollbar()), "v");
  EXPECT_EQ(back->GetHScrollbar(), nullptr);
  EXPECT_EQ(Names(back->GetChildren()), (std::vector<std::string>{"other", "other"}));
  // Taken from the scrollbar that was read, which is 17 wide, in place of the default 20.
  EXPECT_EQ(back->GetScrollbarWidth(), 17);
  EXPECT_NE(back->GetVScrollbar()->GetState() & kZnObjectStateNoMessages, 0u);
  EXPECT_TRUE(back->GetVScrollbar()->IsDisabled());
  EXPECT_EQ(back->GetVScrollbar()->GetParent(), back.get());
  // Written back, the own scrollbar comes first.
  Bytes again = SaveRecord(*back, 7000);
  // From here on reading and saving must be stable: the own scrollbar is written where the next
  // reader looks for it, so nothing changes places.
  std::unique_ptr<ZnGroup> twice = Reload(again, 7000);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(SaveRecord(*twice, 7000), again);
  // With both flags the second is the horizontal one; copies keep them,
  // deaf to messages.
  group.SetFlagBits(true, kZnGroupFlagHScrollbar);
  back = Reload(SaveRecord(group, 7000), 7000);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->GetHScrollbar(), nullptr);
  EXPECT_EQ(Names(back->GetChildren()), (std::vector<std::string>{"other"}));
  // The copy gets scrollbars of its own, with itself as their parent, rather than pointers to
  // those of the source.
  ZnGroup copy(*back, true);
  ASSERT_NE(copy.GetHScrollbar(), nullptr);
  EXPECT_NE(copy.GetHScrollbar(), back->GetHScrollbar());
  EXPECT_EQ(copy.GetHScrollbar()->GetParent(), &copy);
  EXPECT_NE(copy.GetHScrollbar()->GetState() & kZnObjectStateNoMessages, 0u);
  // Opening takes the width from the horizontal scrollbar's height, then
  // the vertical one's width.
  copy.GetHScrollbar()->SetRect({0, 0, 100, 15});
  copy.GetVScrollbar()->SetRect({0, 0, 19, 100});
  copy.Open();
  // The vertical scrollbar is looked at last, so its width of 19 replaces the 15 taken from the
  // horizontal one's height.
  EXPECT_EQ(copy.GetScrollbarWidth(), 19);
  EXPECT_TRUE(copy.GetHScrollbar()->IsOpen());
  copy.Close();
  EXPECT_FALSE(copy.GetVScrollbar()->IsOpen());
}

TEST_F(GroupTest, NestedGroupsAreNeverBackgroundsAndBackgroundsAreAlwaysShared) {
  ZnGroup outer;
  // Both groups claim to be backgrounds in the file. Reading settles it by position: the outer one
  // also becomes shared though its flag was not set, while the nested one loses both marks though
  // "shared" was set on it.
  outer.SetFlagBits(false, kZnGroupFlagNotBackground);
  ZnGroup* nested = NewGroup("n", 1011);
  nested->SetFlagBits(false, kZnGroupFlagNotBackground);
  nested->SetFlagBits(true, kZnGroupFlagShared);
  outer.AppendChild(nested);
  std::unique_ptr<ZnGroup> back = Reload(SaveRecord(outer, 7000), 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsBackground());
  EXPECT_TRUE(back->IsShared());
  auto* read_nested = ZnGroup::From(back->GetChildren());
  ASSERT_NE(read_nested, nullptr);
  EXPECT_FALSE(read_nested->IsBackground());
  EXPECT_FALSE(read_nested->IsShared());
  EXPECT_EQ(read_nested->GetParent(), back.get());
}

TEST_F(GroupTest, TheEdgesOfReading) {
  ZnGroup group;
  group.AppendChild(new Field);
  group.AppendChild(NewButton("b", 1012));
  Bytes saved = SaveRecord(group, 7000);
  // Without its end tag the group ends at the first tag it does not know,
  // which stays for the reader around it.
  Bytes open_ended(saved.begin(), saved.end() - 1);
  std::unique_ptr<ZnGroup> back = Reload(open_ended, 7000);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Names(back->GetChildren()).size(), 2u);
  // A child that fails to read fails the group; what was read stays.
  Child::fail_loads = true;
  ReadHandle in(Concat({saved, Hex("00")}));
  uint8_t tag = 0;
  ASSERT_EQ(ZnIOReadUInt8(&tag, in.get()), kZnIOStatusOk);
  ZnGroup failed;
  EXPECT_EQ(failed.Load(in.get(), 7000), kZnIOStatusError);
  ASSERT_NE(failed.GetChildren(), nullptr);
  EXPECT_EQ(failed.GetChildren()->GetType(), kZnObjectTypeField);
  // The ring holds the field alone, which is its own neighbour: the member that failed was kept,
  // and the button after it was not read.
  EXPECT_EQ(failed.GetChildren()->Next(), failed.GetChildren());
  Child::fail_loads = false;
  // A child of a class that is not built (a magnifier) cannot be passed
  // over; a cut record fails.
  Bytes magnifier = Concat({Bytes(saved.begin(), saved.end() - 1), Hex("10")});
  int32_t status = kZnIOStatusOk;
  EXPECT_EQ(Reload(magnifier, 7000, &status), nullptr);
  EXPECT_EQ(status, kZnIOStatusError);
  // Twelve bytes end inside the record, so the reader runs out of data and must report an error
  // rather than return half a group.
  EXPECT_EQ(Reload(Bytes(saved.begin(), saved.begin() + 12), 7000, &status), nullptr);
  EXPECT_EQ(status, kZnIOStatusError);
}

TEST_F(GroupTest, GroupsNestedTooDeepAreRefused) {
  // The last depth allowed and the first one refused. Saving accepts both, as SaveRecord checks;
  // it is reading that sets the limit.
  for (uint32_t depth : {kZnGroupNestingLimit, kZnGroupNestingLimit + 1}) {
    SCOPED_TRACE(depth);
    ZnGroup outer;
    ZnGroup* at = &outer;
    // Starts at 1 because the outer group is the first level, so depth counts all the groups.
    for (uint32_t i = 1; i < depth; ++i) {
      ZnGroup* nested = NewGroup("n", 1010 + i);
      at->AppendChild(nested);
      at = nested;
    }
    int32_t status = kZnIOStatusOk;
    std::unique_ptr<ZnGroup> back = Reload(SaveRecord(outer, 7000), 7000, &status);
    EXPECT_EQ(status, depth <= kZnGroupNestingLimit ? kZnIOStatusOk : kZnIOStatusError);
  }
}

// ---- Children --------------------------------------------------------------------------------

TEST_F(GroupTest, ChildrenAreAddedMovedAndTakenOut) {
  ZnGroup* group = path().AddGroup(path().card, 1010, "");
  Child* a = NewButton("a", 1011);
  Child* b = NewButton("b", 1012);
  Child* c = NewButton("c", 1013);
  // The second argument is the member to go in front of, and null means the end. With "a" in
  // place, "b" and then "c" go just before it, which gives b, c, a.
  group->AddChild(a, nullptr);
  group->AddChild(b, a);
  group->AddChild(c, a);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(c->GetParent(), group);
  group->RelayerChild(b, nullptr);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"c", "a", "b"}));
  // Nothing to do: already just before, already last, itself.
  group->RelayerChild(c, a);
  group->RelayerChild(b, nullptr);
  group->RelayerChild(a, a);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"c", "a", "b"}));
  group->RelayerChild(b, c);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"b", "c", "a"}));
  // Takes the child out without deleting it; "c" is used again below.
  group->RemoveChild(c);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"b", "a"}));
  // A child added to an open group is opened as often as the group is.
  path().card->Open();
  // The card's opening has already opened the group once, so this is the second time. A member
  // that joins now must catch up to 2, or the closings that follow would not balance.
  group->Open();
  group->AppendChild(c);
  EXPECT_EQ(c->GetOpenCount(), 2);
  EXPECT_EQ(a->GetOpenCount(), 2);
  // Brings the group down from two openings to one, so it is still open when the child is
  // detached.
  group->Close();
  // Detached, a child of an open group is closed and given to the stack.
  group->DetachChild(c, true);
  EXPECT_FALSE(c->IsOpen());
  // The stack becomes the parent, so a detached control is not left without an owner to ask. The
  // group no longer holds it, which is why the test deletes it.
  EXPECT_EQ(c->GetParent(), path().stack);
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"b", "a"}));
  path().card->Close();
  delete c;
  // Members without an id get one from the stack, nested ones too.
  ZnGroup* nested = NewGroup("n", 0);
  Child* deep = NewButton("deep", 0);
  nested->AppendChild(deep);
  group->AppendChild(nested);
  group->AssignMissingIds();
  EXPECT_NE(nested->GetId(), 0u);
  // The nested group is numbered first and its member straight after, so their ids follow each
  // other.
  EXPECT_EQ(deep->GetId(), nested->GetId() + 1);
  // A group notes its layer among the controls of the current card.
  EXPECT_EQ(group->GetFirstChildNotingLayer(), b);
  // The path's own button is the first control of the card and the group is the second.
  EXPECT_EQ(group->GetLayerNumber(), 2);
}

// ---- Searches ----------------------------------------------------------------------------------

class GroupSearchTest : public GroupTest {
 protected:
  // g {a (button), f (field), n {b (button), i (image)}, c (button)}
  void SetUp() override {
    // Must run first: it makes the path and registers the field class that the tree below is built
    // on.
    GroupTest::SetUp();
    g_ = path().AddGroup(path().card, 1010, "");
    g_->SetNameFromCString("g");
    a_ = NewButton("a", 1011);
    g_->AppendChild(a_);
    f_ = AddField(g_, 1012, "f");
    n_ = NewGroup("n", 1013);
    g_->AppendChild(n_);
    b_ = NewButton("b", 1014);
    n_->AppendChild(b_);
    i_ = NewChild(kZnStackFileTagImage, kZnObjectTypeImage, "i", 1015);
    n_->AppendChild(i_);
    c_ = NewButton("c", 1016);
    // A second id for "c", which the searches below find in some cases and not in others.
    c_->SetAltIdRaw(77);
    g_->AppendChild(c_);
  }
  // The counter is taken by value, so each call starts from its own copy; FindByNumber works on it
  // by reference.
  ZnControl* Number(uint32_t type, uint16_t counter) { return g_->FindByNumber(type, counter); }
  ZnControl* ByName(uint32_t type, const char* name) {
    Held held(MakeName(name));
    return g_->FindControlByName(static_cast<ZnNameRef>(held.get()), type);
  }

  ZnGroup* g_ = nullptr;
  ZnGroup* n_ = nullptr;
  Child* a_ = nullptr;
  Child* b_ = nullptr;
  Child* c_ = nullptr;
  Child* i_ = nullptr;
  Field* f_ = nullptr;
};

TEST_F(GroupSearchTest, ByNumberNameAndId) {
  // Numbers start at 0 with the group itself, then go through the members in depth: g 0, a 1, f 2,
  // n 3. Counted by type, g is group 0 and n is group 1.
  EXPECT_EQ(Number(kZnObjectTypeAnyControl, 0), g_);
  EXPECT_EQ(Number(kZnObjectTypeAnyControl, 3), n_);
  EXPECT_EQ(Number(kZnObjectTypeGroup, 1), n_);
  EXPECT_EQ(Number(kZnObjectTypeButton, 1), b_);
  EXPECT_EQ(Number(kZnObjectTypeButton, 3), nullptr);
  // A name may carry the type and quotes, and case does not matter. The type in it must still
  // agree with the type asked for, so the search for a button fails.
  Held quoted(MakeName("group \"G\""));
  Held plain(MakeName("b"));
  EXPECT_EQ(g_->FindByName(kZnObjectTypeGroup, static_cast<ZnNameRef>(quoted.get())), g_);
  EXPECT_EQ(g_->FindByName(kZnObjectTypeButton, static_cast<ZnNameRef>(quoted.get())), nullptr);
  EXPECT_EQ(g_->FindByName(kZnObjectTypeButton, static_cast<ZnNameRef>(plain.get())), b_);
  // Members are searched by id only when deep, or for images.
  EXPECT_EQ(g_->FindById(kZnObjectTypeGroup, 1010, false), g_);
  EXPECT_EQ(g_->FindById(kZnObjectTypeButton, 1014, false), nullptr);
  EXPECT_EQ(g_->FindById(kZnObjectTypeButton, 1014, true), b_);
  EXPECT_EQ(g_->FindById(kZnObjectTypeImage, 1015, false), i_);
  // The alternative id follows the rule for members: it is found in a deep search and not in a
  // shallow one.
  EXPECT_EQ(g_->FindById(kZnObjectTypeButton, 77, false), nullptr);
  EXPECT_EQ(g_->FindById(kZnObjectTypeButton, 77, true), c_);
  EXPECT_EQ(g_->FindInNestedById(kZnObjectTypeButton, 1014), b_);
  EXPECT_EQ(g_->FindInNestedById(kZnObjectTypeAnyControl, 1013), n_);
  // This search goes into nested groups without being asked to, but takes no notice of alternative
  // ids.
  EXPECT_EQ(g_->FindInNestedById(kZnObjectTypeButton, 77), nullptr);
  EXPECT_EQ(g_->FindControlById(1014, kZnObjectTypeButton), b_);
  // Looks among the members alone, so the group does not find itself by its own id.
  EXPECT_EQ(g_->FindControlById(1010, kZnObjectTypeGroup), nullptr);
  // A name made of digits is a number counted from 1, unlike FindByNumber: "2" is the second
  // button and "0" is none. For groups "1" is n, since g does not count itself here.
  EXPECT_EQ(ByName(kZnObjectTypeButton, "2"), b_);
  EXPECT_EQ(ByName(kZnObjectTypeButton, "0"), nullptr);
  EXPECT_EQ(ByName(kZnObjectTypeButton, "c"), c_);
  EXPECT_EQ(ByName(kZnObjectTypeGroup, "1"), n_);
  // An empty group answers only for itself.
  ZnGroup empty;
  uint16_t counter = 0;
  EXPECT_EQ(empty.FindByNumber(kZnObjectTypeButton, counter), nullptr);
  // Set back because the call before it was given the counter by reference.
  counter = 0;
  EXPECT_EQ(empty.FindByNumber(kZnObjectTypeGroup, counter), &empty);
  EXPECT_EQ(empty.FindControlByOrdinal(kZnOrdinalFirst, kZnObjectTypeAnyControl), nullptr);
}

TEST_F(GroupSearchTest, CountsAndOrdinals) {
  uint16_t count = 0;
  // Without an object to stop at, all three buttons are counted, and false says that no stopping
  // place was reached.
  EXPECT_FALSE(g_->CountUpTo(kZnObjectTypeButton, nullptr, count));
  EXPECT_EQ(count, 3);
  count = 0;
  EXPECT_TRUE(g_->CountUpTo(kZnObjectTypeAnyControl, b_, count));
  // The group itself and the object reached are both counted: g, a, f, n and b make 5.
  EXPECT_EQ(count, 5);
  struct Row {
    uint32_t ordinal;
    uint32_t type;
    ZnControl* found;
  };
  // Ordinals run over the members without the group. The middle is the half, rounded down, plus
  // one: three buttons give 3 / 2 + 1 = 2, which is b, and six controls give 4, which is b again.
  // Numbers past the end, "this" and a type with no members find nothing.
  const Row rows[] = {
      {kZnOrdinalFirst, kZnObjectTypeButton, a_},     {kZnOrdinalFirst + 2, kZnObjectTypeButton, c_},
      {kZnOrdinalLast, kZnObjectTypeButton, c_},      {kZnOrdinalMiddle, kZnObjectTypeButton, b_},
      {kZnOrdinalFirst, kZnObjectTypeGroup, n_},      {kZnOrdinalLast, kZnObjectTypeGroup, n_},
      {kZnOrdinalLast, kZnObjectTypeAnyControl, c_},  {kZnOrdinalMiddle, kZnObjectTypeAnyControl, b_},
      {kZnOrdinalLast, kZnObjectTypeField, f_},       {kZnOrdinalFirst + 9, kZnObjectTypeButton, nullptr},
      {kZnOrdinalThis, kZnObjectTypeButton, nullptr}, {kZnOrdinalLast, kZnObjectTypeEps, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.ordinal) + " of type " + std::to_string(row.type));
    EXPECT_EQ(g_->FindControlByOrdinal(row.ordinal, row.type), row.found);
  }
  // The choice is random, so the test accepts any of the three buttons and repeats the draw to
  // give a wrong one a chance to show.
  for (int i = 0; i < 10; ++i) {
    ZnControl* any = g_->FindControlByOrdinal(kZnOrdinalAny, kZnObjectTypeButton);
    EXPECT_TRUE(any == a_ || any == b_ || any == c_);
  }
  // Counting cards: those that carry the group, up to the card given.
  ZnCard* second = path().AddCard(path().stack, 2002, "");
  ZnCard* third = path().AddCard(path().stack, 3002, "");
  // Makes the third card carry the group as well; the second stays without it.
  third->AppendPointer(g_->GetId());
  count = 0;
  EXPECT_TRUE(g_->CountUpTo(kZnObjectTypeCard, second, count));
  // The second card ends the count, hence true, but does not add to it because it does not carry
  // the group.
  EXPECT_EQ(count, 1);
  count = 0;
  EXPECT_FALSE(g_->CountUpTo(kZnObjectTypeCard, nullptr, count));
  EXPECT_EQ(count, 2);
}

TEST_F(GroupSearchTest, WhatAGroupHoldsAndTheSelectedMembers) {
  EXPECT_TRUE(g_->IsOrContains(g_));
  EXPECT_TRUE(g_->IsOrContains(b_));
  EXPECT_FALSE(g_->IsOrContains(path().button));
  EXPECT_FALSE(n_->IsOrContains(a_));
  ZnRectangle bounds;
  EXPECT_FALSE(g_->SelectedChildrenRect(&bounds));
  a_->SetRect({0, 0, 10, 10});
  // This button sits in the nested group, so the rectangle shows that selected members are
  // collected at every depth. From (0, 0) to (60, 70) it spans both buttons.
  b_->SetRect({50, 60, 10, 10});
  a_->Select();
  b_->Select();
  ASSERT_TRUE(g_->SelectedChildrenRect(&bounds));
  EXPECT_EQ(bounds.width, 60);
  EXPECT_EQ(bounds.height, 70);
}

// ---- Deletion, copies and new owners ---------------------------------------------------------

TEST_F(GroupSearchTest, DeletingAGroupTellsItsScriptAndTakesItOffItsCard) {
  fixture::SetScript(g_, LoggingScript("g", {"deleteGroup", "deleteBackground"}));
  ZnObjectRef member;
  // Refers to a button two levels down, to show that references to nested members are emptied too,
  // while the objects themselves still exist.
  member.Set(b_);
  ASSERT_TRUE(g_->Delete());
  // Both messages, the group's first.
  EXPECT_EQ(Log(), "g:deleteGroup |g:deleteBackground |");
  EXPECT_EQ(path().card->FindControlAtNumber(2), nullptr);
  EXPECT_EQ(Names(path().stack->GetControls()).size(), 1u);
  EXPECT_EQ(member.Get(), nullptr);
  // Delete has just unhooked the group. It is freed in two more steps: handed to the deletion pool
  // here, then released when the pool is drained.
  g_->DeferDelete(false);
  ZnDeletionPoolDrain();
}

TEST_F(GroupSearchTest, WhatAGroupCannotDelete) {
  ZnExecContext context;
  EXPECT_TRUE(g_->CheckDeletable(context, true));
  g_->SetFlagBits(true, kZnGroupFlagCantDelete);
  // With false the check passes in spite of the flag; it is Delete that refuses, with error 347
  // naming the group.
  EXPECT_TRUE(g_->CheckDeletable(context, false));
  EXPECT_FALSE(g_->Delete());
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "347,0,0,group \"g\" of card id 1002 of stack \"x\"");
  // Cleared so that the next refusal can come from nothing but the running handler.
  g_->SetFlagBits(false, kZnGroupFlagCantDelete);
  // A member whose handler runs refuses, and adds its own error.
  Znexecerrors->Clear();
  b_->RaiseRunningHandlers();
  EXPECT_FALSE(g_->CheckDeletable(context, true));
  EXPECT_NE(objects_test::ErrorText(Znexecerrors).find("button \"b\""), std::string::npos);
  // Balances the raise above; a count left behind would keep the group from being deletable.
  b_->LowerRunningHandlers();
  Znexecerrors->Clear();
}

TEST_F(GroupSearchTest, AGroupWhoseMemberReceivesAMessageWaitsForTheEnclosingPool) {
  ZnDeletionPoolPush(true);
  auto* doomed = new ZnGroup;
  Child* member = NewButton("member", 0);
  doomed->AppendChild(member);
  ZnObjectRef held;
  held.Set(doomed);
  // Stands in for a message being delivered to the member. The pool it returns must be handed back
  // to LeaveDeletionGuard.
  ZnDeletionPool* saved = member->EnterDeletionGuard();
  doomed->RemoveReferences();
  doomed->DeferDelete(false);
  ZnDeletionPoolDrain();
  // The inner pool drained while the member's message runs: both live on.
  EXPECT_EQ(member->GetParent(), nullptr);
  member->LeaveDeletionGuard(saved);
  // The order matters: the guard is left first, then the pushed pool is closed, and the last drain
  // frees the group and its member. After that the reference finds nothing.
  ZnDeletionPoolPop(true);
  ZnDeletionPoolDrain();
  EXPECT_EQ(held.GetHandle()->Get(), nullptr);
}

TEST_F(GroupSearchTest, APlacedCopyIsANewControlOfTheCard) {
  fixture::SetScript(path().card, LoggingScript("card", {"newBackground"}));
  g_->SetRect({10, 10, 100, 100});
  // The stack has issued the ids so far.
  path().stack->SetId(1016);
  ZnControl* copy = g_->Clone(true, kZnPlaceDuplicated, true);
  ASSERT_NE(copy, nullptr);
  fixture::SetScript(copy, LoggingScript("copy", {"newGroup", "newBackground"}));
  EXPECT_EQ(copy->GetId(), 1017u);
  EXPECT_EQ(ZnGroup::From(copy)->GetChildren()->GetId(), 1018u);
  // A duplicate is set off from its source so that it does not cover it: 10 + 32 = 42.
  EXPECT_EQ(copy->GetRect().x, 42);
  EXPECT_FALSE(copy->IsVisible(false));
  EXPECT_EQ(copy->GetParent(), path().card);
  EXPECT_EQ(path().card->FindControlById(kZnObjectTypeGroup, 1017, kZnLayerNone), copy);
  // The copy's own "newGroup" and "newBackground" were sent before it had
  // a script; the card hears "newBackground" for the copy too.
  EXPECT_EQ(Log(), "card:newBackground |card:newBackground |");
  // Turning controls into a group under the card.
  ZnCard* card = path().card;
  // The button has to leave the card and the stack's list of controls before the group takes it,
  // because a control sits in one ring at a time.
  ASSERT_TRUE(card->RemoveControl(path().button, false));
  path().stack->RemoveControl(path().button);
  auto* made = new ZnGroup;
  // Does it all in one call: the button becomes the group's child, and the group gets an id, the
  // card as its parent and a place among the card's controls.
  made->MoveToOwner(path().button, card);
  EXPECT_EQ(made->GetChildren(), path().button);
  EXPECT_EQ(path().button->GetParent(), made);
  EXPECT_NE(made->GetId(), 0u);
  EXPECT_EQ(made->GetParent(), card);
  EXPECT_EQ(path().card->FindControlById(kZnObjectTypeGroup, made->GetId(), kZnLayerNone), made);
}

}  // namespace
