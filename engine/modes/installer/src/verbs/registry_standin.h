// Stands in for the registry layer of the system services (subsystem 14).
//
// Without a registry no key can be opened, so no key can be deleted.
#pragma once

#include "foundation/api.h"

// Whether the sub-key of the root ("HKCU", "HKCR" or "HKLM") could be
// opened for deleting, or does not exist.
inline bool ZnRegistryKeyCanBeDeletedStandIn(const char* root, ZnStringRef sub_key) {
  (void)root;
  (void)sub_key;
  return false;
}
