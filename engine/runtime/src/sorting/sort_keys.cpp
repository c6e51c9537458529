// The keys of the sorts: the key expression with "each", and the numeric,
// dateTime, text and binary keys.
#include "sorting/sort_keys.h"

#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "runtime/sorting.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/expression.h"
#include "script/variable.h"

namespace {

// Turns sort items into comparable keys: ZnSortKeyPass evaluates the key expression with the item
// in the global "each", and the key functions convert the result to a number, seconds, text or
// data. Conversion failures are absorbed by dropping the pending error and returning a fallback,
// so one bad item does not end a sort. For international order, a collator is created once and
// then passed to ZnSortCollationKey for each text. Keys returned through pointers or as data
// belong to the caller.
bool IsNumberRunUnit(ZnChar unit) { return (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.'; }

// The number of the digit run after leading white space, or the smallest
// double.
double ScanNumericText(ZnStringRef text) {
  const uint32_t length = ZnStringGetLength(text);
  uint32_t start = 0;
  while (start < length && ZnUnicodeIsWhitespace(ZnStringGetCharAtIndex(text, start))) ++start;
  // For "  12.5kg" start is 2 and end stops at 6, so "12.5" is parsed. The scan looks at single
  // characters only; a run such as "1-2" goes whole to the parser, which decides whether it is a
  // number.
  uint32_t end = start;
  while (end < length && IsNumberRunUnit(ZnStringGetCharAtIndex(text, end))) ++end;
  ZnNumberRef number = nullptr;
  if (end == start || !ZnNumberParseOffset(text, start, end - start, &number)) return kZnSortNoNumber;
  double real = ZnNumberFetchAsReal(number);
  ZnValueRelease(number);
  return real;
}

bool IsEmptyKey(ZnValueRef key) { return key == nullptr || ZnValueIsEmpty(key); }

}  // namespace

// If the variable cannot be made, each_ stays null and Evaluate uses the items themselves as keys,
// as it does when there is no key expression.
ZnSortKeyPass::ZnSortKeyPass(ZnExecContext& context, ZnExpression* key) : context_(context), key_(key) {
  if (key_ != nullptr && !ZnGlobalVariableFindOrCreate(ZnNAME("each"), &each_)) {
    ZnExecDropPendingError();
    each_ = nullptr;
  }
}

// On true the caller owns the key and must release it; on false nothing has been written to r_key.
bool ZnSortKeyPass::Evaluate(ZnValueRef item, ZnValueRef* r_key) {
  if (key_ == nullptr || each_ == nullptr) {
    *r_key = ZnValueRetain(item != nullptr ? item : kZnEmptyString);
    return true;
  }
  if (!each_->SetValue(item != nullptr ? item : kZnEmptyString)) {
    ZnExecDropPendingError();
    return false;
  }
  // A key that fails is no error of the sort: whatever the evaluation added
  // to the lists is taken back.
  const int32_t status = context_.status;
  // The snapshot has to be taken before the evaluation, as it marks the point to which the list is
  // cut back. The list itself may not exist, hence the null tests here and at the restore.
  ZnErrorList::Snapshot exec_errors = Znexecerrors != nullptr ? Znexecerrors->Save() : ZnErrorList::Snapshot{};
  ZnExecValue value = ZnExecValueMakeNone();
  key_->EvalAsType(context_, kZnExecTypeValueRef, value);
  // The type test also guards the read of valueref below, which is meaningful only when the value
  // holds a reference.
  const bool failed = context_.IsFailedStatus() || !ZnExecValueTypeIsValueRef(value.type);
  // The earlier status returns on success and failure alike, but only after the failure has been
  // read from it. Otherwise one failed key would leave the whole sort in an error state.
  context_.status = status;
  if (failed) {
    ZnExecValueRelease(value);
    ZnExecDropPendingError();
    if (Znexecerrors != nullptr) Znexecerrors->Restore(exec_errors);
    return false;
  }
  *r_key = value.valueref;
  return true;
}

// Lowercasing and collation both take their locale from here, so they agree on the language rules.
ZnLocaleRef ZnSortEngineLocale() { return Znsystemlocale != nullptr ? Znsystemlocale : kZnDefaultLocale; }

// Tries a full conversion first, then falls back to the number at the start of the text. If "12
// apples" does not convert as a whole, the scan stops at the space and gives 12.
double ZnSortNumericKey(ZnExecContext& context, ZnValueRef key) {
  if (IsEmptyKey(key)) return kZnSortNoNumber;
  double real = 0;
  if (ZnExecConvertToReal(context, key, &real)) return real;
  ZnExecDropPendingError();
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, key, &text)) {
    ZnExecDropPendingError();
    return kZnSortNoNumber;
  }
  real = ScanNumericText(text);
  ZnValueRelease(text);
  return real;
}

// Dates become seconds so that they can be compared as plain numbers. Empty keys, unparsable dates
// and a missing English locale all give the same value as a key without a number.
double ZnSortDateTimeKey(ZnExecContext& context, ZnValueRef key) {
  if (IsEmptyKey(key) || ZnDateGetEnglishLocale() == nullptr) return kZnSortNoNumber;
  ZnDateTime universal;
  double seconds = 0;
  if (ZnDateConvertParse(context, key, kZnDateFormNone, kZnDateFormNone, &universal) &&
      ZnDateConvertToSeconds(universal, &seconds))
    return seconds;
  ZnExecDropPendingError();
  return kZnSortNoNumber;
}

// The result is true on every path, and r_text always receives a string to release, which is empty
// if the key is null or cannot be converted or folded.
bool ZnSortFoldedTextKey(ZnExecContext& context, ZnValueRef key, uint32_t options, ZnStringRef* r_text) {
  ZnStringRef text = nullptr;
  if (key == nullptr || !ZnExecConvertToString(context, key, &text)) {
    ZnExecDropPendingError();
    *r_text = ZnValueRetain(kZnEmptyString);
    return true;
  }
  // Exact comparison needs no folding, so the converted text is handed over without a copy.
  if (options == kZnStringOptionExact) {
    *r_text = text;
    return true;
  }
  ZnStringRef folded = nullptr;
  const bool ok = ZnStringMutableCopy(text, &folded) && ZnStringFold(folded, options);
  ZnValueRelease(text);
  if (!ok) {
    ZnValueRelease(folded);
    ZnExecDropPendingError();
    folded = ZnValueRetain(kZnEmptyString);
  }
  *r_text = folded;
  return true;
}

// Also true on every path: a null or unconvertible key becomes empty data.
bool ZnSortBinaryKey(ZnExecContext& context, ZnValueRef key, ZnDataRef* r_data) {
  if (key != nullptr && ZnExecConvertToData(context, key, r_data)) return true;
  ZnExecDropPendingError();
  *r_data = ZnValueRetain(kZnEmptyData);
  return true;
}

// Null is an accepted result, since ZnSortCollationKey checks for it and answers with empty data.
ZnUnicodeCollatorRef ZnSortCreateCollator(uint32_t options) {
  ZnUnicodeCollatorRef collator = nullptr;
  if (ZnUnicodeCreateCollator(ZnSortEngineLocale(), ZnUnicodeCollateOptionToFlags(options), &collator))
    return collator;
  ZnExecDropPendingError();
  return nullptr;
}

ZnDataRef ZnSortCollationKey(ZnUnicodeCollatorRef collator, ZnStringRef text) {
  ZnChar* chars = nullptr;
  uint32_t length = 0;
  uint8_t* sort_key = nullptr;
  uint32_t key_length = 0;
  ZnDataRef data = nullptr;
  // The order of the tests matters: each step needs the output of the one before, and a null
  // collator or text stops the chain before any buffer is made.
  const bool ok = collator != nullptr && text != nullptr && ZnStringConvertToUnicode(text, &chars, &length) &&
                  ZnUnicodeCreateSortKey(collator, chars, length, &sort_key, &key_length) &&
                  ZnDataCreateWithBytesAndRelease(sort_key, key_length, &data);
  // The characters are a temporary copy and are freed either way. The sort key bytes are freed
  // here only on failure, because on success the data value has taken them over.
  ZnMemoryDeallocate(chars);
  if (ok) return data;
  ZnMemoryDeallocate(sort_key);
  ZnExecDropPendingError();
  return ZnValueRetain(kZnEmptyData);
}
