// The handler call a plug-in is running: the execution context of the
// script statement that made it (none for a message the engine sent) and
// the strings the engine hands out for the call only, freed when the
// handler returns. Calls nest: a plug-in may call back into scripts that
// call another plug-in.
#pragma once

#include <vector>

class ZnExecContext;

class ZnExternalCall {
 public:
  // Becomes the innermost call, its context the innermost listed one.
  ZnExternalCall();
  // Frees the temporary strings and puts the outer call back.
  ~ZnExternalCall();
  ZnExternalCall(const ZnExternalCall&) = delete;
  ZnExternalCall& operator=(const ZnExternalCall&) = delete;

  // The innermost call; null outside every handler call.
  static ZnExternalCall* Current();
  // The calling context of the innermost call; null without one.
  static ZnExecContext* CallingContext();
  // The context of the script statement running now (the innermost listed
  // one): the calling context of a call about to be made.
  static ZnExecContext* ListedContext();
  // Takes over a block (malloc) to free when the call ends: false, with the
  // block freed, when it cannot be kept.
  bool KeepTemporary(void* block);

 private:
  ZnExternalCall* outer_;
  ZnExecContext* context_;
  std::vector<void*> temporaries_;
};
