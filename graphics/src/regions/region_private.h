// The kit region inside a graphics region, for the context's clips.
#pragma once

#include "graphics/region.h"
#include "kit/region.h"

const kit::Region* ZnGRegionGetKitRegion(ZnGRegionRef region);
