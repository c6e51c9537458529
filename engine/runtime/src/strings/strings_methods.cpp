// The Strings module's method table: the "is among" and ASCII tests.
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kStringsMethods[] = {
    ZnMethodRow<ZnStringsEvalIsAmongTheBytesOf>("Strings.IsAmongTheBytesOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheCodepointsOf>("Strings.IsAmongTheCodepointsOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheCodeunitsOf>("Strings.IsAmongTheCodeunitsOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheItemsOf>("Strings.IsAmongTheItemsOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheLinesOf>("Strings.IsAmongTheLinesOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheParagraphsOf>("Strings.IsAmongTheParagraphsOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheSentencesOf>("Strings.IsAmongTheSentencesOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheTokensOf>("Strings.IsAmongTheTokensOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheTrueWordsOf>("Strings.IsAmongTheTrueWordsOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheWordsOf>("Strings.IsAmongTheWordsOf"),
    ZnMethodRow<ZnStringsEvalIsAscii>("Strings.IsAscii"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheBytesOf>("Strings.IsNotAmongTheBytesOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheCodepointsOf>("Strings.IsNotAmongTheCodepointsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheCodeunitsOf>("Strings.IsNotAmongTheCodeunitsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheItemsOf>("Strings.IsNotAmongTheItemsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheLinesOf>("Strings.IsNotAmongTheLinesOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheParagraphsOf>("Strings.IsNotAmongTheParagraphsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheSentencesOf>("Strings.IsNotAmongTheSentencesOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheTokensOf>("Strings.IsNotAmongTheTokensOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheTrueWordsOf>("Strings.IsNotAmongTheTrueWordsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAmongTheWordsOf>("Strings.IsNotAmongTheWordsOf"),
    ZnMethodRow<ZnStringsEvalIsNotAscii>("Strings.IsNotAscii"),
};

}  // namespace

const ZnRuntimeModule kZnStringsModule = {
    "Strings", kStringsMethods, sizeof kStringsMethods / sizeof kStringsMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
