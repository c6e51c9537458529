// The paint records' fields, the blend-mode table and the kit objects made
// from records.
#pragma once

#include "graphics/paint.h"
#include "kit/paint.h"

struct ZnGPattern {
  ZnGImageRef image;
  ZnGAffineTransform transform;
  ZnGImageFilter filter;
  int32_t references;
};

struct ZnGGradient {
  uint32_t kind;
  uint32_t* colours;
  float* stops;
  uint32_t count;
  bool mirror;
  bool wrap;
  uint32_t repeat;
  ZnGAffineTransform transform;
  ZnGImageFilter filter;
  int32_t references;
};

struct ZnGDashes {
  float phase;
  float* lengths;
  uint32_t count;
  int32_t references;
};

// A repeating image shader over the pattern's image, its local matrix the
// pattern's transform.
bool ZnGPatternCreateShader(ZnGPatternRef pattern, kit::RefPtr<kit::Shader>* r_shader);
// The kit's dash effect: the lengths repeated to an even count. With count
// 0, or lengths that make no dashes (negative, or all 0), no effect and
// true; false when memory runs out.
bool ZnGDashesCreatePathEffect(ZnGDashesRef dashes, kit::RefPtr<kit::DashEffect>* r_effect);

// --- The blend-mode table ------------------------------------------------

// The operation (ZnInkOperationTable index) a legacy blend mode runs for a
// blend index.
int32_t ZnGLegacyBlendModeSelectOperation(int32_t blend_index);
// The slot's transfer mode with one more reference for the caller; null
// for source over, outside 0 .. 53 and before the table exists.
kit::Xfermode* ZnGBlendModeTableGet(int32_t index);
bool ZnGBlendModesInitialize();
void ZnGBlendModesFinalize();
