// The Text module's method table: font lists, font files and measuring.
#include "runtime/runtime_frame.h"
#include "runtime/text_ops.h"

namespace {

// Binds the Text module's method names to the functions that carry them out, and publishes them as
// one module record.
constexpr ZnMethod kTextMethods[] = {
    ZnMethodRow<ZnTextEvalFontLanguage>("Text.FontLanguage"),
    ZnMethodRow<ZnTextEvalFontNames>("Text.FontNames"),
    ZnMethodRow<ZnTextEvalFontSizes>("Text.FontSizes"),
    ZnMethodRow<ZnTextEvalFontStyles>("Text.FontStyles"),
    ZnMethodRow<ZnTextEvalMeasureText>("Text.MeasureText"),
    ZnMethodRow<ZnTextExecStartUsingFont>("Text.StartUsingFont"),
    ZnMethodRow<ZnTextExecStopUsingFont>("Text.StopUsingFont"),
};

}  // namespace

// The row count is computed from the table, so a new row needs no second edit here.
const ZnRuntimeModule kZnTextModule = {
    "Text", kTextMethods, sizeof kTextMethods / sizeof kTextMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
