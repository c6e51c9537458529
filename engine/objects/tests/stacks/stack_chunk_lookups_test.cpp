// Finding cards, backgrounds and clips of a stack by ordinal, id, name and
// number, under the card filters; and stacks by a string.
#include <gtest/gtest.h>

#include <string>

#include "objects/group.h"
#include "script/text_chunks.h"
#include "stacks_test_support.h"

namespace {

using stacks_test::Name;

// The two kinds that read the text passed with them: 27 takes it as an id and 28 as a name or a
// position counted from 1. So "2004" under kById is card c, while "3" under kByName is the third
// card, also c.
constexpr uint32_t kById = 27;
constexpr uint32_t kByName = 28;

class StackChunkLookupsTest : public stacks_test::StacksTest {
 protected:
  // Cards a to d (ids 2002-2005) of a stack; a and c marked; b current;
  // background "top" (3001) on a and c, a button on a, background "low" (3002)
  // on c and d.
  void SetUp() override {
    StacksTest::SetUp();
    deck_ = path().AddStack("deck", "");
    const char* names[] = {"a", "b", "c", "d"};
    for (uint32_t i = 0; i < 4; ++i) {
      cards_[i] = path().AddCard(deck_, 2002 + i, "");
      cards_[i]->SetNameFromCString(names[i]);
    }
    cards_[0]->SetMarked(true);
    cards_[2]->SetMarked(true);
    top_ = path().AddBackground(cards_[0], 3001, "");
    top_->SetNameFromCString("top");
    path().AddControl(cards_[0], 3003, "");
    low_ = path().AddBackground(cards_[2], 3002, "");
    low_->SetNameFromCString("low");
    // AddBackground put "low" on c first. It comes off and goes back behind 3001, so that c lists
    // "top" and then "low"; the background tests rely on that order when they expect "top" as the
    // current background of c.
    cards_[2]->RemoveControl(low_, false);
    cards_[2]->AppendPointer(3001);
    cards_[2]->AppendPointer(3002);
    cards_[3]->AppendPointer(3002);
    // The current card b is neither marked nor on a background, and it has a neighbour on both
    // sides. Next and previous therefore differ from this, and the filter tests start from a card
    // that the filter leaves out.
    deck_->SetCurrentCard(cards_[1]);
  }

  // Without a text the lookup gets a null name, as the ordinal kinds expect. The Held keeps a made
  // name alive until the call is over.
  std::string Card(uint32_t kind, const char* text = nullptr) {
    Held name(text == nullptr ? nullptr : MakeName(text));
    return Name(deck_->FindCardByChunk(kind, static_cast<ZnNameRef>(name.get()), kZnObjectTypeCard));
  }
  std::string Background(uint32_t kind, const char* text = nullptr) {
    Held name(text == nullptr ? nullptr : MakeName(text));
    return Name(deck_->FindBackgroundByChunk(kind, static_cast<ZnNameRef>(name.get()), kZnObjectTypeGroup));
  }

  ZnStack* deck_ = nullptr;
  ZnCard* cards_[4] = {};
  ZnGroup* top_ = nullptr;
  ZnGroup* low_ = nullptr;
};

struct Case {
  uint32_t kind;
  const char* text;
  const char* expected;
};

TEST_F(StackChunkLookupsTest, CardsByEachForm) {
  // The middle is the count halved, counted from 0: four cards give index 2, which is c. "WINDOW"
  // under kByName answers the current card although no card has that name, and "C" finds c because
  // case is ignored.
  const Case cases[] = {
      {kZnChunkOrdinalThis, nullptr, "b"},  {kByName, "WINDOW", "b"},
      {kZnChunkOrdinalFirst, nullptr, "a"}, {kZnChunkOrdinalFirst + 3, nullptr, "d"},
      {kZnChunkOrdinalFirst + 4, nullptr, "<none>"},
      {kZnChunkOrdinalLast, nullptr, "d"},  {kZnChunkOrdinalMiddle, nullptr, "c"},
      {kZnChunkOrdinalNext, nullptr, "c"},  {kZnChunkOrdinalPrevious, nullptr, "a"},
      {kById, "2004", "c"},                 {kById, "c", "<none>"},
      {kById, "9999", "<none>"},            {kByName, "3", "c"},
      {kByName, "0", "<none>"},             {kByName, "9", "<none>"},
      {kByName, "C", "c"},                  {kByName, "zz", "<none>"},
  };
  // A null char pointer must not be streamed, so the rows without a text print an empty one.
  for (const Case& c : cases) EXPECT_EQ(Card(c.kind, c.text), c.expected) << c.kind << " " << (c.text ? c.text : "");
  for (int i = 0; i < 20; ++i) EXPECT_NE(Card(kZnChunkOrdinalAny), "<none>");
  Held c(MakeName("c"));
  // Card c exists, but a lookup that asks for a group must not return it.
  EXPECT_EQ(deck_->FindCardByChunk(kByName, static_cast<ZnNameRef>(c.get()), kZnObjectTypeGroup), nullptr);
  EXPECT_EQ(deck_->FindCardByName(static_cast<ZnNameRef>(c.get())), cards_[2]);
  // Next from the last card is the first.
  deck_->SetCurrentCard(cards_[3]);
  EXPECT_EQ(Card(kZnChunkOrdinalNext), "a");
  EXPECT_EQ(Card(kZnChunkOrdinalPrevious), "c");
}

TEST_F(StackChunkLookupsTest, OnlyTheCardsThatPassTheFilterCount) {
  // Positions now count marked cards alone: a is 1 and c is 2, so first + 2 runs off the end. Next
  // and previous still start from the unmarked b and step to the nearest marked card.
  deck_->SetMarkedCardsOnly();
  const Case marked[] = {
      {kZnChunkOrdinalFirst, nullptr, "a"}, {kZnChunkOrdinalFirst + 1, nullptr, "c"},
      {kZnChunkOrdinalFirst + 2, nullptr, "<none>"}, {kZnChunkOrdinalLast, nullptr, "c"},
      {kZnChunkOrdinalNext, nullptr, "c"}, {kZnChunkOrdinalPrevious, nullptr, "a"},
      {kByName, "2", "c"}, {kByName, "b", "<none>"},
      // The current card is found by id though it is not marked; another
      // unmarked card is not.
      {kById, "2003", "b"}, {kById, "2005", "<none>"},
  };
  for (const Case& c : marked) EXPECT_EQ(Card(c.kind, c.text), c.expected) << c.kind << " " << (c.text ? c.text : "");
  // The pick varies, so one draw proves little. If all four cards were drawn evenly, twenty draws
  // would miss both unmarked ones about once in 2^20 runs.
  for (int i = 0; i < 20; ++i) {
    std::string any = Card(kZnChunkOrdinalAny);
    EXPECT_TRUE(any == "a" || any == "c") << any;
  }
  // With every card unmarked, card 1 is none.
  cards_[0]->SetMarked(false);
  cards_[2]->SetMarked(false);
  EXPECT_EQ(Card(kByName, "1"), "<none>");
  // The search for a next card has to end when no card passes, instead of circling the list.
  EXPECT_EQ(Card(kZnChunkOrdinalNext), "<none>");
  deck_->ClearMarkedCardsOnly();
  // The background filter: the last card of "top" is c, the first of "low" is c.
  deck_->SetBackgroundFilter(top_);
  EXPECT_EQ(Card(kZnChunkOrdinalLast), "c");
  EXPECT_EQ(deck_->CountObjects(kZnObjectTypeCard, nullptr), 2u);
  // A new background filter replaces the one before it. If both held, c alone would pass, since
  // "top" is on a and c and "low" on c and d; the last card is d because "top" no longer counts.
  deck_->SetBackgroundFilter(low_);
  EXPECT_EQ(Card(kZnChunkOrdinalFirst), "c");
  EXPECT_EQ(Card(kZnChunkOrdinalLast), "d");
  deck_->ClearBackgroundFilter();
  EXPECT_EQ(Card(kZnChunkOrdinalLast), "d");
}

TEST_F(StackChunkLookupsTest, CardsByIdThroughTheCacheAndInAStackOfOneOrNone) {
  // This check has to come first: the lookup after it puts 2005 into the cache, and the repeated
  // lookup then runs with the entry in place.
  EXPECT_EQ(deck_->FindCachedObject(2005), nullptr);
  EXPECT_EQ(deck_->FindCardByIdCached(2005), cards_[3]);
  EXPECT_EQ(deck_->FindCachedObject(2005), cards_[3]);
  EXPECT_EQ(deck_->FindCardByIdCached(2005), cards_[3]);
  EXPECT_EQ(deck_->FindCardByIdCached(1), nullptr);
  EXPECT_EQ(deck_->FindOriginalCardById(2004), cards_[2]);
  // A stack of one card has no next card; a stack without cards gets one.
  ZnStack* single = path().AddStack("single", "");
  path().AddCard(single, 4002, "");
  EXPECT_EQ(single->FindCardByChunk(kZnChunkOrdinalNext, nullptr, kZnObjectTypeCard), nullptr);
  ZnStack* empty = path().AddStack("empty", "");
  ZnObject* made = empty->FindCardByChunk(kZnChunkOrdinalFirst, nullptr, kZnObjectTypeCard);
  ASSERT_NE(made, nullptr);
  // The card made on demand is both linked into the stack and made current, so later lookups start
  // from it.
  EXPECT_EQ(empty->GetCards(), made);
  EXPECT_EQ(empty->GetCurrentCard(), made);
}

TEST_F(StackChunkLookupsTest, BackgroundsByEachForm) {
  // Card c is the one that holds both backgrounds, which gives next and previous somewhere to go.
  deck_->SetCurrentCard(cards_[2]);
  // The deck has two backgrounds, so the middle is 2 / 2 = index 1, "low". The id 3003 belongs to
  // the button on card a and so finds no background.
  const Case cases[] = {
      {kZnChunkOrdinalThis, nullptr, "top"},       {kZnChunkOrdinalFirst, nullptr, "top"},
      {kZnChunkOrdinalFirst + 1, nullptr, "low"},  {kZnChunkOrdinalFirst + 2, nullptr, "<none>"},
      {kZnChunkOrdinalLast, nullptr, "low"},       {kZnChunkOrdinalMiddle, nullptr, "low"},
      // From the first background past the button to the next group, and
      // back round the list.
      {kZnChunkOrdinalNext, nullptr, "low"},       {kZnChunkOrdinalPrevious, nullptr, "low"},
      {kById, "3002", "low"},                      {kById, "3003", "<none>"},
      {kByName, "2", "low"},                       {kByName, "0", "<none>"},
      {kByName, "TOP", "top"},                     {kByName, "none", "<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Background(c.kind, c.text), c.expected) << c.kind << " " << (c.text ? c.text : "");
  EXPECT_EQ(deck_->FindBackgroundByChunk(kZnChunkOrdinalFirst, nullptr, kZnObjectTypeCard), nullptr);
  EXPECT_EQ(deck_->FindBackgroundByOrdinal(kZnChunkOrdinalThis), top_);
  // FindBackgroundByOrdinal answers null for first, though FindBackgroundByChunk finds "top" with
  // the same kind; the two are not interchangeable.
  EXPECT_EQ(deck_->FindBackgroundByOrdinal(kZnChunkOrdinalFirst), nullptr);
  EXPECT_EQ(deck_->FindBackgroundById(3001), top_);
  Held one(MakeName("1"));
  EXPECT_EQ(deck_->FindBackgroundByName(static_cast<ZnNameRef>(one.get())), top_);
  // A card without a background has no current background.
  deck_->SetCurrentCard(cards_[1]);
  // Next needs a current background to start from, so on card b it finds nothing even though the
  // deck has two.
  EXPECT_EQ(Background(kZnChunkOrdinalThis), "<none>");
  EXPECT_EQ(Background(kZnChunkOrdinalNext), "<none>");
}

TEST_F(StackChunkLookupsTest, ClipsByEachForm) {
  using stacks_test::NewChild;
  deck_->AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "chime", 5001));
  deck_->AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "bell", 5002));
  deck_->AppendVideoClip(NewChild(kZnStackFileTagVideoClip, kZnObjectTypeVideoClip, "intro", 5003));
  // Audio and video clips share one lookup, so the type is passed in and decides which clips are
  // considered.
  auto clip = [&](uint32_t kind, const char* text, uint32_t type) {
    Held name(text == nullptr ? nullptr : MakeName(text));
    return Name(deck_->FindClipByChunk(kind, static_cast<ZnNameRef>(name.get()), type));
  };
  const uint32_t audio = kZnObjectTypeAudioClip;
  EXPECT_EQ(clip(kZnChunkOrdinalFirst, nullptr, audio), "chime");
  EXPECT_EQ(clip(kZnChunkOrdinalFirst + 2, nullptr, audio), "<none>");
  EXPECT_EQ(clip(kZnChunkOrdinalLast, nullptr, audio), "bell");
  // With two clips the middle is index 2 / 2 = 1, the second one.
  EXPECT_EQ(clip(kZnChunkOrdinalMiddle, nullptr, audio), "bell");
  EXPECT_EQ(clip(kById, "5002", audio), "bell");
  EXPECT_EQ(clip(kByName, "2", audio), "bell");
  EXPECT_EQ(clip(kByName, "0", audio), "<none>");
  EXPECT_EQ(clip(kByName, "Chime", audio), "chime");
  EXPECT_EQ(clip(kByName, "intro", audio), "<none>");
  EXPECT_EQ(clip(kByName, "intro", kZnObjectTypeVideoClip), "intro");
  // A stack has no current clip for these kinds to start from. The casts give the braced list a
  // single element type, without which the loop would not compile.
  for (uint32_t kind : {uint32_t{kZnChunkOrdinalThis}, uint32_t{kZnChunkOrdinalNext}, uint32_t{kZnChunkOrdinalPrevious}, 26u})
    EXPECT_EQ(clip(kind, nullptr, audio), "<none>") << kind;
  EXPECT_EQ(clip(kZnChunkOrdinalFirst, nullptr, kZnObjectTypeCard), "<none>");
  EXPECT_EQ(Name(deck_->FindClipById(kZnObjectTypeVideoClip, 5003)), "intro");
  // The id 5001 exists, but as an audio clip, so asking for a video clip does not find it.
  EXPECT_EQ(deck_->FindClipById(kZnObjectTypeVideoClip, 5001), nullptr);
}

TEST_F(StackChunkLookupsTest, StacksByAString) {
  ZnStack* first = path().AddStack("first", "", deck_);
  ZnStack* second = path().AddStack("second", "", deck_);
  auto find = [](ZnStack* from, const char* text) {
    Held string(MakeString(text));
    return from->FindStackByString(static_cast<ZnStringRef>(string.get()));
  };
  EXPECT_EQ(find(deck_, "second"), second);
  // The search also works from a substack: it reaches its sibling, ignoring case, and the main
  // stack above it.
  EXPECT_EQ(find(first, "Second"), second);
  EXPECT_EQ(find(first, "deck"), deck_);
  // A number is a position among the substacks of the main stack, even when the search starts from
  // one of them: "2" is the second one added.
  EXPECT_EQ(find(first, "2"), second);
  EXPECT_EQ(find(second, "single"), nullptr);
  EXPECT_EQ(find(first, "nowhere"), nullptr);
  Held file(MakeString("/data/deck.zn"));
  deck_->SetFileName(static_cast<ZnStringRef>(file.get()));
  // A stack is found by its file name as well as by its name, here from one of its substacks.
  EXPECT_EQ(find(second, "/data/deck.zn"), deck_);
  EXPECT_EQ(deck_->FindStackByString(nullptr), nullptr);
}

}  // namespace
