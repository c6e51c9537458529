// Number values: a signed 32-bit integer or a double in one cell, with the
// fetch conversions, comparison and the value-core operations.
#include <cmath>
#include <cstdio>

#include "foundation/error.h"
#include "foundation/string.h"
#include "number_private.h"

// Keeps a number as either a 32-bit integer or a double in one cell, with a flag telling which
// field is valid. Creation sets the flag and then the field, and readers test the flag before
// choosing one. Hashing, equality and comparison work across both forms, so 3 and 3.0 are the same
// key. The three shared constants exist between initialisation and finalisation.
ZnNumberRef kZnZero = nullptr;
ZnNumberRef kZnOne = nullptr;
ZnNumberRef kZnMinusOne = nullptr;

namespace {

inline bool ZnNumberCellIsReal(const ZnNumberCell* cell) { return (cell->flags & kZnNumberFlagReal) != 0; }

inline double ZnNumberCellAsReal(const ZnNumberCell* cell) {
  return ZnNumberCellIsReal(cell) ? cell->real : static_cast<double>(cell->integer);
}

// The low 32 bits of the truncation of x to a 64-bit integer. Values outside
// the 64-bit range (and NaN) have no defined conversion in C++; they give 0.
uint32_t ZnLow32OfTruncation(double x) {
  // Written as a negated range test so that NaN, which fails both comparisons, is caught as well.
  // The excluded -2^63 has zero low bits anyway.
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  // The value wraps modulo 2^32: 4294967301.0 gives 5 and -1.0 gives 0xFFFFFFFF.
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

// Equal numbers must hash alike whichever form they have, so both functions called here have to
// change together.
uint32_t ZnNumberHashOp(ZnValueRef value) {
  const ZnNumberCell* cell = ZnNumberCellOf(value);
  return ZnNumberCellIsReal(cell) ? ZnHashDouble(cell->real) : ZnHashInteger(cell->integer);
}

bool ZnNumberEqualOp(ZnValueRef left, ZnValueRef right) { return ZnNumberCompareTo(left, right) == 0; }

bool ZnNumberDescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  const ZnNumberCell* cell = ZnNumberCellOf(value);
  if (!ZnNumberCellIsReal(cell)) return ZnStringFormat(r_description, "%d", cell->integer);
  return ZnStringFormat(r_description, "%lf", cell->real);
}

constexpr ZnValueTypeOps kZnNumberTypeOps = {
    nullptr, ZnNumberHashOp, ZnNumberEqualOp, ZnNumberDescribeOp, nullptr, nullptr, nullptr,
};

// The value field is not set here; the caller must store the one that matches flags before the
// number is used.
bool ZnNumberCreate(uint32_t flags, ZnNumberRef* r_number, ZnNumberCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeNumber, sizeof(ZnNumberCell), &cell)) return false;
  cell->flags |= flags;
  *r_number = cell;
  *r_cell = ZnNumberCellOf(cell);
  return true;
}

}  // namespace

bool ZnNumberCreateWithInteger(int32_t value, ZnNumberRef* r_number) {
  ZnNumberCell* cell;
  if (!ZnNumberCreate(0, r_number, &cell)) return false;
  cell->integer = value;
  return true;
}

bool ZnNumberCreateWithReal(double value, ZnNumberRef* r_number) {
  ZnNumberCell* cell;
  if (!ZnNumberCreate(kZnNumberFlagReal, r_number, &cell)) return false;
  cell->real = value;
  return true;
}

// Values from 2147483648 up do not fit the signed integer form and become reals, which hold every
// 32-bit integer exactly.
bool ZnNumberCreateWithUnsignedInteger(uint32_t value, ZnNumberRef* r_number) {
  if (value < 0x80000000u) return ZnNumberCreateWithInteger(static_cast<int32_t>(value), r_number);
  return ZnNumberCreateWithReal(static_cast<double>(value), r_number);
}

// Changes the value in place only for a sole holder of a cell that is not interned, since anyone
// else sharing it would see the number change. False means nothing was altered and the caller
// needs a new number.
bool ZnNumberChangeToReal(ZnNumberRef number, double real) {
  ZnNumberCell* cell = ZnNumberCellOf(number);
  if (cell->references != 1 || (cell->flags & kZnValueFlagInterned) != 0) return false;
  cell->flags |= kZnNumberFlagReal;
  cell->real = real;
  return true;
}

bool ZnNumberIsInteger(ZnNumberRef number) { return !ZnNumberCellIsReal(ZnNumberCellOf(number)); }

bool ZnNumberIsReal(ZnNumberRef number) { return ZnNumberCellIsReal(ZnNumberCellOf(number)); }

double ZnNumberFetchAsReal(ZnNumberRef number) { return ZnNumberCellAsReal(ZnNumberCellOf(number)); }

int32_t ZnNumberFetchAsInteger(ZnNumberRef number) {
  const ZnNumberCell* cell = ZnNumberCellOf(number);
  if (!ZnNumberCellIsReal(cell)) return cell->integer;
  double x = cell->real;
  // Adding half away from zero before truncation rounds 2.5 to 3 and -2.5 to -3. Results beyond 32
  // bits wrap: 2147483648.0 becomes -2147483648.
  return static_cast<int32_t>(ZnLow32OfTruncation(x < 0 ? x - 0.5 : x + 0.5));
}

uint32_t ZnNumberFetchAsUnsignedInteger(ZnNumberRef number) {
  const ZnNumberCell* cell = ZnNumberCellOf(number);
  if (!ZnNumberCellIsReal(cell)) return cell->integer < 0 ? 0 : static_cast<uint32_t>(cell->integer);
  double x = cell->real;
  // Catches NaN along with negative reals, which clamp to 0 just as negative integers do. Large
  // values still wrap, so 4294967296.0 gives 0.
  if (!(x >= 0)) return 0;
  return ZnLow32OfTruncation(x + 0.5);
}

int ZnNumberCompareTo(ZnNumberRef left, ZnNumberRef right) {
  const ZnNumberCell* a = ZnNumberCellOf(left);
  const ZnNumberCell* b = ZnNumberCellOf(right);
  if (!ZnNumberCellIsReal(a) && !ZnNumberCellIsReal(b)) {
    // Comparing rather than subtracting avoids overflow for operands far apart.
    return a->integer < b->integer ? -1 : (a->integer > b->integer ? 1 : 0);
  }
  double x = ZnNumberCellAsReal(a);
  double y = ZnNumberCellAsReal(b);
  // NaN is neither smaller nor larger, so it compares equal.
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

bool ZnNumbersInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeNumber, &kZnNumberTypeOps);
  if (!ZnNumberCreateWithInteger(0, &kZnZero) || !ZnNumberCreateWithInteger(1, &kZnOne) ||
      !ZnNumberCreateWithInteger(-1, &kZnMinusOne)) {
    // Releases whichever constants were already made; those not reached are still null.
    ZnNumbersFinalize();
    return false;
  }
  return true;
}

void ZnNumbersFinalize() {
  ZnValueRelease(kZnMinusOne);
  ZnValueRelease(kZnOne);
  ZnValueRelease(kZnZero);
  // Clearing the pointers keeps a second finalisation from releasing the same cells again.
  kZnMinusOne = kZnOne = kZnZero = nullptr;
}
