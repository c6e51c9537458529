// What script execution and the runtime library ask of objects besides
// handler calls: sends along the message path, running text in an object,
// the object's names and stack, stacks by name, and the object that a chunk
// names. The objects belong to the object model above the script library;
// it installs its side at its start-up (ZnScriptSetObjectServices). Without
// one no object answers: every send is not handled, no text runs and no
// chunk names an object.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnChunk;
class ZnObjectBase;
class ZnParameter;

class ZnScriptObjectServices {
 public:
  virtual ~ZnScriptObjectServices() = default;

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
  // The object whose script the context runs: the behavior's object while a
  // behavior's handler runs, else the context's object.
  virtual ZnObjectBase* GetScriptObject(const ZnExecContext& context) = 0;
  // The object's stack (not retained), or null.
  virtual ZnObjectBase* GetStack(ZnObjectBase* object) = 0;
  // The stack of that name as seen from the default stack, or null.
  virtual ZnObjectBase* FindStackByName(ZnNameRef name) = 0;
  // The object (and part) that the chunk names; false when it names none.
  virtual bool ResolveChunk(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object, uint32_t* r_part) = 0;
};

// Installs the services (the caller keeps them alive); null removes them.
void ZnScriptSetObjectServices(ZnScriptObjectServices* services);
ZnScriptObjectServices* ZnScriptGetObjectServices();

// The name form of an object's long id.
constexpr uint32_t kZnObjectNameLongId = 223;
constexpr uint32_t kZnObjectNameShortName = 217;

// The same operations through the installed services, answering as no
// object would when there are none.
int32_t ZnScriptSendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                            bool send);
// The object's text of the name form; false (nothing pending) when there is
// none.
bool ZnScriptFormatObjectName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text);
// The object that the chunk names (with the chunk's errors suppressed).
bool ZnScriptResolveChunkObject(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object, uint32_t* r_part);
// The object that a text describes ("button id 1003 of card id 1002 of stack
// "x""), parsed as a chunk and resolved in the context; null when the text
// is no object description or names no object. Nothing is raised.
ZnObjectBase* ZnScriptResolveObjectText(ZnExecContext& context, ZnStringRef text);
