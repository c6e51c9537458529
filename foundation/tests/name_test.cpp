// Names: groups and keys, caseless lookup, normalisation forms, the built-in
// names, literal names and the growth and shrinking of the bucket array.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"
#include "foundation/string_compare.h"
#include "value/name_private.h"

namespace {

// The first spelling created becomes the key of its group, and a later spelling that differs only
// in case gets an object of its own whose search key points back to it. Here "KESTREL" is a new
// name, yet its key is the "Kestrel" object.
TEST(NameGroups, SpellingsShareTheKeyOfTheFirst) {
  Held first(MakeName("Kestrel"));
  Held capitals(MakeName("KESTREL"));
  ASSERT_NE(first.get(), nullptr);
  ASSERT_NE(capitals.get(), nullptr);
  EXPECT_NE(first.get(), capitals.get());
  EXPECT_EQ(ZnNameGetCaselessSearchKey(first.get()), first.get());
  EXPECT_EQ(ZnNameGetCaselessSearchKey(capitals.get()), first.get());

  // Lookup takes a plain string and answers with the group's key, even for a spelling that was
  // never made into a name.
  Held lower(MakeString("kestrel"));
  EXPECT_EQ(ZnNameLookup(lower.get()), first.get());
  // Creating an exact spelling again gives the object that already exists, so names can be
  // compared by pointer.
  Held again(MakeName("Kestrel"));
  EXPECT_EQ(again.get(), first.get());
  EXPECT_TRUE(ZnStringIsEqualToCString(ZnNameGetString(capitals.get()), "KESTREL", kZnStringOptionExact));

  // One letter more is another text: a shared prefix finds nothing.
  Held absent(MakeString("kestrelx"));
  EXPECT_EQ(ZnNameLookup(absent.get()), nullptr);
}

// Raw references are used for the two names because the test depends on the exact order in which
// they are released.
TEST(NameGroups, MembersKeepTheirKeyAlive) {
  ZnNameRef first = MakeName("Merlin");
  ZnNameRef capitals = MakeName("MERLIN");
  // The capitals spelling holds the key, so the first name survives.
  ZnValueRelease(first);
  // The probe is a string and not a name, so it keeps no member of the group alive by itself.
  Held probe(MakeString("merlin"));
  EXPECT_EQ(ZnNameLookup(probe.get()), first);
  EXPECT_EQ(ZnNameGetCaselessSearchKey(capitals), first);
  Held again(MakeName("Merlin"));
  EXPECT_EQ(again.get(), first);
  // From here on only the reference in "again" keeps the key; once that goes, the group is empty
  // and the lookup returns null.
  ZnValueRelease(capitals);
  EXPECT_EQ(ZnNameLookup(probe.get()), first);
  again.reset();
  EXPECT_EQ(ZnNameLookup(probe.get()), nullptr);

  // Releasing a member leaves the key.
  Held key(MakeName("Osprey"));
  // The opposite order: the member dies first, and a third spelling must still lead to the key.
  ZnNameRef member = MakeName("osprey");
  ZnValueRelease(member);
  Held osprey(MakeString("OSPREY"));
  EXPECT_EQ(ZnNameLookup(osprey.get()), key.get());
}

// The composed text has four units and the decomposed one five, so they are distinct names.
// Grouping disregards both form and case, which is why all three share the key created first.
TEST(NameGroups, ComposedAndDecomposedAreTwoNamesWithOneKey) {
  Held composed(MakeName(std::u16string(u"caf\u00E9")));
  Held decomposed(MakeName(std::u16string(u"cafe\u0301")));
  EXPECT_NE(composed.get(), decomposed.get());
  EXPECT_EQ(ZnNameGetCaselessSearchKey(decomposed.get()), composed.get());
  Held upper(MakeName(std::u16string(u"CAF\u00C9")));
  EXPECT_EQ(ZnNameGetCaselessSearchKey(upper.get()), composed.get());
}

// Two names are equal when every way in which they differ is one the flags ignore. So b needs both
// flags off, c needs only form_sensitive off and d only case_sensitive off.
TEST(NameEquality, SensitivityTable) {
  Held a(MakeName(std::u16string(u"R\u00E9sum\u00E9")));
  Held b(MakeName(std::u16string(u"RE\u0301SUME\u0301")));  // other case, other form
  Held c(MakeName(std::u16string(u"Re\u0301sume\u0301")));  // same case, other form
  Held d(MakeName(std::u16string(u"R\u00C9SUM\u00C9")));    // other case, same form
  // Without its accents the word stays different even with both flags off: folding drops case and
  // form, not the marks.
  Held other(MakeName("Resume"));
  struct Case {
    ZnNameRef right;
    bool case_sensitive;
    bool form_sensitive;
    bool equal;
  };
  const Case cases[] = {
      {a.get(), true, true, true},       {b.get(), true, true, false},       {b.get(), true, false, false},
      {b.get(), false, true, false},     {b.get(), false, false, true},      {c.get(), true, false, true},
      {c.get(), false, true, false},     {c.get(), true, true, false},       {d.get(), false, true, true},
      {d.get(), true, false, false},     {other.get(), false, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& t = cases[i];
    EXPECT_EQ(ZnNameIsEqualToWithSensitivity(a.get(), t.right, t.case_sensitive, t.form_sensitive), t.equal)
        << "case " << i;
  }
  EXPECT_TRUE(ZnNameIsEqualToCaseless(a.get(), b.get()));
  EXPECT_FALSE(ZnNameIsEqualToCaseless(a.get(), other.get()));
}

// The built-in names exist before any test creates them, so creating their exact text must return
// the built-in object itself, whichever creation function is used.
TEST(NameBuiltins, EmptyTrueAndFalse) {
  Held empty;
  ASSERT_TRUE(ZnNameCreate(kZnEmptyString, reinterpret_cast<ZnNameRef*>(empty.out())));
  EXPECT_EQ(empty.get(), kZnEmptyName);
  EXPECT_TRUE(ZnNameIsEmpty(empty.get()));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyName));
  Held chars;
  ASSERT_TRUE(ZnNameCreateWithChars(u"", 0, chars.out()));
  EXPECT_EQ(chars.get(), kZnEmptyName);

  // "TRUE" is not the built-in spelling, so it becomes a new member with kZnTrueName as its key,
  // whereas "false" matches exactly and is kZnFalseName.
  Held yes(MakeName("TRUE"));
  EXPECT_EQ(ZnNameGetCaselessSearchKey(yes.get()), kZnTrueName);
  EXPECT_FALSE(ZnNameIsEmpty(yes.get()));
  EXPECT_FALSE(ZnValueIsEmpty(yes.get()));
  Held no(MakeName("false"));
  EXPECT_EQ(no.get(), kZnFalseName);
}

TEST(NameValue, HashDescriptionAndUniqueness) {
  Held name(MakeName("Falcon"));
  Held same(MakeName("Falcon"));
  EXPECT_EQ(ZnValueGetTypeCode(name.get()), kZnValueTypeCodeName);
  // Two references are held at this point, so uniqueness does not mean a retain count of one.
  EXPECT_TRUE(ZnValueIsUnique(name.get()));
  Held text(MakeString("FALCON"));
  // The hash is taken over the caseless, normalised text, so all spellings of a group hash alike.
  // The description below still keeps the spelling of this name.
  EXPECT_EQ(ZnValueHash(name.get()), ZnStringHash(text.get(), kZnStringOptionCaselessNormalized));
  Held description;
  ASSERT_TRUE(ZnValueCopyDescription(name.get(), description.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(description.get(), "Falcon", kZnStringOptionExact));
  Held interned;
  ASSERT_TRUE(ZnValueInter(name.get(), interned.out()));
  EXPECT_EQ(interned.get(), name.get());
}

TEST(NameValue, CreateAndReleaseConsumesTheString) {
  ZnStringRef string = MakeString("Harrier");
  // The count runs from one to two with this retain. The call gives back the reference from
  // MakeString and the name holds one of its own, which makes two again; a leak would show three.
  Held keep(ZnValueRetain(string));
  Held name;
  ASSERT_TRUE(ZnNameCreateAndRelease(string, name.out()));
  EXPECT_EQ(ZnValueGetRetainCount(keep.get()), 2u);  // ours and the name's copy
}

// A name made from a short native text reads its number from those
// characters; one made from a text held another way reads it unit by unit.
// Both tell the same texts for index keys, with the same number.
TEST(NameValue, IndexKeysAreTheSameWhicheverWayTheTextIsHeld) {
  struct Case {
    const char* text;
    bool is_index;
    int32_t index;
  };
  // An index has exactly one accepted spelling: no plus sign, no leading zero, no blanks and no
  // "-0". The limits are those of int32_t, so 2147483648 is accepted only with a minus sign.
  const Case cases[] = {
      {"7304", true, 7304},           {"0", true, 0},
      {"-4417", true, -4417},         {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
      {"-2147483649", false, 0},      {"-0", false, 0},
      {"0731", false, 0},             {"-", false, 0},
      {"73a", false, 0},              {"+73", false, 0},
      {" 73", false, 0},              {"12345678901", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    {
      // The inner block ends this name's life before the second creation. Were it still alive, the
      // mutable copy would merely find the existing object and its text would not be read again.
      Held name(MakeName(c.text));
      ASSERT_NE(name.get(), nullptr);
      EXPECT_EQ(ZnNameIsIndex(name.get()), c.is_index);
      if (c.is_index) {
        EXPECT_EQ(ZnNameGetIndex(name.get()), c.index);
      }
    }
    Held text(MakeString(c.text));
    Held mutable_text;
    ASSERT_TRUE(ZnStringMutableCopy(text.get(), mutable_text.out()));
    Held name;
    ASSERT_TRUE(ZnNameCreate(mutable_text.get(), name.out()));
    EXPECT_EQ(ZnNameIsIndex(name.get()), c.is_index);
    if (c.is_index) {
      EXPECT_EQ(ZnNameGetIndex(name.get()), c.index);
    }
  }
  // Digits outside the native set are not an index's digits.
  Held arabic(MakeName(std::u16string_view(u"\u0663\u0664")));
  // The two units are the Arabic-Indic digits three and four.
  EXPECT_FALSE(ZnNameIsIndex(arabic.get()));
}

TEST(NameLiteral, SameNameForTheWholeRun) {
  ZnNameRef first = ZnNAME("kestrova-literal");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ZnNAME("kestrova-literal"), first);
  // Another copy of the text at another address gives the same name.
  char copy[] = "kestrova-literal";
  // The array lives on the stack, so a match by the address of the literal alone could not succeed
  // here.
  EXPECT_EQ(ZnNAME(copy), first);
  Held made(MakeName("kestrova-literal"));
  EXPECT_EQ(made.get(), first);
  // The literal's reference is borrowed: repeated use must not raise the count, and the test does
  // not release it.
  uint32_t count = ZnValueGetRetainCount(first);
  EXPECT_EQ(ZnNAME("kestrova-literal"), first);
  EXPECT_EQ(ZnValueGetRetainCount(first), count);
}

TEST(NameTable, BucketsDoubleAtCapacityAndHalveBelowFiveSixteenths) {
  // The thresholds below assume that the table starts at its minimum size. Names that outlive
  // their tests already occupy groups, so the loops watch the table's own count and not
  // names.size().
  ASSERT_EQ(ZnNameTableCapacity(), kZnNameTableMinimumCapacity);
  const uint32_t existing = ZnNameTableGroupCount();
  // With fewer than 600 groups already there, the count can fall to 639 by releasing this test's
  // names alone.
  ASSERT_LT(existing, 600u);
  std::vector<ZnNameRef> names;
  char text[48];
  auto make = [&]() {
    // The number is the index the name is about to get in the vector, and the later loops rely on
    // that match.
    std::snprintf(text, sizeof(text), "bucket-growth-%zu", names.size());
    names.push_back(MakeName(text));
  };
  while (ZnNameTableGroupCount() < 1024) make();
  EXPECT_EQ(ZnNameTableCapacity(), 1024u);
  // A new spelling of an old group is no new group.
  Held variant(MakeName("BUCKET-GROWTH-0"));
  EXPECT_EQ(ZnNameTableCapacity(), 1024u);
  make();
  EXPECT_EQ(ZnNameTableGroupCount(), 1025u);
  EXPECT_EQ(ZnNameTableCapacity(), 2048u);

  // Every name is still found after the move.
  for (size_t i = 0; i < names.size(); ++i) {
    std::snprintf(text, sizeof(text), "BUCKET-growth-%zu", i);
    Held probe(MakeString(text));
    ASSERT_EQ(ZnNameLookup(probe.get()), names[i]) << text;
  }

  // This spelling holds the key of group 0, which would otherwise survive the final release and
  // leave the count one too high.
  variant.reset();
  // Five sixteenths of 2048 is 640, which is not yet below the limit, so the table keeps its size
  // until one more group goes. Releasing from the back keeps the remaining indices valid.
  while (ZnNameTableGroupCount() > 640) {
    ZnValueRelease(names.back());
    names.pop_back();
  }
  EXPECT_EQ(ZnNameTableCapacity(), 2048u);
  ZnValueRelease(names.back());
  names.pop_back();
  EXPECT_EQ(ZnNameTableGroupCount(), 639u);
  EXPECT_EQ(ZnNameTableCapacity(), 1024u);
  for (size_t i = 0; i < names.size(); ++i) {
    std::snprintf(text, sizeof(text), "bucket-GROWTH-%zu", i);
    Held probe(MakeString(text));
    ASSERT_EQ(ZnNameLookup(probe.get()), names[i]) << text;
  }
  for (ZnNameRef name : names) ZnValueRelease(name);
  EXPECT_EQ(ZnNameTableGroupCount(), existing);
  // The count may now be under 320, five sixteenths of 1024, but the table is not expected to
  // shrink further.
  EXPECT_EQ(ZnNameTableCapacity(), 1024u);
}

}  // namespace
