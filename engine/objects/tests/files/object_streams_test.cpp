// The object streams: big-endian fields, tagged record headers, strings
// across buffer refills, and the record bounds that Mark, Skip and SkipRest
// keep.
#include <gtest/gtest.h>

#include <string>

#include "objects/object_streams.h"
#include "stack_file_test_support.h"
#include "test_values.h"

namespace {

// Writes through an output stream and gives the bytes.
template <typename Write>
Bytes Written(Write write) {
  WriteHandle out;
  ZnObjectOutputStream* stream = nullptr;
  // Create hands back a raw pointer, so the stream is deleted here. Flush comes before Take so
  // that bytes the stream still holds reach the handle.
  EXPECT_TRUE(ZnObjectOutputStream::Create(out.get(), &stream));
  EXPECT_EQ(write(*stream), kZnIOStatusOk);
  EXPECT_EQ(stream->Flush(), kZnIOStatusOk);
  delete stream;
  return out.Take();
}

TEST(ObjectStreamsTest, FieldsAreBigEndian) {
  // A colour takes 6 bytes, 2 for each of its first three members. The fourth has no place in the
  // golden, which ends in 00 01 00 02 ff ff.
  const ZnColor color = {1, 2, 0xFFFF, 0};
  Bytes bytes = Written([&](ZnObjectOutputStream& s) {
    // ORing the statuses lets the one comparison in Written cover all seven writes.
    int32_t status = s.WriteUInt8(0xAB);
    status |= s.WriteUInt16(0x0102);
    status |= s.WriteUInt32(0x03040506);
    status |= s.WriteUInt64(0x0708090A0B0C0D0Eull);
    status |= s.WriteFloat32(1.0f);
    status |= s.WriteFloat64(2.5);
    status |= s.WriteColor(color);
    return status;
  });
  EXPECT_EQ(bytes, Hex("ab 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 3f 80 00 00 40 04 00 00 00 00 00 00"
                       "00 01 00 02 ff ff"));
  ReadHandle in(bytes);
  // The stream's bound is the exact size of what was written, 1 + 2 + 4 + 8 + 4 + 8 + 6 = 33
  // bytes, so the reads below use it up and the extra one at the end has nothing left.
  ZnObjectInputStream stream(in.get(), static_cast<uint32_t>(bytes.size()), false);
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  float f32;
  double f64;
  ZnColor c;
  EXPECT_EQ(stream.ReadUInt8(&u8) | stream.ReadUInt16(&u16) | stream.ReadUInt32(&u32) | stream.ReadUInt64(&u64) |
                stream.ReadFloat32(&f32) | stream.ReadFloat64(&f64) | stream.ReadColor(&c),
            kZnIOStatusOk);
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x0102);
  EXPECT_EQ(u32, 0x03040506u);
  EXPECT_EQ(u64, 0x0708090A0B0C0D0Eull);
  EXPECT_EQ(f32, 1.0f);
  EXPECT_EQ(f64, 2.5);
  EXPECT_EQ(c.blue, 0xFFFF);
  // The record is used up: more is end of data.
  EXPECT_EQ(stream.ReadUInt8(&u8), kZnIOStatusEnd);
}

TEST(ObjectStreamsTest, TagHeaders) {
  // A tag up to 255 with a length below 1 << 23 fits one word: the length in the upper 24 bits,
  // the tag in the low byte. Otherwise the top bit is set, that word keeps the low 23 bits of the
  // length and the low byte of the tag, and a second word carries length >> 23 in its top byte and
  // tag >> 8 below it. So tag 300 (0x12c) leaves 2c in the first word and 1 in the second, and
  // length 1 << 23 leaves 0 in the first and 1 in the second's top byte.
  struct {
    uint32_t tag;
    uint32_t length;
    Bytes bytes;
  } cases[] = {
      {5, 100, Hex("00 00 64 05")},
      {300, 100, Hex("80 00 64 2c 00 00 00 01")},
      {0, 0, Hex("00 00 00 00")},
      {255, (1u << 23) - 1, Hex("7f ff ff ff")},
      {1, 1u << 23, Hex("80 00 00 01 01 00 00 00")},
      {0x12345678, 0x7FFFFFFF, Hex("ff ff ff 78 ff 12 34 56")},
  };
  for (const auto& c : cases) {
    Bytes bytes = Written([&](ZnObjectOutputStream& s) { return s.WriteTag(c.tag, c.length); });
    EXPECT_EQ(bytes, c.bytes) << c.tag << " " << c.length;
    // The size function has to agree with WriteTag, 4 or 8 bytes, for a length computed ahead of
    // the write to be right.
    EXPECT_EQ(bytes.size(), ZnObjectStreamTagSize(c.tag, c.length));
    ReadHandle in(bytes);
    ZnObjectInputStream stream(in.get(), static_cast<uint32_t>(bytes.size()), true);
    uint32_t tag = 0;
    uint32_t length = 0;
    uint32_t header = 0;
    ASSERT_EQ(stream.ReadTag(&tag, &length, &header), kZnIOStatusOk);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(header, bytes.size());
  }
}

TEST(ObjectStreamsTest, StringsInBothForms) {
  Held cafe(MakeUnicodeString(u"caf\u00e9"));
  Bytes bytes = Written([&](ZnObjectOutputStream& s) {
    return s.WriteString(cafe.get(), false) | s.WriteString(cafe.get(), true) | s.WriteString(nullptr, false) |
           s.WriteString(kZnEmptyString, true) | s.WriteName(ZnNAME("Card"), true);
  });
  // The native form ends in a NUL. The Unicode form is a 4-byte count of UTF-8 bytes with no NUL
  // after them, so the accented letter makes the count 5 and the whole 9 bytes. The 00 after c3 a9
  // is the null string in native form, the same as an empty one; an empty string in Unicode form
  // is a count of 0.
  EXPECT_EQ(bytes, Hex("'caf' e9 00  00 00 00 05 'caf' c3 a9  00  00 00 00 00  00 00 00 04 'Card'"));
  EXPECT_EQ(ZnObjectOutputStream::MeasureString(cafe.get(), false), 5u);
  EXPECT_EQ(ZnObjectOutputStream::MeasureString(cafe.get(), true), 9u);
  // The measure agrees with the bytes for text outside the native set too,
  // a pair of surrogates included.
  Held wide(MakeUnicodeString(u"\u20ac\U0001F600x"));
  Bytes utf8 = Written([&](ZnObjectOutputStream& s) { return s.WriteString(wide.get(), true); });
  // The sum is 4 for the count, 3 for U+20AC, 4 for the surrogate pair taken as one character and
  // 1 for the x: 12 bytes. Measuring each surrogate alone would give a different total.
  EXPECT_EQ(ZnObjectOutputStream::MeasureString(wide.get(), true), utf8.size());
  // A native text with a NUL of its own ends there, as a reader reads it.
  Held with_nul(MakeString(std::string_view("ab\0cd", 5)));
  EXPECT_EQ(Written([&](ZnObjectOutputStream& s) { return s.WriteString(with_nul.get(), false); }), Hex("'ab' 00"));
  EXPECT_EQ(ZnObjectOutputStream::MeasureString(with_nul.get(), false), 3u);

  ReadHandle in(bytes);
  ZnObjectInputStream stream(in.get(), static_cast<uint32_t>(bytes.size()), true);
  Held native;
  Held unicode;
  Held empty_native;
  Held empty_unicode;
  Held name;
  ASSERT_EQ(stream.ReadString(native.out(), false), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadString(unicode.out(), true), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadString(empty_native.out(), false), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadString(empty_unicode.out(), true), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadName(name.out(), true), kZnIOStatusOk);
  EXPECT_TRUE(ZnStringIsEqualTo(native.get(), cafe.get(), kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEqualTo(unicode.get(), cafe.get(), kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEmpty(empty_native.get()));
  EXPECT_TRUE(ZnStringIsEmpty(empty_unicode.get()));
  // This compares pointers, not text: a name read back must be the very same value as the
  // constant.
  EXPECT_EQ(name.get(), ZnNAME("Card"));
}

// Strings and records longer than the 16 KiB buffer come through whole.
TEST(ObjectStreamsTest, ReadsAcrossBufferRefills) {
  std::string long_text(kZnObjectStreamBufferSize + 100, 'q');
  Held text(MakeString(long_text));
  Bytes bytes = Written([&](ZnObjectOutputStream& s) {
    // The single byte in front shifts the strings off the buffer's start. The native one runs from
    // offset 1 past 16384, and the UTF-8 one ends at 32974, past 32768, so each crosses a multiple
    // of the buffer size.
    int32_t status = s.WriteUInt8(7);
    status |= s.WriteString(text.get(), false);
    status |= s.WriteString(text.get(), true);
    return status;
  });
  // Beyond the first byte and the two texts there is 1 byte for the native NUL and 4 for the UTF-8
  // count.
  ASSERT_EQ(bytes.size(), 1 + 2 * long_text.size() + 1 + 4);
  ReadHandle in(bytes);
  ZnObjectInputStream stream(in.get(), static_cast<uint32_t>(bytes.size()), false);
  uint8_t first;
  Held native;
  Held unicode;
  ASSERT_EQ(stream.ReadUInt8(&first), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadString(native.out(), false), kZnIOStatusOk);
  ASSERT_EQ(stream.ReadString(unicode.out(), true), kZnIOStatusOk);
  EXPECT_EQ(ZnStringGetLength(native.get()), long_text.size());
  EXPECT_TRUE(ZnStringIsEqualTo(unicode.get(), text.get(), kZnStringOptionExact));
  EXPECT_TRUE(in.AtEnd());
}

TEST(ObjectStreamsTest, RecordBounds) {
  // A native string whose record ends before its NUL is end of data.
  {
    ReadHandle in(Hex("'abc' 00"));
    // The NUL is in the handle, but one byte past the bound of 3, so a reader that ignored the
    // bound would succeed here.
    ZnObjectInputStream stream(in.get(), 3, false);
    Held text;
    EXPECT_EQ(stream.ReadString(text.out(), false), kZnIOStatusEnd);
  }
  // A UTF-8 count beyond the record fails before anything is allocated.
  {
    ReadHandle in(Hex("7f ff ff ff 'ab'"));
    // After the 4-byte count only 2 bytes of the record are left, against the 0x7fffffff it
    // claims.
    ZnObjectInputStream stream(in.get(), 6, true);
    Held text;
    EXPECT_EQ(stream.ReadString(text.out(), true), kZnIOStatusEnd);
  }
  // Skip passes over what a record's reader did not take, and refuses a
  // position already passed.
  {
    ReadHandle in(Hex("00 00 03 01 aa bb cc dd"));
    ZnObjectInputStream stream(in.get(), 8, true);
    uint32_t tag;
    uint32_t length;
    uint32_t header;
    ASSERT_EQ(stream.ReadTag(&tag, &length, &header), kZnIOStatusOk);
    // The mark goes after the header because the tag's length counts the body alone. With aa read,
    // Skip(3) passes over bb and cc and the next byte is dd; marking before the header would make
    // the same skip end inside the record.
    stream.Mark();
    uint8_t byte;
    ASSERT_EQ(stream.ReadUInt8(&byte), kZnIOStatusOk);
    ASSERT_EQ(stream.Skip(length), kZnIOStatusOk);
    ASSERT_EQ(stream.ReadUInt8(&byte), kZnIOStatusOk);
    EXPECT_EQ(byte, 0xDD);
    // The mark is used up.
    EXPECT_EQ(stream.Skip(0), kZnIOStatusError);
  }
  {
    ReadHandle in(Hex("01 02 03 04"));
    ZnObjectInputStream stream(in.get(), 4, false);
    stream.Mark();
    uint16_t value;
    ASSERT_EQ(stream.ReadUInt16(&value), kZnIOStatusOk);
    // Two bytes have been read since the mark, so a body of 1 would mean going backwards.
    EXPECT_EQ(stream.Skip(1), kZnIOStatusError);
  }
  // SkipRest leaves the handle at the record's end, however little was read.
  {
    ReadHandle in(Bytes(40000, 0x55));
    // The record is longer than one 16 KiB buffer and shorter than the data, so SkipRest has to go
    // beyond what a first fill can hold and still leave the last 10000 bytes for whoever reads the
    // handle next.
    ZnObjectInputStream stream(in.get(), 30000, false);
    uint8_t byte;
    ASSERT_EQ(stream.ReadUInt8(&byte), kZnIOStatusOk);
    ASSERT_EQ(stream.SkipRest(), kZnIOStatusOk);
    EXPECT_EQ(in.Position(), 30000);
  }
}

TEST(ObjectStreamsTest, ForeignNativeStrings) {
  Bytes bytes = Hex("80 'a' 00");
  for (bool foreign : {false, true}) {
    // Both passes read the same bytes; the switch alone decides whether 0x80 is kept or converted
    // to 0xC4 on reading. The guard is declared inside the loop so that each pass has its own
    // setting.
    SwitchGuard guard(Znforeigncharset, foreign);
    ReadHandle in(bytes);
    ZnObjectInputStream stream(in.get(), 3, false);
    Held text;
    ASSERT_EQ(stream.ReadNativeString(text.out()), kZnIOStatusOk);
    EXPECT_EQ(static_cast<uint8_t>(ZnStringGetNativeCharAtIndex(text.get(), 0)), foreign ? 0xC4 : 0x80);
  }
}

}  // namespace
