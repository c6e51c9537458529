// Foreign values: the built-in foreign types, their export boundaries and
// conversions, and the value operations of foreign values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {


// The caller owns the returned number: wrap it in Held or release it by hand. The check is
// EXPECT_TRUE because gtest's ASSERT macros need a function that returns void, so a failed
// creation is recorded and the caller still gets whatever number holds.
ZnNumberRef MakeReal(double value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
  return number;
}

// T must have the size of the value's foreign type, because sizeof(T) bytes are read whatever the
// type is. Going through memcpy avoids any alignment or aliasing assumption about the contents
// pointer.
template <typename T>
T ContentsAs(ZnForeignValueRef value) {
  T contents;
  std::memcpy(&contents, ZnForeignValueGetContentsPtr(value), sizeof contents);
  return contents;
}

class ForeignValueTest : public testing::Test {
 protected:
  // Runs after each test of this fixture and of those derived from it. A test that provokes an
  // error has to take it, with TakePendingErrorMessage or ZnErrorCatch, or it fails here even if
  // its own expectations held. Catching hands over the error, hence the release.
  void TearDown() override {
    ZnErrorRef leftover;
    if (ZnErrorCatch(&leftover)) {
      ADD_FAILURE() << "error left pending: " << AsciiText(ZnErrorGetMessage(leftover));
      ZnValueRelease(leftover);
    }
  }
};

struct BuiltinRow {
  ZnTypeInfoRef (*type)();
  const char* name;
  uint32_t size;
  // A result of kZnNullTypeInfo marks a type with no counterpart to export from; in the table only
  // the pointer row has it.
  ZnTypeInfoRef (*bridge)();
  ZnForeignLayoutCode layout;
  ffi_type* layout_type;
};

TEST_F(ForeignValueTest, BuiltinTypesAreNamedForeignTypes) {
  const BuiltinRow rows[] = {
      {ZnForeignBoolTypeInfo, "__builtin__.bool", 1, ZnBooleanTypeInfo, 1, &ffi_type_uint8},
      {ZnForeignIntTypeInfo, "__builtin__.int", 4, ZnNumberTypeInfo, 7, &ffi_type_sint32},
      {ZnForeignUIntTypeInfo, "__builtin__.uint", 4, ZnNumberTypeInfo, 6, &ffi_type_uint32},
      {ZnForeignFloatTypeInfo, "__builtin__.float", 4, ZnNumberTypeInfo, 10, &ffi_type_float},
      {ZnForeignDoubleTypeInfo, "__builtin__.double", 8, ZnNumberTypeInfo, 11, &ffi_type_double},
      {ZnForeignPointerTypeInfo, "__builtin__.pointer", 8, ZnNullTypeInfo, 12, &ffi_type_pointer},
      {ZnForeignSizeTypeInfo, "__builtin__.size", 8, ZnNumberTypeInfo, 8, &ffi_type_uint64},
      {ZnForeignSSizeTypeInfo, "__builtin__.ssize", 8, ZnNumberTypeInfo, 9, &ffi_type_sint64},
  };
  for (const BuiltinRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZnTypeInfoRef type = row.type();
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(ZnTypeInfoIsNamed(type));
    EXPECT_EQ(AsciiText(ZnNameGetString(ZnNamedTypeInfoGetName(type))), row.name);
    // The name finds the same named type again.
    Held name(MakeName(row.name));
    Held again;
    ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), again.out()));
    EXPECT_EQ(again.get(), type);

    const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(type);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->size, row.size);
    EXPECT_EQ(descriptor->basetype, kZnNullTypeInfo);
    EXPECT_EQ(descriptor->bridgetype, row.bridge());
    // Fatal on purpose, since the next expectation indexes layout[0].
    ASSERT_EQ(descriptor->layout_size, 1u);
    EXPECT_EQ(descriptor->layout[0], row.layout);
    EXPECT_EQ(ZnForeignTypeInfoGetLayoutType(type), row.layout_type);
    EXPECT_NE(descriptor->finalize, nullptr);
    // Compares two conditions, so it works in both directions: the pointer row needs a null
    // export_value (true == true), and each row with a real bridge type needs a non-null one
    // (false == false).
    EXPECT_EQ(descriptor->export_value == nullptr, row.bridge() == kZnNullTypeInfo);
  }
  // The accessor functions and the kZn constants must give the same object, because the other
  // tests use the constants and compare types by pointer.
  EXPECT_EQ(ZnForeignIntTypeInfo(), kZnIntTypeInfo);
  EXPECT_EQ(ZnForeignSSizeTypeInfo(), kZnSSizeTypeInfo);
}

TEST_F(ForeignValueTest, ConversionErrorTypesAreRegistered) {
  const char* names[] = {"kestrova.lang.ForeignTypeImportError", "kestrova.lang.ForeignTypeExportError"};
  const char* messages[] = {"error importing foreign '%{type}' value: %{reason}",
                            "error exporting foreign '%{type}' value: %{reason}"};
  // names[i] and messages[i] belong together, so the two arrays must keep the same order.
  for (int i = 0; i < 2; i++) {
    Held name(MakeName(names[i]));
    Held named;
    ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
    // Checked before the message and domain are read, because creating a named type also succeeds
    // for a name that nothing has been bound to.
    ASSERT_TRUE(ZnNamedTypeInfoIsBound(named.get()));
    // This is the raw template: %{type} and %{reason} are filled in only when an error is raised,
    // as the messages expected in the export tests show.
    EXPECT_EQ(AsciiText(ZnErrorTypeInfoGetMessage(named.get())), messages[i]);
    EXPECT_EQ(AsciiText(ZnNameGetString(ZnErrorTypeInfoGetDomain(named.get()))), "runtime");
  }
}

// Each numeric type at its limits and one past them.
struct BoundaryRow {
  // The address of the constant, read through *row.type inside the loop rather than when the table
  // is built.
  ZnTypeInfoRef* type;
  double value;
  bool exports;
};

TEST_F(ForeignValueTest, NumericExportBoundaries) {
  // 2 to the power 53, up to which a double represents every integer exactly. 2^53 + 1 has no
  // double of its own, so the first value past the limit is k2p53 + 2, which is why those rows
  // step by 2 while the int rows step by 1.
  constexpr double k2p53 = 9007199254740992.0;
  const BoundaryRow rows[] = {
      {&kZnIntTypeInfo, -2147483648.0, true},  {&kZnIntTypeInfo, -2147483649.0, false},
      {&kZnIntTypeInfo, 2147483647.0, true},   {&kZnIntTypeInfo, 2147483648.0, false},
      {&kZnUIntTypeInfo, 0.0, true},           {&kZnUIntTypeInfo, -1.0, false},
      {&kZnUIntTypeInfo, 4294967295.0, true},  {&kZnUIntTypeInfo, 4294967296.0, false},
      {&kZnSizeTypeInfo, 0.0, true},           {&kZnSizeTypeInfo, -1.0, false},
      {&kZnSizeTypeInfo, k2p53, true},         {&kZnSizeTypeInfo, k2p53 + 2, false},
      {&kZnSSizeTypeInfo, -k2p53, true},       {&kZnSSizeTypeInfo, -k2p53 - 2, false},
      {&kZnSSizeTypeInfo, k2p53, true},        {&kZnSSizeTypeInfo, k2p53 + 2, false},
      {&kZnFloatTypeInfo, 1e300, true},        {&kZnFloatTypeInfo, -1e300, true},
      {&kZnDoubleTypeInfo, 1e300, true},       {&kZnDoubleTypeInfo, -k2p53 * 4, true},
  };
  for (const BoundaryRow& row : rows) {
    SCOPED_TRACE(DescriptionText(*row.type) + " " + std::to_string(row.value));
    Held number(MakeReal(row.value));
    Held value;
    bool exported = ZnForeignValueExport(*row.type, number.get(), value.out());
    // Fatal, so a row with the wrong outcome never reaches the branches below, which rely on value
    // being set or null accordingly.
    ASSERT_EQ(exported, row.exports);
    if (!exported) {
      // A failed export leaves the out parameter null, so there is nothing to release.
      EXPECT_EQ(value.get(), nullptr);
      ZnErrorRef error = nullptr;
      ASSERT_TRUE(ZnErrorCatch(&error));
      // Takes ownership of the caught error, so it is released on the continue path too.
      Held held_error(error);
      EXPECT_EQ(AsciiText(ZnErrorGetMessage(error)),
                "error exporting foreign '" + DescriptionText(*row.type) + "' value: numeric overflow");
      continue;
    }
    ASSERT_EQ(ZnValueGetTypeCode(value.get()), kZnValueTypeCodeForeignValue);
    EXPECT_EQ(ZnValueGetTypeInfo(value.get()), *row.type);
    // Importing gives the number back (floats as their single-precision value).
    const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(*row.type);
    Held imported;
    ASSERT_TRUE(descriptor->import_value(ZnForeignValueGetContentsPtr(value.get()), false, imported.out()));
    // The float rows have no overflow limit: 1e300 is beyond single precision and becomes infinity
    // on IEEE hardware. The expected value goes through the same narrowing, so infinity is
    // compared with infinity.
    double expected = *row.type == kZnFloatTypeInfo ? static_cast<double>(static_cast<float>(row.value)) : row.value;
    EXPECT_EQ(ZnNumberFetchAsReal(imported.get()), expected);
  }
}

TEST_F(ForeignValueTest, ExportTruncatesTowardZero) {
  struct Row {
    ZnTypeInfoRef* type;
    double value;
    int64_t stored;
  };
  // The negative rows tell truncation from flooring: -1.9 must give -1, where floor would give -2,
  // and -7.5 must give -7 rather than -8.
  const Row rows[] = {
      {&kZnIntTypeInfo, -1.9, -1}, {&kZnIntTypeInfo, 2.99, 2},   {&kZnUIntTypeInfo, 3.7, 3},
      {&kZnSizeTypeInfo, 7.5, 7},  {&kZnSSizeTypeInfo, -7.5, -7},
  };
  for (const Row& row : rows) {
    Held number(MakeReal(row.value));
    Held value;
    ASSERT_TRUE(ZnForeignValueExport(*row.type, number.get(), value.out()));
    int64_t stored;
    // Each type is read at its own width and then widened. Reading an int64_t from the 4-byte int
    // or uint contents would run past them.
    if (*row.type == kZnIntTypeInfo) stored = ContentsAs<int32_t>(value.get());
    else if (*row.type == kZnUIntTypeInfo) stored = ContentsAs<uint32_t>(value.get());
    else if (*row.type == kZnSizeTypeInfo) stored = static_cast<int64_t>(ContentsAs<uint64_t>(value.get()));
    else stored = ContentsAs<int64_t>(value.get());
    EXPECT_EQ(stored, row.stored) << row.value;
  }
}

// Unlike 2147483648.0, NaN does not raise the overflow error. The export succeeds and stores
// INT32_MIN, the same contents that exporting -2147483648.0 gives, so the stored int alone cannot
// tell the two apart.
TEST_F(ForeignValueTest, NaNPassesTheIntegerTests) {
  Held nan(MakeReal(std::numeric_limits<double>::quiet_NaN()));
  Held value;
  ASSERT_TRUE(ZnForeignValueExport(kZnIntTypeInfo, nan.get(), value.out()));
  EXPECT_EQ(ContentsAs<int32_t>(value.get()), INT32_MIN);
}

TEST_F(ForeignValueTest, ExportOfANonNumberFails) {
  // A string of digits is still not a number: export does not parse text.
  Held text(MakeString("12"));
  Held value;
  EXPECT_FALSE(ZnForeignValueExport(kZnIntTypeInfo, text.get(), value.out()));
  EXPECT_EQ(TakePendingErrorMessage(), "error exporting foreign '<type: __builtin__.int>' value: value is not a number");
}

TEST_F(ForeignValueTest, ExportToPointerFails) {
  Held value;
  // Even the null value is refused, because the pointer type has no export_value callback at all.
  EXPECT_FALSE(ZnForeignValueExport(kZnPointerTypeInfo, kZnNull, value.out()));
  EXPECT_EQ(TakePendingErrorMessage(), "error exporting foreign '<type: __builtin__.pointer>' value: no export conversion");
}

TEST_F(ForeignValueTest, BoolExportAndImport) {
  Held true_text(MakeString("true"));
  struct Row {
    ZnValueRef value;
    uint8_t byte;
  };
  // Only kZnTrue gives 1. The other values are not errors but export as 0, including the string
  // "true" and the number one, so this conversion is not a truthiness test. The rows borrow
  // true_text, which has to outlive the loop.
  const Row rows[] = {{kZnTrue, 1}, {kZnFalse, 0}, {true_text.get(), 0}, {kZnOne, 0}, {kZnNull, 0}};
  for (const Row& row : rows) {
    Held value;
    ASSERT_TRUE(ZnForeignValueExport(kZnBoolTypeInfo, row.value, value.out()));
    EXPECT_EQ(ContentsAs<uint8_t>(value.get()), row.byte) << DescriptionText(row.value);
  }
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(kZnBoolTypeInfo);
  // 2 rather than 1, to show that import accepts a nonzero byte other than 1 as true. The result
  // is compared by pointer with the kZnTrue constant.
  uint8_t byte = 2;
  Held imported;
  ASSERT_TRUE(descriptor->import_value(&byte, false, imported.out()));
  EXPECT_EQ(imported.get(), kZnTrue);
  byte = 0;
  Held imported_false;
  ASSERT_TRUE(descriptor->import_value(&byte, false, imported_false.out()));
  EXPECT_EQ(imported_false.get(), kZnFalse);
}

TEST_F(ForeignValueTest, ExportReleasesWhenAsked) {
  ZnNumberRef number = MakeReal(12.0);
  // The number now has two references, one from MakeReal and one from here. Passing true to
  // export_value gives up one of them, leaving the count of 1 checked below; without the second
  // reference the number could not be inspected after the call.
  ZnValueRetain(number);
  int32_t contents = 0;
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(kZnIntTypeInfo);
  ASSERT_TRUE(descriptor->export_value(number, true, &contents));
  EXPECT_EQ(contents, 12);
  EXPECT_EQ(ZnValueGetRetainCount(number), 1u);
  ZnValueRelease(number);
}

TEST_F(ForeignValueTest, Descriptions) {
  int32_t five = 5;
  // Above INT32_MAX, so a description that treated the bits as signed would print -294967296.
  uint32_t big = 4000000000u;
  float quarter = 0.25f;
  double third = 1.0 / 3.0;
  uint8_t yes = 1;
  uint64_t size = 42;
  int64_t ssize = -42;
  // The contents of a foreign pointer are the pointer itself, so its row passes &pointer, and the
  // text must show the address of five, not that of the variable pointer.
  void* pointer = &five;
  char expected_pointer[64];
  // Built at run time because both the address and the way %p prints it vary.
  std::snprintf(expected_pointer, sizeof expected_pointer, "<foreign pointer %p>", pointer);
  struct Row {
    ZnTypeInfoRef type;
    const void* contents;
    std::string text;
  };
  const Row rows[] = {
      {kZnIntTypeInfo, &five, "<foreign integer 5>"},
      {kZnUIntTypeInfo, &big, "<foreign unsigned integer 4000000000>"},
      {kZnFloatTypeInfo, &quarter, "<foreign float 0.25>"},
      {kZnDoubleTypeInfo, &third, "<foreign double 0.333333>"},
      {kZnBoolTypeInfo, &yes, "<foreign true>"},
      {kZnSizeTypeInfo, &size, "<foreign size 42>"},
      {kZnSSizeTypeInfo, &ssize, "<foreign ssize -42>"},
      {kZnPointerTypeInfo, &pointer, expected_pointer},
  };
  for (const Row& row : rows) {
    Held value;
    ASSERT_TRUE(ZnForeignValueCreate(row.type, row.contents, value.out()));
    EXPECT_EQ(DescriptionText(value.get()), row.text);
  }
}

TEST_F(ForeignValueTest, EqualityAndHash) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  double one = 1.0;
  Held nan_a, nan_b, one_a, one_b;
  ASSERT_TRUE(ZnForeignValueCreate(kZnDoubleTypeInfo, &nan, nan_a.out()));
  ASSERT_TRUE(ZnForeignValueCreate(kZnDoubleTypeInfo, &nan, nan_b.out()));
  ASSERT_TRUE(ZnForeignValueCreate(kZnDoubleTypeInfo, &one, one_a.out()));
  ASSERT_TRUE(ZnForeignValueCreate(kZnDoubleTypeInfo, &one, one_b.out()));
  // Both cells hold the same bits, so this shows that doubles are compared as numbers, where NaN
  // equals nothing, and not byte by byte.
  EXPECT_FALSE(ZnValueIsEqualTo(nan_a.get(), nan_b.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(one_a.get(), one_b.get()));
  // Equal values must hash alike.
  EXPECT_EQ(ZnValueHash(one_a.get()), ZnValueHash(one_b.get()));
  EXPECT_EQ(ZnValueHash(one_a.get()), ZnHashDouble(1.0));

  // The same bits under another type are not equal.
  int64_t bits;
  std::memcpy(&bits, &one, sizeof bits);
  Held other;
  ASSERT_TRUE(ZnForeignValueCreate(kZnSSizeTypeInfo, &bits, other.out()));
  EXPECT_FALSE(ZnValueIsEqualTo(one_a.get(), other.get()));

  uint8_t byte = 7;
  Held boolean;
  ASSERT_TRUE(ZnForeignValueCreate(kZnBoolTypeInfo, &byte, boolean.out()));
  // The hash is the stored byte as it is, 7, not a value normalized to 1.
  EXPECT_EQ(ZnValueHash(boolean.get()), 7u);
  int32_t minus = -3;
  Held integer;
  ASSERT_TRUE(ZnForeignValueCreate(kZnIntTypeInfo, &minus, integer.out()));
  EXPECT_EQ(ZnValueHash(integer.get()), ZnHashInteger(-3));
}

TEST_F(ForeignValueTest, PointerFromNullPointerHoldsNull) {
  // Create receives the address of this variable, not a null contents pointer; the null is the
  // value being stored.
  void* null_pointer = nullptr;
  Held value;
  ASSERT_TRUE(ZnForeignValueCreate(kZnPointerTypeInfo, &null_pointer, value.out()));
  EXPECT_EQ(ContentsAs<void*>(value.get()), nullptr);
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(kZnPointerTypeInfo);
  // Starts as true so that the check proves the callback wrote false. The callback's return value
  // reports success, while the answer comes back through the out parameter.
  bool defined = true;
  ASSERT_TRUE(descriptor->defined(ZnForeignValueGetContentsPtr(value.get()), &defined));
  EXPECT_FALSE(defined);
  // Any non-null address will do: the slot has to start non-null for the test to see initialize
  // clear it.
  void* slot = &defined;
  ASSERT_TRUE(descriptor->initialize(&slot));
  EXPECT_EQ(slot, nullptr);
}

TEST_F(ForeignValueTest, UnsignedImportsBeyondIntegers) {
  // All 32 bits are set, so an import through a signed int would give -1 instead of 4294967295.
  uint32_t big = 4294967295u;
  Held number;
  ASSERT_TRUE(ZnForeignTypeInfoGetDescriptor(kZnUIntTypeInfo)->import_value(&big, false, number.out()));
  EXPECT_EQ(ZnNumberFetchAsReal(number.get()), 4294967295.0);
  // 2^40 does not fit in 32 bits, so a narrowing import would lose it entirely and give 0.
  uint64_t size = 1ull << 40;
  Held size_number;
  ASSERT_TRUE(ZnForeignTypeInfoGetDescriptor(kZnSizeTypeInfo)->import_value(&size, false, size_number.out()));
  EXPECT_EQ(ZnNumberFetchAsReal(size_number.get()), 1099511627776.0);
  int64_t small = -7;
  Held small_number;
  ASSERT_TRUE(ZnForeignTypeInfoGetDescriptor(kZnSSizeTypeInfo)->import_value(&small, false, small_number.out()));
  // A small ssize comes back as an integer number, which is what allows the integer fetch on the
  // next line.
  EXPECT_TRUE(ZnNumberIsInteger(small_number.get()));
  EXPECT_EQ(ZnNumberFetchAsInteger(small_number.get()), -7);
}

// A foreign type of two words with counting callbacks and no describe.
struct Pair {
  int32_t left;
  int32_t right;
};
// The callbacks receive only contents pointers, so they report through these globals. SetUp resets
// them before each test.
int g_finalized = 0;
int g_moved = 0;
bool g_fail_copy = false;

void PairFinalize(void*) { g_finalized++; }
bool PairCopy(void* from, void* to) {
  // Reports failure without raising an error itself, so the "foreign value copy failed" message
  // seen by the test comes from the create call.
  if (g_fail_copy) return false;
  std::memcpy(to, from, sizeof(Pair));
  return true;
}
bool PairMove(void* from, void* to) {
  g_moved++;
  std::memcpy(to, from, sizeof(Pair));
  // Clearing the source makes the move visible to the caller: a plain copy would leave its fields
  // unchanged.
  std::memset(from, 0, sizeof(Pair));
  return true;
}

class PairTypeTest : public ForeignValueTest {
 protected:
  void SetUp() override {
    g_finalized = g_moved = 0;
    g_fail_copy = false;
    const ZnForeignLayoutCode layout[] = {kZnForeignLayoutCodeSInt32, kZnForeignLayoutCodeSInt32};
    // Zero-initialized, so callbacks not assigned below, such as equal, hash and describe, stay
    // null. The tests of default behaviour depend on that.
    ZnForeignTypeDescriptor descriptor = {};
    descriptor.size = sizeof(Pair);
    descriptor.basetype = kZnNullTypeInfo;
    descriptor.bridgetype = kZnNullTypeInfo;
    descriptor.layout = layout;
    descriptor.layout_size = 2;
    descriptor.finalize = PairFinalize;
    descriptor.copy = PairCopy;
    descriptor.move = PairMove;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
    // type_.
    ASSERT_TRUE(ZnForeignTypeInfoCreate(&descriptor, type_.out()));
  }
  Held type_;
};

TEST_F(PairTypeTest, CreateCopiesAndDestroyFinalizes) {
  Pair pair = {3, -4};
  {
    // The inner scope makes Held drop the only reference before the count after the block is read.
    // That count is 1 for the value's own copy; the local pair is never finalized.
    Held value;
    ASSERT_TRUE(ZnForeignValueCreate(type_.get(), &pair, value.out()));
    EXPECT_EQ(ZnValueGetTypeInfo(value.get()), type_.get());
    Pair held = ContentsAs<Pair>(value.get());
    EXPECT_EQ(held.left, 3);
    EXPECT_EQ(held.right, -4);
    EXPECT_EQ(g_finalized, 0);
    // No describe callback: the address.
    char expected[64];
    // The fallback text shows the address of the value object, not of its contents.
    std::snprintf(expected, sizeof expected, "<foreign: %p>", static_cast<void*>(value.get()));
    EXPECT_EQ(DescriptionText(value.get()), expected);
  }
  EXPECT_EQ(g_finalized, 1);
}

TEST_F(PairTypeTest, CreateAndReleaseMovesTheContents) {
  Pair pair = {5, 6};
  Held value;
  ASSERT_TRUE(ZnForeignValueCreateAndRelease(type_.get(), &pair, value.out()));
  EXPECT_EQ(g_moved, 1);
  // The zero is PairMove's doing: the caller's pair has been emptied, and the contents now live in
  // the value.
  EXPECT_EQ(pair.left, 0);
  EXPECT_EQ(ContentsAs<Pair>(value.get()).right, 6);
}

TEST_F(PairTypeTest, FailedCopyFreesTheCellWithoutFinalizing) {
  g_fail_copy = true;
  Pair pair = {1, 2};
  Held value;
  EXPECT_FALSE(ZnForeignValueCreate(type_.get(), &pair, value.out()));
  EXPECT_EQ(value.get(), nullptr);
  // The contents were never successfully built, so running the finalizer on them would be wrong.
  // The count would be 1 if the failure path went through normal destruction.
  EXPECT_EQ(g_finalized, 0);
  EXPECT_EQ(TakePendingErrorMessage(), "foreign value copy failed");
}

TEST_F(PairTypeTest, ContentsWithoutEqualCallbackAreUnequal) {
  Pair pair = {1, 2};
  Held a, b;
  ASSERT_TRUE(ZnForeignValueCreate(type_.get(), &pair, a.out()));
  ASSERT_TRUE(ZnForeignValueCreate(type_.get(), &pair, b.out()));
  // A value equals itself even without an equal callback, while two values both holding {1, 2} do
  // not equal each other: the bytes are not compared as a fallback.
  EXPECT_TRUE(ZnValueIsEqualTo(a.get(), a.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(a.get(), b.get()));
  // Without a hash callback the hash is the constant 0, so such values all collide in a hash
  // table.
  EXPECT_EQ(ZnValueHash(a.get()), 0u);
}

TEST_F(ForeignValueTest, NonForeignAndUnboundTypesAreRefused) {
  int32_t contents = 0;
  Held value;
  EXPECT_FALSE(ZnForeignValueCreate(kZnStringTypeInfo, &contents, value.out()));
  // Taking the message also clears the pending error, so the second refusal below starts clean and
  // is matched by its own text.
  EXPECT_EQ(TakePendingErrorMessage(), "typeinfo is not a foreign type");
  Held name(MakeName("test.foreign.unbound"));
  Held named;
  // Creating a named type succeeds for a name that has no type bound to it; the refusal comes only
  // when the type is used to create a value.
  ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
  EXPECT_FALSE(ZnForeignValueCreate(named.get(), &contents, value.out()));
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.foreign.unbound");
}

}  // namespace
