// The library's start and end: the blend-mode table and the cache of
// measured text widths (a keyed byte store whose eviction draws on the C
// runtime's random generator, seeded here).
#include <cstdlib>
#include <ctime>

#include "graphics/context.h"
#include "graphics/keyed_store.h"
#include "paints/paint_records.h"
#include "text_cache/measure_cache.h"

namespace {

ZnKeyedStoreRef ZnGMeasureCache = nullptr;

constexpr uint32_t kMeasureCacheCapacity = 65535;
constexpr uint32_t kMeasureCacheEntries = 32767;
constexpr uint32_t kMeasureCacheBytes = 16776960;

}  // namespace

bool ZnGInitialize() {
  std::srand(unsigned(std::time(nullptr)));
  if (ZnGMeasureCache == nullptr &&
      !ZnKeyedStoreCreate(kMeasureCacheCapacity, kMeasureCacheEntries, kMeasureCacheBytes, &ZnGMeasureCache)) {
    return false;
  }
  return ZnGBlendModesInitialize();
}

void ZnGFinalize() {
  ZnKeyedStoreDestroy(ZnGMeasureCache);
  ZnGMeasureCache = nullptr;
  ZnGBlendModesFinalize();
}

ZnKeyedStoreRef ZnGMeasureCacheGet() { return ZnGMeasureCache; }

void ZnGFlushMeasureCache() {
  if (ZnGMeasureCache != nullptr) ZnKeyedStoreClear(ZnGMeasureCache);
}
