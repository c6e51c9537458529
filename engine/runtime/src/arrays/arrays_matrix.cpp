// Arrays as matrices: index-list keys, extents, and the matrix record that
// transpose and multiply work on.
#include "runtime/arrays_matrix.h"

#include <cmath>
#include <cstdio>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// Reads array keys such as "2,3" as index lists and builds extents, transposition and matrix
// multiplication on them. Keys are parsed into indices, the indices give the lowest and highest
// value per dimension, and a two-dimensional array whose count fills that rectangle gets a shape.
// Transposing only rewrites keys, while multiplying first loads both arrays into blocks of
// doubles. The dot product stands apart: it pairs elements by key, whatever the keys look like.
// This limit sizes the index buffers on the stack.
constexpr uint32_t kMaximumIndices = 32;

// The indices of a key such as "2,3": false when the key is not an index
// list (or has more indices than anyone uses).
bool ReadIndexList(ZnNameRef key, int32_t* r_indices, uint32_t* r_count) {
  ZnStringRef text = ZnNameGetString(key);
  ZnRange* parts = nullptr;
  uint32_t count = 0;
  if (ZnStringGetLength(text) == 0 || !ZnStringBreakIntoChunks(text, ',', kZnStringOptionExact, &parts, &count)) {
    ZnExecDropPendingError();
    return false;
  }
  // Checked before the loop, since the caller's buffer has room for no more than this many
  // indices.
  bool ok = count <= kMaximumIndices;
  for (uint32_t i = 0; i < count && ok; ++i) {
    ZnStringRef part = nullptr;
    double number = 0;
    // The range test has to come before the cast below, because converting a double outside the
    // int32_t range is undefined in C++.
    ok = ZnStringCopySubstring(text, parts[i].start, parts[i].count, &part) &&
         ZnTypeConvertStringToReal(part, &number, false) && number >= INT32_MIN && number <= INT32_MAX;
    ZnValueRelease(part);
    if (ok) r_indices[i] = static_cast<int32_t>(number);
  }
  ZnMemoryDeallocate(parts);
  // A key that is no index list is an ordinary answer here, so an error left by a failed
  // conversion must not stay pending.
  ZnExecDropPendingError();
  *r_count = count;
  return ok;
}

// The lowest and highest index of each dimension; only the first `dimensions` slots are filled.
struct Extents {
  uint32_t dimensions = 0;
  int32_t low[kMaximumIndices];
  int32_t high[kMaximumIndices];
};

// False when the array has no extents (see ZnArraysEvalExtents).
bool FindExtents(ZnArrayRef array, Extents* r_extents) {
  if (ZnArrayGetCount(array) == 0) return false;
  Extents extents;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  bool first = true;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    int32_t indices[kMaximumIndices];
    uint32_t count = 0;
    if (!ReadIndexList(key, indices, &count)) return false;
    // The first key fixes the number of indices and seeds both bounds; later keys must have as
    // many and can only widen them. Keys "1,2" and "3,0" give 1 to 3 and 0 to 2.
    if (first) {
      extents.dimensions = count;
      for (uint32_t i = 0; i < count; ++i) extents.low[i] = extents.high[i] = indices[i];
      first = false;
      continue;
    }
    if (count != extents.dimensions) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if (indices[i] < extents.low[i]) extents.low[i] = indices[i];
      if (indices[i] > extents.high[i]) extents.high[i] = indices[i];
    }
  }
  *r_extents = extents;
  return true;
}

bool MakeKey(int32_t row, int32_t column, ZnNameRef* r_key) {
  // The longest key, two times -2147483648 with a comma, takes 23 characters and the terminator,
  // so it fits.
  char text[32];
  int length = std::snprintf(text, sizeof text, "%d,%d", row, column);
  return ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(length), r_key);
}

// The rectangle of a two-index array whose element count fills it.
struct Shape {
  uint32_t rows = 0;
  int32_t first_row = 0;
  uint32_t columns = 0;
  int32_t first_column = 0;
};

bool FindShape(ZnArrayRef array, Shape* r_shape) {
  Extents extents;
  if (!FindExtents(array, &extents) || extents.dimensions != 2) return false;
  // Widened before subtracting, because the span of two int32_t values can reach 4294967296, which
  // 32 bits cannot hold.
  uint64_t rows = static_cast<uint64_t>(static_cast<int64_t>(extents.high[0]) - extents.low[0] + 1);
  uint64_t columns = static_cast<uint64_t>(static_cast<int64_t>(extents.high[1]) - extents.low[1] + 1);
  // Keys "1,1", "1,2", "2,1" and "2,2" span 2 * 2 = 4 cells and match a count of 4; with one of
  // them missing, 3 is not 4 and there is no shape. Passing this also bounds both sizes by the
  // count, so the casts below lose nothing.
  if (rows * columns != ZnArrayGetCount(array)) return false;
  *r_shape = {static_cast<uint32_t>(rows), extents.low[0], static_cast<uint32_t>(columns), extents.low[1]};
  return true;
}

// A matrix of numbers in row order.
class Matrix {
 public:
  Matrix() = default;
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;
  ~Matrix() { ZnMemoryDeallocate(values_); }

  // False when the array is not a full rectangle of numbers (or memory
  // runs out, error pending).
  bool Read(ZnExecContext& context, ZnArrayRef array) {
    // The shape must be found first, as Allocate takes its size from it.
    if (!FindShape(array, &shape_) || !Allocate()) return false;
    for (uint32_t r = 0; r < shape_.rows; ++r) {
      for (uint32_t c = 0; c < shape_.columns; ++c) {
        ZnNameRef key = nullptr;
        ZnValueRef element = nullptr;
        // Each cell is fetched under a key rebuilt from its numbers, so the spelling has to be the
        // plain one: an element stored under "01,1" counts towards the shape but is not found as
        // "1,1", and the read fails.
        bool ok = MakeKey(shape_.first_row + static_cast<int32_t>(r), shape_.first_column + static_cast<int32_t>(c),
                          &key) &&
                  ZnArrayFetchValue(array, true, key, &element) &&
                  ZnExecConvertToReal(context, element, &values_[r * shape_.columns + c]);
        ZnValueRelease(key);
        if (!ok) return false;
      }
    }
    return true;
  }
  const Shape& shape() const { return shape_; }
  // Row order: in a matrix of 3 columns, row 1 and column 2 (both from 0) lie at 1 * 3 + 2 = 5.
  double At(uint32_t row, uint32_t column) const { return values_[row * shape_.columns + column]; }

 private:
  bool Allocate() {
    void* block = nullptr;
    uint64_t bytes = uint64_t{shape_.rows} * shape_.columns * sizeof(double);
    if (!ZnMemoryAllocate(static_cast<size_t>(bytes), &block)) return false;
    values_ = static_cast<double*>(block);
    return true;
  }

  Shape shape_;
  double* values_ = nullptr;
};

// Hands the finished array over as an immutable value.
bool Deliver(ZnExecContext& context, ZnArrayRef array, ZnArrayRef* r_result) {
  ZnArrayRef result = nullptr;
  if (!ZnArrayCopyAndRelease(array, &result)) {
    // Deliver takes over the array in either outcome, so callers must not release it after a
    // failure.
    ZnValueRelease(array);
    context.status = kZnExecStatusError;
    return false;
  }
  *r_result = result;
  return true;
}

}  // namespace

void ZnArraysEvalExtents(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_extents) {
  Extents extents;
  // Having no extents is not an error: the context's status stays untouched.
  if (!FindExtents(array, &extents)) {
    *r_extents = ZnValueRetain(kZnEmptyString);
    return;
  }
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) {
    context.status = kZnExecStatusError;
    return;
  }
  for (uint32_t i = 0; i < extents.dimensions; ++i) {
    if (!ZnListAppendFormat(list, "%d,%d", extents.low[i], extents.high[i])) {
      ZnValueRelease(list);
      context.status = kZnExecStatusError;
      return;
    }
  }
  if (!ZnListCopyAsStringAndRelease(list, r_extents)) context.status = kZnExecStatusError;
}

void ZnArraysEvalTransposeMatrix(ZnExecContext& context, ZnArrayRef array, ZnArrayRef* r_transposed) {
  Shape shape;
  if (!FindShape(array, &shape)) {
    ZnRuntimeThrow(context, 601);
    return;
  }
  ZnArrayRef transposed = nullptr;
  if (!ZnArrayCreateMutable(&transposed)) {
    context.status = kZnExecStatusError;
    return;
  }
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    int32_t indices[kMaximumIndices];
    uint32_t count = 0;
    ZnNameRef swapped = nullptr;
    // The element under "2,3" is stored under "3,2". FindShape has already accepted only keys of
    // two indices, so both slots are filled here. Elements are stored without conversion, so they
    // need not be numbers.
    bool ok = ReadIndexList(key, indices, &count) && MakeKey(indices[1], indices[0], &swapped) &&
              ZnArrayStoreValue(transposed, true, swapped, element);
    ZnValueRelease(swapped);
    if (!ok) {
      ZnValueRelease(transposed);
      context.status = kZnExecStatusError;
      return;
    }
  }
  Deliver(context, transposed, r_transposed);
}

void ZnArraysEvalMatrixMultiply(ZnExecContext& context, ZnArrayRef first, ZnArrayRef second,
                                ZnArrayRef* r_product) {
  // Handled ahead of Read, which refuses an empty array; if just one of the two is empty, the
  // error below is thrown.
  if (ZnArrayGetCount(first) == 0 && ZnArrayGetCount(second) == 0) {
    *r_product = ZnValueRetain(kZnEmptyArray);
    return;
  }
  Matrix left, right;
  // The shapes are compared only after both reads succeed. Besides the usual rule that the left
  // columns equal the right rows, both arrays must start at the same row and column index.
  if (!left.Read(context, first) || !right.Read(context, second) ||
      left.shape().columns != right.shape().rows || left.shape().first_row != right.shape().first_row ||
      left.shape().first_column != right.shape().first_column) {
    // Read may have left an error pending; it is dropped so that the one thrown here takes its
    // place.
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, 305);
    return;
  }
  ZnArrayRef product = nullptr;
  if (!ZnArrayCreateMutable(&product)) {
    context.status = kZnExecStatusError;
    return;
  }
  const Shape& shape = left.shape();
  for (uint32_t r = 0; r < shape.rows; ++r) {
    for (uint32_t c = 0; c < right.shape().columns; ++c) {
      double sum = 0;
      // The loops count from 0, and the left matrix's first indices are added back only for the
      // key. A left row of 1, 2 and a right column of 3, 4 give 1 * 3 + 2 * 4 = 11.
      for (uint32_t k = 0; k < shape.columns; ++k) sum += left.At(r, k) * right.At(k, c);
      ZnNameRef key = nullptr;
      ZnNumberRef number = nullptr;
      bool ok = MakeKey(shape.first_row + static_cast<int32_t>(r), shape.first_column + static_cast<int32_t>(c),
                        &key) &&
                ZnNumberCreateWithReal(sum, &number) && ZnArrayStoreValue(product, true, key, number);
      ZnValueRelease(key);
      ZnValueRelease(number);
      if (!ok) {
        ZnValueRelease(product);
        context.status = kZnExecStatusError;
        return;
      }
    }
  }
  Deliver(context, product, r_product);
}

void ZnArraysEvalVectorDotProduct(ZnExecContext& context, ZnArrayRef first, ZnArrayRef second, double* r_product) {
  bool case_sensitive = ZnExecContextIsCaseSensitive(context);
  double sum = 0;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  // Only the first array is walked: each of its keys must exist in the second, while extra keys
  // there have no effect. If the first is empty, the result is 0.
  while (ZnArrayIterate(first, &position, &key, &element)) {
    ZnValueRef other = nullptr;
    double x, y;
    // The order matters: `other` is set by the fetch before it is converted. A missing key and a
    // value that is no number end in the same error, and the result is not written.
    if (!ZnExecConvertToReal(context, element, &x) || !ZnArrayFetchValue(second, case_sensitive, key, &other) ||
        !ZnExecConvertToReal(context, other, &y)) {
      ZnExecDropPendingError();
      ZnRuntimeThrow(context, 891);
      return;
    }
    sum += x * y;
  }
  *r_product = sum;
}
