// What the media objects share: the name an import gives (the last
// component of a path or URL), and the temporary files of their movies.
#pragma once

#include "foundation/foundation.h"
#include "objects/object.h"

// Names the object after the characters following the last "/" of the
// text (the whole text when it has none).
void ZnMediaNameAfterPath(ZnObject& object, ZnStringRef path);
