// Waits for the sockets, the interrupt alarm and the elevated slave of the system services.
#include "system_services_standin.h"

uint32_t Znsocketcountstandin = 0;

void ZnSAlarmSetStandIn(double) {}

int32_t ZnElevatedSlaveMainStandIn(const char*) { return -1; }
