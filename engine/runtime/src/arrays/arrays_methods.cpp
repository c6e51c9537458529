// The Arrays module's method table.
#include "runtime/arrays_keys.h"
#include "runtime/arrays_matrix.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kArraysMethods[] = {
    ZnMethodRow<ZnArraysEvalExtents>("Arrays.Extents"),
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

const ZnRuntimeModule kZnArraysModule = {
    "Arrays", kArraysMethods, sizeof kArraysMethods / sizeof kArraysMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
