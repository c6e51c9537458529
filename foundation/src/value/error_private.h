// The error cell and the message expansion shared by the error sources.
#pragma once

#include "foundation/error.h"
#include "value_private.h"

// One place the failure passed on its way out; owned by the error.
struct ZnErrorBacktraceNode {
  ZnErrorBacktraceNode* next;
  ZnValueRef target;
  uint32_t row;
  uint32_t column;
};

struct ZnErrorCell : ZnTypedCell {
  ZnStringRef message;
  // Null when the creator gave none.
  ZnArrayRef info;
  ZnErrorBacktraceNode* backtrace;
};

// Expands "%{key}" placeholders of `message_template` from `info` (caseless
// keys; null info expands every placeholder to nothing) and "%%" to "%".
bool ZnErrorExpandMessage(ZnStringRef message_template, ZnArrayRef info, ZnStringRef* r_message);
