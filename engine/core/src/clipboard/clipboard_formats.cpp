// The engine clipboard's composite operations: text in every text type the
// platform names, styled text with its RTF, HTML and plain forms, images by
// their bytes and file lists, each written in a fixed set of
// representations and read in a fixed order.
#include <cstring>

#include "engine/clipboard.h"
#include "engine/clipboard_hooks.h"
#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// The text types in the order they are written and read, with the encoding
// each holds.
struct TextType {
  // A type from this table is used only when the platform has a name for it, so the same table
  // serves every platform.
  uint32_t type;
  uint32_t encoding;
};
// The order matters to readers: CopyAsText takes the first type present, so the Unicode forms come
// before the 8-bit ones, which can lose characters.
constexpr TextType kTextTypes[] = {
    {kZnRawClipboardTypeUTF8, kZnStringEncodingUTF8},
    {kZnRawClipboardTypeUTF16, kZnStringEncodingUTF16},
    {kZnRawClipboardTypeISO8859_1, kZnStringEncodingISO8859_1},
    {kZnRawClipboardTypeMacRoman, kZnStringEncodingMacRoman},
    {kZnRawClipboardTypeNative, kZnStringEncodingNative},
};

// Without an installed table this answers one whose entries are all null, so callers test only the
// entry they need and never the table itself.
const ZnEngineClipboardHooks& Hooks() {
  static const ZnEngineClipboardHooks kNone{};
  const ZnEngineClipboardHooks* hooks = ZnEngineGetClipboardHooks();
  return hooks != nullptr ? *hooks : kNone;
}

// The clipboard's lock held for the scope.
class Locked {
 public:
  // Locks nest, so the composite operations can call one another freely: only the outermost scope
  // pulls at its start and pushes at its end. A write of several representations therefore reaches
  // the platform in one push.
  explicit Locked(ZnClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Lock(); }
  ~Locked() { clipboard_.Unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  ZnClipboard& clipboard_;
};

// An item reference released at the end of the scope.
class ItemRef {
 public:
  // Takes over the caller's reference without retaining it again; null is allowed and releases
  // nothing.
  explicit ItemRef(ZnRawClipboardItem* item) : item_(item) {}
  ~ItemRef() {
    if (item_ != nullptr) item_->Release();
  }
  ItemRef(const ItemRef&) = delete;
  ItemRef& operator=(const ItemRef&) = delete;
  ZnRawClipboardItem* get() const { return item_; }

 private:
  ZnRawClipboardItem* item_;
};

// The first bytes that name an image's format.
bool IsPng(const uint8_t* b, uint32_t n) { return n >= 8 && memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0; }
// Accepts the two signatures "GIF87a" and "GIF89a"; the length test comes first so that b[5]
// exists.
bool IsGif(const uint8_t* b, uint32_t n) {
  return n > 5 && memcmp(b, "GIF8", 4) == 0 && (b[4] == '7' || b[4] == '9') && b[5] == 'a';
}
// The start-of-image marker FF D8 must be followed by a segment marker FF DB (quantisation table)
// or FF E0 (JFIF header).
bool IsJpeg(const uint8_t* b, uint32_t n) {
  return n > 8 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF && (b[3] == 0xDB || b[3] == 0xE0);
}
bool IsBmp(const uint8_t* b, uint32_t n) { return n >= 2 && b[0] == 'B' && b[1] == 'M'; }

// Adds one representation of a known type to the item (a type the platform
// does not name is skipped: true).
bool AddToItem(ZnRawClipboard* raw, ZnRawClipboardItem* item, uint32_t type, ZnDataRef data) {
  ZnStringRef name = raw->GetKnownTypeString(type);
  // An unnamed type counts as success, so one list of types can be written on a platform that
  // supports only some of them. Null data fails only when the type does have a name.
  if (name == nullptr) return true;
  const bool added = data != nullptr && item->AddRepresentation(name, data);
  ZnValueRelease(name);
  return added;
}

bool PlatformNames(ZnRawClipboard* raw, uint32_t type) {
  ZnStringRef name = raw->GetKnownTypeString(type);
  if (name == nullptr) return false;
  ZnValueRelease(name);
  return true;
}

}  // namespace

// ---- Writers ------------------------------------------------------------------------------------------

bool ZnClipboard::AddTextToItem(ZnRawClipboardItem* item, ZnStringRef text) {
  // The item must come from contents the process already owns: the clearing below would otherwise
  // remove it from the clipboard. That is why callers run ClearIfExternal before they fetch the
  // item.
  Locked lock(*this);
  ClearIfExternal();
  if (item == nullptr || text == nullptr) return false;
  for (const TextType& text_type : kTextTypes) {
    // Tested before encoding, so text that can't be encoded for an unsupported type does not fail
    // the call. When none of the types is named the answer is true with nothing written.
    if (!PlatformNames(raw_, text_type.type)) continue;
    ZnDataRef data = nullptr;
    // Stops at the first failure; representations already added stay on the item.
    if (!ZnStringEncode(text, text_type.encoding, false, &data)) return false;
    const bool added = AddToItem(raw_, item, text_type.type, data);
    ZnValueRelease(data);
    if (!added) return false;
  }
  return true;
}

bool ZnClipboard::AddText(ZnStringRef text) {
  Locked lock(*this);
  ClearIfExternal();
  // Plain text replaces styled text: the other forms would tell another
  // story. The private data stays.
  if (HasStyledText()) raw_->Clear();
  // Fetched after the clearing above, which would have dropped an earlier item. This call also
  // sets dirty_, so the change is pushed when the lock ends.
  ItemRef item(GetOrCreateItem());
  return item.get() != nullptr && AddTextToItem(item.get(), text);
}

bool ZnClipboard::AddStyledText(ZnDataRef styled) {
  Locked lock(*this);
  ClearIfExternal();
  ItemRef item(GetOrCreateItem());
  if (item.get() == nullptr || styled == nullptr) return false;
  const ZnEngineClipboardHooks& hooks = Hooks();
  bool result = true;

  // The forms are written from richest to plainest: styled data, RTF, HTML, then plain text. A
  // missing hook, or one that answers null, skips its form without failing; a form that was
  // produced but can't be added ends the call with false, leaving the earlier ones in place.
  if (PlatformNames(raw_, kZnRawClipboardTypeStyledText)) {
    result = AddToItem(raw_, item.get(), kZnRawClipboardTypeStyledText, styled);
    if (!result) return false;
  }
  if (PlatformNames(raw_, kZnRawClipboardTypeRtf) && hooks.styled_to_rtf != nullptr) {
    ZnDataRef rtf = hooks.styled_to_rtf(styled);
    if (rtf != nullptr) {
      result = AddToItem(raw_, item.get(), kZnRawClipboardTypeRtf, rtf);
      ZnValueRelease(rtf);
      if (!result) return false;
    }
  }
  if (PlatformNames(raw_, kZnRawClipboardTypeHtml) && hooks.styled_to_html != nullptr) {
    ZnStringRef html = hooks.styled_to_html(styled);
    if (html != nullptr) {
      ZnDataRef utf8 = nullptr;
      ZnDataRef wrapped = nullptr;
      if (ZnStringEncode(html, kZnStringEncodingUTF8, false, &utf8)) wrapped = raw_->EncodeHTMLFragmentForTransfer(utf8);
      // Unlike a null from the hook, failing to encode or wrap the HTML counts as an error. The
      // result is kept in a variable so that the references below are released before returning.
      result = wrapped != nullptr && AddToItem(raw_, item.get(), kZnRawClipboardTypeHtml, wrapped);
      if (utf8 != nullptr) ZnValueRelease(utf8);
      if (wrapped != nullptr) ZnValueRelease(wrapped);
      ZnValueRelease(html);
      if (!result) return false;
    }
  }
  if (hooks.styled_to_plain_text != nullptr) {
    ZnStringRef text = hooks.styled_to_plain_text(styled);
    if (text != nullptr) {
      // The plain form spreads over the text types the platform names, so programs that know
      // nothing of styles can still paste the text.
      result = AddTextToItem(item.get(), text);
      ZnValueRelease(text);
    }
  }
  return result;
}

bool ZnClipboard::AddStyledTextArray(ZnValueRef array) {
  const ZnEngineClipboardHooks& hooks = Hooks();
  // The converting hooks hand over a new reference or null, so the styled data is released here
  // once AddStyledText has used it. The HTML and RTF variants below follow the same pattern.
  ZnDataRef styled = hooks.styled_array_to_styled != nullptr ? hooks.styled_array_to_styled(array) : nullptr;
  if (styled == nullptr) return false;
  const bool added = AddStyledText(styled);
  ZnValueRelease(styled);
  return added;
}

bool ZnClipboard::AddHtmlAsStyledText(ZnStringRef html) {
  const ZnEngineClipboardHooks& hooks = Hooks();
  ZnDataRef styled = hooks.html_to_styled != nullptr ? hooks.html_to_styled(html) : nullptr;
  if (styled == nullptr) return false;
  const bool added = AddStyledText(styled);
  ZnValueRelease(styled);
  return added;
}

bool ZnClipboard::AddRtfAsStyledText(ZnDataRef rtf) {
  const ZnEngineClipboardHooks& hooks = Hooks();
  ZnDataRef styled = hooks.rtf_to_styled != nullptr ? hooks.rtf_to_styled(rtf) : nullptr;
  if (styled == nullptr) return false;
  const bool added = AddStyledText(styled);
  ZnValueRelease(styled);
  return added;
}

bool ZnClipboard::AddImage(ZnDataRef data) {
  if (data == nullptr) return false;
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  const uint32_t length = ZnDataGetLength(data);
  // The format is decided by the leading bytes alone; the rest of the data is not checked. Data
  // that matches no signature is refused and the clipboard stays unchanged.
  if (IsPng(bytes, length)) return AddPng(data);
  if (IsGif(bytes, length)) return AddGif(data);
  if (IsJpeg(bytes, length)) return AddJpeg(data);
  if (IsBmp(bytes, length)) return AddWinBitmap(data);
  return false;
}

bool ZnClipboard::AddFileList(ZnStringRef text) {
  Locked lock(*this);
  ClearIfExternal();
  if (text == nullptr) return false;
  // A clipboard limited to one item carries the whole list in a single representation. One that
  // can hold more gets a file URL per item, and CopyAsFileList makes the same test to read the
  // matching form back.
  if (raw_->GetMaximumItemCount() < 2) {
    ZnDataRef list = raw_->EncodeFileListForTransfer(text);
    if (list == nullptr) return false;
    ItemRef item(GetOrCreateItem());
    bool added = item.get() != nullptr && AddToItem(raw_, item.get(), kZnRawClipboardTypeFileList, list);
    ZnValueRelease(list);
    if (!added) return false;
    // The list also serves as plain text, but only when no text is there yet, so text that was
    // added on purpose is not overwritten.
    return HasText() || AddTextToItem(item.get(), text);
  }
  // One path per item.
  ZnRange* ranges = nullptr;
  uint32_t count = 0;
  if (!ZnStringBreakIntoChunks(text, '\n', kZnStringOptionExact, &ranges, &count)) return false;
  // Taken before the loop, which itself adds text to the first item. For "/a\n/b" with no earlier
  // text, item 0 gets the URL of "/a" and the text "/a\n/b", and item 1 only the URL of "/b".
  const bool had_text = HasText();
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnStringRef path = nullptr;
    ok = ZnStringCopySubstring(text, ranges[i].start, ranges[i].count, &path);
    ZnRawClipboardItem* item = nullptr;
    if (ok) {
      // Existing items are reused by position, so the first path joins an item that already holds
      // text instead of following it. Missing ones are created and pushed.
      item = raw_->GetItemAtIndex(i);
      if (item == nullptr) {
        item = raw_->CreateNewItem();
        ok = item != nullptr && raw_->PushItem(item);
      }
    }
    ZnDataRef encoded = ok ? raw_->EncodeFileListForTransfer(path) : nullptr;
    ok = ok && encoded != nullptr && AddToItem(raw_, item, kZnRawClipboardTypeFileUrl, encoded);
    if (ok && i == 0 && !had_text) ok = AddTextToItem(item, text);
    // The loop body does not leave early on failure, so these releases run for a step that failed
    // halfway; ok then ends the loop. Items finished before it stay on the clipboard.
    if (encoded != nullptr) ZnValueRelease(encoded);
    if (path != nullptr) ZnValueRelease(path);
    if (item != nullptr) item->Release();
  }
  ZnMemoryDeallocate(ranges);
  // Items are fetched and pushed here without GetOrCreateItem, so the change has to be marked by
  // hand or the Unlock would not push it. It is marked after a failure too, since some items may
  // have been written.
  dirty_ = true;
  return ok;
}

// ---- Readers ------------------------------------------------------------------------------------------

bool ZnClipboard::CopyTextOfType(ZnRawClipboardItem* item, uint32_t type, ZnStringRef* r_text) {
  // A type outside the table is read as native text. The item must not be null.
  uint32_t encoding = kZnStringEncodingNative;
  for (const TextType& text_type : kTextTypes)
    if (text_type.type == type) encoding = text_type.encoding;
  ZnStringRef name = raw_->GetKnownTypeString(type);
  if (name == nullptr) return false;
  const int32_t index = item->FindRepresentation(name);
  ZnValueRelease(name);
  ZnDataRef data = index >= 0 ? item->GetDataAtIndex(static_cast<uint32_t>(index)) : nullptr;
  ZnStringRef text = nullptr;
  if (data == nullptr || !ZnStringDecode(data, encoding, false, &text)) return false;
  ZnStringRef normalised = nullptr;
  // Line endings are made uniform on reading, whichever program wrote the text. *r_text is set
  // only when this succeeds.
  const bool ok = ZnStringNormalizeLineEndings(text, &normalised);
  ZnValueRelease(text);
  if (ok) *r_text = normalised;
  return ok;
}

bool ZnClipboard::CopyAsText(ZnStringRef* r_text) {
  Locked lock(*this);
  ItemRef item(raw_->GetItemAtIndex(0));
  if (item.get() == nullptr) return false;
  for (const TextType& text_type : kTextTypes)
    if (ItemHasType(item.get(), text_type.type)) return CopyTextOfType(item.get(), text_type.type, r_text);
  // Reached only when the first item has no text type at all. A text type that is present but
  // fails to decode ends the call above with false, and neither the next type nor the file list is
  // tried.
  return CopyAsFileList(r_text);
}

bool ZnClipboard::CopyAsFileList(ZnStringRef* r_text) {
  Locked lock(*this);
  if (raw_->GetMaximumItemCount() < 2) {
    ZnDataRef list = nullptr;
    if (!CopyRawData(kZnRawClipboardTypeFileList, &list)) return false;
    ZnStringRef text = raw_->DecodeTransferredFileList(list);
    ZnValueRelease(list);
    if (text == nullptr) return false;
    *r_text = text;
    return true;
  }
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateMutable(0, &lines)) return false;
  // An empty clipboard has no file list, so the answer is false and not an empty string.
  bool ok = raw_->GetItemCount() > 0;
  ZnStringRef name = raw_->GetKnownTypeString(kZnRawClipboardTypeFileUrl);
  for (uint32_t i = 0; ok && i < raw_->GetItemCount(); ++i) {
    ItemRef item(raw_->GetItemAtIndex(i));
    const int32_t index = item.get() != nullptr && name != nullptr ? item.get()->FindRepresentation(name) : -1;
    ZnDataRef data = index >= 0 ? item.get()->GetDataAtIndex(static_cast<uint32_t>(index)) : nullptr;
    ZnStringRef path = data != nullptr ? raw_->DecodeTransferredFileList(data) : nullptr;
    // Paths are joined by line feeds with none at the end: items for "/a" and "/b" give "/a\n/b".
    // An item without a readable file URL fails the whole call, so a partial list is not returned.
    ok = path != nullptr && (i == 0 || ZnStringAppendNativeChar(lines, '\n')) && ZnStringAppend(lines, path);
    if (path != nullptr) ZnValueRelease(path);
  }
  if (name != nullptr) ZnValueRelease(name);
  if (!ok) {
    ZnValueRelease(lines);
    return false;
  }
  return ZnStringCopyAndRelease(lines, r_text);
}

bool ZnClipboard::CopyAsImage(ZnDataRef* r_data) {
  // The order is PNG, JPEG, GIF, bitmap; a format that is absent or can't be read leaves r_data
  // untouched and the next is tried.
  return CopyPng(r_data) || CopyJpeg(r_data) || CopyGif(r_data) || CopyWinBitmap(r_data);
}

bool ZnClipboard::CopyAsStyledText(ZnDataRef* r_styled) {
  Locked lock(*this);
  // Native styled data is returned as it is. Otherwise the forms are tried in falling richness:
  // RTF, HTML, then text, and a form moves on to the next when it is absent, has no hook or fails
  // to convert.
  if (CopyRawData(kZnRawClipboardTypeStyledText, r_styled)) return true;
  const ZnEngineClipboardHooks& hooks = Hooks();
  ZnDataRef styled = nullptr;
  ZnDataRef rtf = nullptr;
  if (CopyRtfText(&rtf)) {
    if (hooks.rtf_to_styled != nullptr) styled = hooks.rtf_to_styled(rtf);
    ZnValueRelease(rtf);
  }
  ZnStringRef text = nullptr;
  if (styled == nullptr && CopyHtmlText(&text)) {
    if (hooks.html_to_styled != nullptr) styled = hooks.html_to_styled(text);
    ZnValueRelease(text);
  }
  // CopyAsText falls back to the file list, so copied files can end up here as styled text of
  // their paths.
  if (styled == nullptr && CopyAsText(&text)) {
    if (hooks.plain_text_to_styled != nullptr) styled = hooks.plain_text_to_styled(text);
    ZnValueRelease(text);
  }
  if (styled == nullptr) return false;
  *r_styled = styled;
  return true;
}

bool ZnClipboard::CopyAsStyledTextArray(ZnArrayRef* r_array) {
  ZnDataRef styled = nullptr;
  // The array, RTF and HTML readers all start from styled data, so they answer from whatever form
  // the clipboard holds, plain text included.
  if (!CopyAsStyledText(&styled)) return false;
  const ZnEngineClipboardHooks& hooks = Hooks();
  ZnArrayRef array = hooks.styled_to_array != nullptr ? hooks.styled_to_array(styled) : nullptr;
  ZnValueRelease(styled);
  if (array == nullptr) return false;
  *r_array = array;
  return true;
}

bool ZnClipboard::CopyAsRtfText(ZnDataRef* r_rtf) {
  ZnDataRef styled = nullptr;
  if (!CopyAsStyledText(&styled)) return false;
  const ZnEngineClipboardHooks& hooks = Hooks();
  // RTF on the clipboard is converted to styled data and back, so the bytes may differ from those
  // that were put there; CopyRtfText returns them unchanged.
  ZnDataRef rtf = hooks.styled_to_rtf != nullptr ? hooks.styled_to_rtf(styled) : nullptr;
  ZnValueRelease(styled);
  if (rtf == nullptr) return false;
  *r_rtf = rtf;
  return true;
}

bool ZnClipboard::CopyAsHtmlText(ZnStringRef* r_html) {
  ZnDataRef styled = nullptr;
  if (!CopyAsStyledText(&styled)) return false;
  const ZnEngineClipboardHooks& hooks = Hooks();
  ZnStringRef html = hooks.styled_to_html != nullptr ? hooks.styled_to_html(styled) : nullptr;
  ZnValueRelease(styled);
  if (html == nullptr) return false;
  *r_html = html;
  return true;
}

// ---- Tests --------------------------------------------------------------------------------------------------

bool ZnClipboard::HasText() {
  Locked lock(*this);
  // Looks at the first item only, as CopyAsText does, and does not decode: a true answer does not
  // promise that reading succeeds.
  ItemRef item(raw_->GetItemAtIndex(0));
  if (item.get() == nullptr) return false;
  for (const TextType& text_type : kTextTypes)
    if (ItemHasType(item.get(), text_type.type)) return true;
  return false;
}

// False for plain text alone, although CopyAsStyledText can still convert that. AddText relies on
// this to decide whether richer forms must be cleared.
bool ZnClipboard::HasStyledText() { return HasStyledTextData() || HasRtfText() || HasHtmlText(); }

// Accepts either form of list on the first item, whereas CopyAsFileList reads only the one that
// matches the item limit.
bool ZnClipboard::HasFileList() { return HasType(kZnRawClipboardTypeFileUrl) || HasType(kZnRawClipboardTypeFileList); }

bool ZnClipboard::HasImage() { return HasPng() || HasGif() || HasJpeg() || HasWinBitmap(); }

bool ZnClipboard::HasAnyText() { return HasText() || HasStyledText() || HasFileList(); }
