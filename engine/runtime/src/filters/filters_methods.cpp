// The Filters module's method table. "Filters.UniEncode" and
// "Filters.UniDecode" have two rows each: one without a language and one
// with it, told apart by their shapes.
#include "runtime/filters_binary.h"
#include "runtime/filters_codecs.h"
#include "runtime/runtime_frame.h"

namespace {

// Binds script-visible names to the filters' evaluation functions, one row per function, and
// publishes the rows as a module. ZnMethodRow takes the function as a template argument and the
// table is constexpr, so it is built at compile time and needs no start-up code. The module record
// below carries the rows and their count, and the runtime's list of modules points at that record.
constexpr ZnMethod kFiltersMethods[] = {
    ZnMethodRow<ZnFiltersEvalBase64Decode>("Filters.Base64Decode"),
    ZnMethodRow<ZnFiltersEvalBase64Encode>("Filters.Base64Encode"),
    ZnMethodRow<ZnFiltersEvalBinaryDecode>("Filters.BinaryDecode"),
    ZnMethodRow<ZnFiltersEvalBinaryEncode>("Filters.BinaryEncode"),
    ZnMethodRow<ZnFiltersEvalCompress>("Filters.Compress"),
    ZnMethodRow<ZnFiltersEvalDecompress>("Filters.Decompress"),
    ZnMethodRow<ZnFiltersEvalIsoToMac>("Filters.IsoToMac"),
    ZnMethodRow<ZnFiltersEvalMD5Digest>("Filters.MD5Digest"),
    ZnMethodRow<ZnFiltersEvalMacToIso>("Filters.MacToIso"),
    ZnMethodRow<ZnFiltersEvalSHA1Digest>("Filters.SHA1Digest"),
    ZnMethodRow<ZnFiltersEvalUniDecode>("Filters.UniDecode"),
    ZnMethodRow<ZnFiltersEvalUniDecodeFromEncoding>("Filters.UniDecode"),
    ZnMethodRow<ZnFiltersEvalUniEncode>("Filters.UniEncode"),
    ZnMethodRow<ZnFiltersEvalUniEncodeFromEncoding>("Filters.UniEncode"),
    ZnMethodRow<ZnFiltersEvalUrlDecode>("Filters.UrlDecode"),
    ZnMethodRow<ZnFiltersEvalUrlEncode>("Filters.UrlEncode"),
};

}  // namespace

// The count is worked out from the array, so it follows rows added or removed above.
const ZnRuntimeModule kZnFiltersModule = {
    "Filters", kFiltersMethods, sizeof kFiltersMethods / sizeof kFiltersMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
