// The Arrays module's method table.
#include "runtime/arrays_encoding.h"
#include "runtime/arrays_filter.h"
#include "runtime/arrays_keys.h"
#include "runtime/arrays_matrix.h"
#include "runtime/arrays_split.h"
#include "runtime/arrays_union.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kArraysMethods[] = {
    ZnMethodRow<ZnArraysEvalArrayDecode>("Arrays.ArrayDecode"),
    ZnMethodRow<ZnArraysEvalArrayEncode>("Arrays.ArrayEncode"),
    ZnMethodRow<ZnArraysExecCombine>("Arrays.Combine"),
    ZnMethodRow<ZnArraysExecCombineAsSet>("Arrays.CombineAsSet"),
    ZnMethodRow<ZnArraysExecCombineByColumn>("Arrays.CombineByColumn"),
    ZnMethodRow<ZnArraysExecCombineByRow>("Arrays.CombineByRow"),
    ZnMethodRow<ZnArraysEvalExtents>("Arrays.Extents"),
    ZnMethodRow<ZnArraysExecFilterRegex>("Arrays.FilterRegex"),
    ZnMethodRow<ZnArraysExecFilterRegexIntoIt>("Arrays.FilterRegexIntoIt"),
    ZnMethodRow<ZnArraysExecFilterWildcard>("Arrays.FilterWildcard"),
    ZnMethodRow<ZnArraysExecFilterWildcardIntoIt>("Arrays.FilterWildcardIntoIt"),
    ZnMethodRow<ZnArraysExecIntersect>("Arrays.Intersect"),
    ZnMethodRow<ZnArraysExecIntersectRecursive>("Arrays.IntersectRecursive"),
    ZnMethodRow<ZnArraysEvalIsAmongTheKeysOf>("Arrays.IsAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsAnArray>("Arrays.IsAnArray"),
    ZnMethodRow<ZnArraysEvalIsNotAmongTheKeysOf>("Arrays.IsNotAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsNotAnArray>("Arrays.IsNotAnArray"),
    ZnMethodRow<ZnArrayEvalKeysAsList>("Arrays.KeysAsList"),
    ZnMethodRow<ZnArraysEvalMatrixMultiply>("Arrays.MatrixMultiply"),
    ZnMethodRow<ZnArraysExecSplit>("Arrays.Split"),
    ZnMethodRow<ZnArraysExecSplitAsSet>("Arrays.SplitAsSet"),
    ZnMethodRow<ZnArraysExecSplitByColumn>("Arrays.SplitByColumn"),
    ZnMethodRow<ZnArraysExecSplitByRow>("Arrays.SplitByRow"),
    ZnMethodRow<ZnArraysEvalTransposeMatrix>("Arrays.TransposeMatrix"),
    ZnMethodRow<ZnArraysExecUnion>("Arrays.Union"),
    ZnMethodRow<ZnArraysExecUnionRecursive>("Arrays.UnionRecursive"),
    ZnMethodRow<ZnArraysEvalVectorDotProduct>("Arrays.VectorDotProduct"),
};

}  // namespace

const ZnRuntimeModule kZnArraysModule = {
    "Arrays", kArraysMethods, sizeof kArraysMethods / sizeof kArraysMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
