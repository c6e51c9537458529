// Data values: creation, comparison, search, editing with buffer growth,
// copy-on-write copies and the shared one-byte values.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foundation.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

// Returns an owned reference, so the caller must wrap it in Held or release it. The length comes
// from the view, which lets the bytes hold zeros; a literal passed as const char* still ends at
// its first zero.
ZnDataRef MakeData(std::string_view bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

// Creates at length 0 and then appends. A mutable value created with a non-zero length already
// holds that many zero bytes, so creating it with the text's size would put the text after them.
ZnDataRef MakeMutableData(std::string_view bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateMutable(0, &data));
  EXPECT_TRUE(ZnDataAppendBytes(data, bytes.data(), static_cast<uint32_t>(bytes.size())));
  return data;
}

// Copies the bytes out, so the result stays valid when a later edit moves or frees the value's
// buffer. The length is passed explicitly because the bytes have no terminator to rely on and may
// include zeros.
std::string BytesOf(ZnDataRef data) {
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
}

// Finding nothing is an ordinary false result and must not raise an error. This tells the two
// kinds of false apart.
void ExpectNothingPending() { EXPECT_FALSE(ZnErrorIsPending()); }

TEST(DataTest, CreationGivesTheEmptyValueForNoBytes) {
  Held a(MakeData(""));
  EXPECT_EQ(a.get(), kZnEmptyData);
  ZnDataRef b = nullptr;
  // A null pointer wins over the stated length of 5: the call succeeds with the empty value and
  // does not read five bytes.
  ASSERT_TRUE(ZnDataCreateWithBytes(nullptr, 5, &b));
  EXPECT_EQ(b, kZnEmptyData);
  // The constant is handed out as an owned reference like a new value, so it is released like one.
  ZnValueRelease(b);
  EXPECT_TRUE(ZnDataIsEmpty(kZnEmptyData));
  EXPECT_FALSE(ZnDataIsMutable(kZnEmptyData));
  // Even without bytes the pointer is not null, so code that builds a range from pointer and
  // length needs no special case.
  EXPECT_NE(ZnDataGetBytePtr(kZnEmptyData), nullptr);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnDataTypeInfo), kZnEmptyData);
}

TEST(DataTest, CreationCopiesAndTakesOverBytes) {
  char text[] = "abc";
  Held a(MakeData(std::string_view(text, 3)));
  // Changing the source after creation shows that the value holds its own copy; a value that only
  // pointed at the array would now read "zbc".
  text[0] = 'z';
  EXPECT_EQ(BytesOf(a.get()), "abc");
  EXPECT_FALSE(ZnDataIsMutable(a.get()));
  EXPECT_EQ(ZnDataGetByteAtIndex(a.get(), 2), 'c');

  void* block = nullptr;
  // The block has to come from the library's own allocator, because the value created from it
  // takes over the job of freeing it.
  ASSERT_TRUE(ZnMemoryAllocateCopy("wxyz", 4, &block));
  Held b;
  // On success the block belongs to the value, which is why the test never frees it. Freeing it
  // here as well would release the same memory twice.
  ASSERT_TRUE(ZnDataCreateWithBytesAndRelease(block, 4, b.out()));
  EXPECT_EQ(BytesOf(b.get()), "wxyz");

  Held c;
  // Joins the two values into a third one in argument order, and the result is immutable even
  // though it was assembled from parts.
  ASSERT_TRUE(ZnDataCreateWithData(c.out(), a.get(), b.get()));
  EXPECT_EQ(BytesOf(c.get()), "abcwxyz");
  EXPECT_FALSE(ZnDataIsMutable(c.get()));

  Held d;
  ASSERT_TRUE(ZnDataCreateMutable(5, d.out()));
  EXPECT_TRUE(ZnDataIsMutable(d.get()));
  // The size given to a mutable creation is a length, not a capacity hint: five zero bytes are
  // there at once.
  EXPECT_EQ(BytesOf(d.get()), std::string(5, '\0'));
}

TEST(DataTest, ConvertsStringsToNativeBytes) {
  // The three characters separate the possible encodings. U+00E9 becomes the single byte E9, so
  // the result is not UTF-8, and U+20AC becomes 80, which is its place in Windows-1252 and does
  // not exist in Latin-1.
  Held s(MakeUnicodeString(u"a\u00e9\u20ac"));
  Held d;
  ASSERT_TRUE(ZnDataConvertStringToData(s.get(), d.out()));
  EXPECT_EQ(BytesOf(d.get()), "a\xe9\x80");
}

// The first differing byte decides and gives -1 or 1. Only when one value is a prefix of the other
// does the length difference count, so "ab" against "abcde" gives 2 - 5 = -3.
TEST(DataTest, CompareToGivesSignOrLengthDifference) {
  struct Case {
    const char* left;
    const char* right;
    int32_t expected;
  };
  // Two rows guard easy mistakes. "\xff" against "\x01" is 1 only when bytes compare as unsigned,
  // and "b" against "abc" is 1 because the bytes decide before the lengths, which would give -2.
  const Case cases[] = {
      {"abc", "abc", 0},     {"abc", "abd", -1},  {"abd", "abc", 1},   {"ab", "abcde", -3},
      {"abcde", "ab", 3},    {"", "x", -1},       {"\xff", "\x01", 1}, {"b", "abc", 1},
  };
  for (const Case& c : cases) {
    Held l(MakeData(c.left));
    Held r(MakeData(c.right));
    EXPECT_EQ(ZnDataCompareTo(l.get(), r.get()), c.expected) << c.left << " / " << c.right;
    // Equality has to agree with a comparison result of 0 in every row, so the two functions
    // cannot drift apart.
    EXPECT_EQ(ZnDataIsEqualTo(l.get(), r.get()), c.expected == 0);
  }
}

TEST(DataTest, PrefixSuffixAndContainment) {
  Held hay(MakeData("hello world"));
  Held hello(MakeData("hello"));
  Held world(MakeData("world"));
  Held lo(MakeData("lo w"));
  Held none(MakeData("xyz"));
  EXPECT_TRUE(ZnDataBeginsWith(hay.get(), hello.get()));
  EXPECT_FALSE(ZnDataBeginsWith(hay.get(), world.get()));
  EXPECT_TRUE(ZnDataEndsWith(hay.get(), world.get()));
  // The suffix is longer than the value here. The length must be checked first, since 5 - 11 would
  // wrap around in unsigned arithmetic and point far outside the buffer.
  EXPECT_FALSE(ZnDataEndsWith(hello.get(), hay.get()));
  EXPECT_TRUE(ZnDataContains(hay.get(), lo.get()));
  EXPECT_FALSE(ZnDataContains(hay.get(), none.get()));
  // An empty prefix, suffix or part is contained in every value tried here, the empty one
  // included. The index searches differ: they report an empty needle as not found.
  EXPECT_TRUE(ZnDataBeginsWith(hay.get(), kZnEmptyData));
  EXPECT_TRUE(ZnDataEndsWith(hay.get(), kZnEmptyData));
  EXPECT_TRUE(ZnDataContains(hay.get(), kZnEmptyData));
  EXPECT_TRUE(ZnDataContains(kZnEmptyData, kZnEmptyData));
}

// Start and count are clamped to the value's length, and offsets found are relative to the start.
// In "abcabcab" the needle "abc" lies at 0 and 3, so a search from 1 reports 3 - 1 = 2.
TEST(DataTest, SearchesWithinClampedRanges) {
  Held hay(MakeData("abcabcab"));
  Held abc(MakeData("abc"));
  Held cab(MakeData("cab"));
  struct Case {
    ZnDataRef needle;
    uint32_t start, count;
    bool first_found;
    uint32_t first;
    bool last_found;
    uint32_t last;
  };
  // UINT32_MAX as the count means up to the end. Adding it to a start such as 1 would overflow 32
  // bits, so clamping has to work on the remaining length and not on start + count.
  const Case cases[] = {
      {abc.get(), 0, UINT32_MAX, true, 0, true, 3},
      {abc.get(), 1, UINT32_MAX, true, 2, true, 2},  // relative to start 1
      {abc.get(), 1, 4, false, 0, false, 0},         // range "bcab"
      {cab.get(), 0, 8, true, 2, true, 5},
      {cab.get(), 100, 5, false, 0, false, 0},       // start beyond the length
      {abc.get(), 0, 2, false, 0, false, 0},         // needle longer than range
      {kZnEmptyData, 0, UINT32_MAX, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The 77 is a marker that no row expects. A failed first-index search must overwrite it with
    // 0, which the next check compares without looking at the result.
    uint32_t offset = 77;
    EXPECT_EQ(ZnDataFirstIndexOf(hay.get(), c.needle, c.start, c.count, &offset), c.first_found);
    EXPECT_EQ(offset, c.first) << c.start << "," << c.count;
    uint32_t last = 77;
    EXPECT_EQ(ZnDataLastIndexOf(hay.get(), c.needle, c.start, c.count, &last), c.last_found);
    // For the last index the stored value is compared only after a hit; this test fixes nothing
    // about its content after a miss.
    if (c.last_found) {
      EXPECT_EQ(last, c.last);
    }
    ExpectNothingPending();
  }
}

TEST(DataTest, FirstIndexOfIsRelativeToStart) {
  Held hay(MakeData("xxxxxxneedle"));
  Held needle(MakeData("needle"));
  uint32_t offset = 0;
  // The needle lies at 6 in the whole value, and the search starts at 3, so the reported offset is
  // 3. Callers must add the start again to get an absolute position.
  ASSERT_TRUE(ZnDataFirstIndexOf(hay.get(), needle.get(), 3, UINT32_MAX, &offset));
  EXPECT_EQ(offset, 3u);
}

TEST(DataTest, CopyRangeSharesSingleBytesAndEmpty) {
  Held a(MakeData("abcdef"));
  Held one, again, none, mid, beyond;
  // Ranges of one byte come from a shared set of values, so both copies are the same object and
  // not merely equal.
  ASSERT_TRUE(ZnDataCopyRange(a.get(), 1, 1, one.out()));
  ASSERT_TRUE(ZnDataCopyRange(a.get(), 1, 1, again.out()));
  EXPECT_EQ(one.get(), again.get());
  EXPECT_EQ(BytesOf(one.get()), "b");
  // Sharing depends on the byte alone: a "b" cut from a different value is again the same object.
  Held other(MakeData("xbz"));
  Held third;
  ASSERT_TRUE(ZnDataCopyRange(other.get(), 1, 1, third.out()));
  EXPECT_EQ(third.get(), one.get());

  ASSERT_TRUE(ZnDataCopyRange(a.get(), 2, 0, none.out()));
  EXPECT_EQ(none.get(), kZnEmptyData);
  ASSERT_TRUE(ZnDataCopyRange(a.get(), 2, 3, mid.out()));
  EXPECT_EQ(BytesOf(mid.get()), "cde");
  EXPECT_FALSE(ZnDataIsMutable(mid.get()));
  // The count is clamped: from 4 only "ef" remains, however large the request is.
  ASSERT_TRUE(ZnDataCopyRange(a.get(), 4, UINT32_MAX, beyond.out()));
  EXPECT_EQ(BytesOf(beyond.get()), "ef");

  // A plain reference and not a Held, because the consuming call below releases it; a Held would
  // release it a second time.
  ZnDataRef source = MakeMutableData("0123");
  Held tail;
  ASSERT_TRUE(ZnDataCopyRangeAndRelease(source, 2, 2, tail.out()));
  EXPECT_EQ(BytesOf(tail.get()), "23");
}

// Inserting at offset 2 shifts "cd" right by two. The later inserts cover both ends: offset 0
// moves everything, and offset 7 equals the length at that moment, so nothing moves.
TEST(DataTest, InsertBytesMovesTheTail) {
  Held d(MakeMutableData("abcd"));
  ASSERT_TRUE(ZnDataInsertBytes(d.get(), 2, "XY", 2));
  EXPECT_EQ(BytesOf(d.get()), "abXYcd");
  ASSERT_TRUE(ZnDataInsertBytes(d.get(), 0, "<", 1));
  ASSERT_TRUE(ZnDataInsertBytes(d.get(), 7, ">", 1));
  EXPECT_EQ(BytesOf(d.get()), "<abXYcd>");
}

// Each row edits a fresh mutable "hello", so rows do not depend on each other or on their order.
// Offsets and counts past the end are clamped and still report success.
TEST(DataTest, EditsTable) {
  struct Case {
    const char* name;
    bool (*edit)(ZnDataRef);
    const char* expected;
  };
  // Removing 1,3 from "hello" takes "ell" and leaves "ho". Replacing 4,100 is cut to the single
  // byte "o" before "!!" goes in, which gives "hell!!". Removing at 9, beyond the length, changes
  // nothing.
  const Case cases[] = {
      {"append byte", [](ZnDataRef d) { return ZnDataAppendByte(d, '!'); }, "hello!"},
      {"prepend byte", [](ZnDataRef d) { return ZnDataPrependByte(d, '>'); }, ">hello"},
      {"prepend bytes", [](ZnDataRef d) { return ZnDataPrependBytes(d, "oh ", 3); }, "oh hello"},
      {"remove middle", [](ZnDataRef d) { return ZnDataRemove(d, 1, 3); }, "ho"},
      {"remove clamped", [](ZnDataRef d) { return ZnDataRemove(d, 3, UINT32_MAX); }, "hel"},
      {"remove beyond", [](ZnDataRef d) { return ZnDataRemove(d, 9, 2); }, "hello"},
      {"replace grow", [](ZnDataRef d) { return ZnDataReplaceBytes(d, 1, 1, "EEE", 3); }, "hEEEllo"},
      {"replace shrink", [](ZnDataRef d) { return ZnDataReplaceBytes(d, 1, 3, "_", 1); }, "h_o"},
      {"replace same", [](ZnDataRef d) { return ZnDataReplaceBytes(d, 0, 2, "HE", 2); }, "HEllo"},
      {"replace clamped", [](ZnDataRef d) { return ZnDataReplaceBytes(d, 4, 100, "!!", 2); }, "hell!!"},
      {"pad", [](ZnDataRef d) { return ZnDataPad(d, '.', 3); }, "hello..."},
      {"pad none", [](ZnDataRef d) { return ZnDataPad(d, '.', 0); }, "hello"},
  };
  for (const Case& c : cases) {
    Held d(MakeMutableData("hello"));
    ASSERT_TRUE(c.edit(d.get())) << c.name;
    EXPECT_EQ(BytesOf(d.get()), c.expected) << c.name;
  }
}

// When target and source are the same value, the edit would move or overwrite the bytes it is
// still reading. The results must be those of a source copied before the edit began.
TEST(DataTest, EditsWithItselfCopyFirst) {
  Held d(MakeMutableData("ab"));
  ASSERT_TRUE(ZnDataAppend(d.get(), d.get()));
  EXPECT_EQ(BytesOf(d.get()), "abab");
  ASSERT_TRUE(ZnDataPrepend(d.get(), d.get()));
  EXPECT_EQ(BytesOf(d.get()), "abababab");
  Held e(MakeMutableData("xyz"));
  // Inserting "xyz" into itself at 1 gives "x" + "xyz" + "yz". Without the copy the shifted tail
  // would already have changed the bytes being inserted.
  ASSERT_TRUE(ZnDataInsert(e.get(), 1, e.get()));
  EXPECT_EQ(BytesOf(e.get()), "xxyzyz");
  // The first five of the six bytes "xxyzyz" are replaced by all six, and the remaining "z"
  // follows, giving seven bytes.
  ASSERT_TRUE(ZnDataReplace(e.get(), 0, 5, e.get()));
  EXPECT_EQ(BytesOf(e.get()), "xxyzyzz");
  // Bytes taken from the value's own buffer survive its growth.
  Held f(MakeMutableData("0123456789"));
  // Each round doubles the value, 10 * 2^5 = 320. The source pointer is into the very buffer that
  // may be reallocated, so growth must not free the old bytes before they are copied.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ZnDataAppendBytes(f.get(), ZnDataGetBytePtr(f.get()), ZnDataGetLength(f.get())));
  EXPECT_EQ(ZnDataGetLength(f.get()), 320u);
  EXPECT_EQ(BytesOf(f.get()).substr(310), "0123456789");
}

TEST(DataTest, EditsWithOtherValues) {
  Held d(MakeMutableData("mid"));
  Held pre(MakeData("<<"));
  Held post(MakeData(">>"));
  ASSERT_TRUE(ZnDataAppend(d.get(), post.get()));
  ASSERT_TRUE(ZnDataPrepend(d.get(), pre.get()));
  // The offset counts in the already prepended value: 2 is just behind "<<". The replacement by
  // the empty value further down removes the same two bytes again.
  ASSERT_TRUE(ZnDataInsert(d.get(), 2, post.get()));
  EXPECT_EQ(BytesOf(d.get()), "<<>>mid>>");
  ASSERT_TRUE(ZnDataReplace(d.get(), 2, 2, kZnEmptyData));
  EXPECT_EQ(BytesOf(d.get()), "<<mid>>");
}

TEST(DataTest, ManySmallAppendsGrow) {
  Held d;
  ASSERT_TRUE(ZnDataCreateMutable(0, d.out()));
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    // The cast keeps the low eight bits. Since 7 is odd, 256 steps run through every byte value,
    // zero included, so the growing buffer is tested with content that no text function would
    // carry.
    uint8_t byte = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(ZnDataAppendByte(d.get(), byte));
    expected.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(BytesOf(d.get()), expected);
}

TEST(DataTest, EditingAnImmutableValueFails) {
  Held d(MakeData("abc"));
  // A refused edit returns false, raises an error and leaves the bytes alone. The error has to be
  // caught here, or it would stay pending for whatever runs next.
  EXPECT_FALSE(ZnDataAppendByte(d.get(), 'x'));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  EXPECT_EQ(BytesOf(d.get()), "abc");
  // The empty constant is shared by all its users, so an edit that got through here would change
  // what every one of them sees as empty.
  EXPECT_FALSE(ZnDataAppendByte(kZnEmptyData, 'x'));
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  EXPECT_EQ(ZnDataGetLength(kZnEmptyData), 0u);
}

TEST(DataTest, CopiesShareUntilWritten) {
  Held m(MakeMutableData("abc"));
  Held copy;
  ASSERT_TRUE(ZnDataCopy(m.get(), copy.out()));
  EXPECT_FALSE(ZnDataIsMutable(copy.get()));
  // Copying did not duplicate the bytes: both values read from one buffer until the first edit of
  // the mutable one gives it a buffer of its own.
  EXPECT_EQ(ZnDataGetBytePtr(copy.get()), ZnDataGetBytePtr(m.get()));
  ASSERT_TRUE(ZnDataAppendByte(m.get(), 'd'));
  EXPECT_EQ(BytesOf(copy.get()), "abc");
  EXPECT_EQ(BytesOf(m.get()), "abcd");
  EXPECT_EQ(ZnDataGetLength(m.get()), 4u);

  // A second copy of an unedited mutable value is the same immutable value.
  Held c1, c2;
  // The append above separated m from its first copy, so this copy freezes the new content "abcd".
  // With no edit in between, the next call can hand out the same immutable value.
  ASSERT_TRUE(ZnDataCopy(m.get(), c1.out()));
  ASSERT_TRUE(ZnDataCopy(m.get(), c2.out()));
  EXPECT_EQ(c1.get(), c2.get());

  // An immutable value is its own copy.
  Held c3;
  ASSERT_TRUE(ZnDataCopy(c1.get(), c3.out()));
  EXPECT_EQ(c3.get(), c1.get());

  // An empty mutable value copies to the empty constant.
  Held empty, empty_copy;
  ASSERT_TRUE(ZnDataCreateMutable(0, empty.out()));
  ASSERT_TRUE(ZnDataCopy(empty.get(), empty_copy.out()));
  EXPECT_EQ(empty_copy.get(), kZnEmptyData);
}

TEST(DataTest, ConsumingCopiesWorkInPlace) {
  // The reference passes from variable to variable through the consuming calls, so only the last
  // one, again, is released. None of them may be put in a Held.
  ZnDataRef m = MakeMutableData("xyz");
  ZnDataRef copy = nullptr;
  ASSERT_TRUE(ZnDataCopyAndRelease(m, &copy));
  // With a single holder no one else can notice the change, so the value itself is turned
  // immutable, and below turned mutable again, without a new object.
  EXPECT_EQ(copy, m);
  EXPECT_FALSE(ZnDataIsMutable(copy));
  ZnDataRef again = nullptr;
  ASSERT_TRUE(ZnDataMutableCopyAndRelease(copy, &again));
  EXPECT_EQ(again, copy);
  EXPECT_TRUE(ZnDataIsMutable(again));
  ASSERT_TRUE(ZnDataAppendByte(again, '!'));
  EXPECT_EQ(BytesOf(again), "xyz!");
  ZnValueRelease(again);

  // A shared value is copied instead, and the caller's reference released.
  Held shared(MakeData("shared"));
  // This extra reference is the one the consuming call gives up. The count goes from 2 to 1 and
  // back to 2, because the new mutable copy reads through the shared value and retains it.
  ZnValueRetain(shared.get());
  ZnDataRef mutable_copy = nullptr;
  ASSERT_TRUE(ZnDataMutableCopyAndRelease(shared.get(), &mutable_copy));
  EXPECT_NE(mutable_copy, shared.get());
  EXPECT_EQ(ZnValueGetRetainCount(shared.get()), 2u);  // held here and by the copy
  ASSERT_TRUE(ZnDataAppendByte(mutable_copy, '!'));
  EXPECT_EQ(BytesOf(shared.get()), "shared");
  EXPECT_EQ(BytesOf(mutable_copy), "shared!");
  ZnValueRelease(mutable_copy);
}

TEST(DataTest, MutableCopiesShareTheImmutableBytes) {
  Held base(MakeData("base"));
  Held m1, m2;
  ASSERT_TRUE(ZnDataMutableCopy(base.get(), m1.out()));
  // The second copy is made from a value that is itself reading through base. Afterwards, editing
  // either copy must leave the other and base alone.
  ASSERT_TRUE(ZnDataMutableCopy(m1.get(), m2.out()));
  EXPECT_EQ(ZnDataGetBytePtr(m1.get()), ZnDataGetBytePtr(base.get()));
  ASSERT_TRUE(ZnDataAppendByte(m1.get(), '1'));
  ASSERT_TRUE(ZnDataPrependByte(m2.get(), '2'));
  EXPECT_EQ(BytesOf(base.get()), "base");
  EXPECT_EQ(BytesOf(m1.get()), "base1");
  EXPECT_EQ(BytesOf(m2.get()), "2base");
}

TEST(DataTest, IndirectValuesReadThroughTheirTarget) {
  // Held as a plain reference because the test has to drop it halfway, making m the only holder of
  // the bytes.
  ZnDataRef base = MakeData("needle in hay");
  Held m;
  ASSERT_TRUE(ZnDataMutableCopy(base, m.out()));
  Held needle(MakeData("hay"));
  uint32_t offset = 0;
  EXPECT_TRUE(ZnDataFirstIndexOf(m.get(), needle.get(), 0, UINT32_MAX, &offset));
  EXPECT_EQ(offset, 10u);
  EXPECT_EQ(ZnDataGetByteAtIndex(m.get(), 1), 'e');
  // An index past the end reads as 0 and not as an error, so a result of 0 alone does not prove
  // that the byte exists.
  EXPECT_EQ(ZnDataGetByteAtIndex(m.get(), 99), 0);
  EXPECT_EQ(ZnDataCompareTo(m.get(), base), 0);
  EXPECT_EQ(ZnValueHash(m.get()), ZnValueHash(base));
  // Once the mutable value is the target's only holder, its first edit takes
  // the target's buffer over instead of copying it.
  const uint8_t* shared = ZnDataGetBytePtr(m.get());
  ZnValueRelease(base);
  // Removing nothing is still an edit: it gives m its own bytes without changing the content, so
  // the pointer can be compared before and after.
  ASSERT_TRUE(ZnDataRemove(m.get(), 0, 0));
  EXPECT_EQ(ZnDataGetBytePtr(m.get()), shared);
  EXPECT_EQ(BytesOf(m.get()), "needle in hay");
  // A shared target is copied instead.
  Held frozen;
  ASSERT_TRUE(ZnDataCopy(m.get(), frozen.out()));
  // The frozen copy now shares the buffer, so this edit must move m to another one first. Removing
  // seven bytes takes "needle " with its space.
  ASSERT_TRUE(ZnDataRemove(m.get(), 0, 7));
  EXPECT_NE(ZnDataGetBytePtr(m.get()), ZnDataGetBytePtr(frozen.get()));
  EXPECT_EQ(BytesOf(m.get()), "in hay");
  EXPECT_EQ(BytesOf(frozen.get()), "needle in hay");
}

TEST(DataTest, ValueCoreOperations) {
  Held a(MakeData("same"));
  Held b(MakeMutableData("same"));
  // Equality and hash depend on the bytes alone, so a mutable and an immutable value with the same
  // content can stand for each other in a lookup.
  EXPECT_TRUE(ZnValueIsEqualTo(a.get(), b.get()));
  EXPECT_EQ(ZnValueHash(a.get()), ZnValueHash(b.get()));
  // The value's hash is exactly the hash of its raw bytes, without its type or length mixed in by
  // the value.
  EXPECT_EQ(ZnValueHash(a.get()), ZnHashBytes("same", 4));
  Held description;
  ASSERT_TRUE(ZnValueCopyDescription(a.get(), description.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(description.get(), "<data: 4 B>", 0));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyData));
  EXPECT_FALSE(ZnValueIsEmpty(a.get()));
  Held copy;
  // The general copy of a mutable value gives an immutable one, in line with the data type's own
  // copy function.
  ASSERT_TRUE(ZnValueCopy(b.get(), copy.out()));
  EXPECT_FALSE(ZnDataIsMutable(copy.get()));
  EXPECT_EQ(ZnValueGetTypeInfo(a.get()), kZnDataTypeInfo);
}

}  // namespace
