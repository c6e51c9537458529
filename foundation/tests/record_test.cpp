// Records: creation with type checks and their messages, fields by name,
// iteration, array encoding, equality and hashing, and copies as the same,
// a base or a derived record type.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/record.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

// The caller owns the reference returned, so the retain counts checked below start from 1.
ZnNumberRef Num(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

ZnTypeInfoRef MakeRecordType(std::initializer_list<std::pair<const char*, ZnTypeInfoRef>> fields,
                             ZnTypeInfoRef base = nullptr) {
  // Keeps the name references alive until the type has been created, as the entries in list merely
  // borrow them.
  std::vector<Held> names;
  std::vector<ZnRecordTypeInfoField> list;
  for (const auto& [name, type] : fields) {
    names.emplace_back(MakeName(name));
    // Stores the name reference itself and not the address of its Held, so it stays valid when
    // names grows and moves its elements.
    list.push_back({names.back().get(), type});
  }
  ZnTypeInfoRef type = nullptr;
  EXPECT_TRUE(ZnRecordTypeInfoCreate(list.data(), static_cast<int32_t>(list.size()), base, &type));
  return type;
}

// Catches the pending error and gives its message ("" when none is pending).
std::string CatchMessage() {
  ZnErrorRef error = nullptr;
  // An empty result is ambiguous: an error without a message gives the same string as no error at
  // all. Use ZnErrorIsPending where the difference matters.
  if (!ZnErrorCatch(&error)) return "";
  // The text is copied into a std::string first, because the characters belong to the error that
  // is released next.
  std::string message = ZnStringGetCString(ZnErrorGetMessage(error));
  ZnValueRelease(error);
  return message;
}

// GoogleTest builds a new fixture for each test, so types and values are fresh and retain counts
// do not carry over from one test to another.
class RecordTest : public ::testing::Test {
 protected:
  // point: x number, y number; labelled point: point + label string.
  Held point_{MakeRecordType({{"x", kZnNumberTypeInfo}, {"y", kZnNumberTypeInfo}})};
  // Members are initialised in order of declaration, so point_ must stay above this line; its type
  // info is the base used here.
  Held labelled_{MakeRecordType({{"label", kZnStringTypeInfo}}, point_.get())};
  Held one_{Num(1)}, two_{Num(2)}, three_{Num(3)};
  Held text_{MakeString("text")};

  // Values go in the order of the type's fields. The record returned is owned by the caller, and
  // it retains the values it stores.
  ZnRecordRef MakePoint(ZnValueRef x, ZnValueRef y) {
    ZnValueRef values[] = {x, y};
    ZnRecordRef record = nullptr;
    EXPECT_TRUE(ZnRecordCreate(point_.get(), values, 2, &record));
    return record;
  }
  // Fields of the base type come first, so the order is x, y and then label.
  ZnRecordRef MakeLabelled(ZnValueRef x, ZnValueRef y, ZnValueRef label) {
    ZnValueRef values[] = {x, y, label};
    ZnRecordRef record = nullptr;
    EXPECT_TRUE(ZnRecordCreate(labelled_.get(), values, 3, &record));
    return record;
  }
  // The value returned is borrowed from the record and is valid only while the record holds it. A
  // missing field fails the test, so tests that expect one to be absent call ZnRecordFetchValue
  // directly.
  ZnValueRef Fetch(ZnRecordRef record, const char* field) {
    Held name(MakeName(field));
    ZnValueRef value = nullptr;
    EXPECT_TRUE(ZnRecordFetchValue(record, name.get(), &value)) << field;
    return value;
  }
};

TEST_F(RecordTest, CreationChecksTheFieldCount) {
  ZnValueRef few[] = {one_.get()};
  Held record;
  EXPECT_FALSE(ZnRecordCreate(point_.get(), few, 1, record.out()));
  EXPECT_EQ(CatchMessage(), "record does not conform to target type: not enough fields");

  ZnValueRef many[] = {one_.get(), two_.get(), three_.get()};
  // Surplus values are accepted and ignored: the third is not retained, so its count below stays
  // at 1. Too few values, as above, is an error.
  ASSERT_TRUE(ZnRecordCreate(point_.get(), many, 3, record.out()));
  EXPECT_FALSE(ZnRecordIsMutable(record.get()));
  EXPECT_EQ(Fetch(record.get(), "x"), one_.get());
  EXPECT_EQ(Fetch(record.get(), "y"), two_.get());
  EXPECT_EQ(ZnValueGetRetainCount(three_.get()), 1u);
  EXPECT_EQ(ZnValueGetTypeInfo(record.get()), point_.get());
  EXPECT_EQ(ZnValueGetTypeCode(record.get()), kZnValueTypeCodeRecord);
}

TEST_F(RecordTest, CreationChecksEachFieldType) {
  ZnValueRef values[] = {one_.get(), text_.get()};
  Held record;
  // x gets a number and passes; y gets a string, so the creation fails on the second field.
  EXPECT_FALSE(ZnRecordCreate(point_.get(), values, 2, record.out()));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRef field = nullptr, type = nullptr;
  // The error's info array carries the offending value and the type it should have had, which lets
  // a handler inspect them without parsing the message.
  EXPECT_TRUE(ZnArrayFetchValue(ZnErrorGetInfo(error), false, ZnNAME("field"), &field));
  EXPECT_TRUE(ZnArrayFetchValue(ZnErrorGetInfo(error), false, ZnNAME("type"), &type));
  EXPECT_EQ(field, text_.get());
  EXPECT_EQ(type, kZnNumberTypeInfo);
  std::string message = ZnStringGetCString(ZnErrorGetMessage(error));
  // With position 0, rfind can match only at the very start, so this tests a prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(message.rfind("record field text does not conform to target type ", 0), 0u) << message;
  // Released last, because field and type are borrowed from the error's info.
  ZnValueRelease(error);
}

TEST_F(RecordTest, StoringChecksTypesAndIgnoresCase) {
  Held record;
  // A mutable record starts with its fields set to kZnNull, without the type check that
  // ZnRecordCreate makes.
  ASSERT_TRUE(ZnRecordCreateMutable(point_.get(), record.out()));
  EXPECT_TRUE(ZnRecordIsMutable(record.get()));
  EXPECT_EQ(Fetch(record.get(), "x"), kZnNull);
  Held upper(MakeName("X"));
  ASSERT_TRUE(ZnRecordStoreValue(record.get(), upper.get(), three_.get()));
  EXPECT_EQ(Fetch(record.get(), "x"), three_.get());
  ASSERT_TRUE(ZnRecordStoreValue(record.get(), upper.get(), one_.get()));
  // Storing over a field releases the value that was there, so only the fixture's own reference to
  // three_ is left.
  EXPECT_EQ(ZnValueGetRetainCount(three_.get()), 1u);

  Held y(MakeName("y"));
  // A value of the wrong type raises an error and leaves the field as it was, here kZnNull.
  EXPECT_FALSE(ZnRecordStoreValue(record.get(), y.get(), text_.get()));
  EXPECT_EQ(CatchMessage(), "");  // a generic error without a reason
  EXPECT_EQ(Fetch(record.get(), "y"), kZnNull);

  Held z(MakeName("z"));
  // An unknown field name gives plain false with nothing pending, unlike a value of the wrong
  // type. Callers have to tell the two cases apart by checking for an error.
  EXPECT_FALSE(ZnRecordStoreValue(record.get(), z.get(), one_.get()));
  EXPECT_FALSE(ZnErrorIsPending());
  ZnValueRef value = nullptr;
  EXPECT_FALSE(ZnRecordFetchValue(record.get(), z.get(), &value));
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST_F(RecordTest, IterationGivesFieldsInOrder) {
  Held record(MakeLabelled(one_.get(), two_.get(), text_.get()));
  // The iterator keeps its place in index, which must start at 0; after the last field it stands
  // at the field count, 3.
  uint32_t index = 0;
  ZnNameRef name;
  ZnValueRef value;
  std::string names;
  std::vector<ZnValueRef> values;
  while (ZnRecordIterate(record.get(), &index, &name, &value)) {
    names += ZnStringGetCString(ZnNameGetString(name));
    values.push_back(value);
  }
  EXPECT_EQ(names, "xylabel");
  // Compares references, not contents: iteration gives the stored values themselves, and the loop
  // does not release them.
  EXPECT_EQ(values, (std::vector<ZnValueRef>{one_.get(), two_.get(), text_.get()}));
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(Fetch(record.get(), "LABEL"), text_.get());
  EXPECT_EQ(Fetch(record.get(), "y"), two_.get());
}

TEST_F(RecordTest, EncodesAndDecodesArrays) {
  Held record(MakePoint(one_.get(), two_.get()));
  Held array;
  ASSERT_TRUE(ZnRecordEncodeAsArray(record.get(), array.out()));
  EXPECT_FALSE(ZnArrayIsMutable(array.get()));
  EXPECT_EQ(ZnArrayGetCount(array.get()), 2u);
  Held back;
  ASSERT_TRUE(ZnRecordDecodeFromArray(array.get(), point_.get(), back.out()));
  EXPECT_FALSE(ZnRecordIsMutable(back.get()));
  // Equality compares the type as well as the values, so this also shows that decoding gave the
  // record the requested type.
  EXPECT_TRUE(ZnValueIsEqualTo(record.get(), back.get()));

  // Keys are fetched caselessly; a missing key fails with nothing pending.
  Held partial;
  ASSERT_TRUE(ZnArrayCreateMutable(partial.out()));
  ASSERT_TRUE(ZnArrayStoreValue(partial.get(), false, ZnNAME("X"), one_.get()));
  Held failed;
  EXPECT_FALSE(ZnRecordDecodeFromArray(partial.get(), point_.get(), failed.out()));
  EXPECT_FALSE(ZnErrorIsPending());
  // Now both keys are present, but y has a string where a number is needed. This failure comes
  // from the type check and does leave an error, which the next line but one takes away.
  ASSERT_TRUE(ZnArrayStoreValue(partial.get(), false, ZnNAME("Y"), text_.get()));
  EXPECT_FALSE(ZnRecordDecodeFromArray(partial.get(), point_.get(), failed.out()));
  EXPECT_EQ(CatchMessage(), "");
}

TEST_F(RecordTest, EqualityAndHash) {
  Held a(MakePoint(one_.get(), two_.get()));
  // Separate number objects with the same values, so a and b can be equal only if fields are
  // compared by value and not by address.
  Held other_one(Num(1)), other_two(Num(2));
  Held b(MakePoint(other_one.get(), other_two.get()));
  Held c(MakePoint(two_.get(), one_.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(a.get(), b.get()));
  EXPECT_EQ(ZnValueHash(a.get()), ZnValueHash(b.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(a.get(), c.get()));
  Held twin(MakeRecordType({{"x", kZnNumberTypeInfo}, {"y", kZnNumberTypeInfo}, {"z", kZnNumberTypeInfo}}));
  // Same field types and values as a point but a different type info, which is enough to make two
  // records unequal.
  Held twin_point(MakeRecordType({{"a", kZnNumberTypeInfo}, {"b", kZnNumberTypeInfo}}));
  ZnValueRef values[] = {one_.get(), two_.get()};
  Held d;
  ASSERT_TRUE(ZnRecordCreate(twin_point.get(), values, 2, d.out()));
  EXPECT_FALSE(ZnValueIsEqualTo(a.get(), d.get()));

  // The hash streams the type info's pointer hash, then each value's hash.
  uint32_t expected = 0;
  // The order is part of the result: type first, then the fields in order. Each step is seeded
  // with the hash so far.
  for (uint32_t word : {ZnHashPointer(point_.get()), ZnValueHash(one_.get()), ZnValueHash(two_.get())}) {
    // Each word is fed in with its least significant byte first, whatever the machine's byte
    // order: 0x01020304 becomes 04 03 02 01.
    uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    expected = ZnHashBytesStream(expected, bytes, 4);
  }
  EXPECT_EQ(ZnValueHash(a.get()), expected);

  Held description;
  // Records have no description: the call gives false without raising an error, so callers need a
  // fallback of their own.
  EXPECT_FALSE(ZnValueCopyDescription(a.get(), description.out()));
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST_F(RecordTest, CopiesAndMutableCopies) {
  Held m;
  ASSERT_TRUE(ZnRecordCreateMutable(point_.get(), m.out()));
  ASSERT_TRUE(ZnRecordStoreValue(m.get(), ZnNAME("x"), one_.get()));
  ASSERT_TRUE(ZnRecordStoreValue(m.get(), ZnNAME("y"), two_.get()));
  Held copy;
  ASSERT_TRUE(ZnRecordCopy(m.get(), copy.out()));
  EXPECT_NE(copy.get(), m.get());
  EXPECT_FALSE(ZnRecordIsMutable(copy.get()));
  // Changes the mutable record after the copy was taken; the copy must still have one_ in x.
  ASSERT_TRUE(ZnRecordStoreValue(m.get(), ZnNAME("x"), three_.get()));
  EXPECT_EQ(Fetch(copy.get(), "x"), one_.get());

  Held same;
  // Copying a record that is already immutable gives back the same object, so same and copy each
  // hold a reference to it.
  ASSERT_TRUE(ZnRecordCopy(copy.get(), same.out()));
  EXPECT_EQ(same.get(), copy.get());

  Held thawed;
  ASSERT_TRUE(ZnRecordMutableCopy(copy.get(), thawed.out()));
  EXPECT_NE(thawed.get(), copy.get());
  EXPECT_TRUE(ZnRecordIsMutable(thawed.get()));

  // A copy re-checks the values: unset fields (kZnNull) do not conform.
  Held unset;
  ASSERT_TRUE(ZnRecordCreateMutable(point_.get(), unset.out()));
  Held failed;
  EXPECT_FALSE(ZnRecordCopy(unset.get(), failed.out()));
  EXPECT_NE(CatchMessage().find("does not conform"), std::string::npos);

  // Takes the reference out of the Held, because the call below uses it up and the Held would
  // otherwise release it again.
  ZnRecordRef only = thawed.release();
  ZnRecordRef frozen = nullptr;
  ASSERT_TRUE(ZnRecordCopyAndRelease(only, &frozen));
  EXPECT_EQ(frozen, only);
  EXPECT_FALSE(ZnRecordIsMutable(frozen));
  ZnValueRelease(frozen);
}

TEST_F(RecordTest, CopyAsDerivedTypeAddsNullFields) {
  Held point(MakePoint(one_.get(), two_.get()));
  Held derived;
  // The added label is kZnNull although its type is string, so extending a record does not check
  // the new fields as an ordinary copy would.
  ASSERT_TRUE(ZnRecordCopyAsDerivedType(point.get(), labelled_.get(), derived.out()));
  EXPECT_NE(derived.get(), point.get());
  EXPECT_EQ(ZnValueGetTypeInfo(derived.get()), labelled_.get());
  EXPECT_EQ(Fetch(derived.get(), "x"), one_.get());
  EXPECT_EQ(Fetch(derived.get(), "label"), kZnNull);
  EXPECT_EQ(ZnValueGetTypeInfo(point.get()), point_.get());

  ZnRecordRef only = MakePoint(one_.get(), two_.get());
  ZnRecordRef in_place = nullptr;
  ASSERT_TRUE(ZnRecordCopyAsDerivedTypeAndRelease(only, labelled_.get(), &in_place));
  // The record had one holder, so it is extended in place and keeps its address; only has been
  // used up and must not be released separately.
  EXPECT_EQ(in_place, only);
  EXPECT_EQ(Fetch(in_place, "label"), kZnNull);
  EXPECT_EQ(Fetch(in_place, "y"), two_.get());
  ZnValueRelease(in_place);

  // A type that does not extend the record's is refused.
  Held unrelated(MakeRecordType({{"q", kZnNumberTypeInfo}}));
  Held failed;
  EXPECT_FALSE(ZnRecordCopyAsDerivedType(point.get(), unrelated.get(), failed.out()));
  // Called just to clear the pending error; the text is left unchecked.
  CatchMessage();
  // A refused copy must not leave an extra reference to the source behind.
  EXPECT_EQ(ZnValueGetRetainCount(point.get()), 1u);
}

TEST_F(RecordTest, CopyAsBaseTypeReleasesEveryValue) {
  Held label(MakeString("label"));
  Held labelled(MakeLabelled(one_.get(), two_.get(), label.get()));
  Held base;
  ASSERT_TRUE(ZnRecordCopyAsBaseType(labelled.get(), point_.get(), base.out()));
  EXPECT_EQ(ZnValueGetTypeInfo(base.get()), point_.get());
  EXPECT_EQ(Fetch(base.get(), "y"), two_.get());
  Held name(MakeName("label"));
  ZnValueRef value = nullptr;
  // The label is gone from the base copy, not just set to null, so looking it up fails.
  EXPECT_FALSE(ZnRecordFetchValue(base.get(), name.get(), &value));

  // In place, the values beyond the base's fields are released at once, and
  // the rest when the record goes (the leak checker sees any that are not).
  ZnRecordRef only = MakeLabelled(one_.get(), two_.get(), label.get());
  // One reference each for the Held, labelled and only.
  EXPECT_EQ(ZnValueGetRetainCount(label.get()), 3u);
  ZnRecordRef in_place = nullptr;
  ASSERT_TRUE(ZnRecordCopyAsBaseTypeAndRelease(only, point_.get(), &in_place));
  EXPECT_EQ(in_place, only);
  // Cutting the record down to two fields drops its label straight away, while in_place is still
  // alive.
  EXPECT_EQ(ZnValueGetRetainCount(label.get()), 2u);
  EXPECT_TRUE(ZnValueIsEqualTo(in_place, base.get()));
  // Measured relative to the current count, because other records still hold one_ at this point.
  uint32_t before = ZnValueGetRetainCount(one_.get());
  ZnValueRelease(in_place);
  EXPECT_EQ(ZnValueGetRetainCount(one_.get()), before - 1);
  // Reset by hand, ahead of the end of the scope, so that the counts below can fall to the
  // fixture's and the label's own single references.
  labelled.reset();
  base.reset();
  EXPECT_EQ(ZnValueGetRetainCount(label.get()), 1u);
  EXPECT_EQ(ZnValueGetRetainCount(one_.get()), 1u);
  EXPECT_EQ(ZnValueGetRetainCount(two_.get()), 1u);
}

TEST_F(RecordTest, BaseCopyOfAnUnrelatedTypeIsChecked) {
  Held point(MakePoint(one_.get(), two_.get()));
  Held bigger(MakeRecordType({{"a", kZnNumberTypeInfo}, {"b", kZnNumberTypeInfo}, {"c", kZnNumberTypeInfo}}));
  Held failed;
  // The target has three fields and the record two, so even a copy to a supposed base type goes
  // through the field count check.
  EXPECT_FALSE(ZnRecordCopyAsBaseType(point.get(), bigger.get(), failed.out()));
  EXPECT_EQ(CatchMessage(), "record does not conform to target type: not enough fields");
  EXPECT_EQ(ZnValueGetRetainCount(point.get()), 1u);
}

}  // namespace
