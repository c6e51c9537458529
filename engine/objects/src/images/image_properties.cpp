// The image's property table: 27 rows over the control table (hot spot,
// file name, buffering and dithering, the frames, the stored bytes, the
// pixel data as ARGB, alpha and mask bytes, resize quality, compression,
// angle, center rect and metadata).
#include <cstring>
#include <vector>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "images/loader.h"
#include "images/rle.h"
#include "objects/image.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

// Thrown by Unlocked, which the setters of file name, text and pixels, and the pixel getters, call
// before they touch the picture.
constexpr uint16_t kErrorImageLocked = 895;

ZnImage* Of(const ZnPropertyTarget& target) { return ZnImage::From(target.object); }

// Marks the call as failed without throwing an error number of its own; the pending error is
// dropped. Unlocked, by contrast, throws a numbered error.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// False (error 895 raised) while the representation is locked.
bool Unlocked(ZnExecContext& context, ZnImage* image) {
  // An image without a representation counts as unlocked, so a picture can be set on an empty
  // image.
  if (image->GetRep() == nullptr || !image->GetRep()->IsLocked()) return true;
  ZnExecContextThrow(context, kErrorImageLocked, nullptr);
  return false;
}

// Limits a value to 1 through high, with a high of 0 treated as 1. With high 320, 500 gives 320
// and -4 gives 1. Values below 1 leave before the cast, which would turn a negative number into a
// huge unsigned one.
uint32_t Clamp(int32_t value, uint32_t high) {
  if (high < 1) high = 1;
  if (value < 1) return 1;
  return static_cast<uint32_t>(value) > high ? high : static_cast<uint32_t>(value);
}

// ---- Hot spot -------------------------------------------------------------------------------

void GetXHot(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) { *r_value = Of(target)->GetHotSpotX(); }
void GetYHot(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) { *r_value = Of(target)->GetHotSpotY(); }
// Hot spots count from 1, so the last column equals the width. If GetDisplaySize leaves the width
// at 0, the result is 1. The other coordinate is passed back unchanged, since SetHotSpot takes
// both.
void SetXHot(ZnExecContext&, const ZnPropertyTarget& target, int32_t value) {
  ZnImage* image = Of(target);
  uint32_t width = 0, height = 0;
  image->GetDisplaySize(&width, &height);
  image->SetHotSpot(static_cast<uint16_t>(Clamp(value, width)), image->GetHotSpotY());
}
void SetYHot(ZnExecContext&, const ZnPropertyTarget& target, int32_t value) {
  ZnImage* image = Of(target);
  uint32_t width = 0, height = 0;
  image->GetDisplaySize(&width, &height);
  image->SetHotSpot(image->GetHotSpotX(), static_cast<uint16_t>(Clamp(value, height)));
}
void GetHotSpot(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint* r_point) {
  *r_point = {static_cast<int16_t>(Of(target)->GetHotSpotX()), static_cast<int16_t>(Of(target)->GetHotSpotY())};
}
void SetHotSpot(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint point) {
  ZnImage* image = Of(target);
  uint32_t width = 0, height = 0;
  image->GetDisplaySize(&width, &height);
  image->SetHotSpot(static_cast<uint16_t>(Clamp(point.x, width)), static_cast<uint16_t>(Clamp(point.y, height)));
}

// ---- File name and flags ------------------------------------------------------------------------

void GetFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  ZnImage* image = Of(target);
  // The name is reported for images that refer to a file; one kept without the flag reads as
  // empty. The caller receives a reference of its own.
  const bool reference = (image->GetFlags() & kZnImageFlagFileReference) != 0 && image->GetFileName() != nullptr;
  ZnStringRef name = reference ? image->GetFileName() : kZnEmptyString;
  *r_name = static_cast<ZnStringRef>(ZnValueRetain(name));
  (void)context;
}
void SetFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef name) {
  ZnImage* image = Of(target);
  if (!Unlocked(context, image)) return;
  // Compared with the stored name whether or not the file reference flag is set, so this can
  // differ from what GetFileName reports.
  ZnStringRef stored = image->GetFileName() != nullptr ? image->GetFileName() : kZnEmptyString;
  const bool file_rep = image->GetRep() != nullptr && image->GetRep()->GetType() == kZnImageRepFile;
  const bool empty = ZnStringIsEmpty(name);
  // Setting the same name again, compared exactly, does not reopen the file. Empty on empty is let
  // through when a file representation is still present, so that it can be removed.
  if (!ZnStringIsEqualTo(name, stored, kZnStringOptionExact) || (empty && file_rep)) {
    image->SetFileName(name);
    image->ApplyRepGeometry();
  }
  // Failure to open is told through the result, not as an error. Clearing the name counts as
  // success although it may leave no representation.
  if (image->GetRep() != nullptr || empty)
    ZnResultClear();
  else
    ZnResultSetToCString("could not open image");
}

template <uint32_t Bit, bool Redraw>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
template <uint32_t Bit, bool Redraw>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnImage* image = Of(target);
  // ChangeFlags stands first in the condition so that the flag is set even where Redraw is false,
  // as for dontdither. A redraw follows when the flag really changed and the image is open.
  if (image->ChangeFlags(on, Bit) && Redraw && image->IsOpen()) image->RedrawAll();
}

// The two pixmap id properties read as 0 and accept writes without effect, so scripts that set
// them run on without an error.
void GetZero(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_value) { *r_value = 0; }
void IgnoreUnsigned(ZnExecContext&, const ZnPropertyTarget&, uint32_t) {}

void GetMagnify(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetState() & kZnImageStateMagnified) != 0;
}
// True opens the magnifier at the image's centre, false closes it and its
// window; an image whose stack finds no "Magnify" stack stays unmagnified.
void SetMagnify(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnImage* image = Of(target);
  const bool magnified = (image->GetState() & kZnImageStateMagnified) != 0;
  // Setting the present state again does nothing, so a magnifier that is already open isn't opened
  // a second time or moved to the centre.
  if (on == magnified) return;
  if (on)
    image->OpenMagnifier(image->GetRect().width / 2, image->GetRect().height / 2);
  else
    image->CloseMagnifier(true);
  if (image->IsOpen()) image->RedrawAll();
}

// ---- Sizes and frames ---------------------------------------------------------------------------

void GetStoredSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_size) {
  // Tries the encoded bytes, then the picture data, then the compressed record, and stays 0 if
  // none is there. Unlike the text, the size is also given for images that refer to a file.
  ZnImageRep* rep = Of(target)->GetRep();
  *r_size = 0;
  if (rep == nullptr) return;
  ZnDataRef bytes = nullptr;
  if (ZnImageRepGetEncodedData(rep, &bytes) || ZnImageRepGetPictData(rep, &bytes)) {
    *r_size = ZnDataGetLength(bytes);
  } else if (const ZnImageCompressed* record = ZnImageRepGetCompressedRecord(rep)) {
    // A record without one data block keeps its bytes in planes, whose sizes are added up: planes
    // of 1200, 300 and 300 bytes give 1800.
    if (record->data != nullptr || record->planes == nullptr) {
      *r_size = record->data_size;
    } else {
      for (uint32_t plane = 0; plane < record->color_count; ++plane) *r_size += record->plane_sizes[plane];
    }
  }
}

void GetCurrentFrame(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_frame) {
  *r_frame = static_cast<uint32_t>(Of(target)->GetCurrentFrame()) + 1;
}
void SetCurrentFrame(ZnExecContext&, const ZnPropertyTarget& target, uint32_t frame) {
  // Scripts count frames from 1 and the image from 0, so 1 becomes 0. Anything above 32768 becomes
  // 32767, which keeps large unsigned values out of the signed cast.
  Of(target)->SetCurrentFrame(frame > 32768 ? 32767 : static_cast<int32_t>(frame) - 1);
}
void GetFrameCount(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_count) {
  // A still picture reports 0 frames, not 1; an animation of two frames reports 2.
  const uint32_t count = Of(target)->GetFrameCount();
  *r_count = count <= 1 ? 0 : static_cast<int32_t>(count);
}
void GetRepeatCount(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_count) {
  *r_count = Of(target)->GetRepeatCount();
}
void SetRepeatCount(ZnExecContext&, const ZnPropertyTarget& target, int32_t count) {
  // Held to the signed 16-bit range: 100000 becomes 32767. Negative counts are passed on.
  Of(target)->SetRepeatCount(count < -32768 ? -32768 : count > 32767 ? 32767 : count);
}
template <bool Height>
void GetFormatted(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
  uint32_t width = 0, height = 0;
  ZnImageRep* rep = Of(target)->GetRep();
  // Both are set back to 0 when the geometry can't be read, in case the call wrote one of them
  // before it failed.
  if (rep == nullptr || !ZnImageRepGetGeometry(rep, &width, &height)) width = height = 0;
  *r_value = static_cast<int32_t>(Height ? height : width);
}

// ---- The stored bytes ("text") -------------------------------------------------------------------

void GetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  // Gives the stored bytes as they are, without decoding them. An image that refers to a file, or
  // has no representation, gives empty data, not an error.
  ZnImage* image = Of(target);
  ZnImageRep* rep = image->GetRep();
  ZnDataRef bytes = nullptr;
  if (rep != nullptr && (image->GetFlags() & kZnImageFlagFileReference) == 0) {
    // The bytes belong to the representation, so they are retained for the caller and not released
    // here; GetStoredSize borrows them in the same way.
    if (ZnImageRepGetEncodedData(rep, &bytes) || ZnImageRepGetPictData(rep, &bytes)) {
      *r_data = static_cast<ZnDataRef>(ZnValueRetain(bytes));
      return;
    }
    if (const ZnImageCompressed* record = ZnImageRepGetCompressedRecord(rep)) {
      const uint8_t* start = record->data;
      uint32_t length = record->data_size;
      // For a record kept in planes the first plane is returned, so the text can be shorter than
      // the size property, which adds up all of them.
      if (start == nullptr && record->planes != nullptr && record->color_count > 0) {
        start = record->planes[0];
        length = record->plane_sizes[0];
      }
      if (!ZnDataCreateWithBytes(start, start == nullptr ? 0 : length, r_data)) Fail(context);
      return;
    }
  }
  if (!ZnDataCreateWithBytes(nullptr, 0, r_data)) Fail(context);
}

// GIF, PNG, JPEG and picture data are kept in their own format, while other formats that the
// loader knows are decoded to a bitmap. Empty data removes the picture.
void SetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnImage* image = Of(target);
  if (!Unlocked(context, image)) return;
  const uint32_t length = ZnDataGetLength(data);
  if (length == 0) {
    // An image that refers to a file keeps its representation when given empty text; its geometry
    // is still applied.
    if ((image->GetFlags() & kZnImageFlagFileReference) == 0) {
      image->SetFlagBits(false, kZnImageFlagTrueColor | 0x20000 | 0x40000 | 0x400000);
      image->SetRep(nullptr);
    }
    image->ApplyRepGeometry();
    return;
  }
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(ZnDataGetBytePtr(data), length, &stream)) {
    Fail(context);
    return;
  }
  uint32_t format = kZnImageFormatUnknown;
  // The format comes from the bytes themselves. If it isn't recognised, neither branch below runs
  // and the present picture stays.
  const bool sniffed = ZnImageLoaderSniff(stream, &format);
  bool installed = false;
  if (sniffed && (format == kZnImageFormatGIF || format == kZnImageFormatPNG || format == kZnImageFormatJPEG ||
                  format == kZnImageFormatPicture)) {
    ZnImageCompressed* record = nullptr;
    const uint32_t compression = format == kZnImageFormatGIF    ? kZnImageCompressionGIF
                                 : format == kZnImageFormatPNG  ? kZnImageCompressionPNG
                                 : format == kZnImageFormatJPEG ? kZnImageCompressionJPEG
                                                                : kZnImageCompressionPICT;
    void* copy = nullptr;
    // The record is made before the copy, so a failed allocation leaves a record without data,
    // which is freed below. Once data is assigned the copy belongs to the record and needs no
    // release of its own.
    if (ZnImageCompressedCreate(compression, &record) && ZnMemoryAllocate(length, &copy)) {
      std::memcpy(copy, ZnDataGetBytePtr(data), length);
      record->data = static_cast<uint8_t*>(copy);
      record->data_size = length;
      installed = image->SetRepFromCompressed(*record);
    }
    ZnImageCompressedFree(record);
  } else if (sniffed) {
    ZnImageLoader* loader = nullptr;
    const ZnImageFrame* frames = nullptr;
    uint32_t count = 0;
    // Takes the first frame alone, so an animation that comes through this branch becomes a still
    // picture. The count is checked last, after GetFrames has filled it in.
    if (ZnImageLoaderCreate(stream, format, &loader) && loader->GetFrames(&frames, &count) && count > 0)
      installed = image->SetBitmap(frames[0].bitmap, false);
    // The loader goes after SetBitmap has used its frame and before the stream it was created on
    // is closed.
    delete loader;
  }
  ZnSHandleClose(stream);
  // Data that can't be installed raises no script error; the pending one is dropped.
  if (!installed) ZnExecDropPendingError();
  image->ApplyRepGeometry();
}

// ---- Pixel data ---------------------------------------------------------------------------------

enum PixelForm { kImageData, kAlphaData, kMaskData };

// The pixels at the control's size, straight; an empty image gives zeros.
template <PixelForm Form>
void GetPixels(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  ZnImage* image = Of(target);
  if (!Unlocked(context, image)) return;
  const uint32_t width = image->GetRect().width, height = image->GetRect().height;
  const uint32_t per_pixel = Form == kImageData ? 4 : 1;
  std::vector<uint8_t> bytes;
  // Starts as zeros at the control's size, so whatever the bitmap doesn't cover stays 0. With a
  // control 4 wide and a bitmap 3 wide, the fourth pixel of each row is zero.
  bytes.assign(size_t(width) * height * per_pixel, 0);
  if (image->GetRep() != nullptr && width > 0 && height > 0) {
    // Opening must not resize the image: its location stays locked meanwhile.
    const bool locked = (image->GetFlags() & kZnControlFlagLockLocation) != 0;
    image->SetFlagBits(true, kZnControlFlagLockLocation);
    image->OpenRep();
    ZnImageBitmap* bitmap = nullptr;
    if (image->LockBitmap(false, true, nullptr, &bitmap)) {
      for (uint32_t y = 0; y < height && y < bitmap->height; ++y) {
        const uint32_t* row = ZnImageBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < width && x < bitmap->width; ++x) {
          const uint32_t pixel = row[x];
          // Rows follow each other without padding: at width 10, pixel 3 of row 2 in image data
          // starts at (2 * 10 + 3) * 4 = 92.
          uint8_t* out = bytes.data() + (size_t(y) * width + x) * per_pixel;
          if (Form == kImageData) {
            out[0] = static_cast<uint8_t>(ZnImagePixelAlpha(pixel));
            out[1] = static_cast<uint8_t>(ZnImagePixelRed(pixel));
            out[2] = static_cast<uint8_t>(ZnImagePixelGreen(pixel));
            out[3] = static_cast<uint8_t>(ZnImagePixelBlue(pixel));
          } else if (Form == kAlphaData) {
            out[0] = static_cast<uint8_t>(ZnImagePixelAlpha(pixel));
          } else {
            // The mask knows two values: an alpha of 1 already gives 255, and 0 alone gives 0.
            out[0] = ZnImagePixelAlpha(pixel) != 0 ? 255 : 0;
          }
        }
      }
      image->UnlockBitmap();
    }
    // Puts back the earlier state instead of just clearing the flag, so an image whose location
    // the user had locked remains locked. This and CloseRep also run when LockBitmap failed, to
    // match the calls above.
    image->SetFlagBits(locked, kZnControlFlagLockLocation);
    image->CloseRep();
  }
  if (!ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), r_data)) Fail(context);
}

// The image's pixels as a bitmap of its own, or opaque black at the
// control's size without a picture.
bool SourceBitmap(ZnImage* image, ZnImageBitmap** r_bitmap) {
  // Either way the caller owns the bitmap and must destroy it. A failed copy falls through to the
  // black one, so setting pixels works on an image that has no picture yet.
  if (image->GetRep() != nullptr && image->LockBitmapCopy(false, r_bitmap)) return true;
  const uint32_t width = image->GetRect().width, height = image->GetRect().height;
  if (width == 0 || height == 0 || !ZnImageBitmapCreate(width, height, r_bitmap)) return false;
  ZnImageBitmapFill(*r_bitmap, 0xFF000000u);
  (*r_bitmap)->has_transparency = (*r_bitmap)->has_alpha = false;
  return true;
}

// Changes a private copy of the pixels and installs it as the new picture. Empty data is ignored
// here, whereas empty text removes the picture.
template <PixelForm Form>
void SetPixels(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnImage* image = Of(target);
  if (!Unlocked(context, image)) return;
  const uint32_t length = ZnDataGetLength(data);
  if (length == 0) return;
  ZnImageBitmap* bitmap = nullptr;
  if (!SourceBitmap(image, &bitmap)) {
    ZnExecDropPendingError();
    return;
  }
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  const uint32_t height = bitmap->height, width = bitmap->width;
  const uint32_t per_pixel = Form == kImageData ? 4 : 1;
  const uint32_t available = height > 0 ? length / height : 0;
  // Each row takes an equal share of the data, at most a full row. For 10 by 4 pixels of image
  // data, 100 bytes give 25 a row, not 40; 200 bytes give 50, cut to 40, and the last 40 bytes go
  // unread.
  const uint32_t row_bytes = available < width * per_pixel ? available : width * per_pixel;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* in = bytes + size_t(y) * row_bytes;
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    // Stops at whole pixels: 25 bytes a row change 6 pixels of 4 bytes, and the remaining pixels
    // of the row keep their old values.
    for (uint32_t x = 0; (x + 1) * per_pixel <= row_bytes; ++x) {
      const uint32_t alpha = ZnImagePixelAlpha(row[x]);
      if (Form == kImageData) {
        // The first of the four bytes is skipped and the old alpha stays, so image data changes
        // colour but not transparency.
        row[x] = ZnImagePixelMake(alpha, in[x * 4 + 1], in[x * 4 + 2], in[x * 4 + 3]);
      } else {
        const uint32_t value = Form == kMaskData ? (in[x] != 0 ? 255u : 0u) : in[x];
        // Alpha sits in the top byte, so the colours below it are kept. Mask data turns any
        // nonzero byte into 255, while alpha data is stored as given.
        row[x] = (row[x] & 0x00FFFFFFu) | value << 24;
      }
    }
  }
  // Comes after the loop because the alphas may have changed, and before SetBitmap so that the
  // picture is installed with flags that match its pixels.
  ZnImageBitmapCheckTransparency(bitmap);
  if (!image->SetBitmap(bitmap, false)) ZnExecDropPendingError();
  ZnImageBitmapDestroy(bitmap);
  image->ApplyRepGeometry();
  if (Form == kAlphaData && image->IsOpen()) image->RedrawAll();
}

// ---- Quality, compression, angle, center rect, metadata --------------------------------------

constexpr ZnExecEnumEntry kQualityEntries[] = {{"normal", 0, false}, {"good", 1, false}, {"best", 2, false}};
// The count beside the name has to match the entries, here and in kCompressionType; nothing checks
// it when an entry is added.
const ZnExecEnumTypeInfo kQualityType = {"Interface.ImageResizeQuality", 3, kQualityEntries};

constexpr ZnExecEnumEntry kCompressionEntries[] = {{"png", kZnImageCompressionPNG, false},
                                                   {"jpeg", kZnImageCompressionJPEG, false},
                                                   {"gif", kZnImageCompressionGIF, false},
                                                   {"pict", kZnImageCompressionPICT, false},
                                                   {"rle", kZnImageCompressionRLE, false}};
const ZnExecEnumTypeInfo kCompressionType = {"Interface.ImagePaintCompression", 5, kCompressionEntries};

void GetQuality(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->GetResizeQuality();
}
void SetQuality(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) {
  // Anything above the best quality falls back to normal, not to the nearest value: 7 gives
  // normal.
  Of(target)->SetResizeQuality(
      static_cast<uint8_t>(value <= kZnImageResizeBest ? value : uint32_t{kZnImageResizeNormal}));
}
void GetCompression(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->GetCompression();
}

void GetAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_angle) { *r_angle = Of(target)->GetAngle(); }
void SetAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t angle) { Of(target)->SetAngle(angle); }

// The caller passes a pointer to its own rectangle. It is filled in when there is a center rect,
// and the pointer itself is set to null when there is none.
void GetCenterRect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle** x_rect) {
  ZnImage* image = Of(target);
  if (!image->HasCenterRect()) {
    *x_rect = nullptr;
    return;
  }
  **x_rect = image->GetCenterRect();
}
void SetCenterRect(ZnExecContext&, const ZnPropertyTarget& target, const ZnRectangle* rect) {
  Of(target)->SetCenterRect(rect);
}

// A picture without a representation, metadata or density is not a failure: the array stays empty
// and the result is true. False is left for values that couldn't be made or stored.
bool MetadataArray(ZnImage* image, ZnArrayRef* r_array) {
  if (!ZnArrayCreateMutable(r_array)) return false;
  // The flag bit, not the value, tells whether a density is known, so 0.0 here is just a start
  // value.
  ZnImageMetadata metadata = {0, 0.0};
  ZnImageRep* rep = image->GetRep();
  if (rep == nullptr || !rep->GetMetadata(&metadata) || (metadata.flags & kZnImageMetadataHasDensity) == 0)
    return true;
  ZnNumberRef density = nullptr;
  if (!ZnNumberCreateWithReal(metadata.density, &density)) return false;
  const bool stored = ZnArrayStoreValue(*r_array, false, ZnNAME("density"), density);
  ZnValueRelease(density);
  return stored;
}

void GetMetadata(ZnExecContext& context, const ZnPropertyTarget& target, ZnArrayRef* r_array) {
  if (!MetadataArray(Of(target), r_array)) Fail(context);
}
// With an index, whatever it is: the density.
void GetMetadataIndexed(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnArrayRef array = nullptr;
  if (!MetadataArray(Of(target), &array)) {
    Fail(context);
    return;
  }
  ZnValueRef density = nullptr;
  // The fetched value is held by the array, so it is retained before the array is released.
  // Without a density the script gets an empty string, not an error.
  if (ZnArrayFetchValue(array, false, ZnNAME("density"), &density))
    *r_value = ZnValueRetain(density);
  else
    *r_value = ZnValueRetain(kZnEmptyString);
  ZnValueRelease(array);
}

// Each row ties a property id and value type to its getter and setter, or to kReadOnly. The id 591
// stands twice, once for metadata with an index and once for the whole array, and both rows count
// towards the 27.
const ZnObjectPropertyInfo kImageRows[] = {
    Both(503, kInt32, nullptr, Op<&GetXHot>("Image.XHot"), Op<&SetXHot>("Image.SetXHot"), "xhot"),
    Both(504, kInt32, nullptr, Op<&GetYHot>("Image.YHot"), Op<&SetYHot>("Image.SetYHot"), "yhot"),
    Both(502, kPoint, nullptr, Op<&GetHotSpot>("Image.HotSpot"), Op<&SetHotSpot>("Image.SetHotSpot"), "hotspot"),
    Both(309, kString, nullptr, Op<&GetFileName>("Image.FileName"), Op<&SetFileName>("Image.SetFileName"),
         "filename"),
    Both(343, kBool, nullptr, Op<&GetFlag<kZnImageFlagAlwaysBuffer, true>>("Image.AlwaysBuffer"),
         Op<&SetFlag<kZnImageFlagAlwaysBuffer, true>>("Image.SetAlwaysBuffer"), "alwaysbuffer"),
    Both(505, kUInt32, nullptr, Op<&GetZero>("Image.ImagePixmapId"), Op<&IgnoreUnsigned>("Image.SetImagePixmapId"),
         "imagepixmapid"),
    Both(506, kUInt32, nullptr, Op<&GetZero>("Image.MaskPixmapId"), Op<&IgnoreUnsigned>("Image.SetMaskPixmapId"),
         "maskpixmapid"),
    Both(510, kBool, nullptr, Op<&GetFlag<kZnImageFlagDontDither, false>>("Image.DontDither"),
         Op<&SetFlag<kZnImageFlagDontDither, false>>("Image.SetDontDither"), "dontdither"),
    Both(501, kBool, nullptr, Op<&GetMagnify>("Image.Magnify"), Op<&SetMagnify>("Image.SetMagnify"), "magnify"),
    Both(354, kUInt32, nullptr, Op<&GetStoredSize>("Image.Size"), kReadOnly, "size"),
    Both(511, kUInt32, nullptr, Op<&GetCurrentFrame>("Image.CurrentFrame"),
         Op<&SetCurrentFrame>("Image.SetCurrentFrame"), "currentframe"),
    Both(512, kInt32, nullptr, Op<&GetFrameCount>("Image.FrameCount"), kReadOnly, "framecount"),
    Both(514, kBool, nullptr, Op<&GetFlag<kZnImageFlagPalindrome, true>>("Image.PalindromeFrames"),
         Op<&SetFlag<kZnImageFlagPalindrome, true>>("Image.SetPalindromeFrames"), "palindromeframes"),
    Both(515, kBool, nullptr, Op<&GetFlag<kZnImageFlagConstantMask, true>>("Image.ConstantMask"),
         Op<&SetFlag<kZnImageFlagConstantMask, true>>("Image.SetConstantMask"), "constantmask"),
    Both(513, kInt32, nullptr, Op<&GetRepeatCount>("Image.RepeatCount"), Op<&SetRepeatCount>("Image.SetRepeatCount"),
         "repeatcount"),
    Both(558, kInt32, nullptr, Op<&GetFormatted<true>>("Image.FormattedHeight"), kReadOnly, "formattedheight"),
    Both(557, kInt32, nullptr, Op<&GetFormatted<false>>("Image.FormattedWidth"), kReadOnly, "formattedwidth"),
    Both(568, kData, nullptr, Op<&GetText>("Image.Text"), Op<&SetText>("Image.SetText"), "text"),
    Both(508, kData, nullptr, Op<&GetPixels<kImageData>>("Image.ImageData"),
         Op<&SetPixels<kImageData>>("Image.SetImageData"), "imagedata"),
    Both(509, kData, nullptr, Op<&GetPixels<kMaskData>>("Image.MaskData"),
         Op<&SetPixels<kMaskData>>("Image.SetMaskData"), "maskdata"),
    Both(507, kData, nullptr, Op<&GetPixels<kAlphaData>>("Image.AlphaData"),
         Op<&SetPixels<kAlphaData>>("Image.SetAlphaData"), "alphadata"),
    Both(517, kEnum, &kQualityType, Op<&GetQuality>("Image.ResizeQuality"), Op<&SetQuality>("Image.SetResizeQuality"),
         "resizequality"),
    Both(166, kEnum, &kCompressionType, Op<&GetCompression>("Image.PaintCompression"), kReadOnly, "paintcompression"),
    Both(441, kInt32, nullptr, Op<&GetAngle>("Image.Angle"), Op<&SetAngle>("Image.SetAngle"), "angle"),
    Both(643, kOptRect, nullptr, Op<&GetCenterRect>("Image.CenterRect"), Op<&SetCenterRect>("Image.SetCenterRect"),
         "centerrect"),
    Indexed(591, kAny, nullptr, Op<&GetMetadataIndexed>("Image.MetadataIndexed"), kReadOnly, "metadata"),
    Both(591, kArray, nullptr, Op<&GetMetadata>("Image.Metadata"), kReadOnly, "metadata"),
};
// Stops the build when a row is added or lost without this number being changed too.
static_assert(sizeof kImageRows / sizeof kImageRows[0] == 27);

// The first member links to the control's table, which this one extends; the row count is
// computed, so it follows the array.
const ZnPropertyTable kImagePropertyTable = {&kZnControlPropertyTable, sizeof kImageRows / sizeof kImageRows[0],
                                             kImageRows};

}  // namespace

// All images share this one constant table, so callers must not free it.
const ZnPropertyTable* ZnImage::GetPropertyTable() const { return &kImagePropertyTable; }
