// The engine clipboard: its lock protocol, private data and the operations
// on one representation.
#include "engine/clipboard.h"

#include <new>

#include "engine/clipboard_hooks.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// Wraps a raw clipboard in a counted lock: the outermost Lock pulls the platform's contents,
// writes set dirty_, and the Unlock that brings the count back to zero pushes them. The
// single-format adders and readers go through AddRepresentationOfType and CopyRawData, which work
// on item 0 under the platform's name for the type. Beside the raw contents stands private_data_,
// a value held by this process and dropped by Clear or when a pull finds another owner. The
// functions at the end create, empty and delete the three global instances; the dragboard among
// them stays locked from its creation.
const ZnEngineClipboardHooks* g_hooks = nullptr;
// Called with false for the system clipboard and true for the selection. It is consulted only
// while an instance is being created, so it must be installed before ZnEngineCreateClipboards;
// without it both use private raw clipboards.
ZnSystemRawClipboardFactory g_raw_factory = nullptr;

void ReleaseValue(ZnValueRef& value) {
  if (value != nullptr) ZnValueRelease(value);
  value = nullptr;
}

}  // namespace

// Keeps the pointer and copies nothing, so the table must stay alive while it is installed.
void ZnEngineSetClipboardHooks(const ZnEngineClipboardHooks* hooks) { g_hooks = hooks; }
const ZnEngineClipboardHooks* ZnEngineGetClipboardHooks() { return g_hooks; }
void ZnEngineSetSystemRawClipboardFactory(ZnSystemRawClipboardFactory factory) { g_raw_factory = factory; }

// ---- Instances -------------------------------------------------------------------------------------

ZnClipboard* ZnClipboard::CreateSystemClipboard(ZnRawClipboard* raw) {
  // A null raw clipboard selects one private to the process. From here on the reference to raw
  // belongs to this function: it passes to the new clipboard, whose destructor releases it, or is
  // released below when the allocation fails.
  if (raw == nullptr) raw = new (std::nothrow) ZnPrivateRawClipboard();
  if (raw == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  ZnClipboard* clipboard = new (std::nothrow) ZnClipboard(raw, false);
  if (clipboard == nullptr) {
    raw->Release();
    ZnErrorThrowOutOfMemory();
  }
  return clipboard;
}

ZnClipboard* ZnClipboard::CreateSelectionClipboard() { return CreateSystemClipboard(nullptr); }

ZnClipboard* ZnClipboard::CreateDragboard() {
  ZnRawClipboard* raw = new (std::nothrow) ZnPrivateRawClipboard();
  ZnClipboard* clipboard = raw != nullptr ? new (std::nothrow) ZnClipboard(raw, true) : nullptr;
  if (clipboard == nullptr) {
    if (raw != nullptr) raw->Release();
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  // This lock is never given back here, so the count stays at 1 or more under balanced use: Lock
  // does not pull and Unlock does not push. Changes to the dragboard go out only through
  // PushUpdates. It must be set before Clear, which would otherwise find the count at 0 and push
  // at once.
  clipboard->lock_count_ = 1;
  clipboard->Clear();
  return clipboard;
}

ZnClipboard::~ZnClipboard() {
  ReleaseValue(private_data_);
  raw_->Release();
}

// ---- Locks ------------------------------------------------------------------------------------------

bool ZnClipboard::PullUpdates() {
  // Private data belongs to the process's own contents: once another
  // program owns the clipboard it goes.
  if (!dragboard_ && !raw_->IsOwned()) ReleaseValue(private_data_);
  // Runs after the ownership test above, so private data is judged by who owns the clipboard
  // before the new contents are fetched.
  return raw_->PullUpdates();
}

// Nested locks only count; the outermost one refreshes the contents unless skip_pull is set. A
// failed pull answers false but the lock is still held, so an Unlock is due in either case.
bool ZnClipboard::Lock(bool skip_pull) {
  const bool first = lock_count_++ == 0;
  if (first && !skip_pull) return PullUpdates();
  return true;
}

bool ZnClipboard::Unlock() {
  // An Unlock without a matching Lock does nothing, which keeps the count from wrapping below
  // zero.
  if (lock_count_ == 0) return true;
  if (--lock_count_ == 0 && dirty_) {
    // Cleared before the push, so a push that fails is reported once and not repeated by the next
    // Unlock.
    dirty_ = false;
    return raw_->PushUpdates();
  }
  return true;
}

bool ZnClipboard::Clear() {
  ReleaseValue(private_data_);
  // Keeps the contents locked while they are emptied. As an outermost lock it also pulls first, so
  // the raw clipboard is up to date when it is cleared.
  Lock();
  raw_->Clear();
  // Gives back the lock taken above by hand, since dirty_ must be set before the count is tested.
  // Called unlocked, the count goes 0, 1, 0 and the empty contents are pushed here; called under
  // one lock it goes 1, 2, 1 and the push waits for the outer Unlock.
  lock_count_ -= 1;
  dirty_ = true;
  if (lock_count_ == 0) {
    dirty_ = false;
    return raw_->PushUpdates();
  }
  return true;
}

// Pushes whatever the lock count is, which is how a clipboard that stays locked publishes its
// changes. With force set it pushes even when nothing is marked as changed.
bool ZnClipboard::PushUpdates(bool force) {
  if (!dirty_ && !force) return true;
  dirty_ = false;
  return raw_->PushUpdates();
}

// Drops the local copy of another program's contents without setting dirty_, so this alone does
// not cause a push that would empty the platform's clipboard. ClearIfExternal, by contrast, goes
// through Clear and does.
void ZnClipboard::ReleaseExternalData() {
  if (raw_->IsExternalData()) raw_->Clear();
}

void ZnClipboard::ClearIfExternal() {
  if (raw_->IsExternalData()) Clear();
}

// ---- Private data ----------------------------------------------------------------------------------

bool ZnClipboard::SetPrivateData(ZnValueRef value) {
  // Must come before the new value is stored, because Clear releases private_data_.
  ClearIfExternal();
  ZnValueRef old = private_data_;
  // The new value is retained before the old one is released, so setting the value that is already
  // held is harmless. Null removes the private data.
  private_data_ = value != nullptr ? ZnValueRetain(value) : nullptr;
  ReleaseValue(old);
  if (raw_->GetItemCount() > 0) return true;
  // An empty item that the next push puts on the platform's clipboard, so
  // that the process owns it.
  ZnRawClipboardItem* item = raw_->CreateNewItem();
  if (item != nullptr) {
    raw_->PushItem(item);
    item->Release();
  }
  return true;
}

// The caller receives its own reference. Without private data the answer is false and *r_value is
// left as it was.
bool ZnClipboard::GetPrivateData(ZnValueRef* r_value) {
  if (private_data_ == nullptr) return false;
  *r_value = ZnValueRetain(private_data_);
  return true;
}

// Takes no lock and so does not pull: it answers for the contents as last fetched. Private data
// alone makes the clipboard count as not empty.
bool ZnClipboard::IsEmpty() { return raw_->GetItemCount() == 0 && private_data_ == nullptr; }

// ---- Items ---------------------------------------------------------------------------------------------

ZnRawClipboardItem* ZnClipboard::GetOrCreateItem() {
  // Returns item 0 with a reference that the caller must release, creating and pushing an item
  // when there is none. Null means that creating or pushing it failed.
  ZnRawClipboardItem* item = raw_->GetItemAtIndex(0);
  if (item == nullptr) {
    item = raw_->CreateNewItem();
    if (item == nullptr) return nullptr;
    if (!raw_->PushItem(item)) {
      item->Release();
      return nullptr;
    }
  }
  // Set on handing out the item, before anything is written to it, so callers need not mark the
  // change themselves. They must hold a lock, or no Unlock follows to push it.
  dirty_ = true;
  return item;
}

bool ZnClipboard::ItemHasType(ZnRawClipboardItem* item, uint32_t type) {
  // Null when the platform has no name for the type; such a type can't be present. Otherwise the
  // name is an owned reference, released below.
  ZnStringRef name = raw_->GetKnownTypeString(type);
  if (name == nullptr) return false;
  const bool has = item != nullptr && item->HasRepresentation(name);
  ZnValueRelease(name);
  return has;
}

bool ZnClipboard::HasType(uint32_t type) {
  Lock();
  // Only the first item is examined; representations on later items don't count.
  ZnRawClipboardItem* item = raw_->GetItemAtIndex(0);
  const bool has = ItemHasType(item, type);
  if (item != nullptr) item->Release();
  Unlock();
  return has;
}

bool ZnClipboard::CopyRawData(uint32_t type, ZnDataRef* r_data) {
  Lock();
  bool found = false;
  ZnRawClipboardItem* item = raw_->GetItemAtIndex(0);
  ZnStringRef name = item != nullptr ? raw_->GetKnownTypeString(type) : nullptr;
  if (name != nullptr) {
    // A negative index means that the item lacks this type. The data found belongs to the item, so
    // it is retained for the caller before the item is released; on failure *r_data is untouched.
    const int32_t index = item->FindRepresentation(name);
    ZnDataRef data = index >= 0 ? item->GetDataAtIndex(static_cast<uint32_t>(index)) : nullptr;
    if (data != nullptr) {
      *r_data = static_cast<ZnDataRef>(ZnValueRetain(data));
      found = true;
    }
    ZnValueRelease(name);
  }
  if (item != nullptr) item->Release();
  Unlock();
  return found;
}

bool ZnClipboard::AddRepresentationOfType(uint32_t type, ZnDataRef data) {
  if (data == nullptr) return false;
  Lock();
  // Contents that came from another program are discarded first, so the new representation is not
  // mixed with theirs. This has to happen before the item is fetched, as clearing would remove it.
  ClearIfExternal();
  bool added = false;
  ZnRawClipboardItem* item = GetOrCreateItem();
  if (item != nullptr) {
    ZnStringRef name = raw_->GetKnownTypeString(type);
    if (name != nullptr) {
      added = item->AddRepresentation(name, data);
      ZnValueRelease(name);
    }
    item->Release();
  }
  // When this is the outermost lock the push happens here, so adding several formats one after
  // another pushes once per call unless the caller holds a lock around them.
  Unlock();
  return added;
}

// ---- One representation --------------------------------------------------------------------------------

bool ZnClipboard::AddObjects(ZnDataRef data) { return AddRepresentationOfType(kZnRawClipboardTypeObjects, data); }
bool ZnClipboard::AddRtfText(ZnDataRef data) { return AddRepresentationOfType(kZnRawClipboardTypeRtf, data); }
bool ZnClipboard::AddPng(ZnDataRef data) { return AddRepresentationOfType(kZnRawClipboardTypePng, data); }
bool ZnClipboard::AddGif(ZnDataRef data) { return AddRepresentationOfType(kZnRawClipboardTypeGif, data); }
bool ZnClipboard::AddJpeg(ZnDataRef data) { return AddRepresentationOfType(kZnRawClipboardTypeJpeg, data); }
bool ZnClipboard::AddWinMetafile(ZnDataRef data) {
  return AddRepresentationOfType(kZnRawClipboardTypeWinMetafile, data);
}
bool ZnClipboard::AddWinEnhancedMetafile(ZnDataRef data) {
  return AddRepresentationOfType(kZnRawClipboardTypeWinEnhancedMetafile, data);
}

bool ZnClipboard::AddHtmlText(ZnStringRef html) {
  ZnDataRef utf8 = nullptr;
  if (html == nullptr || !ZnStringEncode(html, kZnStringEncodingUTF8, false, &utf8)) return false;
  // The platform decides how an HTML fragment is wrapped, so the UTF-8 bytes pass through the raw
  // clipboard here and CopyHtmlText undoes it with DecodeTransferredHTML.
  ZnDataRef wrapped = raw_->EncodeHTMLFragmentForTransfer(utf8);
  ZnValueRelease(utf8);
  if (wrapped == nullptr) return false;
  const bool added = AddRepresentationOfType(kZnRawClipboardTypeHtml, wrapped);
  ZnValueRelease(wrapped);
  return added;
}

bool ZnClipboard::AddWinBitmap(ZnDataRef bmp) {
  // A BMP file is converted to the transfer form and written as the V5 type alone, while reading
  // also accepts the older type.
  ZnDataRef dib = raw_->EncodeBMPForTransfer(bmp);
  if (dib == nullptr) return false;
  const bool added = AddRepresentationOfType(kZnRawClipboardTypeWinDibV5, dib);
  ZnValueRelease(dib);
  return added;
}

bool ZnClipboard::HasObjects() { return HasType(kZnRawClipboardTypeObjects); }
bool ZnClipboard::HasStyledTextData() { return HasType(kZnRawClipboardTypeStyledText); }
bool ZnClipboard::HasRtfText() { return HasType(kZnRawClipboardTypeRtf); }
bool ZnClipboard::HasHtmlText() { return HasType(kZnRawClipboardTypeHtml); }
bool ZnClipboard::HasPng() { return HasType(kZnRawClipboardTypePng); }
bool ZnClipboard::HasGif() { return HasType(kZnRawClipboardTypeGif); }
bool ZnClipboard::HasJpeg() { return HasType(kZnRawClipboardTypeJpeg); }
bool ZnClipboard::HasWinBitmap() {
  return HasType(kZnRawClipboardTypeWinDibV5) || HasType(kZnRawClipboardTypeWinDib);
}
bool ZnClipboard::HasWinMetafile() { return HasType(kZnRawClipboardTypeWinMetafile); }
bool ZnClipboard::HasWinEnhancedMetafile() { return HasType(kZnRawClipboardTypeWinEnhancedMetafile); }

bool ZnClipboard::CopyObjects(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypeObjects, r_data); }
bool ZnClipboard::CopyRtfText(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypeRtf, r_data); }
bool ZnClipboard::CopyPng(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypePng, r_data); }
bool ZnClipboard::CopyGif(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypeGif, r_data); }
bool ZnClipboard::CopyJpeg(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypeJpeg, r_data); }
bool ZnClipboard::CopyWinMetafile(ZnDataRef* r_data) { return CopyRawData(kZnRawClipboardTypeWinMetafile, r_data); }
bool ZnClipboard::CopyWinEnhancedMetafile(ZnDataRef* r_data) {
  return CopyRawData(kZnRawClipboardTypeWinEnhancedMetafile, r_data);
}

bool ZnClipboard::CopyHtmlText(ZnStringRef* r_html) {
  ZnDataRef wrapped = nullptr;
  if (!CopyRawData(kZnRawClipboardTypeHtml, &wrapped)) return false;
  ZnDataRef html = raw_->DecodeTransferredHTML(wrapped);
  ZnValueRelease(wrapped);
  if (html == nullptr) return false;
  ZnStringRef text = nullptr;
  const bool decoded = ZnStringDecode(html, kZnStringEncodingUTF8, false, &text);
  ZnValueRelease(html);
  if (decoded) *r_html = text;
  return decoded;
}

bool ZnClipboard::CopyWinBitmap(ZnDataRef* r_bmp) {
  ZnDataRef dib = nullptr;
  // The V5 form is preferred; the older one is tried only when the first is absent. Both go
  // through the same decoder, which turns them back into a BMP.
  if (!CopyRawData(kZnRawClipboardTypeWinDibV5, &dib) && !CopyRawData(kZnRawClipboardTypeWinDib, &dib)) return false;
  ZnDataRef bmp = raw_->DecodeTransferredBMP(dib);
  ZnValueRelease(dib);
  if (bmp == nullptr) return false;
  *r_bmp = bmp;
  return true;
}

// ---- The engine's three -------------------------------------------------------------------------------

bool ZnEngineCreateClipboards() {
  // Instances that already exist are kept, so a call after a partial failure creates only what is
  // still missing.
  if (Znclipboard == nullptr) {
    ZnRawClipboard* raw = g_raw_factory != nullptr ? g_raw_factory(false) : nullptr;
    Znclipboard = ZnClipboard::CreateSystemClipboard(raw);
    if (Znclipboard == nullptr) return false;
  }
  if (Zndragboard == nullptr && (Zndragboard = ZnClipboard::CreateDragboard()) == nullptr) return false;
  if (Znselectionclipboard == nullptr) {
    ZnRawClipboard* raw = g_raw_factory != nullptr ? g_raw_factory(true) : nullptr;
    Znselectionclipboard = raw != nullptr ? ZnClipboard::CreateSystemClipboard(raw) : ZnClipboard::CreateSelectionClipboard();
    if (Znselectionclipboard == nullptr) return false;
  }
  return true;
}

void ZnEngineEmptyClipboards() {
  // The system clipboard's contents first go where they outlive the
  // process, when the platform has such a place.
  if (Znclipboard != nullptr) Znclipboard->FlushData();
  // The dragboard's standing lock means that Clear only marks it as changed, whereas an unlocked
  // clipboard pushes its empty contents at once.
  for (ZnClipboard* clipboard : {Znclipboard, Znselectionclipboard, Zndragboard})
    if (clipboard != nullptr) clipboard->Clear();
}

void ZnEngineDeleteClipboards() {
  // All are flushed before the first is released, while the three instances still exist.
  for (ZnClipboard** slot : {&Znclipboard, &Znselectionclipboard, &Zndragboard})
    if (*slot != nullptr) (*slot)->FlushData();
  for (ZnClipboard** slot : {&Znclipboard, &Zndragboard, &Znselectionclipboard}) {
    if (*slot != nullptr) (*slot)->Release();
    *slot = nullptr;
  }
}
