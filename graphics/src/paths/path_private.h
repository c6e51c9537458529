// The path record and the validity rule shared by the path sources.
#pragma once

#include <cmath>
#include <initializer_list>

#include "graphics/path.h"
#include "kit/path.h"

struct ZnGPath {
  kit::Path path;
  bool valid;
  bool is_mutable;
  int32_t references;
};

namespace zn_path {

// The kit path to add to under the validity rule, or null: a missing or
// invalid path is left alone, an immutable one becomes invalid.
inline kit::Path* BuildTarget(ZnGPathRef path) {
  if (path == nullptr || !path->valid) return nullptr;
  if (!path->is_mutable) {
    path->valid = false;
    return nullptr;
  }
  return &path->path;
}

// The path after a building step: an allocation that failed invalidates it.
inline void Settle(ZnGPathRef path, bool ok) {
  if (!ok) path->valid = false;
}

inline bool AllFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The kit path to add finite geometry to; non-finite geometry invalidates
// the path and answers null.
inline kit::Path* FiniteBuildTarget(ZnGPathRef path, std::initializer_list<float> values) {
  kit::Path* target = BuildTarget(path);
  if (target != nullptr && !AllFinite(values)) {
    path->valid = false;
    return nullptr;
  }
  return target;
}

inline kit::Point ToKit(ZnGPoint p) { return {p.x, p.y}; }
inline ZnGPoint FromKit(kit::Point p) { return {p.x, p.y}; }

float DegreesToRadians(float degrees);

}  // namespace zn_path
