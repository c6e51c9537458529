// What a stack does for loading and saving: finding the files its
// "stackfiles" name, resolving the behaviors of everything it holds once it
// is loaded, taking a plain script file as its script, and going to the
// stacks waiting for deletion after a close.

#include "engine/engine_globals.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/statement_list.h"

// The first entry whose name matches without regard to case decides. On success the caller owns
// the string in r_path; if no entry matches, r_path is not written.
bool ZnStack::ResolveStackFile(ZnNameRef name, ZnStringRef* r_path) const {
  for (uint32_t i = 0; i < stack_file_count_; ++i) {
    if (!ZnStringIsEqualTo(stack_files_[i].name, ZnNameGetString(name), kZnStringOptionCaseless)) continue;
    ZnStringRef path = stack_files_[i].path;
    uint32_t slash = 0;
    // A leading slash or a colon in second place, as in "C:/x", makes a path absolute.
    bool absolute = ZnStringGetLength(path) > 0 && (ZnStringGetCharAtIndex(path, 0) == '/' ||
                                                     (ZnStringGetLength(path) > 1 && ZnStringGetCharAtIndex(path, 1) == ':'));
    uint32_t file_length = file_name_ == nullptr ? 0 : ZnStringGetLength(file_name_);
    // An absolute path is returned as written, and so is a relative one when the stack has no file
    // name or one without a slash, since there is no folder to join it to.
    if (absolute || file_length == 0 ||
        !ZnStringLastIndexOfChar(file_name_, '/', file_length, kZnStringOptionExact, &slash)) {
      *r_path = static_cast<ZnStringRef>(ZnValueRetain(path));
      return true;
    }
    // The slash is kept in the folder part. For the file "/a/b/main" the last slash is at 4, so
    // the range is 5 long, and "sub/c" becomes "/a/b/sub/c".
    ZnRange folder = {0, slash + 1};
    return ZnStringFormat(r_path, "%*@%@", &folder, file_name_, path);
  }
  return false;
}

namespace {

// The path without a leading "./" or ".\".
ZnRange WithoutLeadingDot(ZnStringRef path) {
  // Just one prefix is removed: "././a" becomes "./a". "../a" stays whole because its second
  // character is a dot.
  uint32_t length = ZnStringGetLength(path);
  if (length >= 2 && ZnStringGetCharAtIndex(path, 0) == '.' &&
      (ZnStringGetCharAtIndex(path, 1) == '/' || ZnStringGetCharAtIndex(path, 1) == '\\'))
    return {2, length - 2};
  return {0, length};
}

}  // namespace

// The folder is that of the stack's own file or, for a stack without one, of its main stack's
// file. An empty path still yields a retained empty string along with false; when no folder can be
// found, r_path is not written.
bool ZnStack::ResolveRelativePath(ZnStringRef path, ZnStringRef* r_path) {
  if (path == nullptr || ZnStringIsEmpty(path)) {
    *r_path = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return false;
  }
  ZnStringRef base = file_name_;
  if (base == nullptr || ZnStringIsEmpty(base)) base = GetMainStack()->GetFileName();
  uint32_t slash = 0;
  if (base == nullptr || ZnStringIsEmpty(base) ||
      !ZnStringLastIndexOfChar(base, '/', ZnStringGetLength(base), kZnStringOptionExact, &slash))
    return false;
  ZnRange folder = {0, slash + 1};
  ZnRange rest = WithoutLeadingDot(path);
  return ZnStringFormat(r_path, "%*@%*@", &folder, base, &rest, path);
}

bool ZnStack::ResolveAgainstCurrentFolder(ZnStringRef path, ZnStringRef* r_path) {
  if (path == nullptr || ZnStringIsEmpty(path) || Znsystem == nullptr) return false;
  ZnStringRef folder = nullptr;
  if (!Znsystem->GetCurrentFolder(&folder)) return false;
  ZnRange rest = WithoutLeadingDot(path);
  bool made = ZnStringFormat(r_path, "%@/%*@", folder, &rest, path);
  ZnValueRelease(folder);
  return made;
}

ZnStack* ZnStack::FindStackInStackFiles(ZnNameRef name) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnStringRef path = nullptr;
  // ResolveStackFile can fail while building the path as well as by finding no entry. Either way
  // the caller sees null, so a pending error is dropped.
  if (dispatch == nullptr || !ResolveStackFile(name, &path)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // The previous value is put back instead of false, so a load made while the engine was already
  // busy does not end that state early.
  bool busy = Znbusycursor;
  Znbusycursor = true;
  ZnStack* loaded = nullptr;
  int32_t status = dispatch->LoadStackFromPath(path, &loaded);
  Znbusycursor = busy;
  ZnValueRelease(path);
  if (status != kZnDispatchOk || loaded == nullptr) return nullptr;
  // The file may hold the named stack as a substack. If nothing in it has the name, the stack
  // loaded from the file is the answer.
  ZnStack* substack = loaded->FindSubstackByName(name);
  return substack != nullptr ? substack : loaded;
}

// The stack's own behavior comes first, then cards, controls and substacks with all they hold. A
// failure in one part skips the parts after it.
bool ZnStack::ResolveBehaviors() {
  auto resolves = [](ZnObject* object) { return object->ResolveBehavior(); };
  return ResolveBehavior() && ZnRingEach(cards_, resolves) && ZnRingEach(controls_, resolves) &&
         ZnRingEach(substacks_, [](ZnObject* substack) { return static_cast<ZnStack*>(substack)->ResolveBehaviors(); });
}

bool ZnStack::SetScriptChecked(ZnStringRef script) {
  // The text is set before it is parsed, so a script that is refused below remains the stack's
  // script.
  SetScriptText(script);
  // Errors left from an earlier parse would otherwise be mixed with this one's when the line and
  // column are read.
  Znparseerrors->Clear();
  if (!ParseScript(false, true)) {
    uint16_t line = 0;
    uint16_t column = 0;
    Znparseerrors->GetLineAndColumn(&line, &column);
    ZnEnginePrintScriptProblem(Zncommandname, "%s: Script parsing error at line %d, column %d\n", line, column, nullptr);
    return false;
  }
  ZnHandlerList* handlers = GetHandlerList();
  uint32_t count = 0;
  for (uint8_t kind = kZnHandlerKindMessage; handlers != nullptr && kind <= kZnHandlerKindAfter; ++kind)
    count += handlers->HandlerCount(kind);
  // A text can parse and still define no handler of any kind; that counts as a failure too.
  if (count == 0) {
    ZnEnginePrintScriptProblem(Zncommandname, "%s: Script has no handlers\n", 0, 0, nullptr);
    return false;
  }
  return true;
}

void ZnStack::ReleaseIfDestroyable() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnStack* main_stack = this;
  // Climbs to the stack the dispatcher knows, since the main stack decides for its whole family. A
  // missing parent or one that is its own parent ends the climb.
  while (dispatch != nullptr && !dispatch->IsStack(main_stack) && !dispatch->IsInternalStack(main_stack)) {
    ZnStack* parent = From(main_stack->GetParent());
    if (parent == nullptr || parent == main_stack) break;
    main_stack = parent;
  }
  if (main_stack->IsOpen() || (dispatch != nullptr && dispatch->GetStacks() == main_stack) ||
      (main_stack->GetFlags() & kZnStackFlagDestroyStack) == 0 || Zndeletedstacks == nullptr)
    return;
  // One open substack keeps the whole family loaded.
  bool substack_open = !ZnRingEach(main_stack->substacks_, [](ZnObject* substack) { return !substack->IsOpen(); });
  if (substack_open) return;
  // Removing first keeps the stack from being listed twice when this runs again before the list is
  // worked through.
  Zndeletedstacks->Remove(main_stack);
  if (!Zndeletedstacks->Add(main_stack)) ZnExecDropPendingError();
}
