// Palettes and the application's activation: a palette's title stays
// active while the user works in the application's other windows; with
// "hidePalettes" the palettes hide while the application is inactive and
// come back, without taking the focus, when it is active again.
#include <memory>
#include <new>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "model/rings.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

namespace {

constexpr uint32_t kModePalette = 4;

}  // namespace

void ZnStackList::UpdatePalettesForActivation(bool deactivating) {
  application_active_ = !deactivating;
  if (Znscreen == nullptr) return;
  bool any_below_palette = false;
  ZnRingEach(stacks_, [&](ZnStackNode* node) {
    if (node->GetStack()->GetMode() < kModePalette) any_below_palette = true;
  });
  if (!any_below_palette) return;
  // Showing or hiding a window may change the list: the palettes are taken
  // first and each one still listed is handled once.
  std::vector<std::unique_ptr<ZnObjectRef>> palettes;
  ZnRingEach(stacks_, [&](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    if (stack->GetMode() != kModePalette || !stack->IsVisible(false) || stack->GetWindow() == nullptr) return;
    auto held = std::unique_ptr<ZnObjectRef>(new (std::nothrow) ZnObjectRef);
    if (held == nullptr) return;
    held->Set(stack);
    palettes.push_back(std::move(held));
  });
  for (const std::unique_ptr<ZnObjectRef>& held : palettes) {
    ZnStack* stack = ZnStack::From(held->Get());
    if (stack == nullptr || !Contains(stack) || stack->GetWindow() == nullptr) continue;
    if (Znhidepalettes) {
      if (deactivating) {
        Znscreen->HideWindow(stack->GetWindow());
      } else {
        Znscreen->ShowWindow(stack->GetWindow(), true);
      }
      if (stack->GetWindow() != nullptr) Znscreen->ShowTitleActive(stack->GetWindow(), true);
    } else {
      Znscreen->ShowTitleActive(stack->GetWindow(), !deactivating);
    }
  }
  application_active_ = !deactivating;
}
