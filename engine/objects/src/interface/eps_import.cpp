// "import EPS": a new EPS object on the default stack's current card, made
// from a file's bytes.
#include <new>

#include "engine/engine_globals.h"
#include "interface/object_interface.h"
#include "objects/card.h"
#include "objects/eps.h"
#include "objects/stack.h"

bool ZnObjectsInterface::CanModifyDefaultStack() {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  return stack != nullptr && !stack->IsCantModify();
}

bool ZnObjectsInterface::ImportEps(ZnStringRef path, const uint8_t* bytes, uint32_t size) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (card == nullptr) return false;
  auto* eps = new (std::nothrow) ZnEps();
  if (eps == nullptr) return false;
  if (!eps->Import(path, bytes, size)) {
    delete eps;
    return false;
  }
  eps->SetParent(card);
  eps->PlaceNewControl(kZnPlaceAsIs, false);
  return true;
}
