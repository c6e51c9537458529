// Plug-ins of the described interface: the library describes its handlers
// in a record and gets a table of typed functions over variables, objects
// and the calling context.
#pragma once

#include <cstdint>

#include "externals/external.h"

class ZnExternalVariable;

// The layouts the library sees; every field is pointer-sized.
using ZnNewExternalHandler = bool (*)(ZnExternalVariable** argv, uint32_t argc, ZnExternalVariable* result);
struct ZnNewExternalEntry {
  intptr_t type;
  const char* name;
  ZnNewExternalHandler handler;
};
struct ZnNewExternalDescription {
  void* unused_1;
  void* unused_2;
  const char* name;
  const ZnNewExternalEntry* handlers;
};
constexpr uint32_t kZnNewExternalFunctionCount = 31;
struct ZnNewExternalInterface {
  uintptr_t version;
  void* functions[kZnNewExternalFunctionCount];
};

// The table every described library gets (version 7).
const ZnNewExternalInterface* ZnNewExternalGetInterface();
// Engine shutdown: the variables the table keeps for the run go.
void ZnNewExternalInterfaceFinalize();

class ZnNewStyleExternal final : public ZnExternal {
 public:
  const char* GetName() const override;
  uint32_t GetHandlerType(uint32_t index) const override;
  bool ListHandlers(HandlerCallback callback, void* context) override;
  int32_t Handle(ZnObjectBase* object, uint32_t type, uint32_t index, ZnParameter* parameters) override;
  bool Prepare() override;
  bool Initialize() override;
  void Finalize() override;

 private:
  const ZnNewExternalDescription* description_ = nullptr;
};
