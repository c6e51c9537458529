// Signature tests of encoded picture data.
#pragma once

#include "foundation/api.h"

// More than 8 bytes beginning FF D8 FF, then DB or E0.
bool ZnImageDataIsJPEG(ZnDataRef data);
// At least the 8 bytes of the PNG signature.
bool ZnImageDataIsPNG(ZnDataRef data);
// More than 5 bytes beginning "GIF87a" or "GIF89a".
bool ZnImageDataIsGIF(ZnDataRef data);
// At least 2 bytes beginning "BM".
bool ZnImageDataIsBMP(ZnDataRef data);
