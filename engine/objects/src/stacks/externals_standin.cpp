// Waits for the externals.
#include "stacks/externals_standin.h"

// Load counts each request before refusing it; HandleMessage ignores its arguments and answers 10.
uint32_t Znexternalloadsstandin = 0;

bool ZnExternalListStandIn::Load(ZnStringRef) {
  Znexternalloadsstandin += 1;
  return false;
}

int32_t ZnExternalListStandIn::HandleMessage(uint8_t, ZnNameRef, ZnParameter*) { return 10; }
