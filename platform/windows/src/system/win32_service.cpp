// The Windows services of this platform (service 1 of the system object):
// media control strings, which this system does not have, and the clock's
// resynchronisation.
#include "foundation/foundation.h"
#include "system/win32_system.h"

bool ZnWin32ServiceObject::SendMciCommand(ZnStringRef, ZnStringRef* r_reply, bool* r_error) {
  *r_error = true;
  if (ZnStringCreateWithCString("not supported", r_reply)) return true;
  ZnWin32DropPendingError();
  return false;
}

void ZnWin32ServiceObject::ResyncTime() { system_->ResyncTime(); }
