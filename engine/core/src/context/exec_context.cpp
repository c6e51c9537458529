// Construction, reset, copying and destruction of execution contexts.
#include "engine/exec_context.h"

#include "foundation/string.h"
#include "foundation/value.h"

// Manages who owns a context's four delimiter strings: it either holds its own references or
// borrows those of the context it was copied from, as borrowed_delimiters_ records. A copy
// borrows, and the first delimiter stored in it turns all four into owned ones. Resetting releases
// by that flag before setting defaults, so the members must already be valid.
void ZnExecContext::InitEmpty() {
  ReleaseDelimiters();
  SetDefaults();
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
  // Copying onto itself must stop here, since ReleaseDelimiters would null the very slots about to
  // be read.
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
  // Nothing was retained, so the source must keep these strings alive while they are borrowed.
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
  // Retained before the old value is released, in case slot already holds this same string.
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
