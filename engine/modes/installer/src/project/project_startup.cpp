// The start-up handler of project sections and the start-up scripts it
// holds back until the whole project checked out.
#include "installer/project_startup.h"

#include <algorithm>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/project_stream.h"
#include "objects/object.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPrologueSize = 8;
// Start-up scripts are read in pieces, so that nothing is allocated for
// bytes the stream does not hold.
constexpr uint32_t kScriptChunk = 16384;

bool Fail(const char* text) {
  ZnResultSetToCString(text);
  return false;
}

// All `length` bytes of the body; the script is the native text before the
// first NUL (the body ends with one), or the whole body.
bool ReadStartupScript(ZnIOHandle* stream, uint32_t length, ZnStringRef* r_script) {
  ZnStringRef script;
  if (!ZnStringCreateMutable(0, &script)) return false;
  uint8_t chunk[kScriptChunk];
  bool cut = false;
  bool ok = true;
  for (uint32_t left = length; ok && left > 0;) {
    const uint32_t count = std::min(left, kScriptChunk);
    ok = ZnSHandleReadExactly(chunk, count, stream) == kZnSHandleStatusOk;
    if (ok && !cut) {
      const void* nul = std::memchr(chunk, 0, count);
      const uint32_t text = nul == nullptr ? count : static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - chunk);
      ok = ZnStringAppendNativeChars(script, reinterpret_cast<const ZnNativeChar*>(chunk), text);
      cut = nul != nullptr;
    }
    left -= count;
  }
  if (ok) return ZnStringCopyAndRelease(script, r_script);
  ZnValueRelease(script);
  return false;
}

bool CheckDigest(ZnIOHandle* stream, const uint8_t digest[kZnMD5DigestSize]) {
  uint8_t stored[kZnMD5DigestSize];
  if (ZnSHandleReadExactly(stored, sizeof stored, stream) != kZnSHandleStatusOk)
    return Fail("failed to read project checksum");
  if (std::memcmp(stored, digest, sizeof stored) != 0) return Fail("project checksum mismatch");
  return true;
}

bool HoldStartupScript(ZnInstallerProjectContext* context, ZnIOHandle* stream, uint32_t length) {
  // A script before any main stack would have no stack to run in.
  if (!context->main_stack_read()) return Fail("failed to read startup script");
  ZnStringRef script;
  if (!ReadStartupScript(stream, length, &script)) return Fail("failed to read startup script");
  const bool held = context->HoldStartupScript(script);
  ZnValueRelease(script);
  return held || Fail("failed to read startup script");
}

}  // namespace

ZnInstallerProjectContext::~ZnInstallerProjectContext() {
  if (startup_scripts_ != nullptr) ZnValueRelease(startup_scripts_);
}

bool ZnInstallerProjectContext::HoldStartupScript(ZnStringRef script) {
  if (startup_scripts_ == nullptr && !ZnProperListCreateMutable(&startup_scripts_)) return false;
  return ZnProperListPushElementOntoBack(startup_scripts_, script);
}

uint32_t ZnInstallerProjectContext::HeldStartupScriptCount() const {
  return startup_scripts_ == nullptr ? 0 : ZnProperListGetLength(startup_scripts_);
}

ZnStringRef ZnInstallerProjectContext::HeldStartupScript(uint32_t index) const {
  return static_cast<ZnStringRef>(ZnProperListFetchElementAtIndex(startup_scripts_, index));
}

bool ZnInstallerHandleProjectSection(void* context, const uint8_t digest[kZnMD5DigestSize], uint32_t type,
                                     uint32_t length, ZnIOHandle* stream) {
  auto* project = static_cast<ZnInstallerProjectContext*>(context);
  if (project->epilogue_seen()) return Fail("unexpected data encountered");
  ZnProjectStackLoader* loader = project->loader();
  switch (type) {
    case kZnProjectSectionEpilogue:
      project->set_epilogue_seen();
      return true;
    case kZnProjectSectionPrologue: {
      uint8_t prologue[kPrologueSize];
      if (ZnSHandleReadExactly(prologue, sizeof prologue, stream) != kZnSHandleStatusOk)
        return Fail("failed to read project prologue");
      return true;
    }
    case kZnProjectSectionDigest:
      return CheckDigest(stream, digest);
    case kZnProjectSectionMainStack:
    case kZnProjectSectionMainScriptOnlyStack: {
      ZnObject* stack = nullptr;
      if (loader == nullptr ||
          !loader->LoadMainStack(stream, length, type == kZnProjectSectionMainScriptOnlyStack, &stack))
        return Fail("failed to read project stack");
      project->set_main_stack(stack);
      return true;
    }
    case kZnProjectSectionAuxiliaryStack:
    case kZnProjectSectionAuxiliaryScriptOnlyStack:
      if (loader == nullptr ||
          !loader->LoadAuxiliaryStack(stream, length, type == kZnProjectSectionAuxiliaryScriptOnlyStack))
        return Fail("failed to read auxillary stack");
      return true;
    case kZnProjectSectionStartupScript:
      return HoldStartupScript(project, stream, length);
    default:
      return Fail("unrecognized section encountered");
  }
}

bool ZnInstallerProcessProject(ZnProjectStream* stream, ZnInstallerProjectContext* context) {
  if (!ZnProjectStreamProcess(stream)) return false;
  ZnObject* main_stack = context->main_stack();
  if (main_stack == nullptr) return true;
  for (uint32_t i = 0; i < context->HeldStartupScriptCount(); ++i)
    main_stack->ExecuteMessageTextReporting(context->HeldStartupScript(i));
  return true;
}
