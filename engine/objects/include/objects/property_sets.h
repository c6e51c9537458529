// Custom property sets: the named values that scripts give an object by
// setting a property the engine does not know. They are grouped in named
// sets; an object's sets form a list whose first node is the current set,
// and the set whose name is empty is the default set.
//
// The list operations work on the head of a list; ZnObject keeps one list
// and forwards to them. Stack files carry the sets after the object's own
// record (records of tag 24), and below version 7000 partly inside the
// common object record (object_record.h): the default set, and the nested
// arrays of any set.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/io_status.h"

class ZnExecContext;
class ZnObjectRecord;

struct ZnPropertySet {
  // A node with a copy of the name (null: the empty name) and a new empty
  // mutable array; false when memory runs out (the error pending).
  static bool Create(ZnNameRef name, ZnPropertySet** r_set);
  ~ZnPropertySet();

  // Keys compare with regard to case only while the context's caseSensitive
  // is true. Fetch gives a borrowed value; false when absent.
  bool Fetch(const ZnExecContext& context, ZnNameRef key, ZnValueRef* r_value) const;
  bool Store(const ZnExecContext& context, ZnNameRef key, ZnValueRef value);
  // The value under the key becomes the number in its own cell, when it is
  // a number that the set alone holds (its array held by nothing else);
  // false, nothing changed, otherwise.
  bool ChangeNumber(const ZnExecContext& context, ZnNameRef key, double number);
  // A new empty array in place of the values.
  bool Clear();
  // An immutable copy of the values.
  bool CopyValues(ZnArrayRef* r_copy) const;
  // A mutable copy of the array becomes the values.
  bool SetValues(ZnArrayRef array);
  // The keys joined by line feeds, in the array's order.
  bool GetKeys(ZnStringRef* r_keys) const;
  // One entry per line of the text (a key listed twice once), each with its
  // old value or empty; keys not listed go.
  bool SetKeys(const ZnExecContext& context, ZnStringRef text);
  // Some value is itself an array or a proper list (which the flat array
  // form of older files cannot hold).
  bool HasNestedArray() const;

  ZnPropertySet* next = nullptr;
  ZnNameRef name = nullptr;
  ZnArrayRef values = nullptr;

 private:
  ZnPropertySet() = default;
};

// The name of the list's first set (not retained), the empty name for none.
ZnNameRef ZnPropertySetsGetCurrentName(const ZnPropertySet* list);
// With use_current and an empty name, the current set; otherwise the first
// set whose name equals the name without regard to case. Null when none.
ZnPropertySet* ZnPropertySetsFind(ZnPropertySet* list, ZnNameRef name, bool use_current);
// As find, but first makes the list with a default set when there is none,
// and makes a missing set as the second node (behind the current one).
// False when memory runs out.
bool ZnPropertySetsEnsure(ZnPropertySet*& x_list, ZnNameRef name, bool use_current, ZnPropertySet** r_set);
// A deep copy in the same order (names retained, values mutable copies).
bool ZnPropertySetsCopy(const ZnPropertySet* list, ZnPropertySet** r_copy);
void ZnPropertySetsDelete(ZnPropertySet*& x_list);

// The records after an object's record. From version 7000 every set in list
// order: the tag, the name (UTF-8) and the values as one tagged value. Below
// 7000 only the named sets: the tag, the name (native) and the values in the
// flat array form (the default set travels in the common record).
int32_t ZnPropertySetsSave(const ZnPropertySet* list, ZnIOHandle* handle, uint32_t version);
// Reads the records while the tag byte is 24 and puts the first other tag
// byte back for the next reader. From 7000 each record is a new set at the
// end of the list; below 7000 the records fill the sets that follow the
// current one in order (renaming or making them), the current set made
// first when missing. 2 when a value cannot be read or is not an array.
int32_t ZnPropertySetsLoad(ZnPropertySet*& x_list, ZnIOHandle* handle, uint32_t version);
// Below 7000 the nested arrays of a record name their sets by position, and
// the named sets follow the object's record, one record each: whether every
// position is one that the remaining bytes could still name.
bool ZnPropertySetPositionsFit(const ZnObjectRecord& record, uint64_t remaining);
