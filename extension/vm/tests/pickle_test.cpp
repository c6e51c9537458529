// The pickle: tagged values, varints, the kinds of fields and the release
// of a record whose read failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "vm/pickle.h"
#include "vm_test_support.h"

namespace {

// The smallest record that can carry a value through the pickle, so that the bytes written are
// those of the value alone.
struct ValueRecord {
  ZnValueRef value;
};
// The pickle reaches the struct through these offsets, and the entry of kind None ends the table.
// A field added to the struct needs an entry before that end, or it is neither written, read nor
// released.
const ZnPickleFieldInfo kValueFields[] = {
    {kZnPickleFieldKindValueRef, "value", offsetof(ValueRecord, value), 0, nullptr},
    {kZnPickleFieldKindNone, nullptr, 0, 0, nullptr},
};
const ZnPickleRecordInfo kValueInfo = {sizeof(ValueRecord), kValueFields};

struct CountRecord {
  uint32_t count;
};
const ZnPickleFieldInfo kCountFields[] = {
    {kZnPickleFieldKindUInt32, "count", offsetof(CountRecord, count), 0, nullptr},
    {kZnPickleFieldKindNone, nullptr, 0, 0, nullptr},
};
const ZnPickleRecordInfo kCountInfo = {sizeof(CountRecord), kCountFields};

// Finishing the stream gives a buffer that belongs to the caller, so it is copied and then freed.
// The checks are EXPECT and not ASSERT because gtest allows ASSERT only in functions that return
// void.
std::vector<uint8_t> Write(const ZnPickleRecordInfo* info, const void* record) {
  ZnStreamRef stream;
  EXPECT_TRUE(ZnMemoryOutputStreamCreate(&stream));
  EXPECT_TRUE(ZnPickleWrite(stream, info, record));
  void* bytes = nullptr;
  uint32_t length = 0;
  EXPECT_TRUE(ZnMemoryOutputStreamFinish(stream, &bytes, &length));
  ZnValueRelease(stream);
  std::vector<uint8_t> result(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  std::free(bytes);
  return result;
}

// Returns the outcome of the read instead of expecting success, since several tests need it to
// fail. It does not check that the bytes were used up. On success the caller must call
// ZnPickleRelease before reusing the record.
bool Read(const std::vector<uint8_t>& bytes, const ZnPickleRecordInfo* info, void* record) {
  ZnStreamRef stream;
  EXPECT_TRUE(ZnMemoryInputStreamCreate(bytes.data(), static_cast<uint32_t>(bytes.size()), &stream));
  bool read = ZnPickleRead(stream, info, record);
  ZnValueRelease(stream);
  return read;
}

std::vector<uint8_t> ValueBytes(ZnValueRef value) {
  ValueRecord record{value};
  return Write(&kValueInfo, &record);
}

}  // namespace

TEST(Pickle, NumbersTakeTheirTags) {
  struct Row {
    double real;
    bool integer;
    std::vector<uint8_t> bytes;
  };
  // The integers 0, 1 and -1 and the same three reals are a single tag. Other integers take tag 6
  // or, when negative, tag 7 and the magnitude as a varint. The lowest integer has the magnitude
  // 2147483648, bit 31 alone: four groups of seven zero bits, then 8.
  const Row rows[] = {
      {0, true, {3}},           {1, true, {4}},        {-1, true, {5}},          {2, true, {6, 2}},
      {-2, true, {7, 2}},       {0, false, {8}},       {1, false, {9}},          {-1, false, {10}},
      {-2147483648.0, true, {7, 0x80, 0x80, 0x80, 0x80, 0x08}},
  };
  for (const Row& row : rows) {
    Held number;
    if (row.integer)
      ASSERT_TRUE(ZnNumberCreateWithInteger(static_cast<int32_t>(row.real), number.out()));
    else
      ASSERT_TRUE(ZnNumberCreateWithReal(row.real, number.out()));
    EXPECT_EQ(ValueBytes(number.get()), row.bytes) << row.real;
  }
}

// The real 1.0 is written with its own tag but read back as the shared integer, so a round trip
// keeps the number and not whether it was a real. Other reals, such as 2.5, stay real.
TEST(Pickle, RealsZeroOneAndMinusOneReadBackAsTheSharedIntegers) {
  Held one;
  ASSERT_TRUE(ZnNumberCreateWithReal(1.0, one.out()));
  ValueRecord record{};
  ASSERT_TRUE(Read(ValueBytes(one.get()), &kValueInfo, &record));
  EXPECT_EQ(record.value, kZnOne);
  // Drops the value before the record is filled again below; otherwise its reference would be
  // lost.
  ZnPickleRelease(&kValueInfo, &record);

  Held real;
  ASSERT_TRUE(ZnNumberCreateWithReal(2.5, real.out()));
  std::vector<uint8_t> bytes = ValueBytes(real.get());
  // One tag and the eight bytes of a double.
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[0], 11);
  EXPECT_EQ(bytes[1], 0x40);  // most significant byte first
  ASSERT_TRUE(Read(bytes, &kValueInfo, &record));
  EXPECT_TRUE(ZnNumberIsReal(record.value));
  EXPECT_EQ(ZnNumberFetchAsReal(record.value), 2.5);
  ZnPickleRelease(&kValueInfo, &record);
  EXPECT_EQ(record.value, nullptr);
}

TEST(Pickle, VarintsAreShortestAndAtMostFiveBytes) {
  struct Row {
    uint32_t value;
    std::vector<uint8_t> bytes;
  };
  // A byte holds seven bits, lowest first, and its top bit says that more follow. So 128 is 0x80
  // and 1, and the largest value is four full groups, 28 bits, with the last four bits in 0x0F.
  const Row rows[] = {{127, {0x7F}}, {128, {0x80, 0x01}}, {4294967295u, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const Row& row : rows) {
    CountRecord record{row.value};
    EXPECT_EQ(Write(&kCountInfo, &record), row.bytes);
    CountRecord back{};
    EXPECT_TRUE(Read(row.bytes, &kCountInfo, &back));
    EXPECT_EQ(back.count, row.value);
  }
  CountRecord back{};
  // The fifth byte still asks for another, which is more than 32 bits can need. The read fails by
  // its result alone and leaves no error pending.
  EXPECT_FALSE(Read({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, &kCountInfo, &back));
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST(Pickle, EmptyArrayStringAndContainers) {
  // Tag 15 is an array and 13 a string, each followed by its count, here zero.
  EXPECT_EQ(ValueBytes(kZnEmptyArray), (std::vector<uint8_t>{15, 0}));
  EXPECT_EQ(ValueBytes(kZnEmptyString), (std::vector<uint8_t>{13, 0}));
  // An array of two keys and a list read back equal.
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
  Held a(MakeName("a")), b(MakeName("b")), text(MakeUtf8String("é"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), true, a.get(), text.get()));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), true, b.get(), kZnTrue));
  ValueRecord record{};
  ASSERT_TRUE(Read(ValueBytes(array.get()), &kValueInfo, &record));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(record.value, true, a.get(), &found));
  EXPECT_EQ(Utf8Text(found), "é");
  ZnPickleRelease(&kValueInfo, &record);

  ZnValueRef elements[3] = {kZnNull, kZnFalse, kZnEmptyData};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(elements, 3, list.out()));
  ASSERT_TRUE(Read(ValueBytes(list.get()), &kValueInfo, &record));
  EXPECT_TRUE(ZnProperListIsEqualTo(record.value, list.get()));
  ZnPickleRelease(&kValueInfo, &record);
}

TEST(Pickle, ValuesWithoutATagDoNotWrite) {
  Held set;
  ASSERT_TRUE(ZnSetCreateSingleton(3, set.out()));
  // Writes without the helper above, which expects the write to succeed. A set has no tag, so the
  // write must return false, and the stream is released without being finished.
  ValueRecord record{set.get()};
  ZnStreamRef stream;
  ASSERT_TRUE(ZnMemoryOutputStreamCreate(&stream));
  EXPECT_FALSE(ZnPickleWrite(stream, &kValueInfo, &record));
  ZnValueRelease(stream);
}

TEST(Pickle, MalformedStreamsFailTheRead) {
  ValueRecord record{};
  // A tag above 31, a string longer than what is left, a type code out of
  // range, a stream cut short.
  for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
           {32}, {13, 5, 'a'}, {19, 16}, {11, 0x40}, {15, 0xFF, 0xFF, 0xFF, 0x0F}}) {
    EXPECT_FALSE(Read(bytes, &kValueInfo, &record));
    EXPECT_EQ(record.value, nullptr);
    // Some failures leave an error and some do not, so it is caught if there is one and cannot
    // reach the next row.
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
}

TEST(Pickle, TypesRoundTripAndRecordTypesReadAsNoType) {
  ZnHandlerTypeInfoParameter parameters[1] = {{kZnNumberTypeInfo, kZnHandlerTypeParameterModeOut}};
  Held handler;
  ASSERT_TRUE(ZnHandlerTypeInfoCreate(parameters, 1, kZnStringTypeInfo, handler.out()));
  ValueRecord record{};
  ASSERT_TRUE(Read(ValueBytes(handler.get()), &kValueInfo, &record));
  ASSERT_NE(record.value, nullptr);
  EXPECT_TRUE(ZnTypeInfoIsHandler(record.value));
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterMode(record.value, 0), kZnHandlerTypeParameterModeOut);
  ZnPickleRelease(&kValueInfo, &record);

  // Record types have a tag, 29, but no content after it. Reading it succeeds and gives null, so
  // the field x is lost and a reader must accept a null type.
  ZnRecordTypeInfoField fields[1] = {{ZnNAME("x"), kZnNumberTypeInfo}};
  Held record_type;
  ASSERT_TRUE(ZnRecordTypeInfoCreate(fields, 1, kZnNullTypeInfo, record_type.out()));
  std::vector<uint8_t> bytes = ValueBytes(record_type.get());
  EXPECT_EQ(bytes, (std::vector<uint8_t>{29}));
  ASSERT_TRUE(Read(bytes, &kValueInfo, &record));
  EXPECT_EQ(record.value, nullptr);
}

namespace {

struct Element {
  uint32_t selector;
  ZnStringRef text;
};
// The selector has no entry here, because the variant reads it first to choose the case.
const ZnPickleFieldInfo kElementFields[] = {
    {kZnPickleFieldKindStringRef, "text", offsetof(Element, text), 0, nullptr},
    {kZnPickleFieldKindNone, nullptr, 0, 0, nullptr},
};
const ZnPickleRecordInfo kElementInfo = {sizeof(Element), kElementFields};
// The cases map a selector to its record, and -1 ends the list. With 4 as the one valid selector,
// another number has no record to read.
const ZnPickleVariantCase kElementCases[] = {{4, &kElementInfo}, {-1, nullptr}};
const ZnPickleVariantInfo kElementVariants = {offsetof(Element, selector), kElementCases};

// Each pointer is paired with a count that is not a field of its own: the second offset in the
// table says where it goes. The order of the table, not of the struct, is the order in the stream.
struct Wide {
  ZnNameRef name;
  uint32_t* numbers;
  uint32_t number_count;
  void** elements;
  uint32_t element_count;
  uint8_t* bytes;
  uint32_t byte_count;
};
const ZnPickleFieldInfo kWideFields[] = {
    {kZnPickleFieldKindNameRef, "name", offsetof(Wide, name), 0, nullptr},
    {kZnPickleFieldKindUInt32Array, "numbers", offsetof(Wide, numbers), offsetof(Wide, number_count), nullptr},
    {kZnPickleFieldKindVariantArray, "elements", offsetof(Wide, elements), offsetof(Wide, element_count),
     &kElementVariants},
    {kZnPickleFieldKindByteBlock, "bytes", offsetof(Wide, bytes), offsetof(Wide, byte_count), nullptr},
    {kZnPickleFieldKindNone, nullptr, 0, 0, nullptr},
};
const ZnPickleRecordInfo kWideInfo = {sizeof(Wide), kWideFields};

}  // namespace

TEST(Pickle, AFailedReadLeavesWhatItHadReadReleased) {
  // A name, two numbers, then a variant array cut off in its element.
  std::vector<uint8_t> bytes = {1, 'n', 2, 7, 9, 2, 4, 1, 'x', 4, 5, 'y'};
  Wide record{};
  // The first element, selector 4 with "x", is read in full. The second claims five characters and
  // has one. By then the name, the numbers and an element have been allocated, and the failed read
  // has to release them and set pointers and counts back to zero.
  EXPECT_FALSE(Read(bytes, &kWideInfo, &record));
  EXPECT_EQ(record.name, nullptr);
  EXPECT_EQ(record.numbers, nullptr);
  EXPECT_EQ(record.number_count, 0u);
  EXPECT_EQ(record.elements, nullptr);
  EXPECT_EQ(record.element_count, 0u);

  // The whole record reads and writes back the same bytes.
  std::vector<uint8_t> whole = {1, 'n', 2, 7, 9, 1, 4, 1, 'x', 3, 0xA, 0xB, 0xC};
  // The stream is a name, the numbers 7 and 9, one element and a block of three bytes. Writing it
  // back compares all fields at once.
  ASSERT_TRUE(Read(whole, &kWideInfo, &record));
  EXPECT_EQ(Write(&kWideInfo, &record), whole);
  ZnPickleRelease(&kWideInfo, &record);
  EXPECT_EQ(record.bytes, nullptr);
  // An unknown selector fails.
  std::vector<uint8_t> unknown = {1, 'n', 0, 1, 5, 1, 'x', 0};
  // After the name and an empty number array comes one element with selector 5, which has no case.
  // The name already read must be released again.
  EXPECT_FALSE(Read(unknown, &kWideInfo, &record));
  EXPECT_EQ(record.name, nullptr);
}
