// The root property table: the properties every object has, in their fixed
// order (the first matching row wins), with the value kind scripts see and
// the operation behind each getter and setter. The tables of the other
// classes name it as their parent.
//
// Each row holds small adapters that take the object from the target and
// call one of its operations, handing on the part or the index where the
// operation takes one. A setter that reaches a virtual slot calls the slot,
// so a class's override applies to every caller.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/selection_list.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/property_values.h"

namespace {

using namespace zn_property_rows;

// The adapters use the result at once without testing it, so a target must hold an object before
// an operation of any row runs.
ZnObject* Of(const ZnPropertyTarget& target) { return ZnObject::From(target.object); }

// Turns a failure that was reported as a false return into the status of the context. GetNameForm
// needs it because FormatName is not given the context; the operations that do receive it are left
// to report through it themselves.
void Fail(ZnExecContext& context) {
  // The pending error is dropped before the status is set, so the failure goes on as the context's
  // status and not as a left-over error.
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// A member operation called as (context, arguments...), (context, part,
// arguments...) or (context, index, arguments...).
template <auto Member, typename Type = decltype(Member)>
struct Direct;
// The specialization takes the argument list from the type of the member pointer, so a row names
// the member and gets an adapter with the matching signature. A member taking (context, bool)
// becomes Call(context, target, bool). The primary template is only declared, so a member of
// another shape, such as one that returns a value, fails to compile instead of being wrapped
// wrongly.
template <auto Member, typename... Arguments>
struct Direct<Member, void (ZnObject::*)(ZnExecContext&, Arguments...)> {
  // A static function has an ordinary address, which is what Op takes as its template argument.
  // Getters and setters both fit, since a result pointer is just one more argument passed through.
  static void Call(ZnExecContext& context, const ZnPropertyTarget& target, Arguments... arguments) {
    (Of(target)->*Member)(context, arguments...);
  }
};
// For members whose first argument after the context is the part. The choice between this and
// Direct is made by hand in each row: a member whose own value is a uint32_t fits this pattern
// too, and wrapping it here would hand it the part in place of the value.
template <auto Member, typename Type = decltype(Member)>
struct WithPart;
// The leading uint32_t is matched separately and left out of Arguments, so the caller sees one
// argument fewer than the member has: (context, part, bool) becomes Call(context, target, bool).
template <auto Member, typename... Arguments>
struct WithPart<Member, void (ZnObject::*)(ZnExecContext&, uint32_t, Arguments...)> {
  static void Call(ZnExecContext& context, const ZnPropertyTarget& target, Arguments... arguments) {
    (Of(target)->*Member)(context, target.part, arguments...);
  }
};
template <auto Member, typename Type = decltype(Member)>
struct WithIndex;
// The ZnNameRef is matched apart from Arguments, as the part is in WithPart, and is filled from
// the target.
template <auto Member, typename... Arguments>
struct WithIndex<Member, void (ZnObject::*)(ZnExecContext&, ZnNameRef, Arguments...)> {
  static void Call(ZnExecContext& context, const ZnPropertyTarget& target, Arguments... arguments) {
    (Of(target)->*Member)(context, target.index, arguments...);
  }
};

// ---- Identity ---------------------------------------------------------------------------

void GetId(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_id) { *r_id = Of(target)->GetId(); }
void SetId(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t id) { Of(target)->SetId(context, id); }

// Form is the number of the property itself, 216 to 219, 222 or 223, and also the selector given
// to FormatName. A new name row therefore needs a number that FormatName knows.
template <uint32_t Form>
void GetNameForm(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  // The result is a plain bool here, so a failure must be put into the context by hand.
  if (!Of(target)->FormatName(Form, r_name)) Fail(context);
}

void GetAltId(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_id) { *r_id = Of(target)->GetAltId(); }

// Custom kinds pass their record as an untyped pointer. The type in the cast has to be the record
// of the type named in the row, here kZnLayerType with a uint32_t; the compiler cannot check the
// pair, so both must be changed together.
void GetLayer(ZnExecContext& context, const ZnPropertyTarget& target, void* r_layer) {
  Of(target)->GetLayer(context, target.part, static_cast<uint32_t*>(r_layer));
}
void SetLayer(ZnExecContext& context, const ZnPropertyTarget& target, const void* layer) {
  // The record is read at once and passed by value, so SetLayer does not depend on the caller's
  // storage. The part goes along because the layer is asked for and set per part.
  Of(target)->SetLayer(context, target.part, *static_cast<const uint32_t*>(layer));
}

void GetScript(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_script) {
  Of(target)->GetScript(context, r_script);
}

// Owner 356 to 359 read the owner's name forms 216 to 219.
template <uint32_t Form>
void GetOwner(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  // The part and the wanted form go to the object together. Unlike FormatName, this operation gets
  // the context, so no result is tested here.
  Of(target)->GetOwnerName(context, target.part, Form, r_name);
}

// ---- Colours, pixels and patterns ---------------------------------------------------------

template <uint32_t Index>
void GetPixelPlain(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t** x_pixel) {
  // An optional kind arrives as a pointer to a pointer: *x_pixel is storage to fill, and a getter
  // reports "empty" by setting it to null, as GetNoPattern does. This one passes only the storage
  // on, so the pointer stays as it was and the plain pixel does not read as empty.
  Of(target)->GetPixelAt(context, Index, false, *x_pixel);
}
template <uint32_t Index>
void GetPixelEffective(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_pixel) {
  // The effective row has the kind kUInt32, which is not optional, so there is one level of
  // pointer less than in the plain getter.
  Of(target)->GetPixelAt(context, Index, true, r_pixel);
}
template <uint32_t Index>
void SetPixel(ZnExecContext& context, const ZnPropertyTarget& target, const uint32_t* pixel) {
  // The value comes as a pointer because the row is optional. It is handed on unread, which leaves
  // the case of an absent value to SetPixelAt.
  Of(target)->SetPixelAt(context, Index, pixel);
}

// Index is the same slot number that the pixel and pattern rows use: 0 for the fore colour, 1 for
// the back colour, and so on up to 7 for the focus colour. The pen and brush colour rows use slots
// 0 and 1 as well, so they read and write the fore and back colours.
template <uint32_t Index, bool Effective>
void GetNamedColor(ZnExecContext& context, const ZnPropertyTarget& target, void* r_color) {
  // The cast relies on the row naming kZnNamedColorType. The record that is filled in holds a
  // reference to its name.
  Of(target)->GetColorAt(context, Index, Effective, static_cast<ZnNamedColor*>(r_color));
}
template <uint32_t Index>
void SetNamedColor(ZnExecContext& context, const ZnPropertyTarget& target, const void* color) {
  // The record is passed on whole, name included, so SetColorAt can tell a colour with an empty
  // name, which stands for no colour, from a real one.
  Of(target)->SetColorAt(context, Index, *static_cast<const ZnNamedColor*>(color));
}

// Both forms are optional, since an object may have no pattern in a slot even in its effective
// form. That is why one template serves both here, while the pixels need two functions.
template <uint32_t Index, bool Effective>
void GetPattern(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t** x_pattern) {
  // The outer pointer is passed, not the storage behind it, so GetPatternAt can itself set it to
  // null for a missing pattern.
  Of(target)->GetPatternAt(context, Index, Effective, x_pattern);
}
template <uint32_t Index>
void SetPattern(ZnExecContext& context, const ZnPropertyTarget& target, const uint32_t* pattern) {
  // The pointer is passed on unread, as in SetPixel. The rows penpat and brushpattern both use
  // slot 0, so setting either one changes the fore pattern.
  Of(target)->SetPatternAt(context, Index, pattern);
}

// penpat and brushpattern set the first pattern and read as empty; penback
// and fillback take anything and keep nothing.
void GetNoPattern(ZnExecContext&, const ZnPropertyTarget&, uint32_t** x_pattern) { *x_pattern = nullptr; }
// Null is the empty value of the kind kAny, so no value has to be created.
void GetNothing(ZnExecContext&, const ZnPropertyTarget&, ZnValueRef* r_value) { *r_value = nullptr; }
// The context is left untouched, so an assignment to penback or fillback succeeds without an error
// and without effect.
void SetNothing(ZnExecContext&, const ZnPropertyTarget&, ZnValueRef) {}

// The list of all colours as one text. The setter of the plain row is wrapped by Direct, and the
// effective row has no setter.
template <bool Effective>
void GetColors(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_colors) {
  Of(target)->GetColors(context, Effective, r_colors);
}
template <bool Effective>
void GetPatterns(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_patterns) {
  Of(target)->GetPatterns(context, Effective, r_patterns);
}

// ---- Flags ------------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
// The stored bit says that there is no focus border, so the test is inverted against GetFlag: a
// clear bit reads as true and a set bit as false.
void GetShowFocusBorder(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0;
}
// Four rows share this getter: borderwidth, linesize, penwidth and penheight. They are names of
// one stored value, so setting penheight changes what penwidth reads.
void GetPenWidth(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_width) {
  *r_width = Of(target)->GetBorderWidth();
}
void GetShadow(ZnExecContext& context, const ZnPropertyTarget& target, void* r_shadow) {
  // The record must be the ZnShadowValue that kZnShadowType describes, which can hold either a
  // boolean or an offset.
  Of(target)->GetShadow(context, static_cast<ZnShadowValue*>(r_shadow));
}
void SetShadow(ZnExecContext& context, const ZnPropertyTarget& target, const void* shadow) {
  // The whole record is handed on, so SetShadow can see from is_boolean which of the two forms was
  // given.
  Of(target)->SetShadow(context, *static_cast<const ZnShadowValue*>(shadow));
}
void GetShadowOffset(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_offset) {
  *r_offset = Of(target)->GetShadowOffset();
}

// The comparison inverts the result when Hidden is true. For a visible object, the visible row
// gives true != false, which is true, and the hidden row gives true != true, which is false. The
// two properties can therefore never agree.
template <bool Effective, bool Hidden>
void GetVisible(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->IsVisible(Effective) != Hidden;
}
// The same pairing as in GetVisible, written with ==: for a disabled object the disabled row
// compares true == true and the enabled row true == false.
template <bool Disabled>
void GetDisabled(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->IsDisabled() == Disabled;
}
// Reads the state bit of the object, while SetSelected works through the selection list. The two
// stay in step only as far as the list keeps the bit up to date.
void GetSelected(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetState() & kZnObjectStateSelected) != 0;
}
// The object joins or leaves the selection list.
void SetSelected(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  // Without a selection list there is nothing to join or leave. The assignment is then dropped and
  // no error is raised.
  if (selection == nullptr) return;
  if (on) {
    // An object whose state bit is already set is not added again, so setting selected to true
    // twice leads to one Add.
    if ((Of(target)->GetState() & kZnObjectStateSelected) == 0) selection->Add(Of(target), true);
  } else {
    // There is no test of the state bit on this side: Remove is called for an object that is not
    // selected, too.
    selection->Remove(Of(target), true);
  }
}
void GetInk(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_ink) { *r_ink = Of(target)->GetInk(); }
// The property is the negative of the operation: an object that can be selected reads as false.
template <bool Effective>
void GetCantSelect(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = !Of(target)->CanSelect(Effective);
}
// The blend level runs against the opacity: an opacity of 100 reads as 0 and one of 30 as 70. The
// subtraction is unsigned, so the opacity has to stay within 0 to 100 or the result wraps to a
// very large number.
void GetBlendLevel(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_level) {
  *r_level = 100u - Of(target)->GetOpacity();
}
template <bool Effective>
void GetTheme(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_theme) {
  // The result is an enumeration value that the row translates with kZnThemeType. Both forms have
  // the kind kEnum, so even the plain theme must come back as a value and cannot be reported as
  // empty.
  Of(target)->GetThemeProperty(context, Effective, r_theme);
}
template <bool Effective>
void GetThemeClass(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_class) {
  // Works as GetTheme does, with the names taken from kZnControlTypeType.
  Of(target)->GetThemeClass(context, Effective, r_class);
}

// ---- Text attributes ----------------------------------------------------------------------------

template <bool Effective>
void GetTextFont(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_font) {
  // The plain row is kStringOther and the effective row kString, so the two forms share this
  // getter but are treated as different kinds of text result.
  Of(target)->GetTextFont(context, Effective, r_font);
}
// The plain size is optional, so the outer pointer goes to GetTextSize, which can set it to null
// for an object without a size of its own.
void GetTextSizePlain(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t** x_size) {
  Of(target)->GetTextSize(context, false, x_size);
}
void GetTextSizeEffective(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_size) {
  // GetTextSize expects a pointer to a pointer in both forms. The address of the parameter serves
  // as one, and a size written through it lands in the caller's variable. Setting the pointer
  // itself would change only this local copy, so the effective form depends on GetTextSize writing
  // a value.
  Of(target)->GetTextSize(context, true, &r_size);
}
// Splits into a plain and an effective function for the same reason as the text size: the plain
// row is optional and the effective row is not.
void GetTextHeightPlain(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t** x_height) {
  Of(target)->GetTextHeight(context, false, x_height);
}
void GetTextHeightEffective(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_height) {
  // The address of the parameter stands in for the outer pointer, as in GetTextSizeEffective.
  Of(target)->GetTextHeight(context, true, &r_height);
}
template <bool Effective>
void GetTextStyle(ZnExecContext& context, const ZnPropertyTarget& target, void* r_style) {
  // The record of kZnTextStyleType is the 16-bit style word, so exactly two bytes may be written
  // here. A wider type in the cast would write past the record.
  Of(target)->GetTextStyle(context, Effective, static_cast<uint16_t*>(r_style));
}
void SetTextStyle(ZnExecContext& context, const ZnPropertyTarget& target, const void* style) {
  // Takes the parsed style word, in which 0 stands for the empty text and 85 for plain.
  Of(target)->SetTextStyle(context, *static_cast<const uint16_t*>(style));
}
// The row is optional, but the value is written into the given storage and the pointer is never
// cleared, so the alignment reads as present. The bits are masked without a shift, so the values
// of kZnTextAlignType have to be the flag bits as they stand in the flags.
void GetTextAlignPlain(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_align) {
  **x_align = Of(target)->GetFlags() & kZnObjectFlagTextAlign;
}
// Gives the same value as the plain getter. Only the pointer level differs, because this row is
// kEnum and not kOptEnum.
void GetTextAlignEffective(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_align) {
  *r_align = Of(target)->GetFlags() & kZnObjectFlagTextAlign;
}
// The bit is reduced to 1 or 0, because the enumeration works on those small values and not on the
// raw 0x40.
void GetEncoding(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_encoding) {
  *r_encoding = (Of(target)->GetTextAttributeFlags() & 0x40) != 0 ? 1 : 0;
}

// ---- Geometry ---------------------------------------------------------------------------------------

template <bool Effective>
void GetRect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle* r_rect) {
  *r_rect = Of(target)->GetRectangle(Effective);
}
// The plain and effective rectangles are set by two different operations. The setters for the
// location, edges and corners call ApplyRectProperty with the form as an argument instead.
void SetRect(ZnExecContext& context, const ZnPropertyTarget& target, ZnRectangle rect) {
  Of(target)->SetRectangle(context, rect);
}
// The effective rectangle is writable, unlike most other effective properties of this table, so it
// needs an operation of its own.
void SetEffectiveRect(ZnExecContext& context, const ZnPropertyTarget& target, ZnRectangle rect) {
  Of(target)->SetEffectiveRectangle(context, rect);
}
// The location is the centre of the rectangle. The halves are integer divisions, so an odd size
// rounds down: x 10 with width 25 gives 10 + 12 = 22.
template <bool Effective>
void GetLoc(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint* r_point) {
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  *r_point = {static_cast<int16_t>(rect.x + rect.width / 2), static_cast<int16_t>(rect.y + rect.height / 2)};
}
// Moves the object so that its centre lies on the point and keeps its size. The half is computed
// just as in GetLoc, so a location that was set reads back unchanged: 22 with width 25 gives x 22
// - 12 = 10, and GetLoc returns 10 + 12 = 22.
template <bool Effective>
void SetLoc(ZnExecContext& context, const ZnPropertyTarget& target, ZnPoint point) {
  // The size must come from the same form that is applied below. With the plain size in an
  // effective setter, the centre would be off whenever the two rectangles differ in size.
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  rect.x = static_cast<int16_t>(point.x - rect.width / 2);
  rect.y = static_cast<int16_t>(point.y - rect.height / 2);
  // The rectangle so far was a local copy; the object changes only through this call, which
  // receives the form along with the new rectangle.
  Of(target)->ApplyRectProperty(context, Effective, rect);
}
// Serves the width and height rows in both forms. Their setters are not derived from the rectangle
// here: the rows name SetWidth, SetHeight and their effective counterparts directly.
template <bool Effective, bool Width>
void GetSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_size) {
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  *r_size = Width ? rect.width : rect.height;
}

// The four edges: left, right, bottom and top.
enum Edge { kLeft, kRight, kBottom, kTop };
// Side is fixed at compile time, so each row gets a getter for a single edge. Right and bottom are
// not stored but added up from origin and size.
template <bool Effective, Edge Side>
void GetEdge(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  switch (Side) {
    case kLeft:
      *r_value = rect.x;
      break;
    case kRight:
      *r_value = rect.x + rect.width;
      break;
    case kBottom:
      *r_value = rect.y + rect.height;
      break;
    case kTop:
      *r_value = rect.y;
      break;
  }
}
// Setting an edge moves the object and never resizes it. With x 10 and width 30 the right edge is
// 40; setting it to 100 gives x 70 and leaves the width at 30, so the left edge moves along. The
// new edge then reads back as 70 + 30 = 100.
template <bool Effective, Edge Side>
void SetEdge(ZnExecContext& context, const ZnPropertyTarget& target, int32_t value) {
  // Read in full first, because the other coordinate and the size have to be handed back
  // unchanged.
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  switch (Side) {
    case kLeft:
      rect.x = static_cast<int16_t>(value);
      break;
    case kRight:
      // The origin is what is stored, so the width is taken off the wanted right edge.
      rect.x = static_cast<int16_t>(value - rect.width);
      break;
    case kBottom:
      // The height is taken off in the same way, since y grows downwards from the top edge.
      rect.y = static_cast<int16_t>(value - rect.height);
      break;
    case kTop:
      rect.y = static_cast<int16_t>(value);
      break;
  }
  // Both forms end here, and Effective must match the flag of the read above.
  Of(target)->ApplyRectProperty(context, Effective, rect);
}

// The four corners: top left, top right, bottom left and bottom right.
template <bool Effective, bool Right, bool Bottom>
void GetCorner(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint* r_point) {
  // Both coordinates come from one copy of the rectangle, with the size added only for the far
  // sides.
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  *r_point = {static_cast<int16_t>(rect.x + (Right ? rect.width : 0)),
              static_cast<int16_t>(rect.y + (Bottom ? rect.height : 0))};
}
// The reverse of GetCorner: the sizes that the getter adds are subtracted to find the origin. With
// a size of 30 by 20, moving the bottom right corner to (100, 50) gives the origin (70, 30). The
// size stays as it is, so the opposite corner moves too.
template <bool Effective, bool Right, bool Bottom>
void SetCorner(ZnExecContext& context, const ZnPropertyTarget& target, ZnPoint point) {
  ZnRectangle rect = Of(target)->GetRectangle(Effective);
  rect.x = static_cast<int16_t>(point.x - (Right ? rect.width : 0));
  rect.y = static_cast<int16_t>(point.y - (Bottom ? rect.height : 0));
  // The location, edge and corner setters all meet in this operation, so a class that treats its
  // rectangle specially has one place for them.
  Of(target)->ApplyRectProperty(context, Effective, rect);
}

// ---- Property arrays ---------------------------------------------------------------------------------

template <bool Effective>
void GetProperties(ZnExecContext& context, const ZnPropertyTarget& target, ZnArrayRef* r_array) {
  // The part is passed with the form, so the array can describe the object as that part shows it.
  Of(target)->GetPropertiesArray(context, target.part, Effective, r_array);
}
// No form is passed, because only the plain row can be set; the effective row is read-only.
void SetProperties(ZnExecContext& context, const ZnPropertyTarget& target, ZnArrayRef array) {
  Of(target)->SetPropertiesArray(context, target.part, array);
}

// ---- Rows -------------------------------------------------------------------------------------------------

// The eight pixel rows of one index: plain and effective.
#define ZN_PIXEL_ROWS(id, index, name)                                                                               \
  Plain(id, kOptUInt32, nullptr, Op<&GetPixelPlain<index>>("Object.Pixel"), Op<&SetPixel<index>>("Object.SetPixel"), \
        name),                                                                                                       \
      Effective(id, kUInt32, nullptr, Op<&GetPixelEffective<index>>("Object.EffectivePixel"), kReadOnly, name)
// Each use gives two table entries joined by a comma: a plain row that can be set and an effective
// row that is read-only. The index becomes a template argument, so it has to be a constant, and
// every index gets functions of its own. The name is the same in both rows; the form tells them
// apart.
#define ZN_COLOR_ROWS(id, index, name)                                                                                \
  Plain(id, kCustom, &kZnNamedColorType, Op<&GetNamedColor<index, false>>("Object.Color"),                            \
        Op<&SetNamedColor<index>>("Object.SetColor"), name),                                                          \
      Effective(id, kCustom, &kZnNamedColorType, Op<&GetNamedColor<index, true>>("Object.EffectiveColor"), kReadOnly, \
                name)
// Both rows are optional here, while ZN_PIXEL_ROWS has a required value in its effective row. The
// kind has to fit the pointer level of the getter, and GetPattern takes the outer pointer in both
// forms.
#define ZN_PATTERN_ROWS(id, index, name)                                          \
  Plain(id, kOptUInt32, nullptr, Op<&GetPattern<index, false>>("Object.Pattern"), \
        Op<&SetPattern<index>>("Object.SetPattern"), name),                       \
      Effective(id, kOptUInt32, nullptr, Op<&GetPattern<index, true>>("Object.EffectivePattern"), kReadOnly, name)

// A row joins a property number, a value kind, the type info for enumerations and custom kinds, a
// getter, a setter or kReadOnly, and the name. The kind must match the adapter's signature:
// optional kinds use a pointer to a pointer, custom kinds a void pointer, and the 16-bit numbers
// still travel in 32-bit variables. Both stands for one row that answers the plain and the
// effective form, used where the two do not differ. As the first match wins, a new row must not
// stand behind one that already covers its number and form.
const ZnObjectPropertyInfo kRootRows[] = {
    // Identity and naming.
    Both(220, kUInt32, nullptr, Op<&GetId>("Object.Id"), Op<&SetId>("Object.SetId"), "id"),
    Both(221, kUInt32, nullptr, Op<&GetId>("Object.Id"), Op<&SetId>("Object.SetId"), "short id"),
    Both(222, kString, nullptr, Op<&GetNameForm<222>>("Object.NameForm"), kReadOnly, "abbreviated id"),
    Both(223, kString, nullptr, Op<&GetNameForm<223>>("Object.NameForm"), kReadOnly, "long id"),
    Both(216, kString, nullptr, Op<&GetNameForm<216>>("Object.NameForm"),
         Op<&Direct<&ZnObject::SetNameProp>::Call>("Object.SetName"), "name"),
    Both(218, kString, nullptr, Op<&GetNameForm<218>>("Object.NameForm"), kReadOnly, "abbreviated name"),
    Both(217, kString, nullptr, Op<&GetNameForm<217>>("Object.NameForm"), kReadOnly, "short name"),
    Both(219, kString, nullptr, Op<&GetNameForm<219>>("Object.NameForm"), kReadOnly, "long name"),
    Both(224, kUInt32, nullptr, Op<&GetAltId>("Object.AltId"),
         Op<&Direct<&ZnObject::SetAltId>::Call>("Object.SetAltId"), "altid"),
    Both(455, kCustom, &kZnLayerType, Op<&GetLayer>("Object.Layer"), Op<&SetLayer>("Object.SetLayer"), "layer"),
    Both(318, kString, nullptr, Op<&GetScript>("Object.Script"),
         Op<&Direct<&ZnObject::SetScript>::Call>("Object.SetScript"), "script"),
    Both(617, kStringOther, nullptr, Op<&Direct<&ZnObject::GetBehavior>::Call>("Object.Behavior"),
         Op<&Direct<&ZnObject::SetBehavior>::Call>("Object.SetBehavior"), "behavior"),
    Both(225, kUInt32, nullptr, Op<&WithPart<&ZnObject::GetNumber>::Call>("Object.Number"), kReadOnly, "number"),
    // Pixels.
    ZN_PIXEL_ROWS(230, 0, "forepixel"),
    ZN_PIXEL_ROWS(231, 1, "backpixel"),
    ZN_PIXEL_ROWS(232, 2, "hilitepixel"),
    ZN_PIXEL_ROWS(233, 3, "borderpixel"),
    ZN_PIXEL_ROWS(234, 4, "toppixel"),
    ZN_PIXEL_ROWS(235, 5, "bottompixel"),
    ZN_PIXEL_ROWS(236, 6, "shadowpixel"),
    ZN_PIXEL_ROWS(237, 7, "focuspixel"),
    // The pen and fill aliases.
    Both(290, kAny, nullptr, Op<&GetNothing>("Object.PenBack"), Op<&SetNothing>("Object.SetPenBack"), "penback"),
    Both(279, kAny, nullptr, Op<&GetNothing>("Object.PenBack"), Op<&SetNothing>("Object.SetPenBack"), "fillback"),
    Both(289, kOptUInt32, nullptr, Op<&GetNoPattern>("Object.PenPattern"), Op<&SetPattern<0>>("Object.SetPattern"),
         "penpat"),
    Both(278, kOptUInt32, nullptr, Op<&GetNoPattern>("Object.PenPattern"), Op<&SetPattern<0>>("Object.SetPattern"),
         "brushpattern"),
    ZN_COLOR_ROWS(288, 0, "pencolor"),
    ZN_COLOR_ROWS(277, 1, "brushcolor"),
    // Colours and patterns.
    ZN_COLOR_ROWS(238, 0, "forecolor"),
    ZN_COLOR_ROWS(239, 1, "backcolor"),
    ZN_COLOR_ROWS(240, 2, "hilitecolor"),
    ZN_COLOR_ROWS(241, 3, "bordercolor"),
    ZN_COLOR_ROWS(242, 4, "topcolor"),
    ZN_COLOR_ROWS(243, 5, "bottomcolor"),
    ZN_COLOR_ROWS(244, 6, "shadowcolor"),
    ZN_COLOR_ROWS(245, 7, "focuscolor"),
    ZN_PATTERN_ROWS(247, 0, "forepattern"),
    ZN_PATTERN_ROWS(248, 1, "backpattern"),
    ZN_PATTERN_ROWS(249, 2, "hilitepattern"),
    ZN_PATTERN_ROWS(250, 3, "borderpattern"),
    ZN_PATTERN_ROWS(251, 4, "toppattern"),
    ZN_PATTERN_ROWS(252, 5, "bottompattern"),
    ZN_PATTERN_ROWS(253, 6, "shadowpattern"),
    ZN_PATTERN_ROWS(254, 7, "focuspattern"),
    Plain(246, kString, nullptr, Op<&GetColors<false>>("Object.Colors"),
          Op<&Direct<&ZnObject::SetColors>::Call>("Object.SetColors"), "colors"),
    Effective(246, kString, nullptr, Op<&GetColors<true>>("Object.EffectiveColors"), kReadOnly, "colors"),
    Plain(255, kString, nullptr, Op<&GetPatterns<false>>("Object.Patterns"),
          Op<&Direct<&ZnObject::SetPatterns>::Call>("Object.SetPatterns"), "patterns"),
    Effective(255, kString, nullptr, Op<&GetPatterns<true>>("Object.EffectivePatterns"), kReadOnly, "patterns"),
    Both(259, kBool, nullptr, Op<&GetFlag<kZnObjectFlagLocked>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetLockLoc>::Call>("Object.SetLockLoc"), "locked"),
    // Text attributes.
    Plain(298, kOptUInt16, nullptr, Op<&GetTextHeightPlain>("Object.TextHeight"),
          Op<&Direct<&ZnObject::SetTextHeight>::Call>("Object.SetTextHeight"), "textheight"),
    Effective(298, kUInt16, nullptr, Op<&GetTextHeightEffective>("Object.EffectiveTextHeight"), kReadOnly,
              "textheight"),
    Plain(296, kOptEnum, &kZnTextAlignType, Op<&GetTextAlignPlain>("Object.TextAlign"),
          Op<&Direct<&ZnObject::SetTextAlign>::Call>("Object.SetTextAlign"), "textalign"),
    Effective(296, kEnum, &kZnTextAlignType, Op<&GetTextAlignEffective>("Object.EffectiveTextAlign"), kReadOnly,
              "textalign"),
    Plain(297, kStringOther, nullptr, Op<&GetTextFont<false>>("Object.TextFont"),
          Op<&Direct<&ZnObject::SetTextFont>::Call>("Object.SetTextFont"), "textfont"),
    Effective(297, kString, nullptr, Op<&GetTextFont<true>>("Object.EffectiveTextFont"), kReadOnly, "textfont"),
    Plain(299, kOptUInt16, nullptr, Op<&GetTextSizePlain>("Object.TextSize"),
          Op<&Direct<&ZnObject::SetTextSize>::Call>("Object.SetTextSize"), "textsize"),
    Effective(299, kUInt16, nullptr, Op<&GetTextSizeEffective>("Object.EffectiveTextSize"), kReadOnly, "textsize"),
    Plain(658, kCustom, &kZnTextStyleType, Op<&GetTextStyle<false>>("Object.TextStyle"),
          Op<&SetTextStyle>("Object.SetTextStyle"), "textstyle"),
    Effective(658, kCustom, &kZnTextStyleType, Op<&GetTextStyle<true>>("Object.EffectiveTextStyle"), kReadOnly,
              "textstyle"),
    // Border, opacity, shadow and 3-D look.
    Both(226, kBool, nullptr, Op<&GetFlag<kZnObjectFlagShowBorder>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetShowBorder>::Call>("Object.SetShowBorder"), "showborder"),
    Both(458, kBool, nullptr, Op<&GetShowFocusBorder>("Object.ShowFocusBorder"),
         Op<&Direct<&ZnObject::SetShowFocusBorder>::Call>("Object.SetShowFocusBorder"), "showfocusborder"),
    Both(274, kUInt16, nullptr, Op<&GetPenWidth>("Object.PenWidth"),
         Op<&Direct<&ZnObject::SetPenWidth>::Call>("Object.SetPenWidth"), "borderwidth"),
    Both(285, kUInt16, nullptr, Op<&GetPenWidth>("Object.PenWidth"),
         Op<&Direct<&ZnObject::SetPenWidth>::Call>("Object.SetPenWidth"), "linesize"),
    Both(151, kUInt16, nullptr, Op<&GetPenWidth>("Object.PenWidth"),
         Op<&Direct<&ZnObject::SetPenWidth>::Call>("Object.SetPenWidth"), "penwidth"),
    Both(152, kUInt16, nullptr, Op<&GetPenWidth>("Object.PenWidth"),
         Op<&Direct<&ZnObject::SetPenWidth>::Call>("Object.SetPenWidth"), "penheight"),
    Both(262, kBool, nullptr, Op<&GetFlag<kZnObjectFlagOpaque>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetOpaque>::Call>("Object.SetOpaque"), "opaque"),
    Both(282, kBool, nullptr, Op<&GetFlag<kZnObjectFlagOpaque>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetOpaque>::Call>("Object.SetOpaque"), "filled"),
    Both(265, kCustom, &kZnShadowType, Op<&GetShadow>("Object.Shadow"), Op<&SetShadow>("Object.SetShadow"), "shadow"),
    Both(266, kInt16, nullptr, Op<&GetShadowOffset>("Object.ShadowOffset"),
         Op<&Direct<&ZnObject::SetShadowOffset>::Call>("Object.SetShadowOffset"), "shadowoffset"),
    Both(267, kBool, nullptr, Op<&GetFlag<kZnObjectFlagThreeD>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetThreeD>::Call>("Object.SetThreeD"), "threed"),
    // Visibility, the enabled state, selection and traversal.
    Plain(272, kBool, nullptr, Op<&GetVisible<false, false>>("Object.Visible"),
          Op<&WithPart<&ZnObject::SetVisible>::Call>("Object.SetVisible"), "visible"),
    Effective(272, kBool, nullptr, Op<&GetVisible<true, false>>("Object.EffectiveVisible"), kReadOnly, "visible"),
    Plain(271, kBool, nullptr, Op<&GetVisible<false, true>>("Object.Hidden"),
          Op<&WithPart<&ZnObject::SetInvisible>::Call>("Object.SetInvisible"), "hidden"),
    Effective(271, kBool, nullptr, Op<&GetVisible<true, true>>("Object.EffectiveHidden"), kReadOnly, "hidden"),
    Both(261, kBool, nullptr, Op<&GetDisabled<false>>("Object.Enabled"),
         Op<&WithPart<&ZnObject::SetEnabled>::Call>("Object.SetEnabled"), "enabled"),
    Both(260, kBool, nullptr, Op<&GetDisabled<true>>("Object.Disabled"),
         Op<&WithPart<&ZnObject::SetDisabled>::Call>("Object.SetDisabled"), "disabled"),
    Both(275, kBool, nullptr, Op<&GetSelected>("Object.Selected"), Op<&SetSelected>("Selection.Add"), "selected"),
    Both(457, kBool, nullptr, Op<&GetFlag<kZnObjectFlagTraversalOn>>("Object.Flag"),
         Op<&Direct<&ZnObject::SetTraversalOn>::Call>("Object.SetTraversalOn"), "traversalon"),
    // The owner's name forms.
    Both(356, kStringOther, nullptr, Op<&GetOwner<216>>("Object.Owner"), kReadOnly, "owner"),
    Both(357, kStringOther, nullptr, Op<&GetOwner<217>>("Object.Owner"), kReadOnly, "short owner"),
    Both(358, kStringOther, nullptr, Op<&GetOwner<218>>("Object.Owner"), kReadOnly, "abbreviated owner"),
    Both(359, kStringOther, nullptr, Op<&GetOwner<219>>("Object.Owner"), kReadOnly, "long owner"),
    // Property arrays and custom property sets.
    Plain(364, kArray, nullptr, Op<&GetProperties<false>>("Object.Properties"),
          Op<&SetProperties>("Object.SetProperties"), "properties"),
    Effective(364, kArray, nullptr, Op<&GetProperties<true>>("Object.EffectiveProperties"), kReadOnly, "properties"),
    Both(362, kString, nullptr, Op<&Direct<&ZnObject::GetCustomPropertySet>::Call>("Object.CustomPropertySet"),
         Op<&Direct<&ZnObject::SetCustomPropertySet>::Call>("Object.SetCustomPropertySet"), "custompropertyset"),
    Both(363, kLines, nullptr, Op<&Direct<&ZnObject::GetCustomPropertySets>::Call>("Object.CustomPropertySets"),
         Op<&Direct<&ZnObject::SetCustomPropertySets>::Call>("Object.SetCustomPropertySets"), "custompropertysets"),
    // Ink, selectability, blending.
    Both(291, kEnum, &kZnInkNamesType, Op<&GetInk>("Object.Ink"), Op<&Direct<&ZnObject::SetInk>::Call>("Object.SetInk"),
         "ink"),
    Plain(315, kBool, nullptr, Op<&GetCantSelect<false>>("Object.CantSelect"),
          Op<&Direct<&ZnObject::SetCantSelect>::Call>("Object.SetCantSelect"), "cantselect"),
    Effective(315, kBool, nullptr, Op<&GetCantSelect<true>>("Object.EffectiveCantSelect"), kReadOnly, "cantselect"),
    Both(516, kUInt16, nullptr, Op<&GetBlendLevel>("Object.BlendLevel"),
         Op<&Direct<&ZnObject::SetBlendLevel>::Call>("Object.SetBlendLevel"), "blendlevel"),
    // Geometry: the rectangle and its size, plain then effective rows.
    Plain(258, kPoint, nullptr, Op<&GetLoc<false>>("Object.Loc"), Op<&SetLoc<false>>("Object.SetLoc"), "loc"),
    Effective(258, kPoint, nullptr, Op<&GetLoc<true>>("Object.EffectiveLoc"),
              Op<&SetLoc<true>>("Object.SetEffectiveLoc"), "loc"),
    Plain(263, kRect, nullptr, Op<&GetRect<false>>("Object.Rect"), Op<&SetRect>("Object.SetRect"), "rect"),
    Effective(263, kRect, nullptr, Op<&GetRect<true>>("Object.EffectiveRect"),
              Op<&SetEffectiveRect>("Object.SetEffectiveRect"), "rect"),
    Plain(273, kUInt16, nullptr, Op<&GetSize<false, true>>("Object.Width"),
          Op<&Direct<&ZnObject::SetWidth>::Call>("Object.SetWidth"), "width"),
    Effective(273, kUInt16, nullptr, Op<&GetSize<true, true>>("Object.EffectiveWidth"),
              Op<&Direct<&ZnObject::SetEffectiveWidth>::Call>("Object.SetEffectiveWidth"), "width"),
    Plain(256, kUInt16, nullptr, Op<&GetSize<false, false>>("Object.Height"),
          Op<&Direct<&ZnObject::SetHeight>::Call>("Object.SetHeight"), "height"),
    Effective(256, kUInt16, nullptr, Op<&GetSize<true, false>>("Object.EffectiveHeight"),
              Op<&Direct<&ZnObject::SetEffectiveHeight>::Call>("Object.SetEffectiveHeight"), "height"),
    // The edges and corners, plain rows.
    Plain(257, kInt16, nullptr, Op<&GetEdge<false, kLeft>>("Object.Edge"), Op<&SetEdge<false, kLeft>>("Object.SetEdge"),
          "left"),
    Plain(264, kInt16, nullptr, Op<&GetEdge<false, kRight>>("Object.Edge"),
          Op<&SetEdge<false, kRight>>("Object.SetEdge"), "right"),
    Plain(227, kInt16, nullptr, Op<&GetEdge<false, kBottom>>("Object.Edge"),
          Op<&SetEdge<false, kBottom>>("Object.SetEdge"), "bottom"),
    Plain(268, kInt16, nullptr, Op<&GetEdge<false, kTop>>("Object.Edge"), Op<&SetEdge<false, kTop>>("Object.SetEdge"),
          "top"),
    Plain(269, kPoint, nullptr, Op<&GetCorner<false, false, false>>("Object.Corner"),
          Op<&SetCorner<false, false, false>>("Object.SetCorner"), "topleft"),
    Plain(270, kPoint, nullptr, Op<&GetCorner<false, true, false>>("Object.Corner"),
          Op<&SetCorner<false, true, false>>("Object.SetCorner"), "topright"),
    Plain(228, kPoint, nullptr, Op<&GetCorner<false, false, true>>("Object.Corner"),
          Op<&SetCorner<false, false, true>>("Object.SetCorner"), "botleft"),
    Plain(229, kPoint, nullptr, Op<&GetCorner<false, true, true>>("Object.Corner"),
          Op<&SetCorner<false, true, true>>("Object.SetCorner"), "botright"),
    // The same, effective rows.
    Effective(257, kInt16, nullptr, Op<&GetEdge<true, kLeft>>("Object.Edge"),
              Op<&SetEdge<true, kLeft>>("Object.SetEdge"), "left"),
    Effective(264, kInt16, nullptr, Op<&GetEdge<true, kRight>>("Object.Edge"),
              Op<&SetEdge<true, kRight>>("Object.SetEdge"), "right"),
    Effective(227, kInt16, nullptr, Op<&GetEdge<true, kBottom>>("Object.Edge"),
              Op<&SetEdge<true, kBottom>>("Object.SetEdge"), "bottom"),
    Effective(268, kInt16, nullptr, Op<&GetEdge<true, kTop>>("Object.Edge"), Op<&SetEdge<true, kTop>>("Object.SetEdge"),
              "top"),
    Effective(269, kPoint, nullptr, Op<&GetCorner<true, false, false>>("Object.Corner"),
              Op<&SetCorner<true, false, false>>("Object.SetCorner"), "topleft"),
    Effective(270, kPoint, nullptr, Op<&GetCorner<true, true, false>>("Object.Corner"),
              Op<&SetCorner<true, true, false>>("Object.SetCorner"), "topright"),
    Effective(228, kPoint, nullptr, Op<&GetCorner<true, false, true>>("Object.Corner"),
              Op<&SetCorner<true, false, true>>("Object.SetCorner"), "botleft"),
    Effective(229, kPoint, nullptr, Op<&GetCorner<true, true, true>>("Object.Corner"),
              Op<&SetCorner<true, true, true>>("Object.SetCorner"), "botright"),
    Both(607, kEnum, &kZnEncodingType, Op<&GetEncoding>("Object.Encoding"), kReadOnly, "encoding"),
    // Indexed rows come before the plain rows of the same property.
    Indexed(658, kBool, nullptr, Op<&WithIndex<&ZnObject::GetTextStyleIndexed>::Call>("Object.TextStyleIndexed"),
            Op<&WithIndex<&ZnObject::SetTextStyleIndexed>::Call>("Object.SetTextStyleIndexed"), "textstyle"),
    Indexed(648, kString, nullptr, Op<&WithIndex<&ZnObject::GetCustomKeys>::Call>("Object.CustomKeys"),
            Op<&WithIndex<&ZnObject::SetCustomKeys>::Call>("Object.SetCustomKeys"), "customkeys"),
    Indexed(649, kAny, nullptr, Op<&WithIndex<&ZnObject::GetCustomProperties>::Call>("Object.CustomProperties"),
            Op<&WithIndex<&ZnObject::SetCustomProperties>::Call>("Object.SetCustomProperties"), "customproperties"),
    Both(649, kAny, nullptr, Op<&WithIndex<&ZnObject::GetCustomProperties>::Call>("Object.CustomProperties"),
         Op<&WithIndex<&ZnObject::SetCustomProperties>::Call>("Object.SetCustomProperties"), "customproperties"),
    Both(648, kString, nullptr, Op<&WithIndex<&ZnObject::GetCustomKeys>::Call>("Object.CustomKeys"),
         Op<&WithIndex<&ZnObject::SetCustomKeys>::Call>("Object.SetCustomKeys"), "customkeys"),
    // Theme.
    Plain(736, kEnum, &kZnThemeType, Op<&GetTheme<false>>("Object.Theme"),
          Op<&Direct<&ZnObject::SetTheme>::Call>("Object.SetTheme"), "theme"),
    Effective(736, kEnum, &kZnThemeType, Op<&GetTheme<true>>("Object.EffectiveTheme"), kReadOnly, "theme"),
    Plain(737, kEnum, &kZnControlTypeType, Op<&GetThemeClass<false>>("Object.ThemeClass"),
          Op<&Direct<&ZnObject::SetThemeClass>::Call>("Object.SetThemeClass"), "themeclass"),
    Effective(737, kEnum, &kZnControlTypeType, Op<&GetThemeClass<true>>("Object.EffectiveThemeClass"), kReadOnly,
              "themeclass"),
    // The script and what it holds.
    Both(738, kEnum, &kZnScriptStatusType, Op<&Direct<&ZnObject::GetScriptStatus>::Call>("Object.ScriptStatus"),
         kReadOnly, "scriptstatus"),
    Plain(611, kLines, nullptr, Op<&Direct<&ZnObject::GetAvailableHandlers>::Call>("Object.AvailableHandlers"),
          kReadOnly, "quoavailablehandlers"),
    Effective(611, kLines, nullptr,
              Op<&Direct<&ZnObject::GetEffectiveAvailableHandlers>::Call>("Object.EffectiveAvailableHandlers"),
              kReadOnly, "quoavailablehandlers"),
    Indexed(650, kString, nullptr, Op<&WithIndex<&ZnObject::GetAvailableVariables>::Call>("Object.AvailableVariables"),
            kReadOnly, "quoavailablevariables"),
    Both(650, kString, nullptr, Op<&WithIndex<&ZnObject::GetAvailableVariables>::Call>("Object.AvailableVariables"),
         kReadOnly, "quoavailablevariables"),
};

#undef ZN_PIXEL_ROWS
#undef ZN_COLOR_ROWS
#undef ZN_PATTERN_ROWS

// Stops the build when a row is added or removed without changing the shared count, which would
// otherwise leave rows out of the search or let it run past the end. The number in the message is
// plain text and has to be changed by hand along with the count.
static_assert(sizeof kRootRows / sizeof kRootRows[0] == kZnRootPropertyRowCount, "the root table has 154 rows");

}  // namespace

// The null parent ends the chain: a search that goes from a class's table to its parent finds
// nothing further after this one. The table only points to the rows, which is sound because they
// are static and live as long as the program.
const ZnPropertyTable kZnRootPropertyTable = {nullptr, kZnRootPropertyRowCount, kRootRows};
