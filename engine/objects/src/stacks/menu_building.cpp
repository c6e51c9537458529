// A stack made into a menu of a ring of controls: it takes no script
// messages (neither do its only card and its items), is exactly as large as
// asked, shows a card border by the look and feel, and numbers its items
// after its own ids. No theme draws menus in this build, so the looks that
// a theme would choose never apply.
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/looks.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPropertyShowBorder = 226;
constexpr uint32_t kPropertyThreeD = 267;
constexpr uint32_t kPropertyBorderWidth = 274;
constexpr uint32_t kPropertyColors = 246;

void SetFromText(ZnObject* object, uint32_t property, const char* text) {
  ZnExecContext context(object, nullptr, nullptr);
  object->SetPropertyFromValue(context, 0, property, false, ZnSTR(text));
  if (context.IsFailedStatus()) ZnExecDropPendingError();
}

}  // namespace

bool ZnStack::BuildMenu(ZnObject* controls, uint16_t width, uint16_t height) {
  ZnCard* card = CardLikeTemplate();
  if (card == nullptr) return false;
  menu_stack_ = true;
  SetReceivesMessages(false);
  SetFlagBits(false, kZnStackFlagResizable);
  ZnRectangle rect = GetRect();
  rect.width = width;
  rect.height = height;
  ZnObject::SetRectRaw(rect);
  SetSavedRect(rect);
  SetSizeLimits(width, height, width, height);

  // The only card, current, and as deaf as the stack.
  card->SetId(NewObjectId());
  card->SetReceivesMessages(false);
  AppendCard(card);
  current_card_ = card;
  SetFromText(card, kPropertyShowBorder, "true");
  SetFromText(this, kPropertyColors, "");

  const ZnObject* first = controls;
  const bool first_is_field = first != nullptr && first->GetType() == kZnObjectTypeField;
  if ((first_is_field && Znlookandfeel != kLookMotif) || Znlookandfeel == kLookMacintosh) {
    SetFromText(card, kPropertyBorderWidth, "1");
    if (Znlookandfeel == kLookMacintosh || first_is_field) SetFromText(card, kPropertyThreeD, "false");
  }

  // The items join the card in ring order with the stack's next ids.
  card->SetSize(width, height);
  ZnRingEach(controls, [&](ZnObject* item) {
    item->RemoveFrom(controls);
    ZnControl* control = ZnControl::From(item);
    if (control == nullptr) {
      delete item;
      return;
    }
    control->SetId(NewObjectId());
    control->SetReceivesMessages(false);
    card->AddChild(control, nullptr);
  });
  return true;
}

void ZnStack::SetCurrentItemCentre(uint32_t button_id, int16_t fallback) {
  current_item_centre_ = fallback;
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr) return;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control == nullptr || control->GetId() != button_id || control->GetType() != kZnObjectTypeButton) return true;
    const ZnRectangle& item = control->GetRect();
    current_item_centre_ = static_cast<int16_t>(item.y + item.height / 2);
    return false;
  });
}
