// The secure-mode permission tests and checks over the engine's flags word.
#include "script/secure_mode.h"

#include "engine/engine_globals.h"
#include "script/error_list.h"

namespace {

// A set bit forbids its category. With flags 5 (binary 101), category 4 gives 4 and is refused,
// while category 2 gives 0 and is allowed. Flags of 0 allow everything.
bool Allows(uint32_t category) { return (Znsecurityflags & category) == 0; }

// A refusal is recorded at the given position and returned as false, but no context status is
// changed here: the caller has to stop its own work.
bool Check(uint32_t category, uint16_t error, uint16_t line, uint16_t column) {
  if (Allows(category)) return true;
  // Without the lists (before start-up or after shutdown) the refusal still
  // stands; there is just nowhere to record it.
  if (Znexecerrors != nullptr) Znexecerrors->AddAt(error, line, column);
  return false;
}

}  // namespace

// Only the disk bit is tested, so true does not mean that the other categories are allowed.
bool ZnSecureModeIsOff() { return Allows(kZnSecureDisk); }
// The tests in this group answer without recording anything; the ZnSecureCheck functions below
// also add an error when they refuse.
bool ZnSecureModeAllowsNetwork() { return Allows(kZnSecureNetwork); }
bool ZnSecureAllowsPrinting() { return Allows(kZnSecurePrinting); }
bool ZnSecureAllowsAppleScript() { return Allows(kZnSecureAppleScript); }
bool ZnSecureAllowsDoAlternate() { return Allows(kZnSecureDoAlternate); }
bool ZnSecureAllowsExternals() { return Allows(kZnSecureExternal); }

bool ZnSecureCheckDisk(uint16_t line, uint16_t column) {
  return Check(kZnSecureDisk, kZnErrorSecureDisk, line, column);
}
bool ZnSecureCheckNetwork(uint16_t line, uint16_t column) {
  return Check(kZnSecureNetwork, kZnErrorSecureNetwork, line, column);
}
bool ZnSecureCheckProcess(uint16_t line, uint16_t column) {
  return Check(kZnSecureProcess, kZnErrorSecureProcess, line, column);
}
bool ZnSecureCheckPrinting(uint16_t line, uint16_t column) {
  return Check(kZnSecurePrinting, kZnErrorSecurePrinting, line, column);
}
bool ZnSecureCheckPrivacy(uint16_t line, uint16_t column) {
  return Check(kZnSecurePrivacy, kZnErrorSecurePrivacy, line, column);
}
bool ZnSecureCheckAppleScript(uint16_t line, uint16_t column) {
  return Check(kZnSecureAppleScript, kZnErrorSecureAppleScript, line, column);
}
bool ZnSecureCheckDoAlternate(uint16_t line, uint16_t column) {
  return Check(kZnSecureDoAlternate, kZnErrorSecureDoAlternate, line, column);
}
