// The base of every engine object: the dispatcher, stacks, cards, groups,
// controls, clips and the styled-text holder. It carries the state they all
// share (identity, name, geometry, flag words, colours and patterns, script,
// text attributes, behavior), the lifecycle (open and close, copy, deferred
// deletion), the name forms, the walk of the object tree, the object's
// script as handlers, the message path that carries every message
// through the front scripts, the object's own script, its behaviors and its
// parents, and the property road with the custom property sets.
//
// The virtual operations follow the fixed order of the object classes;
// each class overrides the ones it refines. Operations whose base behaviour
// belongs to a part of the object model that is not built yet (font handles
// and native layers) are not declared here.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "engine/object_generation.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/object_flags.h"

class ZnCallArguments;
class ZnDeletionPool;
struct ZnTextChunkRef;
struct ZnFont;
class ZnExecContext;
class ZnHandler;
class ZnHandlerList;
class ZnObjectInputStream;
class ZnObjectOutputStream;
class ZnObjectRecord;
class ZnObjectRecordEffects;
class ZnObjectVisitor;
class ZnParameter;
class ZnParentScript;
class ZnParentScriptUse;
class ZnPropertyMessageCall;
struct ZnExecValue;
struct ZnObjectPropertyInfo;
struct ZnPropertySet;
struct ZnPropertyTable;
struct ZnNamedColor;
struct ZnShadowValue;
class ZnDrawingContext;
class ZnNativeLayer;
struct ZnImageBitmap;

// Type numbers (GetType) and the names that go with them (GetTypeName).
enum : uint32_t {
  kZnObjectTypeStack = 41,
  kZnObjectTypeAudioClip = 43,
  kZnObjectTypeVideoClip = 44,
  kZnObjectTypeCard = 46,
  kZnObjectTypeGroup = 48,
  // Any control, in lookups.
  kZnObjectTypeAnyControl = 49,
  kZnObjectTypeButton = 50,
  kZnObjectTypeScrollbar = 52,
  kZnObjectTypePlayer = 53,
  kZnObjectTypeImage = 54,
  kZnObjectTypeGraphic = 55,
  kZnObjectTypeEps = 56,
  kZnObjectTypeMagnifier = 57,
  kZnObjectTypeColorPalette = 58,
  kZnObjectTypeWidget = 59,
  kZnObjectTypeField = 60,
};

// A control of that type is one of the type asked for (49 takes every
// control: groups to fields).
inline bool ZnObjectTypeMatches(uint32_t type, uint32_t wanted) {
  if (wanted == kZnObjectTypeAnyControl) return type >= kZnObjectTypeGroup && type <= kZnObjectTypeField;
  return type == wanted;
}

// The persistent flag word: the base class's bits.
enum : uint32_t {
  kZnObjectFlagTextAttributesSaved = 0x08,
  kZnObjectFlagShowBorder = 0x20,
  kZnObjectFlagOpaque = 0x40,
  kZnObjectFlagShadow = 0x80,
  kZnObjectFlagThreeD = 0x100,
  kZnObjectFlagTextAlign = 0x600,
  kZnObjectFlagVisible = 0x800,
  kZnObjectFlagDisabled = 0x1000,
  kZnObjectFlagTraversalOn = 0x2000,
  kZnObjectFlagLocked = 1u << 27,
  // Visible, threeD, opaque and showBorder.
  kZnObjectDefaultFlags = 0x960,
};

// The transient state word (never saved).
enum : uint32_t {
  kZnObjectStateNoMessages = 1u << 0,
  kZnObjectStateSelected = 1u << 3,
  kZnObjectStateFocused = 1u << 4,
  kZnObjectStateMousePressed = 1u << 5,
  kZnObjectStateEditDrag = 0xf80,
  kZnObjectStatePopupMenuOpen = 1u << 31,
};

// handlerBits: the frequent messages the parsed script handles, and a
// failed parse.
enum : uint8_t {
  kZnHandlerBitIdle = 0x01,
  kZnHandlerBitMouseWithin = 0x02,
  kZnHandlerBitMouseStillDown = 0x04,
  kZnHandlerBitParseFailed = 0x08,
  kZnHandlerBitOpenControl = 0x10,
  kZnHandlerBitPreOpenControl = 0x20,
  kZnHandlerBitResizeControl = 0x40,
  kZnHandlerBitCloseControl = 0x80,
};

// extraFlags, textAttrFlags, watchBits and internalBits.
enum : uint8_t {
  kZnObjectTextFontSet = 0x01,
  kZnObjectTextStyleSet = 0x02,
  kZnObjectTextSizeSet = 0x04,
  kZnObjectTextAttributesSet = 0x07,
  // The text is Unicode; the font came from a Unicode entry of the logical
  // font table (inherited from the parent on loading).
  kZnObjectTextUnicode = 0x40,
  kZnObjectTextUnicodeFont = 0x80,
  kZnObjectWatched = 0x01,
  kZnObjectInIdCache = 0x80,
  kZnObjectInternalKept = 0x01,
  kZnObjectInternalIsBehavior = 0x02,
  kZnObjectInternalDeletionGuard = 0x04,
};

// The name forms (property ids of the root property table).
enum : uint32_t {
  kZnPropertyName = 216,
  kZnPropertyShortName = 217,
  kZnPropertyAbbreviatedName = 218,
  kZnPropertyLongName = 219,
  kZnPropertyId = 220,
  kZnPropertyShortId = 221,
  kZnPropertyAbbreviatedId = 222,
  kZnPropertyLongId = 223,
  kZnPropertyVisible = 272,
  kZnPropertyCustomPropertySet = 362,
};

// Execution errors of objects and the message path.
enum : uint16_t {
  kZnExecErrorRecursion = 2,
  kZnParseErrorScript = 1,
  kZnExecErrorNotDeletable = 347,
  kZnExecErrorHandlerFailedIn = 353,
  kZnExecErrorHandlerFailedAt = 728,
};

// The version of the file format the base needs.
constexpr uint32_t kZnObjectBaseVersion = 2400;

// The text attributes an object sets for itself.
struct ZnObjectTextAttributes {
  ZnNameRef font_name;
  uint16_t style;
  uint16_t size;
};

// An explicit pattern: the image id; the frames belong to the drawing code.
struct ZnObjectPattern {
  uint32_t image_id;
  void* frames;
};

struct ZnObjectShape;

// The colour slots of an object (SetDrawingColor also takes the drawing
// variants 8-14, which resolve to these).
enum : uint32_t {
  kZnColorForeground = 0,
  kZnColorBackground = 1,
  kZnColorHilite = 2,
  kZnColorBorder = 3,
  kZnColorTop = 4,
  kZnColorBottom = 5,
  kZnColorShadow = 6,
  kZnColorFocus = 7,
};

class ZnObject : public ZnObjectBase {
 public:
  // Fields as the table of the object record gives them; the object joins
  // the current deletion pool.
  ZnObject();
  // Clone and copy: the parent is the source's while it lives, else the
  // default stack; name, rect, flags, colours, pattern ids, script, text
  // attributes, appearance and the behavior are copied; id, handlers,
  // running state, font and layer are not. The copy has its own handle and
  // joins the current pool.
  ZnObject(const ZnObject& source);
  ZnObject& operator=(const ZnObject&) = delete;
  // Closes the object while it is open, then lets go of everything it
  // holds in the order the record needs (see object.cpp).
  ~ZnObject() override;

  // The object behind a reference of the engine core (objects only ever
  // hand out ZnObjects).
  static ZnObject* From(ZnObjectBase* object) { return static_cast<ZnObject*>(object); }

  // ---- Virtual operations, in slot order ---------------------------------

  // Slot 1: an object the receiver refers to is going.
  virtual void ForgetObject(ZnObject* object);
  // Slots 2 and 3: 0 and "control" for the base.
  uint32_t GetType() const override;
  virtual const char* GetTypeName() const;
  // Slots 6 to 8: the walk of the tree (object_visitor.h).
  virtual bool Visit(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor);
  virtual bool VisitSelf(ZnObjectVisitor& visitor) = 0;
  virtual bool VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor);
  // Slots 9 to 12: the object's record in stack files and clipboard blobs
  // (object_record_binding.cpp). The base writes and reads the common object
  // record, each class its own record after it; without_id writes 0 for the
  // id (clipboard copies), force_extension asks for the extension block.
  // The extension operations write and read the class's part of the block
  // through the record being saved or loaded. Each answers an io_status.h
  // status.
  virtual int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version);
  virtual int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                                 uint32_t version);
  virtual int32_t Load(ZnIOHandle* handle, uint32_t version);
  virtual int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                 uint32_t length);
  // Slots 13 and 14.
  virtual void Open();
  virtual void Close();
  // Slots 15 to 18: keyboard focus.
  virtual void FocusIn();
  virtual bool FocusNext(uint32_t argument);
  virtual bool FocusPrevious(uint32_t argument);
  virtual void FocusOut();
  // Slots 21 to 28: the mouse. The base forwards to the popup menu it has
  // open; menus wait for the desktop, so without one nothing is handled.
  bool MouseMove(int32_t x, int32_t y) override;
  virtual void MouseFocusChild(ZnObject* control);
  void MouseRelease() override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t flag) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  // Slots 19 and 20: a key went down or up (key_messages.cpp): true when a
  // script handled it. The code is the key's symbol (X11 style for the
  // special keys), the text what the key types (empty for none).
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  // Slot 29: a queued message has come due (pending_delivery.cpp).
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // Slot 30.
  virtual uint16_t GetFocusBorderWidth() const;
  // Slot 53: what the object covers for the pixel test of two objects
  // (object_drawing.h): its rectangle; ReleaseShape lets a mask go.
  virtual void GetShape(ZnObjectShape* r_shape);
  virtual void ReleaseShape(ZnObjectShape& shape);
  // The object drawn alone into a new bitmap of straight pixels that the
  // caller destroys (object_snapshot.cpp): a card's whole content, any
  // other object with its focus border (and its effects when asked), the
  // area cut to the region, mapped onto the size when one is given, at the
  // scale. A closed object is opened for the drawing. Null for a stack or
  // an empty area.
  ZnImageBitmap* Snapshot(const ZnRectangle* region, const ZnPoint* size, float scale, bool with_effects);
  // Slots 31 to 33.
  virtual void SetRectRaw(const ZnRectangle& rect);
  virtual void Select();
  virtual void Deselect();
  // Slots 34 to 37.
  virtual bool Delete();
  virtual void Paste();
  virtual void Undo(void* record);
  virtual void FreeUndo(void* record);
  // Slot 38: before deletion, everything outside the tree lets go of the
  // object; its handle reports it gone from now on.
  virtual void RemoveReferences();
  // Slot 39: the object's stack (a retained handle, or null); the caller
  // releases it.
  ZnObjectHandle* GetStack() override;
  // Slot 40: the handling of a message in this object and, when a
  // passing-from object is given, along the parents (message_path.cpp).
  // Kind 1 message or command, 2 function, 3 getprop, 4 setprop.
  virtual int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from);
  // Whether a message of the kind and name passed along the path from here
  // could make anything happen at this object (a handler of its script, a
  // behavior, a script still to parse, plug-ins, anything its class does
  // with messages): false when it surely goes by untouched, with *r_next
  // the object it goes to next (null at the end of the path). A class that
  // handles messages its own way says so here too.
  virtual bool MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next);
  // True when a message of the kind and name sent to this object now would
  // surely reach no handler, behavior, front or back script, library,
  // plug-in, extension, watcher or debugger anywhere on its path: sending
  // it changes nothing, so it need not be built or sent.
  bool MessageFindsNoHandler(uint8_t kind, ZnNameRef name);
  // The handler of that kind and name that a call site found in the
  // object's own script, handed to the object's next handling so that it
  // is not looked for again; it counts only while no handler list has
  // changed since (Znhandlerlistgeneration).
  struct KnownHandler {
    ZnObject* object;
    ZnNameRef name;
    ZnHandler* handler;
    uint64_t generation;
    uint8_t kind;
  };
  static inline KnownHandler known_handler_;
  static void KnowHandler(ZnObject* object, uint8_t kind, ZnNameRef name, ZnHandler* handler, uint64_t generation) {
    known_handler_ = {object, name, handler, generation, kind};
  }
  // Slot 41.
  virtual void CloseMenu(bool chosen, bool release);
  // Slot 42.
  virtual void Recompute();
  // Slots 4 and 5: the class's property table (its parent the base class's)
  // and a second table searched after it (empty in every class here).
  virtual const ZnPropertyTable* GetPropertyTable() const;
  virtual const ZnPropertyTable* GetModePropertyTable() const;
  // The reader and writer of a control's bitmap effects in the extension
  // block: for a save only when there are effects to write; none for
  // objects that are not controls.
  virtual ZnObjectRecordEffects* RecordEffects(bool /*for_save*/) const { return nullptr; }
  // Slots 56 and 57: a built-in property through its row (property_road.cpp).
  // True when the getter or setter ran and left no failed status; a missing
  // row adds error 348 (361 for a set) to the error list and changes no
  // status. The index name is used by indexed rows (an empty name is none).
  virtual bool GetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                           ZnExecValue& r_value);
  virtual bool SetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                           const ZnExecValue& value);
  // The same for a range of the object's text: the rows of paragraph
  // ranges come first for a chunk of lines alone, those of character ranges
  // otherwise, each kind falling back on the other.
  bool GetTextRangeProperty(ZnExecContext& context, uint32_t part, const ZnTextChunkRef& chunk, uint32_t property,
                            ZnNameRef index, bool effective, ZnExecValue& r_value);
  bool SetTextRangeProperty(ZnExecContext& context, uint32_t part, const ZnTextChunkRef& chunk, uint32_t property,
                            ZnNameRef index, bool effective, const ZnExecValue& value);
  // Slots 58 and 59: a custom property of a set (the empty name for the
  // default set), offered to "getProp" and "setProp" handlers first. The
  // index (a key path) must be null.
  virtual bool GetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, ZnExecValue& r_value);
  virtual bool SetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, const ZnExecValue& value);
  // Slot 60: the rect; the effective one inset by the focus border.
  virtual ZnRectangle GetRectangle(bool effective) const;
  // The rectangle as the screen's moves read and place it (stack
  // coordinates, clamped to the 16-bit range the object keeps).
  ZnRectangle32 GetObjectRect() override;
  void SetObjectRect(const ZnRectangle32& rect) override;
  void ApplyNewRect(const ZnRectangle32& rect, bool redraw_all) override;
  // Slots 61 to 64: the children of containers; a child is added or moved
  // in front of `before` (on top without one).
  virtual void RelayerChild(ZnObject* child, ZnObject* before);
  virtual void RemoveChild(ZnObject* child);
  virtual void AddChild(ZnObject* child, ZnObject* before);
  virtual ZnRectangle MapRect(const ZnRectangle& rect) const;
  // Slot 65: finds the behavior object (object_names.cpp).
  virtual bool ResolveBehavior();
  // Slot 66: unless kept, parks the object in its deletion pool.
  virtual void DeferDelete(bool keep);
  // Slot 67: error 347 (with the long name) when the object cannot go now;
  // strict also asks the class's "cantDelete".
  virtual bool CheckDeletable(ZnExecContext& context, bool strict);
  // Slots 68 and 69.
  virtual bool ImageChanged();
  virtual uint32_t GetVersionNeeded() const;
  // Slots 70 to 119: the property setters that classes refine
  // (properties/). Each reports failure through the context's status; the
  // pixels, colours and patterns take their index (0 to 7) as an argument.
  virtual void SetId(ZnExecContext& context, uint32_t id);
  virtual void SetNameProp(ZnExecContext& context, ZnStringRef name);
  virtual void SetPixelAt(ZnExecContext& context, uint32_t index, const uint32_t* pixel);
  virtual void SetColorAt(ZnExecContext& context, uint32_t index, const ZnNamedColor& color);
  virtual void SetPatternAt(ZnExecContext& context, uint32_t index, const uint32_t* pattern);
  virtual void SetTextHeight(ZnExecContext& context, const uint32_t* height);
  virtual void SetTextFont(ZnExecContext& context, ZnStringRef font);
  virtual void SetTextSize(ZnExecContext& context, const uint32_t* size);
  virtual void SetTextStyle(ZnExecContext& context, uint16_t style);
  virtual void SetShowBorder(ZnExecContext& context, bool on);
  virtual void SetShowFocusBorder(ZnExecContext& context, bool on);
  virtual void SetPenWidth(ZnExecContext& context, uint32_t width);
  virtual void SetOpaque(ZnExecContext& context, bool on);
  virtual void SetShadow(ZnExecContext& context, const ZnShadowValue& shadow);
  virtual void SetThreeD(ZnExecContext& context, bool on);
  virtual void SetVisible(ZnExecContext& context, uint32_t part, bool on);
  virtual void SetInvisible(ZnExecContext& context, uint32_t part, bool on);
  virtual void SetEnabled(ZnExecContext& context, uint32_t part, bool on);
  virtual void SetDisabled(ZnExecContext& context, uint32_t part, bool on);
  virtual void SetInk(ZnExecContext& context, uint32_t ink);
  virtual void SetCantSelect(ZnExecContext& context, bool on);
  virtual void SetBlendLevel(ZnExecContext& context, uint32_t level);
  virtual void SetWidth(ZnExecContext& context, uint32_t width);
  virtual void SetEffectiveWidth(ZnExecContext& context, uint32_t width);
  virtual void SetHeight(ZnExecContext& context, uint32_t height);
  virtual void SetEffectiveHeight(ZnExecContext& context, uint32_t height);
  virtual void SetRectangle(ZnExecContext& context, const ZnRectangle& rect);
  virtual void SetEffectiveRectangle(ZnExecContext& context, const ZnRectangle& rect);
  virtual void SetTheme(ZnExecContext& context, uint32_t theme);
  // Slots 120 and 121.
  virtual uint32_t GetTheme() const;
  virtual uint32_t GetThemeControlType() const;

  // ---- The engine core's operations ---------------------------------------

  ZnObjectBase* GetCard(uint32_t id) override;
  // Engine-originated sends: change-target set, send and force clear.
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;
  int32_t SendMessageWithValues(ZnNameRef name, ZnValueRef first, ZnValueRef second) override;
  int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) override;

  // ---- The property road (property_road.cpp) ---------------------------------------

  // The row of the class's tables for the property and form, or null.
  const ZnObjectPropertyInfo* FindPropertyRow(uint32_t property, bool effective, bool has_index) const;
  // The getProp and setProp messages behind slots 58 and 59: a message
  // status (1 handled, 8 passed, 10 not handled, 0 error). A handled getProp
  // leaves the handler's result in r_value.
  int32_t SendGetPropMessage(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name, ZnExecValue& r_value);
  int32_t SendSetPropMessage(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name, ZnValueRef value);
  // Typed access for the engine's own code, whole-object rows without index.
  // A get converts what the row delivers; a failed set sets status 0.
  // References delivered belong to the caller.
  bool GetPropertyAsBool(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, bool* r_value);
  bool SetPropertyFromBool(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, bool value);
  bool GetPropertyAsInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, int32_t* r_value);
  bool SetPropertyFromInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, int32_t value);
  bool GetPropertyAsUInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, uint32_t* r_value);
  bool SetPropertyFromUInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, uint32_t value);
  bool GetPropertyAsReal(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, double* r_value);
  bool GetPropertyAsNumber(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                           ZnNumberRef* r_value);
  bool GetPropertyAsString(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                           ZnStringRef* r_value);
  bool SetPropertyFromValue(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                            ZnStringRef value);
  bool GetPropertyAsArray(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                          ZnArrayRef* r_value);
  bool GetPropertyAsValue(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                          ZnValueRef* r_value);
  bool SetPropertyFromAny(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, ZnValueRef value);
  bool SetPropertyFromData(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, ZnDataRef value);
  bool GetPropertyAsPoint(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, ZnPoint* r_value);
  bool SetPropertyFromPoint(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, ZnPoint value);
  // Sets a whole-object property in a context of its own: true unless that
  // left a failed status.
  bool TrySetProperty(uint32_t property, ZnValueRef value);

  // ---- Custom property sets (object_property_sets.cpp) --------------------------------

  // The list of sets (the first is the current one), or null.
  ZnPropertySet* GetPropertySets() const { return property_sets_; }
  ZnNameRef GetCurrentPropertySetName() const;
  // The current set for an empty name with use_current, else the set of
  // that name (compared without case); null when there is none.
  ZnPropertySet* FindPropertySet(ZnNameRef name, bool use_current) const;
  // As FindPropertySet, but makes the list (with its default set) when
  // there is none, and a missing set as the second one; false when memory
  // runs out.
  bool EnsurePropertySet(ZnNameRef name, bool use_current, ZnPropertySet** r_set);
  bool CopyPropertySets(ZnPropertySet** r_list) const;
  void DeletePropertySets();
  // The object takes the list in place of its sets.
  void ReplacePropertySets(ZnPropertySet* list);
  // The records of the sets that follow the object's own record in a file.
  int32_t SavePropertySets(ZnIOHandle* handle, uint32_t version) const;
  int32_t LoadPropertySets(ZnIOHandle* handle, uint32_t version);

  // ---- Property operations (properties/) ----------------------------------------------
  // The getters and setters of the root table that are not virtual slots.
  // Each takes the context first, then the part or index where its row hands
  // one over, then the value; failures set the status (and raise the errors
  // the properties give).

  // Identity, naming and script properties (identity_properties.cpp).
  void SetAltId(ZnExecContext& context, uint32_t alt_id);
  void GetLayer(ZnExecContext& context, uint32_t part, uint32_t* r_layer);
  void SetLayer(ZnExecContext& context, uint32_t part, uint32_t layer);
  void GetNumber(ZnExecContext& context, uint32_t part, uint32_t* r_number);
  // Form 216 to 219 of the owner's name; empty without a live parent.
  void GetOwnerName(ZnExecContext& context, uint32_t part, uint32_t form, ZnStringRef* r_name);
  void GetBehavior(ZnExecContext& context, ZnStringRef* r_behavior);
  void SetBehavior(ZnExecContext& context, ZnStringRef behavior);
  void GetScript(ZnExecContext& context, ZnStringRef* r_script);
  void SetScript(ZnExecContext& context, ZnStringRef script);
  void GetScriptStatus(ZnExecContext& context, uint32_t* r_status);
  void GetAvailableHandlers(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_lines);
  void GetEffectiveAvailableHandlers(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_lines);
  void GetAvailableVariables(ZnExecContext& context, ZnNameRef index, ZnStringRef* r_variables);

  // Appearance properties (appearance_properties.cpp).
  void GetColorAt(ZnExecContext& context, uint32_t index, bool effective, ZnNamedColor* r_color);
  void GetColors(ZnExecContext& context, bool effective, ZnStringRef* r_colors);
  void SetColors(ZnExecContext& context, ZnStringRef colors);
  // The text a colour was given as (not retained), or null.
  ZnStringRef GetColorName(uint32_t index) const;
  void GetPixelAt(ZnExecContext& context, uint32_t index, bool effective, uint32_t* r_pixel);
  void GetPatternAt(ZnExecContext& context, uint32_t index, bool effective, uint32_t** x_pattern);
  void GetPatterns(ZnExecContext& context, bool effective, ZnStringRef* r_patterns);
  void SetPatterns(ZnExecContext& context, ZnStringRef patterns);
  void GetShadow(ZnExecContext& context, ZnShadowValue* r_shadow);
  void SetShadowOffset(ZnExecContext& context, int32_t offset);
  void SetTraversalOn(ZnExecContext& context, bool on);
  void GetThemeProperty(ZnExecContext& context, bool effective, uint32_t* r_theme);
  void GetThemeClass(ZnExecContext& context, bool effective, uint32_t* r_theme_class);
  void SetThemeClass(ZnExecContext& context, uint32_t theme_class);
  // The effective colour of an index: the object's own, else its parents',
  // else the default of the index.
  bool GetEffectiveColor(uint32_t index, ZnColor* r_color) const;
  // The nearest object along the parents that sets a colour or a pattern
  // for the index decides: true with the image id of its pattern and that
  // object, false when it sets a colour or none does.
  bool FindEffectivePattern(uint32_t index, uint32_t* r_image_id, const ZnObject** r_owner) const;
  // The nearest theme along the parents (1 native when none sets one).
  uint32_t GetEffectiveTheme() const;

  // Text attribute properties (text_properties.cpp).
  void GetTextFont(ZnExecContext& context, bool effective, ZnStringRef* r_font);
  void GetTextSize(ZnExecContext& context, bool effective, uint32_t** x_size);
  void GetTextStyle(ZnExecContext& context, bool effective, uint16_t* r_style);
  void GetTextStyleIndexed(ZnExecContext& context, ZnNameRef index, bool* r_on);
  void SetTextStyleIndexed(ZnExecContext& context, ZnNameRef index, bool on);
  void GetTextHeight(ZnExecContext& context, bool effective, uint32_t** x_height);
  void SetTextAlign(ZnExecContext& context, const uint32_t* align);
  // Per mask bit (1 font, 2 style, 4 size) sets the attribute, or clears it
  // for a zero value or an empty name.
  bool SetFontAttributes(uint32_t mask, ZnNameRef font, uint16_t style, uint16_t size);

  // Geometry properties (geometry_properties.cpp).
  void SetLockLoc(ZnExecContext& context, bool on);
  // Applies a rectangle given in the plain or the effective form.
  void ApplyRectProperty(ZnExecContext& context, bool effective, const ZnRectangle& rect);

  // Custom property sets and property arrays as properties
  // (custom_properties.cpp, properties_array.cpp).
  void GetCustomPropertySet(ZnExecContext& context, ZnStringRef* r_name);
  void SetCustomPropertySet(ZnExecContext& context, ZnStringRef name);
  void GetCustomPropertySets(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_names);
  void SetCustomPropertySets(ZnExecContext& context, uint32_t count, const ZnStringRef* names);
  void GetCustomKeys(ZnExecContext& context, ZnNameRef index, ZnStringRef* r_keys);
  void SetCustomKeys(ZnExecContext& context, ZnNameRef index, ZnStringRef keys);
  void GetCustomProperties(ZnExecContext& context, ZnNameRef index, ZnValueRef* r_values);
  void SetCustomProperties(ZnExecContext& context, ZnNameRef index, ZnValueRef values);
  void GetPropertiesArray(ZnExecContext& context, uint32_t part, bool effective, ZnArrayRef* r_array);
  void SetPropertiesArray(ZnExecContext& context, uint32_t part, ZnArrayRef array);

  // An open control is drawn again (there is no drawing code yet, so
  // nothing happens).
  void RedrawIfOpenControl();

  // ---- Flag words ------------------------------------------------------------

  // Set or clear bits; the Change forms answer whether a bit changed.
  bool ChangeFlags(bool set, uint32_t bits);
  void SetFlagBits(bool set, uint32_t bits) { ChangeFlags(set, bits); }
  bool ChangeStateBits(bool set, uint32_t bits);
  void SetStateBits(bool set, uint32_t bits) { ChangeStateBits(set, bits); }
  bool ChangeExtraFlags(bool set, uint8_t bits);
  void SetExtraFlagBits(bool set, uint8_t bits) { ChangeExtraFlags(set, bits); }
  // Off sets state bit 0 (the object takes no messages); on clears it.
  void SetReceivesMessages(bool on) { SetStateBits(!on, kZnObjectStateNoMessages); }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetState() const { return state_; }
  uint8_t GetExtraFlags() const { return extra_flags_; }
  bool IsDisabled() const { return (flags_ & kZnObjectFlagDisabled) != 0; }

  // ---- Fields ------------------------------------------------------------------

  uint32_t GetId() const { return id_; }
  // A cached object leaves its stack's id cache under the old id and comes
  // back under the new one.
  void SetId(uint32_t id);
  // The owner while it exists, else null.
  ZnObject* GetParent() const { return From(parent_.Get()); }
  void SetParent(ZnObject* parent) {
    if (parent_.Get() == parent) return;
    parent_.Set(parent);
    ZnObjectsRearranged();
  }
  const ZnRectangle& GetRect() const { return rect_; }
  // SetRectRaw, then the native layer hears of it (layers wait for the
  // drawing code).
  void SetRect(const ZnRectangle& rect) {
    SetRectRaw(rect);
    NotifyLayerRectChanged();
  }
  ZnStringRef GetScript() const { return script_; }
  // Replaces the script text without parsing it.
  void SetScriptText(ZnStringRef text);
  // The parsed script, none until parsed.
  ZnHandlerList* GetHandlerList() const { return handlers_; }
  uint8_t GetHandlerBits() const { return handler_bits_; }
  uint32_t GetRunningHandlers() const { return running_handlers_; }
  void RaiseRunningHandlers() { running_handlers_ += 1; }
  void LowerRunningHandlers() {
    if (running_handlers_ > 0) running_handlers_ -= 1;
  }
  int32_t GetOpenCount() const { return open_count_; }
  bool IsOpen() const { return open_count_ > 0; }
  uint8_t GetBorderWidth() const { return border_width_; }
  // Stores the border width as it is (no redraw).
  void SetBorderWidthRaw(uint8_t width) { border_width_ = width; }
  int8_t GetShadowOffset() const { return shadow_offset_; }
  uint8_t GetInk() const { return ink_; }
  // Stores the ink as it is (no redraw), as records are read.
  void SetInkRaw(uint8_t ink) { ink_ = ink; }
  uint8_t GetOpacity() const { return opacity_; }
  uint16_t GetAltId() const { return alt_id_; }
  // Whether the alternate id is the id; 0 is no alternate id and names nothing.
  bool HasAltId(uint32_t id) const { return alt_id_ != 0 && alt_id_ == id; }
  void SetAltIdRaw(uint16_t id) { alt_id_ = id; }
  uint16_t GetTextHeight() const { return text_height_; }
  uint8_t GetTextAttributeFlags() const { return text_attr_flags_; }
  const ZnObjectTextAttributes* GetTextAttributes() const { return text_attrs_; }
  // Sets the text font, style and size the object chooses for itself.
  bool SetTextAttributes(ZnNameRef font_name, uint16_t style, uint16_t size, uint8_t which);
  void SetTextAttributeFlagBits(bool set, uint8_t bits);
  ZnStringRef GetTooltip() const { return tooltip_; }
  // Replaces the tooltip text (null: empty).
  void SetTooltip(ZnStringRef tooltip);
  uint8_t GetWatchBits() const { return watch_bits_; }
  void SetWatchBits(uint8_t bits) { watch_bits_ = bits; }
  uint8_t GetInternalBits() const { return internal_bits_; }
  void SetInternalBits(bool set, uint8_t bits);
  uint32_t GetThemeSetting() const { return theme_; }
  ZnParentScriptUse* GetBehaviorUse() const { return behavior_use_; }
  ZnDeletionPool* GetPool() const { return pool_; }
  // Explicit colours by index (0-7); false when the index has none.
  bool GetColor(uint32_t index, ZnColor* r_color) const;
  bool SetColor(uint32_t index, const ZnColor& color, ZnStringRef name);
  uint32_t GetColorCount() const { return color_count_; }
  bool SetPatternId(uint32_t index, uint32_t image_id);
  // Remove the colour or pattern of an index; false when it has none.
  bool RemoveColor(uint32_t index);
  bool RemovePatternId(uint32_t index);
  bool GetPatternId(uint32_t index, uint32_t* r_image_id) const;
  uint16_t GetColorPatternBits() const { return color_pattern_bits_; }

  // ---- Visibility, selection and the stack -------------------------------------

  // The visible bit; the effective form also needs every enclosing group,
  // up to the first parent that is not a group, to be visible.
  bool IsVisible(bool effective) const;
  // False with the cantSelect bit; the effective form also looks at the
  // parents that are cards, groups or controls.
  bool CanSelect(bool effective) const;
  // The object's stack (not retained), or null.
  ZnObject* GetStackObject();

  // ---- Changes the watchers hear about -----------------------------------------

  void NotePropertyChanged(uint32_t property);
  void NoteChanges(uint32_t kinds);

  // ---- Deletion pools (deletion_pool.cpp) ------------------------------------------

  void JoinDeletionPool();
  // Parks the object, already taken out of its container, in the nearest
  // pool that is still in use; freed when that pool drains.
  void ScheduleDeletion();
  void LeaveDeletionPool();
  // While a message is delivered the object belongs to the enclosing pool,
  // so that a drain of the inner pool cannot free it. Enter answers the pool
  // to give back (none when already guarded).
  ZnDeletionPool* EnterDeletionGuard();
  void LeaveDeletionGuard(ZnDeletionPool* saved);

  // ---- Names (object_names.cpp) ------------------------------------------------------

  // A name set by a script is kept as its text until a name is asked for:
  // a run of renames makes names only for the ones that are looked up.
  ZnNameRef GetName() const { return pending_name_ == nullptr ? name_ : MakePendingName(); }
  // The text of the name (empty when unnamed), without making a name of a
  // text kept for one.
  ZnStringRef GetNameText() const;
  bool HasName(ZnNameRef name) const;
  void SetName(ZnNameRef name);
  bool SetNameFromCString(const char* text);
  // The name property set to a number: its text under the context's number
  // format, as SetNameProp takes that text (classes that refine SetNameProp
  // refine this too).
  virtual void SetNameFromNumber(ZnExecContext& context, double number);
  // The number's text handed to SetNameProp: the way of classes whose
  // SetNameProp changes the text.
  void SetNameFromNumberText(ZnExecContext& context, double number);
  // A new native C string of the name; the caller frees it.
  bool GetNameAsCString(char** r_text) const;
  // The text of a name form (216 to 223); false for another form or when
  // the text cannot be made.
  bool FormatName(uint32_t form, ZnStringRef* r_string);
  bool GetNameProp(uint32_t form, ZnStringRef* r_string) { return FormatName(form, r_string); }
  // "bkgnd button" and "card field" in stacks with hcaddressing, else the
  // type name.
  bool FormatTypeWord(ZnStringRef* r_word);
  // Makes the behavior use from the behavior table; false when none can be
  // made.
  bool SetBehaviorReference(uint32_t button_id, ZnNameRef stack_name);
  // Takes the use (or none) as the object's behavior use; the old one is
  // released.
  void ReplaceBehaviorUse(ZnParentScriptUse* use);
  // The behavior of the object, or none.
  ZnParentScript* GetParentScript() const;
  // Every link of the chain is resolved, or ends at a behavior that cannot
  // be found.
  bool BehaviorChainIsComplete() const;
  // Resolves what the chain still lacks (ResolveBehavior); false when memory
  // ran out.
  bool EnsureBehaviorChain();
  // An image for icons and patterns, searched along the behavior chains of
  // the object and its parents, then in its stack.
  ZnObject* FindImageById(uint32_t id);
  ZnObject* FindImageByName(ZnNameRef name);
  ZnObject* FindImage(ZnNameRef name, uint32_t id);
  // This object is the given one or (a group) encloses it.
  bool IsInGroup(ZnObject* object) const;

  // ---- Walking the tree (object_visitors.cpp) ----------------------------------------

  // The highest file version the object and its contents need.
  uint32_t GetSaveVersionNeeded();

  // ---- The native layer (object_native_layer.cpp) -------------------------------------

  ZnNativeLayer* GetNativeLayer() const { return native_layer_; }
  // The layer's answer to the query; false without a layer.
  bool QueryNativeLayer(bool argument);
  // A layer of the kind from the platform (0 detaches): the old one goes,
  // the new one opens with an open object and takes the rect, the parent
  // group's content area as viewport, the stack's tool and visibility.
  // False, keeping the old layer, when none can be made.
  bool SetNativeLayer(uint32_t kind);
  // What the layer hears; nothing without one. Restack, attach and detach
  // reach the layers of the object's children too.
  // Virtual: a widget control also tells its widgets.
  virtual void NotifyLayerToolChanged(uint32_t tool);
  void NotifyLayerSync();
  virtual void NotifyLayerVisibilityChanged(bool visible);
  void NotifyLayerRectChanged() {
    if (native_layer_ != nullptr) ApplyLayerRect();
  }
  void NotifyLayerViewportChanged(const ZnRectangle& rect);
  void NotifyLayerRestack();
  void NotifyLayerOpen();
  void NotifyLayerClose();
  void NotifyLayerAttach();
  void NotifyLayerDetach();
  // A parent group takes the change of its child: noted as changed; true
  // then.
  bool NotifyParentGroup();
  // After the visible flag changed: the focus leaves a hidden object, the
  // parent group hears of it, and the card under the mouse tracks it again
  // when the object was under it or held the focus.
  bool VisibilityChanged();

  // ---- Drawing operations every class shares (object_drawing.cpp) ----------------------

  // The context's foreground becomes the effective colour of the index
  // (solid fill); hilited looks the index up as pressed (background 1 and
  // 14 become the hilite 2, top 4 and bottom 5 swap).
  void SetDrawingColor(ZnDrawingContext& context, uint32_t index, bool hilited) const;
  // A bevelled border by the look and feel: n = min(width, height / 2)
  // pixels of top and bottom colour, or four one-pixel bands at n = 2;
  // types 2 and 3 are pressed.
  void Draw3DBorder(ZnDrawingContext& context, const ZnRectangle& rect, uint32_t type, uint16_t width) const;
  // The rectangle outlined inside itself in the border colour (nothing for
  // width 0); the context's line attributes are put back.
  void DrawBorder(ZnDrawingContext& context, const ZnRectangle& rect, uint16_t width) const;
  // Two strips inside the rectangle in the shadow colour: bottom and right
  // for an offset of 0 or more, top and left for a negative one.
  void DrawDropShadow(ZnDrawingContext& context, const ZnRectangle& rect, int16_t offset) const;
  // Moves the object beside the reference: horizontal 1 left of it, 2 left
  // aligned, 3 centred, 4 right aligned, 5 right of it; vertical 6 above,
  // 7 top aligned, 8 centred, 9 bottom aligned, 10 below; other values
  // leave that coordinate.
  void PlaceRelativeTo(const ZnRectangle& reference, uint32_t horizontal, uint32_t vertical);
  // The stack's showInvisibles (1 yes, 2 no, 0 the engine's setting);
  // false without a stack.
  bool GetEffectiveShowInvisibles() const;

  // ---- Effective text attributes (object_fonts.cpp) -----------------------------------

  // The text font, size and style in effect: the object's own, then its
  // parents' (the default stack's for an object without a parent), then
  // the defaults (Helvetica, 14, plain 0). Answers which of them were set
  // along the chain (the text attribute bits).
  uint8_t GetFontAttrs(ZnNameRef* r_name, uint16_t* r_size, uint16_t* r_style) const;
  // The object writes text attributes in its record: it sets font, style
  // or size, has Unicode text or a text height, or its parent has Unicode
  // text.
  bool HasTextAttributesToSave() const;
  // The entry of the logical font table for the effective attributes (the
  // table's last entry when they are not in it).
  uint16_t GetLogicalFontIndex() const;
  // Takes the attributes that the text attribute bits mark as set from the
  // entry (the others are cleared) and its Unicode mark.
  void SetFontFromLogicalFont(uint16_t index);
  // All three attributes at once (the form of files before logical fonts).
  bool SetFontAttributesFromText(ZnStringRef name, uint16_t size, uint16_t style);
  // The explicit text height, else 4/3 of the effective text size.
  uint16_t GetEffectiveTextHeight() const;

  // ---- The font handle (object_fonts.cpp) ------------------------------------------------

  // The handle the object draws and measures with: its own while open, null
  // while closed.
  ZnFont* GetFont() const { return font_; }
  // A new handle for the object's effective attributes: a font of its own
  // when it sets an attribute (or has no parent), else its parent's
  // (computed for the call when the parent has none); images get none.
  ZnFont* ComputeFont() const;
  // A retained handle: the object's own, else one computed for the call.
  ZnFont* CopyFontHandle() const;
  void ReleaseFont();
  // Slot 55: maps the font again. Given the parent's font, an object that
  // sets no attribute shares it; otherwise it computes its own. True when
  // the handle changed, or with force.
  virtual bool MapFont(ZnFont* parent_font, bool force);

  // ---- The script (object_script.cpp) --------------------------------------------------

  // Parses the script when needed: true when its handlers are usable (also
  // for an empty script), false when it failed to parse now or before. The
  // report flag reports a failure with "scriptParsingError"; the force flag
  // parses again.
  bool ParseScript(bool report, bool force);
  // The handler of that kind and name in the object's own script, private
  // ones too; parses without reporting. None when there is none.
  ZnHandler* FindHandler(uint8_t kind, ZnNameRef name);
  bool HasHandler(uint8_t kind, ZnNameRef name) { return FindHandler(kind, name) != nullptr; }
  // Runs the text as the statements of a message handler in the object's
  // context (its own script stays untouched): true when they ran to the end.
  bool ExecuteMessageText(ZnStringRef text, bool clear_errors);
  // The same with the clear-errors flag, for text that nobody else reports
  // on (the start-up script): without a user interface a failure is written
  // to standard error with its place in the text, the first parse error or
  // the execution error's line and column.
  bool ExecuteMessageTextReporting(ZnStringRef text);
  // Evaluates the text as an expression in the object's context; failure
  // gives "Error parsing expression\n" and status 0.
  void EvaluateExpressionText(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value);
  // Asks the development tools to edit the script ("editScript").
  void SendEditScript(ZnValueRef position);

  // ---- Drags, help and menus (key_messages.cpp) ------------------------------------------

  // "dragStart", then the object is the drag source.
  virtual void BeginDrag();
  // A click with the help tool: "help", then the tool before the help tool
  // comes back.
  void SendHelpMessage();

  // ---- The message path (message_path.cpp) ---------------------------------------------

  // Sends a message along the path; the status. Change-target makes the
  // object the target and its stack the default stack while it travels;
  // send marks a script's "send" (disabled objects are reached, errors are
  // left to the caller, the result is kept); force reaches a disabled
  // object under the browse tool.
  int32_t SendMessage(ZnNameRef name, ZnParameter* parameters, bool change_target, bool send, bool force);
  int32_t SendMessageWith3Values(ZnNameRef name, ZnValueRef first, ZnValueRef second, ZnValueRef third);
  int32_t SendMessageWith4Values(ZnNameRef name, ZnValueRef first, ZnValueRef second, ZnValueRef third,
                                 ZnValueRef fourth);
  int32_t SendMessageWithNumbers(ZnNameRef name, int32_t first, int32_t second);
  int32_t SendMessageWith3Numbers(ZnNameRef name, int32_t first, int32_t second, int32_t third);
  int32_t SendMessageWith4Numbers(ZnNameRef name, int32_t first, int32_t second, int32_t third, int32_t fourth);
  // The send of the externals and the extension language: target and
  // default stack set, no refusal, guard or report.
  int32_t SendMessageAsTarget(uint8_t kind, ZnNameRef name, ZnParameter* parameters);
  // The handling inside this object, without passing.
  int32_t HandleInScript(uint8_t kind, ZnNameRef name, ZnParameter* parameters);
  // HandleInScript would surely do nothing here: no behavior, and a script
  // that is parsed (or empty) without a handler of the kind and name.
  bool ScriptIsQuietFor(uint8_t kind, ZnNameRef name) const;
  // A call reaching this object (HandleMessage from here) whose handler a
  // call site found in the object's own script in this generation of
  // handler lists, not private: a control or group without behaviors and
  // without a message watcher runs it at once and passes only what goes on
  // to its parent; any other object takes the whole way.
  int32_t HandleCallWithOwnHandler(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnHandler* handler);
  // The same for a getProp or setProp message made while no message
  // watcher, dynamic path or traced stack is on (ZnCallRunsPlain), whose
  // handler binds its parameters from the call's record.
  int32_t HandlePropertyCallWithOwnHandler(uint8_t kind, ZnNameRef name, ZnHandler* handler,
                                           ZnPropertyMessageCall& call);
  // HandleCallWithOwnHandler for either form of the actual parameters: the
  // chain, or those evaluated by the caller (ZnCallArguments, the call's
  // chain bound from them only where the message takes the chain); the
  // message path's side of calls (message_handling.cpp) instantiates it.
  template <typename Call>
  int32_t HandleOwnCall(uint8_t kind, ZnNameRef name, ZnHandler* handler, const Call& call);
  // The handlers of the behavior chain.
  int32_t HandleInBehaviors(uint8_t kind, ZnNameRef name, ZnParameter* parameters);
  // Runs one handler of the object's own script, or of a behavior's script
  // through its use, on a fresh context of this object.
  int32_t RunOwnHandler(ZnHandler* handler, ZnParameter* parameters);
  int32_t RunBehaviorHandler(ZnHandler* handler, ZnParameter* parameters, ZnParentScriptUse* use);
  // A frequent message without parameters, sent only when the object or its
  // behavior chain handles it (the handlerBits bit); 1 when none does.
  int32_t SendMessageIfHandled(uint8_t bit, ZnNameRef name);
  // Tells the message watcher ("messageHandled", "messageNotHandled").
  void NotifyMessageWatcher(uint8_t kind, ZnNameRef name, bool handled);

 private:
  // The layer takes the rect mapped for it.
  void ApplyLayerRect();
  // The value of a setProp is a value or a number (exec type 1 or 11);
  // null for a getProp.
  int32_t SendPropertyMessage(ZnExecContext& context, uint8_t kind, ZnNameRef set_name, ZnNameRef property_name,
                              const ZnExecValue* value);
  bool GetPropertyAsType(ZnExecContext& context, uint32_t part, uint32_t property, bool effective, uint32_t type,
                         ZnExecValue& r_value);
  bool SetPropertyFromType(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                           const ZnExecValue& value);
  // What a sender found already of the message's path
  // (MessageFindsNoHandler): nothing yet, no handler, or some handler.
  enum class PathAnswer : uint8_t { kAsk, kFindsNoHandler, kFindsHandler };
  int32_t SendWithValues(ZnNameRef name, const ZnValueRef* values, uint32_t count,
                         PathAnswer path = PathAnswer::kAsk);
  // The name's text becomes the text (taken, immutable, without line
  // feeds, not the current one) and "nameChanged" goes with the old and the
  // new text; the path's answer for "nameChanged" as the caller knows it.
  void TakeNameText(ZnStringRef text, PathAnswer path);
  // SendMessage, with what the sender knows of the path (asked when it
  // knows nothing).
  int32_t SendMessageOnPath(ZnNameRef name, ZnParameter* parameters, bool change_target, bool send, bool force,
                            PathAnswer path);
  int32_t SendWithNumbers(ZnNameRef name, const int32_t* numbers, uint32_t count);
  // Parses on demand for a message: as ParseScript with report, without
  // force.
  bool ParseForMessage() {
    // Parsed already, the common case, needs nothing more.
    if (IsParsedAndStanding()) return true;
    // Nothing to parse, and no handler bits to clear (ParseScript would
    // only answer true).
    if (handler_bits_ == 0 && (!HasScriptText() || GetParent() == nullptr)) return true;
    return ParseScript(true, false);
  }
  bool IsParsedAndStanding() const {
    return handlers_ != nullptr && (handler_bits_ & kZnHandlerBitParseFailed) == 0 && GetParent() != nullptr &&
           HasScriptText();
  }
  // ParseForMessage would change nothing and send nothing: parsed and
  // standing, a script that failed and is not parsed again, or nothing to
  // parse or clear.
  bool ParseForMessageChangesNothing() const {
    return IsParsedAndStanding() || (handler_bits_ & kZnHandlerBitParseFailed) != 0 ||
           (handler_bits_ == 0 && (!HasScriptText() || GetParent() == nullptr));
  }
  int32_t RunHandler(ZnObject* holder, ZnHandler* handler, ZnParameter* parameters, ZnParentScriptUse* use);
  // RunHandler when the holder is guarded already (its running handlers
  // raised while this runs).
  int32_t RunHandlerOnGuarded(ZnObject* holder, ZnHandler* handler, ZnParameter* parameters, ZnParentScriptUse* use);
  // The recursion limit and the message watcher before a handler runs;
  // false (the error added) when the limit is reached.
  bool MayRunHandler(ZnHandler* handler);
  // The script is not empty (kept as the text is set).
  bool HasScriptText() const { return (message_bits_ & kMessageBitScriptText) != 0; }
  // A group or a control: an object that passes messages to its parent
  // the plain way (the type, asked once).
  // (Always inline: every call of an own handler asks it.)
  [[gnu::always_inline]] bool IsGroupOrControl() {
    if ((message_bits_ & kMessageBitTypeKnown) == 0) [[unlikely]] {
      const uint32_t type = GetType();
      message_bits_ |= kMessageBitTypeKnown;
      if (type >= kZnObjectTypeGroup && type <= kZnObjectTypeField) message_bits_ |= kMessageBitGroupOrControl;
    }
    return (message_bits_ & kMessageBitGroupOrControl) != 0;
  }
  void DeleteHandlers();
  void ReleaseTextAttributes();
  // The property sets' parts of the common record (below 7000: the default
  // set and the nested arrays); false when memory runs out.
  bool FillPropertySetRecord(ZnObjectRecord& record, uint32_t version) const;
  bool TakePropertySetRecord(const ZnObjectRecord& record);

 protected:
  // The colour, name and pattern tables become the record's.
  bool ReplaceColors(const ZnObjectRecord& record);
  // ---- The common record for the classes' Save and Load ----------------------------

  // Fills the record with the object's fields: with for_save also what a
  // save derives (text attributes, property sets, behavior, theme names;
  // false when one of them cannot be written).
  bool FillRecord(ZnObjectRecord& record, bool for_save, uint32_t version) const;
  // Writes the record with the object's extension block; the object keeps
  // its script bit set when it has a script.
  int32_t WriteRecord(ZnIOHandle* handle, const ZnObjectRecord& record, bool without_id, bool force_extension,
                      uint32_t version);
  // Reads the common record into the record (filled first with the
  // object's fields); TakeRecord then takes its fields into the object,
  // except the logical font index, which the caller applies (a stack only
  // once its font table is read).
  int32_t ReadRecord(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version);
  bool TakeRecord(const ZnObjectRecord& record);
  // The extension block of classes with nothing of their own in it: an
  // empty record of the class before the base part, and its reader.
  int32_t SaveExtensionsWithPrefix(ZnObjectOutputStream& stream, const ZnObjectRecord& record, uint32_t version);
  int32_t LoadExtensionBlock(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version, uint32_t length);
  // Open without counting (an object open for its fonts and ids only):
  // the open count is raised or lowered without the open or close work.
  void AdjustOpenCount(int32_t delta) { open_count_ += delta; }
  // A refused deletion: error 347 with the object's long name; false.
  bool RefuseDeletion(ZnExecContext& context);

 private:
  // Makes the name of the pending text (the empty name, the text kept for
  // a later try, when it cannot be made).
  ZnNameRef MakePendingName() const;

  // The fields are in an order that leaves no padding: every object has
  // them.
  uint32_t id_ = 0;
  uint32_t flags_ = kZnObjectDefaultFlags;
  ZnObjectRef parent_;
  // Null while a pending text (never empty) stands for the name.
  mutable ZnNameRef name_;
  mutable ZnStringRef pending_name_ = nullptr;
  ZnRectangle rect_ = {0, 0, 0, 0};
  ZnColor* colors_ = nullptr;
  ZnStringRef* color_names_ = nullptr;
  ZnStringRef script_;
  ZnObjectPattern* patterns_ = nullptr;
  ZnHandlerList* handlers_ = nullptr;
  // The custom property sets; the first is the current one.
  ZnPropertySet* property_sets_ = nullptr;
  uint32_t state_ = 0;
  uint32_t running_handlers_ = 0;
  uint16_t text_height_ = 0;
  uint16_t color_pattern_bits_ = 0;
  uint16_t color_count_ = 0;
  uint16_t pattern_count_ = 0;
  uint16_t alt_id_ = 0;
  uint8_t handler_bits_ = 0;
  uint8_t border_width_ = 2;
  int8_t shadow_offset_ = 4;
  uint8_t ink_ = 3;
  uint8_t extra_flags_ = 0;
  uint8_t opacity_ = 100;
  uint8_t text_attr_flags_ = 0;
  uint8_t watch_bits_ = 0;
  uint8_t internal_bits_ = 0;
  // Facts that the handling of every message and call reads.
  enum : uint8_t {
    kMessageBitScriptText = 0x01,
    kMessageBitTypeKnown = 0x02,
    kMessageBitGroupOrControl = 0x04,
  };
  uint8_t message_bits_ = 0;
  uint32_t theme_ = 0;
  uint32_t theme_class_ = 0;
  int32_t open_count_ = 0;
  ZnStringRef tooltip_;
  ZnParentScriptUse* behavior_use_ = nullptr;
  // The font handle while the object is open (object_fonts.cpp).
  ZnFont* font_ = nullptr;
  ZnObjectTextAttributes* text_attrs_ = nullptr;
  ZnDeletionPool* pool_ = nullptr;
  ZnNativeLayer* native_layer_ = nullptr;
};

// The save offset: added to the x and y that the common record writes (a
// group adds its scroll while its children are written; savers reset it).
extern ZnPoint Znsaveoffset;
// Set whenever an object being loaded names a behavior.
extern bool Znbehaviorreferenced;

// ---- The message path's engine-wide operations -------------------------------------

// The popup menu being tracked (none when no menu is), the object that
// tracks it, the nesting of menus and the mouse position when tracking
// began; and the object that last got "dragStart".
extern ZnObjectRef Znmenustack;
extern ZnObjectRef Znmenuobject;
extern uint8_t Znmenudepth;
extern int16_t Znmenustartx;
extern int16_t Znmenustarty;
extern ZnObjectRef Zndragsource;

// Only a message that was passed (8) or not handled (10) goes on to the next
// station.
inline bool ZnMessageGoesOn(int32_t status) { return status == kZnExecStatusPass || status == kZnExecStatusNotHandled; }
// Two stations' results: one that passed followed by one that did not
// handle gives "passed"; otherwise the later result stands.
inline int32_t ZnMessageCombine(int32_t earlier, int32_t later) {
  return earlier == kZnExecStatusPass && later == kZnExecStatusNotHandled ? kZnExecStatusPass : later;
}

// Offers the message to the scripts of the front-script list: 8 when one
// passed it, 10 when none handled it, else the first other status.
int32_t ZnEngineSendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters);
// Hands the collected execution errors to the scripts: "errorDialog" is
// queued for the error-dialog owner or the error object.
void ZnEngineReportExecutionError(ZnObject* object);
// Writes the standard-error line of a failed message ("%s: Script execution
// error at line %d, column %d in %s") for the object, then empties the
// execution error list and forgets the error object.
void ZnEnginePrintExecutionError(ZnObject* object);
// Writes "%s: Script parsing error at line %d, column %d" with the first
// parse error's place; the list is left as it is.
void ZnEnginePrintParseError();
// Writes one line of the diagnostics without a user interface: the format
// takes the program (%s), a line and a column (%d, %d) and, when given, the
// object's name (%s); the line counts as a reported script problem.
void ZnEnginePrintScriptProblem(ZnStringRef program, const char* format, uint32_t line, uint32_t column,
                                ZnStringRef object_name);

// The handler list holds a message handler of that name that is not
// private, or a "before" or an "after" handler of it.
bool ZnHandlerListHasMessageHandler(ZnHandlerList* list, ZnNameRef name);
// The same for the object's own script or any script along its behavior
// chain.
bool ZnObjectHasHandlerInChain(ZnObject* object, ZnNameRef name);

// While a handler of the object runs: the object's runningHandlers is
// raised and a handle held; releasing lowers it again while the object
// exists.
class ZnRunningHandlerGuard {
 public:
  // (Inline: every message and call takes one.)
  explicit ZnRunningHandlerGuard(ZnObject* object) : handle_(object->GetHandle()) {
    object->RaiseRunningHandlers();
    if (handle_ != nullptr) handle_->Retain();
  }
  [[gnu::always_inline]] ~ZnRunningHandlerGuard() {
    if (handle_ == nullptr) return;
    ZnObject* object = Get();
    if (object != nullptr) object->LowerRunningHandlers();
    handle_->Release();
  }
  ZnRunningHandlerGuard(const ZnRunningHandlerGuard&) = delete;
  ZnRunningHandlerGuard& operator=(const ZnRunningHandlerGuard&) = delete;
  // The object while it exists.
  ZnObject* Get() const { return handle_ == nullptr ? nullptr : ZnObject::From(handle_->Get()); }

 private:
  ZnObjectHandle* handle_;
};
