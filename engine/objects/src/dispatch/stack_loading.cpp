// Finding stacks by name along the search path and loading them: the kind
// of file (binary stack file, script-only stack, plain script text, an
// HyperCard stack), the binary body, the clash of names with a stack
// already loaded, and the home stack read from memory.
#include <new>

#include "dispatch/dispatch_private.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/logical_font_table.h"
#include "objects/byte_layer.h"
#include "objects/dispatch.h"
#include "objects/hypercard_import.h"
#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "objects/io_status.h"
#include "objects/stack.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

// Finds a stack by name, first among those in memory and then on disk, and turns an opened file
// into a loaded stack. LoadStackFromPath settles on one file, and LoadStackFromHandle tries the
// kinds of content in a fixed order, rewinding before each new reader. AddLoadedStack then puts
// the result into the ring of loaded stacks or settles a clash of names. The home stack skips the
// search and the clash check and is installed directly. An OK status can come with a null stack,
// so callers have to test both.
const char kZnDispatchMessageCouldNotCreate[] = "couldn't create stack";
const char kZnDispatchMessageScriptOnlyUnreadable[] = "failed to load script only stack";
const char kZnDispatchMessageNotAStack[] = "file is not a stack";

namespace {

// A name's characters that a file name made from it cannot keep.
bool IsReplacedInFileName(ZnChar unit) {
  switch (unit) {
    case '\r':
    case '\n':
    case '\t':
    case ' ':
    case '*':
    case '?':
    case '<':
    case '>':
    case '/':
    case '\\':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
    case '\'':
    case '`':
    case '"':
      return true;
    default:
      return false;
  }
}

// The name lowered, with "_" for each character a file name cannot keep.
bool FileNameOf(ZnNameRef name, ZnStringRef* r_file_name) {
  ZnStringRef text = nullptr;
  if (!ZnStringMutableCopy(ZnNameGetString(name), &text)) return false;
  bool made = ZnStringLowercase(text, nullptr);
  uint32_t length = ZnStringGetLength(text);
  // Each replacement swaps one character for one, so the length taken before the loop stays right.
  // "My Stack (2)" becomes "my_stack__2_".
  for (uint32_t i = 0; made && i < length; ++i) {
    if (IsReplacedInFileName(ZnStringGetCharAtIndex(text, i))) made = ZnStringReplace(text, {i, 1}, ZnSTR("_"));
  }
  if (!made) {
    ZnValueRelease(text);
    return false;
  }
  return ZnStringCopyAndRelease(text, r_file_name);
}

// Opens a candidate of the search path: it must be a file that opens for
// reading and whose absolute path can be resolved.
bool OpenCandidate(ZnStringRef candidate, ZnIOHandle** r_handle, ZnStringRef* r_resolved) {
  if (ZnStringIsEmpty(candidate) || ZnSPathExists(candidate, false)) return false;
  ZnStringRef resolved = nullptr;
  // Resolved before the file is opened, so a path that cannot be resolved leaves no open handle
  // behind. The resolved text goes to the caller only once the open has succeeded too.
  if (!ZnSPathResolve(candidate, &resolved)) return false;
  if (!ZnSFileOpen(candidate, kZnSFileModeRead, r_handle)) {
    ZnExecDropPendingError();
    ZnValueRelease(resolved);
    return false;
  }
  *r_resolved = resolved;
  return true;
}

// Calls the try with "<folder>/<leaf>" for each folder of the list (divided
// at the separator, empty folders left out) until it answers true.
template <typename Try>
bool EachFolder(ZnStringRef folders, ZnChar separator, ZnStringRef leaf, Try attempt) {
  uint32_t length = ZnStringGetLength(folders);
  uint32_t start = 0;
  // For "/a;;/b" with ";" the folders run from 0 to 2 and from 4 to 6, and the empty one at 3 is
  // skipped. The start then becomes 7, past the length of 6, and the loop ends.
  while (start <= length) {
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(folders, end) != separator) ++end;
    if (end > start) {
      ZnRange folder = {start, end - start};
      ZnStringRef candidate = nullptr;
      // The range picks the folder out of the list without copying it. When the text cannot be
      // made, only this folder is passed over.
      if (ZnStringFormat(&candidate, "%*@/%@", &folder, folders, leaf)) {
        bool done = attempt(candidate);
        ZnValueRelease(candidate);
        if (done) return true;
      } else {
        ZnExecDropPendingError();
      }
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

bool ZnDispatchResultIsSet() {
  ZnValueRef result = ZnResultGetValue();
  return result != nullptr && !ZnValueIsEmpty(result);
}

// ---- Finding ------------------------------------------------------------------------------------

ZnStack* ZnDispatch::FindStackByName(ZnNameRef name) {
  if (name == nullptr || ZnNameIsEmpty(name)) return nullptr;
  ZnStack* found = nullptr;
  // All loaded stacks and their substacks are asked before any stack files, so a stack in memory
  // wins even when an earlier stack in the ring lists a file for that name.
  ZnDispatchEachStack(stacks_, [&](ZnStack* stack) {
    found = stack->FindSubstackByName(name);
    return found == nullptr;
  });
  if (found != nullptr) return found;
  ZnDispatchEachStack(stacks_, [&](ZnStack* stack) {
    found = stack->FindStackInStackFiles(name);
    return found == nullptr;
  });
  if (found != nullptr) return found;
  // The name itself is tried as a path before any file name is made from it. The null test matters
  // because plain script text, or a clash of names that nobody settled, can answer OK without a
  // stack.
  if (LoadStackFromPath(ZnNameGetString(name), &found) == kZnDispatchOk && found != nullptr) return found;
  ZnStringRef file_name = nullptr;
  if (!FileNameOf(name, &file_name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // A stack asked for as "My Stack" is looked for as "my_stack.zn" and then as "my_stack.quo",
  // each along the whole search path.
  for (const char* format : {"%@.zn", "%@.quo"}) {
    ZnStringRef path = nullptr;
    if (!ZnStringFormat(&path, format, file_name)) {
      ZnExecDropPendingError();
      break;
    }
    found = nullptr;
    int32_t status = LoadStackFromPath(path, &found);
    ZnValueRelease(path);
    if (status == kZnDispatchOk && found != nullptr) break;
    found = nullptr;
  }
  ZnValueRelease(file_name);
  return found;
}

int32_t ZnDispatch::LoadStackFromPath(ZnStringRef path, ZnStack** r_stack) {
  *r_stack = nullptr;
  if (path == nullptr || ZnStringIsEmpty(path)) return kZnDispatchFailed;
  ZnIOHandle* handle = nullptr;
  ZnStringRef resolved = nullptr;
  auto attempt = [&](ZnStringRef candidate) { return OpenCandidate(candidate, &handle, &resolved); };

  uint32_t length = ZnStringGetLength(path);
  uint32_t slash = 0;
  ZnStringRef leaf = nullptr;
  bool has_slash = ZnStringLastIndexOfChar(path, '/', length, kZnStringOptionExact, &slash);
  // In "lib/tools.zn" the slash is at 3, so the leaf is the 8 characters from 4 on, "tools.zn". A
  // path without a slash is its own leaf.
  if (!ZnStringCopySubstring(path, has_slash ? slash + 1 : 0, has_slash ? length - slash - 1 : length, &leaf)) {
    ZnExecDropPendingError();
    return kZnDispatchFailed;
  }
  // The library folders are never set here, so they add no candidates.
  bool opened = attempt(path) || attempt(leaf);
  // A path that ends in "/" has an empty leaf, which would make each folder itself a candidate, so
  // the folder search is left out.
  if (!opened && !ZnStringIsEmpty(leaf)) {
    ZnStringRef folders = nullptr;
    // The engine's own list divides its folders at ";"; the system's PATH at
    // ":" as the host writes it.
    if (ZnSEnvironmentGetVariable("ZnPATH", &folders)) {
      opened = EachFolder(folders, ';', leaf, attempt);
      ZnValueRelease(folders);
    }
    if (!opened && ZnSEnvironmentGetVariable("PATH", &folders)) {
      opened = EachFolder(folders, ':', leaf, attempt);
      ZnValueRelease(folders);
    }
    ZnStringRef home = nullptr;
    if (!opened && ZnSEnvironmentGetVariable("HOME", &home)) {
      uint32_t home_length = ZnStringGetLength(home);
      // One trailing slash is dropped because the formats below add their own. A home folder of
      // just "/" is left with length 0 and adds no candidates.
      if (home_length > 0 && ZnStringGetCharAtIndex(home, home_length - 1) == '/') home_length -= 1;
      ZnRange folder = {0, home_length};
      for (const char* format : {"%*@/%@", "%*@/stacks/%@", "%*@/components/%@"}) {
        ZnStringRef candidate = nullptr;
        // Tested before each candidate: once a file is open, another attempt would overwrite the
        // handle and the resolved path, and the first ones would be lost.
        if (home_length == 0 || opened) break;
        if (!ZnStringFormat(&candidate, format, &folder, home, leaf)) {
          ZnExecDropPendingError();
          break;
        }
        opened = attempt(candidate);
        ZnValueRelease(candidate);
      }
      ZnValueRelease(home);
    }
  }
  ZnValueRelease(leaf);
  if (!opened) return kZnDispatchFailed;
  // The resolved path becomes the stack's file name, not the path that was asked for. The font
  // table, the handle and the resolved path are then dealt with whatever the status is.
  int32_t status = LoadStackFromHandle(resolved, path, handle, r_stack);
  ZnLogicalFontTableClear();
  ZnSHandleClose(handle);
  ZnValueRelease(resolved);
  return status;
}

// ---- Loading a file -----------------------------------------------------------------------------

int32_t ZnDispatch::LoadStackFromHandle(ZnStringRef file_name, ZnStringRef path, ZnIOHandle* handle,
                                        ZnStack** r_stack) {
  *r_stack = nullptr;
  // Cleared first, so that a message found in the result afterwards belongs to this load and not
  // to an earlier one.
  ZnResultClear();
  ZnStack* stack = nullptr;
  const char* error = nullptr;
  // A failure here means a file that began as a binary stack but could not be read, and it ends
  // the load. Data that is no binary stack comes back as OK with a null stack and goes on to the
  // text readers.
  if (ReadStackBody(file_name, path, handle, nullptr, &stack, &error) != kZnDispatchOk) {
    ZnResultSetToCString(error);
    return kZnDispatchFailed;
  }
  if (stack == nullptr) {
    // The whole file (up to the end of the data when its size is unknown).
    int64_t size = ZnSHandleGetFileSize(handle);
    // The binary reader has already used up the start of the data, so the text reader must begin
    // again at 0.
    if (ZnSHandleSeekAbsolute(handle, 0) != kZnIOStatusOk ||
        LoadScriptOnlyStack(file_name, handle, size, nullptr, &stack) != kZnDispatchOk) {
      ZnResultSetToCString(kZnDispatchMessageScriptOnlyUnreadable);
      return kZnDispatchFailed;
    }
  }
  if (stack != nullptr) {
    // The call may change the pointer: to the stack already loaded from the same file, to one that
    // a message handler brought in, or to null.
    AddLoadedStack(stack->GetFileName(), &stack);
    *r_stack = stack;
    return kZnDispatchOk;
  }
  // The script-only attempt has read the data by now. This rewind serves both the plain script
  // text and the HyperCard import.
  if (ZnSHandleSeekAbsolute(handle, 0) != kZnIOStatusOk) {
    ZnResultSetToCString(kZnDispatchMessageNotAStack);
    return kZnDispatchFailed;
  }
  // Plain script text is taken only as the very first file of all.
  if (stacks_ == nullptr) return RunScriptText(handle);
  if (ZnImportHyperCardStack(file_name, handle, &stack) == 0) {
    *r_stack = stack;
    return kZnDispatchOk;
  }
  ZnResultSetToCString(kZnDispatchMessageNotAStack);
  return kZnDispatchFailed;
}

int32_t ZnDispatch::ReadStackFromStream(ZnStringRef name, ZnStringRef path, ZnIOHandle* handle, ZnStack** r_stack) {
  // A null name or path is passed on as empty text, and AdoptReadStack turns an empty name into no
  // file name at all.
  int32_t status = LoadStackFromHandle(name != nullptr ? name : kZnEmptyString, path != nullptr ? path : kZnEmptyString,
                                       handle, r_stack);
  // Cleared as after a load by path, but the handle stays open, since the caller opened it.
  ZnLogicalFontTableClear();
  return status;
}

void ZnDispatch::AdoptReadStack(ZnStack* stack, ZnObject* parent, ZnStringRef file_name) {
  // With no parent given, the stack goes under the home stack, or under the dispatcher itself
  // while nothing is loaded yet.
  if (parent == nullptr) parent = stacks_;
  if (parent == nullptr) parent = this;
  stack->SetParent(parent);
  stack->SetFileName(file_name != nullptr && !ZnStringIsEmpty(file_name) ? file_name : nullptr);
}

int32_t ZnDispatch::ReadStackBody(ZnStringRef file_name, ZnStringRef, ZnIOHandle* handle, ZnObject* parent,
                                  ZnStack** r_stack, const char** r_error) {
  *r_stack = nullptr;
  *r_error = nullptr;
  // Reset for each load, because callers look at the flag afterwards to decide whether behaviors
  // need resolving.
  Znbehaviorreferenced = false;
  uint32_t version = 0;
  const char* message = nullptr;
  // A prologue of kind 1 never has its further texts read in this mode.
  if (ZnStackFileReadStart(handle, false, &version, &message) != kZnIOStatusOk) {
    *r_error = message;
    return kZnDispatchFailed;
  }
  // Version 0 tells that the data is no binary stack file. That is an answer and not an error, so
  // no message is set.
  if (version == 0) return kZnDispatchOk;
  ZnStack* stack = nullptr;
  if (!ZnModeCreateStack(&stack)) {
    ZnExecDropPendingError();
    *r_error = kZnDispatchMessageCouldNotCreate;
    return kZnDispatchFailed;
  }
  AdoptReadStack(stack, parent, file_name);
  uint8_t tag = 0;
  int32_t status = ZnIOReadUInt8(&tag, handle);
  // Each later step runs only while the status is still OK, so the first failure falls through to
  // the single clean-up below.
  if (status == kZnIOStatusOk) status = stack->LoadFromTag(handle, version, tag);
  if (status == kZnIOStatusOk) {
    ZnStackMarkSharedGroups(stack);
    status = stack->LoadSubstacks(handle, version);
  }
  if (status == kZnIOStatusOk) status = ZnStackFileReadEnd(handle);
  // A fault anywhere gives up the whole file: when only a substack is damaged, the main stack that
  // was already read is destroyed as well.
  if (status != kZnIOStatusOk) {
    ZnExecDropPendingError();
    DestroyStack(stack);
    *r_error = kZnStackFileMessageCorrupted;
    return kZnDispatchFailed;
  }
  *r_stack = stack;
  return kZnDispatchOk;
}

void ZnDispatch::AddLoadedStack(ZnStringRef path, ZnStack** x_stack) {
  ZnStack* stack = *x_stack;
  ZnStack* loaded = nullptr;
  ZnDispatchEachStack(stacks_, [&](ZnStack* candidate) {
    // Names are compared without regard to case, so "Tools" clashes with a loaded "tools".
    if (candidate != stack && ZnNameIsEqualToCaseless(candidate->GetName(), stack->GetName())) loaded = candidate;
    return loaded == nullptr;
  });
  // Without a clash the new stack joins the ring first, and only then are its behaviors resolved.
  // A behavior that cannot be resolved does not undo the load.
  if (loaded == nullptr) {
    AddStack(stack);
    stack->HoldForSubstacks(false);
    if (Znbehaviorreferenced && !stack->ResolveBehaviors()) ZnExecDropPendingError();
    return;
  }
  // Retained because the stack that holds the name is destroyed next, while the message and the
  // second search still need it.
  ZnNameRef name = static_cast<ZnNameRef>(ZnValueRetain(stack->GetName()));
  DestroyStack(stack);
  ZnStringRef loaded_path = loaded->GetFileName();
  ZnStringRef new_path = path != nullptr ? path : kZnEmptyString;
  // The same file again: the stack in memory is kept as it is, and the copy just read is given up.
  if (loaded_path != nullptr && ZnStringIsEqualTo(loaded_path, new_path, kZnStringOptionCaseless)) {
    *x_stack = loaded;
    ZnValueRelease(name);
    return;
  }
  ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
  ZnObject* card = default_stack == nullptr ? nullptr : default_stack->GetCurrentCard();
  // The handler of "reloadStack" may remove or load stacks, so the loaded pointer must not be used
  // after this. The ring is searched afresh by name, and null is left when no stack has it.
  if (card != nullptr) card->SendMessageWithValues(ZnNAME("reloadStack"), ZnNameGetString(name), new_path);
  *x_stack = nullptr;
  ZnDispatchEachStack(stacks_, [&](ZnStack* candidate) {
    if (ZnNameIsEqualToCaseless(candidate->GetName(), name)) *x_stack = candidate;
    return *x_stack == nullptr;
  });
  ZnValueRelease(name);
}

// ---- Plain script text ------------------------------------------------------------------------

int32_t ZnDispatch::RunScriptText(ZnIOHandle* handle) {
  // The engine goes on without a user interface, on the base screen it
  // already has when headless.
  Znnoui = true;
  ZnStack* stack = nullptr;
  if (!ZnModeCreateStack(&stack)) {
    ZnExecDropPendingError();
    return kZnDispatchFailed;
  }
  // The stack is already home and default stack before its text is read, so it stays so even when
  // the read or the script check fails.
  SetHomeStack(stack);
  Znstaticdefaultstack.Set(stack);
  Zndefaultstack.Set(stack);
  stack->SetParent(this);
  stack->SetNameFromCString("quoScript");
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ZnStringRef text = nullptr;
  ZnStringRef script = nullptr;
  // Reads up to the end of the data, since no size is passed in. The added line feed ends a last
  // line that has none of its own.
  bool read = ZnDispatchReadBytes(handle, -1, &bytes, &count) &&
              ZnStringCreateWithBytes(bytes, count, kZnStringEncodingNative, false, &text) &&
              ZnStringFormat(&script, "%@\n", text);
  ZnMemoryDeallocate(bytes);
  if (text != nullptr) ZnValueRelease(text);
  if (!read) {
    ZnExecDropPendingError();
    return kZnDispatchFailed;
  }
  bool checked = stack->SetScriptChecked(script);
  ZnValueRelease(script);
  return checked ? kZnDispatchOk : kZnDispatchFailed;
}

// ---- The home stack from memory -------------------------------------------------------------

int32_t ZnDispatch::LoadHomeStack(ZnIOHandle* handle, ZnStack** r_stack) {
  ZnStack* stack = nullptr;
  const char* error = nullptr;
  // The dispatcher is named as parent and the engine's path becomes the file name. Data that is no
  // stack file gives OK, a null stack and no message, so the stack and the message are each tested
  // for null.
  if (ReadStackBody(Znenginepath, kZnEmptyString, handle, this, &stack, &error) != kZnDispatchOk || stack == nullptr) {
    if (error != nullptr) ZnResultSetToCString(error);
    *r_stack = nullptr;
    return kZnDispatchFailed;
  }
  SetHomeStack(stack);
  // Installer start-up resolves the behaviors once every stack is in.
  if (Znbehaviorreferenced) stack->ChangeStackExtraFlags(true, kZnStackExtraBehaviorsPending);
  *r_stack = stack;
  return kZnDispatchOk;
}

int32_t ZnDispatch::LoadHomeScriptOnlyStack(ZnIOHandle* handle, uint32_t byte_count, ZnStack** r_stack) {
  ZnStack* stack = nullptr;
  // The unsigned count widens to a value that is not negative, so it cannot be taken for "up to
  // the end": exactly this many bytes must arrive, and data after them is left unread.
  if (LoadScriptOnlyStack(Znenginepath, handle, byte_count, this, &stack) != kZnDispatchOk || stack == nullptr) {
    *r_stack = nullptr;
    return kZnDispatchFailed;
  }
  SetHomeStack(stack);
  // As in LoadHomeStack, the behaviors are only marked as pending here, because the stacks they
  // name may not be loaded yet.
  if (Znbehaviorreferenced) stack->ChangeStackExtraFlags(true, kZnStackExtraBehaviorsPending);
  *r_stack = stack;
  return kZnDispatchOk;
}
