// The image's record in stack files (tag 14): after the control record a
// file reference by name, or the stored picture (encoded bytes, picture
// data, or run-length data with its colour table carried in the control
// record's colours), its mask and natural size, then the hot spot, the
// angle and the property sets. The extension block holds the resize
// quality, the object's own colours and patterns set aside while the
// palette travels in their place, and the center rect.
#include <cstring>
#include <new>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "objects/byte_layer.h"
#include "objects/image.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Writes an image object to a stack file and reads it back, the two sides mirroring each other
// field for field. Save makes two records, one whose colours become the picture's palette and one
// with the object's own colours, which SaveExtensions puts in the extension block through
// save_stash_. Load runs the control's load first, takes over whatever LoadExtensions left in
// load_stash_, then lets LoadPicture read the picture with the control record's colours as its
// palette and put the stashed colours back last. The flags and the colour count alone tell the
// reader which layout follows, so a change to one side's order or conditions needs the same change
// on the other.
constexpr uint32_t kStashTagPalette = 4;
constexpr uint32_t kStashTagCenterRect = 8;
constexpr uint32_t kBlendInkVersion = 2700;
constexpr uint32_t kLegacyPaletteVersion = 1400;
constexpr uint8_t kBlendInk = 29;
// The flags whose stored picture is one block of bytes.
constexpr uint32_t kSingleBlockFlags = kZnImageFlagTrueColor | 0x20000 | 0x40000 | 0x400000;

// Reads size bytes (refused when more than the handle holds) into a new
// block the caller frees with ZnMemoryDeallocate.
int32_t ReadBlock(ZnIOHandle* handle, uint32_t size, uint8_t** r_bytes) {
  *r_bytes = nullptr;
  // An empty block counts as success and leaves the pointer null, so callers test the pointer or
  // the size, not the status, to learn whether there was data.
  if (size == 0) return kZnIOStatusOk;
  // Checked before the allocation, so a damaged size field fails here instead of asking for up to
  // 4 GB.
  if (size > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  void* block = nullptr;
  if (!ZnMemoryAllocate(size, &block)) {
    // The failure is reported through the status alone; the pending script error must not outlive
    // it.
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOReadBlock(block, size, handle);
  if (status != kZnIOStatusOk) {
    ZnMemoryDeallocate(block);
    return status;
  }
  *r_bytes = static_cast<uint8_t*>(block);
  return kZnIOStatusOk;
}

// The counterpart of ReadBlock: a 32-bit size, then that many bytes. A size of zero writes the
// four size bytes and nothing more.
int32_t WriteSizedBlock(ZnIOHandle* handle, const void* bytes, uint32_t size) {
  int32_t status = ZnIOWriteUInt32(size, handle);
  if (status == kZnIOStatusOk && size > 0) status = ZnIOWriteBlock(bytes, 1, size, handle);
  return status;
}

// The colour table of a record as the control record carries a palette.
bool SetPalette(ZnObjectRecord& record, const ZnImageCompressed* rle) {
  // Without run-length data the count is 0, which empties the record's colours, patterns and bits,
  // so the object's own colours are not taken for a palette.
  const uint32_t count = rle != nullptr ? rle->color_count : 0;
  // The count is tested against 16 bits before the cast; 65536 would otherwise turn into 0.
  if (count > 0xFFFF || !record.SetColorCount(static_cast<uint16_t>(count)) || !record.SetPatternCount(0)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const ZnImageIndexedColor& color = rle->colors[i];
    record.colors[i].color = {color.red, color.green, color.blue, 0};
    record.colors[i].name = nullptr;
  }
  // One bit for each colour, up to seven: 3 colours give binary 111 (7), and 16 colours give 127.
  record.color_pattern_bits = static_cast<uint16_t>((1u << (count < 7 ? count : 7)) - 1);
  return true;
}

}  // namespace

// What a load reads from the extension block before the picture.
struct ZnImageLoadStash {
  // Holds the object's own colours, bits, names and patterns, not the picture's palette, which
  // travels in the control record.
  ZnObjectRecord palette;
  // Set once the whole palette part has been read; while it is false LoadPicture leaves the object
  // without colours of its own.
  bool has_palette = false;
};

// ---- Saving -----------------------------------------------------------------------------------

int32_t ZnImage::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  // Painted pixels are stored as editing ends stores them.
  EndEditing();
  ZnObjectRecord record;
  // A second copy of the object's colours is needed because SetPalette overwrites those in the
  // first record.
  ZnObjectRecord own;
  if (!FillRecord(record, true, version) || !FillRecord(own, false, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  const bool file_reference = (GetFlags() & kZnImageFlagFileReference) != 0;
  // Zero for a file reference as well as for no picture, so the branches below that store picture
  // data are all passed over in both cases.
  const uint32_t kind = rep_ != nullptr && !file_reference ? rep_->GetType() : 0;
  const ZnImageCompressed* rle = kind == kZnImageRepCompressed ? ZnImageRepGetCompressedRecord(rep_) : nullptr;
  // The control record's colours carry the palette, which a reader drops:
  // the object's own colours, patterns and their bits (even bits that name
  // no colour) go into the extension block, so that none is lost or left
  // behind as stale palette bits.
  const bool stash = own.color_count > 0 || own.pattern_count > 0 || own.color_pattern_bits != 0 || rle != nullptr;
  // A null rle is passed on purpose when the object has colours but the picture has no run-length
  // data: the record's colours are then cleared and cannot be read as planes.
  if (stash && !SetPalette(record, rle)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  if (rle != nullptr && (rle->width != GetRect().width || rle->height != GetRect().height)) {
    // Set on the object and on the record, because the record was filled before this point and it
    // is the record's flags that are written and tested below.
    SetFlagBits(true, kZnImageFlagNaturalSizeSaved);
    record.flags |= kZnImageFlagNaturalSizeSaved;
  }
  // The stored-picture flags say what the data is, whatever set it: the
  // reader takes them to know what follows.
  if (kind == kZnImageRepEncoded || kind == kZnImageRepPicture) {
    // The record's own compression bits win, then those the picture reports, and last a default by
    // kind: PICT for picture data, PNG for encoded bytes. The true colour flag is cleared because
    // it describes run-length data only.
    uint32_t compression = record.flags & kZnImageFlagCompressionMask;
    if (compression == 0) compression = rep_->GetCompression() & kZnImageFlagCompressionMask;
    if (compression == 0) compression = kind == kZnImageRepPicture ? kZnImageCompressionPICT : kZnImageCompressionPNG;
    record.flags = (record.flags & ~(kZnImageFlagCompressionMask | kZnImageFlagTrueColor)) | compression;
  } else if (rle != nullptr) {
    record.flags &= ~kZnImageFlagCompressionMask;
    // Run-length data without a colour table is true colour. With a table the flag must be off,
    // since ReadStored builds a table only when it is.
    if (rle->color_count == 0)
      record.flags |= kZnImageFlagTrueColor;
    else
      record.flags &= ~kZnImageFlagTrueColor;
  }
  if (version < kBlendInkVersion && record.ink == kBlendInk) {
    // Older versions have no separate blend ink, so the opacity is packed into the ink byte: bit 7
    // set and the opacity in the low seven bits. Opacity 30 gives blend 70 and ink 228 - 70 = 158,
    // whose low bits are 30 again. Exactly half is written as the plain ink 18 instead. An opacity
    // above 100 counts as blend 0.
    const uint32_t blend = record.opacity <= 100 ? 100u - record.opacity : 0u;
    record.ink = blend == 50 ? 18 : static_cast<uint8_t>((228 - blend) | 0x80);
  }
  // A reference carries no picture data, so every other stored-picture flag is dropped from the
  // record; the object keeps its own.
  if (file_reference) record.flags &= ~(kZnImageFlagStoredImage & ~kZnImageFlagFileReference);
  // The block must be written when any of its parts holds something, or the resize quality, the
  // stashed colours or the center rect would be lost.
  const bool extension = force_extension || resize_quality_ != kZnImageResizeNormal || stash || HasCenterRect();

  // Points at a local record, so it is valid only during WriteRecord and is cleared before the
  // status is looked at, also on failure.
  save_stash_ = stash ? &own : nullptr;
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagImage, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, extension, version);
  save_stash_ = nullptr;
  if (status != kZnIOStatusOk) return status;

  if (file_reference) {
    status = ZnIOWriteString(file_name_ != nullptr ? file_name_ : kZnEmptyString, handle,
                             version >= kZnStackFileVersionUnicode, 2);
  } else if (record.color_count > 0 || (record.flags & kSingleBlockFlags) != 0) {
    // Whatever the picture is, the layout is the one the flags and the
    // colour count tell a reader (an empty block where there is nothing).
    ZnDataRef bytes = nullptr;
    if (kind == kZnImageRepEncoded) ZnImageRepGetEncodedData(rep_, &bytes);
    if (kind == kZnImageRepPicture) ZnImageRepGetPictData(rep_, &bytes);
    // The same test as in ReadStored. More than 8 colours, or one of the single-block flags, means
    // one block; 1 to 8 colours without such a flag mean one block for each colour.
    if (record.color_count > 8 || (record.flags & kSingleBlockFlags) != 0) {
      if ((record.flags & kZnImageFlagRepeatCountSet) != 0)
        status = ZnIOWriteUInt16(static_cast<uint16_t>(repeat_count_), handle);
      if (status == kZnIOStatusOk) {
        if (bytes != nullptr)
          status = WriteSizedBlock(handle, ZnDataGetBytePtr(bytes), ZnDataGetLength(bytes));
        else if (rle != nullptr && rle->data != nullptr)
          status = WriteSizedBlock(handle, rle->data, rle->data_size);
        else
          status = ZnIOWriteUInt32(0, handle);
      }
    } else {
      // Runs over the record's count, not the picture's, because the reader expects that many
      // blocks: 3 colours need three sizes even where a plane is missing, which is written as size
      // 0.
      for (uint32_t plane = 0; status == kZnIOStatusOk && plane < record.color_count; ++plane) {
        const bool stored = rle != nullptr && rle->planes != nullptr && rle->plane_sizes != nullptr &&
                            plane < rle->color_count && rle->planes[plane] != nullptr;
        status = stored ? WriteSizedBlock(handle, rle->planes[plane], rle->plane_sizes[plane])
                        : ZnIOWriteUInt32(0, handle);
      }
    }
    // The mask size is written even without a mask, since the reader takes four bytes here in
    // either layout.
    if (status == kZnIOStatusOk)
      status = rle != nullptr && rle->mask != nullptr ? WriteSizedBlock(handle, rle->mask, rle->mask_size)
                                                      : ZnIOWriteUInt32(0, handle);
    if (status == kZnIOStatusOk && (record.flags & kZnImageFlagNaturalSizeSaved) != 0) {
      uint32_t width = GetRect().width, height = GetRect().height;
      if (rle != nullptr) {
        width = rle->width;
        height = rle->height;
      } else if (rep_ != nullptr && !ZnImageRepGetGeometry(rep_, &width, &height)) {
        // A picture whose geometry cannot be had does not stop the save; the object's rectangle
        // stands in, and the two numbers the flag promises are still written.
        ZnExecDropPendingError();
        width = GetRect().width;
        height = GetRect().height;
      }
      status = ZnIOWriteUInt16(static_cast<uint16_t>(width), handle);
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(height), handle);
    }
  }
  // From here on every image has the same fields, with or without a picture. The angle is there
  // only when its flag is set, and LoadPicture tests the same flag.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(hot_x_, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(hot_y_, handle);
  if (status == kZnIOStatusOk && (record.flags & kZnImageFlagAngle) != 0) status = ZnIOWriteUInt16(angle_, handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnImage::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  const bool unicode = version >= kZnStackFileVersionUnicode;
  uint32_t tag = 0;
  uint32_t length = 0;
  if (save_stash_ != nullptr) {
    tag |= kStashTagPalette;
    // The length goes out ahead of the data, so it is worked out first and must match the writes
    // below byte for byte: 4 for the colour count and bits, 6 for each colour, 2 for the pattern
    // count, 4 for each pattern. Two colours and one pattern make 4 + 12 + 2 + 4 = 22, plus the
    // measured names.
    length += 4 + 6 * save_stash_->color_count + 2 + 4 * save_stash_->pattern_count;
    // Names are measured with the same unicode choice, and with the same empty string in place of
    // null, as they are written with below.
    for (uint16_t i = 0; i < save_stash_->color_count; ++i)
      length += ZnObjectOutputStream::MeasureString(
          save_stash_->colors[i].name != nullptr ? static_cast<ZnStringRef>(save_stash_->colors[i].name)
                                                 : kZnEmptyString,
          unicode);
  }
  if (HasCenterRect()) {
    tag |= kStashTagCenterRect;
    // Four 16-bit numbers: x, y, width and height.
    length += 8;
  }
  // The quality stands before the tag and is not part of its length; LoadExtensions takes this one
  // byte off before it reads the tag.
  int32_t status = stream.WriteUInt8(resize_quality_);
  if (status == kZnIOStatusOk) status = stream.WriteTag(tag, length);
  if (status == kZnIOStatusOk && save_stash_ != nullptr) {
    status = stream.WriteUInt16(save_stash_->color_count);
    if (status == kZnIOStatusOk) status = stream.WriteUInt16(save_stash_->color_pattern_bits);
    // All colour values come first and all names after them in a second pass, which is the order
    // the loader reads.
    for (uint16_t i = 0; status == kZnIOStatusOk && i < save_stash_->color_count; ++i) {
      const ZnColor& color = save_stash_->colors[i].color;
      status = stream.WriteUInt16(color.red);
      if (status == kZnIOStatusOk) status = stream.WriteUInt16(color.green);
      if (status == kZnIOStatusOk) status = stream.WriteUInt16(color.blue);
    }
    for (uint16_t i = 0; status == kZnIOStatusOk && i < save_stash_->color_count; ++i) {
      ZnValueRef name = save_stash_->colors[i].name;
      status = stream.WriteString(name != nullptr ? static_cast<ZnStringRef>(name) : kZnEmptyString, unicode);
    }
    if (status == kZnIOStatusOk) status = stream.WriteUInt16(save_stash_->pattern_count);
    for (uint8_t i = 0; status == kZnIOStatusOk && i < save_stash_->pattern_count; ++i)
      status = stream.WriteUInt32(save_stash_->pattern_ids[i]);
  }
  if (status == kZnIOStatusOk && HasCenterRect()) {
    status = stream.WriteUInt16(static_cast<uint16_t>(center_rect_.x));
    if (status == kZnIOStatusOk) status = stream.WriteUInt16(static_cast<uint16_t>(center_rect_.y));
    if (status == kZnIOStatusOk) status = stream.WriteUInt16(center_rect_.width);
    if (status == kZnIOStatusOk) status = stream.WriteUInt16(center_rect_.height);
  }
  // The control's own extension data follows the image's part; the loader hands what is left after
  // its tag to ZnControl.
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

// ---- Loading ----------------------------------------------------------------------------------

int32_t ZnImage::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                uint32_t length) {
  // With no extension data the resize quality and center rect stay as they are, and no stash is
  // made.
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint8_t quality = 0;
  int32_t status = stream.ReadUInt8(&quality);
  if (status != kZnIOStatusOk) return status;
  // A quality above the highest known value falls back to normal instead of failing the load.
  resize_quality_ = quality <= kZnImageResizeBest ? quality : uint8_t{kZnImageResizeNormal};
  length -= 1;
  // A block of one byte held the quality alone, so there is no tag to read.
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint32_t tag = 0, body = 0, rest = 0;
  // Splits what is left into the image's own part (body) and the control's part after it (rest).
  status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  const bool unicode = version >= kZnStackFileVersionUnicode;
  if ((tag & kStashTagPalette) != 0) {
    if (load_stash_ == nullptr) load_stash_ = new (std::nothrow) ZnImageLoadStash;
    // The early returns from here on free nothing: the stash stays in the member, and Load deletes
    // it even when the control's load fails.
    if (load_stash_ == nullptr) return kZnIOStatusError;
    ZnObjectRecord& palette = load_stash_->palette;
    uint16_t count = 0, bits = 0;
    status = stream.ReadUInt16(&count);
    if (status == kZnIOStatusOk) status = stream.ReadUInt16(&bits);
    if (status != kZnIOStatusOk) return status;
    // The count must fit the space the tag declares before anything is allocated for it; 1000
    // colours need at least 6004 bytes. The 64-bit sum cannot wrap.
    if (4 + 6 * uint64_t{count} > body || !palette.SetColorCount(count)) return kZnIOStatusError;
    palette.color_pattern_bits = bits;
    for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) {
      ZnColor& color = palette.colors[i].color;
      status = stream.ReadUInt16(&color.red);
      if (status == kZnIOStatusOk) status = stream.ReadUInt16(&color.green);
      if (status == kZnIOStatusOk) status = stream.ReadUInt16(&color.blue);
    }
    for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) {
      ZnStringRef name = nullptr;
      status = stream.ReadString(&name, unicode);
      if (status != kZnIOStatusOk) break;
      if (name != nullptr && ZnStringIsEmpty(name)) {
        ZnValueRelease(name);
        name = nullptr;
      }
      palette.colors[i].name = name;
    }
    uint16_t patterns = 0;
    if (status == kZnIOStatusOk) status = stream.ReadUInt16(&patterns);
    if (status != kZnIOStatusOk) return status;
    // The record counts patterns in 8 bits, so 256 would be cut to 0 by the cast. The second test
    // makes sure four bytes for each id are really there before room is made for them.
    if (patterns > 0xFF || 4 * uint64_t{patterns} > stream.GetAvailable() ||
        !palette.SetPatternCount(static_cast<uint8_t>(patterns)))
      return kZnIOStatusError;
    for (uint16_t i = 0; status == kZnIOStatusOk && i < patterns; ++i) status = stream.ReadUInt32(&palette.pattern_ids[i]);
    if (status != kZnIOStatusOk) return status;
    load_stash_->has_palette = true;
  }
  if ((tag & kStashTagCenterRect) != 0) {
    uint16_t x = 0, y = 0;
    status = stream.ReadUInt16(&x);
    if (status == kZnIOStatusOk) status = stream.ReadUInt16(&y);
    if (status == kZnIOStatusOk) status = stream.ReadUInt16(&center_rect_.width);
    if (status == kZnIOStatusOk) status = stream.ReadUInt16(&center_rect_.height);
    if (status != kZnIOStatusOk) return status;
    // Positions travel as unsigned 16-bit numbers and get their sign back here: 65531 becomes -5.
    center_rect_.x = static_cast<int16_t>(x);
    center_rect_.y = static_cast<int16_t>(y);
  }
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  return ZnControl::LoadExtensions(stream, record, version, rest);
}

namespace {

// The stored picture after the control record; the caller frees the
// record, whole or partly read.
int32_t ReadStored(ZnIOHandle* handle, uint32_t version, uint32_t flags, const ZnObjectRecord& own,
                   const ZnRectangle& rect, int16_t* x_repeat_count, bool* r_legacy, ZnImageCompressed* record) {
  int32_t status = kZnIOStatusOk;
  const uint32_t count = own.color_count;
  bool legacy = false;
  // The repeat count belongs to this layout alone. It is -1 when the flag is off, while the plane
  // layout leaves the caller's value untouched.
  if (count > 8 || (flags & kSingleBlockFlags) != 0) {
    *x_repeat_count = -1;
    if ((flags & kZnImageFlagRepeatCountSet) != 0) {
      status = ZnIOReadInt16(x_repeat_count, handle);
      if (status != kZnIOStatusOk) return status;
    }
    uint32_t size = 0;
    status = ZnIOReadUInt32(&size, handle);
    if (status == kZnIOStatusOk) status = ReadBlock(handle, size, &record->data);
    if (status != kZnIOStatusOk) return status;
    record->data_size = size;
    // Only this exact version, and only full tables of 16 or 256 colours, can be marked legacy; a
    // single black entry in the table rules it out.
    if (version == kLegacyPaletteVersion && (count == 16 || count == 256)) {
      legacy = true;
      for (uint32_t i = 0; i < count; ++i) {
        const ZnColor& color = own.colors[i].color;
        if (color.red == 0 && color.green == 0 && color.blue == 0) legacy = false;
      }
    }
  } else {
    // Here the count is 1 to 8: the caller comes in with colours or a single-block flag, and the
    // other cases went into the branch above.
    if (!ZnMemoryNewArray(count, record->planes) || !ZnMemoryNewArray(count, record->plane_sizes)) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    // Set before the planes are read, so that the record already gives the length of its arrays if
    // a read fails half way.
    record->color_count = count;
    for (uint32_t plane = 0; plane < count; ++plane) {
      uint32_t size = 0;
      status = ZnIOReadUInt32(&size, handle);
      if (status == kZnIOStatusOk) status = ReadBlock(handle, size, &record->planes[plane]);
      if (status != kZnIOStatusOk) return status;
      record->plane_sizes[plane] = size;
    }
  }
  if (record->compression == kZnImageCompressionRLE && count > 0 && (flags & kZnImageFlagTrueColor) == 0) {
    // A legacy table gets one black entry at the end, so 16 colours become 17 and the existing
    // indexes keep their meaning.
    const uint32_t colors = count + (legacy ? 1 : 0);
    if (!ZnMemoryNewArray(colors, record->colors)) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    for (uint32_t i = 0; i < count; ++i)
      record->colors[i] = {own.colors[i].color.red, own.colors[i].color.green, own.colors[i].color.blue};
    if (legacy) record->colors[count] = {0, 0, 0};
    record->color_count = colors;
    record->depth = 8;
  } else {
    record->depth = 32;
  }
  uint32_t mask_size = 0;
  status = ZnIOReadUInt32(&mask_size, handle);
  if (status == kZnIOStatusOk) status = ReadBlock(handle, mask_size, &record->mask);
  if (status != kZnIOStatusOk) return status;
  record->mask_size = mask_size;
  // The object's rectangle is the picture's size unless the file stored another, which then
  // replaces both numbers.
  record->width = rect.width;
  record->height = rect.height;
  if ((flags & kZnImageFlagNaturalSizeSaved) != 0) {
    uint16_t width = 0, height = 0;
    status = ZnIOReadUInt16(&width, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&height, handle);
    if (status != kZnIOStatusOk) return status;
    record->width = width;
    record->height = height;
  }
  *r_legacy = legacy;
  return kZnIOStatusOk;
}

}  // namespace

int32_t ZnImage::Load(ZnIOHandle* handle, uint32_t version) {
  // Drops a stash left from before, so that colours from one load cannot reach the next.
  delete load_stash_;
  load_stash_ = nullptr;
  // Must come first: the flags, ink, rectangle and colours that LoadPicture works from are those
  // set by this call.
  int32_t status = ZnControl::Load(handle, version);
  // The stash is read or dropped here, whatever happens next.
  ZnImageLoadStash* stash = load_stash_;
  load_stash_ = nullptr;
  if (status == kZnIOStatusOk) status = LoadPicture(handle, version, stash);
  delete stash;
  if (status != kZnIOStatusOk) return status;
  return LoadPropertySets(handle, version);
}

int32_t ZnImage::LoadPicture(ZnIOHandle* handle, uint32_t version, ZnImageLoadStash* stash) {
  if (version < kBlendInkVersion && (GetInk() & 0x80) != 0) {
    ZnExecContext context;
    // Unpacks the old ink byte: 158 has low bits 30, so the blend level becomes 70 and the ink the
    // blend ink. Low bits above 100 give blend 0.
    const uint32_t low = GetInk() & 0x7Fu;
    ZnControl::SetBlendLevel(context, low <= 100 ? 100 - low : 0);
    SetInkRaw(kBlendInk);
  }
  // At this point the object's colours are still the picture's palette from the control record;
  // this copy feeds ReadStored before ReplaceColors takes them away.
  ZnObjectRecord own;
  if (!FillRecord(own, false, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  const uint32_t flags = GetFlags();
  int32_t status = kZnIOStatusOk;
  if ((flags & kZnImageFlagFileReference) != 0) {
    ZnOwnedValue name;
    status = ZnIOReadString(name.out(), handle, version >= kZnStackFileVersionUnicode, 2);
    if (status != kZnIOStatusOk) return status;
    SetFileName(static_cast<ZnStringRef>(name.get()));
  } else if (own.color_count > 0 || (flags & kSingleBlockFlags) != 0) {
    ZnImageCompressed* record = nullptr;
    if (!ZnImageCompressedCreate(flags & kZnImageFlagCompressionMask, &record)) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    bool legacy = false;
    status = ReadStored(handle, version, flags, own, GetRect(), &repeat_count_, &legacy, record);
    repeat_counter_ = repeat_count_;
    // A read error ends the load, because the place in the file is then unknown. Data that was
    // read in full but cannot be installed only leaves out the picture, since the fields after it
    // can still be read.
    const bool installed = status == kZnIOStatusOk && SetRepFromCompressed(*record);
    ZnImageCompressedFree(record);
    if (status != kZnIOStatusOk) return status;
    if (!installed) ZnExecDropPendingError();
    // The stored-picture flags stay as they were read.
    SetFlagBits(false, kZnImageFlagStoredImage);
    SetFlagBits(true, (flags & kZnImageFlagStoredImage) | (legacy ? uint32_t{kZnImageFlagLegacyPalette} : 0u));
  }
  uint16_t x = 0, y = 0;
  status = ZnIOReadUInt16(&x, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&y, handle);
  if (status != kZnIOStatusOk) return status;
  hot_x_ = x;
  hot_y_ = y;
  if ((flags & kZnImageFlagAngle) != 0) {
    status = ZnIOReadUInt16(&angle_, handle);
    if (status != kZnIOStatusOk) return status;
    // Brings the angle into 0 to 359: 725 becomes 5.
    if (angle_ > 359) angle_ %= 360;
  }
  // The colours read were the picture's palette: the object's own come from
  // the stash, or it has none.
  ZnObjectRecord empty;
  // Comes after ReadStored, which needed the palette. An empty record removes the palette colours
  // from an object that had none of its own.
  if (!ReplaceColors(stash != nullptr && stash->has_palette ? stash->palette : empty)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // A file is read when the image opens, not while the stack loads.
  if ((flags & kZnImageFlagFileReference) == 0) RecomputeTransform();
  return kZnIOStatusOk;
}
