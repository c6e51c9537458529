// What the syntax nodes ask of the engine's objects: finding the objects
// that a chunk names (its stack, card, group and control parts), reading
// and writing their properties through the property road, and the script
// locals that a handler running through a behavior keeps per object. The
// nodes belong to the script library, the objects to the object model above
// it: the object model installs its side at its start-up
// (ZnScriptSetObjectAccess). Without one, no chunk names an object.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnHandlerList;
class ZnObjectBase;
class ZnParentScriptUse;
class ZnVariable;
struct ZnExecValue;

// How an object part selects: an ordinal (the chunk selectors 9 to 25), an
// id, or a name (kZnChunkSelectorExpression: a name that is an unsigned
// 16-bit number selects by number).
struct ZnObjectKey {
  uint32_t selector;
  uint32_t id;
  ZnNameRef name;
};

class ZnObjectAccess {
 public:
  virtual ~ZnObjectAccess() = default;

  // ---- Finding objects ------------------------------------------------------
  // Each answers the object found, or null; the caller raises the error.

  // The object's id.
  virtual uint32_t IdOfObject(ZnObjectBase* object) = 0;
  // The object's stack (a stack is its own).
  virtual ZnObjectBase* StackOfObject(ZnObjectBase* object) = 0;
  // The object's owner; null for a main stack and an object without owner.
  virtual ZnObjectBase* OwnerOfObject(ZnObjectBase* object) = 0;
  // A stack found from the stack: a substack of it, or (unless
  // substack_only) any stack the engine holds, by name, file name or id.
  virtual ZnObjectBase* FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) = 0;
  // A card of the stack; with no key the stack's current card (a card
  // stays itself).
  virtual ZnObjectBase* FindCard(ZnObjectBase* stack, const ZnObjectKey* key) = 0;
  // A background group of the stack.
  virtual ZnObjectBase* FindBackground(ZnObjectBase* stack, const ZnObjectKey& key) = 0;
  // A control of the type (48 a group, 49 any control) on the card or inside
  // the group; the layer (45 background, 46 card, 0 any) narrows the card's
  // controls; whole_stack lets an id be found anywhere in the stack.
  virtual ZnObjectBase* FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer, const ZnObjectKey& key,
                                    bool whole_stack) = 0;

  // ---- Properties -------------------------------------------------------------
  // The property road of the object (see the object model): true when the
  // property was read or written.

  virtual bool GetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property,
                           ZnNameRef index, bool effective, ZnExecValue& r_value) = 0;
  virtual bool SetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property,
                           ZnNameRef index, bool effective, const ZnExecValue& value) = 0;
  virtual bool GetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                                 ZnExecValue& r_value) = 0;
  virtual bool SetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                                 const ZnExecValue& value) = 0;
  // The name of the object's current custom property set (not retained).
  virtual ZnNameRef GetCurrentPropertySetName(ZnObjectBase* object) = 0;
  // A property of the object changed (watchers hear of it).
  virtual void NotePropertyChanged(ZnObjectBase* object, uint32_t property) = 0;

  // ---- Behaviors ----------------------------------------------------------------

  // The script local of that index of the handler list, as the object that
  // runs it through the behavior use holds it; null when the list is not the
  // behavior's script (its own locals apply then).
  virtual ZnVariable* GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) = 0;
};

// Installs the access (the caller keeps it alive); null removes it.
void ZnScriptSetObjectAccess(ZnObjectAccess* access);
ZnObjectAccess* ZnScriptGetObjectAccess();
