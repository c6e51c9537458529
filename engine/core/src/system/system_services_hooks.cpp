// The platform's system-services hooks and what the engine does without
// them.
#include "engine/system_services_hooks.h"

#include "engine/security_services.h"
#include "engine/socket_services.h"
#include "foundation/error.h"

namespace {

const ZnEngineSystemServicesHooks* g_hooks = nullptr;

template <typename Entry>
Entry Hook(Entry ZnEngineSystemServicesHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

}  // namespace

void ZnEngineSetSystemServicesHooks(const ZnEngineSystemServicesHooks* hooks) { g_hooks = hooks; }

bool ZnSSystemCreate(ZnSystemInterface** r_system) {
  auto create = Hook(&ZnEngineSystemServicesHooks::create_system);
  *r_system = create == nullptr ? nullptr : create();
  return create == nullptr || *r_system != nullptr || ZnErrorThrowOutOfMemory();
}

uint32_t ZnSSocketsCount() {
  auto count = Hook(&ZnEngineSystemServicesHooks::count_open_sockets);
  return count == nullptr ? 0 : count();
}

void ZnSSocketsCloseAll() {
  if (auto close = Hook(&ZnEngineSystemServicesHooks::close_all_sockets)) close();
}

void ZnSAlarmSet(double seconds) {
  if (auto set = Hook(&ZnEngineSystemServicesHooks::set_alarm)) set(seconds);
}

int32_t ZnElevatedSlaveMain(const char* command_line) {
  auto slave = Hook(&ZnEngineSystemServicesHooks::elevated_slave_main);
  return slave == nullptr ? -1 : slave(command_line);
}

ZnSocketServices* ZnSSockets() {
  auto sockets = Hook(&ZnEngineSystemServicesHooks::socket_services);
  return sockets == nullptr ? nullptr : sockets();
}

ZnSecurityServices* ZnSSecurity() {
  auto security = Hook(&ZnEngineSystemServicesHooks::security_services);
  return security == nullptr ? nullptr : security();
}
