// The engine-wide pixel-scale state.
#include "engine/pixel_scale.h"

#include "engine/screen_hooks.h"

namespace {

bool g_use_pixel_scaling = false;
float g_pixel_scale = 1.0f;

// The engine's own scale while scaling is in effect: 1, since the screen's
// conversions apply the displays' density.
constexpr float kEnginePixelScale = 1.0f;
constexpr float kDeviceScale = 1.0f;

}  // namespace

void ZnInitializePixelScaling() {
  ZnEngineScreenMakeDpiAware();
  g_use_pixel_scaling = ZnEngineScreenIsPixelScalingInEffect();
  g_pixel_scale = g_use_pixel_scaling ? kEnginePixelScale : 1.0f;
}

bool ZnGetUsePixelScaling() { return g_use_pixel_scaling; }

void ZnSetUsePixelScaling(bool use) {
  if (use == g_use_pixel_scaling || !ZnEngineScreenCanSwitchPixelScaling()) return;
  g_use_pixel_scaling = use;
  g_pixel_scale = use ? kEnginePixelScale : 1.0f;
}

float ZnGetPixelScale() { return g_pixel_scale; }

void ZnSetPixelScale(float scale) {
  if (!g_use_pixel_scaling || scale == g_pixel_scale || !ZnEngineScreenCanSetPixelScale()) return;
  g_pixel_scale = scale;
}

float ZnGetRelativePixelScale() { return g_pixel_scale / kDeviceScale; }
