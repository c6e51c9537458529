// The Files module's method table.
#include "runtime/files_ops.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kFilesMethods[] = {
    ZnMethodRow<ZnFilesEvalThereIsAFile>("Files.ThereIsAFile"),
    ZnMethodRow<ZnFilesEvalThereIsAFolder>("Files.ThereIsAFolder"),
    ZnMethodRow<ZnFilesEvalThereIsAProcess>("Files.ThereIsAProcess"),
    ZnMethodRow<ZnFilesEvalThereIsNotAFile>("Files.ThereIsNotAFile"),
    ZnMethodRow<ZnFilesEvalThereIsNotAFolder>("Files.ThereIsNotAFolder"),
    ZnMethodRow<ZnFilesEvalThereIsNotAProcess>("Files.ThereIsNotAProcess"),
};

}  // namespace

const ZnRuntimeModule kZnFilesModule = {
    "Files", kFilesMethods, sizeof kFilesMethods / sizeof kFilesMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
