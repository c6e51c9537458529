// The execution context: the state of one running handler, or of one
// evaluation the engine does on its own behalf. Every statement, expression
// and runtime operation receives one.
//
// Contexts are plain records, usually on the stack of whoever runs a
// handler; they are not reference counted and not shared between threads.
// Each handler run makes a fresh context with the defaults, so changes that
// a script makes ("itemdelimiter", "numberformat", "casesensitive", ...)
// last for the rest of that handler only.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "foundation/string.h"

class ZnObjectBase;
class ZnParentScriptUse;
class ZnHandlerList;
class ZnHandler;

// The status word: the result of the last statement or evaluation.
enum : int32_t {
  kZnExecStatusError = 0,
  kZnExecStatusNormal = 1,
  kZnExecStatusNextRepeat = 2,
  kZnExecStatusExitRepeat = 3,
  kZnExecStatusExitHandler = 4,
  kZnExecStatusExitSwitch = 5,
  kZnExecStatusExitToTop = 6,
  kZnExecStatusReturn = 7,
  kZnExecStatusPass = 8,
  kZnExecStatusPassToTop = 9,
  kZnExecStatusNotHandled = 10,
  kZnExecStatusNotHandledOther = 11,
};

// Bits of the string options (the comparison options of the foundation).
enum : uint32_t {
  // Set while "formsensitive" is false.
  kZnExecStringOptionFormInsensitive = 1u << 0,
  // Set while "casesensitive" is false.
  kZnExecStringOptionCaseInsensitive = 1u << 1,
};

// Bits of the flags.
enum : uint8_t {
  // "convertoctals": a leading 0 makes a number octal when text is converted.
  kZnExecFlagConvertOctals = 1u << 0,
  kZnExecFlagWholeMatches = 1u << 1,
  kZnExecFlagUseSystemDate = 1u << 2,
  kZnExecFlagUseUnicode = 1u << 3,
  // The bits that CopyFrom takes from the other context.
  kZnExecFlagsCopied = 0x0F,
};

// The defaults of a fresh context. The number format is the one that shows
// 0.###### (at most six digits after the point, none forced).
constexpr int32_t kZnExecDefaultStatus = kZnExecStatusNormal;
constexpr uint16_t kZnExecDefaultNumberFormatWidth = 8;
constexpr uint16_t kZnExecDefaultNumberFormatTrailing = 6;
constexpr uint16_t kZnExecDefaultNumberFormatForced = 0;
constexpr uint16_t kZnExecDefaultCenturyCutoff = 35;
constexpr uint32_t kZnExecDefaultStringOptions = kZnStringOptionCaselessNormalized;

class ZnExecContext {
 public:
  // Zero-fills the record, stores the three arguments, borrows the default
  // delimiters (",", tab, line end, line end: constants that outlive every
  // context, taken over as its own when it stores one) and sets the number format,
  // century cutoff, string options and status to their defaults.
  // (Inline: a context is made for every handler call.)
  ZnExecContext(ZnObjectBase* object_, ZnHandlerList* handler_list_, ZnHandler* handler_) {
    SetDefaults();
    object = object_;
    handler_list = handler_list_;
    handler = handler_;
  }
  // The defaults without object, handler list or handler.
  ZnExecContext() : ZnExecContext(nullptr, nullptr, nullptr) {}
  // Releases the four delimiters (unless they are borrowed: the defaults,
  // and those of CopyFrom) and nothing else.
  ~ZnExecContext() {
    if (!borrowed_delimiters_) ReleaseDelimiters();
  }

  ZnExecContext(const ZnExecContext&) = delete;
  ZnExecContext& operator=(const ZnExecContext&) = delete;

  // Resets this context to the defaults of a context without object,
  // handler list or handler.
  void InitEmpty();

  // Copies every field from the other context, the delimiters as plain
  // pointers without retaining them, and only bits 0-3 of the flags (the
  // others stay). The copy borrows the delimiters: it must not outlive the
  // other context, and its destructor releases nothing of them. Delimiters
  // this context owned before are released first.
  void CopyFrom(const ZnExecContext& other);

  // A failed status (0, 10 or 11): the evaluation produced nothing.
  bool IsFailedStatus() const {
    return status == kZnExecStatusError || status == kZnExecStatusNotHandled ||
           status == kZnExecStatusNotHandledOther;
  }
  static bool IsFailedStatus(int32_t status) {
    return status == kZnExecStatusError || status == kZnExecStatusNotHandled ||
           status == kZnExecStatusNotHandledOther;
  }

  // The delimiters (not retained).
  ZnStringRef GetItemDelimiter() const { return item_delimiter_; }
  ZnStringRef GetColumnDelimiter() const { return column_delimiter_; }
  ZnStringRef GetLineDelimiter() const { return line_delimiter_; }
  ZnStringRef GetRowDelimiter() const { return row_delimiter_; }
  // Store a delimiter (retained; null stores the empty string) in place of
  // the current one. A context that borrowed its delimiters first takes a
  // reference of its own to each.
  void SetItemDelimiter(ZnStringRef delimiter) { StoreDelimiter(item_delimiter_, delimiter); }
  void SetColumnDelimiter(ZnStringRef delimiter) { StoreDelimiter(column_delimiter_, delimiter); }
  void SetLineDelimiter(ZnStringRef delimiter) { StoreDelimiter(line_delimiter_, delimiter); }
  void SetRowDelimiter(ZnStringRef delimiter) { StoreDelimiter(row_delimiter_, delimiter); }

  // Fields, in the record's order.
  int32_t status;
  // The object whose script runs (null when none) and the part that goes with
  // it (for per-card data of the object).
  ZnObjectBase* object;
  uint32_t part;
  // Set while the running handler comes from a behavior's script.
  ZnParentScriptUse* behavior;
  ZnHandlerList* handler_list;
  ZnHandler* handler;

 private:
  ZnStringRef item_delimiter_;
  ZnStringRef column_delimiter_;
  ZnStringRef line_delimiter_;
  ZnStringRef row_delimiter_;

 public:
  // "numberformat": total width, digits after the point at most, and digits
  // after the point always shown.
  uint16_t number_format_width;
  uint16_t number_format_trailing;
  uint16_t number_format_forced;
  // "centurycutoff": two-digit years below it belong to the 2000s.
  uint16_t century_cutoff;
  // Position of the statement being executed (used when errors are raised).
  uint16_t line;
  uint16_t column;
  uint32_t string_options;
  uint8_t flags;

 private:
  void SetDefaults() {
    status = kZnExecDefaultStatus;
    object = nullptr;
    part = 0;
    behavior = nullptr;
    handler_list = nullptr;
    handler = nullptr;
    // The default delimiters are the foundation's constants, which outlive
    // every context: they are borrowed (a context is made for every handler
    // call), and a context takes references of its own once it stores one.
    item_delimiter_ = kZnCommaString;
    column_delimiter_ = kZnTabString;
    line_delimiter_ = kZnLineEndString;
    row_delimiter_ = kZnLineEndString;
    number_format_width = kZnExecDefaultNumberFormatWidth;
    number_format_trailing = kZnExecDefaultNumberFormatTrailing;
    number_format_forced = kZnExecDefaultNumberFormatForced;
    century_cutoff = kZnExecDefaultCenturyCutoff;
    line = 0;
    column = 0;
    string_options = kZnExecDefaultStringOptions;
    flags = 0;
    borrowed_delimiters_ = true;
  }
  void ReleaseDelimiters();
  void StoreDelimiter(ZnStringRef& slot, ZnStringRef delimiter);
  // True while the delimiters are not the context's own: the defaults, or
  // another context's after CopyFrom.
  bool borrowed_delimiters_;
};
