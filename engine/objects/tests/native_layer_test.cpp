// An object's native layer, a test double that writes down what it hears:
// made by the platform's factory, opened with its object, following the
// rect, the parent group's content area, visibility, the tool and the
// window; and what a change of visibility does to the focus, the parent
// group and the card under the mouse.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/screen.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/native_layer.h"
#include "interface/object_interface.h"
#include "objects/stack.h"
#include "objects_test_support.h"
#include "script/object_interface.h"

namespace {

using objects_test::ObjectsTest;
using Lines = std::vector<std::string>;

std::string Text(const ZnRectangle& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
         std::to_string(rect.height);
}

class RecordingLayer : public ZnNativeLayer {
 public:
  explicit RecordingLayer(Lines* calls) : calls_(calls) {}
  ~RecordingLayer() override { calls_->push_back("destroy"); }
  void Open() override { calls_->push_back("open"); }
  void Close() override { calls_->push_back("close"); }
  void SetRect(const ZnRectangle& rect) override { calls_->push_back("rect " + Text(rect)); }
  void Restack() override { calls_->push_back("restack"); }
  void SetViewport(const ZnRectangle& rect) override { calls_->push_back("viewport " + Text(rect)); }
  void SetVisible(bool visible) override { calls_->push_back(visible ? "visible" : "hidden"); }
  void ToolChanged(uint32_t tool) override { calls_->push_back("tool " + std::to_string(tool)); }
  void Sync() override { calls_->push_back("sync"); }
  bool Query(bool argument) override {
    calls_->push_back("query");
    return argument;
  }

 private:
  Lines* calls_;
};

Lines g_calls;
uint32_t g_refused_kind = 0;

ZnNativeLayer* MakeLayer(ZnObject*, uint32_t kind) {
  if (kind == g_refused_kind) return nullptr;
  g_calls.push_back("made " + std::to_string(kind));
  return new RecordingLayer(&g_calls);
}

class NativeLayerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    g_calls.clear();
    g_refused_kind = 99;
    ZnNativeLayerSetFactory(&MakeLayer);
  }
  void TearDown() override {
    ZnNativeLayerSetFactory(nullptr);
    ObjectsTest::TearDown();
  }
  Lines Take() {
    Lines calls = g_calls;
    g_calls.clear();
    return calls;
  }
};

TEST_F(NativeLayerTest, ALayerTakesTheObjectsPlaceAndOpensOnlyWithAnOpenObject) {
  fixture::Control* button = path().button;
  button->SetRectRaw({10, 20, 30, 40});
  // Closed: made and placed, not opened; without a group, the largest
  // viewport; the browse tool of a stack that is not open; visible.
  ASSERT_TRUE(button->SetNativeLayer(7));
  EXPECT_EQ(Take(), (Lines{"made 7", "rect 10,20,30,40", "viewport -32768,-32768,65535,65535", "tool 1", "visible"}));
  button->Open();
  EXPECT_EQ(Take(), (Lines{"open"}));
  button->SetRect({11, 21, 31, 41});
  EXPECT_EQ(Take(), (Lines{"rect 11,21,31,41"}));
  button->NotifyLayerSync();
  button->NotifyLayerToolChanged(16);
  button->NotifyLayerViewportChanged({0, 0, 5, 5});
  EXPECT_TRUE(button->QueryNativeLayer(true));
  EXPECT_FALSE(button->QueryNativeLayer(false));
  EXPECT_EQ(Take(), (Lines{"sync", "tool 16", "viewport 0,0,5,5", "query", "query"}));
  // A kind the platform cannot make keeps the layer; another replaces it,
  // opened at once on the open object.
  EXPECT_FALSE(button->SetNativeLayer(99));
  EXPECT_TRUE(Take().empty());
  ASSERT_TRUE(button->SetNativeLayer(8));
  EXPECT_EQ(Take(), (Lines{"made 8", "destroy", "open", "rect 11,21,31,41", "viewport -32768,-32768,65535,65535",
                           "tool 1", "visible"}));
  button->Close();
  EXPECT_EQ(Take(), (Lines{"close"}));
  // 0 detaches.
  ASSERT_TRUE(button->SetNativeLayer(0));
  EXPECT_EQ(Take(), (Lines{"destroy"}));
  EXPECT_EQ(button->GetNativeLayer(), nullptr);
  EXPECT_FALSE(button->QueryNativeLayer(true));
  // Without a factory nothing can be made.
  ZnNativeLayerSetFactory(nullptr);
  EXPECT_FALSE(button->SetNativeLayer(7));
}

TEST_F(NativeLayerTest, AGroupsChildSeesTheContentAreaAndTheTreeHearsRestacksAndTheWindow) {
  ZnGroup* group = path().AddGroup(path().card, 1100, "");
  group->SetRectRaw({0, 0, 100, 100});
  fixture::Control* child = path().AddControl(group, 1101, "");
  ASSERT_TRUE(child->SetNativeLayer(3));
  Lines made = Take();
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(made[2], "viewport " + Text(group->GetContentRect()));
  // The stack passes restack, attach and detach to every layer within.
  ASSERT_TRUE(path().stack->SetNativeLayer(4));
  Take();
  path().stack->NotifyLayerRestack();
  EXPECT_EQ(Take(), (Lines{"restack", "restack"}));
  path().stack->NotifyLayerAttach();
  EXPECT_EQ(Take(), (Lines{"open", "open"}));
  path().card->NotifyLayerDetach();
  EXPECT_EQ(Take(), (Lines{"close"}));
  // Hiding tells the layer.
  ZnExecContext context;
  child->SetVisible(context, 0, false);
  EXPECT_EQ(Take(), (Lines{"hidden"}));
  // The object's end destroys its layer.
  path().stack->SetNativeLayer(0);
  Take();
}

// The walks for layers are skipped while no object holds one: the count of
// holders follows layers made, replaced, detached and ended with their
// object, and a restack is heard again as soon as one layer exists.
TEST_F(NativeLayerTest, TheCountOfLayerHoldersFollowsEveryLayerAndRestacksReachNewOnes) {
  const uint32_t before = ZnNativeLayerHolderCount();
  fixture::Control* button = path().button;
  ASSERT_TRUE(button->SetNativeLayer(7));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before + 1);
  ASSERT_TRUE(button->SetNativeLayer(8));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before + 1);
  EXPECT_FALSE(button->SetNativeLayer(99));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before + 1);
  ASSERT_TRUE(button->SetNativeLayer(0));
  ASSERT_TRUE(button->SetNativeLayer(0));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before);
  Take();
  path().stack->NotifyLayerRestack();
  EXPECT_TRUE(Take().empty());
  fixture::Control* other = path().AddControl(path().card, 1200, "");
  ASSERT_TRUE(other->SetNativeLayer(3));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before + 1);
  Take();
  path().stack->NotifyLayerRestack();
  EXPECT_EQ(Take(), (Lines{"restack"}));
  ASSERT_TRUE(other->SetNativeLayer(0));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before);
  // An object that ends with its layer lets it go.
  auto* loose = new fixture::Control(kZnObjectTypeButton);
  ASSERT_TRUE(loose->SetNativeLayer(5));
  EXPECT_EQ(ZnNativeLayerHolderCount(), before + 1);
  delete loose;
  EXPECT_EQ(ZnNativeLayerHolderCount(), before);
}

class VisibilityChangeTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    stack_ = path().stack;
    stack_->SetRectRaw({0, 0, 200, 200});
    path().button->SetRectRaw({10, 10, 50, 20});
    path().button->SetFlagBits(true, kZnObjectFlagTraversalOn | kZnObjectFlagVisible);
    stack_->Open();
    card_ = ZnCard::From(stack_->GetCurrentCard());
  }
  void TearDown() override {
    Znmousestack.Set(nullptr);
    stack_->Close();
    ObjectsTest::TearDown();
  }
  ZnStack* stack_ = nullptr;
  ZnCard* card_ = nullptr;
};

TEST_F(VisibilityChangeTest, HidingTheFocusedControlTakesTheFocusAndTheCardTracksTheMouseAgain) {
  ZnExecContext context;
  fixture::Control* button = path().button;
  ASSERT_TRUE(card_->FocusOnControl(button));
  ASSERT_NE(button->GetState() & kZnObjectStateFocused, 0u);
  Znmousestack.Set(stack_);
  Znmouseloc = {20, 15};
  stack_->MouseMove(20, 15);
  ASSERT_NE(card_->GetMouseFocus(), nullptr);
  button->SetFlagBits(true, 1u << 30);
  button->SetVisible(context, 0, false);
  EXPECT_EQ(card_->GetKeyFocus(), nullptr);
  EXPECT_EQ(button->GetState() & kZnObjectStateFocused, 0u);
  EXPECT_EQ(button->GetFlags() & (1u << 30), 0u);
  // The card looked again where the mouse is: over nothing now.
  EXPECT_EQ(card_->GetMouseFocus(), nullptr);
  // Shown again under the mouse: the card finds it.
  button->SetVisible(context, 0, true);
  ASSERT_NE(card_->GetMouseFocus(), nullptr);
  EXPECT_EQ(card_->GetMouseFocus()->GetObject(), button);
}

TEST_F(VisibilityChangeTest, AChildTellsItsGroupAndTheMouseOverAnotherStackChangesNothing) {
  ZnExecContext context;
  ZnGroup* group = path().AddGroup(card_, 1100, "");
  fixture::Control* child = path().AddControl(group, 1101, "");
  child->SetRectRaw({100, 100, 10, 10});
  child->SetFlagBits(true, kZnObjectFlagVisible);
  group->SetWatchBits(kZnObjectWatched);
  Znpropertieschanged = false;
  EXPECT_TRUE(child->VisibilityChanged());
  EXPECT_NE(group->GetWatchBits() & 0x02, 0);
  EXPECT_TRUE(Znpropertieschanged);
  // Not in a group: nothing takes the change.
  EXPECT_FALSE(path().button->VisibilityChanged());
  // The mouse in another stack: the card is not asked again.
  Znmouseloc = {20, 15};
  stack_->MouseMove(20, 15);
  ASSERT_NE(card_->GetMouseFocus(), nullptr);
  ZnStack* other = path().AddStack("other", "");
  Znmousestack.Set(other);
  path().button->SetVisible(context, 0, false);
  ASSERT_NE(card_->GetMouseFocus(), nullptr);
  EXPECT_EQ(card_->GetMouseFocus()->GetObject(), path().button);
  path().button->SetVisible(context, 0, true);
}

TEST_F(NativeLayerTest, RelayeringTellsTheLayersOfTheOwner) {
  fixture::Control* low = path().AddControl(path().card, 1200, "");
  fixture::Control* high = path().AddControl(path().card, 1201, "");
  ASSERT_TRUE(low->SetNativeLayer(5));
  ASSERT_TRUE(high->SetNativeLayer(6));
  Take();
  ZnObjectsInterface objects;
  EXPECT_EQ(objects.Relayer(low, 0, kZnRelayerFront, nullptr, 0), 0);
  const Lines heard = Take();
  EXPECT_GE(std::count(heard.begin(), heard.end(), "restack"), 2) << heard.size();
  // Already in front: nothing moves and nobody hears.
  EXPECT_EQ(objects.Relayer(low, 0, kZnRelayerFront, nullptr, 0), 0);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
