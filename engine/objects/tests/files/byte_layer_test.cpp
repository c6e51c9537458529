// The byte layer: every field form as bytes, read back from memory and from
// files, with the lengths checked against what remains.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

#include "engine/system_services.h"
#include "stack_file_test_support.h"
#include "test_values.h"

namespace {

using WriteField = std::function<int32_t(ZnIOHandle*)>;
// Reads the field back and says whether it is the one written.
using ReadField = std::function<bool(ZnIOHandle*)>;

// One row of the table that FieldCases builds. The test calls write and read twice each, first on
// memory and then on a file, so both must be repeatable and must not depend on which kind of
// handle they get.
struct FieldCase {
  const char* label;
  WriteField write;
  // The whole field, length or tag included. Its size is also the size the file on disk must have.
  Bytes expected;
  // Must consume the field exactly, because the test checks afterwards that nothing remains in the
  // handle.
  ReadField read;
};

// An empty C string is read back as a null pointer, and std::string must not be built from null,
// so null becomes the empty text here.
std::string NativeText(const char* chars, uint32_t length) { return chars == nullptr ? "" : std::string(chars, length); }

// Size is the number of bytes in the length field, and unicode picks the UTF-8 form over the
// native one. A failed read and a different text both give false, so a table row shows only that
// the field did not come back.
bool ReadsString(ZnIOHandle* handle, bool unicode, uint32_t size, std::u16string_view expected) {
  Held text;
  if (ZnIOReadString(text.out(), handle, unicode, size) != kZnIOStatusOk) return false;
  Held want(MakeUnicodeString(expected));
  return ZnStringIsEqualTo(text.get(), want.get(), kZnStringOptionExact);
}

// Reads one tagged value and compares it with the expected one; the read value is released by its
// holder on both ways out.
bool ReadsValue(ZnIOHandle* handle, ZnValueRef expected) {
  Held value;
  if (ZnIOReadValue(value.out(), handle) != kZnIOStatusOk) return false;
  return SameValue(value.get(), expected);
}

// Takes over one reference to each value, so a caller that wants to keep a value must retain it
// first. The returned array belongs to the caller, here usually a Held.
ZnArrayRef ArrayOf(std::initializer_list<std::pair<const char*, ZnValueRef>> entries) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (const auto& [key, value] : entries) {
    Held name(MakeName(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, true, name.get(), value));
    // Drops the reference that was handed in, now that the store has been made; without this each
    // value would leak.
    ZnValueRelease(value);
  }
  return array;
}

// Values the table writes, made once.
struct TableValues {
  // Longer than a 1-byte length can count. The largest length is 255 and it includes the NUL, so
  // 254 characters and the NUL are what the table expects to be written.
  Held s300{MakeString(std::string(300, 'x'))};
  // The last letter is one byte, e9, in the native form and two bytes, c3 a9, in UTF-8, so the
  // same text tells the string forms apart. Both take a length of 5: four characters and a NUL, or
  // five UTF-8 bytes without one.
  Held cafe{MakeUnicodeString(u"caf\u00e9")};
  Held two;
  Held two_and_a_half;
  // The keys are exactly 1 to the count, which selects the form with tag 0c that stores the values
  // in key order and leaves the keys out. Changing a key would select tag 0d instead.
  Held sequence{ArrayOf({{"1", MakeString("a")}, {"2", MakeString("b")}, {"3", MakeString("c")}})};
  Held list;
  TableValues() {
    ZnNumberCreateWithInteger(2, two.out());
    ZnNumberCreateWithReal(2.5, two_and_a_half.out());
    // Two elements whose values are a tag alone, so after the tag 0f and the count of 2 the list
    // is just the bytes 02 00.
    ZnValueRef elements[] = {kZnTrue, kZnNull};
    ZnProperListCreate(elements, 2, list.out());
  }
};

// Builds the rows afresh on each call, but over values that outlive the call. The lambdas run
// after this function has returned, so whatever they name must be static or captured by value.
std::vector<FieldCase> FieldCases() {
  static TableValues values;
  // These references are static so that lambdas with an empty capture list may use them. A plain
  // local reference would have to be captured.
  static Held& s300 = values.s300;
  static Held& cafe = values.cafe;
  static Held& two = values.two;
  static Held& two_and_a_half = values.two_and_a_half;
  static Held& sequence = values.sequence;
  static Held& list = values.list;
  // A local, so the colour row captures it by copy. The field holds the first three channels, two
  // bytes each, and the fourth member is not written.
  const ZnColor color = {0x1234, 0xABCD, 0xFFFF, 0};
  // In the compact rows, 16383 still fits two bytes and 16384 takes four. The longer form puts the
  // low 15 bits first, with the top bit set as a mark, and the remaining bits in a second pair.
  // For example, 100000 is 3 * 32768 + 1696; 1696 is 06a0, which with the mark gives 86 a0, and
  // the 3 follows as 00 03.
  return {
      {"u32", [](ZnIOHandle* h) { return ZnIOWriteUInt32(0x01020304, h); }, Hex("01 02 03 04"),
       [](ZnIOHandle* h) { uint32_t v; return ZnIOReadUInt32(&v, h) == 0 && v == 0x01020304; }},
      {"i32", [](ZnIOHandle* h) { return ZnIOWriteInt32(-2, h); }, Hex("ff ff ff fe"),
       [](ZnIOHandle* h) { int32_t v; return ZnIOReadInt32(&v, h) == 0 && v == -2; }},
      {"u16", [](ZnIOHandle* h) { return ZnIOWriteUInt16(0xBEEF, h); }, Hex("be ef"),
       [](ZnIOHandle* h) { uint16_t v; return ZnIOReadUInt16(&v, h) == 0 && v == 0xBEEF; }},
      {"i16", [](ZnIOHandle* h) { return ZnIOWriteInt16(-300, h); }, Hex("fe d4"),
       [](ZnIOHandle* h) { int16_t v; return ZnIOReadInt16(&v, h) == 0 && v == -300; }},
      {"u8 and i8", [](ZnIOHandle* h) { return ZnIOWriteUInt8(0x80, h) | ZnIOWriteInt8(-1, h); }, Hex("80 ff"),
       [](ZnIOHandle* h) {
         uint8_t u;
         int8_t i;
         return ZnIOReadUInt8(&u, h) == 0 && u == 0x80 && ZnIOReadInt8(&i, h) == 0 && i == -1;
       }},
      // Reals stay least significant byte first.
      {"real", [](ZnIOHandle* h) { return ZnIOWriteReal(2.5, h); }, Hex("00 00 00 00 00 00 04 40"),
       [](ZnIOHandle* h) { double v; return ZnIOReadReal(&v, h) == 0 && v == 2.5; }},
      {"float", [](ZnIOHandle* h) { return ZnIOWriteFloat(-1.5f, h); }, Hex("00 00 c0 bf"),
       [](ZnIOHandle* h) { float v; return ZnIOReadFloat(&v, h) == 0 && v == -1.5f; }},
      {"colour", [color](ZnIOHandle* h) { return ZnIOWriteColor(color, h); }, Hex("12 34 ab cd ff ff"),
       [color](ZnIOHandle* h) {
         // Only the three stored channels are compared, since the fourth is not part of the field.
         ZnColor v;
         return ZnIOReadColor(&v, h) == 0 && v.red == color.red && v.green == color.green && v.blue == color.blue;
       }},
      {"compact 16383", [](ZnIOHandle* h) { return ZnIOWriteCompactLength(16383, h); }, Hex("3f ff"),
       [](ZnIOHandle* h) { uint32_t v; return ZnIOReadCompactLength(&v, h) == 0 && v == 16383; }},
      {"compact 16384", [](ZnIOHandle* h) { return ZnIOWriteCompactLength(16384, h); }, Hex("c0 00 00 00"),
       [](ZnIOHandle* h) { uint32_t v; return ZnIOReadCompactLength(&v, h) == 0 && v == 16384; }},
      {"compact 100000", [](ZnIOHandle* h) { return ZnIOWriteCompactLength(100000, h); }, Hex("86 a0 00 03"),
       [](ZnIOHandle* h) { uint32_t v; return ZnIOReadCompactLength(&v, h) == 0 && v == 100000; }},
      // C strings by length size: the text is cut to what the field counts.
      {"C string 1-byte length, 300 characters", [](ZnIOHandle* h) { return ZnIOWriteString(s300.get(), h, false, 1); },
       Concat({Hex("ff"), Repeat('x', 254), Hex("00")}),
       [](ZnIOHandle* h) { return ReadsString(h, false, 1, std::u16string(254, u'x')); }},
      {"C string 2-byte length, empty", [](ZnIOHandle* h) { return ZnIOWriteCString("", 0, h, 2, true); }, Hex("00 00"),
       [](ZnIOHandle* h) {
         // Both results start with values the read must replace. An empty string has length 0,
         // with no NUL stored although the NUL flag is set, and must come back as null with a
         // count of 0.
         char* c = reinterpret_cast<char*>(1);
         uint32_t n = 9;
         return ZnIOReadCStringBlock(&c, &n, h, 2, true, true) == 0 && c == nullptr && n == 0;
       }},
      {"C string 4-byte length", [](ZnIOHandle* h) { return ZnIOWriteCharString("ab", h, 4); },
       Hex("00 00 00 03 'ab' 00"),
       [](ZnIOHandle* h) {
         // The length of 3 counts the two characters and the NUL, so the block can be used as a C
         // string. The caller owns it and frees it after the comparison.
         char* c = nullptr;
         bool ok = ZnIOReadCString(&c, h, 4) == 0 && std::string(c) == "ab";
         ZnMemoryDeallocate(c);
         return ok;
       }},
      {"C string without NUL", [](ZnIOHandle* h) { return ZnIOWriteCString("abc", 3, h, 2, false); },
       Hex("00 03 'abc'"),
       [](ZnIOHandle* h) {
         // Here the length counts the characters alone and no NUL is stored, so the text has to be
         // bounded by the returned count.
         char* c = nullptr;
         uint32_t n = 0;
         bool ok = ZnIOReadCStringBlock(&c, &n, h, 2, false, false) == 0 && NativeText(c, n) == "abc";
         ZnMemoryDeallocate(c);
         return ok;
       }},
      {"C string, other length size", [](ZnIOHandle* h) { return ZnIOWriteCharString("ab", h, 3); }, Hex(""),
       [](ZnIOHandle* h) { return ReadsString(h, false, 3, u""); }},
      // Strings before and after the UTF-8 switch of version 7000.
      {"native string", [](ZnIOHandle* h) { return ZnIOWriteString(cafe.get(), h, false, 2); },
       Hex("00 05 'caf' e9 00"), [](ZnIOHandle* h) { return ReadsString(h, false, 2, u"caf\u00e9"); }},
      {"unicode string", [](ZnIOHandle* h) { return ZnIOWriteString(cafe.get(), h, true, 2); },
       Hex("00 05 'caf' c3 a9"), [](ZnIOHandle* h) { return ReadsString(h, true, 2, u"caf\u00e9"); }},
      {"UTF-8 C string", [](ZnIOHandle* h) { return ZnIOWriteUTF8CString(cafe.get(), h, 2); },
       Hex("00 06 'caf' c3 a9 00"),
       [](ZnIOHandle* h) {
         // The length of 6 is three plain letters, two bytes for the accented one and the NUL.
         Held s;
         Held want(MakeUnicodeString(u"caf\u00e9"));
         return ZnIOReadUTF8CString(s.out(), h, 2) == 0 && ZnStringIsEqualTo(s.get(), want.get(), 0);
       }},
      {"UTF-16 bytes", [](ZnIOHandle* h) { return ZnIOWriteStringAsBytes(cafe.get(), h, true, 1); },
       Hex("09 00 'c' 00 'a' 00 'f' 00 e9 00"),
       [](ZnIOHandle* h) {
         // Each UTF-16 unit is stored with its high byte first and a single NUL byte ends the
         // field: four units of two bytes and the NUL make the length 9.
         Held s;
         Held want(MakeUnicodeString(u"caf\u00e9"));
         return ZnIOReadStringFromBytes(s.out(), h, true, 1) == 0 && ZnStringIsEqualTo(s.get(), want.get(), 0);
       }},
      {"name", [](ZnIOHandle* h) { return ZnIOWriteName(ZnNAME("Card"), h, true, 2); }, Hex("00 04 'Card'"),
       [](ZnIOHandle* h) {
         // Compares pointers, not text: reading a name must give the one shared name object for
         // that text.
         Held n;
         return ZnIOReadName(n.out(), h, true, 2) == 0 && n.get() == ZnNAME("Card");
       }},
      // Tagged values, 0 to 15.
      {"value null", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnNull, h); }, Hex("00"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnNull); }},
      {"value false", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnFalse, h); }, Hex("01"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnFalse); }},
      {"value true", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnTrue, h); }, Hex("02"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnTrue); }},
      {"value integer", [](ZnIOHandle* h) { return ZnIOWriteValue(two.get(), h); }, Hex("03 00 00 00 02"),
       [](ZnIOHandle* h) { return ReadsValue(h, two.get()); }},
      {"value real", [](ZnIOHandle* h) { return ZnIOWriteValue(two_and_a_half.get(), h); },
       Hex("04 00 00 00 00 00 00 04 40"), [](ZnIOHandle* h) { return ReadsValue(h, two_and_a_half.get()); }},
      {"value empty name", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnEmptyName, h); }, Hex("05"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnEmptyName); }},
      {"value name", [](ZnIOHandle* h) { return ZnIOWriteValue(ZnNAME("ab"), h); }, Hex("06 00 02 'ab'"),
       [](ZnIOHandle* h) { return ReadsValue(h, ZnNAME("ab")); }},
      {"value empty string", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnEmptyString, h); }, Hex("07"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnEmptyString); }},
      {"value string", [](ZnIOHandle* h) { return ZnIOWriteValue(cafe.get(), h); }, Hex("08 00 05 'caf' c3 a9"),
       [](ZnIOHandle* h) { return ReadsValue(h, cafe.get()); }},
      {"value empty data", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnEmptyData, h); }, Hex("09"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnEmptyData); }},
      {"value data",
       [](ZnIOHandle* h) {
         // Data made for this call alone, released on return, after the write has finished with
         // it.
         Held data;
         ZnDataCreateWithBytes("\x01\x02", 2, data.out());
         return ZnIOWriteValue(data.get(), h);
       },
       Hex("0a 00 00 00 02 01 02"),
       [](ZnIOHandle* h) {
         Held data;
         ZnDataCreateWithBytes("\x01\x02", 2, data.out());
         return ReadsValue(h, data.get());
       }},
      {"value empty array", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnEmptyArray, h); }, Hex("0b"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnEmptyArray); }},
      {"value array 1..3", [](ZnIOHandle* h) { return ZnIOWriteValue(sequence.get(), h); },
       Hex("0c 00 00 00 03 08 00 01 'a' 08 00 01 'b' 08 00 01 'c'"),
       [](ZnIOHandle* h) { return ReadsValue(h, sequence.get()); }},
      {"value empty list", [](ZnIOHandle* h) { return ZnIOWriteValue(kZnEmptyProperList, h); }, Hex("0e"),
       [](ZnIOHandle* h) { return ReadsValue(h, kZnEmptyProperList); }},
      {"value list", [](ZnIOHandle* h) { return ZnIOWriteValue(list.get(), h); }, Hex("0f 00 00 00 02 02 00"),
       [](ZnIOHandle* h) { return ReadsValue(h, list.get()); }},
  };
}

// Each field through memory and through a file on disk.
TEST(ByteLayerTest, FieldFormsAsBytesAndBack) {
  // The process id keeps test processes that run at the same time from writing to each other's
  // file.
  std::string path = testing::TempDir() + "kestrova-byte-layer-fields-" + std::to_string(getpid()) + ".bin";
  Held file_path(MakeString(path));
  for (const FieldCase& c : FieldCases()) {
    WriteHandle out;
    ASSERT_EQ(c.write(out.get()), kZnIOStatusOk) << c.label;
    Bytes written = out.Take();
    EXPECT_EQ(written, c.expected) << c.label;
    ReadHandle in(written);
    EXPECT_TRUE(c.read(in.get())) << c.label;
    // A reader that stopped short would still return the right value here, but in a real stream it
    // would put every following field out of step.
    EXPECT_TRUE(in.AtEnd()) << c.label;

    ZnIOHandle* file = nullptr;
    ASSERT_TRUE(ZnSFileOpen(file_path.get(), kZnSFileModeWrite, &file));
    ASSERT_EQ(c.write(file), kZnIOStatusOk) << c.label;
    // Close before reopening, so that the bytes are in the file when its size is read below.
    ZnSHandleClose(file);
    ASSERT_TRUE(ZnSFileOpen(file_path.get(), kZnSFileModeRead, &file));
    EXPECT_EQ(ZnSHandleGetFileSize(file), static_cast<int64_t>(c.expected.size())) << c.label;
    EXPECT_TRUE(c.read(file)) << c.label;
    EXPECT_EQ(ZnIOGetRemaining(file), 0u) << c.label;
    ZnSHandleClose(file);
  }
  std::remove(path.c_str());
}

// Keys that are not exactly 1 to the count go with each value, in the
// array's own order.
TEST(ByteLayerTest, ArrayWithOtherKeys) {
  // Two entries with the keys 1 and 3: the count is 2 but the keys are not 1 and 2, so the keys
  // have to be stored.
  Held gapped(ArrayOf({{"1", MakeString("a")}, {"3", MakeString("c")}}));
  WriteHandle out;
  ASSERT_EQ(ZnIOWriteValue(gapped.get(), out.get()), kZnIOStatusOk);
  Bytes expected = Hex("0d 00 00 00 02");
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  // The order of iteration is the array's own and need not follow the keys, so the expected bytes
  // are built by the same walk rather than written out.
  while (ZnArrayIterate(gapped.get(), &position, &key, &value)) {
    // One entry is the key with a 2-byte length, then the tagged value. For key 3 that is 00 01
    // '3' 08 00 01 'c'. The lengths are fixed at 1, so this holds just for keys and values of one
    // character.
    Bytes entry = Concat({Hex("00 01"), Bytes{static_cast<uint8_t>(ZnStringGetCharAtIndex(ZnNameGetString(key), 0))},
                          Hex("08 00 01"), Bytes{static_cast<uint8_t>(ZnStringGetCharAtIndex(value, 0))}});
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  Bytes written = out.Take();
  EXPECT_EQ(written, expected);
  ReadHandle in(written);
  EXPECT_TRUE(ReadsValue(in.get(), gapped.get()));
}

// The same fields through a file on disk, with the integers in host order
// while the swap-bytes switch is off.
TEST(ByteLayerTest, FileHandlesAndHostOrder) {
  std::string path = testing::TempDir() + "kestrova-byte-layer-test-" + std::to_string(getpid()) + ".bin";
  Held file_path(MakeString(path));
  ZnIOHandle* handle = nullptr;
  ASSERT_TRUE(ZnSFileOpen(file_path.get(), kZnSFileModeWrite, &handle));
  {
    // The guard puts the switch back at the end of the block, so the same integer written after it
    // comes out most significant byte first.
    SwitchGuard host_order(Znswapbytes, false);
    EXPECT_EQ(ZnIOWriteUInt32(0x01020304, handle), kZnIOStatusOk);
  }
  EXPECT_EQ(ZnIOWriteUInt32(0x01020304, handle), kZnIOStatusOk);
  EXPECT_EQ(ZnIOWriteReal(2.5, handle), kZnIOStatusOk);
  Held text(MakeString("stack"));
  EXPECT_EQ(ZnIOWriteString(text.get(), handle, true, 2), kZnIOStatusOk);
  ZnSHandleClose(handle);

  ASSERT_TRUE(ZnSFileOpen(file_path.get(), kZnSFileModeRead, &handle));
  // Two integers, a real, a 2-byte length and five letters, 23 bytes in all; this string form
  // stores no NUL.
  EXPECT_EQ(ZnSHandleGetFileSize(handle), 4 + 4 + 8 + 2 + 5);
  // The first integer is taken as raw bytes, because reading it as an integer with the switch back
  // on would reverse it. The expected order is that of a little-endian host.
  uint8_t first[4];
  EXPECT_EQ(ZnIOReadBlock(first, 4, handle), kZnIOStatusOk);
  EXPECT_EQ(Bytes(first, first + 4), Hex("04 03 02 01"));
  uint32_t big = 0;
  double real = 0;
  EXPECT_EQ(ZnIOReadUInt32(&big, handle), kZnIOStatusOk);
  EXPECT_EQ(big, 0x01020304u);
  EXPECT_EQ(ZnIOReadReal(&real, handle), kZnIOStatusOk);
  EXPECT_EQ(real, 2.5);
  Held back;
  EXPECT_EQ(ZnIOReadString(back.out(), handle, true, 2), kZnIOStatusOk);
  EXPECT_EQ(AsciiText(back.get()), "stack");
  // The file is used up here, so a read of even one byte must report an error.
  uint8_t beyond;
  EXPECT_EQ(ZnIOReadUInt8(&beyond, handle), kZnIOStatusError);
  ZnSHandleClose(handle);
  std::remove(path.c_str());
}

// Lengths that the data cannot hold fail before anything is allocated.
TEST(ByteLayerTest, LengthsBeyondTheDataFail) {
  // Most rows claim far more than follows: the data value announces 2147483647 bytes and has one,
  // and the list announces 4294967295 elements and has a single null. The last two differ: tag 10
  // is one past the highest tag, 0f, and the short integer has three of its four bytes.
  struct {
    const char* label;
    Bytes bytes;
    std::function<int32_t(ZnIOHandle*)> read;
  } cases[] = {
      {"C string", Hex("ff ff ff ff 'ab'"),
       [](ZnIOHandle* h) {
         char* c = nullptr;
         uint32_t n = 0;
         return ZnIOReadCStringBlock(&c, &n, h, 4, true, false);
       }},
      {"unicode string", Hex("ff ff ff ff 'ab'"),
       [](ZnIOHandle* h) {
         Held s;
         return ZnIOReadString(s.out(), h, true, 0);
       }},
      {"data value", Hex("0a 7f ff ff ff 00"),
       [](ZnIOHandle* h) {
         Held v;
         return ZnIOReadValue(v.out(), h);
       }},
      {"array value", Hex("0d 7f ff ff ff 00 01 'a' 00"),
       [](ZnIOHandle* h) {
         Held v;
         return ZnIOReadValue(v.out(), h);
       }},
      {"list value", Hex("0f ff ff ff ff 00"),
       [](ZnIOHandle* h) {
         Held v;
         return ZnIOReadValue(v.out(), h);
       }},
      {"unknown value tag", Hex("10"),
       [](ZnIOHandle* h) {
         Held v;
         return ZnIOReadValue(v.out(), h);
       }},
      {"short integer", Hex("01 02 03"),
       [](ZnIOHandle* h) {
         uint32_t v;
         return ZnIOReadUInt32(&v, h);
       }},
  };
  for (const auto& c : cases) {
    ReadHandle in(c.bytes);
    EXPECT_EQ(c.read(in.get()), kZnIOStatusError) << c.label;
  }
}

// A UTF-8 C string ends at its first NUL, the NUL byte or a NUL in the
// longer form C0 80, and what is read writes back to the same text.
TEST(ByteLayerTest, AUTF8CStringEndsAtItsFirstNulInEitherForm) {
  // The stored length still covers the bytes after the first NUL, so in the first row 'b' is part
  // of the field but not of the text.
  struct {
    const char* label;
    Bytes bytes;
    std::u16string text;
  } cases[] = {
      {"NUL byte", Hex("00 04 'a' 00 'b' 00"), u"a"},
      {"longer NUL", Hex("00 05 'a' c0 80 'b' 00"), u"a"},
      {"longer NUL first", Hex("00 04 c0 80 'b' 00"), u""},
      {"no NUL inside", Hex("00 03 'ab' 00"), u"ab"},
  };
  for (const auto& c : cases) {
    ReadHandle in(c.bytes);
    Held read;
    ASSERT_EQ(ZnIOReadUTF8CString(read.out(), in.get(), 2), kZnIOStatusOk) << c.label;
    Held want(MakeUnicodeString(c.text));
    EXPECT_TRUE(ZnStringIsEqualTo(read.get(), want.get(), 0)) << c.label;
    // Writing the text that was read and reading it again must change nothing, which shows that no
    // part of the dropped tail survived the first read.
    WriteHandle out;
    ASSERT_EQ(ZnIOWriteUTF8CString(read.get(), out.get(), 2), kZnIOStatusOk) << c.label;
    ReadHandle again(out.Take());
    Held back;
    ASSERT_EQ(ZnIOReadUTF8CString(back.out(), again.get(), 2), kZnIOStatusOk) << c.label;
    EXPECT_TRUE(ZnStringIsEqualTo(back.get(), want.get(), 0)) << c.label;
  }
}

TEST(ByteLayerTest, NestedValuesAreCappedAndUnsupportedTypesRefused) {
  // 64 nested lists read; 65 do not.
  auto nested = [](int depth) {
    // Each level is a list of one element, and a null ends the chain, so a depth of 2 gives 0f 00
    // 00 00 01 twice and then 00. The null inside the innermost list does not count as a level.
    Bytes bytes;
    for (int i = 0; i < depth; ++i) {
      Bytes head = Hex("0f 00 00 00 01");
      bytes.insert(bytes.end(), head.begin(), head.end());
    }
    bytes.push_back(kZnIOValueTagNull);
    return bytes;
  };
  {
    ReadHandle in(nested(64));
    Held value;
    EXPECT_EQ(ZnIOReadValue(value.out(), in.get()), kZnIOStatusOk);
  }
  {
    ReadHandle in(nested(65));
    Held value;
    EXPECT_EQ(ZnIOReadValue(value.out(), in.get()), kZnIOStatusError);
  }
  // A set cannot be written; nothing goes out for it.
  Held set;
  ASSERT_TRUE(ZnSetCreateSingleton(3, set.out()));
  WriteHandle out;
  EXPECT_EQ(ZnIOWriteValue(set.get(), out.get()), kZnIOStatusError);
  // The refusal comes before the tag is written, so the output does not end in half a value.
  EXPECT_TRUE(out.Take().empty());
}

TEST(ByteLayerTest, MacRomanTable) {
  // The 43 fixed places, and the letters that both sets have.
  const std::pair<uint8_t, uint8_t> spots[] = {
      {0x80, 0xC4}, {0x8E, 0xE9}, {0xA5, 0x95}, {0xDB, 164}, {0xF0, 128}, {0xFF, 158}, {1, 138},
      {21, 254},    {173, 14},    {198, 27},    {'A', 'A'}, {0, 0},      {13, 13},    {22, 22},
  };
  for (const auto& [from, to] : spots) EXPECT_EQ(ZnMacRomanToNative(from), to) << int(from);
  int moved = 0;
  // Counts the bytes below 128 that do not map to themselves. The spots above check single places;
  // this total catches an entry that was added or lost elsewhere in the lower half.
  for (int byte = 0; byte < 128; ++byte) moved += ZnMacRomanToNative(static_cast<uint8_t>(byte)) != byte;
  EXPECT_EQ(moved, 17);

  // Only reads with conversion translate, and only while the switch is on.
  Bytes stored = Hex("00 02 80 00");
  // The same stored bytes go through both reads under both settings. Just one of the four results,
  // the converting read with the switch on, may differ from the stored 80.
  for (bool foreign : {false, true}) {
    SwitchGuard guard(Znforeigncharset, foreign);
    ReadHandle converted(stored);
    char* chars = nullptr;
    ASSERT_EQ(ZnIOReadCString(&chars, converted.get(), 2), kZnIOStatusOk);
    EXPECT_EQ(static_cast<uint8_t>(chars[0]), foreign ? 0xC4 : 0x80);
    // Freed here because the next read puts a new block in the same pointer.
    ZnMemoryDeallocate(chars);
    ReadHandle raw(stored);
    ASSERT_EQ(ZnIOReadCStringBytes(&chars, raw.get(), 2), kZnIOStatusOk);
    EXPECT_EQ(static_cast<uint8_t>(chars[0]), 0x80);
    ZnMemoryDeallocate(chars);
  }
}

TEST(ByteLayerTest, LinesAndTheRestOfTheData) {
  ReadHandle in(Hex("0a 'ab' 0a 'cd' 0a 'efghij'"));
  // Room for five characters and the NUL, which is why the six letters at the end of the data take
  // two reads.
  char line[6];
  ASSERT_EQ(ZnIOReadLine(line, sizeof(line), in.get()), kZnIOStatusOk);
  // A line feed at the very start stays in the text.
  EXPECT_EQ(std::string(line), "\nab");
  // The line feed that ended the previous line was consumed with it, so this line starts at 'c'.
  ASSERT_EQ(ZnIOReadLine(line, sizeof(line), in.get()), kZnIOStatusOk);
  EXPECT_EQ(std::string(line), "cd");
  // A line longer than the buffer arrives in pieces, losing nothing.
  ASSERT_EQ(ZnIOReadLine(line, sizeof(line), in.get()), kZnIOStatusOk);
  EXPECT_EQ(std::string(line), "efghi");
  // The remaining letter has no line feed after it; the end of the data ends the line and the read
  // still succeeds.
  ASSERT_EQ(ZnIOReadLine(line, sizeof(line), in.get()), kZnIOStatusOk);
  EXPECT_EQ(std::string(line), "j");
  // A marker that shows whether the read at the end of the data touches the buffer: it must fail
  // and leave the old contents in place.
  line[0] = 'z';
  EXPECT_EQ(ZnIOReadLine(line, sizeof(line), in.get()), kZnIOStatusError);
  EXPECT_EQ(line[0], 'z');

  ReadHandle rest(Hex("01 02 03"));
  uint8_t first;
  // Moves one byte in, so the call below must start from the current position: two bytes are left,
  // and the second of them is 3.
  ASSERT_EQ(ZnIOReadUInt8(&first, rest.get()), kZnIOStatusOk);
  Held data;
  ASSERT_EQ(ZnIOReadRemainingAsData(rest.get(), data.out()), kZnIOStatusOk);
  EXPECT_EQ(ZnDataGetLength(data.get()), 2u);
  EXPECT_EQ(ZnDataGetByteAtIndex(data.get(), 1), 3);
}

}  // namespace
