// The DateTime module's method table.
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kDateTimeMethods[] = {
    ZnMethodRow<ZnDateTimeEvalIsADate>("DateTime.IsADate"),
    ZnMethodRow<ZnDateTimeEvalIsNotADate>("DateTime.IsNotADate"),
};

}  // namespace

const ZnRuntimeModule kZnDateTimeModule = {
    "DateTime", kDateTimeMethods, sizeof kDateTimeMethods / sizeof kDateTimeMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
