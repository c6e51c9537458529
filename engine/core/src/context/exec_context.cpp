// Construction, reset, copying and destruction of execution contexts.
#include "engine/exec_context.h"

#include "foundation/string.h"
#include "foundation/value.h"

ZnExecContext::ZnExecContext(ZnObject* object_, ZnHandlerList* handler_list_, ZnHandler* handler_) {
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
  m_item_delimiter = kZnCommaString;
  m_column_delimiter = kZnTabString;
  m_line_delimiter = kZnLineEndString;
  m_row_delimiter = kZnLineEndString;
  number_format_width = kZnExecDefaultNumberFormatWidth;
  number_format_trailing = kZnExecDefaultNumberFormatTrailing;
  number_format_forced = kZnExecDefaultNumberFormatForced;
  century_cutoff = kZnExecDefaultCenturyCutoff;
  line = 0;
  column = 0;
  string_options = kZnExecDefaultStringOptions;
  flags = 0;
  m_borrowed_delimiters = true;
}

void ZnExecContext::ReleaseDelimiters() {
  if (!m_borrowed_delimiters) {
    ZnValueRelease(m_item_delimiter);
    ZnValueRelease(m_line_delimiter);
    ZnValueRelease(m_row_delimiter);
    ZnValueRelease(m_column_delimiter);
  }
  m_item_delimiter = nullptr;
  m_column_delimiter = nullptr;
  m_line_delimiter = nullptr;
  m_row_delimiter = nullptr;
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
  m_item_delimiter = other.m_item_delimiter;
  m_column_delimiter = other.m_column_delimiter;
  m_line_delimiter = other.m_line_delimiter;
  m_row_delimiter = other.m_row_delimiter;
  m_borrowed_delimiters = true;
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
  if (m_borrowed_delimiters) {
    // Take a reference of our own to each before one of them is replaced.
    ZnValueRetain(m_item_delimiter);
    ZnValueRetain(m_column_delimiter);
    ZnValueRetain(m_line_delimiter);
    ZnValueRetain(m_row_delimiter);
    m_borrowed_delimiters = false;
  }
  ZnValueRelease(slot);
  slot = delimiter;
}
