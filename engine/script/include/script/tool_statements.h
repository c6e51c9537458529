// The statements that reach the development tools, the old menu bar and
// the images an object sees: "edit the script of" asks the tools to edit a
// script, "doMenu" performs an item of the old menu bar, and "resolve
// image" finds which image an id or name means relative to an object.
#pragma once

#include <cstdint>

enum : uint16_t {
  kZnParseErrorEditOf = 93,
  kZnParseErrorEditScript = 94,
  kZnParseErrorEditObject = 95,
  kZnParseErrorEditPosition = 536,
  kZnExecErrorEditObject = 179,
  kZnExecErrorEditPosition = 799,
  kZnParseErrorDoMenu = 85,
  kZnExecErrorDoMenu = 169,
  kZnParseErrorResolveImage = 534,
  kZnParseErrorResolveRelativeTo = 535,
  kZnExecErrorResolveValue = 813,
};

// Registers edit (35), domenu (31) and resolve (98).
void ZnToolStatementsRegister();
