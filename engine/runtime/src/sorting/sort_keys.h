// The key rules that the two sorts share: evaluating the key expression
// with "each" set to the item, and the numeric, dateTime and text keys.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "foundation/unicode.h"

class ZnExpression;
class ZnVariable;

// One pass of key evaluations. A key expression that fails adds nothing to
// the error lists and leaves the context's status as it was: the caller
// falls back to the value itself.
class ZnSortKeyPass {
 public:
  ZnSortKeyPass(ZnExecContext& context, ZnExpression* key);
  ZnSortKeyPass(const ZnSortKeyPass&) = delete;
  ZnSortKeyPass& operator=(const ZnSortKeyPass&) = delete;

  // True when there is an expression to evaluate.
  bool HasExpression() const { return key_ != nullptr; }
  // The expression's value with "each" holding the item (a new
  // reference); false when it failed to evaluate. Without an expression,
  // or without "each", the item itself.
  bool Evaluate(ZnValueRef item, ZnValueRef* r_key);

 private:
  ZnExecContext& context_;
  ZnExpression* key_;
  ZnVariable* each_ = nullptr;
};

// The engine's locale, for collation and case.
ZnLocaleRef ZnSortEngineLocale();

// The numeric key: the smallest double for empty keys; the number a key
// converts to; else the number of the longest run of digits, "+", "-" and
// "." after leading white space, when it converts.
double ZnSortNumericKey(ZnExecContext& context, ZnValueRef key);
// The key as a date, in seconds; the smallest double when it is none.
double ZnSortDateTimeKey(ZnExecContext& context, ZnValueRef key);
// The key as a string, folded under the options unless they are exact; the
// empty string when it does not convert. False when memory runs out.
bool ZnSortFoldedTextKey(ZnExecContext& context, ZnValueRef key, uint32_t options, ZnStringRef* r_text);
// A collator of the engine's locale under the comparison options; null when
// none can be made (every collation key is then empty).
ZnUnicodeCollatorRef ZnSortCreateCollator(uint32_t options);
// The text's sort key under the collator, as data; empty data for no text
// (null) or no collator.
ZnDataRef ZnSortCollationKey(ZnUnicodeCollatorRef collator, ZnStringRef text);
// The key as data; empty data when it does not convert.
bool ZnSortBinaryKey(ZnExecContext& context, ZnValueRef key, ZnDataRef* r_data);
