// The print statement's errors and its registration with the statement
// factory.
#pragma once

#include <cstdint>

// Errors found while parsing. Each number is explicit, so a new entry never renumbers the others.
// The run 285 to 289 cannot grow upwards, because property.h uses 290 for
// kZnParseErrorPropertyTarget.
enum : uint16_t {
  kZnParseErrorPrintCard = 285,
  kZnParseErrorPrintFromPoint = 286,
  kZnParseErrorPrintIntoRect = 287,
  kZnParseErrorPrintAreaTo = 288,
  kZnParseErrorPrintToPoint = 289,
  kZnParseErrorPrintAnchorName = 486,
  kZnParseErrorPrintAnchorAt = 487,
  kZnParseErrorPrintAnchorPoint = 488,
  kZnParseErrorPrintLinkTo = 489,
  kZnParseErrorPrintLinkTarget = 490,
  kZnParseErrorPrintLinkWithRect = 491,
  kZnParseErrorPrintLinkRect = 492,
  kZnParseErrorPrintBookmarkTitle = 499,
  kZnParseErrorPrintBookmarkWith = 500,
  kZnParseErrorPrintBookmarkLevel = 501,
  kZnParseErrorPrintBookmarkPosition = 502,
  kZnParseErrorPrintUnicodeBookmark = 503,
  kZnParseErrorPrintBookmarkState = 504,
};

// Errors raised at run time. Compare by name, not by range: 403 to 405 are consecutive, but an
// anchor's name gives 163 and its point 712.
enum : uint16_t {
  kZnExecErrorPrintAnchorName = 163,
  kZnExecErrorPrintArea = 403,
  kZnExecErrorPrintCount = 404,
  kZnExecErrorPrintDestination = 405,
  kZnExecErrorPrintNotACard = 410,
  kZnExecErrorPrintNoStack = 412,
  kZnExecErrorPrintAnchorPoint = 712,
  kZnExecErrorPrintLinkTarget = 714,
  kZnExecErrorPrintLinkRect = 715,
  kZnExecErrorPrintBookmarkTitle = 724,
  kZnExecErrorPrintBookmarkLevel = 725,
  kZnExecErrorPrintBookmarkPosition = 726,
  kZnExecErrorPrintBookmarkState = 727,
};

// Call before parsing scripts that print, since the factory learns of the statement here; no
// result is returned.
void ZnPrintStatementRegister();
