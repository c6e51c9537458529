/*
 * Keeps a list of externals and a table, sorted by key, that maps handler names to them. Adding an
 * external passes its handlers through a callback into the table, at the place a binary search
 * finds, so the order holds without a sort. Calls and type checks search the table by name, then
 * go to the external by its position and hand it the handler's own index. The list owns a
 * reference to each external and each name it stores, and gives them back when destroyed.
 */
#include "externals/external_list.h"

#include <new>

#include "externals/external.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// Names compare by the address of their caseless search key: the order is
// that of the keys, not alphabetical.
uintptr_t KeyOf(ZnNameRef name) { return reinterpret_cast<uintptr_t>(ZnNameGetCaselessSearchKey(name)); }

}  // namespace

ZnExternalList::~ZnExternalList() {
  for (ZnExternal* external : externals_) ZnExternalRelease(external);
  for (const Entry& entry : entries_) ZnValueRelease(entry.name);
}

// Halves the range until the key is met or the range is empty. On a miss r_position is where the
// name belongs: with keys 10, 20, 30 and 25 sought, 20 moves low to 2, 30 moves high to 2, and 2
// is the answer.
bool ZnExternalList::Find(ZnNameRef name, uint32_t* r_position) const {
  const uintptr_t key = KeyOf(name);
  uint32_t low = 0;
  auto high = static_cast<uint32_t>(entries_.size());
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const uintptr_t middle_key = KeyOf(entries_[middle].name);
    if (middle_key == key) {
      *r_position = middle;
      return true;
    }
    if (middle_key < key)
      low = middle + 1;
    else
      high = middle;
  }
  *r_position = low;
  return false;
}

bool ZnExternalList::AddHandler(void* context, uint32_t, const char* name, uint32_t index) {
  auto* list = static_cast<ZnExternalList*>(context);
  ZnStringRef text;
  if (!ZnStringCreateWithCString(name, &text)) return false;
  ZnNameRef handler_name;
  const bool made = ZnNameCreateAndRelease(text, &handler_name);
  if (!made) {
    ZnValueRelease(text);
    return false;
  }
  uint32_t position;
  // A name already in the table stays with the external added first. The answer is still true,
  // since false would end the listing.
  if (list->Find(handler_name, &position)) {
    ZnValueRelease(handler_name);
    return true;
  }
  try {
    list->entries_.insert(list->entries_.begin() + position,
                          Entry{handler_name, list->adding_, static_cast<uint16_t>(index)});
  } catch (const std::bad_alloc&) {
    ZnValueRelease(handler_name);
    return false;
  }
  return true;
}

// Takes over the caller's reference: the list keeps it on success, and it is released here on
// failure.
bool ZnExternalList::Add(ZnExternal* external) {
  // The entries refer to the external by the position push_back will give it, so this must be set
  // before the handlers are listed.
  adding_ = static_cast<uint16_t>(externals_.size());
  external->ListHandlers(&ZnExternalList::AddHandler, this);
  try {
    externals_.push_back(external);
  } catch (const std::bad_alloc&) {
    // Undo this external's entries.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->external == adding_) {
        ZnValueRelease(entry->name);
        entry = entries_.erase(entry);
      } else {
        ++entry;
      }
    }
    ZnExternalRelease(external);
    return false;
  }
  return true;
}

int32_t ZnExternalList::Handle(ZnObjectBase* object, uint32_t type, ZnNameRef name, ZnParameter* parameters) {
  uint32_t position;
  if (!Find(name, &position)) return 10;
  const Entry& entry = entries_[position];
  return externals_[entry.external]->Handle(object, type, entry.handler, parameters);
}

bool ZnExternalList::HasHandler(ZnNameRef name, uint32_t type) const {
  uint32_t position;
  if (!Find(name, &position)) return false;
  const Entry& entry = entries_[position];
  return externals_[entry.external]->GetHandlerType(entry.handler) == type;
}

bool ZnExternalList::ListHandlers(uint32_t type, ZnStringRef* r_list) const {
  ZnStringRef list;
  if (!ZnStringCreateMutable(0, &list)) return false;
  bool first = true;
  for (const Entry& entry : entries_) {
    if (externals_[entry.external]->GetHandlerType(entry.handler) != type) continue;
    if ((!first && !ZnStringAppendNativeChar(list, '\n')) || !ZnStringAppend(list, ZnNameGetString(entry.name))) {
      ZnValueRelease(list);
      return false;
    }
    // Set by entries written, not visited: leading entries may be of another type, and no newline
    // may open the list.
    first = false;
  }
  return ZnStringCopyAndRelease(list, r_list);
}

bool ZnExternalList::ListExternals(ZnStringRef* r_list) const {
  ZnStringRef list;
  if (!ZnStringCreateMutable(0, &list)) return false;
  for (size_t i = 0; i < externals_.size(); ++i) {
    const char* name = externals_[i]->GetName();
    const uint32_t length = static_cast<uint32_t>(__builtin_strlen(name));
    if ((i != 0 && !ZnStringAppendNativeChar(list, '\n')) || !ZnStringAppendNativeChars(list, name, length)) {
      ZnValueRelease(list);
      return false;
    }
  }
  return ZnStringCopyAndRelease(list, r_list);
}
