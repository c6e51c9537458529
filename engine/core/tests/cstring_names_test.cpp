// Names made from and compared with C strings, and quoted object names.
#include <gtest/gtest.h>

#include <string>

#include "test_values.h"
#include "engine/cstring_utilities.h"

namespace {

// Makes names from C strings, looks them up, compares them under each string option and matches
// quoted object names such as button "OK". The tests share no fixture: each makes the names it
// needs, and Held objects keep them for as long as the checks run. Equal text gives the same name
// object, so several checks compare pointers instead of characters. The quoted-name test builds on
// the table of object type words, whose indices are the type codes passed to the matcher.
TEST(ZnNameCString, CreateAndRead) {
  Held name;
  ASSERT_TRUE(ZnNameCreateWithCString("openStack", name.out()));
  EXPECT_STREQ(ZnNameGetCString(name.get()), "openStack");
  EXPECT_EQ(ZnNameGetNativeCharAtIndex(name.get(), 4), 'S');
  // Index 9 is the length of "openStack", one past its last character, and reads as NUL.
  EXPECT_EQ(ZnNameGetNativeCharAtIndex(name.get(), 9), '\0');

  Held from_ref;
  // The length bounds the text, so just the first 9 of the 12 characters are used and the result
  // is the name made above.
  ASSERT_TRUE(ZnNameCreateWithCStringRef(ZnCStringRef{"openStackXYZ", 9}, from_ref.out()));
  EXPECT_EQ(from_ref.get(), name.get());

  Held empty;
  // A null C string is accepted and gives the empty name instead of a failure.
  ASSERT_TRUE(ZnNameCreateWithCString(nullptr, empty.out()));
  EXPECT_EQ(empty.get(), kZnEmptyName);
}

TEST(ZnNameCString, LookupFindsWithoutMaking) {
  EXPECT_EQ(ZnNameLookupCString("nameThatNoOneHasMade_e1"), nullptr);
  // Asked a second time because the first lookup must not have made the name as a side effect.
  // This depends on nothing else in the process using that text.
  EXPECT_EQ(ZnNameLookupCString("nameThatNoOneHasMade_e1"), nullptr);
  Held name(MakeName("lookupTarget_e1"));
  EXPECT_EQ(ZnNameLookupCString("lookupTarget_e1"), name.get());
  // The lookup is caseless: it finds the name's group.
  EXPECT_EQ(ZnNameLookupCString("LOOKUPTARGET_E1"), name.get());
}

// The options combine as bits: 0 is exact, 1 ignores the composed or decomposed form, 2 ignores
// case and 3 ignores both. Each pair that differs in one respect is therefore equal just under the
// options that cover that respect.
TEST(ZnNameCString, EqualityUnderEachOption) {
  Held upper(MakeName("MouseUp"));
  Held lower(MakeName("mouseup"));
  Held other(MakeName("mouseDown"));
  // U+00E9 made in two forms: composed (native) and decomposed.
  Held composed(MakeName(u"caf\u00E9"));
  Held decomposed(MakeName(u"cafe\u0301"));
  struct Row {
    ZnNameRef a, b;
    uint32_t option;
    bool equal;
  };
  const Row rows[] = {
      {upper.get(), upper.get(), 0, true},        {upper.get(), lower.get(), 0, false},
      {upper.get(), lower.get(), 1, false},       {upper.get(), lower.get(), 2, true},
      {upper.get(), lower.get(), 3, true},        {upper.get(), other.get(), 3, false},
      {composed.get(), decomposed.get(), 0, false}, {composed.get(), decomposed.get(), 1, true},
      {composed.get(), decomposed.get(), 2, false}, {composed.get(), decomposed.get(), 3, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ZnNameIsEqualTo(row.a, row.b, row.option), row.equal)
        << ZnNameGetCString(row.a) << " / " << ZnNameGetCString(row.b) << " option " << row.option;
  }
}

TEST(ZnNameCString, EqualToCString) {
  Held name(MakeName("Helvetica"));
  EXPECT_TRUE(ZnNameIsEqualToCString(name.get(), "Helvetica", kZnStringOptionExact));
  EXPECT_FALSE(ZnNameIsEqualToCString(name.get(), "helvetica", kZnStringOptionExact));
  EXPECT_TRUE(ZnNameIsEqualToCString(name.get(), "helvetica", kZnStringOptionCaseless));
  // A prefix is not a match, whatever the option.
  EXPECT_FALSE(ZnNameIsEqualToCString(name.get(), "helvet", kZnStringOptionCaseless));
  // Unlike creation, which turns null into the empty name, comparison with null is simply false
  // here.
  EXPECT_FALSE(ZnNameIsEqualToCString(name.get(), nullptr, kZnStringOptionCaseless));
}

TEST(ZnObjectTypeNames, KnownTypeWords) {
  EXPECT_STREQ(ZnObjectTypeNames[41], "stack");
  EXPECT_STREQ(ZnObjectTypeNames[46], "card");
  EXPECT_STREQ(ZnObjectTypeNames[48], "group");
  EXPECT_STREQ(ZnObjectTypeNames[50], "button");
  EXPECT_STREQ(ZnObjectTypeNames[54], "image");
  EXPECT_STREQ(ZnObjectTypeNames[60], "field");
  // The table is indexed by type code, and codes without a word hold null, so an entry must be
  // checked before it is read as text.
  EXPECT_EQ(ZnObjectTypeNames[0], nullptr);
  EXPECT_EQ(ZnObjectTypeNames[47], nullptr);
}

TEST(ZnUtilNameMatchesQuoted, Cases) {
  // These codes are the indices of "button" and "field" in ZnObjectTypeNames.
  constexpr uint32_t kButton = 50;
  constexpr uint32_t kField = 60;
  struct Row {
    const char* name;
    uint32_t type;
    const char* object_name;
    bool matches;
  };
  // A match needs the type word, then the object name between two quotes; text after the closing
  // quote is ignored. In the last row the quotes close at once, so the quoted part is empty and
  // the x behind them does not count. Type 47 has no word in the table and so cannot match.
  const Row rows[] = {
      {"button \"OK\"", kButton, "OK", true},
      {"button \"OK\" of card 1", kButton, "OK", true},
      {"BUTTON \"ok\"", kButton, "OK", true},
      {"btn \"OK\"", kButton, "OK", false},
      {"button \"OK\"", kField, "OK", false},
      {"button \"OKAY\"", kButton, "OK", false},
      {"button \"OK", kButton, "OK", false},
      {"button OK", kButton, "OK", false},
      {"button\"OK\"", kButton, "OK", true},  // the quote may follow the word at once
      {"\"OK\" button", kButton, "OK", false},
      {"ok", kButton, "OK", true},  // the names themselves are caselessly equal
      {"button \"OK\"", kButton, "", false},
      {"", kButton, "OK", false},
      {"button \"OK\"", 47, "OK", false},
      {"button \"OK\"", 500, "OK", false},
      {"field \"\"x", kField, "x", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " / " + row.object_name);
    Held name(MakeName(row.name));
    Held object_name(MakeName(row.object_name));
    EXPECT_EQ(ZnUtilNameMatchesQuoted(name.get(), row.type, object_name.get()), row.matches);
  }
  Held name(MakeName("button \"OK\""));
  // A null object name is no match, even though the name itself is well formed.
  EXPECT_FALSE(ZnUtilNameMatchesQuoted(name.get(), kButton, nullptr));
}

}  // namespace
