// The stack's record in stack files: the tag, the common object record, the
// stack's own items by version, the children (cards, controls, audio and
// video clips) and the substacks that follow a main stack; and the
// "stackfiles" pairs that travel in it as one text.
#include <new>

#include "engine/stream_handle.h"
#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/logical_font_table.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Versions at which the stack's items change.
constexpr uint32_t kLabelVersion = 1001;
// LoadStackFields tests this one with "greater than", so a file of exactly version 1300 is read as
// having no font table. The other two versions are tested with "less than", so files of exactly
// those versions do hold the items.
constexpr uint32_t kLogicalFontVersion = 1300;
constexpr uint32_t kLinkColorsVersion = 2300;
// Maxima that older engines saved for "no limit".
constexpr uint16_t kOldMaximumWidth = 1280;
constexpr uint16_t kOldMaximumHeight = 1024;
// The bit of the stack's extension record that says a word follows.
constexpr uint32_t kStackExtensionHasWord = 0x1;
// The decoration bit that says a window-shape image follows.
constexpr uint32_t kWindowShapeDecoration = 0x20;

// The text, or the empty string for none.
ZnStringRef OrEmpty(ZnStringRef text) { return text == nullptr ? kZnEmptyString : text; }

// The cast makes the top bit a sign, so a shape counts only when that bit is clear: 0x0020 gives
// true, 0x8020 gives false. Saving and loading both ask here, because the shape's id is in the
// file only when this holds and the two sides must agree on it.
bool HasWindowShape(uint16_t decorations) {
  return static_cast<int16_t>(decorations) >= 0 && (decorations & kWindowShapeDecoration) != 0;
}

}  // namespace

// ---- Saving --------------------------------------------------------------------------------

int32_t ZnStack::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  // Done before anything is written, since SaveStackFields writes the table further on. A
  // substack's Save builds it again for that substack.
  if (!ZnLogicalFontTableBuild(this, 0)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Background editing is not built yet: the cards and controls are always
  // the real ones.
  SetFlagBits(link_colors_ != nullptr, kZnStackFlagHasLinkColors);
  // The flag bits tell the loader which optional items follow, so they are brought into line with
  // the members before any writing. An empty label counts as none and takes no room in the file.
  SetFlagBits(label_ != nullptr && !ZnStringIsEmpty(label_), kZnStackFlagHasLabel);
  SetFlagBits(false, kZnStackFlagClearedBySave);

  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // What the record holds for the stack but the stack does not keep: older
  // files mark every stack, a full-screen stack saves the rect it had before
  // and the height includes the scroll under a menu bar.
  if (version < kZnStackFileVersion2700) record.flags |= kZnStackFlagLegacy;
  if (IsFullScreen()) record.rect = saved_rect_;
  // Comes after the full-screen rect is put in, which would otherwise overwrite the sum. A height
  // of 400 with a scroll of 22 is saved as 422; only the record changes, not the stack's own rect.
  record.rect.height = static_cast<uint16_t>(record.rect.height + vertical_scroll_);

  int32_t status = ZnIOWriteUInt8(kZnStackFileTagStack, handle);
  // From here on the first failure is kept in status, the later writes are skipped, and that
  // status is what the caller gets.
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, true, version);
  if (status == kZnIOStatusOk) status = SaveStackFields(handle, version);
  if (status == kZnIOStatusOk) status = SaveChildren(handle, without_id, force_extension, version);
  ZnStack* substack = substacks_;
  if (substack != nullptr) {
    // The substacks form a ring, so the walk ends on coming back to the first one. Their records
    // follow this stack's last child, which is where LoadSubstacks looks for them.
    do {
      if (status == kZnIOStatusOk) status = substack->Save(handle, without_id, force_extension, version);
      substack = static_cast<ZnStack*>(substack->Next());
    } while (substack != substacks_ && status == kZnIOStatusOk);
  }
  return status;
}

// Writes the items in the order LoadStackFields reads them and under the same flags. Nothing in
// the stream names an item or gives its place, so an item added, dropped or moved here needs the
// same change there, with a version test for existing files.
int32_t ZnStack::SaveStackFields(ZnIOHandle* handle, uint32_t version) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  // Taken once, after Save has settled the label and link color bits, so that each test below sees
  // the flags the stack was saved with.
  uint32_t flags = GetFlags();
  // The placeholder: two empty strings.
  int32_t status = ZnIOWriteUInt16(0, handle);
  // The loader takes these two 16-bit zeros back as a single 32-bit read.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(0, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(icon_, handle);
  if (status == kZnIOStatusOk && (flags & kZnStackFlagHasLabel) != 0)
    status = ZnObjectRecordWriteText(OrEmpty(label_), handle, version);
  if (status == kZnIOStatusOk && (flags & kZnStackFlagHasDecorations) != 0) {
    status = ZnIOWriteUInt16(decorations_, handle);
    if (status == kZnIOStatusOk && HasWindowShape(decorations_)) status = ZnIOWriteUInt32(window_shape_, handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnStackFlagResizable) != 0) {
    // The order is minimum width, minimum height, maximum width, maximum height, as on loading.
    for (uint16_t limit : {min_width_, min_height_, max_width_, max_height_}) {
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(limit, handle);
    }
  }
  if (status == kZnIOStatusOk) status = ZnIOWriteString(OrEmpty(externals_), handle, unicode, 2);
  if (status == kZnIOStatusOk) status = ZnLogicalFontTableSave(handle, version);
  if (status == kZnIOStatusOk && (flags & kZnStackFlagHasStackFiles) != 0) {
    ZnOwnedValue text;
    // The pairs have no binary form in the file. The text made here is split again by
    // SetStackFiles on loading.
    if (!GetStackFilesText(text.out())) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    status = ZnIOWriteString(text.get(), handle, unicode, 2);
  }
  if (status == kZnIOStatusOk && (flags & kZnStackFlagHasMenuBar) != 0)
    status = ZnIOWriteName(menu_bar_ == nullptr ? kZnEmptyName : menu_bar_, handle, unicode, 2);
  if (status == kZnIOStatusOk && (flags & kZnStackFlagHasLinkColors) != 0) status = WriteLinkColors(handle, unicode);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnStack::SaveChildren(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  int32_t status = kZnIOStatusOk;
  // Each list is a ring entered at its first member, and an empty list is passed over. The rings
  // hold their order in the file, and the loader appends cards and clips as they come.
  for (ZnObject* ring : {cards_, controls_, audio_clips_, video_clips_}) {
    ZnObject* child = ring;
    if (child == nullptr) continue;
    do {
      // No tag is written here, so each child's Save has to begin with its own; LoadChildren reads
      // that tag to choose the class to create.
      status = child->Save(handle, without_id, force_extension, version);
      child = static_cast<ZnObject*>(child->Next());
    } while (child != ring && status == kZnIOStatusOk);
    if (status != kZnIOStatusOk) break;
  }
  return status;
}

int32_t ZnStack::WriteLinkColors(ZnIOHandle* handle, bool unicode) const {
  // Needs link_colors_ to be set. Save guarantees this by deriving the link colors flag from the
  // pointer just before the flag is tested.
  const ZnStackLinkColors& colors = *link_colors_;
  int32_t status = kZnIOStatusOk;
  const ZnColor* values[] = {&colors.link, &colors.hilite, &colors.visited};
  ZnStringRef names[] = {colors.link_name, colors.hilite_name, colors.visited_name};
  for (int i = 0; i < 3 && status == kZnIOStatusOk; ++i) {
    status = ZnIOWriteColor(*values[i], handle);
    // A missing name goes out as an empty string so that every color is followed by one;
    // ReadLinkColors turns it back into no name.
    if (status == kZnIOStatusOk) status = ZnIOWriteString(OrEmpty(names[i]), handle, unicode, 2);
  }
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(colors.underline ? 1 : 0, handle);
  return status;
}

int32_t ZnStack::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  return SaveExtensionsWithPrefix(stream, record, version);
}

// ---- Loading ---------------------------------------------------------------------------------

int32_t ZnStack::Load(ZnIOHandle*, uint32_t) { return kZnIOStatusError; }

int32_t ZnStack::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                uint32_t length) {
  if (length == 0) return ZnObject::LoadExtensions(stream, record, version, 0);
  uint32_t tag;
  uint32_t body;
  uint32_t rest;
  int32_t status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  uint32_t ignored;
  if ((tag & kStackExtensionHasWord) != 0) status = stream.ReadUInt32(&ignored);
  if (status == kZnIOStatusOk) status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  // The length left after the stack's own part goes to the base class, which reads its extensions
  // from there.
  return ZnObject::LoadExtensions(stream, record, version, rest);
}

// The caller has already read the tag, so reading starts at the record. Substacks are not read
// here but by LoadSubstacks. After a failure the stack may be partly filled, and it is for the
// caller to discard it.
int32_t ZnStack::LoadFromTag(ZnIOHandle* handle, uint32_t version, uint8_t tag) {
  if (tag != kZnStackFileTagStack) return kZnIOStatusError;
  ZnObjectRecord record;
  int32_t status = ReadRecord(handle, record, version);
  if (status != kZnIOStatusOk) return status;
  // Must come before LoadStackFields, which goes by the stack's flags to know which optional items
  // are in the stream.
  if (!TakeRecord(record)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  status = LoadStackFields(handle, version, record);
  if (status == kZnIOStatusOk) status = LoadChildren(handle, version);
  return status;
}

int32_t ZnStack::LoadStackFields(ZnIOHandle* handle, uint32_t version, const ZnObjectRecord& record) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  uint32_t placeholder;
  int32_t status = ZnIOReadUInt32(&placeholder, handle);
  if (status != kZnIOStatusOk) return status;
  if (version < kZnStackFileVersion2700) SetFlagBits(true, kZnStackFlagLegacy);
  if (Znforeigncharset) SetStateBits(true, kZnStackStateMacCharset);
  status = ZnIOReadUInt32(&icon_, handle);
  if (status != kZnIOStatusOk) return status;

  if (version < kLabelVersion) {
    // Files before version 1001 hold neither item. With a flag left on, the bytes of the next item
    // would be read as a label or as decorations, and everything after would be out of step.
    SetFlagBits(false, kZnStackFlagHasLabel | kZnStackFlagHasDecorations);
  } else {
    if ((GetFlags() & kZnStackFlagHasLabel) != 0) {
      ZnOwnedValue label;
      status = ZnObjectRecordReadText(label.out(), handle, version);
      if (status != kZnIOStatusOk) return status;
      SetLabel(label.get());
    }
    if ((GetFlags() & kZnStackFlagHasDecorations) != 0) {
      status = ZnIOReadUInt16(&decorations_, handle);
      if (status == kZnIOStatusOk && HasWindowShape(decorations_)) status = ZnIOReadUInt32(&window_shape_, handle);
      if (status != kZnIOStatusOk) return status;
    }
  }
  // Clearing the link colors flag keeps ReadLinkColors below from reading colors that such a file
  // does not have. This also takes back the legacy flag set near the top of the method.
  if (version < kLinkColorsVersion)
    SetFlagBits(false,
                kZnStackFlagHasLinkColors | kZnStackFlagLegacy | kZnObjectFlagThreeD | kZnStackFlagFormatForPrinting);
  if ((GetFlags() & kZnStackFlagResizable) != 0) {
    for (uint16_t* limit : {&min_width_, &min_height_, &max_width_, &max_height_}) {
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(limit, handle);
    }
    if (status != kZnIOStatusOk) return status;
    // Both values have to match: 1280 by 1024 becomes the default maximum, while 1280 by 900 is
    // kept as a real limit.
    if (max_width_ == kOldMaximumWidth && max_height_ == kOldMaximumHeight)
      max_width_ = max_height_ = kZnStackDefaultMaximum;
  }
  ZnOwnedValue externals;
  status = ZnIOReadString(externals.out(), handle, unicode, 2);
  if (status != kZnIOStatusOk) return status;
  SetExternals(externals.get());

  if (version > kLogicalFontVersion) {
    status = ZnLogicalFontTableLoad(handle, version);
    if (status != kZnIOStatusOk) return status;
    // The stack's own attributes name the table it has just read.
    if ((GetFlags() & kZnObjectFlagTextAttributesSaved) != 0) {
      // The index in the record means something only once the table is loaded, which is why the
      // font is set here and not when the record is taken. The flag goes off even if the record
      // has no index.
      SetFlagBits(false, kZnObjectFlagTextAttributesSaved);
      if (record.has_logical_font_index) SetFontFromLogicalFont(record.logical_font_index);
    }
  }
  if ((GetFlags() & kZnStackFlagHasStackFiles) != 0) {
    ZnOwnedValue text;
    status = ZnIOReadString(text.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    // This sets the stack files flag anew from the pairs it finds, so a text without a usable pair
    // leaves the flag off.
    if (!SetStackFiles(text.get())) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
  }
  if ((GetFlags() & kZnStackFlagHasMenuBar) != 0) {
    ZnOwnedValue name;
    status = ZnIOReadName(name.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    SetMenuBar(name.get());
  }
  if ((GetFlags() & kZnStackFlagHasLinkColors) != 0) {
    status = ReadLinkColors(handle, unicode);
    if (status != kZnIOStatusOk) return status;
  }
  return LoadPropertySets(handle, version);
}

int32_t ZnStack::ReadLinkColors(ZnIOHandle* handle, bool unicode) {
  ZnStackLinkColors colors = {};
  // These own the strings, while colors only borrows them, so they have to live until
  // SetLinkColors has returned.
  ZnOwnedValue names[3];
  ZnColor* values[] = {&colors.link, &colors.hilite, &colors.visited};
  int32_t status = kZnIOStatusOk;
  for (int i = 0; i < 3 && status == kZnIOStatusOk; ++i) {
    status = ZnIOReadColor(values[i], handle);
    if (status == kZnIOStatusOk) status = ZnIOReadString(names[i].out(), handle, unicode, 2);
  }
  uint8_t underline = 0;
  if (status == kZnIOStatusOk) status = ZnIOReadUInt8(&underline, handle);
  if (status != kZnIOStatusOk) return status;
  // An empty name is no name.
  ZnStringRef* slots[] = {&colors.link_name, &colors.hilite_name, &colors.visited_name};
  for (int i = 0; i < 3; ++i) *slots[i] = ZnStringIsEmpty(names[i].get()) ? nullptr : names[i].get();
  // Only 1 turns underlining on; any other byte reads as off.
  colors.underline = underline == 1;
  if (!SetLinkColors(&colors)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  return kZnIOStatusOk;
}

// Reads children until a tag that belongs to no child list. That tag is put back for the caller,
// so at least one byte must follow the last child, even for a stack with no children: a failed
// read of it fails the load.
int32_t ZnStack::LoadChildren(ZnIOHandle* handle, uint32_t version) {
  for (;;) {
    uint8_t tag;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    ZnStackChildList list = ZnStackChildListForTag(tag);
    if (list == kZnStackChildNone) {
      // Gives saved_rect_ a value from the file, so that a later Save in full screen has a rect to
      // write.
      saved_rect_ = GetRect();
      return ZnSHandlePutBack(tag, handle);
    }
    // A record of a class that is not built cannot be passed over.
    const ZnStackChildClass* child_class = ZnStackFindChildClassByTag(tag);
    ZnObject* child = child_class == nullptr ? nullptr : child_class->create();
    if (child == nullptr) return kZnIOStatusError;
    // Set before Load so that the child can reach its stack while it reads.
    child->SetParent(this);
    status = child->Load(handle, version);
    if (status != kZnIOStatusOk) {
      // Until it joins a list the child belongs to this loop. Children read before it are already
      // in the stack and stay there.
      delete child;
      return status;
    }
    switch (list) {
      case kZnStackChildCards:
        AppendCard(child);
        break;
      case kZnStackChildAudioClips:
        AppendAudioClip(child);
        break;
      case kZnStackChildVideoClips:
        AppendVideoClip(child);
        break;
      // Every remaining kind of child goes into the controls list.
      default:
        AddControl(child);
        break;
    }
  }
}

int32_t ZnStack::LoadSubstacks(ZnIOHandle* handle, uint32_t version) {
  for (;;) {
    uint8_t tag;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    // The first tag that is not a stack's ends the run and is left for the caller. As LoadFromTag
    // reads no substacks, all stack records in a row become substacks of this one stack.
    if (tag != kZnStackFileTagStack) return ZnSHandlePutBack(tag, handle);
    auto* substack = new (std::nothrow) ZnStack;
    if (substack == nullptr) return kZnIOStatusError;
    substack->SetParent(this);
    status = substack->LoadFromTag(handle, version, tag);
    if (status != kZnIOStatusOk) {
      delete substack;
      return status;
    }
    // Joined only after a complete load, so a failure deletes just the substack in hand and keeps
    // the earlier ones.
    AddSubstack(substack);
    ZnStackMarkSharedGroups(substack);
  }
}

// ---- Stack files -------------------------------------------------------------------------------

void ZnStack::ClearStackFiles() {
  // Gives up the references AddStackFile took. The pointer and count are then reset so that the
  // next AddStackFile starts from an empty array; the stack files flag is left as it is.
  for (uint32_t i = 0; i < stack_file_count_; ++i) {
    ZnValueRelease(stack_files_[i].name);
    ZnValueRelease(stack_files_[i].path);
  }
  ZnMemoryDeallocate(stack_files_);
  stack_files_ = nullptr;
  stack_file_count_ = 0;
}

bool ZnStack::AddStackFile(ZnStringRef name, ZnStringRef path) {
  void* grown = nullptr;
  // The member and the count change only after the array has grown, so a failure leaves the
  // existing pairs as they were.
  if (!ZnMemoryReallocate(stack_files_, sizeof(StackFile) * (stack_file_count_ + 1), &grown)) return false;
  stack_files_ = static_cast<StackFile*>(grown);
  // The array keeps its own references, since callers such as SetStackFiles let go of theirs right
  // after the call.
  stack_files_[stack_file_count_++] = {ZnValueRetain(name), ZnValueRetain(path)};
  return true;
}

bool ZnStack::CopyStackFiles(const ZnStack& source) {
  // The old pairs go first, so the source has to be another stack. If adding fails, the pairs
  // copied so far remain. The stack files flag, which decides whether Save writes them, is not
  // touched.
  ClearStackFiles();
  for (uint32_t i = 0; i < source.stack_file_count_; ++i) {
    if (!AddStackFile(source.stack_files_[i].name, source.stack_files_[i].path)) return false;
  }
  return true;
}

bool ZnStack::GetStackFilesText(ZnStringRef* r_text) const {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateMutable(0, &text)) return false;
  for (uint32_t i = 0; i < stack_file_count_; ++i) {
    // Gives lines such as "lib,a.x" with a line break between pairs and none at the end; no pairs
    // give an empty text. Nothing is escaped, so a comma in a name or a line break in either part
    // would be split differently on reading.
    if (!ZnStringAppendFormat(text, i == 0 ? "%@,%@" : "\n%@,%@", stack_files_[i].name, stack_files_[i].path)) {
      ZnValueRelease(text);
      return false;
    }
  }
  return ZnStringCopyAndRelease(text, r_text);
}

bool ZnStack::SetStackFiles(ZnStringRef text) {
  // The old pairs and the flag go before the text is looked at, so they are not restored if
  // something fails later.
  ClearStackFiles();
  SetFlagBits(false, kZnStackFlagHasStackFiles);
  ZnRange* lines = nullptr;
  uint32_t count = 0;
  if (!ZnStringBreakIntoChunks(OrEmpty(text), '\n', kZnStringOptionExact, &lines, &count)) return false;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t comma = 0;
    ZnRange line = lines[i];
    // The first comma in the line ends the name, so a path may hold commas itself. A line without
    // a comma is skipped and is no error.
    if (!ZnStringFirstIndexOfCharInRange(text, ',', line, kZnStringOptionExact, &comma)) continue;
    // The offset of the comma counts from the start of the text.
    uint32_t path_start = comma + 1;
    // In "a,b.x" followed by the line "lib,c,d", the second line starts at 6 and has 7 characters,
    // and its comma is at 9. The path then starts at 10 and has 6 + 7 - 10 = 3 characters, "c,d",
    // and the name has 9 - 6 = 3.
    uint32_t path_length = line.start + line.count - path_start;
    // A line such as "a," adds no pair, but ",x" does, with an empty name.
    if (path_length == 0) continue;
    ZnOwnedValue name;
    ZnOwnedValue path;
    ok = ZnStringCopySubstring(text, line.start, comma - line.start, name.out()) &&
         ZnStringCopySubstring(text, path_start, path_length, path.out()) && AddStackFile(name.get(), path.get());
  }
  ZnMemoryDeallocate(lines);
  // Follows what was really stored, also when a failure ended the loop early, so the flag is on
  // exactly when there are pairs to save.
  SetFlagBits(stack_file_count_ > 0, kZnStackFlagHasStackFiles);
  return ok;
}
