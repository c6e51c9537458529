// What the script library asks of the engine's objects: finding the objects
// that a chunk names (its stack, card, group and control parts), reading
// and writing their properties through the property road, the script
// locals that a handler running through a behavior keeps per object, and
// what statements, the debugger and the runtime library do with objects
// besides (sends along the message path, running text in an object, the
// object's names). The syntax nodes and the runtime belong to the script
// library, the objects to the object model above it: the object model
// installs its side at its start-up (ZnScriptSetObjectAccess). Without one
// no chunk names an object, every send is not handled and no text runs.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnChunk;
class ZnHandlerList;
class ZnObjectBase;
class ZnParameter;
class ZnParentScriptUse;
class ZnVariable;
struct ZnExecValue;
struct ZnTextChunkRef;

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
  // The object's stack (a stack is its own; not retained), or null.
  virtual ZnObjectBase* StackOfObject(ZnObjectBase* object) = 0;
  // The object's owner; null for a main stack and an object without owner.
  virtual ZnObjectBase* OwnerOfObject(ZnObjectBase* object) = 0;
  // A stack found from the stack: a substack of it, or (unless
  // substack_only) any stack the engine holds, by name, file name or id.
  virtual ZnObjectBase* FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) = 0;
  // A card of the stack. Marked counts only the marked cards and a
  // background only the cards that hold it, for this lookup alone; the name
  // "window" (exactly so) is the current card; the recent card is the
  // previous card of the recent cards, whatever its stack.
  virtual ZnObjectBase* FindCard(ZnObjectBase* stack, const ZnObjectKey& key, bool marked,
                                 ZnObjectBase* background) = 0;
  // The stack's current card; a card or a group stays itself.
  virtual ZnObjectBase* FindThisCard(ZnObjectBase* object) = 0;
  // A background group of the stack.
  virtual ZnObjectBase* FindBackground(ZnObjectBase* stack, const ZnObjectKey& key) = 0;
  // An audio (43) or video (44) clip of the stack.
  virtual ZnObjectBase* FindClip(ZnObjectBase* stack, uint32_t type, const ZnObjectKey& key) = 0;
  // A control of the type (48 a group, 49 any control) on the card or inside
  // the group; the layer (45 background, 46 card, 0 any) narrows the card's
  // controls; whole_stack lets an id be found anywhere in the stack.
  virtual ZnObjectBase* FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer, const ZnObjectKey& key,
                                    bool whole_stack) = 0;
  // The stack that a text stands for: the whole text of a stack file, loaded
  // (r_stack_file tells that it was one); else, seen from the default stack,
  // a stack id, then a stack name. Null when there is none.
  virtual ZnObjectBase* StackFromText(ZnStringRef text, bool* r_stack_file) = 0;
  // The characters are exactly the stack's name or its file name, so that a
  // lookup by name from the stack finds the stack itself first.
  virtual bool IsStackNamedExactly(ZnObjectBase*, const ZnNativeChar*, uint32_t) { return false; }
  // The open stack at the top of the window order, or null.
  virtual ZnObjectBase* TopStack() = 0;
  // The control with the keyboard focus on the default stack's current
  // card, else that card; null without a default stack.
  virtual ZnObjectBase* FocusedObject() = 0;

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
  // A property of a range of the object's text (rows of text ranges);
  // false after the error when the object has no such row.
  virtual bool GetTextRangeProperty(ZnExecContext&, ZnObjectBase*, uint32_t, const ZnTextChunkRef&, uint32_t,
                                    ZnNameRef, bool, ZnExecValue&) {
    return false;
  }
  virtual bool SetTextRangeProperty(ZnExecContext&, ZnObjectBase*, uint32_t, const ZnTextChunkRef&, uint32_t,
                                    ZnNameRef, bool, const ZnExecValue&) {
    return false;
  }
  // The name of the object's current custom property set (not retained).
  virtual ZnNameRef GetCurrentPropertySetName(ZnObjectBase* object) = 0;
  // A property of the object changed (watchers hear of it).
  virtual void NotePropertyChanged(ZnObjectBase* object, uint32_t property) = 0;
  // A custom property of the object's current set, as GetCustomProperty
  // reads it in the set GetCurrentPropertySetName names; the set, then the
  // property, are asked for in one call.
  virtual bool GetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                             ZnExecValue& r_value) {
    return GetCustomProperty(context, object, GetCurrentPropertySetName(object), key, r_value);
  }
  // The same for a write, which, when it stores, notes the change to
  // `changed` as NotePropertyChanged does.
  virtual bool SetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                             const ZnExecValue& value, uint32_t changed) {
    if (!SetCustomProperty(context, object, GetCurrentPropertySetName(object), key, value)) return false;
    NotePropertyChanged(object, changed);
    return true;
  }

  // ---- Behaviors ----------------------------------------------------------------

  // The script local of that index of the handler list, as the object that
  // runs it through the behavior use holds it; null when the list is not the
  // behavior's script (its own locals apply then).
  virtual ZnVariable* GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) = 0;
  // The object whose script the context runs: the behavior's object while a
  // behavior's handler runs, else the context's object.
  virtual ZnObjectBase* GetScriptObject(const ZnExecContext& context) = 0;

  // ---- Messages and scripts -------------------------------------------------------

  // A message along the object's message path (the front scripts, the
  // object and its parents) and its status. Change-target makes the object
  // the target and its stack the default stack while it travels; send marks
  // a script's "send" (disabled objects are reached, errors are left to the
  // caller, the result is kept).
  virtual int32_t SendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                              bool send) = 0;
  // The send of "dispatch": the object becomes the target and its stack the
  // default stack, the front scripts see the message first, then the
  // object's own handling of that kind.
  virtual int32_t SendMessageAsTarget(ZnObjectBase* object, uint8_t kind, ZnNameRef name,
                                      ZnParameter* parameters) = 0;
  // The object's own script holds a private handler of the kind and name.
  virtual bool HasPrivateHandler(ZnObjectBase* object, uint8_t kind, ZnNameRef name) = 0;
  // Runs the text as the statements of a message handler of the object:
  // true when they ran to the end; clear_errors empties the execution error
  // list after a failure.
  virtual bool ExecuteMessageText(ZnObjectBase* object, ZnStringRef text, bool clear_errors) = 0;
  // Parses the object's script when needed: false when it does not parse.
  virtual bool ParseScript(ZnObjectBase* object) = 0;
  // The text of a name form (216 to 223: name ... long id).
  virtual bool FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) = 0;
};

// Installs the access (the caller keeps it alive); null removes it.
void ZnScriptSetObjectAccess(ZnObjectAccess* access);
ZnObjectAccess* ZnScriptGetObjectAccess();

// The name forms of an object's short name and long id.
constexpr uint32_t kZnObjectNameShortName = 217;
constexpr uint32_t kZnObjectNameLongId = 223;

// The same operations through the installed access, answering as no object
// would when there is none.
int32_t ZnScriptSendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                            bool send);
// The object's text of the name form; false (nothing pending) when there is
// none.
bool ZnScriptFormatObjectName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text);
// The stack that the text names as seen from the default stack; null
// (nothing pending) when there is none.
ZnObjectBase* ZnScriptFindStackByName(ZnStringRef text);
// The object (and part) that the chunk names, resolved quietly: false, with
// nothing raised and the context's status kept, when it names none.
bool ZnScriptResolveChunkObject(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object, uint32_t* r_part);
// The object that a text describes ("button id 1003 of card id 1002 of stack
// "x""), parsed as a chunk and resolved in the context; null when the text
// is no object description or names no object. Nothing is raised.
ZnObjectBase* ZnScriptResolveObjectText(ZnExecContext& context, ZnStringRef text);
