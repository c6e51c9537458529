// The union and intersect commands of the Arrays module: the keys of one
// value merged into another, or kept only where the other has them too.
// Keys are compared under the context's case sensitivity.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// Two arrays: a copy of the first with every key of the second that the
// first lacks, with the second's value. Recursively, a key that both hold
// gets the union of the two values by the same rules. Otherwise the second
// when only it is an array, else the first.
void ZnArraysExecUnion(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef* r_result);
void ZnArraysExecUnionRecursive(ZnExecContext& context, ZnValueRef first, ZnValueRef second,
                                ZnValueRef* r_result);
// Two arrays: a copy of the first without the keys that the second lacks.
// Recursively, a key that both hold gets the intersection of the two values
// by the same rules. Otherwise the empty string when only the first is an
// array, else the first.
void ZnArraysExecIntersect(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef* r_result);
void ZnArraysExecIntersectRecursive(ZnExecContext& context, ZnValueRef first, ZnValueRef second,
                                    ZnValueRef* r_result);
