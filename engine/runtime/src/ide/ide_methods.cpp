// The Ide module's method table.
#include "runtime/ide_ops.h"
#include "runtime/runtime_frame.h"

namespace {

// Ties the script-editing method's name to its handler and puts that table into the module's
// record.
constexpr ZnMethod kIdeMethods[] = {
    ZnMethodRow<ZnIdeExecEditScriptOfObject>("Ide.EditScriptOfObject"),
};

}  // namespace

const ZnRuntimeModule kZnIdeModule = {
    "Ide", kIdeMethods, sizeof kIdeMethods / sizeof kIdeMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
