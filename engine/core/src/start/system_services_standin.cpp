// Waits for the system services.
#include "system_services_standin.h"

#include <unistd.h>

#include "foundation/foundation.h"

uint32_t Znsocketcountstandin = 0;

bool ZnSystemStandIn::GetEnginePath(ZnStringRef* r_path) {
  char buffer[4096];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) {
    return ZnStringCreateWithCString("", r_path);
  }
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(buffer), static_cast<uint32_t>(length),
                                 kZnStringEncodingUTF8, false, r_path);
}

void ZnSAlarmSetStandIn(double) {}

int32_t ZnElevatedSlaveMainStandIn(const char*) { return -1; }
