// The HyperCard import as the engine sees it: a whole file read from its
// handle, parsed, built into a stack, its status lines kept as the
// hcImportStat and shown by the project's status stack.
#include "objects/hypercard_import.h"

#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/stream_handle.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "hypercard/hc_build.h"
#include "hypercard/hc_importer.h"
#include "hypercard/hc_status.h"
#include "objects/stack.h"
#include "runtime/legacy_hc_import.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kModelessMode = 3;
constexpr uint32_t kReadChunk = 65536;

std::string NativeText(ZnStringRef string) {
  std::string text;
  if (string == nullptr) return text;
  text.resize(ZnStringGetLength(string));
  if (!text.empty())
    ZnStringGetNativeChars(string, 0, static_cast<uint32_t>(text.size()), reinterpret_cast<ZnNativeChar*>(text.data()));
  return text;
}

// The handle's bytes from where it stands to its end; false when a read
// fails. The buffer grows only with what is read.
bool ReadAll(ZnSystemFileHandle* handle, std::vector<uint8_t>& r_bytes) {
  for (;;) {
    size_t at = r_bytes.size();
    r_bytes.resize(at + kReadChunk);
    uint32_t count = 0;
    int32_t status = ZnSHandleRead(r_bytes.data() + at, kReadChunk, handle, &count);
    r_bytes.resize(at + count);
    if (status == 3 || (status == 0 && count == 0)) return true;
    if (status != 0) return false;
  }
}

void StoreStatus() {
  const std::string& text = ZnHCImportStatusText();
  ZnStringRef stat = nullptr;
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text.data()),
                                     static_cast<uint32_t>(text.size()), &stat)) {
    ZnExecDropPendingError();
    return;
  }
  ZnLegacyStoreHcImportStat(stat);
  ZnValueRelease(stat);
}

// When the import said more than its loading line: the project's status
// stack, found from the default stack, opens modeless over the default
// stack's rectangle, after the new stack.
void ShowStatus(size_t first_line_length, ZnStack* imported) {
  if (Znlockerrordialogs || ZnHCImportStatusText().size() <= first_line_length) return;
  ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
  if (default_stack == nullptr) return;
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>("HyperCard Import Status"), 23, &name)) {
    ZnExecDropPendingError();
    return;
  }
  ZnStack* status = default_stack->FindStackByName(name);
  ZnValueRelease(name);
  if (status == nullptr) return;
  if (imported != nullptr) imported->Open();
  status->OpenInRect(default_stack->GetRect(), kModelessMode, nullptr, 0, 0);
}

uint32_t ImportAndOpen(ZnStringRef path) {
  ZnSystemFileHandle* handle = nullptr;
  if (path == nullptr || !ZnSFileOpen(path, kZnSFileModeRead, &handle)) {
    ZnExecDropPendingError();
    return kZnLegacyHcUnreadable;
  }
  ZnStack* stack = nullptr;
  uint32_t result = ZnImportHyperCardStack(path, handle, &stack);
  ZnSHandleClose(handle);
  if (result != 0 || stack == nullptr) return kZnLegacyHcNotImported;
  stack->Open();
  return kZnLegacyHcImported;
}

}  // namespace

uint32_t ZnImportHyperCardStack(ZnStringRef file_name, ZnSystemFileHandle* handle, ZnStack** r_stack) {
  *r_stack = nullptr;
  std::vector<uint8_t> bytes;
  const std::string name = NativeText(file_name);
  ZnHCStack description;
  uint32_t result = 2;
  if (ReadAll(handle, bytes)) {
    result = ZnHCReadStackFile(name, bytes.data(), bytes.size(), description);
  } else {
    ZnHCImportStatusReset();
    ZnHCImportReport("Loading stack %s...", name.c_str());
  }
  // The loading line is the first line of every import.
  const size_t first_line_length = ZnHCImportStatusText().find('\n') == std::string::npos
                                       ? ZnHCImportStatusText().size()
                                       : ZnHCImportStatusText().find('\n');
  ZnStack* stack = nullptr;
  if (result == 0) {
    ZnHCStackBuilder builder(description);
    stack = builder.Build();
    if (stack == nullptr) result = 2;
  }
  StoreStatus();
  ShowStatus(first_line_length, stack);
  *r_stack = stack;
  return result;
}

uint32_t ZnImportHyperCardStackFile(ZnStringRef path, ZnStack** r_stack) {
  *r_stack = nullptr;
  ZnSystemFileHandle* handle = nullptr;
  if (path == nullptr || !ZnSFileOpen(path, kZnSFileModeRead, &handle)) {
    ZnExecDropPendingError();
    return 2;
  }
  uint32_t result = ZnImportHyperCardStack(path, handle, r_stack);
  ZnSHandleClose(handle);
  return result;
}

void ZnHCInstallImportOperation() { ZnLegacySetHcImporter(&ImportAndOpen); }
void ZnHCRemoveImportOperation() { ZnLegacySetHcImporter(nullptr); }
