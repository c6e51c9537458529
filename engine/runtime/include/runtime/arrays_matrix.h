// The numeric matrix view of arrays in the Arrays module: extents,
// transpose, matrix multiplication and the dot product of two vectors.
//
// A matrix is an array whose keys are exactly the row-and-column keys
// "%d,%d" (row first) of a full rectangle of indices; its first row and
// column indices may be any integers.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// One line per index position, "smallest,largest" over all keys, lines
// separated by line feeds. The empty string when the array is empty, a key
// is not an index list (parts separated by commas, each a number, taken as
// an integer) or two keys have different numbers of indices.
void ZnArraysEvalExtents(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_extents);
// Every element at row i, column j moved unchanged to row j, column i;
// error 601 for an array whose keys are not those of a full rectangle.
void ZnArraysEvalTransposeMatrix(ZnExecContext& context, ZnArrayRef array, ZnArrayRef* r_transposed);
// The matrix product keyed from the first matrix's first indices; two empty
// arrays give the empty array. Error 305 when either is empty or not a
// matrix of numbers, when the first's column count differs from the
// second's row count, or when their first row or first column indices
// differ.
void ZnArraysEvalMatrixMultiply(ZnExecContext& context, ZnArrayRef first, ZnArrayRef second,
                                ZnArrayRef* r_product);
// The sum over the keys of the first array of its element times the second
// array's element under the same key; error 891 for a missing key or an
// element that is not a number. Keys only in the second are ignored.
void ZnArraysEvalVectorDotProduct(ZnExecContext& context, ZnArrayRef first, ZnArrayRef second, double* r_product);
