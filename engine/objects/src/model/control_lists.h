// Lines of ids or short names of controls: what the card, stack and group
// tables answer for their control, group, background and card lists. The
// entries are one per line, in ring order, each the id ("%d") or the short
// name.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

class ZnObject;

class ZnControlLines {
 public:
  explicit ZnControlLines(bool ids) : ids_(ids) {}
  ~ZnControlLines();
  ZnControlLines(const ZnControlLines&) = delete;
  ZnControlLines& operator=(const ZnControlLines&) = delete;

  // Appends the object's line; false when memory runs out or its name
  // cannot be fetched.
  bool Add(ZnObject* object);
  // Appends the lines of every child of the group in ring order, each
  // group's own children after its line when deep.
  bool AddChildren(ZnObject* group, bool deep);
  // The lines (empty for none); false when memory ran out.
  bool Finish(ZnStringRef* r_text);

 private:
  bool ids_;
  bool failed_ = false;
  ZnStringRef text_ = nullptr;
};
