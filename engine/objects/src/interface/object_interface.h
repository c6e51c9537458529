// The object model's side of the interface operations (see
// script/object_interface.h): the texts of buttons and fields, counts,
// card marks, relayering and geometry, over the stacks, cards and groups.
#pragma once

#include "script/object_interface.h"

// Adapts script operations to the object model: callers pass plain object pointers, and the bodies
// in text_and_tools.cpp narrow them with From, which yields null for an unsuitable object. The
// class declares no data of its own; those bodies work on the engine's globals and on the objects
// passed in. Answers come back through the r_ pointers, while the return value carries success or
// an error code.
class ZnObjectsInterface : public ZnObjectInterface {
 public:
  bool CopyText(ZnObjectBase* object, uint32_t part, ZnStringRef* r_text) override;
  bool TakesText(ZnObjectBase* object) override;
  ZnObjectBase* ClickedField() override;
  ZnObjectBase* FieldUnderMouse() override;
  bool DescribeFieldAt(ZnObjectBase* field, int32_t x, int32_t y, uint32_t what, ZnStringRef* r_text) override;
  bool FieldReference(ZnObjectBase* field, bool card_form, ZnStringRef* r_text) override;
  bool CopySelectedLoc(ZnObjectBase* field, ZnStringRef* r_loc) override;
  ZnObjectBase* ControlUnderMouse() override;
  uint32_t NumberOf(ZnObjectBase* object) override;
  // Hands back whatever Znmenuobject currently refers to, which can be null.
  ZnObjectBase* MenuObject() override;
  bool CanModifyDefaultStack() override;
  bool ImportEps(ZnStringRef path, const uint8_t* bytes, uint32_t size) override;
  // A null object stands for the default stack, and a stack for its current card; if that leaves
  // no card object the result is 0, while an object of another kind gives 527. Families above
  // 65535 are looked up as 0, so 65536 becomes 0. A failed lookup drops its error and still
  // returns 0, so callers must test *r_button for null.
  uint16_t HilitedButtonOfFamily(ZnObjectBase* object, bool background, uint32_t family,
                                 ZnStringRef* r_button) override;
  // Forwards the position unchanged; when the object does not narrow to a ZnObject nothing happens
  // and nothing is reported.
  void EditScript(ZnObjectBase* object, ZnValueRef position) override;
  ZnObjectBase* FindImageByName(ZnObjectBase* object, ZnNameRef name) override;
  // Returns false and leaves the three results untouched when there is no object or no font
  // handle. The handle is a counted copy, released before returning.
  bool MeasureText(ZnObjectBase* object, ZnStringRef text, int32_t* r_width, int32_t* r_ascent,
                   int32_t* r_descent) override;
  bool LoadFontFile(ZnStringRef path, bool globally) override;
  bool UnloadFontFile(ZnStringRef path) override;
  // Reverses the font list in place by swapping from both ends: of three paths, 0 and 2 change
  // places and 1 stays. Zero or one path needs no swap.
  bool ListFontFiles(uint32_t* r_count, ZnStringRef** r_paths) override;
  bool ReplaceText(ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end, ZnStringRef text) override;
  bool KeepsLines(ZnObjectBase* object) override;
  bool CopyLines(ZnObjectBase* object, uint32_t part, uint32_t first, uint32_t last, ZnStringRef* r_text) override;
  uint32_t CountSortableLines(ZnObjectBase* field, uint32_t part) override;
  bool ReorderLines(ZnObjectBase* field, uint32_t part, const uint32_t* order, uint32_t count) override;
  // A button's chosen menu item.
  bool CopySelectedChunk(ZnObjectBase* object, uint32_t part, ZnStringRef* r_chunk) override;
  bool CopySelectedLine(ZnObjectBase* object, uint32_t part, ZnStringRef* r_line) override;
  bool CopySelectedText(ZnObjectBase* object, uint32_t part, ZnStringRef* r_text) override;
  uint32_t CountObjects(ZnObjectBase* object, uint32_t type, uint32_t layer) override;
  bool SetCardMark(ZnObjectBase* card, bool mark) override;
  bool MarkCardsWhere(ZnExecContext& context, ZnObjectBase* stack, ZnExpression* condition, bool mark) override;
  uint16_t Relayer(ZnObjectBase* object, uint32_t part, uint32_t relation, ZnObjectBase* target,
                   uint32_t target_part) override;
  ZnObjectBase* ControlAtLayer(ZnObjectBase* object, uint32_t part, uint32_t layer) override;
  void GetRect(ZnObjectBase* object, int32_t* r_left, int32_t* r_top, int32_t* r_width, int32_t* r_height) override;
  bool IsWithin(ZnObjectBase* object, int32_t x, int32_t y) override;
  bool Intersects(ZnObjectBase* object, ZnObjectBase* other, uint32_t threshold) override;
  ZnObjectBase* ControlAtPoint(int32_t x, int32_t y) override;
  uint32_t LayerOf(ZnObjectBase* control) override;
  ZnObjectBase* TopStack() override;
  ZnObjectBase* OpenStackAt(uint32_t index) override;
  ZnObjectBase* FindImageById(ZnObjectBase* object, uint32_t id) override;
  // The pixel commands (image_commands.cpp).
  bool ImageShowsFile(ZnObjectBase* image) override;
  ZnObjectBase* EditedImage() override;
  void FlipImage(ZnObjectBase* image, bool horizontal) override;
  void RotateImage(ZnObjectBase* image, uint32_t angle) override;
  void CropImage(ZnObjectBase* image, const ZnRectangle& rectangle) override;
  bool MakeImageCursor(ZnObjectBase* object, uint32_t id, bool primary) override;
  void PrepareImage(ZnObjectBase* image) override;
  void PrepareImageFile(ZnStringRef path) override;
  uint64_t GetImageCacheLimit() override;
  void SetImageCacheLimit(uint64_t limit) override;
  uint64_t GetImageCacheUsage() override;
  void FlipSelection(ZnObjectBase* image, bool horizontal) override;
  void RotateSelection(ZnObjectBase* image, uint32_t angle) override;
};
