// A script environment: text of another script language run on the engine's
// behalf, with host functions that the script can call back into. The
// screen makes one for a language name (ZnScreen::CreateScriptEnvironment);
// this engine has no other script language, so every screen answers none
// and nothing here is ever made outside tests. The alternate-language
// service (`do ... as <language>`) and its callers are written against
// this interface all the same, so that they answer what they answer
// without a language: "alternate language not found".
//
// Texts crossing the interface are UTF-8: C strings for function names,
// arguments and answers; engine strings whose native characters are the
// UTF-8 bytes for Run's script and result.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// A host function: the arguments in the order of the script's call; the
// answer (UTF-8) or null stays the callback's own.
using ZnScriptHostCallback = const char* (*)(const char* const* arguments, uint32_t count);

class ZnScriptEnvironment {
 public:
  ZnScriptEnvironment(const ZnScriptEnvironment&) = delete;
  ZnScriptEnvironment& operator=(const ZnScriptEnvironment&) = delete;

  // The operations, in their slot order.
  virtual ~ZnScriptEnvironment() = default;
  virtual void Retain() { ++references_; }
  // At 0 the environment closes its script engine and deletes itself.
  virtual void Release() {
    if (--references_ == 0) delete this;
  }
  // Appends a host function; a second definition of a name is never found
  // (the first wins). False when the table cannot grow.
  virtual bool Define(const char* name, ZnScriptHostCallback callback) = 0;
  // Runs the script and answers its global variable "result" as text (the
  // empty text when it has none or the script failed); false only when no
  // answer could be made.
  virtual bool Run(ZnStringRef script, ZnStringRef* r_result) = 0;
  // Calls a global function of the script; the answer is a new UTF-8 C
  // string the caller frees with ZnMemoryDeallocate, null on any failure.
  virtual char* Call(const char* name, const char* const* arguments, uint32_t count) = 0;

  int32_t GetReferenceCount() const { return references_; }

 protected:
  // Handed out with one reference.
  ZnScriptEnvironment() = default;

 private:
  int32_t references_ = 1;
};
