// The Strings module's method table. The data form of "&" has a record of
// its own ("Strings.ConcatenateBytes"): its shape is the string form's.
#include "runtime/runtime_frame.h"
#include "runtime/string_concat.h"
#include "runtime/strings_chars.h"
#include "runtime/strings_filter.h"
#include "runtime/strings_format.h"
#include "runtime/strings_merge.h"
#include "runtime/strings_replace.h"
#include "runtime/strings_search.h"
#include "runtime/strings_unicode.h"
#include "runtime/type_tests.h"

namespace {

// Binds the names under which the string operations are known to the runtime to the C++ functions
// that carry them out. Each row gives its function as a template argument, so the binding is fixed
// at compile time, and beside it the full name with the module's prefix. The table is then handed
// to the module record at the end, the one object here visible outside the unnamed namespace. Rows
// stand in byte order of their names, where capitals sort before small letters: "Strings.ToUpper"
// comes before "Strings.TokenOffset". Keep that order when adding a row, and add both forms of an
// operation that has a negated twin.
constexpr ZnMethod kStringsMethods[] = {
    ZnMethodRow<ZnStringsEvalBeginsWith>("Strings.BeginsWith"),
    ZnMethodRow<ZnStringsEvalBidiDirection>("Strings.BidiDirection"),
    ZnMethodRow<ZnStringsEvalByteOffset>("Strings.ByteOffset"),
    ZnMethodRow<ZnStringsEvalByteToNum>("Strings.ByteToNum"),
    ZnMethodRow<ZnStringsEvalCharToNum>("Strings.CharToNum"),
    ZnMethodRow<ZnStringsEvalCodepointOffset>("Strings.CodepointOffset"),
    ZnMethodRow<ZnStringsEvalCodepointProperty>("Strings.CodepointProperty"),
    ZnMethodRow<ZnStringsEvalCodepointToNum>("Strings.CodepointToNum"),
    ZnMethodRow<ZnStringsEvalCodeunitOffset>("Strings.CodeunitOffset"),
    ZnMethodRow<ZnStringsEvalConcatenate>("Strings.Concatenate"),
    ZnMethodRow<ZnStringsEvalConcatenateData>("Strings.ConcatenateBytes"),
    ZnMethodRow<ZnStringsEvalConcatenateWithComma>("Strings.ConcatenateWithComma"),
    ZnMethodRow<ZnStringsEvalConcatenateWithSpace>("Strings.ConcatenateWithSpace"),
    ZnMethodRow<ZnStringsEvalContains>("Strings.Contains"),
    ZnMethodRow<ZnStringsEvalDoesNotContain>("Strings.DoesNotContain"),
    ZnMethodRow<ZnStringsEvalEndsWith>("Strings.EndsWith"),
    ZnMethodRow<ZnStringsExecFilterRegex>("Strings.FilterRegex"),
    ZnMethodRow<ZnStringsExecFilterRegexIntoIt>("Strings.FilterRegexIntoIt"),
    ZnMethodRow<ZnStringsExecFilterWildcard>("Strings.FilterWildcard"),
    ZnMethodRow<ZnStringsExecFilterWildcardIntoIt>("Strings.FilterWildcardIntoIt"),
    ZnMethodRow<ZnStringsEvalFormat>("Strings.Format"),
    ZnMethodRow<ZnStringsEvalIsAmongTheBytesOf>("Strings.IsAmongTheBytesOf"),
    ZnMethodRow<ZnStringsEvalIsAmongTheCharsOf>("Strings.IsAmongTheCharsOf"),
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
    ZnMethodRow<ZnStringsEvalIsNotAmongTheCharsOf>("Strings.IsNotAmongTheCharsOf"),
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
    ZnMethodRow<ZnStringsEvalItemOffset>("Strings.ItemOffset"),
    ZnMethodRow<ZnStringsEvalLength>("Strings.Length"),
    ZnMethodRow<ZnStringsEvalLineOffset>("Strings.LineOffset"),
    ZnMethodRow<ZnStringsEvalMatchChunk>("Strings.MatchChunk"),
    ZnMethodRow<ZnStringsEvalMatchText>("Strings.MatchText"),
    ZnMethodRow<ZnStringsEvalMerge>("Strings.Merge"),
    ZnMethodRow<ZnStringsEvalNativeCharToNum>("Strings.NativeCharToNum"),
    ZnMethodRow<ZnStringsEvalNormalizeText>("Strings.NormalizeText"),
    ZnMethodRow<ZnStringsEvalNumToByte>("Strings.NumToByte"),
    ZnMethodRow<ZnStringsEvalNumToChar>("Strings.NumToChar"),
    ZnMethodRow<ZnStringsEvalNumToCodepoint>("Strings.NumToCodepoint"),
    ZnMethodRow<ZnStringsEvalNumToNativeChar>("Strings.NumToNativeChar"),
    ZnMethodRow<ZnStringsEvalOffset>("Strings.Offset"),
    ZnMethodRow<ZnStringsEvalParagraphOffset>("Strings.ParagraphOffset"),
    ZnMethodRow<ZnStringsExecReplace>("Strings.Replace"),
    ZnMethodRow<ZnStringsEvalReplaceText>("Strings.ReplaceText"),
    ZnMethodRow<ZnStringsEvalSentenceOffset>("Strings.SentenceOffset"),
    ZnMethodRow<ZnStringsEvalTextDecode>("Strings.TextDecode"),
    ZnMethodRow<ZnStringsEvalTextEncode>("Strings.TextEncode"),
    ZnMethodRow<ZnStringsEvalToLower>("Strings.ToLower"),
    ZnMethodRow<ZnStringsEvalToUpper>("Strings.ToUpper"),
    ZnMethodRow<ZnStringsEvalTokenOffset>("Strings.TokenOffset"),
    ZnMethodRow<ZnStringsEvalTrueWordOffset>("Strings.TrueWordOffset"),
    ZnMethodRow<ZnStringsEvalWordOffset>("Strings.WordOffset"),
};

}  // namespace

// The row count is worked out from the array's size, so a new row needs no change here. The record
// keeps a pointer to the table, which has static storage and so stays valid for the whole run. The
// three pairs of null and 0 that follow are empty lists, each a pointer with its count. A const
// object at namespace scope is local to its file in C++ unless an earlier declaration says extern,
// so the name can be linked from elsewhere only while an included header declares it that way.
const ZnRuntimeModule kZnStringsModule = {
    "Strings", kStringsMethods, sizeof kStringsMethods / sizeof kStringsMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
