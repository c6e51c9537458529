// The image control (type 54): a picture on a card, held through one
// shared image representation (a file, encoded bytes kept in the stack, a
// run-length record or picture data). An image whose location is not
// locked takes its picture's natural size; frames of an animated picture
// advance on the engine clock at their own delays; the image turns, flips
// and stretches through a drawing transform; buttons and patterns that
// show it are its users and hear of every change.
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "graphics/geometry.h"
#include "images/bitmap.h"
#include "images/compressed.h"
#include "objects/control.h"

class ZnEditableImageRep;
class ZnImageRep;
struct ZnCursorRecord;
struct ZnImageLoadStash;
struct ZnPattern;

// Bits of the flag word that images use.
enum : uint32_t {
  kZnImageFlagDontDither = 0x4000,
  kZnImageFlagTrueColor = 0x8000,
  kZnImageFlagFileReference = 0x10000,
  kZnImageFlagCompressionMask = 0x460000,
  kZnImageFlagLegacyPalette = 0x80000,
  kZnImageFlagRepeatCountSet = 0x100000,
  kZnImageFlagPalindrome = 0x200000,
  kZnImageFlagNaturalSizeSaved = 0x800000,
  kZnImageFlagAlwaysBuffer = 0x1000000,
  kZnImageFlagConstantMask = 0x2000000,
  kZnImageFlagAngle = 0x4000000,
  // Every bit that says how the stored picture is kept.
  kZnImageFlagStoredImage = 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x400000,
};

// Bits of the state word that images use.
enum : uint32_t {
  kZnImageStateMagnified = 0x4000,
  kZnImageStateMagnifierDrag = 0x10000,
  kZnImageStateResizing = 0x400000,
  kZnImageStateBackwards = 0x1000000,
  kZnImageStateFrameDue = 0x2000000,
};

// Resize qualities ("normal", "good", "best").
enum : uint8_t {
  kZnImageResizeNormal = 0,
  kZnImageResizeGood = 1,
  kZnImageResizeBest = 2,
};

// The center rect's x when there is none.
constexpr int16_t kZnImageNoCenterRect = static_cast<int16_t>(0x8000);

class ZnImage : public ZnControl {
 public:
  // Control defaults with a border and no traversal cleared, no picture,
  // hot spot 1,1.
  ZnImage();
  // The control, file name, hot spot, angle, repeat count, quality and
  // center rect; the picture is shared. Frame 0, no flips.
  ZnImage(const ZnImage& source);
  ~ZnImage() override;

  static ZnImage* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeImage; }
  const char* GetTypeName() const override { return "image"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // The record (image_record.cpp).
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  void Open() override;
  void Close() override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  // A paint record goes to the edited picture.
  void Undo(void* record) override;
  void FreeUndo(void* record) override;
  // "internal" steps the animation (image_animation.cpp).
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  void SetRectRaw(const ZnRectangle& rect) override;
  bool MapFont(ZnFont* parent_font, bool force) override;
  void SetVisible(ZnExecContext& context, uint32_t part, bool on) override;
  void SetInk(ZnExecContext& context, uint32_t ink) override;
  void SetBlendLevel(ZnExecContext& context, uint32_t level) override;
  // Drawing (image_drawing.cpp).
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool printing, bool own_layer) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  // A single point meets only a pixel whose alpha is above 0.
  bool IntersectsRect(const ZnRectangle& rect) override;

  // ---- The picture ----------------------------------------------------------------

  ZnImageRep* GetRep() const { return rep_; }
  // Retains the new picture and lets the old one go; frame 0; users told.
  void SetRep(ZnImageRep* rep);
  // The representation of the record's compression; the stored-image
  // flags become the record's. False when it could not be made.
  bool SetRepFromCompressed(const ZnImageCompressed& record);
  // Encoded bytes (GIF, JPEG, PNG) kept as they are; flags unchanged.
  bool SetRepFromBytes(const void* bytes, uint32_t length);
  // Stores the bitmap compressed as the paint compression says; with
  // resize and an unlocked location the control takes the picture's size.
  bool SetBitmap(const ZnImageBitmap* bitmap, bool resize);
  // Empty drops the picture; otherwise the reference is opened relative to
  // the stack. False when no picture was found.
  bool SetFileName(ZnStringRef name);
  // Imports the picture on the stream (with a netpbm picture's mask file,
  // when given; image_import.cpp): the compressed formats are kept as their
  // bytes, the others decoded. The image takes the picture, its hot spot
  // and, unless it is locked, its size; an unnamed image is named after the
  // loader's name or the part of the file name after its last "/". 0 on
  // success; 2 when nothing could be imported, the image left as it was.
  int32_t Import(ZnStringRef file_name, ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream);
  ZnStringRef GetFileName() const { return file_name_; }
  // After the picture changed: the size (unless locked), the animation.
  void ApplyRepGeometry();
  void OpenRep();
  void CloseRep();
  // The pixels at the displayed size (or the given one): straight unless
  // premultiplied ones will do. One lock at a time.
  bool LockBitmap(bool premultiplied_allowed, bool refresh_transform, const uint32_t* size, ZnImageBitmap** r_bitmap);
  void UnlockBitmap();
  // A bitmap the caller owns (freed with ZnImageBitmapDestroy).
  bool LockBitmapCopy(bool premultiplied_allowed, ZnImageBitmap** r_bitmap);
  // The stored bytes of an encoded picture, else the pixels as PNG.
  bool GetCompressedData(ZnDataRef* r_data);
  uint32_t GetCompression() const;
  // The size shown: the picture's, else the control's.
  void GetDisplaySize(uint32_t* r_width, uint32_t* r_height);
  double GetDensity();
  // Frame 0 at density 1 as a graphics image the caller releases.
  bool GetFirstFrameImage(ZnGImageRef* r_image);
  // Decodes the current frame at the image's density into the image cache
  // now, so that the first draw finds it there.
  void Prepare();

  // ---- Frames (image_animation.cpp) ------------------------------------------------------

  int16_t GetCurrentFrame() const { return current_frame_; }
  uint32_t GetFrameCount();
  void SetCurrentFrame(int32_t index);
  void AdvanceFrame();
  int16_t GetRepeatCount() const { return repeat_count_; }
  // The "repeatcount" setter: negative plays forever; a running animation
  // restarts.
  void SetRepeatCount(int32_t count);
  // "internal" after the current frame's delay.
  void ScheduleNextFrame();

  // ---- Users -------------------------------------------------------------------------------

  void AddUser(ZnObject* object);
  void NotifyUsers(bool deleting);
  uint32_t CountUsers();

  // ---- View -----------------------------------------------------------------------------------

  uint16_t GetHotSpotX() const { return hot_x_; }
  uint16_t GetHotSpotY() const { return hot_y_; }
  void SetHotSpot(uint16_t x, uint16_t y) {
    hot_x_ = x;
    hot_y_ = y;
  }
  uint16_t GetAngle() const { return angle_; }
  // Reduced to 0..359; the rotated size, the flag and the users follow.
  void SetAngle(int32_t angle);
  uint8_t GetResizeQuality() const { return resize_quality_; }
  void SetResizeQuality(uint8_t quality) { resize_quality_ = quality; }
  bool HasCenterRect() const { return center_rect_.x != kZnImageNoCenterRect; }
  const ZnRectangle& GetCenterRect() const { return center_rect_; }
  // Null clears it.
  void SetCenterRect(const ZnRectangle* rect);
  void Flip(bool horizontally);
  uint8_t GetViewFlags() const { return view_flags_; }
  bool HasTransform() const { return has_transform_ != 0; }
  const ZnGAffineTransform& GetTransform() const { return transform_; }
  // The transform for the angle, the stretch and the flips.
  void RecomputeTransform();
  void RedrawRect(const ZnRectangle& rect);

  // ---- Drawing as another object's picture (image_drawing.cpp) ----------------------------

  // The whole picture at its own size centred on the point, with the
  // image's ink and blend level; the context's ink and opacity come back.
  void DrawCenteredAt(ZnDrawingContext& context, int16_t x, int16_t y, bool hilited);
  // The picture placed in the rectangle by a position code: 1 left, 2 top,
  // 3 right, 4 bottom (centred the other way), 5 top left, 6 top right,
  // 7 bottom left, 8 bottom right, 9 centred, 10 to 12 stretched.
  void DrawInRect(ZnDrawingContext& context, const ZnRectangle& rect, uint32_t position);

  // ---- Cursors (image_cursors.cpp) -----------------------------------------------------------

  // The pixels and hot spot a cursor is made of, as the screen's cursor
  // capabilities allow (a bitmap the caller destroys).
  bool MakeCursorBitmap(ZnImageBitmap** r_bitmap, int16_t* r_hot_x, int16_t* r_hot_y);
  // A platform cursor from the screen, or none.
  ZnCursorRecord* CreateCursor();
  // Replaces the cursor of the primary or the secondary slot; the
  // secondary slot's is the default cursor.
  ZnCursorRecord* MakeCursor(bool primary);

  // ---- The magnifier (image_magnifier.cpp) ------------------------------------------------------

  // Through the "Magnify" stack that the image's stack finds (nothing
  // without one): the stack sized from the image, the area centred on the
  // point (image coordinates) and kept inside it, the tick started.
  void OpenMagnifier(int32_t x, int32_t y);
  void CloseMagnifier(bool close_window);
  // "internal2": a tool without a magnifier closes it, any other redraws
  // the area and ticks again.
  void MagnifierTick();
  // A press (card coordinates) in the 8-pixel band round the magnified area
  // starts dragging the area, which then follows the mouse inside the
  // image until the release.
  bool StartMagnifierDrag(int32_t x, int32_t y);
  bool ContinueMagnifierDrag(int32_t x, int32_t y);
  bool EndMagnifierDrag();

  // ---- Painting (image_painting.cpp) -----------------------------------------------------------

  bool IsEditing() const;
  // The editable picture while the paint tools work on the image, else null.
  ZnEditableImageRep* GetEditableRep() const;
  // Swaps the picture for an editable copy of the pixels shown (a clear
  // bitmap of the image's size without one). False for a file reference.
  bool StartEditing();
  // Stores the edited pixels compressed as the paint compression says.
  void EndEditing();
  // The paint gesture in progress ends; the paint selection is committed.
  void EndPaintDrag();
  void EndPaintToolDrag();
  // After a rotation of the pixels: the new rectangle, the old one redrawn.
  void SetSizeAndInvalidate(const ZnRectangle& rect);
  // The pixel edits that commands make, starting editing when needed;
  // nothing for an image that cannot be edited.
  void SelectAllPixels();
  void FlipSelection(bool horizontally);
  void RotateSelection(int32_t angle);

  // ---- Editing commands (image_editing.cpp) -------------------------------------------------

  // The pixels under the rectangle (card coordinates) become the picture,
  // what lies beyond the old picture transparent; the image moves there.
  // Picture data is left alone. False when nothing was done.
  bool Crop(const ZnRectangle& rect);
  // The selected pixels of an image being edited (all of them without a
  // selection) as PNG, else the stored bytes unchanged, put on the emptied
  // clipboard as an image; false (the clipboard left alone) when there are
  // none or memory runs out.
  bool CopyToClipboard();
  // The same, then the image drawn again.
  bool CopyToClipboardAndRedraw();
  // The source's straight pixels at the size it shows float in the middle
  // of this image (or of its selection) as a pasted selection, editing
  // started when needed; false when this image cannot be edited or the
  // source shows nothing.
  bool PasteBitmap(ZnImage& source);
  void RedrawContent();
  // A fill pattern of the picture through its view transform (a
  // transparent one of the image's size without a picture).
  bool CreatePattern(ZnPattern** r_pattern);

 private:
  bool PaintMouseDown(uint32_t button);
  void DrawMagnifierMarquee(ZnGContextRef context);
  void DropRep();
  void ResizeCentred(uint32_t width, uint32_t height);
  // The representation and transform to draw with: a cached resampled one
  // for a plain stretch at the best quality.
  void GetDrawRep(ZnImageRep** r_rep, bool* r_has_transform, ZnGAffineTransform* r_transform);
  void DrawContent(ZnDrawingContext& context, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                   int16_t dy, uint16_t dw, uint16_t dh);
  void DrawPlaceholder(ZnDrawingContext& context, const ZnRectangle& rect);
  // What follows the control record; the stash is the extension block's.
  int32_t LoadPicture(ZnIOHandle* handle, uint32_t version, ZnImageLoadStash* stash);

  ZnImageRep* rep_ = nullptr;
  ZnImageRep* resized_rep_ = nullptr;
  ZnImageRep* locked_from_rep_ = nullptr;
  uint32_t locked_index_ = 0;
  ZnGImageRef locked_image_ = nullptr;
  ZnImageBitmap* locked_bitmap_ = nullptr;
  uint32_t rep_open_count_ = 0;
  uint8_t has_transform_ = 0;
  ZnGAffineTransform transform_ = {1, 0, 0, 1, 0, 0};
  ZnRectangle center_rect_ = {kZnImageNoCenterRect, 0, 0xFFFF, 0xFFFF};
  uint8_t view_flags_ = 0;
  struct UserNode;
  UserNode* users_ = nullptr;
  uint16_t hot_x_ = 1;
  uint16_t hot_y_ = 1;
  uint16_t angle_ = 0;
  int16_t current_frame_ = 0;
  int16_t repeat_count_ = 0;
  int16_t repeat_counter_ = 0;
  uint8_t resize_quality_ = kZnImageResizeNormal;
  ZnStringRef file_name_ = nullptr;
  bool frame_pending_ = false;
  // The object's own colours and patterns while a save writes the palette
  // in their place, and what a load read of them.
  const ZnObjectRecord* save_stash_ = nullptr;
  ZnImageLoadStash* load_stash_ = nullptr;
};

// Storage compression: the bitmap as run-length data (when it has no
// partial alpha and the paint compression is "rle"), else GIF, JPEG or PNG
// bytes as the paint compression says.
bool ZnImageCompressBitmap(const ZnImageBitmap* bitmap, bool dither, ZnImageCompressed** r_record);
// Opens a reference written by a script: a "file:" or "binfile:" prefix is
// dropped, a URL is fetched, a relative path is looked for beside the
// stack and then in the current folder.
bool ZnImageOpenReference(ZnStringRef reference, ZnObject* stack, ZnImageRep** r_rep);
// A path for the stack of an object: an absolute path as it is, another
// beside the stack's file and then relative to the current folder.
bool ZnImageRepCreateForObject(ZnStringRef path, ZnObject* stack, ZnImageRep** r_rep);

// The fill patterns that objects and paint settings make from images they
// name by id, one per image, counted. Main thread.
class ZnImageUseList {
 public:
  // The pattern of the image with that id as seen from the object (made
  // when its count is 0), its count raised; null when there is no such
  // image or no pattern could be made.
  static ZnPattern* AcquireById(uint32_t id, ZnObject* context_object);
  // Lowers the count of the entry holding the pattern (dropping it at 0)
  // and clears the holder; nothing for a null pattern.
  static void Release(ZnPattern** x_holder);
  // Entries (for tests).
  static uint32_t Count();
  // Drops every entry and its pattern (the object model's shutdown).
  static void Clear();
};

// What the screen's cursors can show: the largest side, partial alpha,
// colours, and for colourless ones plain black and white rather than the
// picture's two best colours. The screen sets them; 32 pixels at start.
struct ZnImageCursorCapabilities {
  uint32_t largest_size;
  bool partial_alpha;
  bool colors;
  bool plain_black_and_white;
};
extern ZnImageCursorCapabilities Znimagecursorcapabilities;

// The image shown magnified, if any, and the part of it shown (image
// coordinates).
ZnImage* ZnImageGetMagnified();
ZnRectangle ZnImageGetMagnifiedArea();
// What the magnifier shows: the card's drawing of the magnified area,
// each pixel made a square of the magnifying factor (a bitmap the caller
// destroys; false when nothing is magnified), drawn at the rectangle's
// top left.
bool ZnImageRenderMagnified(ZnImageBitmap** r_bitmap);
void ZnImageDrawMagnified(ZnDrawingContext& context, const ZnRectangle& rect);
// The magnifier's mouse (points in its own coordinates) goes to the
// magnified image's paint tool; false while no image is magnified. A move
// is always taken then: the point it shows becomes the tool's point.
bool ZnImageMagnifierMouseMove(int32_t x, int32_t y);
bool ZnImageMagnifierMouseDown(uint32_t button);
bool ZnImageMagnifierMouseUp(uint32_t button);
bool ZnImageMagnifierMouseDoubleDown(uint32_t button);
bool ZnImageMagnifierMouseDoubleUp(uint32_t button);

// What the screen asks for by id (through the engine core's hooks): the
// image with that id among the loaded stacks, the platform cursor an image
// makes and the fill pattern it makes (one reference for the caller); each
// null for none.
ZnObjectBase* ZnImageFindLoadedById(uint32_t id);
// The cursor of the primary slot (the "cursor" property's image cursor), or
// none.
ZnCursorRecord* ZnImageGetPrimaryCursor();
ZnCursorRecord* ZnImageCreateCursorOf(ZnObjectBase* image);
ZnPattern* ZnImageCreatePatternOf(ZnObjectBase* image);
// The image's pixels at the size it shows (premultiplied ones will do), for
// packing by the screen; false when it is no image or shows none.
bool ZnImageLockBitmapOf(ZnObjectBase* image, ZnImageBitmap** r_bitmap);
void ZnImageUnlockBitmapOf(ZnObjectBase* image);

// Registers the image class for stack files and clipboard blobs.
void ZnImagesRegisterClasses();
void ZnImagesUnregisterClasses();
