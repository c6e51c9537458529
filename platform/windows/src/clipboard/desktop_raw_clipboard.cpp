// A raw clipboard over one of the desktop's selections. The current item is
// the process's own until another program takes the selection; a pull then
// lists the owner's targets as the formats they bring, whose bytes are
// read when first asked for. Without an X11 desktop nothing is pushed or
// pulled: the contents stay in the process.
#include <new>
#include <string>
#include <vector>

#include "engine/clipboard_hooks.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/clipboard_data_object.h"
#include "windows/desktop_clipboard.h"

namespace {

// What the selection's owner offered, read on demand.
class OutsideItem final : public ZnRawClipboardItem {
 public:
  OutsideItem(ZnRawClipboard* owner, ZnDesktopSelection selection, std::vector<std::string> targets)
      : ZnRawClipboardItem(owner, true), selection_(selection), targets_(std::move(targets)) {
    for (const std::string& type : ZnClipboardTypesOfTargets(targets_)) {
      ZnStringRef name = nullptr;
      if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(type.data()), static_cast<uint32_t>(type.size()),
                                   kZnStringEncodingUTF8, false, &name))
        continue;
      AppendPending(name);
      ZnValueRelease(name);
      types_.push_back(type);
    }
  }

 protected:
  bool FetchData(uint32_t index, ZnDataRef* r_data) override {
    if (index >= types_.size()) return false;
    const std::string target = ZnClipboardTargetForType(types_[index], targets_);
    std::string bytes;
    std::string data;
    if (target.empty() || !ZnDesktopReadSelection(selection_, target, &bytes) ||
        !ZnClipboardTypeDataOfTarget(types_[index], target, bytes, &data))
      return false;
    // Text from another program loses its terminator, as from a data
    // object.
    std::vector<uint8_t> trimmed(data.begin(), data.end());
    ZnWin32TrimTextTerminator(ZnWin32ClipboardFormatFromTypeString(GetTypeAtIndex(index)), &trimmed);
    return ZnDataCreateWithBytes(trimmed.data(), static_cast<uint32_t>(trimmed.size()), r_data);
  }

 private:
  ZnDesktopSelection selection_;
  std::vector<std::string> targets_;
  std::vector<std::string> types_;
};

class DesktopRawClipboard final : public ZnRawClipboardBase {
 public:
  explicit DesktopRawClipboard(ZnDesktopSelection selection) : selection_(selection) {}

  ~DesktopRawClipboard() override {
    if (ZnDesktopHasSelections()) ZnDesktopDisownSelection(selection_);
  }

  // The process's own contents, or the selection itself.
  bool IsOwned() override {
    if (!ZnDesktopHasSelections()) return true;
    ZnRawClipboardItem* item = CurrentItem();
    if (item == nullptr || item->IsExternal()) return false;
    return IsDirty() || ZnDesktopOwnsSelection(selection_);
  }

  bool PushUpdates() override {
    if (!IsDirty()) return true;
    if (!ZnDesktopHasSelections()) return true;
    ZnRawClipboardItem* item = CurrentItem();
    bool pushed = true;
    if (item == nullptr) {
      ZnDesktopDisownSelection(selection_);
    } else if (!item->IsExternal()) {
      pushed = ZnDesktopOwnSelection(selection_, ZnClipboardTargetsOfItem(item));
    }
    if (pushed) ClearDirty();
    return pushed;
  }

  bool PullUpdates() override {
    if (!ZnDesktopHasSelections()) return true;
    ZnRawClipboardItem* item = CurrentItem();
    if (item != nullptr && !item->IsExternal() && IsOwned()) return true;
    // Another program's contents, or none.
    Clear();
    ClearDirty();
    if (!ZnDesktopSelectionHasOwner(selection_)) return true;
    std::vector<std::string> targets;
    if (!ZnDesktopSelectionTargets(selection_, &targets)) return false;
    auto* outside = new (std::nothrow) OutsideItem(this, selection_, std::move(targets));
    if (outside == nullptr) return ZnErrorThrowOutOfMemory() && false;
    SetExternalItem(outside);
    return true;
  }

  // What the process offers on the clipboard goes to the clipboard
  // manager, when one runs, to outlive the process; the selection of
  // PRIMARY goes with it.
  bool FlushData() override {
    if (selection_ != ZnDesktopSelection::kClipboard || !ZnDesktopHasSelections() ||
        !ZnDesktopOwnsSelection(selection_))
      return true;
    ZnDesktopSaveSelection(selection_);
    return true;
  }

 private:
  ZnDesktopSelection selection_;
};

ZnRawClipboard* MakeRawClipboard(bool selection) {
  return ZnDesktopRawClipboardCreate(selection ? ZnDesktopSelection::kPrimary : ZnDesktopSelection::kClipboard);
}

}  // namespace

ZnRawClipboardItem* ZnDesktopSelectionItemCreate(ZnRawClipboard* owner, ZnDesktopSelection selection,
                                                 std::vector<std::string> targets) {
  auto* item = new (std::nothrow) OutsideItem(owner, selection, std::move(targets));
  if (item == nullptr) ZnErrorThrowOutOfMemory();
  return item;
}

ZnRawClipboard* ZnDesktopRawClipboardCreate(ZnDesktopSelection selection) {
  return new (std::nothrow) DesktopRawClipboard(selection);
}

void ZnDesktopClipboardsInstall() { ZnEngineSetSystemRawClipboardFactory(&MakeRawClipboard); }
void ZnDesktopClipboardsRemove() { ZnEngineSetSystemRawClipboardFactory(nullptr); }
