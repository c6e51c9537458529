// The classes of the objects a stack holds, by the tag byte that introduces
// their records: the stack reader makes each child it reads through the
// class registered for its tag, and a copied stack copies each child through
// the class registered for its type. Classes are registered by the start-up
// of the library that holds them.
#pragma once

#include <cstdint>

class ZnControl;
class ZnObject;

struct ZnStackChildClass {
  uint8_t tag;
  uint32_t type;
  // A new object for a record to be read into.
  ZnObject* (*create)();
  // A copy of an object of the class (keeping its id).
  ZnObject* (*copy)(const ZnObject& source);
};

// Where a child read from a stack record goes.
enum ZnStackChildList : uint8_t {
  kZnStackChildNone,
  kZnStackChildCards,
  kZnStackChildControls,
  kZnStackChildAudioClips,
  kZnStackChildVideoClips,
};

// The list of the tags a stack record holds among its children (cards,
// controls and clips), none for any other tag.
ZnStackChildList ZnStackChildListForTag(uint8_t tag);
// The registration for the tag (it must be one of a stack's children);
// registering again replaces it, and unregistering removes it when it is
// still the one registered.
void ZnStackRegisterChildClass(const ZnStackChildClass* child_class);
void ZnStackUnregisterChildClass(const ZnStackChildClass* child_class);
// The class registered for the tag or the type, or null.
const ZnStackChildClass* ZnStackFindChildClassByTag(uint8_t tag);
const ZnStackChildClass* ZnStackFindChildClassByType(uint32_t type);
// A new control for a record introduced by the tag, made through the class
// registered for it; null when the tag is no control's or its class is not
// registered (such a record cannot be passed over).
ZnControl* ZnStackCreateControl(uint8_t tag);
