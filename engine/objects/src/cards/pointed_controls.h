// Walks of the controls that a card's pointers name, in layer order: a
// pointer whose control has gone is passed over, and the next pointer is
// taken before the visit, so that the visit may take its control off.
#pragma once

#include <type_traits>

#include "model/rings.h"
#include "objects/card.h"

// Visits each control until the visit answers false (a visit that answers
// nothing visits them all); true when the walk went to the end.
template <typename Visit>
bool ZnEachPointedControl(ZnObjectPtr* ring, Visit visit) {
  return ZnRingEach(ring, [&](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if constexpr (std::is_void_v<decltype(visit(control))>) {
      if (control != nullptr) visit(control);
      return true;
    } else {
      return control == nullptr || visit(control);
    }
  });
}

// The first control the visit answers true for, or null.
template <typename Visit>
ZnControl* ZnFirstPointedControl(ZnObjectPtr* ring, Visit visit) {
  ZnControl* hit = nullptr;
  ZnEachPointedControl(ring, [&](ZnControl* control) {
    if (!visit(control)) return true;
    hit = control;
    return false;
  });
  return hit;
}
