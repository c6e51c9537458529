// The engine clipboards: the system clipboard, the selection clipboard and
// the drag board, each a ZnClipboard over a raw clipboard. A clipboard gives
// the engine typed operations on its contents, counts locks so that a batch
// of changes reaches the platform once (at the last unlock), refreshes its
// view of the platform's clipboard at the first lock, and keeps private
// data that exists only inside the process.
//
// Every add, has and copy operation brackets itself in a lock and an
// unlock, so that operations nest inside a caller's explicit lock.
// Conversions of styled text go through the object model's hooks
// (clipboard_hooks.h); without them styled text converts to nothing.
#pragma once

#include <cstdint>

#include "engine/raw_clipboard.h"
#include "foundation/api.h"

class ZnClipboard {
 public:
  // Each takes the raw clipboard's reference; null when memory runs out.
  // The raw clipboard of the system clipboard is the platform's (the
  // in-process one without it); the drag board starts locked and empty.
  static ZnClipboard* CreateSystemClipboard(ZnRawClipboard* raw);
  static ZnClipboard* CreateSelectionClipboard();
  static ZnClipboard* CreateDragboard();

  ~ZnClipboard();
  ZnClipboard(const ZnClipboard&) = delete;
  ZnClipboard& operator=(const ZnClipboard&) = delete;

  void Retain() { references_ += 1; }
  void Release() {
    if (--references_ == 0) delete this;
  }

  // ---- The lock protocol ----
  bool Lock(bool skip_pull = false);
  bool Unlock();
  bool IsLocked() const { return lock_count_ != 0; }
  uint32_t GetLockCount() const { return lock_count_; }
  bool Clear();

  // ---- Private data ----
  bool SetPrivateData(ZnValueRef value);
  // A new reference; false when there is none.
  bool GetPrivateData(ZnValueRef* r_value);
  bool HasPrivateData() const { return private_data_ != nullptr; }
  bool IsEmpty();

  // ---- Direct raw operations (no lock) ----
  bool IsOwned() { return raw_->IsOwned(); }
  bool PullUpdates();
  bool PushUpdates(bool force);
  void ReleaseExternalData();
  bool FlushData() { return raw_->FlushData(); }
  bool IsDragboard() const { return dragboard_; }
  ZnRawClipboard* GetRawClipboard() const { return raw_; }

  // ---- Items ----
  // Item 0, made (and pushed) when there is none; a reference for the caller.
  ZnRawClipboardItem* GetOrCreateItem();
  // The data of the known type's representation in item 0 (a new reference).
  bool CopyRawData(uint32_t type, ZnDataRef* r_data);

  // ---- One representation ----
  bool AddObjects(ZnDataRef data);
  bool AddRtfText(ZnDataRef data);
  bool AddHtmlText(ZnStringRef html);
  bool AddPng(ZnDataRef data);
  bool AddGif(ZnDataRef data);
  bool AddJpeg(ZnDataRef data);
  bool AddWinBitmap(ZnDataRef bmp);
  bool AddWinMetafile(ZnDataRef data);
  bool AddWinEnhancedMetafile(ZnDataRef data);

  bool HasObjects();
  bool HasStyledTextData();
  bool HasRtfText();
  bool HasHtmlText();
  bool HasPng();
  bool HasGif();
  bool HasJpeg();
  bool HasWinBitmap();
  bool HasWinMetafile();
  bool HasWinEnhancedMetafile();

  bool CopyObjects(ZnDataRef* r_data);
  bool CopyRtfText(ZnDataRef* r_data);
  bool CopyHtmlText(ZnStringRef* r_html);
  bool CopyPng(ZnDataRef* r_data);
  bool CopyGif(ZnDataRef* r_data);
  bool CopyJpeg(ZnDataRef* r_data);
  // A BMP file.
  bool CopyWinBitmap(ZnDataRef* r_bmp);
  bool CopyWinMetafile(ZnDataRef* r_data);
  bool CopyWinEnhancedMetafile(ZnDataRef* r_data);

  // ---- Composites (clipboard_formats.cpp) ----
  bool AddTextToItem(ZnRawClipboardItem* item, ZnStringRef text);
  bool AddText(ZnStringRef text);
  bool AddStyledText(ZnDataRef styled);
  bool AddStyledTextArray(ZnValueRef array);
  bool AddHtmlAsStyledText(ZnStringRef html);
  bool AddRtfAsStyledText(ZnDataRef rtf);
  // Chooses PNG, GIF, JPEG or BMP by the data's first bytes; false for any
  // other data.
  bool AddImage(ZnDataRef data);
  // Paths, one per line.
  bool AddFileList(ZnStringRef text);

  bool CopyAsText(ZnStringRef* r_text);
  bool CopyAsFileList(ZnStringRef* r_text);
  bool CopyAsImage(ZnDataRef* r_data);
  bool CopyAsStyledText(ZnDataRef* r_styled);
  bool CopyAsStyledTextArray(ZnArrayRef* r_array);
  bool CopyAsRtfText(ZnDataRef* r_rtf);
  bool CopyAsHtmlText(ZnStringRef* r_html);
  // The text of one known text type, decoded and with its line endings
  // normalised.
  bool CopyTextOfType(ZnRawClipboardItem* item, uint32_t type, ZnStringRef* r_text);

  bool HasText();
  bool HasStyledText();
  bool HasFileList();
  bool HasImage();
  bool HasAnyText();

 private:
  ZnClipboard(ZnRawClipboard* raw, bool dragboard) : raw_(raw), dragboard_(dragboard) {}

  // The write of one representation of a known type.
  bool AddRepresentationOfType(uint32_t type, ZnDataRef data);
  // Item 0 holds a representation of the known type (no lock).
  bool ItemHasType(ZnRawClipboardItem* item, uint32_t type);
  bool HasType(uint32_t type);
  // The raw clipboard holds another program's contents: they go first.
  void ClearIfExternal();

  uint32_t references_ = 1;
  ZnRawClipboard* raw_;
  uint32_t lock_count_ = 0;
  ZnValueRef private_data_ = nullptr;
  bool dirty_ = false;
  bool dragboard_;
};

// The three clipboards of the engine (engine start-up makes them; null
// before).
extern ZnClipboard* Znclipboard;
extern ZnClipboard* Zndragboard;
extern ZnClipboard* Znselectionclipboard;

// Makes whichever of the three does not exist yet (the system clipboard
// over the screen library's raw clipboard, else an in-process one); false
// when memory runs out.
bool ZnEngineCreateClipboards();
// Flushes the three and deletes them.
void ZnEngineDeleteClipboards();
// Shutdown, before the stacks' objects go: the system clipboard's contents
// are flushed to wherever the platform keeps them past the process (a
// clipboard manager), then the system clipboard, the selection clipboard
// and the drag board are emptied, so that nothing the engine still offers
// refers to its objects.
void ZnEngineEmptyClipboards();
