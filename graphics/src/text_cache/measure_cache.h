// The library's cache of measured text widths, made by ZnGInitialize.
#pragma once

#include "graphics/keyed_store.h"

// Null before ZnGInitialize and after ZnGFinalize.
ZnKeyedStoreRef ZnGMeasureCacheGet();
