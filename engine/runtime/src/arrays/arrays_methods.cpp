// The Arrays module's method table: so far the key list, the filter of keys
// and elements, and the matrix and vector operations.
#include "runtime/arrays_filter.h"
#include "runtime/arrays_keys.h"
#include "runtime/arrays_matrix.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

// Binds the "Arrays." method names to the functions that carry them out, in a constant table that
// the exported module record points to. Each row names its function as a template argument, so the
// binding is fixed at compile time. The rows stand in alphabetical order of their names.
constexpr ZnMethod kArraysMethods[] = {
    ZnMethodRow<ZnArraysEvalExtents>("Arrays.Extents"),
    ZnMethodRow<ZnArraysExecFilterRegex>("Arrays.FilterRegex"),
    ZnMethodRow<ZnArraysExecFilterRegexIntoIt>("Arrays.FilterRegexIntoIt"),
    ZnMethodRow<ZnArraysExecFilterWildcard>("Arrays.FilterWildcard"),
    ZnMethodRow<ZnArraysExecFilterWildcardIntoIt>("Arrays.FilterWildcardIntoIt"),
    ZnMethodRow<ZnArraysEvalIsAmongTheKeysOf>("Arrays.IsAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsAnArray>("Arrays.IsAnArray"),
    ZnMethodRow<ZnArraysEvalIsNotAmongTheKeysOf>("Arrays.IsNotAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsNotAnArray>("Arrays.IsNotAnArray"),
    ZnMethodRow<ZnArrayEvalKeysAsList>("Arrays.KeysAsList"),
    ZnMethodRow<ZnArraysEvalMatrixMultiply>("Arrays.MatrixMultiply"),
    ZnMethodRow<ZnArraysEvalTransposeMatrix>("Arrays.TransposeMatrix"),
    ZnMethodRow<ZnArraysEvalVectorDotProduct>("Arrays.VectorDotProduct"),
};

}  // namespace

// The row count is computed from the table's size, so it follows when a row is added or removed.
// The remaining pointer and count pairs are null and 0.
const ZnRuntimeModule kZnArraysModule = {
    "Arrays", kArraysMethods, sizeof kArraysMethods / sizeof kArraysMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
