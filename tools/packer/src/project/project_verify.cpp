#include "project/project_verify.h"

#include <vector>

#include "foundation/file.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/project_location.h"
#include "installer/project_startup.h"
#include "installer/project_stream.h"
#include "script/exec_context_ops.h"

namespace {

// The stacks are not loaded: the reader skips their bodies, which still
// count in every digest.
class SkippingLoader : public ZnProjectStackLoader {
 public:
  bool LoadMainStack(ZnIOHandle*, uint32_t, bool, ZnObject** r_stack) override {
    *r_stack = nullptr;
    ++main_stacks;
    return true;
  }
  bool LoadAuxiliaryStack(ZnIOHandle*, uint32_t, bool) override { return true; }

  uint32_t main_stacks = 0;
};

// The installer's handler, noting the section types in order.
struct Checker {
  SkippingLoader loader;
  ZnInstallerProjectContext context{&loader};
  std::vector<uint32_t> types;

  static bool Handle(void* self, const uint8_t digest[kZnMD5DigestSize], uint32_t type, uint32_t length,
                     ZnIOHandle* stream) {
    auto* checker = static_cast<Checker*>(self);
    checker->types.push_back(type);
    return ZnInstallerHandleProjectSection(&checker->context, digest, type, length, stream);
  }
};

// The result's text, which the result then lets go.
std::string TakeResultText() {
  ZnValueRef value = ZnResultGetValue();
  std::string text;
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeString) {
    uint32_t length = 0;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(static_cast<ZnStringRef>(value), &length);
    text.assign(chars, length);
  }
  ZnResultClear();
  return text;
}

// Why reading failed, when the handler left no text.
enum class Stage { kRead, kSideFile, kStream };

Stage Read(const ZnProjectLocation& location, const std::string& installer_path, Checker* checker) {
  ZnStringRef engine_path = nullptr;
  ZnProjectStream* stream = nullptr;
  Stage stage = Stage::kSideFile;
  if (ZnSFilePathFromNative(installer_path.c_str(), &engine_path) &&
      ZnProjectStreamCreate(Checker::Handle, checker, &stream) &&
      ZnProjectStreamAddLocation(stream, location, engine_path))
    stage = ZnProjectStreamProcess(stream) ? Stage::kRead : Stage::kStream;
  ZnProjectStreamDestroy(stream);
  if (engine_path != nullptr) ZnValueRelease(engine_path);
  return stage;
}

}  // namespace

bool VerifyProjectSection(const uint8_t* bytes, uint64_t size, const std::string& installer_path,
                          ProjectSummary* r_summary, std::string* r_error) {
  ZnResultClear();
  ZnProjectLocation location;
  if (!ZnProjectFindInSection(bytes, size, &location)) {
    *r_error = "project: " + TakeResultText() + " (the .project section's length word is 16 or less, or claims " +
               "more than the section's " + std::to_string(size) + " bytes)";
    return false;
  }
  r_summary->side_file = location.in_side_file;
  const std::string where = location.in_side_file ? "project (" + installer_path + ".dat): " : "project: ";
  Checker checker;
  const Stage stage = Read(location, installer_path, &checker);
  const std::string text = TakeResultText();
  if (stage != Stage::kRead) {
    *r_error = where + (!text.empty()               ? text
                        : stage == Stage::kSideFile ? std::string("cannot read it")
                                                    : std::string("the stream is damaged or cut short"));
    return false;
  }
  const std::vector<uint32_t>& types = checker.types;
  for (uint32_t type : types) r_summary->digests += type == kZnProjectSectionDigest ? 1 : 0;
  r_summary->sections = static_cast<uint32_t>(types.size());
  // An installer starts its main stack, and nothing may come after the
  // last digest but the epilogue.
  if (checker.loader.main_stacks != 1) {
    *r_error = where + "holds " + std::to_string(checker.loader.main_stacks) + " main stacks, not one";
    return false;
  }
  if (types.size() < 2 || types.back() != kZnProjectSectionEpilogue ||
      types[types.size() - 2] != kZnProjectSectionDigest) {
    *r_error = where + "does not end with a digest and the epilogue";
    return false;
  }
  return true;
}
