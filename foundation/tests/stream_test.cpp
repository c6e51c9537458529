// Streams: the stream value, generic dispatch, the typed big-endian
// encoding, the value readers and the memory streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Catches and releases whatever is pending; true when something was.
bool DropPendingError() {
  // The error is written only when the catch succeeds, and the reference then belongs to this
  // function. A check that expects false also leaves nothing pending for the next case.
  ZnErrorRef error;
  if (!ZnErrorCatch(&error)) return false;
  ZnValueRelease(error);
  return true;
}

// For an empty vector data() may be null, so the stream has to accept a null pointer with length
// 0.
Held InputOver(const Bytes& bytes) {
  Held stream;
  EXPECT_TRUE(ZnMemoryInputStreamCreate(bytes.data(), static_cast<uint32_t>(bytes.size()), stream.out()));
  return stream;
}

// Finishing hands the block over to the caller, so the bytes are copied out before it is freed.
// The stream is empty afterwards.
Bytes Finish(ZnStreamRef stream) {
  void* block = nullptr;
  uint32_t length = 99;
  EXPECT_TRUE(ZnMemoryOutputStreamFinish(stream, &block, &length));
  const auto* bytes = static_cast<const uint8_t*>(block);
  Bytes result(bytes, bytes + length);
  std::free(block);
  return result;
}

uint64_t Position(ZnStreamRef stream) {
  uint64_t position = 0;
  EXPECT_TRUE(ZnStreamTell(stream, &position));
  return position;
}

// Calls the slot directly, without a generic function that checks for null. It may only be used on
// the memory streams, since neither wrapper table fills this slot.
bool IsFinished(ZnStreamRef stream) {
  bool finished = false;
  EXPECT_TRUE(ZnStreamGetCallbacks(stream)->is_finished(stream, &finished));
  return finished;
}

// A stream over another that offers only the slots it is given: a read
// without an availability count, and optionally tell and seek.
struct Wrapper {
  // A reference owned by the wrapper: Wrap retains it and WrapperDestroy releases it.
  ZnStreamRef inner;
};

Wrapper* WrapperOf(ZnStreamRef stream) { return static_cast<Wrapper*>(ZnStreamGetExtraBytesPtr(stream)); }
// Releases without a check, so inner must be set before the wrapper's last reference goes.
void WrapperDestroy(ZnStreamRef stream) { ZnValueRelease(WrapperOf(stream)->inner); }
// Reading moves the inner stream, so a wrapper has no position of its own and several wrappers
// over one stream advance together.
bool WrapperRead(ZnStreamRef stream, void* r_buffer, uint32_t size) {
  return ZnStreamRead(WrapperOf(stream)->inner, r_buffer, size);
}
bool WrapperTell(ZnStreamRef stream, uint64_t* r_position) { return ZnStreamTell(WrapperOf(stream)->inner, r_position); }
bool WrapperSeek(ZnStreamRef stream, uint64_t position) { return ZnStreamSeek(WrapperOf(stream)->inner, position); }

// The slots are filled by position, so the order must follow the declaration of ZnStreamCallbacks.
// A null slot means that the stream does not offer the operation.
constexpr ZnStreamCallbacks kReadOnlyWrapper = {WrapperDestroy, nullptr, nullptr, WrapperRead, nullptr, nullptr,
                                                nullptr,        nullptr, nullptr, nullptr,     nullptr};
// Adds tell and seek in the last two slots but nothing for skipping, so a skip has to be made out
// of these two.
constexpr ZnStreamCallbacks kSeekingWrapper = {WrapperDestroy, nullptr, nullptr, WrapperRead, nullptr,     nullptr,
                                               nullptr,        nullptr, nullptr, WrapperTell, WrapperSeek};

// The wrapper takes its own reference, so the caller's Held and the wrapper can go away in either
// order.
Held Wrap(const ZnStreamCallbacks* callbacks, ZnStreamRef inner) {
  Held stream;
  EXPECT_TRUE(ZnStreamCreate(callbacks, sizeof(Wrapper), stream.out()));
  WrapperOf(stream.get())->inner = ZnValueRetain(inner);
  return stream;
}

// The fields of the memory output stream, in the order they are kept.
struct OutputFields {
  // The test reads the stream's payload through this struct, so a change to the stream's own
  // fields must be repeated here. The pointer is null while nothing has been written and again
  // after a finish.
  uint8_t* buffer;
  uint32_t length;
  // Bytes allocated, which may be more than length.
  uint32_t capacity;
};

}  // namespace

TEST(StreamValueTest, IsAUniqueCustomValueOfTheStreamType) {
  const Bytes bytes = {1, 2, 3};
  Held stream = InputOver(bytes);
  EXPECT_EQ(ZnValueGetTypeCode(stream.get()), kZnValueTypeCodeCustom);
  EXPECT_EQ(ZnValueGetTypeInfo(stream.get()), kZnStreamTypeInfo);
  EXPECT_EQ(ZnStreamTypeInfo(), kZnStreamTypeInfo);
  EXPECT_EQ(ZnNamedTypeInfoGetName(kZnStreamTypeInfo), ZnNAME("kestrova.lang.Stream"));
  EXPECT_TRUE(ZnValueIsUnique(stream.get()));
  // Hash and equality go by the object's address, so a stream never equals another one, even over
  // the same bytes, as the check with other shows.
  EXPECT_EQ(ZnValueHash(stream.get()), ZnHashPointer(stream.get()));

  Held copy;
  ASSERT_TRUE(ZnValueCopy(stream.get(), copy.out()));
  // A copy and an interned value are both the same object: the position and state of a stream are
  // shared and not duplicated.
  EXPECT_EQ(copy.get(), stream.get());
  Held interned;
  ASSERT_TRUE(ZnValueInter(stream.get(), interned.out()));
  EXPECT_EQ(interned.get(), stream.get());

  Held other = InputOver(bytes);
  EXPECT_FALSE(ZnValueIsEqualTo(stream.get(), other.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(stream.get(), stream.get()));

  Held description;
  // A stream has no description. The call returns false, and the caller finds no error to catch.
  EXPECT_FALSE(ZnValueCopyDescription(stream.get(), description.out()));
  EXPECT_FALSE(DropPendingError());
}

TEST(StreamValueTest, PayloadFollowsTheCallbacksWord) {
  Held stream;
  // Asks for 16 payload bytes, enough for the pointer in Wrapper, which is stored there further
  // down.
  ASSERT_TRUE(ZnStreamCreate(&kReadOnlyWrapper, 16, stream.out()));
  EXPECT_EQ(ZnStreamGetCallbacks(stream.get()), &kReadOnlyWrapper);
  auto* start = static_cast<unsigned char*>(ZnValueGetExtraBytesPtr(stream.get()));
  // The value's extra bytes begin with the callbacks pointer, so the payload starts one pointer
  // later.
  EXPECT_EQ(ZnStreamGetExtraBytesPtr(stream.get()), start + sizeof(void*));
  const unsigned char* payload = static_cast<unsigned char*>(ZnStreamGetExtraBytesPtr(stream.get()));
  // A new payload is all zero, which has to be checked before inner is stored in it.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(payload[i], 0) << i;
  // The wrapper's destroy releases what it holds: give it something.
  Held inner = InputOver({});
  // Retained because both the Held and the wrapper will release it.
  WrapperOf(stream.get())->inner = ZnValueRetain(inner.get());
}

TEST(StreamValueTest, CapabilitiesAndMissingSlotsFailWithoutError) {
  Held input = InputOver({1, 2});
  Held output;
  ASSERT_TRUE(ZnMemoryOutputStreamCreate(output.out()));
  EXPECT_TRUE(ZnStreamIsReadable(input.get()));
  EXPECT_FALSE(ZnStreamIsWritable(input.get()));
  EXPECT_TRUE(ZnStreamIsMarkable(input.get()));
  EXPECT_TRUE(ZnStreamIsSeekable(input.get()));
  EXPECT_FALSE(ZnStreamIsReadable(output.get()));
  EXPECT_TRUE(ZnStreamIsWritable(output.get()));
  EXPECT_FALSE(ZnStreamIsMarkable(output.get()));
  EXPECT_FALSE(ZnStreamIsSeekable(output.get()));

  // Keeps its 7 through the failing reads below; the check after them shows that none stored
  // anything.
  uint8_t byte = 7;
  uint32_t amount = 0;
  uint64_t position = 0;
  EXPECT_FALSE(ZnStreamWrite(input.get(), &byte, 1));
  EXPECT_FALSE(ZnStreamGetAvailableForWrite(input.get(), &amount));
  // The typed write goes through the same missing write slot, so it fails in the same quiet way.
  EXPECT_FALSE(ZnStreamWriteUInt32(input.get(), 1));
  EXPECT_FALSE(ZnStreamRead(output.get(), &byte, 1));
  EXPECT_FALSE(ZnStreamGetAvailableForRead(output.get(), &amount));
  EXPECT_FALSE(ZnStreamReadUInt8(output.get(), &byte));
  EXPECT_FALSE(ZnStreamMark(output.get(), 0));
  EXPECT_FALSE(ZnStreamReset(output.get()));
  EXPECT_FALSE(ZnStreamTell(output.get(), &position));
  EXPECT_FALSE(ZnStreamSeek(output.get(), 0));
  // Without tell and seek there is nothing to build a skip from.
  EXPECT_FALSE(ZnStreamSkip(output.get(), 1));
  EXPECT_EQ(byte, 7);
  EXPECT_FALSE(DropPendingError());

  EXPECT_TRUE(ZnStreamGetAvailableForWrite(output.get(), &amount));
  // A memory output stream has no fixed room, so it reports the largest 32-bit amount.
  EXPECT_EQ(amount, 0xFFFFFFFFu);
  EXPECT_FALSE(IsFinished(output.get()));
}

TEST(StreamEncodingTest, TypedWritesGiveBigEndianBytesAndReadBack) {
  struct Case {
    const char* what;
    std::function<bool(ZnStreamRef)> write;
    Bytes bytes;
    // Reads the same type and compares. The && keeps v from being looked at when the read failed,
    // so v needs no start value.
    std::function<bool(ZnStreamRef)> read_back;
  };
  // Integers are two's complement, high byte first: -2 in 32 bits is FF FF FF FE. Doubles are
  // their IEEE 754 bits in the same order: 1.0 has sign 0 and biased exponent 1023, giving 3F F0
  // and zeros; -0.5 has sign 1 and exponent 1022, giving BF E0 and zeros.
  const Case cases[] = {
      {"int32 -2", [](ZnStreamRef s) { return ZnStreamWriteInt32(s, -2); }, {0xFF, 0xFF, 0xFF, 0xFE},
       [](ZnStreamRef s) { int32_t v; return ZnStreamReadInt32(s, &v) && v == -2; }},
      {"int64 1", [](ZnStreamRef s) { return ZnStreamWriteInt64(s, 1); }, {0, 0, 0, 0, 0, 0, 0, 1},
       [](ZnStreamRef s) { int64_t v; return ZnStreamReadInt64(s, &v) && v == 1; }},
      {"int64 min", [](ZnStreamRef s) { return ZnStreamWriteInt64(s, INT64_MIN); }, {0x80, 0, 0, 0, 0, 0, 0, 0},
       [](ZnStreamRef s) { int64_t v; return ZnStreamReadInt64(s, &v) && v == INT64_MIN; }},
      {"double 1.0", [](ZnStreamRef s) { return ZnStreamWriteDouble(s, 1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
       [](ZnStreamRef s) { double v; return ZnStreamReadDouble(s, &v) && v == 1.0; }},
      {"double -0.5", [](ZnStreamRef s) { return ZnStreamWriteDouble(s, -0.5); }, {0xBF, 0xE0, 0, 0, 0, 0, 0, 0},
       [](ZnStreamRef s) { double v; return ZnStreamReadDouble(s, &v) && v == -0.5; }},
      {"uint8", [](ZnStreamRef s) { return ZnStreamWriteUInt8(s, 0xAB); }, {0xAB},
       [](ZnStreamRef s) { uint8_t v; return ZnStreamReadUInt8(s, &v) && v == 0xAB; }},
      {"int8 -1", [](ZnStreamRef s) { return ZnStreamWriteInt8(s, -1); }, {0xFF},
       [](ZnStreamRef s) { int8_t v; return ZnStreamReadInt8(s, &v) && v == -1; }},
      {"uint16", [](ZnStreamRef s) { return ZnStreamWriteUInt16(s, 0x1234); }, {0x12, 0x34},
       [](ZnStreamRef s) { uint16_t v; return ZnStreamReadUInt16(s, &v) && v == 0x1234; }},
      {"int16 -2", [](ZnStreamRef s) { return ZnStreamWriteInt16(s, -2); }, {0xFF, 0xFE},
       [](ZnStreamRef s) { int16_t v; return ZnStreamReadInt16(s, &v) && v == -2; }},
      {"uint32", [](ZnStreamRef s) { return ZnStreamWriteUInt32(s, 0xDEADBEEF); }, {0xDE, 0xAD, 0xBE, 0xEF},
       [](ZnStreamRef s) { uint32_t v; return ZnStreamReadUInt32(s, &v) && v == 0xDEADBEEF; }},
      {"uint64", [](ZnStreamRef s) { return ZnStreamWriteUInt64(s, 0x0102030405060708); },
       {1, 2, 3, 4, 5, 6, 7, 8},
       [](ZnStreamRef s) { uint64_t v; return ZnStreamReadUInt64(s, &v) && v == 0x0102030405060708; }},
  };
  for (const Case& c : cases) {
    Held output;
    ASSERT_TRUE(ZnMemoryOutputStreamCreate(output.out()));
    ASSERT_TRUE(c.write(output.get())) << c.what;
    const Bytes written = Finish(output.get());
    EXPECT_EQ(written, c.bytes) << c.what;
    Held input = InputOver(written);
    EXPECT_TRUE(c.read_back(input.get())) << c.what;
    // The right value alone is not enough: the read must also use up exactly the bytes that were
    // written.
    EXPECT_TRUE(IsFinished(input.get())) << c.what;
    // One byte short: the read fails and stores nothing.
    const Bytes short_bytes(written.begin(), written.end() - 1);
    // For the one-byte types this input is empty.
    Held short_input = InputOver(short_bytes);
    EXPECT_FALSE(c.read_back(short_input.get())) << c.what;
    // A read takes all its bytes or none, so after the failure the stream is still at the start.
    EXPECT_EQ(Position(short_input.get()), 0u) << c.what;
  }
  EXPECT_FALSE(DropPendingError());
}

TEST(StreamEncodingTest, ValueReadersDecodeTheEncoding) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool (*read)(ZnStreamRef, ZnValueRef*);
    // Null: the read must fail with nothing pending.
    std::function<void(ZnValueRef)> check;
  };
  // ZnStreamReadValue starts with a tag byte: 0 null, 1 true, 2 false, 3 a 32-bit integer, 4 a
  // string, 5 a name, 6 a set. ZnStreamReadNumber has a leading byte of its own, 0 for an integer
  // and 1 for a real, so the same 0x01 means different things to the two readers. Strings, names,
  // sets and arrays start with a big-endian 32-bit count, which for sets counts limbs and not
  // bytes.
  const Case cases[] = {
      {"value -1", {0x03, 0xFF, 0xFF, 0xFF, 0xFF}, ZnStreamReadValue,
       [](ZnValueRef v) {
         // A failed ASSERT leaves only this lambda; the loop goes on and still releases the value.
         ASSERT_EQ(ZnValueGetTypeCode(v), kZnValueTypeCodeNumber);
         EXPECT_TRUE(ZnNumberIsInteger(v));
         EXPECT_EQ(ZnNumberFetchAsInteger(v), -1);
       }},
      {"value tag 7", {0x07}, ZnStreamReadValue, nullptr},
      {"value tag 9", {0x09, 0, 0, 0, 0}, ZnStreamReadValue, nullptr},
      {"value null", {0x00}, ZnStreamReadValue, [](ZnValueRef v) { EXPECT_EQ(v, kZnNull); }},
      {"value true", {0x01}, ZnStreamReadValue, [](ZnValueRef v) { EXPECT_EQ(v, kZnTrue); }},
      {"value false", {0x02}, ZnStreamReadValue, [](ZnValueRef v) { EXPECT_EQ(v, kZnFalse); }},
      {"value string", {0x04, 0, 0, 0, 1, 'q'}, ZnStreamReadValue,
       [](ZnValueRef v) {
         ASSERT_EQ(ZnValueGetTypeCode(v), kZnValueTypeCodeString);
         EXPECT_EQ(ZnStringGetLength(v), 1u);
         EXPECT_EQ(ZnStringGetCharAtIndex(v, 0), u'q');
       }},
      {"value name", {0x05, 0, 0, 0, 2, 'o', 'k'}, ZnStreamReadValue,
       [](ZnValueRef v) { EXPECT_EQ(v, ZnNAME("ok")); }},
      {"value set", {0x06, 0, 0, 0, 1, 0x02, 0, 0, 0}, ZnStreamReadValue,
       [](ZnValueRef v) {
         // One limb with the bytes 02 00 00 00 is the value 2, so bit 1 is set and index 1 is the
         // only member.
         ASSERT_EQ(ZnValueGetTypeCode(v), kZnValueTypeCodeSet);
         EXPECT_TRUE(ZnSetContainsIndex(v, 1));
         EXPECT_FALSE(ZnSetContainsIndex(v, 0));
       }},
      {"value truncated integer", {0x03, 0xFF, 0xFF}, ZnStreamReadValue, nullptr},
      {"number pi", {0x01, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, ZnStreamReadNumber,
       [](ZnValueRef v) {
         EXPECT_TRUE(ZnNumberIsReal(v));
         // The eight bytes are the exact bits of the double nearest to pi, so comparing with ==
         // holds without a tolerance.
         EXPECT_EQ(ZnNumberFetchAsReal(v), 3.141592653589793);
       }},
      {"number 42", {0x00, 0, 0, 0, 0x2A}, ZnStreamReadNumber,
       [](ZnValueRef v) {
         EXPECT_TRUE(ZnNumberIsInteger(v));
         EXPECT_EQ(ZnNumberFetchAsInteger(v), 42);
       }},
      {"number truncated real", {0x01, 0x40, 0x09}, ZnStreamReadNumber, nullptr},
      {"boolean zero", {0x00}, ZnStreamReadBoolean, [](ZnValueRef v) { EXPECT_EQ(v, kZnFalse); }},
      {"boolean non-zero", {0x05}, ZnStreamReadBoolean, [](ZnValueRef v) { EXPECT_EQ(v, kZnTrue); }},
      {"boolean empty", {}, ZnStreamReadBoolean, nullptr},
      {"string empty", {0, 0, 0, 0}, ZnStreamReadString, [](ZnValueRef v) { EXPECT_EQ(v, kZnEmptyString); }},
      {"string e-acute A", {0, 0, 0, 2, 0xE9, 0x41}, ZnStreamReadString,
       [](ZnValueRef v) {
         // Each byte of the text becomes one character: 0xE9 is U+00E9 and not the start of a
         // UTF-8 sequence, so the count of 2 is also the length.
         ASSERT_EQ(ZnStringGetLength(v), 2u);
         EXPECT_EQ(ZnStringGetCharAtIndex(v, 0), u'\u00E9');
         EXPECT_EQ(ZnStringGetCharAtIndex(v, 1), u'A');
       }},
      {"string count past the data", {0, 0, 0, 3, 'a', 'b'}, ZnStreamReadString, nullptr},
      {"string count of 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, ZnStreamReadString, nullptr},
      {"name", {0, 0, 0, 3, 'k', 'e', 'y'}, ZnStreamReadName, [](ZnValueRef v) { EXPECT_EQ(v, ZnNAME("key")); }},
      {"name empty", {0, 0, 0, 0}, ZnStreamReadName, [](ZnValueRef v) { EXPECT_EQ(v, kZnEmptyName); }},
      {"set {0, 2}", {0, 0, 0, 1, 0x05, 0, 0, 0}, ZnStreamReadSet,
       [](ZnValueRef v) {
         EXPECT_TRUE(ZnSetContainsIndex(v, 0));
         EXPECT_FALSE(ZnSetContainsIndex(v, 1));
         EXPECT_TRUE(ZnSetContainsIndex(v, 2));
         EXPECT_FALSE(ZnSetContainsIndex(v, 3));
       }},
      // The limbs are little-endian: byte 1 of the second limb is index 40.
      {"set little-endian limbs", {0, 0, 0, 2, 0, 0, 0, 0x80, 0, 0x01, 0, 0}, ZnStreamReadSet,
       [](ZnValueRef v) {
         // The first limb's bytes 00 00 00 80 give 0x80000000, bit 31. The second limb's bytes 00
         // 01 00 00 give 0x100, bit 8, which is index 32 + 8 = 40. Read as big-endian, neither bit
         // would land there.
         EXPECT_TRUE(ZnSetContainsIndex(v, 31));
         EXPECT_TRUE(ZnSetContainsIndex(v, 40));
         EXPECT_FALSE(ZnSetContainsIndex(v, 0));
         EXPECT_FALSE(ZnSetContainsIndex(v, 32));
       }},
      {"set empty", {0, 0, 0, 0}, ZnStreamReadSet, [](ZnValueRef v) { EXPECT_TRUE(ZnSetIsEmpty(v)); }},
      {"set limb count past the data", {0x40, 0, 0, 0, 1, 2, 3, 4}, ZnStreamReadSet, nullptr},
      {"array empty", {0, 0, 0, 0}, ZnStreamReadArray, [](ZnValueRef v) { EXPECT_EQ(v, kZnEmptyArray); }},
      {"array of two",
       {0, 0, 0, 2, 0, 0, 0, 1, 'a', 0x03, 0, 0, 0, 7, 0, 0, 0, 1, 'b', 0x05, 0, 0, 0, 1, 'x'},
       ZnStreamReadArray,
       [](ZnValueRef v) {
         // After the count each entry is a key, written as a counted name without a tag, and then
         // a tagged value: "a" with tag 3 and 7, "b" with tag 5 and the name "x".
         EXPECT_FALSE(ZnArrayIsMutable(v));
         EXPECT_EQ(ZnArrayGetCount(v), 2u);
         ZnValueRef a = nullptr;
         ASSERT_TRUE(ZnArrayFetchValue(v, true, ZnNAME("a"), &a));
         EXPECT_EQ(ZnNumberFetchAsInteger(a), 7);
         ZnValueRef b = nullptr;
         ASSERT_TRUE(ZnArrayFetchValue(v, true, ZnNAME("b"), &b));
         EXPECT_EQ(b, ZnNAME("x"));
       }},
      // The second value has tag 9: the partly built array is released.
      {"array with tag 9", {0, 0, 0, 2, 0, 0, 0, 1, 'a', 0x00, 0, 0, 0, 1, 'b', 0x09}, ZnStreamReadArray, nullptr},
      {"array count past the data", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'a', 0x00}, ZnStreamReadArray, nullptr},
  };
  for (const Case& c : cases) {
    Held input = InputOver(c.bytes);
    // Null at the start, so that a failing reader that stored something anyway is noticed below.
    ZnValueRef value = nullptr;
    const bool read = c.read(input.get(), &value);
    // Cases without a check must be refused. One is the limb count 0x40000000: times 4 bytes it is
    // 2^32, which wraps to 0 in 32-bit arithmetic and would then seem to fit the data.
    EXPECT_EQ(read, c.check != nullptr) << c.what;
    if (read) {
      c.check(value);
      // A successful read gives the caller a reference, released here after the check has looked
      // at the value.
      ZnValueRelease(value);
      EXPECT_TRUE(IsFinished(input.get())) << c.what;
    } else {
      // After a failure there is nothing to release, even when part of an array had already been
      // built.
      EXPECT_EQ(value, nullptr) << c.what;
    }
    EXPECT_FALSE(DropPendingError()) << c.what;
  }
}

TEST(StreamEncodingTest, StreamsWithoutAvailabilityReadCountedBytesAsTheyArrive) {
  // 100000 bytes need more than one piece.
  Bytes bytes = {0x00, 0x01, 0x86, 0xA0};
  // The four bytes before are the count: 0x000186A0 is 100000.
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<uint8_t>('a' + i % 26));
  Held inner = InputOver(bytes);
  // The wrapper cannot say how many bytes are left, so the reader cannot hold the count against
  // the data beforehand.
  Held stream = Wrap(&kReadOnlyWrapper, inner.get());
  Held string;
  ASSERT_TRUE(ZnStreamReadString(stream.get(), string.out()));
  ASSERT_EQ(ZnStringGetLength(string.get()), 100000u);
  // 99999 % 26 is 3, so the last character is 'd'. A piece lost or joined in the wrong place would
  // shift the letters.
  EXPECT_EQ(ZnStringGetCharAtIndex(string.get(), 99999), u'a' + 99999 % 26);

  // A count of nearly 4 GiB over five bytes fails without an error.
  const Bytes lying = {0xFF, 0xFF, 0xFF, 0xF0, 1, 2, 3, 4, 5};
  Held lying_inner = InputOver(lying);
  Held lying_stream = Wrap(&kReadOnlyWrapper, lying_inner.get());
  Held nothing;
  EXPECT_FALSE(ZnStreamReadString(lying_stream.get(), nothing.out()));
  // The wrapper cannot be rewound, so this read goes on behind the count already taken and finds
  // its own count in the bytes 1, 2, 3, 4, again far more than the data holds.
  EXPECT_FALSE(ZnStreamReadSet(lying_stream.get(), nothing.out()));
  EXPECT_EQ(nothing.get(), nullptr);
  EXPECT_FALSE(DropPendingError());
}

TEST(MemoryInputStreamTest, ReadsSeeksMarksAndSkips) {
  const Bytes bytes = {10, 20, 30, 40};
  Held input = InputOver(bytes);
  ZnStreamRef s = input.get();
  uint8_t buffer[5] = {0, 0, 0, 0, 0};
  uint32_t available = 0;
  ASSERT_TRUE(ZnStreamGetAvailableForRead(s, &available));
  EXPECT_EQ(available, 4u);

  // Five bytes are asked for and four are there: nothing is copied and the position stays at 0, so
  // there are no short reads.
  EXPECT_FALSE(ZnStreamRead(s, buffer, 5));
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(Position(s), 0u);
  ASSERT_TRUE(ZnStreamRead(s, buffer, 4));
  EXPECT_EQ(Bytes(buffer, buffer + 4), bytes);
  EXPECT_TRUE(IsFinished(s));

  // The end itself is a valid position; one past it is not.
  EXPECT_TRUE(ZnStreamSeek(s, 4));
  EXPECT_TRUE(IsFinished(s));
  EXPECT_FALSE(ZnStreamSeek(s, 5));
  // Cut to 32 bits this position would be 0 and pass, so the range check has to see all 64 bits. A
  // refused seek leaves the position alone.
  EXPECT_FALSE(ZnStreamSeek(s, uint64_t{1} << 32));
  EXPECT_EQ(Position(s), 4u);

  ASSERT_TRUE(ZnStreamSeek(s, 1));
  // The mark is set at position 1. With 0 as the argument, the reset still works after two bytes
  // have been read.
  ASSERT_TRUE(ZnStreamMark(s, 0));
  uint8_t first[2];
  uint8_t second[2];
  ASSERT_TRUE(ZnStreamRead(s, first, 2));
  // Goes back to 1, so both reads give 20 and 30.
  ASSERT_TRUE(ZnStreamReset(s));
  ASSERT_TRUE(ZnStreamRead(s, second, 2));
  EXPECT_EQ(first[0], 20);
  EXPECT_EQ(std::memcmp(first, second, 2), 0);
  // Seeking leaves the mark where it was.
  ASSERT_TRUE(ZnStreamSeek(s, 0));
  // A second reset works too: resetting does not use up the mark.
  ASSERT_TRUE(ZnStreamReset(s));
  EXPECT_EQ(Position(s), 1u);

  // From 1, skipping 3 ends exactly at 4, the end; one byte more is refused.
  EXPECT_TRUE(ZnStreamSkip(s, 3));
  EXPECT_EQ(Position(s), 4u);
  EXPECT_FALSE(ZnStreamSkip(s, 1));
  EXPECT_FALSE(DropPendingError());
}

TEST(MemoryInputStreamTest, SkipFallsBackToTellAndSeek) {
  const Bytes bytes = {1, 2, 3, 4, 5, 6};
  Held inner = InputOver(bytes);
  Held seeking = Wrap(&kSeekingWrapper, inner.get());
  // There is no skip slot, so the skip asks for the position, 0, and seeks to 0 + 4. The inner
  // stream is the one that moves.
  ASSERT_TRUE(ZnStreamSkip(seeking.get(), 4));
  EXPECT_EQ(Position(inner.get()), 4u);
  uint8_t byte = 0;
  ASSERT_TRUE(ZnStreamReadUInt8(seeking.get(), &byte));
  EXPECT_EQ(byte, 5);

  // The inner stream is now at 5 with one byte left, so this skip fails for want of tell and seek
  // and not for want of data.
  Held plain = Wrap(&kReadOnlyWrapper, inner.get());
  EXPECT_FALSE(ZnStreamSkip(plain.get(), 1));
  EXPECT_FALSE(DropPendingError());
}

TEST(MemoryOutputStreamTest, GrowsInSixtyFourKibibyteStepsAndFinishes) {
  Held output;
  ASSERT_TRUE(ZnMemoryOutputStreamCreate(output.out()));
  // The fields lie in the stream value itself, so this pointer stays good while the buffer they
  // describe is replaced.
  const auto* fields = static_cast<const OutputFields*>(ZnStreamGetExtraBytesPtr(output.get()));
  EXPECT_EQ(fields->buffer, nullptr);
  EXPECT_EQ(fields->capacity, 0u);

  Bytes first(10);
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i);
  Bytes second(65530, 0x5A);
  ASSERT_TRUE(ZnStreamWrite(output.get(), first.data(), 10));
  // The first write of 10 bytes already takes a whole step of 65536.
  EXPECT_EQ(fields->capacity, 65536u);
  EXPECT_EQ(fields->length, 10u);
  ASSERT_TRUE(ZnStreamWrite(output.get(), second.data(), 65530));
  // 10 + 65530 = 65540 is 4 bytes over the first step, so a second one is added: 2 * 65536 =
  // 131072.
  EXPECT_EQ(fields->capacity, 131072u);
  // Writing nothing succeeds and adds nothing, as the size of 65540 below confirms.
  ASSERT_TRUE(ZnStreamWrite(output.get(), second.data(), 0));

  const Bytes written = Finish(output.get());
  ASSERT_EQ(written.size(), 65540u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), written.begin()));
  EXPECT_EQ(written.back(), 0x5A);
  // The finish gave the buffer away, so the stream must forget it; otherwise later writes or the
  // stream's end would touch memory that Finish has freed.
  EXPECT_EQ(fields->buffer, nullptr);
  EXPECT_EQ(fields->length, 0u);
  EXPECT_EQ(fields->capacity, 0u);

  // Finishing an empty stream gives no block.
  void* block = &block;
  // Both variables start with values other than the expected ones, so the checks show that null
  // and 0 were really stored.
  uint32_t length = 1;
  ASSERT_TRUE(ZnMemoryOutputStreamFinish(output.get(), &block, &length));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(length, 0u);

  // The stream can be written again after a finish.
  ASSERT_TRUE(ZnStreamWriteUInt16(output.get(), 0xBEEF));
  // Only the two new bytes come out, high byte first; nothing of the earlier contents is left.
  EXPECT_EQ(Finish(output.get()), (Bytes{0xBE, 0xEF}));
}
