// The interface module's global settings: the timings of the event loop
// and of keys, window behaviour, the tools and the paint settings, and the
// module's value types (the named colour, the backdrop, the stack file
// version) and enumerations (look and feel, paint compression, process
// type, selection mode).
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "script/property_descriptors.h"

// A colour with the name it was given (none for a colour given by number).
struct ZnInterfaceNamedColor {
  // Decides how two colours compare: with a name on both sides the channels play no part, so "Red"
  // equals "red" whatever numbers are stored beside them. One named and one unnamed colour are
  // unequal even when red, green and blue match.
  ZnStringRef name;
  // The three channels are 16 bits wide, 0 to 65535 each. They decide equality just when neither
  // colour has a name.
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// Kind 0 none, 1 a colour, 2 a pattern image id.
struct ZnInterfaceBackdrop {
  // Says which of the two members below has meaning. This is a plain struct and not a union, so
  // both members exist for each kind, and a reader must test kind first. There is no default
  // initialiser: a local declared without braces holds an indeterminate kind, while empty braces
  // give 0, none.
  uint32_t kind;
  ZnInterfaceNamedColor color;
  // Read this with kind 2 only; with kind 1 the colour member holds the backdrop instead.
  uint32_t pattern;
};

// A const object at namespace scope has internal linkage by default in C++. The extern here makes
// these descriptors shared, so the source that defines them must see this declaration first or
// repeat extern, or other sources fail to link.
extern const ZnExecCustomTypeInfo kZnInterfaceNamedColorType;
extern const ZnExecCustomTypeInfo kZnInterfaceBackdropType;
extern const ZnExecCustomTypeInfo kZnInterfaceStackFileVersionType;
extern const ZnExecEnumTypeInfo kZnInterfaceLookAndFeelType;
extern const ZnExecEnumTypeInfo kZnInterfacePaintCompressionType;
extern const ZnExecEnumTypeInfo kZnInterfaceProcessTypeType;
extern const ZnExecEnumTypeInfo kZnInterfaceSelectionModeType;

// Both named with names equal without case, or both unnamed with equal
// channels.
bool ZnInterfaceNamedColorIsEqual(const ZnInterfaceNamedColor& a, const ZnInterfaceNamedColor& b);
// Takes typed references, whereas the backdrop's getter and setter pass void pointers; code that
// holds the untyped pointer has to cast it before comparing.
bool ZnInterfaceBackdropIsEqual(const ZnInterfaceBackdrop& a, const ZnInterfaceBackdrop& b);
// The text forms of the stack file version ("8.1", "8.0.9"); 632 for one
// that does not parse or lies outside 2.4 to 8.1.
bool ZnInterfaceStackFileVersionParse(ZnExecContext& context, ZnStringRef text, void* r_version);
// The way back from ZnInterfaceStackFileVersionParse. The two are not symmetrical in type: parsing
// takes a ZnStringRef, while formatting hands out a ZnValueRef.
bool ZnInterfaceStackFileVersionFormat(ZnExecContext& context, const void* version, ZnValueRef* r_text);


// The getters and setters of the settings, named after their method
// records ("Interface.IdleRate" for ZnInterfaceGetIdleRate and
// ZnInterfaceSetIdleRate).
void ZnInterfaceGetSelectionMode(ZnExecContext&, uint32_t* r_mode);
// The enumerated settings travel as plain uint32_t, so the compiler accepts numbers that the
// enumeration does not have. The kZnInterface...Type descriptors above describe the enumerations.
void ZnInterfaceSetSelectionMode(ZnExecContext&, uint32_t mode);
void ZnInterfaceGetPaintCompression(ZnExecContext&, uint32_t* r_value);
void ZnInterfaceSetPaintCompression(ZnExecContext&, uint32_t value);
void ZnInterfaceGetLookAndFeel(ZnExecContext&, uint32_t* r_value);
void ZnInterfaceSetLookAndFeel(ZnExecContext&, uint32_t value);
void ZnInterfaceGetStackFileType(ZnExecContext& context, ZnStringRef* r_type);
void ZnInterfaceSetStackFileType(ZnExecContext&, ZnStringRef type);
// The version crosses as an untyped pointer with no size beside it. The caller must supply storage
// of the type the version descriptor works on, since a mismatch compiles without complaint.
void ZnInterfaceGetStackFileVersion(ZnExecContext&, void* r_version);
void ZnInterfaceSetStackFileVersion(ZnExecContext&, const void* version);
void ZnInterfaceGetIdleRate(ZnExecContext&, uint32_t* r_rate);
void ZnInterfaceSetIdleRate(ZnExecContext&, uint32_t rate);
void ZnInterfaceGetIdleTicks(ZnExecContext&, uint32_t* r_ticks);
void ZnInterfaceSetIdleTicks(ZnExecContext&, uint32_t ticks);
void ZnInterfaceGetJpegQuality(ZnExecContext&, uint32_t* r_quality);
void ZnInterfaceSetJpegQuality(ZnExecContext&, uint32_t quality);
void ZnInterfaceGetPolySides(ZnExecContext&, uint32_t* r_sides);
void ZnInterfaceSetPolySides(ZnExecContext&, uint32_t sides);
void ZnInterfaceGetLineSize(ZnExecContext&, uint32_t* r_size);
// ZnInterfacePaintSettings hands the line size on as uint16_t, so 65535 is the largest size it can
// carry; converting 65537 to that type gives 1.
void ZnInterfaceSetLineSize(ZnExecContext&, uint32_t size);
void ZnInterfaceGetStartAngle(ZnExecContext&, uint32_t* r_angle);
// The start angle has the same 16-bit limit in ZnInterfacePaintSettings.
void ZnInterfaceSetStartAngle(ZnExecContext&, uint32_t angle);
// The arc angle has no member in ZnInterfacePaintSettings, so that struct alone does not describe
// an arc: it gives the start angle only.
void ZnInterfaceGetArcAngle(ZnExecContext&, uint32_t* r_angle);
void ZnInterfaceSetArcAngle(ZnExecContext&, uint32_t angle);
void ZnInterfaceGetGridSize(ZnExecContext&, uint32_t* r_size);
void ZnInterfaceSetGridSize(ZnExecContext&, uint32_t size);
void ZnInterfaceGetSlices(ZnExecContext&, uint32_t* r_slices);
void ZnInterfaceSetSlices(ZnExecContext&, uint32_t slices);
// Count and items belong together: r_items receives a pointer to the array, and the count is its
// only bound.
void ZnInterfaceGetDashes(ZnExecContext& context, uint32_t* r_count, int32_t** r_items);
// Items are int32_t here but uint8_t in ZnInterfacePaintSettings, where a length must fit 0 to
// 255; converting 300 to that type gives 44. The count narrows too, from 32 to 16 bits.
void ZnInterfaceSetDashes(ZnExecContext& context, uint32_t count, const int32_t* items);
void ZnInterfaceGetBrush(ZnExecContext&, uint32_t* r_brush);
void ZnInterfaceSetBrush(ZnExecContext& context, uint32_t brush);
void ZnInterfaceGetEraser(ZnExecContext&, uint32_t* r_eraser);
void ZnInterfaceSetEraser(ZnExecContext& context, uint32_t eraser);
void ZnInterfaceGetSpray(ZnExecContext&, uint32_t* r_spray);
void ZnInterfaceSetSpray(ZnExecContext& context, uint32_t spray);
// A double pointer, unlike the one in ZnInterfaceGetBrush, lets the getter change the caller's
// pointer itself and not just the number it points to.
void ZnInterfaceGetBrushPattern(ZnExecContext&, uint32_t** x_pattern);
// Passing a pointer leaves room for null as distinct from the id 0, a difference that the plain
// uint32_t of ZnInterfaceSetBrush cannot express.
void ZnInterfaceSetBrushPattern(ZnExecContext& context, const uint32_t* pattern);
void ZnInterfaceGetPenPattern(ZnExecContext&, uint32_t** x_pattern);
void ZnInterfaceSetPenPattern(ZnExecContext& context, const uint32_t* pattern);
// Passed as a ZnValueRef, while the brush colour and pen colour use untyped records, so the
// storage for one cannot serve the other.
void ZnInterfaceGetBrushBackColor(ZnExecContext&, ZnValueRef* r_value);
void ZnInterfaceSetBrushBackColor(ZnExecContext&, ZnValueRef);
void ZnInterfaceGetBackdrop(ZnExecContext&, void* r_backdrop);
void ZnInterfaceSetBackdrop(ZnExecContext&, const void* record);
void ZnInterfaceGetTool(ZnExecContext& context, ZnStringRef* r_tool);
void ZnInterfaceSetTool(ZnExecContext& context, ZnStringRef tool);
// Takes a name and a tool number in one call, where ZnInterfaceSetTool has the text alone.
void ZnInterfaceExecChooseTool(ZnExecContext& context, ZnStringRef name, uint32_t tool);
void ZnInterfaceGetCursor(ZnExecContext&, uint32_t** x_cursor);
void ZnInterfaceSetCursor(ZnExecContext& context, const uint32_t* cursor);
void ZnInterfaceGetDefaultCursor(ZnExecContext&, uint32_t* r_cursor);
// A plain id, whereas ZnInterfaceSetCursor takes a pointer to one; the two setters cannot stand in
// for each other.
void ZnInterfaceSetDefaultCursor(ZnExecContext& context, uint32_t cursor);
// The on-off settings from here on share two signatures, so a getter wired to another setting's
// setter still compiles. Match each pair by name when adding or moving one.
void ZnInterfaceGetBufferImages(ZnExecContext&, bool*);
void ZnInterfaceSetBufferImages(ZnExecContext&, bool);
void ZnInterfaceGetSystemFileSelector(ZnExecContext&, bool*);
void ZnInterfaceSetSystemFileSelector(ZnExecContext&, bool);
void ZnInterfaceGetSystemColorSelector(ZnExecContext&, bool*);
void ZnInterfaceSetSystemColorSelector(ZnExecContext&, bool);
void ZnInterfaceGetSystemPrintSelector(ZnExecContext&, bool*);
void ZnInterfaceSetSystemPrintSelector(ZnExecContext&, bool);
void ZnInterfaceGetAllowInlineInput(ZnExecContext&, bool*);
void ZnInterfaceSetAllowInlineInput(ZnExecContext&, bool);
void ZnInterfaceGetSelectGroupedControls(ZnExecContext&, bool*);
void ZnInterfaceSetSelectGroupedControls(ZnExecContext&, bool);
void ZnInterfaceGetRelayerGroupedControls(ZnExecContext&, bool*);
void ZnInterfaceSetRelayerGroupedControls(ZnExecContext&, bool);
void ZnInterfaceGetShowInvisibles(ZnExecContext&, bool*);
void ZnInterfaceSetShowInvisibles(ZnExecContext&, bool);
void ZnInterfaceGetPointerFocus(ZnExecContext&, bool*);
void ZnInterfaceSetPointerFocus(ZnExecContext&, bool);
void ZnInterfaceGetEmacsKeyBindings(ZnExecContext&, bool*);
void ZnInterfaceSetEmacsKeyBindings(ZnExecContext&, bool);
void ZnInterfaceGetRaiseMenus(ZnExecContext&, bool*);
void ZnInterfaceSetRaiseMenus(ZnExecContext&, bool);
void ZnInterfaceGetRaisePalettes(ZnExecContext&, bool*);
void ZnInterfaceSetRaisePalettes(ZnExecContext&, bool);
void ZnInterfaceGetActivatePalettes(ZnExecContext&, bool*);
void ZnInterfaceSetActivatePalettes(ZnExecContext&, bool);
void ZnInterfaceGetHidePalettes(ZnExecContext&, bool*);
void ZnInterfaceSetHidePalettes(ZnExecContext&, bool);
void ZnInterfaceGetHideBackdrop(ZnExecContext&, bool*);
void ZnInterfaceSetHideBackdrop(ZnExecContext&, bool);
void ZnInterfaceGetDontUseNS(ZnExecContext&, bool*);
void ZnInterfaceSetDontUseNS(ZnExecContext&, bool);
void ZnInterfaceGetSharedMemory(ZnExecContext&, bool*);
void ZnInterfaceSetSharedMemory(ZnExecContext&, bool);
void ZnInterfaceGetRaiseWindows(ZnExecContext&, bool*);
void ZnInterfaceSetRaiseWindows(ZnExecContext&, bool);
void ZnInterfaceGetProportionalThumbs(ZnExecContext&, bool*);
void ZnInterfaceSetProportionalThumbs(ZnExecContext&, bool);
void ZnInterfaceGetScreenGamma(ZnExecContext&, double*);
// A double keeps fractions: 2.2 arrives whole, where an integer parameter would cut it to 2.
void ZnInterfaceSetScreenGamma(ZnExecContext&, double);
void ZnInterfaceGetWindowBoundingRect(ZnExecContext&, ZnRectangle*);
// The rectangle is passed by value, so later changes to the caller's variable do not reach this
// call.
void ZnInterfaceSetWindowBoundingRect(ZnExecContext&, ZnRectangle);
void ZnInterfaceGetFilled(ZnExecContext&, bool*);
void ZnInterfaceSetFilled(ZnExecContext&, bool);
void ZnInterfaceGetRoundEnds(ZnExecContext&, bool*);
void ZnInterfaceSetRoundEnds(ZnExecContext&, bool);
void ZnInterfaceGetCentered(ZnExecContext&, bool*);
void ZnInterfaceSetCentered(ZnExecContext&, bool);
void ZnInterfaceGetGrid(ZnExecContext&, bool*);
void ZnInterfaceSetGrid(ZnExecContext&, bool);
void ZnInterfaceGetDragDelta(ZnExecContext&, uint32_t*);
// The numeric settings are unsigned, and a negative number converts silently: -1 arrives as
// 4294967295. Check a signed source before passing it.
void ZnInterfaceSetDragDelta(ZnExecContext&, uint32_t);
void ZnInterfaceGetBlinkRate(ZnExecContext&, uint32_t*);
void ZnInterfaceSetBlinkRate(ZnExecContext&, uint32_t);
void ZnInterfaceGetRepeatRate(ZnExecContext&, uint32_t*);
void ZnInterfaceSetRepeatRate(ZnExecContext&, uint32_t);
void ZnInterfaceGetRepeatDelay(ZnExecContext&, uint32_t*);
void ZnInterfaceSetRepeatDelay(ZnExecContext&, uint32_t);
void ZnInterfaceGetTypingRate(ZnExecContext&, uint32_t*);
void ZnInterfaceSetTypingRate(ZnExecContext&, uint32_t);
void ZnInterfaceGetSyncRate(ZnExecContext&, uint32_t*);
void ZnInterfaceSetSyncRate(ZnExecContext&, uint32_t);
void ZnInterfaceGetEffectRate(ZnExecContext&, uint32_t*);
void ZnInterfaceSetEffectRate(ZnExecContext&, uint32_t);
void ZnInterfaceGetDoubleClickDelta(ZnExecContext&, uint32_t*);
void ZnInterfaceSetDoubleClickDelta(ZnExecContext&, uint32_t);
void ZnInterfaceGetDoubleClickInterval(ZnExecContext&, uint32_t*);
void ZnInterfaceSetDoubleClickInterval(ZnExecContext&, uint32_t);
void ZnInterfaceGetTooltipDelay(ZnExecContext&, uint32_t*);
void ZnInterfaceSetTooltipDelay(ZnExecContext&, uint32_t);
void ZnInterfaceGetMoveSpeed(ZnExecContext&, uint32_t*);
void ZnInterfaceSetMoveSpeed(ZnExecContext&, uint32_t);
void ZnInterfaceGetDragSpeed(ZnExecContext&, uint32_t*);
void ZnInterfaceSetDragSpeed(ZnExecContext&, uint32_t);
void ZnInterfaceGetExtendKey(ZnExecContext&, uint32_t*);
void ZnInterfaceSetExtendKey(ZnExecContext&, uint32_t);
void ZnInterfaceGetRoundRadius(ZnExecContext&, uint32_t*);
void ZnInterfaceSetRoundRadius(ZnExecContext&, uint32_t);
// The paint settings the paint tools read (the dashes stay the module's).
struct ZnInterfacePaintSettings {
  // The flags and numbers are copies taken when the struct was filled, so a later setter call does
  // not change a struct already held.
  bool filled;
  bool round_ends;
  bool centered;
  uint16_t line_size;
  uint16_t start_angle;
  // Copying the struct copies this pointer and not the dashes behind it. The holder must not free
  // them, and should fetch the settings again after ZnInterfaceSetDashes instead of keeping the
  // old pointer.
  const uint8_t* dashes;
  // The bound for reading dashes: with 2, dashes[0] and dashes[1] may be read; with 0, none may.
  uint16_t dash_count;
};
// Needs no execution context, so drawing code can call it outside a running script; equally, it
// has no context through which to report an error.
ZnInterfacePaintSettings ZnInterfaceGetPaintSettings();
// The colour getters and setters take untyped pointers, so a ZnColor and a ZnInterfaceNamedColor
// would both compile. The caller must know which record the function expects.
void ZnInterfaceGetBrushColor(ZnExecContext&, void*);
void ZnInterfaceSetBrushColor(ZnExecContext&, const void*);
void ZnInterfaceGetPenColor(ZnExecContext&, void*);
void ZnInterfaceSetPenColor(ZnExecContext&, const void*);
void ZnInterfaceGetAccentColor(ZnExecContext&, void*);
void ZnInterfaceSetAccentColor(ZnExecContext&, const void*);
void ZnInterfaceGetHiliteColor(ZnExecContext&, void*);
void ZnInterfaceSetHiliteColor(ZnExecContext&, const void*);
void ZnInterfaceGetSelectionHandleColor(ZnExecContext&, void*);
void ZnInterfaceSetSelectionHandleColor(ZnExecContext&, const void*);
// The three link colours, like the other colours here, have identical signatures; swapping the
// plain, hilite and visited functions gives no compile error.
void ZnInterfaceGetLinkColor(ZnExecContext&, void*);
void ZnInterfaceSetLinkColor(ZnExecContext&, const void*);
void ZnInterfaceGetLinkHiliteColor(ZnExecContext&, void*);
void ZnInterfaceSetLinkHiliteColor(ZnExecContext&, const void*);
void ZnInterfaceGetLinkVisitedColor(ZnExecContext&, void*);
void ZnInterfaceSetLinkVisitedColor(ZnExecContext&, const void*);
