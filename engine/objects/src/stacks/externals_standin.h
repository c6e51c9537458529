// Waits for the externals.
// Stands in for the set of external libraries a stack loads for its scripts
// until the external interfaces exist: no library can be loaded through
// them yet, so every load fails, the set stays empty and the stack does not
// keep it. The paths asked for are counted, so that tests can see when a
// stack tried.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnParameter;

class ZnExternalListStandIn {
 public:
  // Loads the library at the path: false (none can be loaded yet).
  bool Load(ZnStringRef path);
  bool IsEmpty() const { return loaded_ == 0; }
  // A message offered to the loaded libraries: 10, none handles it.
  int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters);

 private:
  uint32_t loaded_ = 0;
};

// How many library loads stacks asked for since start-up (tests).
extern uint32_t Znexternalloadsstandin;
