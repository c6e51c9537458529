// The stack's mnemonic table: each open button with a mnemonic registers the
// lower-cased character it underlines, and a key that nothing else took
// activates the first visible, enabled button registered for it.
#include <new>

#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/stack.h"

class ZnStack::Mnemonic : public ZnListNode {
 public:
  uint32_t key = 0;
  ZnObjectRef button;
};

bool ZnStack::AddMnemonic(ZnObject* button, uint32_t key) {
  auto* record = new (std::nothrow) Mnemonic;
  if (record == nullptr) return ZnErrorThrowOutOfMemory();
  record->key = ZnKeyCodeLowercase(key);
  record->button.Set(button);
  record->AppendTo(mnemonics_);
  return true;
}

void ZnStack::RemoveMnemonic(ZnObject* button) {
  Mnemonic* record = ZnRingFirst(mnemonics_, [button](Mnemonic* each) { return each->button.Get() == button; });
  if (record == nullptr) return;
  record->RemoveFrom(mnemonics_);
  delete record;
}

ZnObject* ZnStack::FindAccelerator(uint32_t key) const {
  key = ZnKeyCodeLowercase(key);
  Mnemonic* record = ZnRingFirst(mnemonics_, [key](Mnemonic* each) { return each->key == key; });
  return record == nullptr ? nullptr : ZnObject::From(record->button.Get());
}

bool ZnStack::ActivateMnemonic(uint32_t key) {
  const uint32_t lowered = ZnKeyCodeLowercase(key);
  // A button deleted since it registered leaves an empty reference behind.
  Mnemonic* record = ZnRingFirst(mnemonics_, [lowered](Mnemonic* each) {
    ZnObject* object = ZnObject::From(each->button.Get());
    return each->key == lowered && object != nullptr && object->IsVisible(true) && !object->IsDisabled();
  });
  ZnButton* button = record == nullptr ? nullptr : ZnButton::From(record->button.Get());
  if (button == nullptr) return false;
  button->Activate(key);
  return true;
}

void ZnStack::ClearMnemonics() {
  while (mnemonics_ != nullptr) {
    Mnemonic* record = mnemonics_;
    record->RemoveFrom(mnemonics_);
    delete record;
  }
}
