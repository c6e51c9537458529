// Plug-ins of the old interface: the library hands over a table of
// handlers that take and give C strings, and gets a table of callbacks
// through which it reaches variables, globals and script text.
#pragma once

#include <cstdint>

#include "externals/external.h"

// The layouts the library sees; every field is pointer-sized.
using ZnOldExternalHandler = void (*)(char** argv, int32_t argc, char** r_result, int32_t* r_pass,
                                      int32_t* r_error);
struct ZnOldExternalEntry {
  const char* name;
  const char* type;
  void* unused_1;
  ZnOldExternalHandler handler;
  void* unused_2;
};
using ZnOldExternalCallback = char* (*)(void* a, void* b, void* c, int32_t* r_status);
constexpr uint32_t kZnOldExternalCallbackCount = 64;
using ZnOldExternalFree = void (*)(void* block);
using ZnOldExternalGetTable = void (*)(const ZnOldExternalCallback* callbacks, ZnOldExternalFree engine_free,
                                       const char** r_name, const struct ZnOldExternalEntry** r_table,
                                       ZnOldExternalFree* r_free);

// The callback table every old-interface library gets, and the six
// security queries (slots 58 to 63) as configureSecurity gets them.
extern const ZnOldExternalCallback kZnOldExternalCallbacks[kZnOldExternalCallbackCount];
extern const ZnOldExternalCallback kZnOldExternalSecurityQueries[6];

class ZnOldStyleExternal final : public ZnExternal {
 public:
  const char* GetName() const override { return name_ == nullptr ? "" : name_; }
  uint32_t GetHandlerType(uint32_t index) const override;
  bool ListHandlers(HandlerCallback callback, void* context) override;
  int32_t Handle(ZnObjectBase* object, uint32_t type, uint32_t index, ZnParameter* parameters) override;
  bool Prepare() override;
  bool Initialize() override { return true; }
  void Finalize() override;
  // Takes the name, the handler table and the free function that the
  // library's table function hands over.
  void TakeTable(ZnOldExternalGetTable get_table);

 private:
  const char* name_ = nullptr;
  const ZnOldExternalEntry* table_ = nullptr;
  ZnOldExternalFree free_ = nullptr;
  void (*shutdown_)() = nullptr;
};
