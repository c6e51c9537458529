// Slash-path normalisation: the "." and ".." segments and doubled slashes
// of an engine path (forward slashes) are folded away as far as the text
// alone allows, without asking the file system.
#pragma once

#include "foundation/api.h"

// Scans the path from its first character, repeating at each position:
// - "/./" loses its "/.";
// - "//" loses one "/", except at the very start (a network path such as
//   "//server/share" keeps its leading "//");
// - "/../" at the very start loses its "/.." ("/../x" is "/x"); elsewhere it
//   is removed together with the segment before it ("/x/y/../z" is "/x/z",
//   "x/../y" is "y"), unless that segment is itself "..", which is kept
//   ("../../x" stays as it is).
// A trailing "/." or "/.." and a trailing "/" stay; backslashes are ordinary
// characters. The result is a new string.
bool ZnUtilNormalizePath(ZnStringRef path, ZnStringRef* r_result);
