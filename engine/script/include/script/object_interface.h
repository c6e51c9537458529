// What the interface operations of the script library and the runtime ask
// of the engine's objects beyond finding them: the text of the objects that
// hold one (buttons and fields), counting the objects of a stack, card or
// group, the marks of cards, relayering controls and the geometry of
// objects. The object model installs its side at its start-up
// (ZnScriptSetObjectInterface); without one no object holds a text, counts
// anything or moves.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

class ZnExpression;
class ZnObjectBase;

// Relayer relations.
enum : uint32_t {
  kZnRelayerBefore = 1,
  kZnRelayerAfter = 2,
  kZnRelayerFront = 3,
  kZnRelayerBack = 4,
};

// What DescribeFieldAt reports of a point of a field.
enum : uint32_t {
  kZnFieldPointChar = 0,
  kZnFieldPointText = 1,
  kZnFieldPointCharChunk = 2,
  kZnFieldPointChunk = 3,
  kZnFieldPointLine = 4,
};

class ZnObjectInterface {
 public:
  virtual ~ZnObjectInterface() = default;

  // ---- Text containers -------------------------------------------------------

  // The object's text (a new reference); false with nothing pending when the
  // object holds no text.
  virtual bool CopyText(ZnObjectBase* object, uint32_t part, ZnStringRef* r_text) = 0;
  // Whether the object takes a text put into it.
  virtual bool TakesText(ZnObjectBase* object) = 0;
  // Replaces the code units [start, end) of the object's text (clamped);
  // false (error pending) when memory runs out.
  virtual bool ReplaceText(ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end, ZnStringRef text) = 0;
  // Whether the object keeps its text as lines (a field's paragraphs), and
  // lines first..last (1-based) of its text joined by line feeds, straight
  // from them; false (nothing pending) when memory runs out.
  virtual bool KeepsLines(ZnObjectBase*) { return false; }
  virtual bool CopyLines(ZnObjectBase*, uint32_t, uint32_t, uint32_t, ZnStringRef*) { return false; }
  // The lines of a field that a sort reorders (an empty last line stays
  // last), and the reordering: line i of the result is line order[i] + 1.
  virtual uint32_t CountSortableLines(ZnObjectBase*, uint32_t) { return 0; }
  virtual bool ReorderLines(ZnObjectBase*, uint32_t, const uint32_t*, uint32_t) { return false; }
  // The chosen item of an object with a menu ("char 4 to 5 of button 2",
  // "line 2 of button 2" and the item's text; new references): false with
  // nothing pending when the object has none to give.
  virtual bool CopySelectedChunk(ZnObjectBase*, uint32_t, ZnStringRef*) { return false; }
  virtual bool CopySelectedLine(ZnObjectBase*, uint32_t, ZnStringRef*) { return false; }
  virtual bool CopySelectedText(ZnObjectBase*, uint32_t, ZnStringRef*) { return false; }
  // "x,y" of the start of a field's selection; false for no field or no selection.
  virtual bool CopySelectedLoc(ZnObjectBase*, ZnStringRef*) { return false; }

  // ---- Counting -----------------------------------------------------------------

  // The number of objects of the type (41 substacks, 45 backgrounds, 46
  // cards, 47 marked cards, 48 groups, 49 controls, 50... one kind) in a
  // stack, on a card or in a group (which does not count itself); 0 for any
  // other object.
  virtual uint32_t CountObjects(ZnObjectBase* object, uint32_t type, uint32_t layer) = 0;

  // ---- Cards -----------------------------------------------------------------------

  // True when the object is a card; sets its mark.
  virtual bool SetCardMark(ZnObjectBase* card, bool mark) = 0;
  // Every card of the stack, or (with a condition) those for which it is
  // true, each made the current card while it is evaluated (error 298
  // when it does not evaluate as a boolean); false with the status failed.
  virtual bool MarkCardsWhere(ZnExecContext& context, ZnObjectBase* stack, ZnExpression* condition, bool mark) = 0;

  // ---- Layers and geometry ------------------------------------------------------------

  // Moves the control (seen on the card of its part) before or after the
  // target control, or to the front or back of the target card or group
  // (nullptr: its own owner); the error number, 0 when it moved.
  virtual uint16_t Relayer(ZnObjectBase* object, uint32_t part, uint32_t relation, ZnObjectBase* target,
                           uint32_t target_part) = 0;
  // The control at that layer (1 at the back) on the card of the object's
  // part, or null.
  virtual ZnObjectBase* ControlAtLayer(ZnObjectBase* object, uint32_t part, uint32_t layer) = 0;
  // The object's rectangle in its card's coordinates (a stack's or card's in
  // its window's) as left, top, width, height.
  virtual void GetRect(ZnObjectBase* object, int32_t* r_left, int32_t* r_top, int32_t* r_width,
                       int32_t* r_height) = 0;
  // Whether the point lies within the object.
  virtual bool IsWithin(ZnObjectBase* object, int32_t x, int32_t y) = 0;
  // Whether the two objects, whose bounds meet, overlap where both are at
  // least as opaque as the threshold (1 to 255): their shapes decide.
  virtual bool Intersects(ZnObjectBase* object, ZnObjectBase* other, uint32_t threshold) = 0;
  // The control at the point on the default stack's current card (the
  // frontmost), or null.
  virtual ZnObjectBase* ControlAtPoint(int32_t x, int32_t y) = 0;
  // The layer of a control (1 at the back of its owner).
  virtual uint32_t LayerOf(ZnObjectBase* control) = 0;
  // The topmost open stack, or the n-th open stack (from 1), or null.
  virtual ZnObjectBase* TopStack() = 0;
  virtual ZnObjectBase* OpenStackAt(uint32_t index) = 0;

  // ---- Images ---------------------------------------------------------------------------

  // The image with that id as the object sees it (the stacks of its
  // behaviors first, then its own stack), or null.
  virtual ZnObjectBase* FindImageById(ZnObjectBase*, uint32_t) { return nullptr; }
  // The image with that name as the object sees it, or null.
  virtual ZnObjectBase* FindImageByName(ZnObjectBase*, ZnNameRef) { return nullptr; }
  // Whether the image shows a file (its pixels are not its own to change).
  virtual bool ImageShowsFile(ZnObjectBase*) { return false; }
  // The image being edited with a paint tool, or null.
  virtual ZnObjectBase* EditedImage() { return nullptr; }
  // The pixel commands: a whole image flipped (a file's only in its view)
  // or turned by 1 to 359 degrees anticlockwise, the image cropped to a
  // card rectangle, and the paint selection (the whole picture without
  // one) of an image being edited flipped or turned. The paint tool and
  // the images being edited are as they were after the whole-image forms.
  virtual void FlipImage(ZnObjectBase*, bool) {}
  virtual void RotateImage(ZnObjectBase*, uint32_t) {}
  virtual void CropImage(ZnObjectBase*, const ZnRectangle&) {}
  virtual void FlipSelection(ZnObjectBase*, bool) {}
  virtual void RotateSelection(ZnObjectBase*, uint32_t) {}
  // "prepare": the image's picture decoded now, so that its first draw is
  // fast; the picture of a file (an absolute path) fetched into the image
  // cache and decoded once. A file that is no picture gives nothing.
  // The cursor made from the image with that id as the object sees it, for
  // the "cursor" property (primary) or as the default cursor (the
  // "defaultcursor" property, which it then is); false when there is no
  // such image or no cursor came.
  virtual bool MakeImageCursor(ZnObjectBase*, uint32_t, bool) { return false; }
  virtual void PrepareImage(ZnObjectBase*) {}
  virtual void PrepareImageFile(ZnStringRef) {}
  // The image cache's byte limit (setting it only stores it) and the bytes
  // of decoded frames it holds.
  virtual uint64_t GetImageCacheLimit() { return 0; }
  virtual void SetImageCacheLimit(uint64_t) {}
  virtual uint64_t GetImageCacheUsage() { return 0; }

  // The open field of the last mouse click and the open field under the
  // mouse on the mouse stack's current card; null when there is none.
  virtual ZnObjectBase* ClickedField() { return nullptr; }
  virtual ZnObjectBase* FieldUnderMouse() { return nullptr; }
  // What lies in the field at a card point (kZnFieldPoint*): the character
  // or word there, its chunk description, or its line's; false for an
  // object that is not a field, the empty text where the point hits no
  // text.
  virtual bool DescribeFieldAt(ZnObjectBase*, int32_t, int32_t, uint32_t, ZnStringRef*) { return false; }
  // "field N", or "card field N" with card_form for a field placed on a
  // card of a stack with HyperCard addressing; false for no field.
  virtual bool FieldReference(ZnObjectBase*, bool, ZnStringRef*) { return false; }
  // The control the mouse is over; the image that holds the paint
  // selection (null while no image keeps one); an object's number.
  virtual ZnObjectBase* ControlUnderMouse() { return nullptr; }
  virtual ZnObjectBase* SelectedImage() { return nullptr; }
  virtual uint32_t NumberOf(ZnObjectBase*) { return 0; }
  // The hilited button of a family of card or background buttons on a card
  // ("card button 2", "bkgnd button 1" or empty): the card itself, a
  // stack's current card, or (null) the default stack's current card; null
  // text when there is no card to ask. The error number: 527 for an object
  // that is neither a stack nor a card, else 0.
  virtual uint16_t HilitedButtonOfFamily(ZnObjectBase*, bool, uint32_t, ZnStringRef* r_button) {
    *r_button = nullptr;
    return 0;
  }
  // Whether the default stack may be changed (there is one and it is not
  // cantModify), and a new EPS object on its current card made from the
  // file's bytes and named after its path: false when the bytes are no
  // EPS document or there is no card.
  virtual bool CanModifyDefaultStack() { return false; }
  virtual bool ImportEps(ZnStringRef, const uint8_t*, uint32_t) { return false; }
  // Asks the development tools to edit the object's script ("editScript" to
  // its card, with the position when one is given).
  virtual void EditScript(ZnObjectBase*, ZnValueRef) {}
  // The object whose menu is in use, or null.
  virtual ZnObjectBase* MenuObject() { return nullptr; }

  // ---- Text and fonts ----------------------------------------------------------------

  // The text's width in the object's font, with the font's ascent and
  // descent, in whole pixels; false when the object has no font.
  virtual bool MeasureText(ZnObjectBase*, ZnStringRef, int32_t*, int32_t*, int32_t*) { return false; }
  // A font file loaded (for this program, the scope remembered as asked)
  // or unloaded; false when the screen cannot.
  virtual bool LoadFontFile(ZnStringRef, bool) { return false; }
  virtual bool UnloadFontFile(ZnStringRef) { return false; }
  // The paths of the loaded font files in load order (each retained; the
  // array from ZnMemoryAllocate).
  virtual bool ListFontFiles(uint32_t* r_count, ZnStringRef** r_paths) {
    *r_count = 0;
    *r_paths = nullptr;
    return true;
  }
};

// Installs the interface (the caller keeps it alive); null removes it.
void ZnScriptSetObjectInterface(ZnObjectInterface* objects);
ZnObjectInterface* ZnScriptGetObjectInterface();
