// Fill patterns over pictures: a pattern whose source is an image
// representation, drawn from the density that fits the device scale.
#pragma once

#include <cstdint>

#include "images/image_rep.h"
#include "render/fill_pattern.h"

// A pattern over the representation (one reference taken) with the
// transform from pattern space to user space and the filter; the pattern
// comes with one reference.
bool ZnPatternCreateWithImageRep(ZnImageRep* rep, const ZnGAffineTransform& transform, uint32_t filter,
                                 ZnPattern** r_pattern);
// The representation a pattern made here draws from (no reference given);
// null for a null pattern and for patterns over other sources.
ZnImageRep* ZnPatternGetImageRep(const ZnPattern* pattern);
