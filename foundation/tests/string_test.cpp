// String values: storage states and copy on write, property bits after
// edits, nativizing and widening, creation, access, editing and hashing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "string/string_private.h"

namespace {

// Sizes the buffer from the string's length first, so the UINT32_MAX count leans on
// ZnStringGetChars stopping at the end of the text. Reading this way leaves the storage form
// alone: a native string is still native after a call, which tests that check the form afterwards
// depend on.
std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, UINT32_MAX, units.data());
  return units;
}

// Reads the text as bytes without asking the string for a native pointer, so it does not trigger
// the change of form that several tests provoke on purpose. Use it for text known to be native,
// since a foreign unit such as U+4E00 reads as '?'.
std::string Native(ZnStringRef string) {
  std::string bytes(ZnStringGetLength(string), '\0');
  ZnStringGetNativeChars(string, 0, UINT32_MAX, bytes.data());
  return bytes;
}

// Keeps the low eight bits of the cell's flag word, the part that holds the storage and property
// bits tested here. Anything kept above them is hidden, so a zero result says nothing about the
// higher bits.
uint32_t Flags(ZnStringRef string) { return ZnStringCellOf(string)->flags & 0xFFu; }

// Returns a reference that the caller must release or hand to a consuming call. EXPECT is used
// because an ASSERT macro cannot return from a function with a result; after a failed creation the
// caller goes on with whatever the out parameter holds, null at first.
ZnStringRef Make(const char* text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text, &string));
  return string;
}

// The storage form follows the text: u"abc" comes out native. To get a UTF-16 string from here,
// the units must include one with no native form, such as U+4E00.
ZnStringRef MakeUnits(const std::u16string& units) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string));
  return string;
}

// Starts from an empty mutable string and appends, so the result owns a growable buffer and has
// already gone through one edit. The length comes from strlen, so text with an embedded NUL would
// be cut there.
ZnStringRef MakeMutable(const char* text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  EXPECT_TRUE(ZnStringAppendNativeChars(string, text, static_cast<uint32_t>(std::strlen(text))));
  return string;
}

// ---------------------------------------------------------------------------
// Storage states.

TEST(StringStorage, MutableGrowsInSteps) {
  ZnStringRef string;
  ASSERT_TRUE(ZnStringCreateMutable(0, &string));
  EXPECT_EQ(ZnStringGetCapacity(string), 63u);  // a 64-element buffer
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 64; ++i) {
    // Letters repeat after 26, which keeps each appended character native so that the buffer never
    // widens during the count.
    ASSERT_TRUE(ZnStringAppendNativeChar(string, static_cast<ZnNativeChar>('a' + i % 26)));
    capacities.push_back(ZnStringGetCapacity(string));
  }
  // Entry i is the capacity after i + 1 characters. The 63rd character (entry 62) fills the
  // 64-element buffer, whose last element is the terminator; the 64th no longer fits and forces
  // the next step.
  for (int i = 0; i < 63; ++i) EXPECT_EQ(capacities[i], 63u) << i;
  EXPECT_EQ(capacities[63], 127u);  // then 128 elements
  EXPECT_EQ(ZnStringGetLength(string), 64u);
  EXPECT_EQ(ZnStringGetNativeCharPtr(string)[64], '\0');
  ZnValueRelease(string);

  // Room for 64 characters needs 65 elements with the terminator, which rounds up to 128, hence a
  // capacity of 127 rather than 64 or 63.
  ASSERT_TRUE(ZnStringCreateMutable(64, &string));
  EXPECT_EQ(ZnStringGetCapacity(string), 127u);
  ZnValueRelease(string);
}

// Past 4096 elements a text grows by half again each time, so that long
// runs of appends reallocate a few dozen times, not once per 64 elements.
TEST(StringStorage, LongTextsGrowGeometrically) {
  for (bool wide : {false, true}) {
    ZnStringRef string;
    ASSERT_TRUE(ZnStringCreateMutable(0, &string));
    if (wide) {
      // One foreign unit moves the string to UTF-16 before the counting starts, so the native
      // appends below are measured against a wide buffer in the second pass.
      ASSERT_TRUE(ZnStringAppendChar(string, 0x4E00));
    }
    uint32_t reallocations = 0;
    uint32_t capacity = ZnStringGetCapacity(string);
    for (int i = 0; i < 100000; ++i) {
      ASSERT_TRUE(ZnStringAppendNativeChars(string, "abcdefghij", 10));
      // A reallocation is seen only as a change of capacity, so the previous value has to be
      // refreshed on each pass.
      if (ZnStringGetCapacity(string) != capacity) ++reallocations;
      capacity = ZnStringGetCapacity(string);
      ASSERT_GE(capacity, ZnStringGetLength(string));
    }
    // Steps of 64 elements up to 4096 account for at most 64 reallocations. From there to a
    // million characters is a factor of about 244, and growing by 1.5 each time covers that in 14
    // steps, so 20 leaves some slack.
    EXPECT_LT(reallocations, 64u + 20u) << wide;
    // Growing by half must not leave more than half the text's length unused, plus one rounding
    // step of 64. For 1000000 characters the bound is 1500064.
    EXPECT_LE(capacity, ZnStringGetLength(string) / 2 * 3 + 64) << wide;
    // Geometric growth still rounds the buffer, terminator included, to a multiple of 64 elements.
    EXPECT_EQ((capacity + 1) % 64, 0u);
    ZnValueRelease(string);
  }
}

TEST(StringStorage, FreezeAndCopyOnWrite) {
  ZnStringRef mutable_string = MakeMutable("ab");
  ZnStringRef copy;
  ASSERT_TRUE(ZnStringCopy(mutable_string, &copy));
  EXPECT_FALSE(ZnStringIsMutable(copy));
  EXPECT_TRUE(ZnStringIsMutable(mutable_string));
  // The mutable string now stands for the frozen copy.
  EXPECT_EQ(Flags(mutable_string) & kZnStringFlagIndirect, kZnStringFlagIndirect);
  // Freezing hands the text to the new immutable string, and the mutable one keeps only a
  // reference to it as its target. Nothing has to be duplicated until one of them is edited.
  EXPECT_EQ(ZnStringCellOf(mutable_string)->target, copy);
  // One reference belongs to this test and one to the mutable string, which must keep its target
  // alive for as long as it reads through it.
  EXPECT_EQ(ZnValueGetRetainCount(copy), 2u);
  ZnStringRef again;
  // Without an edit in between, a second freeze hands out the same frozen string with one more
  // reference, so this result needs its own release.
  ASSERT_TRUE(ZnStringCopy(mutable_string, &again));
  EXPECT_EQ(again, copy);
  ZnValueRelease(again);

  // The first edit after a freeze must give the mutable string its own text before writing.
  // Writing through the target would change the frozen copy from "ab" to "abc" as well.
  ASSERT_TRUE(ZnStringAppendNativeChar(mutable_string, 'c'));
  EXPECT_EQ(Native(copy), "ab");
  EXPECT_EQ(Native(mutable_string), "abc");
  EXPECT_EQ(Flags(mutable_string) & kZnStringFlagIndirect, 0u);
  // Separating also drops the mutable string's reference to its former target, so the count falls
  // from 2 to 1; a missed release would show here as a leak.
  EXPECT_EQ(ZnValueGetRetainCount(copy), 1u);
  ZnValueRelease(copy);
  ZnValueRelease(mutable_string);
}

TEST(StringStorage, EmptyMutableFreezesToTheEmptyConstant) {
  ZnStringRef string;
  ASSERT_TRUE(ZnStringCreateMutable(0, &string));
  ZnStringRef copy;
  ASSERT_TRUE(ZnStringCopy(string, &copy));
  // An empty text freezes to the shared constant instead of a new cell. That makes the append
  // below the risky step: it has to write to storage of the string's own, and the length check on
  // the constant catches a write into it.
  EXPECT_EQ(copy, kZnEmptyString);
  ZnValueRelease(copy);
  ASSERT_TRUE(ZnStringAppendNativeChar(string, 'x'));
  EXPECT_EQ(Native(string), "x");
  EXPECT_EQ(ZnStringGetLength(kZnEmptyString), 0u);
  ZnValueRelease(string);
}

TEST(StringStorage, MutableCopyIsIndependent) {
  ZnStringRef source = Make("hello");
  ZnStringRef copy;
  ASSERT_TRUE(ZnStringMutableCopy(source, &copy));
  EXPECT_TRUE(ZnStringIsMutable(copy));
  // A mutable copy of an immutable string starts out indirect: it points at the source and reads
  // through it, and text of its own appears with the first edit.
  EXPECT_EQ(ZnStringCellOf(copy)->target, source);
  EXPECT_EQ(ZnStringGetLength(copy), 5u);
  ASSERT_TRUE(ZnStringAppendNativeChars(copy, "!!", 2));
  EXPECT_EQ(Native(copy), "hello!!");
  EXPECT_EQ(Native(source), "hello");
  ZnValueRelease(copy);

  // A copy whose target has no other holder takes the buffer over (a text
  // too long to be kept in its cell).
  ZnValueRelease(source);
  source = Make("hello, a text longer than a cell holds");
  ASSERT_TRUE(ZnStringMutableCopy(source, &copy));
  // Taken before the release, because afterwards the test no longer holds a reference to source
  // and only the copy's target reference keeps it alive.
  const ZnNativeChar* buffer = ZnStringGetNativeCharPtr(source);
  ZnValueRelease(source);
  // Removing a character needs no extra room, so the edit can shift the text down inside the
  // buffer taken over from the target. A growing edit might move the text and would make the
  // address check below meaningless.
  ASSERT_TRUE(ZnStringRemove(copy, ZnRange{0, 1}));
  EXPECT_EQ(ZnStringCellOf(copy)->native_chars, buffer);
  EXPECT_EQ(Native(copy), "ello, a text longer than a cell holds");
  ZnValueRelease(copy);
}

// Short native texts live in their cell; every way a string changes hands
// or storage keeps their text.
TEST(StringStorage, ShortTextsInTheirCell) {
  // The lengths straddle the limit: one character, a few, exactly the most a cell holds, and one
  // more, which has to live in a separate buffer. Each sequence below must give the same text on
  // both sides of that limit.
  const std::string longest(kZnStringInlineMaximum, 'x');
  for (const std::string& text : {std::string("a"), std::string("hello"), longest, longest + "y"}) {
    SCOPED_TRACE(text);
    // Taken over by the only holder of a mutable copy, then grown.
    ZnStringRef source = Make(text.c_str());
    ZnStringRef copy;
    ASSERT_TRUE(ZnStringMutableCopy(source, &copy));
    ZnValueRelease(source);
    // Forty characters are more than the 38 of the text used above as too long for a cell, so even
    // "a" has to leave its cell here while its target has no other holder.
    ASSERT_TRUE(ZnStringAppendNativeChars(copy, "0123456789012345678901234567890123456789", 40));
    EXPECT_EQ(Native(copy), text + "0123456789012345678901234567890123456789");
    ZnValueRelease(copy);

    // Made mutable in place, grown, then frozen again.
    ZnStringRef own = Make(text.c_str());
    ZnStringRef edited;
    // The call consumes own, so only edited is released later. With a single holder both names may
    // stand for the same cell.
    ASSERT_TRUE(ZnStringMutableCopyAndRelease(own, &edited));
    ASSERT_TRUE(ZnStringAppendNativeChar(edited, '!'));
    ZnStringRef frozen;
    ASSERT_TRUE(ZnStringCopy(edited, &frozen));
    // Edits again after the freeze, so the mutable string must part from the frozen one: "hello"
    // gives a frozen "hello!" and an edited "hello!?".
    ASSERT_TRUE(ZnStringAppendNativeChar(edited, '?'));
    EXPECT_EQ(Native(frozen), text + "!");
    EXPECT_EQ(Native(edited), text + "!?");
    ZnValueRelease(frozen);
    ZnValueRelease(edited);

    // Made mutable in place and frozen unchanged: the frozen cell has the
    // text, the mutable one keeps it too.
    own = Make(text.c_str());
    ASSERT_TRUE(ZnStringMutableCopyAndRelease(own, &edited));
    ASSERT_TRUE(ZnStringCopy(edited, &frozen));
    EXPECT_EQ(Native(frozen), text);
    EXPECT_EQ(Native(edited), text);
    // Releasing the mutable string first shows that the frozen one does not borrow its text from
    // the other's cell, which is gone when the text is read again.
    ZnValueRelease(edited);
    EXPECT_EQ(Native(frozen), text);
    ZnValueRelease(frozen);

    // Widened and back: the bytes handed out stay readable.
    ZnStringRef wide = Make(text.c_str());
    const ZnNativeChar* bytes = ZnStringGetNativeCharPtr(wide);
    // Asking for the unit pointer switches the string to UTF-16. For a text kept in its cell, the
    // bytes already handed out must survive that switch, although the cell now has to describe a
    // unit buffer.
    ASSERT_NE(ZnStringGetCharPtr(wide), nullptr);
    EXPECT_EQ(std::string(bytes), text);
    EXPECT_EQ(std::string(ZnStringGetCString(wide)), text);
    ZnValueRelease(wide);

    // Widened, then taken over and edited.
    wide = Make(text.c_str());
    // Widening first leaves the string with both a unit buffer and its old bytes. The mutable copy
    // that takes it over must work from the right one of the two and still free both once.
    ASSERT_NE(ZnStringGetCharPtr(wide), nullptr);
    ASSERT_TRUE(ZnStringMutableCopy(wide, &copy));
    ZnValueRelease(wide);
    ASSERT_TRUE(ZnStringPrependNativeChars(copy, ">", 1));
    EXPECT_EQ(Native(copy), ">" + text);
    ZnValueRelease(copy);

    // Pieces of it, and a text inserted into itself.
    ZnStringRef piece;
    // The source is a temporary that this call consumes, so the piece must keep its text by
    // itself. For the text "a" the range covers the whole string, which may then simply be passed
    // on.
    ASSERT_TRUE(ZnStringCopySubstringAndRelease(Make(text.c_str()), 0, 1, &piece));
    ZnStringRef self = MakeMutable(text.c_str());
    // Source and destination are the same string, so growing or leaving the cell moves the very
    // text being read. The append has to read from where the text ends up, not from where it was.
    ASSERT_TRUE(ZnStringAppend(self, self));
    EXPECT_EQ(Native(self), text + text);
    ZnValueRelease(self);
    EXPECT_EQ(Native(piece), text.substr(0, 1));
    ZnValueRelease(piece);
  }
}

TEST(StringStorage, ConsumingCopiesWorkInPlaceWhenUnshared) {
  ZnStringRef string = Make("abc");
  ZnStringRef result;
  ASSERT_TRUE(ZnStringMutableCopyAndRelease(string, &result));
  // With one holder nobody else can see the change, so the cell itself turns mutable and the
  // reference passes through unchanged.
  EXPECT_EQ(result, string);
  EXPECT_TRUE(ZnStringIsMutable(result));
  ASSERT_TRUE(ZnStringAppendNativeChar(result, 'd'));
  ZnStringRef frozen;
  // The consuming freeze works in place as well, so result must not be used or released after this
  // call; the reference lives on as frozen.
  ASSERT_TRUE(ZnStringCopyAndRelease(result, &frozen));
  EXPECT_EQ(frozen, string);
  EXPECT_FALSE(ZnStringIsMutable(frozen));
  // Immutable strings report no capacity, even right after an edit that left a growable buffer
  // behind.
  EXPECT_EQ(ZnStringGetCapacity(frozen), 0u);
  EXPECT_EQ(Native(frozen), "abcd");

  // Shared: a mutable copy, and the caller's reference is dropped.
  ZnValueRetain(frozen);
  // The extra reference rules out working in place. The call drops the caller's reference and the
  // new mutable string takes one for its target, so the count goes from 2 to 1 and back to 2.
  ASSERT_TRUE(ZnStringMutableCopyAndRelease(frozen, &result));
  EXPECT_NE(result, frozen);
  EXPECT_EQ(ZnValueGetRetainCount(frozen), 2u);  // ours and the copy's
  ZnValueRelease(result);
  ZnValueRelease(frozen);

  // An interned string never becomes mutable in place.
  ZnStringRef unique;
  ASSERT_TRUE(ZnValueInterAndRelease(Make("interned text"), &unique));
  // A count of one would otherwise allow the in-place change, so this makes sure that being
  // interned is what prevents it. An edit in place would leave the registry with an entry whose
  // text no longer matches.
  ASSERT_EQ(ZnValueGetRetainCount(unique), 1u);
  ASSERT_TRUE(ZnStringMutableCopyAndRelease(unique, &result));
  ASSERT_TRUE(ZnStringAppendNativeChar(result, '!'));
  EXPECT_EQ(Native(result), "interned text!");
  ZnValueRelease(result);
}

TEST(StringStorage, ReplaceWithNativeCharsKeepsEveryOtherHoldersText) {
  // The only holder of a short native string: the text changes in the cell,
  // and nothing known of the old text stays.
  ZnStringRef own = Make("1234");
  ASSERT_TRUE(ZnStringSetNumericValue(own, 1234));
  ZnStringSetUnchangedMark(own);
  // Guards the test itself: with no flag set beforehand, the check for zero flags after the
  // replacement would prove nothing.
  ASSERT_NE(Flags(own), 0u);
  ZnStringRef cell = own;
  ASSERT_TRUE(ZnStringReplaceWithNativeChars(&own, "abc\xE9", 4));
  EXPECT_EQ(own, cell);
  EXPECT_EQ(Flags(own), 0u);
  EXPECT_FALSE(ZnStringHasUnchangedMark(own));
  EXPECT_EQ(Native(own), "abc\xE9");
  EXPECT_EQ(ZnStringGetLength(own), 4u);
  double number = 0;
  EXPECT_FALSE(ZnStringGetNumericValue(own, &number));
  EXPECT_TRUE(ZnStringIsEqualTo(own, ZnSTR("ABC\xC9"), kZnStringOptionCaseless));
  // Comparing with the hash of an equal literal shows that no hash of the old text "1234" is
  // reused.
  EXPECT_EQ(ZnStringHash(own, kZnStringOptionExact), ZnStringHash(ZnSTR("abc\xE9"), kZnStringOptionExact));
  ZnValueRelease(own);

  // Strings that others hold or that keep their text elsewhere: a new
  // string, the old one unchanged for whoever holds it.
  const std::string longer(kZnStringInlineMaximum + 1, 'x');
  struct Case {
    const char* title;
    // A function rather than a string, because each row needs two fresh strings: one that is
    // shared and one that is held alone.
    std::function<ZnStringRef()> make;
  };
  const Case cases[] = {
      {"shared", [] { return Make("shared"); }},
      {"mutable", [] { return MakeMutable("mutable"); }},
      {"long", [&] { return Make(longer.c_str()); }},
      {"wide", [] { return MakeUnits(u"wide\u263A"); }},
      {"literal", [] { return ZnValueRetain(ZnSTR("a literal kept")); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    ZnStringRef held = each.make();
    ZnStringRef other = ZnValueRetain(held);
    const std::u16string before = Units(held);
    // The call trades the reference in held for one to a new string, so other keeps the old string
    // alive and each variable is released once.
    ASSERT_TRUE(ZnStringReplaceWithNativeChars(&held, "new", 3));
    EXPECT_NE(held, other);
    EXPECT_EQ(Native(held), "new");
    EXPECT_FALSE(ZnStringIsMutable(held));
    EXPECT_EQ(Units(other), before);
    ZnValueRelease(held);
    ZnValueRelease(other);

    // Held by nobody else: a plain new native string all the same.
    ZnStringRef alone = each.make();
    ASSERT_TRUE(ZnStringReplaceWithNativeChars(&alone, "new", 3));
    EXPECT_EQ(Native(alone), "new");
    EXPECT_EQ(Units(alone), u"new");
    EXPECT_TRUE(ZnStringIsNative(alone));
    EXPECT_FALSE(ZnStringIsMutable(alone));
    ZnValueRelease(alone);
  }
  // The literal is still the registry's.
  EXPECT_EQ(Native(ZnSTR("a literal kept")), "a literal kept");

  // No characters: the empty string.
  ZnStringRef emptied = Make("gone");
  ASSERT_TRUE(ZnStringReplaceWithNativeChars(&emptied, "", 0));
  EXPECT_EQ(emptied, kZnEmptyString);
  ZnValueRelease(emptied);
}

TEST(StringStorage, WideningKeepsNativePointersValid) {
  ZnStringRef string = Make("abc");
  // Kept across the change of form on purpose; the checks below read through it after the string
  // has become UTF-16.
  const ZnNativeChar* bytes = ZnStringGetNativeCharPtr(string);
  const ZnChar* units = ZnStringGetCharPtr(string);
  ASSERT_NE(units, nullptr);
  EXPECT_FALSE(ZnStringIsNative(string));
  // The text was native, so its properties are known without a scan and are carried into the wide
  // form. The mask leaves out the two lowest bits.
  EXPECT_EQ(Flags(string) & 0xFC, kZnStringFlagUnicode | kZnStringPropertyBits);
  EXPECT_EQ(std::u16string(units), u"abc");
  // The byte buffer handed out before is still readable (the sanitizer
  // build checks it), and a native form costs nothing.
  EXPECT_STREQ(bytes, "abc");
  EXPECT_STREQ(ZnStringGetCString(string), "abc");
  EXPECT_TRUE(ZnStringIsNative(string));
  // Going native keeps the unit buffer beside the bytes, so asking for units again returns the
  // same address instead of a new conversion.
  EXPECT_EQ(ZnStringGetCharPtr(string), units);
  EXPECT_EQ(units[2], u'c');
  ZnValueRelease(string);
}

TEST(StringStorage, ShrinkOnFreezeAndCapacityForSubstrings) {
  ZnStringRef source = MakeUnits(u"x\u4E00yz");
  ZnStringRef piece;
  // Takes U+4E00 and y. The buffer is sized for exactly these two units; rounding to 64 elements
  // does not apply to a piece copied this way.
  ASSERT_TRUE(ZnStringMutableCopySubstring(source, 1, 2, &piece));
  EXPECT_FALSE(ZnStringIsNative(piece));
  EXPECT_EQ(ZnStringGetCapacity(piece), 2u);
  EXPECT_EQ(Units(piece), u"\u4E00y");
  ZnValueRelease(piece);
  // An immutable piece of UTF-16 text comes out native when it can.
  ASSERT_TRUE(ZnStringCopySubstring(source, 2, 5, &piece));
  EXPECT_TRUE(ZnStringIsNative(piece));
  EXPECT_EQ(Native(piece), "yz");
  ZnValueRelease(piece);
  // A count reaching past the end is cut to the text, and a range that covers the whole immutable
  // string gives the string itself with one more reference, so piece still has to be released.
  ASSERT_TRUE(ZnStringCopySubstring(source, 0, 100, &piece));
  EXPECT_EQ(piece, source);
  ZnValueRelease(piece);
  // A start beyond the end is not an error but selects nothing, which yields the shared empty
  // constant.
  ASSERT_TRUE(ZnStringCopySubstring(source, 9, 1, &piece));
  EXPECT_EQ(piece, kZnEmptyString);
  ZnValueRelease(piece);
  ZnValueRelease(source);
}

// ---------------------------------------------------------------------------
// Flag bits after edits.

enum class Start { kNative, kUnicodeCanBeNative, kUnicode };

// Builds four characters in one of three states: native, UTF-16 known to fit the native form, or
// UTF-16 with no such knowledge. The edited bits are then forced on, so a row passes only if its
// edit clears them itself.
ZnStringRef MakeStart(Start start) {
  ZnStringRef string = MakeMutable("abcd");
  if (start == Start::kUnicodeCanBeNative) {
    EXPECT_NE(ZnStringGetCharPtr(string), nullptr);
  } else if (start == Start::kUnicode) {
    // Dropping the d first keeps the length at four, giving abc followed by U+4E00. The foreign
    // unit both widens the string and clears the property bits.
    ZnStringRemove(string, ZnRange{3, 1});
    ZnStringAppendChar(string, 0x4E00);
  }
  // Every edit must drop a scan result and a cached number.
  ZnStringCellOf(string)->flags |= kZnStringEditedBits;
  return string;
}

TEST(StringFlags, EditsUpdateThePropertyBits) {
  const ZnChar han = 0x4E00, e_acute = 0xE9;
  ZnStringRef native_source = Make("xy");
  ZnStringRef unicode_source = MakeUnits(u"x\u4E00");
  // Each row names a starting state, one edit and the state it must leave. The bits 0xA8 may stay
  // set only while the edit proves they still hold; 0 means unknown and leaves the answer to a
  // later scan, so a wrongly kept bit is the dangerous direction.
  struct Case {
    const char* name;
    Start start;
    std::function<bool(ZnStringRef)> edit;
    bool unicode;      // UTF-16 afterwards
    uint32_t properties;  // 0xA8 bits afterwards
  };
  // Native insertions keep 0xA8 where it was set and never add it to an unknown string. A foreign
  // unit clears it. In UTF-16, removing a middle part clears it too, while keeping a range does
  // not: from abcd, removing one character gives 0 but keeping two gives 0xA8. Native storage ends
  // with 0xA8 in each row that stays native.
  const Case cases[] = {
      {"native chars into native", Start::kNative, [](ZnStringRef s) { return ZnStringAppendNativeChars(s, "z", 1); },
       false, 0xA8},
      {"native units into native", Start::kNative,
       [&](ZnStringRef s) { return ZnStringInsertChars(s, 1, &e_acute, 1); }, false, 0xA8},
      {"foreign unit widens", Start::kNative, [&](ZnStringRef s) { return ZnStringAppendChars(s, &han, 1); }, true,
       0},
      {"native units into can-be-native", Start::kUnicodeCanBeNative,
       [&](ZnStringRef s) { return ZnStringPrependChars(s, &e_acute, 1); }, true, 0xA8},
      {"foreign unit into can-be-native", Start::kUnicodeCanBeNative,
       [&](ZnStringRef s) { return ZnStringAppendChars(s, &han, 1); }, true, 0},
      {"native chars into can-be-native", Start::kUnicodeCanBeNative,
       [](ZnStringRef s) { return ZnStringAppendNativeChar(s, 'q'); }, true, 0xA8},
      {"native chars into unknown", Start::kUnicode, [](ZnStringRef s) { return ZnStringAppendNativeChar(s, 'q'); },
       true, 0},
      {"native units into unknown", Start::kUnicode,
       [&](ZnStringRef s) { return ZnStringAppendChars(s, &e_acute, 1); }, true, 0},
      {"remove from native", Start::kNative, [](ZnStringRef s) { return ZnStringRemove(s, ZnRange{1, 1}); }, false,
       0xA8},
      {"remove from can-be-native", Start::kUnicodeCanBeNative,
       [](ZnStringRef s) { return ZnStringRemove(s, ZnRange{1, 1}); }, true, 0},
      {"keep range of can-be-native", Start::kUnicodeCanBeNative,
       [](ZnStringRef s) { return ZnStringSubstring(s, ZnRange{1, 2}); }, true, 0xA8},
      {"keep range of native", Start::kNative, [](ZnStringRef s) { return ZnStringSubstring(s, ZnRange{1, 2}); },
       false, 0xA8},
      {"replace native text in can-be-native", Start::kUnicodeCanBeNative,
       [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{0, 1}, native_source); }, true, 0xA8},
      {"replace foreign text in native", Start::kNative,
       [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{0, 1}, unicode_source); }, true, 0},
      {"pad native with native", Start::kNative,
       [&](ZnStringRef s) { return ZnStringPad(s, 2, 3, native_source); }, false, 0xA8},
      {"append string to unknown", Start::kUnicode, [&](ZnStringRef s) { return ZnStringAppend(s, native_source); },
       true, 0},
      {"append code point above the BMP", Start::kNative,
       [](ZnStringRef s) { return ZnStringAppendCodepoint(s, 0x1F600); }, true, 0},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh string, since an edit changes both text and flags and would otherwise
    // colour the next row.
    ZnStringRef string = MakeStart(c.start);
    ASSERT_TRUE(c.edit(string)) << c.name;
    uint32_t flags = Flags(string);
    EXPECT_EQ(flags & kZnStringEditedBits, 0u) << c.name;
    EXPECT_EQ((flags & kZnStringFlagUnicode) != 0, c.unicode) << c.name;
    EXPECT_EQ(flags & kZnStringPropertyBits, c.properties) << c.name;
    // An edit that rewrites the flag word must carry the mutable bit over, or the string would
    // refuse or mishandle the next edit.
    EXPECT_EQ(flags & kZnStringFlagMutable, kZnStringFlagMutable) << c.name;
    ZnValueRelease(string);
  }
  ZnValueRelease(native_source);
  ZnValueRelease(unicode_source);
}

TEST(StringFlags, CachedNumberOnlyOnImmutableStrings) {
  ZnStringRef string = Make("42");
  double number = 0;
  // The text "42" reads as a number, yet the getter fails: it reports only a number that was
  // stored before and does not parse the text.
  EXPECT_FALSE(ZnStringGetNumericValue(string, &number));
  EXPECT_TRUE(ZnStringSetNumericValue(string, 42.0));
  EXPECT_TRUE(ZnStringGetNumericValue(string, &number));
  EXPECT_EQ(number, 42.0);
  ZnStringRef edited;
  ASSERT_TRUE(ZnStringMutableCopyAndRelease(string, &edited));
  // Storing is refused on a mutable string because the text can change under the number. After the
  // append the text is "421", and neither 42 nor 7 may come back.
  EXPECT_FALSE(ZnStringSetNumericValue(edited, 7.0));
  ASSERT_TRUE(ZnStringAppendNativeChar(edited, '1'));
  EXPECT_FALSE(ZnStringGetNumericValue(edited, &number));
  ZnValueRelease(edited);
}

// ---------------------------------------------------------------------------
// Properties and the scan.

TEST(StringProperties, ScanDecidesBasicAndTrivial) {
  // Each row contains something that must turn the answers to false. The case in which the scan
  // answers true needs native characters in UTF-16 storage, which MakeUnits does not produce, so
  // it follows after the loop.
  struct Case {
    const char* name;
    std::u16string units;
    bool basic, trivial, can_be_native;
  };
  const Case cases[] = {
      {"surrogate pair", u"a\U0001F600", false, false, false},
      {"U+0100 alone", u"\u0100", false, false, false},
      {"combining mark", u"e\u0301\u4E00", false, false, false},
      {"foreign unit", u"ab\u4E00", false, false, false},
  };
  for (const Case& c : cases) {
    ZnStringRef string = MakeUnits(c.units);
    EXPECT_FALSE(ZnStringIsNative(string)) << c.name;
    // This first question runs the scan, and the answers below then come from its result; the
    // scanned bit checked last confirms that it was recorded.
    EXPECT_EQ(ZnStringIsBasic(string), c.basic) << c.name;
    EXPECT_EQ(ZnStringIsTrivial(string), c.trivial) << c.name;
    EXPECT_EQ(ZnStringCanBeNative(string), c.can_be_native) << c.name;
    EXPECT_NE(Flags(string) & kZnStringFlagScanned, 0u) << c.name;
    ZnValueRelease(string);
  }
  // A UTF-16 piece holding only native characters scans as can-be-native.
  ZnStringRef source = MakeUnits(u"\u4E00abc");
  ZnStringRef piece;
  ASSERT_TRUE(ZnStringMutableCopySubstring(source, 1, 3, &piece));
  EXPECT_FALSE(ZnStringIsNative(piece));
  // CanBeNative reads the stored bit and does not scan, so it answers false for "abc" in UTF-16 as
  // long as nobody has looked. The order matters here: IsBasic below runs the scan, and only then
  // does the same question answer true.
  EXPECT_FALSE(ZnStringCanBeNative(piece));
  EXPECT_TRUE(ZnStringIsBasic(piece));
  EXPECT_TRUE(ZnStringIsTrivial(piece));
  EXPECT_TRUE(ZnStringCanBeNative(piece));
  ZnValueRelease(piece);
  ZnValueRelease(source);
}

TEST(StringProperties, CantBeEqualToNative) {
  ZnStringRef native = Make("abc");
  ZnStringRef han = MakeUnits(u"\u4E00");
  // A native string can always match some native text, so no option from 0 to 4 may rule it out.
  for (uint32_t option = 0; option < 5; ++option) EXPECT_FALSE(ZnStringCantBeEqualToNative(native, option));
  EXPECT_TRUE(ZnStringCantBeEqualToNative(han, 0));
  EXPECT_TRUE(ZnStringCantBeEqualToNative(han, 2));
  EXPECT_FALSE(ZnStringCantBeEqualToNative(han, 1));  // might normalise to native text
  EXPECT_FALSE(ZnStringCantBeEqualToNative(han, 4));
  ZnStringRef decomposed = MakeUnits(u"e\u0301");
  // Called for its side effect: it runs the scan. Even with the scan result in place, option 1
  // must not rule out a match, while option 0 compares the units as they stand and can.
  ZnStringIsBasic(decomposed);
  EXPECT_FALSE(ZnStringCantBeEqualToNative(decomposed, 1));  // its NFC form is native
  EXPECT_TRUE(ZnStringCantBeEqualToNative(decomposed, 0));
  ZnValueRelease(native);
  ZnValueRelease(han);
  ZnValueRelease(decomposed);
}

TEST(StringProperties, Hash) {
  ZnStringRef upper = Make("Abc"), lower = Make("abc");
  // Option 2 ignores case, so both spellings must hash alike; option 0 tells them apart.
  EXPECT_EQ(ZnStringHash(upper, 2), ZnStringHash(lower, 2));
  EXPECT_NE(ZnStringHash(upper, 0), ZnStringHash(lower, 0));
  // FNV-1a over the units, low byte first.
  uint32_t expected = 0x811C9DC5u;
  for (char c : std::string("abc")) {
    // Each unit goes in as two bytes. For these letters the high byte is zero, but it still costs
    // a multiplication, which the second step accounts for. The arithmetic wraps at 32 bits as the
    // hash requires.
    expected = (expected ^ static_cast<uint8_t>(c)) * 16777619u;
    expected = (expected ^ 0u) * 16777619u;
  }
  EXPECT_EQ(ZnStringHash(lower, 0), expected);
  EXPECT_EQ(ZnValueHash(lower), expected);
  // The euro sign hashes as its code unit, in either storage form.
  ZnStringRef euro = Make("\x80");
  // The native byte 0x80 stands for U+20AC, so 0xAC goes in first and 0x20 second. Hashing the
  // stored byte instead would give equal texts different hashes in the two forms.
  uint32_t euro_hash = ((0x811C9DC5u ^ 0xACu) * 16777619u ^ 0x20u) * 16777619u;
  EXPECT_EQ(ZnStringHash(euro, 0), euro_hash);
  ZnStringRef widened;
  ASSERT_TRUE(ZnStringMutableCopy(euro, &widened));
  // Asking for units is what moves the copy to UTF-16; without this line the hash would be taken
  // twice over the same form.
  ASSERT_NE(ZnStringGetCharPtr(widened), nullptr);
  EXPECT_EQ(ZnStringHash(widened, 0), euro_hash);
  ZnValueRelease(widened);
  // Strings that compare equal under an option hash alike in either form.
  for (uint32_t option = 0; option < 4; ++option) {
    ASSERT_TRUE(ZnStringMutableCopy(upper, &widened));
    ASSERT_NE(ZnStringGetCharPtr(widened), nullptr);
    EXPECT_EQ(ZnStringHash(widened, option), ZnStringHash(upper, option)) << option;
    ZnValueRelease(widened);
  }
  ZnValueRelease(euro);
  ZnValueRelease(upper);
  ZnValueRelease(lower);
}

// ---------------------------------------------------------------------------
// Nativizing.

TEST(StringNativize, SharedImmutableStringsKeepTheirText) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string native;
  };
  const Case cases[] = {
      {"decomposed letter", u"e\u0301", "\xE9"},
      {"han", u"\u4E00", "?"},
      {"mixed", u"a\u0100b\U0001F600", "a?b?"},
  };
  for (const Case& c : cases) {
    ZnStringRef string = MakeUnits(c.units);
    // With a second holder, a conversion that loses characters may not replace the text, since the
    // other holder would see it change.
    ZnValueRetain(string);  // another holder
    uint32_t hash = ZnStringHash(string, 0);
    const ZnChar* units = ZnStringGetCharPtr(string);
    uint32_t length = 0;
    // The native form can be shorter than the text, so its length is returned with it. The mixed
    // row has five units but four bytes, a?b?, because the surrogate pair becomes a single '?'.
    // The decomposed letter goes from two units to one byte.
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
    ASSERT_NE(chars, nullptr) << c.name;
    EXPECT_EQ(std::string(chars, length), c.native) << c.name;
    EXPECT_STREQ(ZnStringGetCString(string), c.native.c_str()) << c.name;
    // The text, its hash and earlier unit pointers are untouched.
    EXPECT_FALSE(ZnStringIsNative(string)) << c.name;
    EXPECT_EQ(Units(string), c.units) << c.name;
    EXPECT_EQ(ZnStringHash(string, 0), hash) << c.name;
    // Reads through the pointer taken before the conversion, which fails if the unit buffer was
    // freed or overwritten.
    EXPECT_EQ(units[0], c.units[0]) << c.name;
    ZnValueRelease(string);
    ZnValueRelease(string);
  }
}

TEST(StringNativize, MutableStringsNativizeInPlace) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string native;
  };
  const Case cases[] = {
      {"decomposed letter", u"e\u0301", "\xE9"},
      {"han", u"\u4E00", "?"},
      {"native units", u"ab\u20AC", "ab\x80"},
  };
  for (const Case& c : cases) {
    ZnStringRef string;
    ASSERT_TRUE(ZnStringCreateMutable(0, &string));
    // A foreign unit is added and then removed again to leave an empty string in UTF-16 form.
    // Without this detour the row with U+20AC, which has a native form, would stay native and
    // there would be nothing to convert.
    ASSERT_TRUE(ZnStringAppendChar(string, 0x4E00));
    ASSERT_TRUE(ZnStringSubstring(string, ZnRange{0, 0}));
    ASSERT_TRUE(ZnStringAppendChars(string, c.units.data(), static_cast<uint32_t>(c.units.size())));
    ASSERT_FALSE(ZnStringIsNative(string));
    // On a mutable string this converts the text itself, even where that loses characters: U+4E00
    // is a '?' afterwards. Code that needs the units must read them before asking for the C
    // string.
    EXPECT_STREQ(ZnStringGetCString(string), c.native.c_str()) << c.name;
    EXPECT_TRUE(ZnStringIsNative(string)) << c.name;
    // The length must follow the converted text: e with U+0301 counts two units before and one
    // byte after.
    EXPECT_EQ(ZnStringGetLength(string), c.native.size()) << c.name;
    // The converted text is native, so the property bits are set outright and the UTF-16 bit is
    // gone.
    EXPECT_EQ(Flags(string) & 0xFC, kZnStringPropertyBits) << c.name;
    ZnValueRelease(string);
  }
}

TEST(StringNativize, LosslessImmutableStringsSwitchForm) {
  ZnStringRef mutable_string = MakeMutable("hey");
  // Widening before the freeze is how the test gets an immutable UTF-16 string with purely native
  // text, since creation from units would have chosen the native form.
  ASSERT_NE(ZnStringGetCharPtr(mutable_string), nullptr);
  ZnStringRef frozen;
  ASSERT_TRUE(ZnStringCopy(mutable_string, &frozen));
  ZnValueRelease(mutable_string);
  ASSERT_FALSE(ZnStringIsNative(frozen));
  const ZnChar* units = ZnStringGetCharPtr(frozen);
  // Nothing is lost for this text, so even an immutable string may change its form. The units stay
  // behind as the second buffer.
  EXPECT_STREQ(ZnStringGetCString(frozen), "hey");
  EXPECT_TRUE(ZnStringIsNative(frozen));
  EXPECT_EQ(units[1], u'e');  // still readable
  ZnValueRelease(frozen);
}

// ---------------------------------------------------------------------------
// Creation and access.

TEST(StringCreate, StorageFormFollowsTheText) {
  ZnStringRef string = MakeUnits(u"abc");
  EXPECT_TRUE(ZnStringIsNative(string));
  EXPECT_EQ(Native(string), "abc");
  ZnValueRelease(string);
  string = MakeUnits(u"ab\u0100");
  EXPECT_FALSE(ZnStringIsNative(string));
  EXPECT_EQ(ZnStringGetLength(string), 3u);
  // The mask leaves out the three lowest bits. Creation stores the units without recording any
  // property, so the questions about them are answered later by a scan.
  EXPECT_EQ(Flags(string) & 0xF8, 0u);  // unscanned
  ZnValueRelease(string);
  // A null pointer is accepted together with a length of zero.
  ASSERT_TRUE(ZnStringCreateWithChars(nullptr, 0, &string));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
  // The length comes from the terminating zero. U+20AC has a native byte, 0x80, so the string is
  // native although the unit is above 0xFF.
  ASSERT_TRUE(ZnStringCreateWithWString(u"w\u20AC", &string));
  EXPECT_TRUE(ZnStringIsNative(string));
  EXPECT_EQ(Native(string), "w\x80");
  ZnValueRelease(string);
}

TEST(StringCreate, AdoptedBuffers) {
  void* block;
  ASSERT_TRUE(ZnMemoryAllocate(8, &block));
  ZnStringRef string;
  // The arguments are length 0 and capacity 8. Ownership passes to the call even when the result
  // does not use the buffer, so block must not be freed here.
  ASSERT_TRUE(ZnStringCreateWithNativeCharBufferAndRelease(static_cast<char*>(block), 0, 8, &string));
  EXPECT_EQ(string, kZnEmptyString);  // and the buffer is freed
  ZnValueRelease(string);
  ASSERT_TRUE(ZnMemoryAllocate(3, &block));
  // Exactly three bytes with no room for a terminator. The C string read below still has to end
  // properly, so adopting the block cannot mean using it unchanged.
  std::memcpy(block, "xyz", 3);
  ASSERT_TRUE(ZnStringCreateWithNativeCharsAndRelease(static_cast<char*>(block), 3, &string));
  EXPECT_STREQ(ZnStringGetCString(string), "xyz");
  ZnValueRelease(string);
  // Copies two units and their terminator, while the length passed on is 2, so the terminator is
  // not counted as text.
  ASSERT_TRUE(ZnMemoryAllocateCopy(u"q\u4E00", 3 * sizeof(ZnChar), &block));
  ASSERT_TRUE(ZnStringCreateWithCharsAndRelease(static_cast<ZnChar*>(block), 2, &string));
  EXPECT_EQ(Units(string), u"q\u4E00");
  ZnValueRelease(string);
  ASSERT_TRUE(ZnMemoryAllocateCopy("cstr", 5, &block));
  ASSERT_TRUE(ZnStringCreateWithCStringAndRelease(static_cast<char*>(block), &string));
  EXPECT_EQ(Native(string), "cstr");
  ZnValueRelease(string);
  ASSERT_TRUE(ZnStringCreateWithCString(nullptr, &string));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
  // The first byte is the length and the characters follow it, so a single zero byte is a complete
  // empty string.
  const uint8_t empty_pascal[] = {0}, pascal[] = {2, 'h', 'i'};
  ASSERT_TRUE(ZnStringCreateWithPascalString(empty_pascal, &string));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
  EXPECT_FALSE(ZnStringCreateWithPascalString(pascal, &string));
}

TEST(StringCreate, Concatenation) {
  ZnStringRef a = Make("a"), b = Make("b"), han = MakeUnits(u"\u4E00"), string;
  ASSERT_TRUE(ZnStringCreateWithStringsAndSeparator(&string, u',', a, b));
  EXPECT_TRUE(ZnStringIsNative(string));
  EXPECT_EQ(Native(string), "a,b");
  ZnValueRelease(string);
  // Both parts are native, but the separator alone decides for UTF-16. A form chosen from the
  // parts only would turn the separator into '?'.
  ASSERT_TRUE(ZnStringCreateWithStringsAndSeparator(&string, 0x4E00, a, b));
  EXPECT_FALSE(ZnStringIsNative(string));
  EXPECT_EQ(Units(string), u"a\u4E00b");
  EXPECT_FALSE(ZnStringCanBeNative(string));
  ZnValueRelease(string);
  ASSERT_TRUE(ZnStringCreateWithStrings(&string, han, a));
  EXPECT_EQ(Units(string), u"\u4E00a");
  ZnValueRelease(string);
  // Two empty parts lead to the shared constant rather than a new empty string.
  ASSERT_TRUE(ZnStringCreateWithStrings(&string, kZnEmptyString, kZnEmptyString));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
  // The same UTF-16 string on both sides gets one separator.
  ASSERT_TRUE(ZnStringCreateWithStringsAndSeparator(&string, u' ', han, han));
  EXPECT_EQ(Units(string), u"\u4E00 \u4E00");
  ZnValueRelease(string);
  ZnValueRelease(a);
  ZnValueRelease(b);
  ZnValueRelease(han);
}

TEST(StringCreate, CharacterAccess) {
  // Five units: a, the pair D83D DE00, a lone DC00 and 4E00. The lone surrogate is appended as a
  // number because a character escape in a literal may not name a surrogate.
  ZnStringRef string = MakeUnits(std::u16string(u"a\U0001F600") + char16_t{0xDC00} + u"\u4E00");
  EXPECT_EQ(ZnStringGetLength(string), 5u);
  EXPECT_EQ(ZnStringGetCodepointAtIndex(string, 1), 0x1F600u);
  EXPECT_EQ(ZnStringGetCodepointAtIndex(string, 3), 0xDC00u);  // lone low surrogate
  EXPECT_TRUE(ZnStringIsValidSurrogatePair(string, 1));
  // Index 2 is the second half of the pair. It is followed by another low surrogate, but a pair
  // has to start with a high one. Index 4 is the last unit and has nothing after it, so the check
  // must not read beyond the end.
  EXPECT_FALSE(ZnStringIsValidSurrogatePair(string, 2));
  EXPECT_FALSE(ZnStringIsValidSurrogatePair(string, 4));
  EXPECT_EQ(ZnStringGetNativeCharAtIndex(string, 4), '?');
  EXPECT_EQ(ZnStringGetNativeCharAtIndex(string, 0), 'a');
  EXPECT_EQ(ZnStringGetCharAtIndex(string, 4), 0x4E00);
  ZnValueRelease(string);

  // The literal is split because a hex escape takes as many digits as follow: written together,
  // the d would become part of it.
  string = Make("ab\x80" "d");
  ZnChar units[10] = {};
  // Ten units are asked for from index 2 of a four-character string, and two are delivered: the
  // count returned is what was written. A start past the end, as with 7 below, writes nothing.
  EXPECT_EQ(ZnStringGetChars(string, 2, 10, units), 2u);
  EXPECT_EQ(units[0], 0x20AC);
  EXPECT_EQ(units[1], u'd');
  EXPECT_EQ(ZnStringGetChars(string, 7, 1, units), 0u);
  EXPECT_EQ(ZnStringGetCharAtIndex(string, 2), 0x20AC);
  EXPECT_EQ(ZnStringGetCodepointAtIndex(string, 2), 0x20ACu);
  EXPECT_FALSE(ZnStringIsValidSurrogatePair(string, 0));
  EXPECT_TRUE(ZnStringIsEmpty(nullptr));
  EXPECT_TRUE(ZnStringIsEmpty(kZnEmptyString));
  EXPECT_FALSE(ZnStringIsEmpty(string));
  ZnValueRelease(string);

  ZnChar pair[2];
  EXPECT_EQ(ZnStringCodepointToSurrogates(0x41, pair), 1u);
  // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, added to 0xD800 give 0xD83D, and its
  // lower ten bits, 0x200, added to 0xDC00 give 0xDE00.
  EXPECT_EQ(ZnStringCodepointToSurrogates(0x1F600, pair), 2u);
  EXPECT_EQ(pair[0], 0xD83D);
  EXPECT_EQ(pair[1], 0xDE00);
  // The highest possible pair must reach the last code point, 0x10FFFF.
  EXPECT_EQ(ZnStringSurrogatesToCodepoint(0xDBFF, 0xDFFF), 0x10FFFFu);
}

TEST(StringCreate, SharedConstants) {
  struct Case {
    ZnStringRef constant;
    // A std::string keeps its length, which the constant holding a single NUL needs; as a C string
    // its expected text would look empty.
    std::string text;
  };
  const Case cases[] = {
      {kZnEmptyString, ""},   {kZnTrueString, "true"}, {kZnFalseString, "false"}, {kZnMixedString, "mixed"},
      {kZnCommaString, ","},  {kZnLineEndString, "\n"}, {kZnTabString, "\t"},     {kZnNulString, std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.constant, nullptr);
    EXPECT_EQ(Native(c.constant), c.text);
    EXPECT_FALSE(ZnStringIsMutable(c.constant));
    // The terminator sits after the counted length, so for the NUL constant it is at index 1,
    // behind a zero that belongs to the text.
    EXPECT_EQ(ZnStringGetNativeCharPtr(c.constant)[c.text.size()], '\0');
  }
}

TEST(StringCreate, LiteralsAreUniqueAndKept) {
  ZnStringRef first = ZnSTR("a literal");
  ZnStringRef second = ZnSTR("a literal");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(ZnValueIsUnique(first));
  uint32_t count = ZnValueGetRetainCount(first);
  EXPECT_EQ(ZnSTR("a literal"), first);
  // Looking up a literal again adds no reference for the caller, so a literal is not released
  // after use. Releasing one would take away a reference that the caller does not own.
  EXPECT_EQ(ZnValueGetRetainCount(first), count);
  ZnStringRef unique;
  // Interning an equal text gives up the new string and returns the registry's with a reference of
  // its own, which is why this one is released.
  ASSERT_TRUE(ZnValueInterAndRelease(Make("a literal"), &unique));
  EXPECT_EQ(unique, first);
  ZnValueRelease(unique);
  EXPECT_NE(ZnSTR("another literal"), first);
  EXPECT_EQ(Native(ZnSTR("another literal")), "another literal");
}

TEST(StringCreate, ValueCoreEntries) {
  ZnStringRef string = Make("say \"hi\"");
  ZnStringRef description;
  ASSERT_TRUE(ZnValueCopyDescription(string, &description));
  // The description puts quotes around the text and leaves inner quotes as they are, so it cannot
  // be parsed back unambiguously.
  EXPECT_EQ(Native(description), "\"say \"hi\"\"");
  ZnValueRelease(description);
  ZnStringRef mutable_string = MakeMutable("say \"hi\"");
  // Equality and hash depend on the text and not on whether a string is mutable; otherwise a
  // lookup with a mutable key would miss an equal immutable one.
  EXPECT_TRUE(ZnValueIsEqualTo(string, mutable_string));
  EXPECT_EQ(ZnValueHash(string), ZnValueHash(mutable_string));
  ZnValueRef copy;
  // The generic copy behaves like the string copy: a mutable string gives an immutable one.
  ASSERT_TRUE(ZnValueCopy(mutable_string, &copy));
  EXPECT_FALSE(ZnStringIsMutable(copy));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyString));
  EXPECT_FALSE(ZnValueIsEmpty(string));
  ZnValueRelease(copy);
  ZnValueRelease(mutable_string);
  ZnValueRelease(string);
}

// ---------------------------------------------------------------------------
// Editing.

TEST(StringEdit, EditTable) {
  ZnStringRef xyz = Make("xyz"), big = Make("XYZ"), han = MakeUnits(u"\u4E00");
  // Each edit runs on a fresh mutable string and the outcome is compared as units, so rows that
  // widen the string and rows that do not share one form of expectation.
  struct Case {
    const char* name;
    const char* start;
    std::function<bool(ZnStringRef)> edit;
    std::u16string result;
  };
  // Positions and counts are cut to the text: removing from 2 with UINT32_MAX takes the rest, so
  // start plus count must not be allowed to wrap, and inserting at 99 appends. In the rows that
  // use the string itself, the original text is inserted: ab into itself at 1 gives a, ab, b.
  // Padding inserts the whole pad text as often as asked, so xyz twice at 1 gives axyzxyzb.
  const Case cases[] = {
      {"remove", "abcd", [](ZnStringRef s) { return ZnStringRemove(s, ZnRange{1, 2}); }, u"ad"},
      {"remove clamped", "abcd", [](ZnStringRef s) { return ZnStringRemove(s, ZnRange{2, UINT32_MAX}); }, u"ab"},
      {"keep range", "abcd", [](ZnStringRef s) { return ZnStringSubstring(s, ZnRange{1, 2}); }, u"bc"},
      {"keep past end", "abcd", [](ZnStringRef s) { return ZnStringSubstring(s, ZnRange{9, 2}); }, u""},
      {"replace longer", "abc", [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{1, 1}, big); }, u"aXYZc"},
      {"replace by empty", "abc",
       [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{1, 1}, kZnEmptyString); }, u"ac"},
      {"replace shorter", "abcdef", [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{1, 4}, xyz); },
       u"axyzf"},
      {"replace by foreign", "abc", [&](ZnStringRef s) { return ZnStringReplace(s, ZnRange{0, 2}, han); },
       u"\u4E00c"},
      {"append self", "ab", [](ZnStringRef s) { return ZnStringAppend(s, s); }, u"abab"},
      {"append native", "ab", [&](ZnStringRef s) { return ZnStringAppend(s, xyz); }, u"abxyz"},
      {"append empty", "ab", [](ZnStringRef s) { return ZnStringAppend(s, kZnEmptyString); }, u"ab"},
      {"append foreign", "ab", [&](ZnStringRef s) { return ZnStringAppend(s, han); }, u"ab\u4E00"},
      {"append to a frozen copy's text", "ab",
       [](ZnStringRef s) {
         ZnStringRef frozen = nullptr;
         // After the copy the string reads through frozen, so the first append has its own target
         // as the source and must separate without losing it. The second append meets a string
         // that already has its own text. The frozen copy still has to read ab afterwards.
         bool ok = ZnStringCopy(s, &frozen) && ZnStringAppend(s, frozen) && ZnStringAppend(s, frozen);
         ok = ok && Units(frozen) == u"ab";
         ZnValueRelease(frozen);
         return ok;
       },
       u"ababab"},
      {"insert self", "ab", [](ZnStringRef s) { return ZnStringInsert(s, 1, s); }, u"aabb"},
      {"replace by self", "ab", [](ZnStringRef s) { return ZnStringReplace(s, ZnRange{1, 1}, s); }, u"aab"},
      {"prepend substring", "abc",
       [&](ZnStringRef s) { return ZnStringPrependSubstring(s, xyz, ZnRange{0, 2}); }, u"xyabc"},
      {"append substring clamped", "abc",
       [&](ZnStringRef s) { return ZnStringAppendSubstring(s, xyz, ZnRange{1, 99}); }, u"abcyz"},
      {"insert substring", "abc", [&](ZnStringRef s) { return ZnStringInsertSubstring(s, 1, xyz, 2, 1); },
       u"azbc"},
      {"insert beyond the end", "ab", [](ZnStringRef s) { return ZnStringInsertNativeChars(s, 99, "c", 1); },
       u"abc"},
      {"prepend native", "bc", [](ZnStringRef s) { return ZnStringPrependNativeChar(s, 'a'); }, u"abc"},
      {"insert native char", "ac", [](ZnStringRef s) { return ZnStringInsertNativeChar(s, 1, 'b'); }, u"abc"},
      {"append unit A", "", [](ZnStringRef s) { return ZnStringAppendChar(s, u'A'); }, u"A"},
      {"append U+0100", "A", [](ZnStringRef s) { return ZnStringAppendChar(s, 0x0100); }, u"A\u0100"},
      {"prepend unit", "b", [](ZnStringRef s) { return ZnStringPrependChar(s, 0x4E00); }, u"\u4E00b"},
      {"insert unit", "ac", [](ZnStringRef s) { return ZnStringInsertChar(s, 1, 0x20AC); }, u"a\u20ACc"},
      {"prepend code point", "a", [](ZnStringRef s) { return ZnStringPrependCodepoint(s, 0x1F600); },
       u"\U0001F600a"},
      {"insert code point", "ac", [](ZnStringRef s) { return ZnStringInsertCodepoint(s, 1, 'b'); }, u"abc"},
      {"prepend string", "c", [&](ZnStringRef s) { return ZnStringPrepend(s, han); }, u"\u4E00c"},
      {"pad", "ab", [&](ZnStringRef s) { return ZnStringPad(s, 1, 2, xyz); }, u"axyzxyzb"},
      {"pad foreign", "ab", [&](ZnStringRef s) { return ZnStringPad(s, 9, 3, han); }, u"ab\u4E00\u4E00\u4E00"},
      {"pad zero times", "ab", [&](ZnStringRef s) { return ZnStringPad(s, 1, 0, xyz); }, u"ab"},
      {"append own chars", "abc",
       [](ZnStringRef s) { return ZnStringAppendNativeChars(s, ZnStringGetNativeCharPtr(s), 3); }, u"abcabc"},
  };
  for (const Case& c : cases) {
    ZnStringRef string = MakeMutable(c.start);
    ASSERT_TRUE(c.edit(string)) << c.name;
    EXPECT_EQ(Units(string), c.result) << c.name;
    // Any edit must leave a terminator behind the new end. This comes after the text check because
    // asking for the pointer may change the string's form.
    EXPECT_EQ(ZnStringGetCharPtr(string)[c.result.size()], 0) << c.name;
    ZnValueRelease(string);
  }
  ZnValueRelease(xyz);
  ZnValueRelease(big);
  ZnValueRelease(han);
}

TEST(StringEdit, CallerTextInTheOtherStorageFormStaysReadable) {
  ZnStringRef string = MakeMutable("abc");
  const ZnNativeChar* bytes = ZnStringGetNativeCharPtr(string);
  ASSERT_NE(ZnStringGetCharPtr(string), nullptr);  // the bytes become the side buffer
  // The string is UTF-16 by now and bytes points at its own spare buffer. The append must not free
  // or reuse that buffer before the three characters have been read.
  ASSERT_TRUE(ZnStringAppendNativeChars(string, bytes, 3));
  EXPECT_EQ(Units(string), u"abcabc");
  const ZnChar* units = ZnStringGetCharPtr(string);
  ASSERT_NE(ZnStringGetCString(string), nullptr);  // the units become the side buffer
  ASSERT_TRUE(ZnStringIsNative(string));
  // The same situation reversed: the string is native and the source is its spare unit buffer. Six
  // units are added to six bytes, which makes twelve characters.
  ASSERT_TRUE(ZnStringAppendChars(string, units, 6));
  EXPECT_EQ(Native(string), "abcabcabcabc");
  units = ZnStringGetCharPtr(string);
  ASSERT_NE(ZnStringGetCString(string), nullptr);
  const ZnChar han = 0x4E00;
  ASSERT_TRUE(ZnStringAppendChars(string, &han, 1));  // widening swaps the units back in
  // After the swap units points into the string's current text, not a spare buffer. Inserting at
  // the front moves that text while it is the source, and the two units must still be ab as they
  // were before the move.
  ASSERT_TRUE(ZnStringInsertChars(string, 0, units, 2));
  EXPECT_EQ(Units(string), u"ababcabcabcabc\u4E00");
  ZnValueRelease(string);
}

TEST(StringEdit, EditsOfACopyLeaveTheSourceAlone) {
  ZnStringRef source = MakeUnits(u"shared \u4E00");
  ZnStringRef copy;
  ASSERT_TRUE(ZnStringMutableCopy(source, &copy));
  // Replaces the six letters of "shared" by one comma. The copy starts out reading through the
  // source, so shortening the text in place without separating first would damage the source.
  ASSERT_TRUE(ZnStringReplace(copy, ZnRange{0, 6}, kZnCommaString));
  EXPECT_EQ(Units(copy), u", \u4E00");
  EXPECT_EQ(Units(source), u"shared \u4E00");
  ZnValueRelease(copy);
  ZnValueRelease(source);
}

TEST(StringEdit, GrowthFailsCleanlyAtTheLengthLimit) {
  ZnStringRef string = MakeMutable("abc");
  ZnStringCell* cell = ZnStringCellOf(string);
  // Takes the result of a call that should fail, checks that it left a pending error and catches
  // it. Catching clears the error, so the next call starts clean, and it passes a reference that
  // has to be released.
  auto expect_out_of_memory = [](bool result) {
    EXPECT_FALSE(result);
    ZnErrorRef error = nullptr;
    ASSERT_TRUE(ZnErrorCatch(&error));
    ZnValueRelease(error);
  };
  expect_out_of_memory(ZnStringCanGrowBy(cell, 0x7FFFFFFFu));
  // The text has 3 characters, so 0x7FFFFFFC more would make 0x7FFFFFFF, which is refused. One
  // less makes 0x7FFFFFFE, the greatest length accepted, so both sides of the limit are covered.
  expect_out_of_memory(ZnStringCanGrowBy(cell, 0x7FFFFFFCu));
  EXPECT_TRUE(ZnStringCanGrowBy(cell, 0x7FFFFFFBu));
  ZnStringRef pad = Make("xy");
  // Two characters 0x80000000 times make 0x100000000, which is 0 in 32 bits. The total must be
  // checked before it wraps, or the pad would seem to need no room at all.
  expect_out_of_memory(ZnStringPad(string, 0, 0x80000000u, pad));
  expect_out_of_memory(ZnStringCreateMutable(0x7FFFFFFFu, &pad));
  EXPECT_FALSE(ZnErrorIsPending());
  // The refused edits must leave the text as it was, so the limit has to be checked before
  // anything is moved.
  EXPECT_EQ(Native(string), "abc");
  ZnValueRelease(pad);
  ZnValueRelease(string);
}

}  // namespace
