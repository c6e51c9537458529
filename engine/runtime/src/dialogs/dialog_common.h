// What the dialog operations share: failing the context without a number,
// delivering a reply into "it" and the result, and a string held for the
// length of an operation.
#pragma once

#include "engine/exec_context.h"
#include "foundation/foundation.h"

// Drops any pending foundation error, sets the status to error; false.
bool ZnDialogFail(ZnExecContext& context);

// A reply into "it" with the result emptied; a cancelled dialog empties
// "it" and sets the result to "Cancel".
void ZnDialogDeliverReply(ZnExecContext& context, ZnStringRef reply, bool cancelled);

// A string reference let go when the holder ends.
class ZnDialogString {
 public:
  ZnDialogString() = default;
  ZnDialogString(const ZnDialogString&) = delete;
  ZnDialogString& operator=(const ZnDialogString&) = delete;
  ~ZnDialogString() { ZnValueRelease(string_); }
  ZnStringRef* Out() {
    ZnValueRelease(string_);
    string_ = nullptr;
    return &string_;
  }
  ZnStringRef Get() const { return string_; }

 private:
  ZnStringRef string_ = nullptr;
};
