// The listing functions: "the files" and "the folders" (also
// "directories"), of the current folder or of a folder given.
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/function_table.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

constexpr int16_t kFunctionFiles = 70;
constexpr uint16_t kParseErrorFiles = 576;
constexpr uint16_t kParseErrorFolders = 575;
constexpr uint16_t kExecErrorFiles = 893;
constexpr uint16_t kExecErrorFolders = 892;

using Listing = void (*)(ZnExecContext&, ZnValueRef*);
using ListingOf = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef*);

}  // namespace

ZnParseStatus ZnFuncFolders::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  bool files = row != nullptr && row->id == kFunctionFiles;
  Znparseerrors->AddAtScriptCursor(files ? kParseErrorFiles : kParseErrorFolders, cursor);
  return kZnParseError;
}

void ZnFuncFolders::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool files = row != nullptr && row->id == kFunctionFiles;
  ZnValueRef list = nullptr;
  if (parameters[0] == nullptr) {
    const char* method = files ? "Files.Files" : "Files.Folders";
    Listing listing = ZnRuntimeMethodCode<Listing>(method);
    if (listing == nullptr) {
      ZnExecContextThrowNotAvailable(context, row != nullptr ? row->keyword : "files", method);
      return;
    }
    listing(context, &list);
  } else {
    const char* method = files ? "Files.FilesOfDirectory" : "Files.DirectoriesOfDirectory";
    ListingOf listing = ZnRuntimeMethodCode<ListingOf>(method);
    if (listing == nullptr) {
      ZnExecContextThrowNotAvailable(context, row != nullptr ? row->keyword : "files", method);
      return;
    }
    ZnStringRef folder = nullptr;
    if (!ZnExecContextEvalExprAsString(context, parameters[0], files ? kExecErrorFiles : kExecErrorFolders, &folder))
      return;
    listing(context, folder, &list);
    ZnValueReleaseInline(folder);
  }
  if (context.IsFailedStatus()) {
    ZnValueReleaseInline(list);
    return;
  }
  ZnExecValueSetValue(r_value, list);
}
