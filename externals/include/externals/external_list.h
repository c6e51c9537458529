// The handlers of the plug-ins one owner loaded (a stack, or the
// dispatcher): the externals in load order, and one entry per handler name
// kept in the order of the names' caseless search keys, so that lookups
// are binary searches and names that differ only in case are one handler.
// The first handler of a name, in load order, wins.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/api.h"

class ZnExternal;
class ZnObjectBase;
class ZnParameter;

class ZnExternalList {
 public:
  ZnExternalList() = default;
  ZnExternalList(const ZnExternalList&) = delete;
  ZnExternalList& operator=(const ZnExternalList&) = delete;
  // Releases each external and the entries' names.
  ~ZnExternalList();

  // Loads the library (ZnExternalLoad) and adds its external: false when it
  // did not load or cannot be held.
  bool Load(ZnStringRef path, ZnStringRef folder);

  // Adds an external that holds a reference for this list (taken over, and
  // released when the list cannot hold it): its handlers are entered under
  // the external's index in this list.
  bool Add(ZnExternal* external);

  // The handler of the name, run for the object: 10 when none has the name.
  int32_t Handle(ZnObjectBase* object, uint32_t type, ZnNameRef name, ZnParameter* parameters);
  bool HasHandler(ZnNameRef name, uint32_t type) const;
  // The names of the handlers of the type, one per line, in entry order.
  bool ListHandlers(uint32_t type, ZnStringRef* r_list) const;
  // The names of the externals, one per line, in load order.
  bool ListExternals(ZnStringRef* r_list) const;
  // True while no handler is listed (externals without handlers do not count).
  bool IsEmpty() const { return entries_.empty(); }

 private:
  struct Entry {
    ZnNameRef name;
    uint16_t external;
    uint16_t handler;
  };
  static bool AddHandler(void* context, uint32_t type, const char* name, uint32_t index);
  // Binary search by caseless search key: true when found; *r_position is
  // the entry or where one would go.
  bool Find(ZnNameRef name, uint32_t* r_position) const;

  std::vector<ZnExternal*> externals_;
  std::vector<Entry> entries_;
  // The index the external being added gets.
  uint16_t adding_ = 0;
};
