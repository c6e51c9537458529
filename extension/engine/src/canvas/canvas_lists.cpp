// Numbers taken from lists: a list fits when it has one of the lengths a
// rule accepts and every element is a number; each number is read as a
// double and kept as a 32-bit float (or rounded to an integer).
#include <cmath>
#include <limits>

#include "extension/canvas_values.h"
#include "foundation/foundation.h"

namespace {

// Size of the callers' number arrays: the longest list taken here is the matrix, with six entries.
// A rule that accepts a longer list needs this raised first, because ReadNumbers refuses a count
// above it.
constexpr uint32_t kMostNumbers = 6;

// The list's numbers when its length lies in min .. max.
bool ReadNumbers(ZnValueRef list, uint32_t min, uint32_t max, double* r_numbers, uint32_t* r_count) {
  // ReadNumbers throws nothing itself, so that each caller can throw the error for its own kind of
  // list.
  if (list == nullptr || ZnValueGetTypeCode(list) != kZnValueTypeCodeProperList) return false;
  uint32_t count = ZnProperListGetLength(list);
  // The last test keeps the writes below inside the callers' arrays whatever max is passed.
  if (count < min || count > max || count > kMostNumbers) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(list, i);
    // One element that is not a number rejects the whole list. By then earlier entries of
    // r_numbers may be written, but r_count is not, so callers use neither after a false result.
    if (element == nullptr || ZnValueGetTypeInfo(element) != kZnNumberTypeInfo) return false;
    r_numbers[i] = ZnNumberFetchAsReal(element);
  }
  *r_count = count;
  return true;
}

// Shared by the rules for points, translations, skews and radii, which differ only in the error
// thrown. Both outputs stay untouched when the list does not fit.
bool ReadPair(ZnValueRef list, ZnTypeInfoRef error, float* r_x, float* r_y) {
  double numbers[kMostNumbers];
  uint32_t count = 0;
  if (!ReadNumbers(list, 2, 2, numbers, &count)) return ZnCanvasThrowError(error);
  *r_x = static_cast<float>(numbers[0]);
  *r_y = static_cast<float>(numbers[1]);
  return true;
}

// To the nearest integer, halves away from zero, held to the 32-bit range.
int32_t RoundToInteger(double number) {
  double rounded = std::round(number);
  // Tested before the range, because NaN fails both comparisons below and would reach the integer
  // cast, which is undefined for it.
  if (std::isnan(rounded)) return 0;
  // Both limits are exact as doubles, so whatever passes these two tests fits the cast: 3e9 gives
  // 2147483647, and 2.5 rounds to 3.
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

}  // namespace

bool ZnCanvasRectangleFromList(ZnValueRef list, ZnGRectangle* r_rectangle) {
  double numbers[kMostNumbers];
  uint32_t count = 0;
  if (!ReadNumbers(list, 4, 4, numbers, &count)) return ZnCanvasThrowError(kZnCanvasRectangleListFormatErrorTypeInfo);
  // The list holds edges while the rectangle holds an origin and a size: 10, 20, 110, 70 becomes x
  // 10, y 20, width 100, height 50. Edges in reverse order give a negative size, which is kept.
  float left = static_cast<float>(numbers[0]);
  float top = static_cast<float>(numbers[1]);
  float right = static_cast<float>(numbers[2]);
  float bottom = static_cast<float>(numbers[3]);
  *r_rectangle = {left, top, right - left, bottom - top};
  return true;
}

bool ZnCanvasPointFromList(ZnValueRef list, ZnGPoint* r_point) {
  return ReadPair(list, kZnCanvasPointListFormatErrorTypeInfo, &r_point->x, &r_point->y);
}

bool ZnCanvasColorFromList(ZnValueRef list, ZnCanvasColor* r_color) {
  double numbers[kMostNumbers];
  uint32_t count = 0;
  // Three numbers are an opaque colour, as alpha then becomes 1; a fourth number is the alpha.
  // Components are not held to any range here.
  if (!ReadNumbers(list, 3, 4, numbers, &count)) return ZnCanvasThrowError(kZnCanvasColorListFormatErrorTypeInfo);
  *r_color = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1]), static_cast<float>(numbers[2]),
              count == 4 ? static_cast<float>(numbers[3]) : 1.0f};
  return true;
}

bool ZnCanvasScaleFromList(ZnValueRef list, float* r_x, float* r_y) {
  double numbers[kMostNumbers];
  uint32_t count = 0;
  // A single number serves both axes, since the y factor is read from the last entry: the list 2
  // gives 2 and 2, the list 2, 3 gives 2 and 3.
  if (!ReadNumbers(list, 1, 2, numbers, &count)) return ZnCanvasThrowError(kZnCanvasScaleListFormatErrorTypeInfo);
  *r_x = static_cast<float>(numbers[0]);
  *r_y = static_cast<float>(numbers[count - 1]);
  return true;
}

bool ZnCanvasTranslationFromList(ZnValueRef list, float* r_x, float* r_y) {
  return ReadPair(list, kZnCanvasTranslationListFormatErrorTypeInfo, r_x, r_y);
}

bool ZnCanvasSkewFromList(ZnValueRef list, float* r_x, float* r_y) {
  return ReadPair(list, kZnCanvasSkewListFormatErrorTypeInfo, r_x, r_y);
}

bool ZnCanvasRadiiFromList(ZnValueRef list, float* r_x, float* r_y) {
  return ReadPair(list, kZnCanvasRadiiListFormatErrorTypeInfo, r_x, r_y);
}

bool ZnCanvasMatrixFromList(ZnValueRef list, ZnGAffineTransform* r_transform) {
  double n[kMostNumbers];
  uint32_t count = 0;
  // The six numbers fill the transform's fields in list order.
  if (!ReadNumbers(list, 6, 6, n, &count)) return ZnCanvasThrowError(kZnCanvasTransformMatrixListFormatErrorTypeInfo);
  *r_transform = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                  static_cast<float>(n[3]), static_cast<float>(n[4]), static_cast<float>(n[5])};
  return true;
}

bool ZnCanvasImageSizeFromList(ZnValueRef list, int32_t* r_width, int32_t* r_height) {
  double numbers[kMostNumbers];
  uint32_t count = 0;
  // Rounding never fails, so 99.5 gives 100 and a negative size passes through;
  // ZnCanvasImageMakeWithPixels does the range check.
  if (!ReadNumbers(list, 2, 2, numbers, &count)) return ZnCanvasThrowError(kZnCanvasImageSizeListFormatErrorTypeInfo);
  *r_width = RoundToInteger(numbers[0]);
  *r_height = RoundToInteger(numbers[1]);
  return true;
}

bool ZnCanvasListFromFloats(const float* values, uint32_t count, ZnValueRef* r_list) {
  ZnValueRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return false;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnValueRef number = nullptr;
    // The number is released after the push whether or not it succeeded, as this reference belongs
    // to the loop. A failure ends the loop through ok.
    ok = ZnNumberCreateWithReal(values[i], &number) && ZnProperListPushElementOntoBack(list, number);
    ZnValueRelease(number);
  }
  // On success the mutable list is consumed and r_list receives the copy; on any failure it is
  // still owned here and released below, with r_list untouched.
  if (ok && ZnProperListCopyAndRelease(list, r_list)) return true;
  ZnValueRelease(list);
  return false;
}
