// Normalisation, text encoding by name, the direction of a text and the
// ASCII test.
#include "runtime/strings_unicode.h"

#include "engine/exec_context.h"
#include "foundation/bidi.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/text_encoding_names.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

using Normalization = bool (*)(ZnStringRef, ZnStringRef*);

// Normalises text, encodes and decodes it by encoding name, tells its direction and tests it for
// ASCII. Form and encoding names are looked up first, and an unknown one throws an error of its
// own before any text is touched. The results go out through the last parameter, which the caller
// should read only when no error was raised.
struct NormalForm {
  const char* name;
  Normalization normalize;
};

constexpr NormalForm kNormalForms[] = {
    {"NFC", ZnStringNormalizedCopyNFC},
    {"NFD", ZnStringNormalizedCopyNFD},
    {"NFKC", ZnStringNormalizedCopyNFKC},
    {"NFKD", ZnStringNormalizedCopyNFKD},
};

}  // namespace

void ZnStringsEvalNormalizeText(ZnExecContext& context, ZnStringRef text, ZnStringRef form,
                                ZnStringRef* r_result) {
  for (const NormalForm& normal_form : kNormalForms) {
    // The match ignores case, so "nfkc" finds the third row.
    if (!ZnStringIsEqualToCString(form, normal_form.name, kZnStringOptionCaseless)) continue;
    if (!normal_form.normalize(text, r_result)) ZnRuntimeFail(context);
    return;
  }
  // Reached only when no row matched, since a matching row returns whether or not its
  // normalisation worked.
  ZnRuntimeThrow(context, kZnExecErrorNormalizeForm);
}

void ZnStringsEvalTextEncode(ZnExecContext& context, ZnStringRef text, ZnStringRef encoding, ZnDataRef* r_result) {
  uint32_t code = 0;
  if (!ZnStringEncodingFromName(encoding, &code)) {
    ZnRuntimeThrow(context, kZnExecErrorTextEncodeEncoding);
    return;
  }
  if (!ZnStringEncode(text, code, false, r_result)) {
    // The pending error is dropped first, so that the one thrown next is what the script sees.
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kZnExecErrorTextEncodeFailed);
  }
}

void ZnStringsEvalTextDecode(ZnExecContext& context, ZnDataRef data, ZnStringRef encoding, ZnStringRef* r_result) {
  uint32_t code = 0;
  if (!ZnStringEncodingFromName(encoding, &code)) {
    ZnRuntimeThrow(context, kZnExecErrorTextDecodeEncoding);
    return;
  }
  if (!ZnStringDecode(data, code, false, r_result)) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kZnExecErrorTextDecodeFailed);
  }
}

void ZnStringsEvalBidiDirection(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  // Only the two answers exist: a text not reported as right-to-left is "ltr".
  const char* direction = ZnStringIsFirstStrongRightToLeft(text, 0) ? "rtl" : "ltr";
  if (!ZnStringCreateWithCString(direction, r_result)) ZnRuntimeFail(context);
}

void ZnStringsEvalIsAscii(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = false;
  // The result is already false here, so this return and the one after a failed conversion need
  // not set it.
  if (ZnValueIsArray(value)) return;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) {
    ZnExecDropPendingError();
    return;
  }
  uint32_t length = ZnStringGetLength(text);
  bool ascii = length != 0;
  for (uint32_t i = 0; i < length && ascii; ++i) ascii = ZnStringGetCharAtIndex(text, i) < 0x80;
  ZnValueRelease(text);
  *r_result = ascii;
}

void ZnStringsEvalIsNotAscii(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  // Relies on the positive test writing its result on every path; an array or an empty text
  // therefore gives true here.
  ZnStringsEvalIsAscii(context, value, r_result);
  *r_result = !*r_result;
}
