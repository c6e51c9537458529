// The Engine module's lists of scripts: the front and back scripts that see
// messages before and after the message path, and the library stacks
// ("start using"). An entry that leaves a list is marked removed and freed
// by the main loop at the end of its step, so that a list being walked by a
// message never loses the entry it stands on.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_messages.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

namespace {

ZnListNode*& ScriptList(bool front) { return front ? Znfrontscripts : Znbackscripts; }

// Calls the visitor with every entry that is not marked removed, from the
// head (or from the newest backwards).
template <typename Visitor>
void ForEachEntry(ZnListNode* list, bool newest_first, Visitor&& visitor) {
  if (list == nullptr) return;
  ZnListNode* first = newest_first ? list->Prev() : list;
  ZnListNode* entry = first;
  do {
    auto* script = static_cast<ZnScriptListEntry*>(entry);
    if (!script->disabled && script->object.Get() != nullptr && !visitor(script)) return;
    entry = newest_first ? entry->Prev() : entry->Next();
  } while (entry != first);
}

void Remove(ZnListNode* list, ZnObjectBase* object) {
  ForEachEntry(list, false, [object](ZnScriptListEntry* entry) {
    if (entry->object.Get() == object) entry->disabled = true;
    return true;
  });
}

bool Append(ZnExecContext& context, ZnListNode*& list, ZnObjectBase* object) {
  Remove(list, object);
  auto* entry = new (std::nothrow) ZnScriptListEntry();
  if (entry == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  entry->object.Set(object);
  entry->AppendTo(list);
  return true;
}

// The objects of the list, one a line, in the name form.
void ListObjects(ZnExecContext& context, ZnListNode* list, bool newest_first, uint32_t form, ZnStringRef* r_text) {
  ZnListRef lines = nullptr;
  if (!ZnListCreateMutable('\n', &lines)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  bool ok = true;
  ForEachEntry(list, newest_first, [&](ZnScriptListEntry* entry) {
    ZnStringRef name = nullptr;
    if (ZnScriptFormatObjectName(entry->object.Get(), form, &name)) ok = ZnListAppend(lines, name);
    ZnValueRelease(name);
    return ok;
  });
  if (ok && ZnListCopyAsStringAndRelease(lines, r_text)) return;
  ZnValueRelease(lines);
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

}  // namespace

void ZnEngineEvalFrontScripts(ZnExecContext& context, ZnValueRef* r_list) {
  ZnStringRef text = nullptr;
  ListObjects(context, Znfrontscripts, false, kZnObjectNameLongId, &text);
  if (!context.IsFailedStatus()) *r_list = text;
}

void ZnEngineEvalBackScripts(ZnExecContext& context, ZnValueRef* r_list) {
  ZnStringRef text = nullptr;
  ListObjects(context, Znbackscripts, false, kZnObjectNameLongId, &text);
  if (!context.IsFailedStatus()) *r_list = text;
}

void ZnEngineExecInsertScriptOfObjectInto(ZnExecContext& context, ZnObjectBase* object, bool front) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr || object == nullptr || !access->ParseScript(object)) {
    ZnRuntimeThrow(context, kZnExecErrorInsertScriptParse);
    return;
  }
  Append(context, ScriptList(front), object);
}

void ZnEngineExecRemoveScriptOfObjectFrom(ZnExecContext&, ZnObjectBase* object, bool front) {
  Remove(ScriptList(front), object);
}

void ZnEngineExecRemoveAllScriptsFrom(ZnExecContext&, bool front) {
  ForEachEntry(ScriptList(front), false, [](ZnScriptListEntry* entry) {
    entry->disabled = true;
    return true;
  });
}

void ZnEngineExecStartUsingStack(ZnExecContext& context, ZnObjectBase* stack) {
  if (stack == nullptr || !Append(context, Znlibrarystacks, stack)) return;
  if (ZnScriptSendMessage(stack, ZnNAME("libraryStack"), nullptr, true, false) == kZnExecStatusError)
    context.status = kZnExecStatusError;
}

void ZnEngineExecStartUsingStackByName(ZnExecContext& context, ZnStringRef name) {
  ZnObjectBase* stack = ZnScriptFindStackByName(name);
  if (stack == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorStackNotFound);
    return;
  }
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (!access->ParseScript(stack)) {
    ZnRuntimeThrow(context, kZnExecErrorLibraryScriptParse);
    return;
  }
  ZnEngineExecStartUsingStack(context, stack);
}

void ZnEngineExecStopUsingStack(ZnExecContext& context, ZnObjectBase* stack) {
  if (stack == nullptr) return;
  Remove(Znlibrarystacks, stack);
  if (ZnScriptSendMessage(stack, ZnNAME("releaseStack"), nullptr, true, false) == kZnExecStatusError)
    context.status = kZnExecStatusError;
}

void ZnEngineExecStopUsingStackByName(ZnExecContext& context, ZnStringRef name) {
  ZnObjectBase* stack = ZnScriptFindStackByName(name);
  if (stack == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorStackNotFound);
    return;
  }
  ZnEngineExecStopUsingStack(context, stack);
}

void ZnEngineGetStacksInUse(ZnExecContext& context, ZnStringRef* r_names) {
  ListObjects(context, Znlibrarystacks, true, kZnObjectNameShortName, r_names);
}
