// The stack's window property table (the parent of its own table): the rows of its window and looks (style,
// decorations, the boxes, size limits, resizing, the title, the window's
// mode and id, iconic, the window flags), the "Interface.Decoration" type
// and the style enumeration. Changes to an open stack's window go to the
// screen through the stack's window operations.
#include <strings.h>

#include <cstring>
#include <string>

#include "compositor/tile_cache.h"
#include "engine/engine_globals.h"
#include "engine/cstring_utilities.h"
#include "engine/exec_context.h"
#include "engine/number_parse.h"
#include "engine/screen_lock.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"
#include "stacks/stack_window_properties.h"

namespace {

using namespace zn_property_rows;

constexpr uint16_t kErrorBadDecoration = 556;
// The decorations a single-decoration setter starts from.
constexpr uint16_t kFirstCustomDecorations = 31;
// Marks a word that was given as a number. The number sits in the low 15 bits, and
// FormatDecoration tests this bit first, so such a word is written back as a number and not as
// names.
constexpr uint16_t kDecorationRaw = 0x8000;
// The decorations of a shaped window: the shape's bit, and the shadow's
// (set for no shadow) kept.
constexpr uint16_t kShapeDecoration = 0x20;
constexpr uint16_t kNoShadowDecoration = 0x80;

ZnStack* Of(const ZnPropertyTarget& target) { return ZnStack::From(target.object); }

// Turns a failed foundation call into a failed property call: the pending error is dropped and
// only the context's status tells the caller. The helper does not leave the calling function, so
// callers that have more to do must return themselves.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// ---- "Interface.Decoration" ---------------------------------------------------------------

struct Decoration {
  // 0 stands for "default", and the word is then not looked at when the value is written out. 1
  // means the word holds the decorations.
  uint8_t custom;
  uint16_t word;
};

// Parsing ORs in `adds`, writing tests `bit`. They differ where a decoration brings the title with
// it: "close" adds 0x11, which holds both 0x10 and 0x1, so it is written back as "title,close".
struct DecorationName {
  const char* name;
  uint16_t adds;
  uint16_t bit;
};

// In the order the names are written.
constexpr DecorationName kDecorationNames[] = {
    {"title", 0x1, 0x1},       {"menu", 0x3, 0x2},      {"minimize", 0x5, 0x4},
    {"maximize", 0x9, 0x8},    {"close", 0x11, 0x10},   {"metal", 0x40, 0x40},
    {"system", 0x100, 0x100},  {"noshadow", 0x80, 0x80}, {"forcetaskbar", 0x400, 0x400},
};

// Takes three forms, tried in this order: the word "default", an integer, and a comma list of
// names in any letter case. The record is written only at the end, so a failed parse leaves the
// caller's record as it was.
bool ParseDecoration(ZnExecContext& context, ZnStringRef text, void* r_record) {
  Decoration value = {1, 0};
  if (ZnStringIsEqualToCString(text, "default", kZnStringOptionCaseless)) {
    value = {0, 0};
  } else {
    char* chars = nullptr;
    if (!ZnStringConvertToCString(text, &chars)) {
      Failed(context);
      return false;
    }
    int32_t number = 0;
    if (ZnUtilCharsToInteger(ZnCStringRef{chars, static_cast<uint32_t>(std::strlen(chars))}, &number)) {
      // Only 15 bits of the number survive, because the top bit is the raw mark. 5 becomes 0x8005
      // and is written back as 5; -1 becomes 0xFFFF and is written back as 32767.
      value.word = static_cast<uint16_t>(kDecorationRaw | (static_cast<uint32_t>(number) & 0x7FFF));
    } else {
      // Blanks before an item are skipped, blanks after it are not.
      for (const char* cursor = chars; *cursor != '\0';) {
        while (*cursor == ' ') ++cursor;
        // An item runs up to the comma, trailing blanks included. "title, close" is accepted,
        // while "title ,close" fails because its first item is six characters long and matches no
        // name.
        const char* end = std::strchr(cursor, ',');
        size_t length = end == nullptr ? std::strlen(cursor) : static_cast<size_t>(end - cursor);
        bool known = false;
        for (const DecorationName& entry : kDecorationNames) {
          // The lengths must be equal as well, since strncasecmp looks at the first `length`
          // characters only: without the test "min" would pass for "minimize", and an empty item
          // would match every name.
          if (std::strlen(entry.name) == length && strncasecmp(entry.name, cursor, length) == 0) {
            value.word = static_cast<uint16_t>(value.word | entry.adds);
            known = true;
          }
        }
        // An empty item ends up here too, so "title,,close" is an error. The converted characters
        // belong to this function and have to be released before this early return, which skips
        // the release below.
        if (!known) {
          ZnMemoryDeallocate(chars);
          ZnExecContextThrow(context, kErrorBadDecoration, nullptr);
          return false;
        }
        // The last item has no comma after it. When the text ends in a comma, the cursor lands on
        // the terminator instead and the loop ends there, so "title," is accepted and equals
        // "title".
        if (end == nullptr) break;
        cursor = end + 1;
      }
    }
    ZnMemoryDeallocate(chars);
  }
  std::memcpy(r_record, &value, sizeof value);
  return true;
}

// The reverse of ParseDecoration. The new string is handed to the caller through r_value, and
// r_value is left alone on failure.
bool FormatDecoration(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  Decoration value;
  std::memcpy(&value, record, sizeof value);
  ZnStringRef text = nullptr;
  bool ok;
  if (value.custom == 0) {
    ok = ZnStringCreateWithCString("default", &text);
  } else if ((value.word & kDecorationRaw) != 0) {
    ok = ZnStringFormat(&text, "%d", static_cast<int>(value.word & 0x7FFF));
  } else {
    std::string names;
    for (const DecorationName& entry : kDecorationNames) {
      // Bits without an entry in the table, such as 0x20 for a shape or 0x200 for live resizing,
      // are passed over, so the written list can say less than the word holds. A custom word of 0
      // gives an empty list, which differs from "default".
      if ((value.word & entry.bit) == 0) continue;
      if (!names.empty()) names += ',';
      names += entry.name;
    }
    ok = ZnStringCreateWithCString(names.c_str(), &text);
  }
  if (!ok) {
    Failed(context);
    return false;
  }
  *r_value = text;
  return true;
}

// The record is two plain numbers copied with memcpy and owns nothing, so there is nothing to
// release.
void FreeDecoration(ZnExecContext&, void*) {}

const ZnExecCustomTypeInfo kDecorationType = {"Interface.Decoration", sizeof(Decoration), ParseDecoration,
                                              FormatDecoration, FreeDecoration};

// ---- "Interface.StackStyle" --------------------------------------------------------------

constexpr ZnExecEnumEntry kStyleEntries[] = {
    {"modeless", 3, false}, {"palette", 4, false}, {"shadow", 4, false},  {"roundrect", 4, false},
    {"modal", 5, false},    {"dialog", 5, false},  {"movable", 5, false}, {"sheet", 6, false},
    {"drawer", 13, true},   {"toplevel", 1, false},
};
// The count is written by hand and has to follow the array when an entry is added or removed; the
// same goes for the two enumerations below. Several names may share a value: "palette", "shadow"
// and "roundrect" are all 4.
const ZnExecEnumTypeInfo kStyleType = {"Interface.StackStyle", 10, kStyleEntries};

// ---- "Interface.CompositorType" -----------------------------------------------------------

constexpr ZnExecEnumEntry kCompositorEntries[] = {
    {"none", 0, true},         {"", 0, false},           {"Software", 1, false},       {"CoreGraphics", 2, false},
    {"opengl", 3, false},      {"Static OpenGL", 4, false}, {"Dynamic OpenGL", 5, false},
};
const ZnExecEnumTypeInfo kCompositorType = {"Interface.CompositorType", 7, kCompositorEntries};

// ---- "Interface.StackFullscreenMode" ------------------------------------------------------

constexpr ZnExecEnumEntry kFullScreenModeEntries[] = {
    {"", 1, false},        {"exactfit", 2, false}, {"letterbox", 3, false}, {"noborder", 4, false},
    {"noscale", 5, false}, {"showAll", 6, false},  {"", 0, true},
};
const ZnExecEnumTypeInfo kFullScreenModeType = {"Interface.StackFullscreenMode", 7, kFullScreenModeEntries};

constexpr uint16_t kErrorBadScaleFactor = 802;
constexpr uint16_t kErrorCompositorValueMissing = 354;
constexpr uint16_t kErrorBadTileSize = 744;
constexpr uint16_t kErrorUnsupportedCompositor = 746;

// ---- Getters and setters ------------------------------------------------------------------

void GetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_style) {
  // The flags hold a small style code, the property uses the enumeration's values. Codes 1 to 4
  // become 3 to 6, so code 2 reads as 4, "palette"; any other code reads as 1, "toplevel".
  uint32_t code = Of(target)->GetStyle();
  *r_style = code >= 1 && code <= 4 ? code + 2 : 1;
}

void SetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t style) {
  ZnStack* stack = Of(target);
  // Several styles fall together here: 5 and 6 both store code 3, and whatever is not 3 to 6
  // stores 0, the top level code.
  uint32_t code = style == 3 ? 1 : style == 4 ? 2 : (style == 5 || style == 6) ? 3 : 0;
  uint32_t flags = (stack->GetFlags() & ~kZnStackFlagStyle) | code;
  // Setting the style the stack already has must not cost an open stack its window, so nothing is
  // touched when the flags would come out the same.
  if (flags == stack->GetFlags()) return;
  // The whole style field is cleared first because setting bits can only add to it: going from
  // code 1 to code 2 without this would leave 3.
  stack->SetFlagBits(false, kZnStackFlagStyle);
  stack->SetFlagBits(true, code);
  if (stack->IsOpen()) {
    // RebuildWindow derives the mode from a style code other than 0 and otherwise keeps the
    // current one. Without this reset, a palette turned into a top level stack would keep mode 4.
    stack->SetMode(1);
    stack->RebuildWindow();
  }
}

void GetDecorations(ZnExecContext&, const ZnPropertyTarget& target, void* r_record) {
  // The flag, not the word, decides whether the decorations are custom. The stored word is passed
  // along even when the flag is off, and FormatDecoration then ignores it.
  ZnStack* stack = Of(target);
  Decoration value = {static_cast<uint8_t>((stack->GetFlags() & kZnStackFlagHasDecorations) != 0 ? 1 : 0),
                      stack->GetDecorations()};
  std::memcpy(r_record, &value, sizeof value);
}

void SetDecorations(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  Decoration value;
  std::memcpy(&value, record, sizeof value);
  ZnStack* stack = Of(target);
  // The flag and the word are compared separately, as either may change alone: going from
  // "default" to a list equal to the stored word changes just the flag, and that still needs a new
  // window.
  bool changed = stack->ChangeFlags(value.custom != 0, kZnStackFlagHasDecorations);
  if (stack->GetDecorations() != value.word) {
    stack->SetDecorations(value.word);
    changed = true;
  }
  if (!changed) return;
  if (stack->IsOpen()) {
    stack->RebuildWindow();
  } else {
    // A closed stack may still hold a window. EnsureWindow returns at once when there is one, so
    // the old window has to go for the next opening to make one with the new decorations.
    stack->DestroyWindow();
  }
}

// The window's shape: an image id. A shape makes the decorations custom
// (the shape's bit and the old shadow bit); a window shaped already takes
// a new shape at once, any other open window is made again.
void GetWindowShape(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_id) {
  *r_id = Of(target)->GetWindowShape();
}

void SetWindowShape(ZnExecContext&, const ZnPropertyTarget& target, uint32_t id) {
  ZnStack* stack = Of(target);
  // Has to be read before the new id is stored, as it asks about the shape the window has now.
  const bool shaped = stack->GetWindowShape() != 0 && stack->GetWindow() != nullptr;
  stack->SetWindowShape(id);
  if (id != 0) {
    // Everything but the no-shadow bit is replaced: 0x9F, the five standard decorations without a
    // shadow, becomes 0xA0.
    stack->SetDecorations(static_cast<uint16_t>(kShapeDecoration | (stack->GetDecorations() & kNoShadowDecoration)));
    stack->SetFlagBits(true, kZnStackFlagHasDecorations);
    // Loading fails when the id names no object or one that is not an image. The setter then goes
    // on to the rebuild below, with the new id and decorations already stored.
    if (shaped && stack->LoadWindowShape()) {
      stack->DirtyAll();
      return;
    }
  } else {
    // Dropping the shape returns the stack to default decorations. Those it had before the shape
    // are not brought back, because setting the shape overwrote them in the word.
    stack->SetDecorations(static_cast<uint16_t>(stack->GetDecorations() & ~kShapeDecoration));
    stack->SetFlagBits(false, kZnStackFlagHasDecorations);
  }
  if (stack->IsOpen()) {
    stack->RebuildWindow();
  } else {
    stack->DestroyWindow();
  }
}

// A single decoration: off while custom decorations are off (the shadow
// reads as on then).
template <uint16_t Bit, bool kInverted>
void GetDecoration(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  // kInverted is for a bit that means the absence of something. With 0x80 set, the shadow reads as
  // off; with custom decorations off, `set` is false and the shadow reads as on.
  ZnStack* stack = Of(target);
  bool custom = (stack->GetFlags() & kZnStackFlagHasDecorations) != 0;
  bool set = custom && (stack->GetDecorations() & Bit) != 0;
  *r_on = kInverted ? !set : set;
}

// Makes the step from default to custom decorations before one bit is changed. Without it,
// switching one box on a default stack would work on whatever word was left from earlier. A stack
// that is already custom keeps its word.
void StartCustomDecorations(ZnStack* stack) {
  if ((stack->GetFlags() & kZnStackFlagHasDecorations) != 0) return;
  // 31 is 0x1F, the bits of title, menu, minimize, maximize and close together. Turning the close
  // box off on a default stack therefore leaves 0x0F, with the other four still on.
  stack->SetDecorations(kFirstCustomDecorations);
  stack->SetFlagBits(true, kZnStackFlagHasDecorations);
}

// Changes one bit of the word and makes an open stack's window again, even when the bit already
// had that value. Turning the shadow off on a default stack sets the inverted bit: 0x1F becomes
// 0x9F.
template <uint16_t Bit, bool kInverted>
void SetDecoration(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  StartCustomDecorations(stack);
  bool set = kInverted ? !on : on;
  uint16_t word = stack->GetDecorations();
  stack->SetDecorations(static_cast<uint16_t>(set ? word | Bit : word & ~Bit));
  if (stack->IsOpen()) stack->RebuildWindow();
}

void SetDraggable(ZnExecContext&, const ZnPropertyTarget& target, bool) {
  ZnStack* stack = Of(target);
  StartCustomDecorations(stack);
  if (stack->IsOpen()) stack->RebuildWindow();
}

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
// The bit is a template argument so that each flag property gets a function of its own to name in
// the table. The flag is only stored; the window is not told.
template <uint32_t Bit>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->ChangeFlags(on, Bit);
}

void SetResizable(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  // The flag change has to stand first in the condition: a closed stack must store it too, and an
  // open one is rebuilt only when it really changed.
  if (stack->ChangeFlags(on, kZnStackFlagResizable) && stack->IsOpen()) stack->RebuildWindow();
}

// Which limit: 0 minWidth, 1 minHeight, 2 maxWidth, 3 maxHeight.
template <int kLimit>
void GetLimit(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  uint16_t limits[4];
  // The order of the array, both minimums and then both maximums, is what kLimit counts on. It
  // also puts the partner of a limit two places away, which SetLimit uses.
  Of(target)->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  *r_value = limits[kLimit];
}

// Keeps each minimum at or below its maximum by moving the partner, never by refusing the value.
// From a width range of 200 to 800, setting minWidth to 1000 gives 1000 to 1000, and setting
// maxWidth to 100 gives 100 to 100.
template <int kLimit>
void SetLimit(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) {
  ZnStack* stack = Of(target);
  uint16_t limits[4];
  stack->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  // Capped before the cast, which would otherwise wrap: 70000 is stored as 65535 and not as 4464.
  uint16_t limit = static_cast<uint16_t>(value > 65535 ? 65535 : value);
  limits[kLimit] = limit;
  // A minimum raises the maximum with it; a maximum lowers the minimum.
  if (kLimit < 2 && limits[kLimit + 2] < limit) limits[kLimit + 2] = limit;
  if (kLimit >= 2 && limits[kLimit - 2] > limit) limits[kLimit - 2] = limit;
  stack->SetSizeLimits(limits[0], limits[1], limits[2], limits[3]);
  if (stack->IsOpen() && stack->GetWindow() != nullptr && Znscreen != nullptr) {
    // Limits are changed on the living window, without a rebuild. The traits are gathered after
    // SetSizeLimits so that they carry the new values, and the window is then placed again under
    // them.
    ZnStackWindowTraits traits;
    stack->GetWindowTraits(&traits);
    Znscreen->UpdateStackWindow(stack->GetWindow(), traits);
    stack->UpdateWindowRect();
  }
}

void GetLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  // A stack may have no label at all; the property then reads as the empty string, so the caller
  // gets a string in either case.
  ZnStringRef label = Of(target)->GetLabel();
  if (!ZnStringCopy(label != nullptr ? label : kZnEmptyString, r_label)) Failed(context);
}
void SetLabel(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef label) { Of(target)->SetLabel(label); }

void GetMode(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_mode) {
  // An open iconic stack reports 12 in place of its mode. The stored mode is not changed, so the
  // old value shows again once the stack is no longer iconic.
  ZnStack* stack = Of(target);
  *r_mode = static_cast<int32_t>(stack->IsOpen() && stack->IsIconic() ? 12 : stack->GetMode());
}

void GetWindowId(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_id) {
  ZnStack* stack = Of(target);
  *r_id = Znscreen == nullptr || stack->GetWindow() == nullptr ? 0 : Znscreen->GetNativeWindowId(stack->GetWindow());
}

void GetZero(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_value) { *r_value = 0; }

void GetIconic(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) { *r_on = Of(target)->IsIconic(); }
void SetIconic(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  if (stack->IsIconic() == on) return;
  // The state is set before the screen is asked. If the window's change comes back through
  // ZnStack::Iconify or Uniconify during the request, they find the state already right and return
  // at once.
  stack->SetIconic(on);
  // Without an open window the new state is only remembered.
  if (!stack->IsOpen() || stack->GetWindow() == nullptr || Znscreen == nullptr) return;
  if (on) {
    Znscreen->IconifyWindow(stack->GetWindow());
  } else {
    Znscreen->UniconifyWindow(stack->GetWindow());
  }
}

void GetScroll(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_scroll) {
  *r_scroll = Of(target)->GetVerticalScroll();
}

void GetIgnoreMouseEvents(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetStackExtraFlags() & kZnStackExtraIgnoreMouseEvents) != 0;
}
void SetIgnoreMouseEvents(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  // As in SetResizable, the change comes first so that a closed stack stores it as well. The flag
  // is one of the window's traits and is applied by an update, so the window stays the same one.
  if (stack->ChangeStackExtraFlags(on, kZnStackExtraIgnoreMouseEvents) && stack->IsOpen() &&
      stack->GetWindow() != nullptr && Znscreen != nullptr) {
    ZnStackWindowTraits traits;
    stack->GetWindowTraits(&traits);
    Znscreen->UpdateStackWindow(stack->GetWindow(), traits);
  }
}

// Maps each open object's font from its parent's, parents first.
class FontRemapper : public ZnObjectVisitor {
 public:
  bool OnObject(ZnObject* object) override {
    if (!object->IsOpen()) return true;
    ZnObject* parent = object->GetParent();
    // The parent's font has to be mapped by now, which is why the order of the visit matters. An
    // object without a parent is mapped from no font.
    object->MapFont(parent != nullptr ? parent->GetFont() : nullptr, true);
    return true;
  }
};

// An open stack whose text went to or from printer metrics lays it out
// again.
void RemapFontsIfScalingChanged(ZnStack* stack, bool was_scaled) {
  // was_scaled must have been read before the setting was changed; read afterwards, the two would
  // be equal and the text would never be laid out again.
  if (stack->NeedsScaledFonts() == was_scaled || !stack->IsOpen()) return;
  FontRemapper remapper;
  stack->Visit(kZnVisitChildren, 0, remapper);
  // The layout is computed from the fonts mapped just above, and the redraw comes last. DirtyAll
  // also empties the tile cache, whose tiles still show the old text.
  stack->Recompute();
  stack->DirtyAll();
}

void GetFullScreen(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) { *r_on = Of(target)->IsFullScreen(); }

// On keeps the stack's rect to come back to; off goes back to it.
void SetFullScreen(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  if (stack->IsFullScreen() == on) return;
  const bool scaled = stack->NeedsScaledFonts();
  if (on) stack->SetSavedRect(stack->GetRect());
  // Taken as a copy and not a reference, so that what SetFullScreen or SetRectRaw does to the
  // saved rect cannot change the rect being restored.
  const ZnRectangle saved = stack->GetSavedRect();
  stack->SetFullScreen(on);
  // Comes after full screen is off, because SetRectRaw asks the view for the rect in effect and a
  // full-screen stack may be given its display's instead. A saved rect without width or height is
  // not restored.
  if (!on && saved.width != 0 && saved.height != 0) stack->SetRectRaw(saved);
  RemapFontsIfScalingChanged(stack, scaled);
}

void GetFullScreenMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mode) {
  *r_mode = Of(target)->GetFullScreenMode();
}

void SetFullScreenMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t mode) {
  ZnStack* stack = Of(target);
  if (stack->GetFullScreenMode() == mode) return;
  const bool scaled = stack->NeedsScaledFonts();
  stack->SetFullScreenMode(mode);
  RemapFontsIfScalingChanged(stack, scaled);
}

void GetScaleFactor(ZnExecContext&, const ZnPropertyTarget& target, double* r_factor) {
  *r_factor = Of(target)->GetScaleFactor();
}

void SetScaleFactor(ZnExecContext& context, const ZnPropertyTarget& target, double factor) {
  // Written as a negated test so that NaN is refused along with zero and negative numbers; `factor
  // <= 0` would let NaN through.
  if (!(factor > 0)) {
    ZnExecContextThrow(context, kErrorBadScaleFactor, nullptr);
    return;
  }
  Of(target)->SetScaleFactor(static_cast<float>(factor));
}

void GetAcceleratedRendering(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->GetAcceleratedRendering();
}

void SetAcceleratedRendering(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->SetAcceleratedRendering(on);
}

void GetCompositorType(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_type) {
  *r_type = Of(target)->GetCompositorType();
}

void SetCompositorType(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t type) {
  // "opengl" asks for the best OpenGL compositor there is.
  if (type == 3) type = ZnTileCacheIsCompositorTypeSupported(5) ? 5 : 4;
  // Tested after "opengl" has been resolved, so a request for it fails too when neither type 5 nor
  // type 4 is supported. What gets stored is the resolved type: the property reads back as 4 or 5,
  // never as 3.
  if (!ZnTileCacheIsCompositorTypeSupported(type)) {
    ZnExecContextThrow(context, kErrorUnsupportedCompositor, nullptr);
    return;
  }
  Of(target)->SetCompositorType(type);
}

void GetCompositorCacheLimit(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_bytes) {
  // The caller passes a pointer to its own storage. The stack fills that storage, or the pointer
  // is set to null to say that there is no value; the tile size getter works the same way.
  if (!Of(target)->GetCompositorCacheLimit(*x_bytes)) *x_bytes = nullptr;
}

void SetCompositorCacheLimit(ZnExecContext& context, const ZnPropertyTarget& target, const uint32_t* bytes) {
  // The kind is optional, so an empty value arrives as a null pointer. It can be read but not set,
  // and has to be caught before the pointer is followed.
  if (bytes == nullptr) {
    ZnExecContextThrow(context, kErrorCompositorValueMissing, nullptr);
    return;
  }
  Of(target)->SetCompositorCacheLimit(*bytes);
}

void GetCompositorTileSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_size) {
  if (!Of(target)->GetCompositorTileSize(*x_size)) *x_size = nullptr;
}

void SetCompositorTileSize(ZnExecContext& context, const ZnPropertyTarget& target, const uint32_t* size) {
  if (size == nullptr) {
    ZnExecContextThrow(context, kErrorCompositorValueMissing, nullptr);
    return;
  }
  if (!ZnStack::IsValidTileSize(*size)) {
    ZnExecContextThrow(context, kErrorBadTileSize, nullptr);
    return;
  }
  Of(target)->SetCompositorTileSize(*size);
}

// Each row ties a property's number and name to its kind, its type where the kind needs one, and
// its getter and setter. Two names can work on one bit: "zoombox" and "maximizebox" share 0x8,
// "collapsebox" and "minimizebox" share 0x4, so setting one changes what the other reads.
const ZnObjectPropertyInfo kStackRows[] = {
    Both(305, kBool, nullptr, Op<&GetFullScreen>("Stack.FullScreen"), Op<&SetFullScreen>("Stack.SetFullScreen"),
         "fullscreen"),
    Both(306, kEnum, &kFullScreenModeType, Op<&GetFullScreenMode>("Stack.FullScreenMode"),
         Op<&SetFullScreenMode>("Stack.SetFullScreenMode"), "fullscreenmode"),
    Both(307, kZnPropertyKindReal, nullptr, Op<&GetScaleFactor>("Stack.ScaleFactor"),
         Op<&SetScaleFactor>("Stack.SetScaleFactor"), "scalefactor"),
    Both(456, kEnum, &kStyleType, Op<&GetStyle>("Stack.Style"), Op<&SetStyle>("Stack.SetStyle"), "style"),
    Both(319, kBool, nullptr, Op<&GetDecoration<0x10, false>>("Stack.CloseBox"),
         Op<&SetDecoration<0x10, false>>("Stack.SetCloseBox"), "closebox"),
    Both(322, kBool, nullptr, Op<&GetDecoration<0x8, false>>("Stack.ZoomBox"),
         Op<&SetDecoration<0x8, false>>("Stack.SetZoomBox"), "zoombox"),
    Both(376, kBool, nullptr, Op<&GetDecoration<0x8, false>>("Stack.MaximizeBox"),
         Op<&SetDecoration<0x8, false>>("Stack.SetMaximizeBox"), "maximizebox"),
    Both(377, kBool, nullptr, Op<&GetDecoration<0x4, false>>("Stack.CollapseBox"),
         Op<&SetDecoration<0x4, false>>("Stack.SetCollapseBox"), "collapsebox"),
    Both(375, kBool, nullptr, Op<&GetDecoration<0x4, false>>("Stack.MinimizeBox"),
         Op<&SetDecoration<0x4, false>>("Stack.SetMinimizeBox"), "minimizebox"),
    Both(320, kBool, nullptr, Op<&GetDecoration<0x1, false>>("Stack.Draggable"), Op<&SetDraggable>("Stack.SetDraggable"),
         "draggable"),
    Both(374, kBool, nullptr, Op<&GetDecoration<0x200, false>>("Stack.LiveResizing"),
         Op<&SetDecoration<0x200, false>>("Stack.SetLiveResizing"), "liveresizing"),
    Both(373, kBool, nullptr, Op<&GetDecoration<0x100, false>>("Stack.SystemWindow"),
         Op<&SetDecoration<0x100, false>>("Stack.SetSystemWindow"), "systemwindow"),
    Both(372, kBool, nullptr, Op<&GetDecoration<0x40, false>>("Stack.Metal"),
         Op<&SetDecoration<0x40, false>>("Stack.SetMetal"), "metal"),
    Both(265, kBool, nullptr, Op<&GetDecoration<0x80, true>>("Stack.Shadow"),
         Op<&SetDecoration<0x80, true>>("Stack.SetShadow"), "shadow"),
    Both(353, kCustom, &kDecorationType, Op<&GetDecorations>("Stack.Decorations"),
         Op<&SetDecorations>("Stack.SetDecorations"), "decorations"),
    Both(371, kUInt32, nullptr, Op<&GetWindowShape>("Stack.WindowShape"), Op<&SetWindowShape>("Stack.SetWindowShape"),
         "windowshape"),
    Both(321, kBool, nullptr, Op<&GetFlag<kZnStackFlagResizable>>("Stack.Resizable"),
         Op<&SetResizable>("Stack.SetResizable"), "resizable"),
    Both(323, kUInt32, nullptr, Op<&GetLimit<0>>("Stack.MinWidth"), Op<&SetLimit<0>>("Stack.SetMinWidth"), "minwidth"),
    Both(324, kUInt32, nullptr, Op<&GetLimit<1>>("Stack.MinHeight"), Op<&SetLimit<1>>("Stack.SetMinHeight"),
         "minheight"),
    Both(325, kUInt32, nullptr, Op<&GetLimit<2>>("Stack.MaxWidth"), Op<&SetLimit<2>>("Stack.SetMaxWidth"), "maxwidth"),
    Both(326, kUInt32, nullptr, Op<&GetLimit<3>>("Stack.MaxHeight"), Op<&SetLimit<3>>("Stack.SetMaxHeight"),
         "maxheight"),
    Both(327, kBool, nullptr, Op<&GetIconic>("Stack.Iconic"), Op<&SetIconic>("Stack.SetIconic"), "iconic"),
    Both(328, kBool, nullptr, Op<&GetFlag<kZnStackFlagStartUpIconic>>("Stack.StartupIconic"),
         Op<&SetFlag<kZnStackFlagStartUpIconic>>("Stack.SetStartupIconic"), "startupiconic"),
    Both(493, kString, nullptr, Op<&GetLabel>("Stack.Label"), Op<&SetLabel>("Stack.SetLabel"), "label"),
    Both(347, kBool, nullptr, Op<&GetFlag<kZnStackFlagWindowManagerPlace>>("Stack.WindowManagerPlace"),
         Op<&SetFlag<kZnStackFlagWindowManagerPlace>>("Stack.SetWindowManagerPlace"), "windowmanagerplace"),
    Both(343, kBool, nullptr, Op<&GetFlag<kZnStackFlagAlwaysBuffer>>("Stack.AlwaysBuffer"),
         Op<&SetFlag<kZnStackFlagAlwaysBuffer>>("Stack.SetAlwaysBuffer"), "alwaysbuffer"),
    Both(342, kBool, nullptr, Op<&GetFlag<kZnStackFlagDestroyWindow>>("Stack.DestroyWindow"),
         Op<&SetFlag<kZnStackFlagDestroyWindow>>("Stack.SetDestroyWindow"), "destroywindow"),
    Both(346, kInt32, nullptr, Op<&GetMode>("Stack.Mode"), kReadOnly, "mode"),
    Both(349, kUInt32, nullptr, Op<&GetWindowId>("Stack.WindowId"), kReadOnly, "windowid"),
    Both(348, kUInt32, nullptr, Op<&GetZero>("Stack.PixmapId"), kReadOnly, "pixmapid"),
    Both(561, kInt32, nullptr, Op<&GetScroll>("Stack.Scroll"), kReadOnly, "scroll"),
    Both(48, kBool, nullptr, Op<&GetIgnoreMouseEvents>("Stack.IgnoreMouseEvents"),
         Op<&SetIgnoreMouseEvents>("Stack.SetIgnoreMouseEvents"), "ignoremouseevents"),
    Both(388, kBool, nullptr, Op<&GetAcceleratedRendering>("Stack.AcceleratedRendering"),
         Op<&SetAcceleratedRendering>("Stack.SetAcceleratedRendering"), "acceleratedrendering"),
    Both(384, kEnum, &kCompositorType, Op<&GetCompositorType>("Stack.CompositorType"),
         Op<&SetCompositorType>("Stack.SetCompositorType"), "compositortype"),
    Both(385, kOptUInt32, nullptr, Op<&GetCompositorCacheLimit>("Stack.CompositorCacheLimit"),
         Op<&SetCompositorCacheLimit>("Stack.SetCompositorCacheLimit"), "compositorcachelimit"),
    Both(386, kOptUInt32, nullptr, Op<&GetCompositorTileSize>("Stack.CompositorTileSize"),
         Op<&SetCompositorTileSize>("Stack.SetCompositorTileSize"), "compositortilesize"),
};

}  // namespace

// The row count is computed from the array, so a new row needs no other change here.
const ZnPropertyTable kZnStackWindowPropertyTable = {&kZnRootPropertyTable, sizeof kStackRows / sizeof kStackRows[0],
                                                     kStackRows};

// Replaces the window by a new one, for changes such as style and decorations that the setters
// above do not apply to a living window. It does nothing when there is no window, which also
// covers running headless.
void ZnStack::RebuildWindow() {
  if (window_ == nullptr) return;
  // While the screen is locked, OnWindowMoved returns at once, so geometry reports from the window
  // going away or the one coming up do not move or resize the stack.
  ZnScreenLock();
  Znscreen->HideWindow(window_);
  // Clears window_, without which EnsureWindow would return early and make nothing. It also drops
  // the computed title, so the new window starts with the label or the name.
  DestroyWindow();
  uint32_t style = GetStyle();
  // The mode has to be settled before EnsureWindow, which passes it to the screen among the
  // traits. Style code 2 gives mode 4; code 0 leaves the mode as it is, which is why SetStyle sets
  // it to 1 beforehand.
  mode_ = style != 0 ? style + 2 : mode_;
  // If the screen makes no window, the stack is left without one and nothing is shown; the lock is
  // still released below.
  if (EnsureWindow()) ShowWindow();
  ZnScreenUnlock();
}
