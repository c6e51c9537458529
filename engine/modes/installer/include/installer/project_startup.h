// The installer's handler of project sections, as start-up uses it: it
// checks the prologue and every digest, has the stacks loaded, and collects
// the start-up scripts. Each failure leaves its text in the result and
// stops the stream.
//
// A start-up script never runs while the stream is read: code from a
// damaged or altered project must not run, and a digest after the script
// is compared only later. The handler holds the script texts instead, and
// ZnInstallerProcessProject runs them, in order, only once the whole stream
// was read and every digest in it matched.
#pragma once

#include <cstdint>

#include "engine/digest.h"
#include "foundation/api.h"

class ZnIOHandle;
class ZnObject;
struct ZnProjectStream;

// What loads the project's stacks from their sections (the dispatcher, at
// start-up). `stream` delivers the section's body of `length` bytes: a
// stack file, or script-only stack text.
class ZnProjectStackLoader {
 public:
  virtual ~ZnProjectStackLoader() = default;
  // Types 3 and 4: the main stack, which the loader makes the home and the
  // default stack. False when no stack could be read. `r_stack` is the
  // stack the start-up scripts run in (none for a loader that only checks).
  virtual bool LoadMainStack(ZnIOHandle* stream, uint32_t length, bool script_only, ZnObject** r_stack) = 0;
  // Types 7 and 8: false when no stack resulted.
  virtual bool LoadAuxiliaryStack(ZnIOHandle* stream, uint32_t length, bool script_only) = 0;
};

// The start-up handler's context.
class ZnInstallerProjectContext {
 public:
  explicit ZnInstallerProjectContext(ZnProjectStackLoader* loader) : loader_(loader) {}
  ~ZnInstallerProjectContext();
  ZnInstallerProjectContext(const ZnInstallerProjectContext&) = delete;
  ZnInstallerProjectContext& operator=(const ZnInstallerProjectContext&) = delete;

  ZnProjectStackLoader* loader() const { return loader_; }
  bool epilogue_seen() const { return epilogue_seen_; }
  void set_epilogue_seen() { epilogue_seen_ = true; }
  // The main stack the loader read, or none.
  ZnObject* main_stack() const { return main_stack_; }
  void set_main_stack(ZnObject* stack) { main_stack_ = stack; }

  // Keeps a start-up script's text (retained), after those before it.
  bool HoldStartupScript(ZnStringRef script);
  uint32_t HeldStartupScriptCount() const;
  // The texts in the order they were read (not retained).
  ZnStringRef HeldStartupScript(uint32_t index) const;

 private:
  ZnProjectStackLoader* loader_;
  bool epilogue_seen_ = false;
  ZnObject* main_stack_ = nullptr;
  // Made with the first script.
  ZnProperListRef startup_scripts_ = nullptr;
};

// The section handler (the context is a ZnInstallerProjectContext). Failure
// texts: "unexpected data encountered" (any section after the epilogue),
// "failed to read project prologue", "failed to read project checksum",
// "project checksum mismatch", "failed to read project stack", "failed to
// read auxillary stack", "failed to read startup script" and "unrecognized
// section encountered".
bool ZnInstallerHandleProjectSection(void* context, const uint8_t digest[kZnMD5DigestSize], uint32_t type,
                                     uint32_t length, ZnIOHandle* stream);

// Processes the stream, whose handler is ZnInstallerHandleProjectSection
// over `context`; when that succeeds, runs the held start-up scripts in
// order as statements of the main stack (their own errors do not count).
// Without a main stack they do not run. False when processing failed.
bool ZnInstallerProcessProject(ZnProjectStream* stream, ZnInstallerProjectContext* context);
