// The constant-name table: its count, order, the two "Win32" globals, spot
// rows, and making and releasing the names.
#include "engine/constant_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "test_values.h"
#include "context/constant_name_table.h"
#include "engine/cstring_utilities.h"

namespace {

// Index of the entry whose global is `global`.
int IndexOfGlobal(const ZnNameRef* global) {
  // The match is on the address of the global variable, not on the name it holds or on the text.
  // This works before the names are made, and it tells the two "Win32" entries apart, which a
  // search by text could not do.
  for (uint32_t i = 0; i < kZnConstantNameCount; ++i)
    if (kZnConstantNameTable[i].global == global) return static_cast<int>(i);
  // No entry has index -1, so a global missing from the table makes the comparisons with a found
  // index fail instead of passing by chance.
  return -1;
}

// Makes the names before each test and releases them after it. Tests that read just the addresses
// and texts of the table use plain TEST, because these exist without the names; tests that look at
// what a global holds need this fixture.
class ZnConstantNames : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a body can rely on the names
  // having been made. TearDown still runs in that case.
  void SetUp() override { ASSERT_TRUE(ZnEngineInitializeConstantNames()); }
  void TearDown() override { ZnEngineFinalizeConstantNames(); }
};

TEST(ZnConstantNameTable, HasThreeHundredEighteenEntriesWithDistinctGlobals) {
  // The count is taken from the array type itself, so it does not depend on kZnConstantNameCount,
  // which the loops in other tests use as their limit.
  EXPECT_EQ(sizeof(kZnConstantNameTable) / sizeof(kZnConstantNameTable[0]), 318u);
  std::set<const ZnNameRef*> globals;
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) {
    ASSERT_NE(entry.global, nullptr);
    ASSERT_NE(entry.text, nullptr);
    globals.insert(entry.global);
  }
  // A set drops repeated pointers, so reaching 318 again proves that no global is listed twice.
  // Two entries sharing a global would give 317.
  EXPECT_EQ(globals.size(), 318u);
}

// Pins single rows by index, global and text together. An entry inserted or removed in the middle
// shifts the later rows and shows up here, even when the total is corrected to match.
TEST(ZnConstantNameTable, SpotRows) {
  struct Row {
    uint32_t index;
    const ZnNameRef* global;
    const char* text;
  };
  const Row rows[] = {
      {0, &Znmsgname, "msg"},
      {1, &Zneachname, "each"},
      {2, &Znitname, "it"},
      {3, &Zncancelname, "Cancel"},
      {4, &Znhelveticaname, "Helvetica"},
      {5, &Znwin32name, "Win32"},
      {7, &Znmetadataname, "metadata"},
      {12, &Znemptyname, "empty"},
      {13, &Znfilesname, "files"},
      {25, &Znwindowsbitmapname, "windows bitmap"},
      {29, &Znhtmlname, "html"},
      {30, &Znbrowsername, "browser"},
      {39, &Znstandaloneapplicationname, "standalone application"},
      {40, &Znallname, "all"},
      {45, &Znsystemname, "system"},
      {46, &Znansiname, "ansi"},
      {59, &Znsimplechinesename, "simpleChinese"},
      {65, &Znvietnamesename, "vietnamese"},
      {66, &Znwname, "w"},
      {67, &Znasteriskname, "*"},
      {71, &Znbolditalicname, "bold-italic"},
      {73, &Znx86name, "x86"},
      {74, &Znx8664name, "x86_64"},
      {75, &Znmotorolapowerpcname, "Motorola PowerPC"},
      {85, &Znwin32familyname, "Win32"},
      {86, &Zndonename, "done"},
      {87, &Znstaticgrayname, "StaticGray"},
      {92, &Zndirectcolorname, "DirectColor"},
      {95, &Znopaquepixelsname, "opaque pixels"},
      {96, &Zndesktopname, "desktop"},
      {108, &Znpreferencesname, "Preferences"},
      {109, &Znunhandledname, "unhandled"},
      {111, &Znpassedname, "passed"},
      {112, &Znpagesetupdialogname, "Page Setup Dialog"},
      {135, &Znhypercardimportstatusname, "HyperCard Import Status"},
      {136, &Znappleeventname, "appleEvent"},
      {211, &Znmainstackschangedname, "_mainStacksChanged"},
      {225, &Znmouseupname, "mouseUp"},
      {258, &Znqtdebugstrname, "QTDebugStr"},
      {287, &Znshutdownname, "shutDown"},
      {310, &Znnewvideoclipname, "newVideoclip"},
      {311, &Znparendefaultname, "(Default)"},
      {314, &Znparentextname, "(Text)"},
      {317, &Znparensystemname, "(System)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(kZnConstantNameTable[row.index].global, row.global) << row.text;
    EXPECT_STREQ(kZnConstantNameTable[row.index].text, row.text) << row.index;
  }
}

TEST(ZnConstantNameTable, GroupsStartWhereExpected) {
  // The first entry of each group, in the order the names are made.
  const char* const starts[] = {"msg",  "files",      "browser", "all",      "ansi",       "w",
                                "plain", "x86",       "StaticGray", "bounds", "desktop",    "unhandled",
                                "Page Setup Dialog", "appleEvent", "(Default)"};
  // The running sum of the sizes gives the index where each group starts: 0, 13, 30, 40, 46, 66,
  // 68, 73, 87, 93, 96, 109, 112, 136 and 311. Adding an entry to a group means raising its size
  // here, and the start of every later group moves with it.
  const uint32_t sizes[] = {13, 17, 10, 6, 20, 2, 5, 14, 6, 3, 13, 3, 24, 175, 7};
  uint32_t index = 0;
  for (size_t group = 0; group < std::size(starts); ++group) {
    // The text is checked before the size is added, so index still points at the first entry of
    // this group. Groups are counted from one in the message.
    EXPECT_STREQ(kZnConstantNameTable[index].text, starts[group]) << group + 1;
    index += sizes[group];
  }
  // After the last group the sum must land exactly one past the final entry: 311 + 7 = 318.
  EXPECT_EQ(index, kZnConstantNameCount);
}

TEST(ZnConstantNameTable, TheMessageNamesRunFromAppleEventToNewVideoclip) {
  int first = IndexOfGlobal(&Znappleeventname);
  int last = IndexOfGlobal(&Znnewvideoclipname);
  // Both ends belong to the run, hence the + 1: 310 - 136 + 1 = 175.
  EXPECT_EQ(last - first + 1, 175);
  // Neighbouring entries are compared by position, so these two checks hold the order inside the
  // run and not just its length.
  EXPECT_EQ(IndexOfGlobal(&Znshutdownname) + 1, IndexOfGlobal(&Znshutdownrequestname));
  EXPECT_EQ(IndexOfGlobal(&Znmousedownname) + 1, IndexOfGlobal(&Znmousedowninbackdropname));
}

TEST(ZnConstantNameTable, WinThirtyTwoIsTwoGlobals) {
  std::vector<int> indices;
  for (uint32_t i = 0; i < kZnConstantNameCount; ++i)
    if (std::strcmp(kZnConstantNameTable[i].text, "Win32") == 0) indices.push_back(static_cast<int>(i));
  // Fatal on a mismatch, because the next lines read elements 0 and 1.
  ASSERT_EQ(indices.size(), 2u);
  // The scan goes upwards, so the first index found is the lower one, 5, and the second is 85.
  EXPECT_EQ(indices[0], IndexOfGlobal(&Znwin32name));
  EXPECT_EQ(indices[1], IndexOfGlobal(&Znwin32familyname));
  // This compares the addresses of the two variables. Once the names are made, the values stored
  // in them are equal.
  EXPECT_NE(&Znwin32name, &Znwin32familyname);
}

TEST(ZnConstantNameTable, TheVersionTextIsSeventhAndThreeNumbers) {
  EXPECT_EQ(kZnConstantNameTable[6].global, &Znversionname);
  // Both sides are pointers, so this asks for the very same text object and not merely for equal
  // characters.
  EXPECT_EQ(kZnConstantNameTable[6].text, kZnEngineVersionText);
  // Major, minor and maintenance release joined by points.
  std::string text = kZnEngineVersionText;
  int points = 0;
  // True just after a digit. It must be true at each point and at the end, which rejects an empty
  // number: "1.20.3" passes, while "1..3" fails at its second point although it has two points.
  bool digit_before = false;
  for (char c : text) {
    if (c == '.') {
      EXPECT_TRUE(digit_before) << text;
      ++points;
      digit_before = false;
    } else {
      // The cast is needed because std::isdigit is undefined for negative values, which a plain
      // char may hold.
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << text;
      digit_before = true;
    }
  }
  EXPECT_EQ(points, 2) << text;
  // Catches a text that ends in a point, which the loop by itself would accept.
  EXPECT_TRUE(digit_before) << text;
}

TEST(ZnConstantNameTable, TextsAreUniqueExceptWinThirtyTwo) {
  std::set<std::string> texts;
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) texts.insert(entry.text);
  // 318 entries less the one repeated text. The set does not tell which text repeats; the test of
  // the two "Win32" globals settles that.
  EXPECT_EQ(texts.size(), 317u);
}

TEST_F(ZnConstantNames, EveryGlobalHoldsItsText) {
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) {
    // Fatal, so that a name that was not made is not passed on to the comparison below.
    ASSERT_NE(*entry.global, nullptr) << entry.text;
    EXPECT_TRUE(ZnNameIsEqualToCString(*entry.global, entry.text, kZnStringOptionExact)) << entry.text;
  }
  EXPECT_TRUE(ZnNameIsEqualToCString(Znversionname, kZnEngineVersionText, kZnStringOptionExact));
}

TEST_F(ZnConstantNames, MouseUpComparesCaselesslyToLowerCaseName) {
  Held lower(MakeName("mouseup"));
  // Names that differ in case are separate objects, so pointer comparison is not enough for a
  // caseless match and the option must be given.
  EXPECT_NE(Znmouseupname, lower.get());
  EXPECT_TRUE(ZnNameIsEqualTo(Znmouseupname, lower.get(), kZnStringOptionCaselessNormalized));
  EXPECT_FALSE(ZnNameIsEqualTo(Znmouseupname, lower.get(), kZnStringOptionExact));
}

TEST_F(ZnConstantNames, TheTwoWinThirtyTwoGlobalsHoldTheSameName) {
  // Names are unique per text, so both globals hold the one name.
  EXPECT_EQ(Znwin32name, Znwin32familyname);
  EXPECT_TRUE(ZnNameIsEqualToCString(Znwin32familyname, "Win32", kZnStringOptionExact));
}

// SetUp has already made the names, so the call in the body is the second one.
TEST_F(ZnConstantNames, InitialisingAgainChangesNothing) {
  ZnNameRef before = Znshutdownname;
  uint32_t count = ZnValueGetRetainCount(before);
  ASSERT_TRUE(ZnEngineInitializeConstantNames());
  EXPECT_EQ(Znshutdownname, before);
  // An extra reference taken by the second call would outlive the single finalise in TearDown.
  // Initialising is therefore not counted: two calls are balanced by one finalise.
  EXPECT_EQ(ZnValueGetRetainCount(before), count);
}

// Uses no fixture because the test itself decides when the names are made and released.
TEST(ZnConstantNamesLifecycle, FinalisingReleasesEveryEntryOnce) {
  ASSERT_TRUE(ZnEngineInitializeConstantNames());
  // Hold one reference to each entry's name and count the references the
  // table holds: "Win32" appears twice and so is held twice.
  std::vector<Held> held;
  std::vector<uint32_t> counts;
  // Each Held owns the reference added here, which keeps the name alive after the table lets go of
  // it, so that its count can still be read.
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) held.emplace_back(ZnValueRetain(*entry.global));
  // Counting waits for a second loop so that every added reference is already included. Counted in
  // the first loop, "Win32" at index 5 would miss the reference added later at index 85.
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) counts.push_back(ZnValueGetRetainCount(*entry.global));
  ZnEngineFinalizeConstantNames();
  for (uint32_t i = 0; i < kZnConstantNameCount; ++i) {
    // Finalising also sets each global back to null.
    EXPECT_EQ(*kZnConstantNameTable[i].global, nullptr) << kZnConstantNameTable[i].text;
    // Both "Win32" entries refer to one name, so its count drops by two, and that drop is seen at
    // index 5 as well as at 85.
    uint32_t times = std::strcmp(kZnConstantNameTable[i].text, "Win32") == 0 ? 2 : 1;
    EXPECT_EQ(ZnValueGetRetainCount(held[i].get()), counts[i] - times) << kZnConstantNameTable[i].text;
  }
  // A second finalise has nothing left to release.
  ZnEngineFinalizeConstantNames();
  // The drop is still one after two calls, so the second finalise released nothing more.
  EXPECT_EQ(ZnValueGetRetainCount(held[0].get()), counts[0] - 1);
}

}  // namespace
