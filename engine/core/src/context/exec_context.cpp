// Construction, reset, copying and destruction of execution contexts.
#include "engine/exec_context.h"

#include "foundation/string.h"
#include "foundation/value.h"

ZnExecContext::ZnExecContext(ZnObjectBase* object_, ZnHandlerList* handler_list_, ZnHandler* handler_) {
  SetDefaults();
  object = object_;
  handler_list = handler_list_;
  handler = handler_;
}

ZnExecContext::~ZnExecContext() { ReleaseDelimiters(); }

void ZnExecContext::InitEmpty() {
  ReleaseDelimiters();
  SetDefaults();
}

void ZnExecContext::SetDefaults() {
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

void ZnExecContext::ReleaseDelimiters() {
  if (!borrowed_delimiters_) {
    ZnValueRelease(item_delimiter_);
    ZnValueRelease(line_delimiter_);
    ZnValueRelease(row_delimiter_);
    ZnValueRelease(column_delimiter_);
  }
  item_delimiter_ = nullptr;
  column_delimiter_ = nullptr;
  line_delimiter_ = nullptr;
  row_delimiter_ = nullptr;
}

void ZnExecContext::CopyFrom(const ZnExecContext& other) {
  if (&other == this) return;
  ReleaseDelimiters();
  status = other.status;
  object = other.object;
  part = other.part;
  behavior = other.behavior;
  handler_list = other.handler_list;
  handler = other.handler;
  item_delimiter_ = other.item_delimiter_;
  column_delimiter_ = other.column_delimiter_;
  line_delimiter_ = other.line_delimiter_;
  row_delimiter_ = other.row_delimiter_;
  borrowed_delimiters_ = true;
  number_format_width = other.number_format_width;
  number_format_trailing = other.number_format_trailing;
  number_format_forced = other.number_format_forced;
  century_cutoff = other.century_cutoff;
  line = other.line;
  column = other.column;
  string_options = other.string_options;
  flags = static_cast<uint8_t>((flags & ~kZnExecFlagsCopied) | (other.flags & kZnExecFlagsCopied));
}

void ZnExecContext::StoreDelimiter(ZnStringRef& slot, ZnStringRef delimiter) {
  if (delimiter == nullptr) delimiter = kZnEmptyString;
  ZnValueRetain(delimiter);
  if (borrowed_delimiters_) {
    // Take a reference of our own to each before one of them is replaced.
    ZnValueRetain(item_delimiter_);
    ZnValueRetain(column_delimiter_);
    ZnValueRetain(line_delimiter_);
    ZnValueRetain(row_delimiter_);
    borrowed_delimiters_ = false;
  }
  ZnValueRelease(slot);
  slot = delimiter;
}
