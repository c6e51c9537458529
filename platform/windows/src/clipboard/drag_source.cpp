// Drags of the engine's own: the drag board's item goes out over the
// desktop's drag and drop, the user's mouse and keys deciding.
#include "engine/clipboard.h"
#include "windows/desktop_clipboard.h"
#include "windows/drop_target.h"
#include "windows/win32_screen.h"

namespace {

// Escape cancels; the left button's release drops.
class StackDropSource final : public ZnDesktopDropSource {
 public:
  // Escape is tested first, so a cancel wins when the button is released in the same query. S_OK
  // lets the drag go on.
  HRESULT QueryContinueDrag(bool escape_pressed, uint32_t key_state) override {
    if (escape_pressed) return DRAGDROP_S_CANCEL;
    if ((key_state & MK_LBUTTON_STATE) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT GiveFeedback(uint32_t) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

// Each of the three low bits maps to one effect, so actions 3 gives move and copy together. Other
// bits are dropped, and 0 gives DROPEFFECT_NONE.
uint32_t ZnWin32DropEffectsOfActions(uint32_t actions) {
  uint32_t effects = DROPEFFECT_NONE;
  if ((actions & 1) != 0) effects |= DROPEFFECT_MOVE;
  if ((actions & 2) != 0) effects |= DROPEFFECT_COPY;
  if ((actions & 4) != 0) effects |= DROPEFFECT_LINK;
  return effects;
}

// The way back yields a single action: with several effect bits set, move wins over copy and copy
// over link. A drag that did not end in a drop gives 0, whatever effect holds.
uint32_t ZnWin32ActionOfDrop(HRESULT result, uint32_t effect) {
  if (result != DRAGDROP_S_DROP) return 0;
  if ((effect & DROPEFFECT_MOVE) != 0) return 1;
  if ((effect & DROPEFFECT_COPY) != 0) return 2;
  if ((effect & DROPEFFECT_LINK) != 0) return 4;
  return 0;
}

int32_t ZnWin32Screen::DoDragDrop(ZnWindow, uint32_t allowed_actions, ZnObjectBase*, const ZnPoint*) {
  if (Zndragboard == nullptr) return 0;
  ZnRawClipboardItem* item = Zndragboard->GetRawClipboard()->GetItemAtIndex(0);
  if (item == nullptr) return 0;
  StackDropSource source;
  uint32_t effect = DROPEFFECT_NONE;
  const HRESULT result = ZnDesktopDoDragDrop(ZnClipboardTargetsOfItem(item),
                                             ZnWin32DropEffectsOfActions(allowed_actions), &source, &effect);
  // The reference taken by GetItemAtIndex is given back only once the drag call has returned.
  item->Release();
  return static_cast<int32_t>(ZnWin32ActionOfDrop(result, effect));
}
