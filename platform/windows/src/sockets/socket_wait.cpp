// The wait of the screen: the sockets and the extra descriptors.
#include "sockets/socket_table.h"
#include "system/win32_system.h"

bool ZnWin32System::WaitForSockets(double seconds, const int* extra_descriptors, uint32_t extra_count,
                                   uint32_t* r_ready) {
  return ZnSocketsWait(seconds, extra_descriptors, extra_count, r_ready);
}
