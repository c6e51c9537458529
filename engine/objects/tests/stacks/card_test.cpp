// The card: its record, the pointers that name the stack's controls (a
// card owns none of them), opening and closing, its children and layers,
// lookups and counts, deletion and the per-card data of copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards_test_support.h"
#include "objects/deletion_pool.h"

namespace {

using cards_test::Field;
using cards_test::SaveRecord;
using stacks_test::Child;
using stacks_test::Name;
using stacks_test::NewCard;
using stacks_test::NewChild;
using stacks_test::NewGroup;

// The ids of the card's pointers in layer order.
std::vector<uint32_t> PointerIds(const ZnCard* card) {
  std::vector<uint32_t> ids;
  ZnObjectPtr* pointer = card->GetPointers();
  if (pointer == nullptr) return ids;
  do {
    ids.push_back(pointer->GetId());
    pointer = pointer->NextPointer();
  } while (pointer != card->GetPointers());
  return ids;
}

// The names of the card's controls in layer order (an empty name for a
// pointer whose control is gone).
std::vector<std::string> Layers(ZnCard* card) {
  std::vector<std::string> names;
  ZnObjectPtr* pointer = card->GetPointers();
  if (pointer == nullptr) return names;
  do {
    names.push_back(Name(pointer->GetObject()));
    pointer = pointer->NextPointer();
  } while (pointer != card->GetPointers());
  return names;
}

class CardTest : public cards_test::CardsTest {
 protected:
  ZnStack& stack() { return *path().stack; }
  ZnCard* card() { return path().card; }
  // A named button at the top of a card or group.
  fixture::Control* Button(ZnObject* owner, uint32_t id, const char* name) {
    fixture::Control* button = path().AddControl(owner, id, "");
    button->SetNameFromCString(name);
    return button;
  }
  ZnGroup* Group(ZnObject* owner, uint32_t id, const char* name, bool background = false) {
    ZnGroup* group = background ? path().AddBackground(ZnCard::From(owner), id, "") : path().AddGroup(owner, id, "");
    group->SetNameFromCString(name);
    return group;
  }
};

// ---- The record --------------------------------------------------------------------------

TEST_F(CardTest, TheRecordIsTheCommonRecordThenATag7AndAnIdForEachPointer) {
  std::unique_ptr<ZnCard> plain(NewCard("c", 1002));
  std::unique_ptr<ZnCard> pointing(NewCard("c", 1002, {1010, 1011}));
  for (uint32_t version : {2700u, 7000u, 8100u}) {
    Bytes empty = SaveRecord(*plain, version);
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty[0], kZnStackFileTagCard);
    EXPECT_EQ(SaveRecord(*pointing, version), Concat({empty, Hex("07 00 00 03 f2  07 00 00 03 f3")})) << version;
    // Reading stops at the first byte that is not 7 and leaves it to be
    // read again: here the tag of a group that follows.
    ReadHandle in(Concat({SaveRecord(*pointing, version), Hex("05")}));
    uint8_t tag = 0;
    ASSERT_EQ(ZnIOReadUInt8(&tag, in.get()), kZnIOStatusOk);
    ZnCard back;
    ASSERT_EQ(back.Load(in.get(), version), kZnIOStatusOk);
    EXPECT_EQ(PointerIds(&back), (std::vector<uint32_t>{1010, 1011}));
    EXPECT_EQ(Name(&back), "c");
    ASSERT_EQ(ZnIOReadUInt8(&tag, in.get()), kZnIOStatusOk);
    EXPECT_EQ(tag, kZnStackFileTagGroup);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST_F(CardTest, LoadingGivesTheCardTop0AndOlderFilesAnOpaqueCardWithTheCopyInk) {
  std::unique_ptr<ZnCard> source(NewCard("c", 1002));
  source->SetFlagBits(false, kZnObjectFlagOpaque);
  source->SetInkRaw(7);
  source->SetRect({5, 30, 400, 300});
  for (uint32_t version : {2600u, 7000u}) {
    Bytes bytes = SaveRecord(*source, version);
    // The card keeps its own flags.
    EXPECT_EQ(source->GetFlags() & kZnObjectFlagOpaque, 0u);
    bytes.push_back(kZnStackFileTagEnd);
    ReadHandle in(Bytes(bytes.begin() + 1, bytes.end()));
    ZnCard back;
    ASSERT_EQ(back.Load(in.get(), version), kZnIOStatusOk) << version;
    EXPECT_EQ(back.GetRect().y, 0);
    EXPECT_EQ(back.GetRect().x, 5);
    EXPECT_EQ(back.GetRect().height, 300);
    bool old = version < 2700;
    EXPECT_EQ((back.GetFlags() & kZnObjectFlagOpaque) != 0, old) << version;
    EXPECT_EQ(back.GetInk(), old ? 3 : 7) << version;
  }
}

TEST_F(CardTest, APointerCutShortFailsTheLoad) {
  std::unique_ptr<ZnCard> source(NewCard("c", 1002, {1010, 1011}));
  Bytes bytes = SaveRecord(*source, 7000);
  bytes.resize(bytes.size() - 2);
  ReadHandle in(Bytes(bytes.begin() + 1, bytes.end()));
  ZnCard back;
  EXPECT_EQ(back.Load(in.get(), 7000), kZnIOStatusError);
  EXPECT_EQ(PointerIds(&back), (std::vector<uint32_t>{1010}));
}

TEST_F(CardTest, TheControlsOfACardTravelAfterItOnTheClipboard) {
  ZnStack stack;
  ZnCard* card = NewCard("c", 1002);
  stack.AppendCard(card);
  ZnGroup* group = NewGroup("g", 1003);
  group->AppendChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "inside", 1004));
  card->AddChild(group, nullptr);
  card->AddChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1005), nullptr);
  WriteHandle out;
  ASSERT_EQ(card->Save(out.get(), true, false, 7000), kZnIOStatusOk);
  ASSERT_EQ(card->SaveControls(out.get(), true, 7000), kZnIOStatusOk);
  Bytes bytes = Concat({out.Take(), Hex("00")});
  ReadHandle in(Bytes(bytes.begin() + 1, bytes.end()));
  ZnCard back;
  ASSERT_EQ(back.Load(in.get(), 7000), kZnIOStatusOk);
  ASSERT_EQ(back.LoadControls(in.get(), 7000), kZnIOStatusOk);
  uint8_t end = 0xff;
  EXPECT_EQ(ZnIOReadUInt8(&end, in.get()), kZnIOStatusOk);
  EXPECT_TRUE(in.AtEnd());
  ZnControl* read_group = back.GetPointers()->GetObject();
  ZnControl* read_button = back.GetPointers()->NextPointer()->GetObject();
  ASSERT_NE(ZnGroup::From(read_group), nullptr);
  EXPECT_EQ(read_group->GetParent(), &back);
  EXPECT_EQ(Name(ZnGroup::From(read_group)->GetChildren()), "inside");
  EXPECT_EQ(Name(read_button), "ok");
  delete read_group;
  delete read_button;
  // A tag that is not a control's fails.
  ReadHandle wrong(Hex("04"));
  EXPECT_EQ(back.LoadControls(wrong.get(), 7000), kZnIOStatusError);
}

// ---- Pointers ----------------------------------------------------------------------------

TEST_F(CardTest, ACardPointsAtControlsThatItsStackOwns) {
  fixture::Control* ok = Button(card(), 1004, "ok");
  EXPECT_EQ(stacks_test::Names(stack().GetControls()), (std::vector<std::string>{"", "ok"}));
  EXPECT_EQ(ok->GetParent(), card());
  // A second card points at the same control; the first card goes and the
  // control stays with the stack.
  ZnCard* other = path().AddCard(&stack(), 1005, "");
  other->AppendPointer(1004);
  stack().RemoveCard(card());
  delete card();
  path().card = other;
  EXPECT_EQ(stack().FindControlById(kZnObjectTypeButton, 1004, false), ok);
  EXPECT_EQ(other->GetPointers()->GetObject(), ok);
  EXPECT_EQ(ok->GetParent(), nullptr);
}

TEST_F(CardTest, PointersResolveLazilyAndAClosedCardDropsThoseWhoseControlWent) {
  fixture::Control* ok = Button(card(), 1004, "ok");
  card()->AppendPointer(1099);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004, 1099}));
  // The card is closed: a walk resolves its pointers first.
  EXPECT_EQ(card()->FindControlAtNumber(2), ok);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004}));
  // An open card trusts its caches: a control that goes keeps its pointer
  // until the card is walked closed.
  card()->Open();
  EXPECT_EQ(ok->GetOpenCount(), 1);
  stack().RemoveControl(ok);
  ok->RemoveReferences();
  ok->DeferDelete(false);
  EXPECT_EQ(card()->FindControlAtNumber(2), nullptr);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004}));
  card()->Close();
  EXPECT_EQ(card()->FindControlAtNumber(2), nullptr);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003}));
  // A card without a stack cannot tell what is gone and keeps every pointer.
  std::unique_ptr<ZnCard> loose(NewCard("loose", 3000, {1003, 1004}));
  loose->ResolvePointers();
  EXPECT_EQ(PointerIds(loose.get()), (std::vector<uint32_t>{1003, 1004}));
  // Gone at the bottom and at the top, or every one of them.
  ZnCard* ends_gone = NewCard("ends", 3001, {1097, 1003, 1098});
  ZnCard* all_gone = NewCard("all", 3002, {1097, 1098});
  stack().AppendCard(ends_gone);
  stack().AppendCard(all_gone);
  ends_gone->ResolvePointers();
  all_gone->ResolvePointers();
  EXPECT_EQ(PointerIds(ends_gone), (std::vector<uint32_t>{1003}));
  EXPECT_EQ(all_gone->GetPointers(), nullptr);
}

// A closed card keeps what its last walk resolved while nothing changed
// what the ids name; a control that went or took another id, and a pointer
// added by id, are seen by the next walk.
TEST_F(CardTest, AClosedCardsWalkSeesEveryChangeOfWhatItsIdsName) {
  fixture::Control* first = Button(card(), 1004, "first");
  fixture::Control* second = Button(card(), 1005, "second");
  fixture::Control* third = Button(card(), 1006, "third");
  EXPECT_EQ(card()->FindControlAtNumber(3), second);
  EXPECT_EQ(card()->FindControlAtNumber(3), second);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004, 1005, 1006}));
  // Another id: the pointer names the old one, which is nothing now.
  second->SetId(1050);
  EXPECT_EQ(card()->FindControlAtNumber(3), third);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004, 1006}));
  // A pointer added by id is resolved by the next walk.
  card()->AppendPointer(1050);
  EXPECT_EQ(card()->FindControlAtNumber(4), second);
  // A control deleted.
  stack().RemoveControl(third);
  third->RemoveReferences();
  third->DeferDelete(false);
  EXPECT_EQ(card()->FindControlAtNumber(3), second);
  EXPECT_EQ(PointerIds(card()), (std::vector<uint32_t>{1003, 1004, 1050}));
  // A control placed on the card is there at once.
  fixture::Control* fourth = Button(card(), 1007, "fourth");
  EXPECT_EQ(card()->FindControlAtNumber(4), fourth);
  EXPECT_EQ(card()->FindControlByName(kZnObjectTypeButton, ZnNAME("fourth"), kZnLayerNone), fourth);
  EXPECT_EQ(card()->FindControlAtNumber(2), first);
}

TEST_F(CardTest, OpeningGivesTheControlsTheirCardAndClosingDropsTheCaches) {
  ZnGroup* group = Group(card(), 1004, "g");
  fixture::Control* inside = Button(group, 1005, "inside");
  // As a loaded control, the group has its stack as parent.
  group->SetParent(&stack());
  card()->Open();
  EXPECT_EQ(group->GetParent(), card());
  EXPECT_TRUE(path().button->IsOpen());
  EXPECT_TRUE(group->IsOpen());
  EXPECT_TRUE(inside->IsOpen());
  card()->Open();
  EXPECT_EQ(inside->GetOpenCount(), 2);
  card()->Close();
  card()->Close();
  EXPECT_FALSE(group->IsOpen());
  EXPECT_FALSE(inside->IsOpen());
  // Closing a closed card changes nothing.
  card()->Close();
  EXPECT_EQ(card()->GetOpenCount(), 0);
}

TEST_F(CardTest, ACopyPointsAtTheSameIdsInItsOwnStack) {
  Button(card(), 1004, "ok");
  card()->SetNameFromCString("first");
  ZnCard copy(*card());
  EXPECT_EQ(PointerIds(&copy), (std::vector<uint32_t>{1003, 1004}));
  EXPECT_EQ(Name(&copy), "first");
  EXPECT_EQ(copy.GetId(), 0u);
  // The stack's copy copies its cards and controls with their ids: the
  // copied card's pointers name the copied controls.
  ZnStack source;
  ZnCard* on_source = NewCard("c", 1002);
  source.AppendCard(on_source);
  on_source->AddChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1003), nullptr);
  ZnStack copied(source);
  auto* copied_card = static_cast<ZnCard*>(copied.GetCards());
  ZnControl* control = copied_card->FindControlAtNumber(1);
  ASSERT_NE(control, nullptr);
  EXPECT_NE(control, on_source->FindControlAtNumber(1));
  EXPECT_EQ(control->GetStackObject(), &copied);
  EXPECT_EQ(Name(control), "ok");
}

// ---- Children and layers --------------------------------------------------------------------

TEST_F(CardTest, ChildrenArePlacedMovedAndTakenOutThroughTheirPointers) {
  fixture::Control* a = Button(card(), 1004, "a");
  path().button->SetNameFromCString("b");
  auto* c = new fixture::Control;
  c->SetNameFromCString("c");
  c->SetId(1005);
  card()->AddChild(c, path().button);
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(c->GetParent(), card());
  EXPECT_EQ(stack().FindControlById(kZnObjectTypeAnyControl, 1005, false), c);
  card()->RelayerChild(c, nullptr);
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"b", "a", "c"}));
  card()->RelayerChild(a, path().button);
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"a", "b", "c"}));
  // Already in place: nothing moves.
  card()->RelayerChild(a, path().button);
  card()->RelayerChild(c, nullptr);
  card()->RelayerChild(a, a);
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"a", "b", "c"}));
  // Taken out, the control also leaves the stack's controls.
  card()->RemoveChild(c);
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(stacks_test::Names(stack().GetControls()), (std::vector<std::string>{"b", "a"}));
  c->RemoveReferences();
  delete c;
  // RemoveControl answers whether the control was there; an open card
  // closes it and gives it back to the stack.
  card()->Open();
  EXPECT_TRUE(card()->RemoveControl(a, false));
  EXPECT_FALSE(a->IsOpen());
  EXPECT_EQ(a->GetParent(), &stack());
  EXPECT_FALSE(card()->RemoveControl(a, false));
  // Appended to an open card, a control is opened there.
  card()->AppendControl(a);
  EXPECT_EQ(a->GetParent(), card());
  EXPECT_TRUE(a->IsOpen());
  card()->Close();
}

TEST_F(CardTest, SettingALayer) {
  struct Row {
    const char* name;
    uint16_t layer;
    std::vector<std::string> layers;
  };
  const Row rows[] = {
      {"b", 1, {"b", "a", "c", "d"}},    {"d", 1, {"d", "a", "b", "c"}}, {"a", 10, {"b", "c", "d", "a"}},
      {"b", 3, {"a", "c", "b", "d"}},    {"d", 2, {"a", "d", "b", "c"}}, {"a", 4, {"b", "c", "d", "a"}},
      {"c", 0, {"c", "a", "b", "d"}},    {"b", 2, {"a", "b", "c", "d"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " to " + std::to_string(row.layer));
    fixture::MessagePath objects;
    std::vector<fixture::Control*> controls;
    objects.button->SetNameFromCString("a");
    for (const char* name : {"b", "c", "d"}) {
      controls.push_back(objects.AddControl(objects.card, 1004 + static_cast<uint32_t>(controls.size()), ""));
      controls.back()->SetNameFromCString(name);
    }
    controls.insert(controls.begin(), objects.button);
    fixture::Control* moved = controls[static_cast<size_t>(row.name[0] - 'a')];
    ASSERT_TRUE(objects.card->SetControlLayer(moved, row.layer));
    EXPECT_EQ(Layers(objects.card), row.layers);
    EXPECT_EQ(moved->GetParent(), objects.card);
  }
}

TEST_F(CardTest, LayersCountIntoGroupsAndGroupedControlsMoveOnlyWhenAllowed) {
  // a, g {g1, g2}, c: a is 1, g 2, g1 3, g2 4, c 5.
  path().button->SetNameFromCString("a");
  ZnGroup* g = Group(card(), 1004, "g");
  fixture::Control* g1 = Button(g, 1005, "g1");
  Button(g, 1006, "g2");
  fixture::Control* c = Button(card(), 1007, "c");
  // Moving c below g1 puts it below the whole group.
  ASSERT_TRUE(card()->SetControlLayer(c, 3));
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"a", "c", "g"}));
  // A grouped control stays in its group unless grouped controls may move.
  EXPECT_FALSE(card()->SetControlLayer(g1, 1));
  Znrelayergroupedcontrols = true;
  ASSERT_TRUE(card()->SetControlLayer(g1, 1));
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"g1", "a", "c", "g"}));
  EXPECT_EQ(g1->GetParent(), card());
  EXPECT_EQ(stacks_test::Names(g->GetChildren()), (std::vector<std::string>{"g2"}));
  // Moving onto a grouped control joins its group at that place.
  ASSERT_TRUE(card()->SetControlLayer(c, 5));
  EXPECT_EQ(c->GetParent(), g);
  EXPECT_EQ(stacks_test::Names(g->GetChildren()), (std::vector<std::string>{"g2", "c"}));
  EXPECT_EQ(Layers(card()), (std::vector<std::string>{"g1", "a", "g"}));
  // A control of another card is refused.
  ZnCard* other = path().AddCard(&stack(), 1010, "");
  EXPECT_FALSE(other->SetControlLayer(g1, 1));
}

// ---- Lookups and counts ---------------------------------------------------------------------

class CardLookupTest : public CardTest {
 protected:
  // b1, bg {f1, bb1}, cf1, g {gb1}, b2.
  void SetUp() override {
    CardTest::SetUp();
    path().button->SetNameFromCString("b1");
    bg_ = Group(card(), 1004, "bg", true);
    f1_ = AddField(bg_, 1005, "f1");
    bb1_ = Button(bg_, 1006, "bb1");
    cf1_ = AddField(card(), 1007, "cf1");
    g_ = Group(card(), 1008, "g");
    gb1_ = Button(g_, 1009, "gb1");
    b2_ = Button(card(), 1010, "b2");
  }
  ZnControl* Find(uint32_t ordinal, const char* value, uint32_t type, uint32_t layer = kZnLayerNone) {
    Held name(value == nullptr ? nullptr : MakeName(value));
    return card()->FindControlByChunk(ordinal, static_cast<ZnNameRef>(name.get()), type, layer);
  }

  ZnGroup* bg_ = nullptr;
  ZnGroup* g_ = nullptr;
  Field* f1_ = nullptr;
  Field* cf1_ = nullptr;
  fixture::Control* bb1_ = nullptr;
  fixture::Control* gb1_ = nullptr;
  fixture::Control* b2_ = nullptr;
};

TEST_F(CardLookupTest, ByOrdinalNumberIdAndName) {
  struct Row {
    uint32_t ordinal;
    const char* value;
    uint32_t type;
    uint32_t layer;
    const char* found;
  };
  const uint32_t kButton = kZnObjectTypeButton;
  const Row rows[] = {
      {kZnOrdinalFirst, nullptr, kButton, kZnLayerNone, "b1"},
      {kZnOrdinalFirst + 2, nullptr, kButton, kZnLayerNone, "gb1"},
      {kZnOrdinalLast, nullptr, kButton, kZnLayerNone, "b2"},
      {kZnOrdinalMiddle, nullptr, kButton, kZnLayerNone, "gb1"},
      {kZnOrdinalFirst + 9, nullptr, kButton, kZnLayerNone, "<none>"},
      {kZnOrdinalFirst, nullptr, kButton, kZnLayerBackground, "bb1"},
      {kZnOrdinalFirst + 1, nullptr, kButton, kZnLayerCard, "gb1"},
      {kZnOrdinalLast, nullptr, kZnObjectTypeField, kZnLayerCard, "cf1"},
      {kZnOrdinalFirst + 1, nullptr, kZnObjectTypeAnyControl, kZnLayerNone, "bg"},
      // Groups are always considered when groups are wanted.
      {kZnOrdinalFirst, nullptr, kZnObjectTypeGroup, kZnLayerCard, "bg"},
      {kZnOrdinalId, "1009", kButton, kZnLayerNone, "gb1"},
      {kZnOrdinalId, "1009", kButton, kZnLayerBackground, "<none>"},
      {kZnOrdinalId, "1005", kZnObjectTypeAnyControl, kZnLayerNone, "f1"},
      {kZnOrdinalId, "1005", kButton, kZnLayerNone, "<none>"},
      {kZnOrdinalName, "bb1", kButton, kZnLayerNone, "bb1"},
      {kZnOrdinalName, "bb1", kButton, kZnLayerCard, "<none>"},
      {kZnOrdinalName, "field \"CF1\"", kZnObjectTypeField, kZnLayerNone, "cf1"},
      {kZnOrdinalName, "2", kZnObjectTypeField, kZnLayerNone, "cf1"},
      {kZnOrdinalName, "0", kZnObjectTypeField, kZnLayerNone, "<none>"},
      {kZnOrdinalName, "nothing", kZnObjectTypeField, kZnLayerNone, "<none>"},
      // Not a control type; an ordinal lookups do not know.
      {kZnOrdinalFirst, nullptr, kZnObjectTypeCard, kZnLayerNone, "<none>"},
      {kZnOrdinalThis, nullptr, kButton, kZnLayerNone, "<none>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.ordinal) + " " + (row.value == nullptr ? "" : row.value) + " type " +
                 std::to_string(row.type) + " layer " + std::to_string(row.layer));
    EXPECT_EQ(Name(Find(row.ordinal, row.value, row.type, row.layer)), row.found);
  }
  // Any button is one of the four.
  for (int i = 0; i < 20; ++i) {
    std::string any = Name(Find(kZnOrdinalAny, nullptr, kButton));
    EXPECT_TRUE(any == "b1" || any == "bb1" || any == "gb1" || any == "b2") << any;
  }
  // A card without buttons has no button at all, not even any.
  ZnCard* bare = path().AddCard(&stack(), 1020, "");
  EXPECT_EQ(bare->FindControlByChunk(kZnOrdinalAny, nullptr, kButton, kZnLayerNone), nullptr);
  EXPECT_EQ(bare->FindControlByChunk(kZnOrdinalLast, nullptr, kButton, kZnLayerNone), nullptr);
}

TEST_F(CardLookupTest, TheIdCacheAnswersFirstForControlsOfThisCardOnly) {
  // Found by the walk, then cached.
  EXPECT_EQ(card()->FindControlById(kZnObjectTypeButton, 1009, kZnLayerNone), gb1_);
  EXPECT_EQ(stack().FindCachedObject(1009), gb1_);
  EXPECT_EQ(card()->FindControlById(kZnObjectTypeButton, 1009, kZnLayerNone), gb1_);
  // A control of another card is not this card's, cached or not.
  ZnCard* other = path().AddCard(&stack(), 1020, "");
  EXPECT_EQ(other->FindControlById(kZnObjectTypeButton, 1009, kZnLayerNone), nullptr);
}

TEST_F(CardLookupTest, ACachedControlOfAClosedCardIsFoundThroughItsPointer) {
  // A second card shows the background: both find its field by id from
  // the cache, and the closed card keeps no pointer resolved.
  ZnCard* other = path().AddCard(&stack(), 1020, "");
  other->AppendPointer(bg_->GetId());
  stack().CacheObject(f1_);
  bg_->SetParent(&stack());
  EXPECT_EQ(other->FindControlById(kZnObjectTypeField, 1005, kZnLayerNone), f1_);
  EXPECT_EQ(bg_->GetParent(), other);
  EXPECT_EQ(card()->FindControlById(kZnObjectTypeField, 1005, kZnLayerNone), f1_);
  EXPECT_EQ(card()->FindControlById(kZnObjectTypeField, 1005, kZnLayerCard), nullptr);
  // A control of the first card alone is not the other card's.
  stack().CacheObject(cf1_);
  cf1_->SetParent(&stack());
  EXPECT_EQ(other->FindControlById(kZnObjectTypeField, 1007, kZnLayerNone), nullptr);
}

TEST_F(CardLookupTest, APointerFindsItsControlUnderANewIdAndAfterARenumbering) {
  // The pointer keeps the id it had when the control's id changes behind
  // the card's back: the walk still finds the control through the cache.
  card()->Open();
  b2_->ZnObject::SetId(1050);
  EXPECT_TRUE(card()->HasControl(b2_));
  EXPECT_TRUE(card()->HasControlId(1010));
  EXPECT_FALSE(card()->HasControlId(1050));
  card()->ReplaceControlId(b2_, 1050);
  EXPECT_TRUE(card()->HasControlId(1050));
  EXPECT_FALSE(card()->HasControlId(1010));
  EXPECT_TRUE(card()->HasControl(b2_));
  // Relayered through its pointer, then taken off.
  card()->RelayerChild(b2_, path().button);
  EXPECT_EQ(card()->FindControlAtNumber(1), b2_);
  EXPECT_TRUE(card()->RemoveControl(b2_, false));
  EXPECT_FALSE(card()->HasControl(b2_));
  EXPECT_FALSE(card()->HasControlId(1050));
  card()->Close();
}

TEST_F(CardTest, TheIdIndexMadeAtTheFirstLookupHoldsEveryPointerOfTheCard) {
  // Pointers placed, renamed and copied before any lookup by id, then more
  // after it: every lookup answers as it would with an index kept from the
  // first pointer on.
  ZnCard* other = path().AddCard(&stack(), 1030, "");
  fixture::Control* x = Button(other, 1031, "x");
  fixture::Control* y = Button(other, 1032, "y");
  other->AppendPointer(1099);
  // A second pointer naming y: its lookup takes the walk, which answers
  // the first in layer order.
  other->AppendPointer(1032);
  ZnCard copy(*other);
  EXPECT_TRUE(other->HasControlId(1031));
  EXPECT_TRUE(other->HasControlId(1099));
  EXPECT_FALSE(other->HasControlId(1033));
  EXPECT_EQ(other->FindPointer(x)->GetObject(), x);
  EXPECT_EQ(other->FindPointer(y), other->GetPointers()->NextPointer());
  EXPECT_TRUE(copy.HasControlId(1032));
  EXPECT_TRUE(copy.HasControlId(1099));
  EXPECT_FALSE(copy.HasControlId(1131));
  // Renamed and added after the index is made.
  other->ReplaceControlId(x, 1040);
  EXPECT_TRUE(other->HasControlId(1040));
  EXPECT_FALSE(other->HasControlId(1031));
  fixture::Control* z = Button(other, 1041, "z");
  EXPECT_TRUE(other->HasControlId(1041));
  EXPECT_EQ(other->FindPointer(z)->GetObject(), z);
  // Taken out: its id goes with it.
  EXPECT_TRUE(other->RemoveControl(z, false));
  EXPECT_FALSE(other->HasControlId(1041));
  EXPECT_EQ(other->FindPointer(z), nullptr);
  z->RemoveReferences();
  delete z;
  // A card whose first lookup is a renaming finds the new id at once.
  ZnCard* third = path().AddCard(&stack(), 1050, "");
  fixture::Control* w = Button(third, 1051, "w");
  third->ReplaceControlId(w, 1052);
  EXPECT_TRUE(third->HasControlId(1052));
  EXPECT_FALSE(third->HasControlId(1051));
}

TEST_F(CardLookupTest, HcAddressingLooksForFieldsInTheBackgroundAndForTheRestOnTheCard) {
  stack().SetFlagBits(true, kZnStackFlagHcAddressing);
  EXPECT_EQ(Find(kZnOrdinalFirst, nullptr, kZnObjectTypeField), f1_);
  EXPECT_EQ(Find(kZnOrdinalFirst, nullptr, kZnObjectTypeButton), path().button);
  EXPECT_EQ(Find(kZnOrdinalFirst + 1, nullptr, kZnObjectTypeButton), gb1_);
  EXPECT_EQ(Name(Find(kZnOrdinalFirst + 1, nullptr, kZnObjectTypeAnyControl)), "bg");
  // A layer asked for is kept.
  EXPECT_EQ(Find(kZnOrdinalFirst, nullptr, kZnObjectTypeField, kZnLayerCard), cf1_);
  // Counting applies the defaults only when asked.
  uint16_t count = 0;
  card()->CountControls(kZnObjectTypeField, kZnLayerNone, nullptr, &count, false);
  EXPECT_EQ(count, 2);
  card()->CountControls(kZnObjectTypeField, kZnLayerNone, nullptr, &count, true);
  EXPECT_EQ(count, 1);
}

TEST_F(CardLookupTest, CountsAndNumbersCountIntoGroups) {
  uint16_t count = 0;
  EXPECT_FALSE(card()->CountControls(kZnObjectTypeButton, kZnLayerNone, nullptr, &count, false));
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(card()->CountControls(kZnObjectTypeButton, kZnLayerNone, gb1_, &count, false));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(card()->CountControls(kZnObjectTypeAnyControl, kZnLayerNone, g_, &count, false));
  EXPECT_EQ(count, 6);
  card()->CountControls(kZnObjectTypeButton, kZnLayerBackground, nullptr, &count, false);
  EXPECT_EQ(count, 1);
  card()->CountControls(kZnObjectTypeGroup, kZnLayerBackground, nullptr, &count, false);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(card()->FindControlAtNumber(0), nullptr);
  EXPECT_EQ(card()->FindControlAtNumber(1), path().button);
  EXPECT_EQ(card()->FindControlAtNumber(3), f1_);
  EXPECT_EQ(card()->FindControlAtNumber(8), b2_);
  EXPECT_EQ(card()->FindControlAtNumber(9), nullptr);
  EXPECT_EQ(card()->FindControlAtNumber(70000), nullptr);
  // The stack counts the other types on its current card.
  EXPECT_EQ(stack().CountObjects(kZnObjectTypeField, nullptr), 2u);
}

TEST_F(CardLookupTest, TheCardsOwnMatches) {
  card()->SetNameFromCString("Start");
  Held start(MakeName("Start"));
  Held quoted(MakeName("card \"start\""));
  EXPECT_EQ(card()->MatchesName(kZnObjectTypeCard, static_cast<ZnNameRef>(start.get())), card());
  EXPECT_EQ(card()->MatchesName(kZnObjectTypeCard, static_cast<ZnNameRef>(quoted.get())), card());
  EXPECT_EQ(card()->MatchesName(kZnObjectTypeButton, static_cast<ZnNameRef>(start.get())), nullptr);
  EXPECT_EQ(card()->MatchesId(kZnObjectTypeCard, 1002, false), card());
  EXPECT_EQ(card()->MatchesId(kZnObjectTypeCard, 1003, true), nullptr);
  EXPECT_TRUE(card()->MatchesFilter(nullptr, false));
  EXPECT_TRUE(card()->MatchesFilter(bg_, false));
  EXPECT_FALSE(card()->MatchesFilter(bg_, true));
  card()->SetMarked(true);
  EXPECT_TRUE(card()->MatchesFilter(bg_, true));
  ZnCard* other = path().AddCard(&stack(), 1020, "");
  EXPECT_FALSE(other->MatchesFilter(bg_, false));
}

TEST_F(CardLookupTest, TheSelectedBoundsIncludeSelectedMembersOfGroups) {
  ZnRectangle bounds;
  EXPECT_FALSE(card()->GetSelectedBounds(&bounds));
  b2_->SetRect({10, 10, 20, 20});
  gb1_->SetRect({100, 50, 10, 10});
  b2_->Select();
  gb1_->Select();
  ASSERT_TRUE(card()->GetSelectedBounds(&bounds));
  EXPECT_EQ(bounds.x, 10);
  EXPECT_EQ(bounds.width, 100);
  EXPECT_EQ(bounds.height, 50);
}

// ---- Deletion --------------------------------------------------------------------------

TEST_F(CardLookupTest, DeletingACardKeepsItsSharedGroupsAndTakesTheRest) {
  fixture::SetScript(card(), cards_test::LoggingScript("card", {"closeCard", "deleteCard", "closeControl"}));
  fixture::SetScript(g_, cards_test::LoggingScript("g", {"closeControl"}));
  ZnCard* other = path().AddCard(&stack(), 1020, "");
  other->AppendPointer(bg_->GetId());
  ZnObjectRef kept_button;
  kept_button.Set(b2_);
  ZnObjectRef deleted;
  deleted.Set(card());
  ASSERT_TRUE(card()->Delete());
  // The caller parks the card.
  card()->DeferDelete(false);
  EXPECT_EQ(Log(), "g:closeControl |card:closeCard |card:deleteCard |");
  EXPECT_EQ(stack().GetCards(), other);
  EXPECT_EQ(stack().GetCurrentCard(), other);
  EXPECT_EQ(deleted.Get(), nullptr);
  // The shared background stays with the stack; everything else went.
  EXPECT_EQ(stacks_test::Names(stack().GetControls()), (std::vector<std::string>{"bg"}));
  EXPECT_EQ(bg_->GetParent(), &stack());
  EXPECT_EQ(kept_button.Get(), nullptr);
  EXPECT_EQ(other->FindControlAtNumber(2), f1_);
  ZnDeletionPoolDrain();
  EXPECT_EQ(bg_->GetChildren(), f1_);
}

TEST_F(CardLookupTest, WhatACardCannotDelete) {
  ZnExecContext context;
  EXPECT_TRUE(card()->CheckDeletable(context, true));
  card()->SetFlagBits(true, kZnCardFlagCantDelete);
  EXPECT_TRUE(card()->CheckDeletable(context, false));
  EXPECT_FALSE(card()->Delete());
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "347,0,0,card id 1002 of stack \"x\"");
  EXPECT_EQ(stack().GetCards(), card());
  card()->SetFlagBits(false, kZnCardFlagCantDelete);
  // A control that refuses refuses for its card; a shared group is not
  // asked.
  Znexecerrors->Clear();
  gb1_->RaiseRunningHandlers();
  EXPECT_FALSE(card()->CheckDeletable(context, true));
  gb1_->LowerRunningHandlers();
  bg_->RaiseRunningHandlers();
  EXPECT_TRUE(card()->CheckDeletable(context, true));
  bg_->LowerRunningHandlers();
  // A card without a stack cannot go.
  std::unique_ptr<ZnCard> loose(NewCard("loose", 3000));
  EXPECT_FALSE(loose->CheckDeletable(context, true));
}

// ---- Per-card data ---------------------------------------------------------------------

TEST_F(CardLookupTest, ACopyTakesThePerCardDataOfTheSourcesControlsAndHandsItToItsOwn) {
  f1_->SetText(1002, "on the first card");
  cf1_->SetText(1002, "card text");
  ZnCard* copy = path().AddCard(&stack(), 1030, "");
  copy->TakeCardData(card());
  ASSERT_NE(copy->GetSavedCardData(), nullptr);
  EXPECT_EQ(f1_->Text(1030), "<none>");
  // The copy of a copy takes the saved data as it is.
  std::unique_ptr<ZnCard> second(NewCard("second", 1031));
  second->TakeCardData(copy);
  ASSERT_NE(second->GetSavedCardData(), nullptr);
  EXPECT_NE(second->GetSavedCardData(), copy->GetSavedCardData());
  // Handing it back: the controls the copy's pointers name take the records
  // in the order they gave them, for the copy's id.
  copy->AppendPointer(bg_->GetId());
  copy->AppendPointer(cf1_->GetId());
  copy->PutCardData(&stack());
  EXPECT_EQ(f1_->Text(1030), "on the first card");
  EXPECT_EQ(cf1_->Text(1030), "card text");
  EXPECT_EQ(f1_->Text(1002), "on the first card");
  EXPECT_EQ(f1_->kept_for, 1002u);
  EXPECT_EQ(copy->GetSavedCardData(), nullptr);
}

}  // namespace
