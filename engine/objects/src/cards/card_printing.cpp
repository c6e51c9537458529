// What printing asks of the object model: the document's name, the cards
// of a stack in their order, going to a card with messages locked, the
// area of a card that prints, the card's drawing and whether its stack is
// open.
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

// Accepts the stack itself or an object whose direct parent is the stack. A null object, or one
// whose parent is not a stack, gives null, so callers test the result before using it.
ZnStack* StackOf(ZnObjectBase* object) {
  auto* as_object = static_cast<ZnObject*>(object);
  if (ZnStack* stack = dynamic_cast<ZnStack*>(as_object)) return stack;
  return as_object != nullptr ? dynamic_cast<ZnStack*>(as_object->GetParent()) : nullptr;
}

// Copies the text into a new block that the caller owns. The encoded data has a length and no
// promised terminator, so one byte more is allocated: 5 bytes of UTF-8 take a block of 6, with the
// zero at index 5. Null text or a failed encoding answers null.
char* Utf8CString(ZnStringRef text) {
  ZnDataRef data = nullptr;
  if (text == nullptr || !ZnStringEncode(text, kZnStringEncodingUTF8, false, &data)) return nullptr;
  void* block = nullptr;
  const uint32_t length = ZnDataGetLength(data);
  if (ZnMemoryAllocate(length + 1, &block)) {
    memcpy(block, ZnDataGetBytePtr(data), length);
    static_cast<char*>(block)[length] = '\0';
  }
  ZnValueRelease(data);
  return static_cast<char*>(block);
}

// The label wins when it has at least one character; an empty or null label falls back to the
// stack's name. The result is a new block from Utf8CString, or null when there is no default stack
// or no name.
char* DocumentName() {
  auto* stack = dynamic_cast<ZnStack*>(static_cast<ZnObject*>(Zndefaultstack.Get()));
  if (stack == nullptr) return nullptr;
  ZnStringRef title = stack->GetLabel();
  if (title != nullptr && ZnStringGetLength(title) > 0) return Utf8CString(title);
  return stack->GetName() != nullptr ? Utf8CString(ZnNameGetString(stack->GetName())) : nullptr;
}

ZnObjectBase* CurrentCard(ZnObjectBase* object) {
  ZnStack* stack = StackOf(object);
  return stack != nullptr ? stack->GetCurrentCard() : nullptr;
}

// Puts back the earlier lock state instead of clearing it, so a caller that had already locked
// messages still has them locked afterwards. Going to the card that is already current does
// nothing.
void GoToCard(ZnObjectBase* object) {
  auto* card = static_cast<ZnObject*>(object);
  ZnStack* stack = StackOf(object);
  if (stack == nullptr || card == nullptr || stack->GetCurrentCard() == card) return;
  const bool locked = Znlockmessages;
  Znlockmessages = true;
  stack->SetCard(card, false, false);
  Znlockmessages = locked;
}

// Walks the ring from the card after this one and tests the starting card last. With cards A, B, C
// and only A marked, a search from B tries C, then wraps to A and returns it. Null means that no
// card in the ring matches, the starting one included.
ZnObjectBase* NextCard(ZnObjectBase* object, bool marked_only) {
  auto* card = static_cast<ZnObject*>(object);
  if (card == nullptr) return nullptr;
  for (auto* next = static_cast<ZnObject*>(card->Next()); next != card; next = static_cast<ZnObject*>(next->Next())) {
    ZnCard* as_card = ZnCard::From(next);
    if (as_card != nullptr && as_card->MatchesFilter(nullptr, marked_only)) return next;
  }
  ZnCard* as_card = ZnCard::From(card);
  return as_card != nullptr && as_card->MatchesFilter(nullptr, marked_only) ? card : nullptr;
}

bool IsMarked(ZnObjectBase* object) {
  ZnCard* card = ZnCard::From(static_cast<ZnObject*>(object));
  return card != nullptr && card->MatchesFilter(nullptr, true);
}

// The object must not be null here, as its rectangle is read without a test.
ZnRectangle CardRect(ZnObjectBase* object) {
  ZnStack* stack = StackOf(object);
  ZnRectangle rect = static_cast<ZnObject*>(object)->GetRect();
  // A card that has not been shown yet has no geometry of its own: the
  // cards of a stack all have the current card's.
  if ((rect.width == 0 || rect.height == 0) && stack != nullptr && stack->GetCurrentCard() != nullptr)
    rect = stack->GetCurrentCard()->GetRect();
  const int32_t scroll = stack != nullptr ? stack->GetVerticalScroll() : 0;
  rect.y = static_cast<int16_t>(rect.y + scroll);
  // Scrolling takes the same amount off the height as it adds to y: height 400 with scroll 50
  // prints 350 from y + 50. A scroll of 400 or more gives 0, since the difference would wrap round
  // in 16 bits.
  rect.height = static_cast<uint16_t>(scroll < rect.height ? rect.height - scroll : 0);
  return rect;
}

void RenderCard(ZnObjectBase* object, ZnDrawingContext* context, bool border) {
  ZnCard* card = ZnCard::From(static_cast<ZnObject*>(object));
  if (card == nullptr || context == nullptr) return;
  const ZnRectangle clip = context->GetClip();
  card->Render(*context, clip);
  // Drawn after the card's content so that the border lies on top of it.
  if (border) card->DrawBorder(*context, card->GetRect(), 1);
}

// There is a single saved state, so calls must alternate between lock and unlock. Two locks in a
// row would save the locked state, and the unlock after them would leave messages locked.
void LockMessages(bool lock) {
  static bool saved = false;
  if (lock) {
    saved = Znlockmessages;
    Znlockmessages = true;
  } else {
    Znlockmessages = saved;
  }
}

bool IsOpen(ZnObjectBase* object) {
  ZnStack* stack = StackOf(object);
  return stack != nullptr && stack->IsOpen();
}

const ZnEnginePrintingHooks kHooks = [] {
  ZnEnginePrintingHooks hooks;
  hooks.document_name = DocumentName;
  hooks.current_card = CurrentCard;
  hooks.go_to_card = GoToCard;
  hooks.next_card = NextCard;
  hooks.is_marked = IsMarked;
  hooks.card_rect = CardRect;
  hooks.render_card = RenderCard;
  hooks.lock_messages = LockMessages;
  hooks.is_open = IsOpen;
  return hooks;
}();

}  // namespace

// The engine is handed a pointer, not a copy; the table has static storage, so the pointer
// outlives this call.
void ZnObjectsInstallPrintingHooks() { ZnEngineSetPrintingHooks(&kHooks); }
void ZnObjectsRemovePrintingHooks() { ZnEngineSetPrintingHooks(nullptr); }
