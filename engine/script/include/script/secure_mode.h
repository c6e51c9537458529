// Secure mode: scripts may give up groups of dangerous operations for the
// rest of the run. The engine-wide word Znsecurityflags (engine globals)
// holds one bit per category; a set bit means the category is refused.
// Operations ask a permission test or a check before they act.
#pragma once

#include <cstdint>

// The categories, as bits of Znsecurityflags.
enum : uint32_t {
  kZnSecureDisk = 1u << 0,
  kZnSecureNetwork = 1u << 1,
  kZnSecureProcess = 1u << 2,
  kZnSecureRegistryRead = 1u << 3,
  kZnSecureRegistryWrite = 1u << 4,
  kZnSecurePrinting = 1u << 5,
  kZnSecurePrivacy = 1u << 6,
  kZnSecureAppleScript = 1u << 7,
  kZnSecureDoAlternate = 1u << 8,
  kZnSecureExternal = 1u << 9,
  kZnSecureAllCategories = 0x3FF,
};

// The execution errors the checks add.
enum : uint16_t {
  kZnErrorSecureDisk = 679,
  kZnErrorSecureNetwork = 680,
  kZnErrorSecureProcess = 681,
  kZnErrorSecurePrinting = 684,
  kZnErrorSecurePrivacy = 685,
  kZnErrorSecureAppleScript = 696,
  kZnErrorSecureDoAlternate = 697,
};

// Permission tests: true while the category's bit is clear.
bool ZnSecureModeIsOff();
bool ZnSecureModeAllowsNetwork();
bool ZnSecureAllowsPrinting();
bool ZnSecureAllowsAppleScript();
bool ZnSecureAllowsDoAlternate();
bool ZnSecureAllowsExternals();

// Checks: when the category is refused, add its error at the given line and
// column to the execution error list and answer false; otherwise true. They
// leave the context's status to the calling operation.
bool ZnSecureCheckDisk(uint16_t line, uint16_t column);
bool ZnSecureCheckNetwork(uint16_t line, uint16_t column);
bool ZnSecureCheckProcess(uint16_t line, uint16_t column);
bool ZnSecureCheckPrinting(uint16_t line, uint16_t column);
bool ZnSecureCheckPrivacy(uint16_t line, uint16_t column);
bool ZnSecureCheckAppleScript(uint16_t line, uint16_t column);
bool ZnSecureCheckDoAlternate(uint16_t line, uint16_t column);
