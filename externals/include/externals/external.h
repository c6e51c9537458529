// A loaded native plug-in and the registry of them. Each library is loaded
// once and keeps one external until the engine ends; the external counts
// the handler lists that hold it and is initialised whenever that count
// goes from 0 to 1 and finalised whenever it drops back to 0.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;
class ZnParameter;

// The handler types of plug-ins.
constexpr uint32_t kZnExternalHandlerCommand = 1;
constexpr uint32_t kZnExternalHandlerFunction = 2;

class ZnExternal {
 public:
  // Called once for each handler with its type, name and index; false ends
  // the listing.
  using HandlerCallback = bool (*)(void* context, uint32_t type, const char* name, uint32_t index);

  ZnExternal() = default;
  ZnExternal(const ZnExternal&) = delete;
  ZnExternal& operator=(const ZnExternal&) = delete;
  virtual ~ZnExternal() = default;

  // The external's name as a C string.
  virtual const char* GetName() const = 0;
  // kZnExternalHandlerCommand or kZnExternalHandlerFunction.
  virtual uint32_t GetHandlerType(uint32_t index) const = 0;
  // Calls the callback for each handler in table order; false as soon as
  // the callback answers false.
  virtual bool ListHandlers(HandlerCallback callback, void* context) = 0;
  // Runs handler `index` as a command or function for the object that
  // received the message: 0 error, 1 handled, 8 passed, 10 not handled.
  virtual int32_t Handle(ZnObjectBase* object, uint32_t type, uint32_t index, ZnParameter* parameters) = 0;
  // First contact with the newly loaded library.
  virtual bool Prepare() = 0;
  virtual bool Initialize() = 0;
  virtual void Finalize() = 0;

  // Registry fields.
  ZnExternal* next = nullptr;
  uint32_t references = 0;
  void* library = nullptr;
  // False until Prepare succeeded: a failed external stays in the registry
  // (its library loaded) and answers no later load.
  bool prepared = false;
};

// The external of the library handle in the registry, or null.
ZnExternal* ZnExternalFind(void* library);
// Links a new external of the library at the head of the registry and
// prepares it: the external when that succeeded, else null (it stays linked).
ZnExternal* ZnExternalRegister(ZnExternal* external, void* library);
// Takes one reference, initialising the external at the first: false when
// it was never prepared or the initialisation failed.
bool ZnExternalRetain(ZnExternal* external);
// Drops one reference, finalising the external at the last. It stays loaded.
void ZnExternalRelease(ZnExternal* external);
// Engine shutdown: deletes every external, newest first, without finalising
// them or unloading their libraries.
void ZnExternalUnloadAll();
