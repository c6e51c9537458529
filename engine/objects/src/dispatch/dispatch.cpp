// The dispatcher: its lists of stacks (loaded, menu, internal and library
// stacks), the lookups across the loaded stacks, and the name-to-text
// settings.
#include "objects/dispatch.h"

#include <new>

#include "dispatch/dispatch_private.h"
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/externals_hooks.h"
#include "foundation/foundation.h"
#include "lists/name_lines.h"
#include "messages/message_path_generation.h"
#include "model/rings.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

// Raised whenever a loaded stack is added, removed or made the home stack.
bool Znstacklistchanged = false;
ZnDispatch* ZnDispatch::current_ = nullptr;

namespace {

// The library stacks are the engine's list of them ("start using"): an
// entry taken out of use stays until the main loop deletes it, as a message
// may be walking the list.
template <typename Visit>
void ForEachLibrary(Visit visit) {
  // The list is a ring, so the walk ends when it comes back to the head it started from.
  ZnListNode* head = Znlibrarystacks;
  if (head == nullptr) return;
  ZnListNode* entry = head;
  do {
    auto* library = static_cast<ZnScriptListEntry*>(entry);
    ZnStack* stack = ZnStack::From(library->object.Get());
    // An entry counts while it is not disabled and its handle still leads to a stack. The visitor
    // returns false to end the walk early.
    if (!library->disabled && stack != nullptr && !visit(library, stack)) return;
    entry = entry->Next();
  } while (entry != head);
}

}  // namespace

// Dispatchers can nest: each remembers the one that was current before it, and the destructor puts
// that one back.
ZnDispatch::ZnDispatch() : previous_(current_) {
  SetNameFromCString("dispatch");
  current_ = this;
}

ZnDispatch::~ZnDispatch() {
  while (stacks_ != nullptr) {
    ZnStack* stack = stacks_;
    // The stack is unlinked before it is deleted, which moves stacks_ on to the next one and lets
    // the loop end once the ring is empty.
    stack->RemoveFrom(stacks_);
    delete stack;
  }
  ZnStackNode::DeleteAll(menu_stacks_);
  ZnStackNode::DeleteAll(internal_stacks_);
  if (settings_ != nullptr) ZnValueRelease(settings_);
  ZnEngineExternalListDelete(externals_);
  SetStartFolders(nullptr, nullptr);
  // If another dispatcher has become current since, it is left in place.
  if (current_ == this) current_ = previous_;
}

// Takes ownership of both strings and frees the ones held before, so they must come from the
// ZnMemory allocator and must not be the pointers already held. The destructor passes nulls to
// free the last pair.
void ZnDispatch::SetStartFolders(char* start_folder, char* engine_folder) {
  ZnMemoryDeallocate(start_folder_);
  ZnMemoryDeallocate(engine_folder_);
  start_folder_ = start_folder;
  engine_folder_ = engine_folder;
}

bool ZnDispatch::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnObject(this); }

// ---- The loaded stacks ----------------------------------------------------------------

void ZnDispatch::AddStack(ZnStack* stack) {
  stack->AppendTo(stacks_);
  Znstacklistchanged = true;
  ZnMessagePathChanged();
}

void ZnDispatch::RemoveStack(ZnStack* stack) {
  // ForgetStack calls this for stacks that may never have been loaded; for those nothing is
  // unlinked and no change is signalled.
  if (!IsStack(stack)) return;
  stack->RemoveFrom(stacks_);
  Znstacklistchanged = true;
  ZnMessagePathChanged();
}

void ZnDispatch::SetHomeStack(ZnStack* stack) {
  // The home stack is simply the head of the list, which is where FindObjectById and
  // FindObjectByName begin their search.
  stack->PushFront(stacks_);
  Znstacklistchanged = true;
}

bool ZnDispatch::IsStack(const ZnObject* object) const { return object != nullptr && ZnRingHolds(stacks_, object); }

// A stack can be in several lists at once, so all four are tried. The library entry is merely
// marked as disabled, while the other lists let go of the stack at once.
void ZnDispatch::ForgetStack(ZnStack* stack) {
  RemoveStack(stack);
  RemoveMenuStack(stack);
  RemoveInternalStack(stack);
  RemoveLibraryStack(stack);
}

void ZnDispatch::DestroyStack(ZnStack* stack) {
  // Both defaults are moved off the stack before it is deleted. The static default goes first,
  // because the default stack then takes over its handle.
  if (Znstaticdefaultstack.Get() == stack) {
    ZnDispatch* dispatch = Get();
    Znstaticdefaultstack.Set(dispatch == nullptr ? nullptr : dispatch->GetStacks());
  }
  if (Zndefaultstack.Get() == stack) Zndefaultstack.SetHandle(Znstaticdefaultstack.GetHandle());
  // No audio clip plays yet that could be waiting to tell the stack.
  bool locked = Znlockmessages;
  // Messages are locked while the destructor runs. The earlier value is put back afterwards, not
  // false, so that a lock set by the caller outlasts this call.
  Znlockmessages = true;
  delete stack;
  Znlockmessages = locked;
}

// ---- Menu, internal and library stacks ---------------------------------------------------

bool ZnDispatch::AddMenuStack(ZnStack* stack) {
  // A stack already in the list counts as success and gets no second node; false means that
  // appending failed.
  return ZnStackNode::Find(menu_stacks_, stack) != nullptr || ZnStackNode::Append(menu_stacks_, stack);
}

void ZnDispatch::RemoveMenuStack(ZnStack* stack) {
  ZnStackNode::Remove(menu_stacks_, stack);
  // A stack that stops being a menu must not remain the shown menu either.
  if (shown_menu_.Get() == stack) shown_menu_.Set(nullptr);
}

bool ZnDispatch::IsMenuStack(const ZnStack* stack) const { return ZnStackNode::Find(menu_stacks_, stack) != nullptr; }

bool ZnDispatch::AddInternalStack(ZnStack* stack) {
  return IsInternalStack(stack) || ZnStackNode::Append(internal_stacks_, stack);
}

void ZnDispatch::RemoveInternalStack(ZnStack* stack) { ZnStackNode::Remove(internal_stacks_, stack); }

bool ZnDispatch::IsInternalStack(const ZnStack* stack) const {
  return ZnStackNode::Find(internal_stacks_, stack) != nullptr;
}

ZnStack* ZnDispatch::GetMenuStack() const { return ZnStack::From(shown_menu_.Get()); }

// Makes the stack the shown menu and returns its current card with the mouse-pressed state
// cleared, so that an earlier press does not carry over. A null stack clears the shown menu and
// gives null.
ZnObject* ZnDispatch::SetMenuStack(ZnStack* stack) {
  shown_menu_.Set(stack);
  ZnObject* card = stack == nullptr ? nullptr : stack->GetCurrentCard();
  if (card != nullptr) card->SetStateBits(false, kZnObjectStateMousePressed);
  return card;
}

void ZnDispatch::ClearMenuStack() { shown_menu_.Set(nullptr); }

void ZnDispatch::CloseMenuStack() {
  ZnStack* menu = GetMenuStack();
  if (menu == nullptr) return;
  // shown_menu_ still names the menu while CloseMenu runs and is cleared afterwards.
  menu->CloseMenu(true, true);
  shown_menu_.Set(nullptr);
}

bool ZnDispatch::AddLibraryStack(ZnStack* stack) {
  bool present = false;
  // Disabled entries are skipped by the walk, so a stack that was taken out of use and is now used
  // again gets a fresh entry at the end of the list, while its old entry stays disabled.
  ForEachLibrary([&](ZnScriptListEntry*, ZnStack* library) {
    present = library == stack;
    return !present;
  });
  if (present) return true;
  auto* entry = new (std::nothrow) ZnScriptListEntry();
  if (entry == nullptr) return ZnErrorThrowOutOfMemory();
  entry->object.Set(stack);
  entry->AppendTo(Znlibrarystacks);
  return true;
}

void ZnDispatch::RemoveLibraryStack(ZnStack* stack) {
  ForEachLibrary([&](ZnScriptListEntry* entry, ZnStack* library) {
    // The entry is marked and not unlinked, so a walk in progress keeps a valid ring. Returning
    // true carries on to the end, which catches every entry for the stack.
    if (library == stack) entry->disabled = true;
    return true;
  });
}

uint32_t ZnDispatch::GetLibraryStackCount() {
  uint32_t count = 0;
  ForEachLibrary([&](ZnScriptListEntry*, ZnStack*) {
    count += 1;
    return true;
  });
  return count;
}

// ---- Lookups ---------------------------------------------------------------------------------

ZnStack* ZnDispatch::FamilyStackWithWindow(ZnStack* stack, ZnWindow window) {
  // The stack itself is tried before its substacks, and the first match ends the search.
  if (stack->GetWindow() == window) return stack;
  ZnStack* found = nullptr;
  ZnDispatchEachStack(stack->GetSubstacks(), [&](ZnStack* substack) {
    if (substack->GetWindow() == window) found = substack;
    return found == nullptr;
  });
  return found;
}

ZnStack* ZnDispatch::FindStackByWindow(ZnWindow window) const {
  // A null window would otherwise match the first stack whose own window is null.
  if (window == nullptr) return nullptr;
  ZnStack* found = nullptr;
  ZnDispatchEachStack(stacks_, [&](ZnStack* stack) {
    found = FamilyStackWithWindow(stack, window);
    return found == nullptr;
  });
  // Menu and internal stacks are tried after the loaded ones, and by their own window alone,
  // without their substacks. Both lists are rings, hence the break on returning to the start.
  for (ZnStackNode* ring : {menu_stacks_, internal_stacks_}) {
    ZnStackNode* node = ring;
    while (found == nullptr && node != nullptr) {
      if (node->GetStack()->GetWindow() == window) found = node->GetStack();
      node = node->NextNode();
      if (node == ring) break;
    }
  }
  return found;
}

ZnStack* ZnDispatch::FindStackById(uint32_t id) const {
  // An id of 0 never matches, so it cannot pick out a stack whose id is 0.
  if (id == 0) return nullptr;
  auto has_id = [id](ZnStack* stack) { return stack->GetId() == id || stack->HasAltId(id); };
  ZnStack* found = nullptr;
  ZnDispatchEachStack(stacks_, [&](ZnStack* stack) {
    // Each stack is checked before its substacks, and the whole family before the next loaded
    // stack, so with duplicate ids the earliest in that order wins. Alternate ids count the same
    // as the main one.
    if (has_id(stack)) {
      found = stack;
    } else {
      ZnDispatchEachStack(stack->GetSubstacks(), [&](ZnStack* substack) {
        if (has_id(substack)) found = substack;
        return found == nullptr;
      });
    }
    return found == nullptr;
  });
  return found;
}

ZnObject* ZnDispatch::FindObjectById(uint32_t type, uint32_t id) const {
  // The home stack's search widens to every loaded stack in list order.
  return stacks_ == nullptr ? nullptr : stacks_->FindObjectById(type, id);
}

ZnObject* ZnDispatch::FindObjectByName(uint32_t type, ZnNameRef name) const {
  // Images named by a URL wait for the URL reads of the script library.
  return stacks_ == nullptr || name == nullptr ? nullptr : stacks_->FindObjectByName(type, name);
}

bool ZnDispatch::GetStackNames(ZnStringRef* r_names) const {
  ZnNameLines lines;
  // Lists the loaded stacks without their substacks. If a name cannot be added, the walk stops and
  // the result is false.
  bool added = ZnDispatchEachStack(stacks_, [&](ZnStack* stack) { return lines.Add(stack, kZnPropertyShortName); });
  return added && lines.Finish(r_names);
}

bool ZnDispatch::ForEachStack(ZnStackVisit visit, void* argument) const {
  bool answer = true;
  ZnDispatchEachStack(stacks_, [&](ZnStack* stack) {
    // A stack comes before its substacks. False from the visitor, for either, ends the whole walk
    // and becomes the answer.
    answer = visit(stack, argument) &&
             ZnDispatchEachStack(stack->GetSubstacks(), [&](ZnStack* substack) { return visit(substack, argument); });
    return answer;
  });
  return answer;
}

void ZnDispatch::ForgetStockCursors() const {
  // The default cursor is dropped when it is one of the stock cursors; one from elsewhere is kept.
  for (void* entry : Zncursors)
    if (entry != nullptr && entry == Zndefaultcursor) Zndefaultcursor = nullptr;
  ForEachStack(
      [](ZnStack* stack, void*) {
        stack->ForgetStandardCursor();
        return true;
      },
      nullptr);
  // Menus, tooltips and other stacks that are open without being loaded.
  ZnStackNode* first = Znopenstacks != nullptr ? Znopenstacks->GetNodes() : nullptr;
  ZnStackNode* node = first;
  while (node != nullptr) {
    if (node->GetStack() != nullptr) node->GetStack()->ForgetStandardCursor();
    node = node->NextNode();
    if (node == first) break;
  }
}

// ---- Settings --------------------------------------------------------------------------------

bool ZnDispatch::SetSetting(ZnStringRef entry) {
  uint32_t colon = 0;
  // The first colon splits the entry, so "a:b:c" gives colon 1, key "a" and a value of 5 - 1 - 1 =
  // 3 characters, "b:c". An entry without a colon is refused.
  if (!ZnStringFirstIndexOfChar(entry, ':', 0, kZnStringOptionExact, &colon)) return false;
  ZnStringRef key = nullptr;
  ZnStringRef value = nullptr;
  ZnNameRef name = nullptr;
  uint32_t length = ZnStringGetLength(entry);
  // The chain stops at the first failure. The array is created on the first setting and stays in
  // settings_ even if the store then fails.
  bool stored = ZnStringCopySubstring(entry, 0, colon, &key) && ZnNameCreate(key, &name) &&
                ZnStringCopySubstring(entry, colon + 1, length - colon - 1, &value) &&
                (settings_ != nullptr || ZnArrayCreateMutable(&settings_)) &&
                ZnArrayStoreValue(settings_, false, name, value);
  // These local references are released on success and on failure alike; those never created are
  // still null and are skipped.
  for (ZnValueRef held : {static_cast<ZnValueRef>(key), static_cast<ZnValueRef>(value), static_cast<ZnValueRef>(name)}) {
    if (held != nullptr) ZnValueRelease(held);
  }
  return stored;
}

bool ZnDispatch::GetSetting(ZnNameRef name, ZnStringRef* r_text) const {
  ZnValueRef value = nullptr;
  // The cast below holds because SetSetting stores nothing but strings.
  if (settings_ == nullptr || !ZnArrayFetchValue(settings_, false, name, &value)) return false;
  auto* text = static_cast<ZnStringRef>(value);
  // An empty value reads as not set: after "size:" is stored, asking for "size" gives false. On
  // success the caller receives a reference of its own to release.
  if (ZnStringIsEmpty(text)) return false;
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(text));
  return true;
}
