// The property road: the root table's rows and their order, what the road
// answers for a missing or read-only row, every row reaching its operation,
// setting a script, custom properties while messages are locked, and the
// changes that watchers hear about.
#include <set>
#include <string>

#include "messages/message_path_generation.h"
#include "objects_test_support.h"
#include "properties/property_table.h"
#include "script/error_list.h"
#include "script/exec_value.h"

namespace {

using objects_test::ErrorText;
using objects_test::ObjectsTest;
using objects_test::ValueText;

class PropertyRoadTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Zndefaultstack.Set(path().stack);
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }

  // The property as text, or "<failed>".
  std::string Read(ZnObject* object, uint32_t property, bool effective = false, const char* index = nullptr) {
    ZnExecContext context(object, nullptr, nullptr);
    Held index_name(index != nullptr ? MakeName(index) : nullptr);
    ZnExecValue value = ZnExecValueMakeNone();
    if (!object->GetProperty(context, 0, property, static_cast<ZnNameRef>(index_name.get()), effective, value))
      return "<failed>";
    ZnExecValue text = ZnExecValueMakeNone();
    ZnExecValueCopyAsType(context, value, kZnExecTypeStringRef, text);
    std::string result = text.type == kZnExecTypeStringRef ? AsciiText(text.stringref) : "<no text>";
    ZnExecValueRelease(text);
    return result;
  }
  bool Write(ZnObject* object, uint32_t property, const char* text, ZnExecContext* r_context = nullptr) {
    ZnExecContext own(object, nullptr, nullptr);
    ZnExecContext& context = r_context != nullptr ? *r_context : own;
    Held string(MakeString(text));
    ZnExecValue value = ZnExecValueMakeNone();
    value.stringref = static_cast<ZnStringRef>(string.get());
    value.type = kZnExecTypeStringRef;
    return object->SetProperty(context, 0, property, nullptr, false, value);
  }
};

TEST_F(PropertyRoadTest, TheRootTableHoldsItsRowsInTheirOrder) {
  const ZnPropertyTable& table = kZnRootPropertyTable;
  ASSERT_EQ(table.row_count, 154u);
  EXPECT_EQ(table.parent, nullptr);
  struct Spot {
    uint32_t row;
    uint32_t property;
    uint8_t effective;
    uint8_t has_effective;
    uint8_t indexed;
    bool settable;
  };
  const Spot spots[] = {
      {0, 220, 0, 0, 0, true},     {1, 221, 0, 0, 0, true},    {4, 216, 0, 0, 0, true},
      {9, 455, 0, 0, 0, true},     {12, 225, 0, 0, 0, false},  {13, 230, 0, 1, 0, true},
      {14, 230, 1, 1, 0, false},   {33, 288, 0, 1, 0, true},   {53, 247, 0, 1, 0, true},
      {54, 247, 1, 1, 0, false},   {103, 356, 0, 0, 0, false}, {107, 364, 0, 1, 0, true},
      {108, 364, 1, 1, 0, false},  {123, 257, 0, 1, 0, true},  {131, 257, 1, 1, 0, true},
      {139, 607, 0, 0, 0, false},  {140, 658, 0, 0, 1, true},  {142, 649, 0, 0, 1, true},
      {144, 648, 0, 0, 0, true},   {152, 650, 0, 0, 1, false}, {153, 650, 0, 0, 0, false},
  };
  for (const Spot& spot : spots) {
    const ZnObjectPropertyInfo& row = table.rows[spot.row];
    EXPECT_EQ(row.property, spot.property) << spot.row;
    EXPECT_EQ(row.effective, spot.effective) << spot.row;
    EXPECT_EQ(row.has_effective, spot.has_effective) << spot.row;
    EXPECT_EQ(row.indexed, spot.indexed) << spot.row;
    EXPECT_EQ(!ZnPropertyRowIsReadOnly(row), spot.settable) << spot.row;
    EXPECT_EQ(row.target_kind, 0u) << spot.row;
  }
  // The first matching row answers: the indexed textStyle row for an index,
  // the plain id row for the effective form of id.
  EXPECT_EQ(ZnPropertyTableFind(&table, 658, false, true), &table.rows[140]);
  EXPECT_EQ(ZnPropertyTableFind(&table, 658, true, false), &table.rows[83]);
  EXPECT_EQ(ZnPropertyTableFind(&table, 220, true, false), &table.rows[0]);
  EXPECT_EQ(ZnPropertyTableFind(&table, 568, false, false), nullptr);
}

TEST_F(PropertyRoadTest, EveryRowReachesItsOperation) {
  ZnObject* button = path().button;
  std::set<uint32_t> not_built;
  for (uint32_t i = 0; i < kZnRootPropertyTable.row_count; ++i) {
    const ZnObjectPropertyInfo& row = kZnRootPropertyTable.rows[i];
    const char* index = nullptr;
    if (row.indexed != 0) index = row.property == 658 ? "bold" : row.property == 650 ? "M,main" : "aSet";
    Znexecerrors->Clear();
    EXPECT_NE(Read(button, row.property, row.effective != 0, index), "<failed>") << row.name << " row " << i;
    EXPECT_EQ(ErrorText(Znexecerrors), "") << row.name << " row " << i;
  }
}

TEST_F(PropertyRoadTest, AMissingOrReadOnlyRowIsListedAndLeavesTheStatus) {
  ZnExecContext context(path().button, nullptr, nullptr);
  ZnExecValue value = ZnExecValueMakeNone();
  // 568 ("text") belongs to the tables of buttons and fields.
  EXPECT_FALSE(path().button->GetProperty(context, 0, 568, nullptr, false, value));
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_EQ(ErrorText(Znexecerrors), "348,0,0");
  Znexecerrors->Clear();
  for (uint32_t read_only : {223u, 225u, 607u, 738u}) {
    EXPECT_FALSE(Write(path().button, read_only, "1", &context));
    EXPECT_EQ(context.status, kZnExecStatusNormal);
  }
  EXPECT_EQ(ErrorText(Znexecerrors), "361,0,0\n361,0,0\n361,0,0\n361,0,0");
  Znexecerrors->Clear();
  // The effective rows of a property that has both forms have no setter.
  Held size(MakeString("12"));
  value.stringref = static_cast<ZnStringRef>(size.get());
  value.type = kZnExecTypeStringRef;
  EXPECT_FALSE(path().button->SetProperty(context, 0, 299, nullptr, true, value));
  EXPECT_EQ(ErrorText(Znexecerrors), "361,0,0");
  // An empty index is no index.
  Held empty(MakeName(""));
  ZnExecValue read = ZnExecValueMakeNone();
  EXPECT_TRUE(path().button->GetProperty(context, 0, 648, static_cast<ZnNameRef>(empty.get()), false, read));
  ZnExecValueRelease(read);
}

TEST_F(PropertyRoadTest, SettingTheScriptParsesItAndLeavesItsErrorsInTheResult) {
  fixture::Control* other = path().AddControl(path().card, 1010, "");
  ZnExecContext context;
  Held bad(MakeString("on ping\n  put (\nend ping"));
  other->SetScript(context, static_cast<ZnStringRef>(bad.get()));
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  std::string result = ValueText(ZnResultGetValue());
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(Read(other, 738), "error");
  EXPECT_EQ(Znparseerrors->Count(), 0u);
  Held good(MakeString("on ping\nend ping"));
  other->SetScript(context, static_cast<ZnStringRef>(good.get()));
  EXPECT_EQ(ValueText(ZnResultGetValue()), "");
  EXPECT_EQ(Read(other, 318), "on ping\nend ping\n");
  EXPECT_EQ(Read(other, 738), "compiled");
  // An object without an id keeps its script unparsed.
  fixture::Control* fresh = path().AddControl(path().card, 0, "");
  fresh->SetScript(context, static_cast<ZnStringRef>(good.get()));
  EXPECT_EQ(Read(fresh, 738), "uncompiled");
}

TEST_F(PropertyRoadTest, WithMessagesLockedCustomPropertiesGoStraightToTheSets) {
  fixture::SetScript(path().button, objects_test::Logged("setProp colour pValue\n  put \"handler \" after gLog\nend colour\n"));
  ZnExecContext context(path().button, nullptr, nullptr);
  Held name(MakeName("colour"));
  Held text(MakeString("blue"));
  ZnExecValue value = ZnExecValueMakeNone();
  value.stringref = static_cast<ZnStringRef>(text.get());
  value.type = kZnExecTypeStringRef;
  // The handler takes the value and stores nothing.
  EXPECT_TRUE(path().button->SetPropertyOrCustom(context, kZnEmptyName, static_cast<ZnNameRef>(name.get()), nullptr,
                                                 value));
  EXPECT_EQ(Log(), "handler ");
  EXPECT_EQ(path().button->GetPropertySets(), nullptr);
  Znlockmessages = true;
  EXPECT_TRUE(path().button->SetPropertyOrCustom(context, kZnEmptyName, static_cast<ZnNameRef>(name.get()), nullptr,
                                                 value));
  Znlockmessages = false;
  EXPECT_EQ(Log(), "handler ");
  ZnExecValue read = ZnExecValueMakeNone();
  EXPECT_TRUE(
      path().button->GetPropertyOrCustom(context, kZnEmptyName, static_cast<ZnNameRef>(name.get()), nullptr, read));
  ZnValueRef stored = nullptr;
  ASSERT_TRUE(ZnExecValueToValueRef(context, read, &stored));
  EXPECT_EQ(ValueText(stored), "blue");
  ZnValueRelease(stored);
  // A key path is refused at once.
  EXPECT_FALSE(path().button->GetPropertyOrCustom(context, kZnEmptyName, static_cast<ZnNameRef>(name.get()),
                                                  kZnEmptyString, read));
}

// Custom properties read and set while no handler is anywhere on the path
// go to the sets; a getProp or setProp handler that a station gains later
// is asked from then on.
TEST_F(PropertyRoadTest, CustomPropertiesFindHandlersThatComeLater) {
  ZnExecContext context(path().button, nullptr, nullptr);
  Held name(MakeName("colour"));
  ZnNameRef colour = static_cast<ZnNameRef>(name.get());
  auto set = [&](const char* text) {
    Held held(MakeString(text));
    ZnExecValue value = ZnExecValueMakeNone();
    value.stringref = static_cast<ZnStringRef>(held.get());
    value.type = kZnExecTypeStringRef;
    return path().button->SetPropertyOrCustom(context, kZnEmptyName, colour, nullptr, value);
  };
  auto get = [&] {
    ZnExecValue read = ZnExecValueMakeNone();
    if (!path().button->GetPropertyOrCustom(context, kZnEmptyName, colour, nullptr, read)) return std::string("failed");
    ZnValueRef value = nullptr;
    if (!ZnExecValueToValueRef(context, read, &value)) return std::string("failed");
    std::string text = ValueText(value);
    ZnValueRelease(value);
    return text;
  };
  EXPECT_TRUE(set("blue"));
  EXPECT_EQ(get(), "blue");
  // The stack's script comes with both handlers; the setProp handler keeps
  // the value from the set.
  fixture::SetScript(path().stack, objects_test::Logged("getProp colour\n  return \"from the stack\"\nend colour\n"
                                                        "setProp colour pValue\n  put pValue after gLog\nend colour\n"));
  EXPECT_EQ(get(), "from the stack");
  EXPECT_TRUE(set("red"));
  EXPECT_EQ(Log(), "red");
  // A library's handler on a fresh object's path.
  fixture::Control* other = path().AddControl(path().card, 1030, "");
  path().AddLibrary("lib", "getProp size\n  return \"library\"\nend size\n");
  Held size(MakeName("size"));
  ZnExecValue read = ZnExecValueMakeNone();
  ZnExecContext other_context(other, nullptr, nullptr);
  ASSERT_TRUE(other->GetPropertyOrCustom(other_context, kZnEmptyName, static_cast<ZnNameRef>(size.get()), nullptr,
                                         read));
  ZnValueRef value = nullptr;
  ASSERT_TRUE(ZnExecValueToValueRef(other_context, read, &value));
  EXPECT_EQ(ValueText(value), "library");
  ZnValueRelease(value);
}

TEST_F(PropertyRoadTest, AReadThatFoundNoHandlerLooksAgainOnceThePathChanges) {
  fixture::Control* other = path().AddControl(path().card, 1031, "");
  // The group is on another card: a card with groups offers every message
  // to them.
  ZnCard* second = path().AddCard(path().stack, 1030, "");
  ZnGroup* box = path().AddGroup(second, 1032, "getProp shade\n  return \"from the group\"\nend shade\n");
  Held name(MakeName("shade"));
  ZnExecContext context(other, nullptr, nullptr);
  auto get = [&] {
    ZnExecValue read = ZnExecValueMakeNone();
    if (!other->GetPropertyOrCustom(context, kZnEmptyName, static_cast<ZnNameRef>(name.get()), nullptr, read))
      return std::string("failed");
    ZnValueRef value = nullptr;
    if (!ZnExecValueToValueRef(context, read, &value)) return std::string("failed");
    std::string text = ValueText(value);
    ZnValueRelease(value);
    return text;
  };
  EXPECT_EQ(get(), "");
  EXPECT_EQ(get(), "");
  // The answer is remembered.
  EXPECT_TRUE(ZnMessagePathKnownQuiet(other, kZnHandlerKindGetProp, static_cast<ZnNameRef>(name.get())));
  // Another owner: the group's handler is on the path now, and not once the
  // control is back on the card.
  other->SetParent(box);
  EXPECT_EQ(get(), "from the group");
  other->SetParent(path().card);
  EXPECT_EQ(get(), "");
  EXPECT_EQ(get(), "");
  EXPECT_TRUE(ZnMessagePathKnownQuiet(other, kZnHandlerKindGetProp, static_cast<ZnNameRef>(name.get())));
  // A background on the card sees what passes through the card.
  path().AddBackground(path().card, 1033, "getProp shade\n  return \"from the background\"\nend shade\n");
  EXPECT_EQ(get(), "from the background");
}

TEST_F(PropertyRoadTest, WatchersHearOfCustomPropertiesButNotOfTheCurrentSet) {
  fixture::SetScript(path().button,
                     "on main\n  set the colour of me to 1\nend main\non other\n  set the customPropertySet of me to "
                     "\"s\"\nend other\n");
  path().button->SetWatchBits(path().button->GetWatchBits() | kZnObjectWatched);
  // (Finding "me" on its card may enter the button into the id cache.)
  auto watch_bits = [&] { return path().button->GetWatchBits() & ~kZnObjectInIdCache; };
  Send(path().button, "other");
  EXPECT_EQ(watch_bits(), kZnObjectWatched);
  Send(path().button, "main");
  EXPECT_EQ(watch_bits(), kZnObjectWatched | 0x02);
}

// Whether the object finds the row its own class's tables give for the
// property in that form (bit 1 effective, bit 0 with an index).
::testing::AssertionResult FindsTheRowOfItsClass(ZnObject* object, uint32_t property, int form) {
  const bool effective = (form & 2) != 0, has_index = (form & 1) != 0;
  const ZnObjectPropertyInfo* expected = ZnPropertyTableFind(object->GetPropertyTable(), property, effective, has_index);
  if (expected == nullptr)
    expected = ZnPropertyTableFind(object->GetModePropertyTable(), property, effective, has_index);
  if (object->FindPropertyRow(property, effective, has_index) == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << property << " " << form << " " << object->GetType();
}

// The row an object finds is its class's own, whatever another class, the
// other form of the property or any number of other properties asked
// before.
TEST_F(PropertyRoadTest, EachClassFindsItsOwnRowInEveryOrderOfAsking) {
  ZnObject* const objects[] = {path().button, path().card, path().stack};
  for (int round = 0; round < 3; ++round) {
    for (uint32_t property = 0; property < 2100; property += round == 1 ? 1 : 7) {
      for (ZnObject* object : objects) {
        for (int form = 0; form < 4; ++form) ASSERT_TRUE(FindsTheRowOfItsClass(object, property, form));
      }
    }
  }
}

// The same property asked again and again, of objects of one class and then
// of another and back: each ask finds the row of the class asking then.
TEST_F(PropertyRoadTest, APropertyAskedAgainFindsTheRowOfTheClassAskingThen) {
  ZnObject* const objects[] = {path().button, path().button, path().card, path().card,
                               path().button, path().stack, path().stack, path().button};
  for (uint32_t property = 0; property < 2100; property += 3) {
    for (int form = 0; form < 4; ++form)
      for (ZnObject* object : objects) ASSERT_TRUE(FindsTheRowOfItsClass(object, property, form));
  }
}

TEST_F(PropertyRoadTest, TheTypedAccessConvertsWhatTheRowDelivers) {
  ZnExecContext context(path().button, nullptr, nullptr);
  uint32_t id = 0;
  ASSERT_TRUE(path().button->GetPropertyAsUInt(context, 0, 220, false, &id));
  EXPECT_EQ(id, 1003u);
  bool visible = false;
  ASSERT_TRUE(path().button->GetPropertyAsBool(context, 0, 272, false, &visible));
  EXPECT_TRUE(visible);
  ASSERT_TRUE(path().button->SetPropertyFromPoint(context, 0, 258, false, {50, 60}));
  ZnStringRef rect = nullptr;
  ASSERT_TRUE(path().button->GetPropertyAsString(context, 0, 263, false, &rect));
  // The button keeps a new control's size (128 by 32) around the point.
  EXPECT_EQ(AsciiText(rect), "-14,44,114,76");
  ZnValueRelease(rect);
  Held name(MakeString("Go"));
  EXPECT_TRUE(path().button->TrySetProperty(216, static_cast<ZnValueRef>(name.get())));
  EXPECT_EQ(Read(path().button, 217), "Go");
  // A failed set leaves status 0.
  EXPECT_FALSE(path().button->SetPropertyFromInt(context, 0, 225, false, 3));
  EXPECT_EQ(context.status, kZnExecStatusError);
}

}  // namespace
