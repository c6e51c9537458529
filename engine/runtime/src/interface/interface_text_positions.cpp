// The click and mouse text positions, the selected field and image and the
// focused object: each function picks its object and asks the object model
// to describe it.
#include "runtime/interface_text_positions.h"

#include "engine/engine_globals.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_editing.h"
#include "script/object_interface.h"

namespace {

constexpr uint32_t kNameFormShortName = 217;
constexpr uint32_t kNameFormLongName = 219;
constexpr uint32_t kNameFormLongId = 223;

void Empty(ZnStringRef* r_text) { *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

void Answer(ZnExecContext& context, bool done, ZnStringRef* r_text) {
  if (done) return;
  *r_text = nullptr;
  ZnRuntimeFail(context);
}

void FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  if (object == nullptr || !ZnScriptFormatObjectName(object, form, r_text)) Empty(r_text);
}

void DescribeAt(ZnExecContext& context, ZnObjectBase* field, ZnPoint point, uint32_t what, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || field == nullptr) {
    Empty(r_text);
    return;
  }
  if (!objects->DescribeFieldAt(field, point.x, point.y, what, r_text)) {
    Empty(r_text);
    return;
  }
  Answer(context, *r_text != nullptr, r_text);
}

void DescribeClick(ZnExecContext& context, uint32_t what, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  DescribeAt(context, objects != nullptr ? objects->ClickedField() : nullptr, Znclickloc, what, r_text);
}

void DescribeMouse(ZnExecContext& context, uint32_t what, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  DescribeAt(context, objects != nullptr ? objects->FieldUnderMouse() : nullptr, Znmouseloc, what, r_text);
}

}  // namespace

void ZnInterfaceEvalClickChar(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeClick(context, kZnFieldPointChar, r_text);
}
void ZnInterfaceEvalClickText(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeClick(context, kZnFieldPointText, r_text);
}
void ZnInterfaceEvalClickCharChunk(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeClick(context, kZnFieldPointCharChunk, r_text);
}
void ZnInterfaceEvalClickChunk(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeClick(context, kZnFieldPointChunk, r_text);
}
void ZnInterfaceEvalClickLine(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeClick(context, kZnFieldPointLine, r_text);
}

void ZnInterfaceEvalClickField(ZnExecContext& context, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* field = objects != nullptr ? objects->ClickedField() : nullptr;
  if (field == nullptr || !objects->FieldReference(field, true, r_text)) {
    Empty(r_text);
    return;
  }
  Answer(context, *r_text != nullptr, r_text);
}

void ZnInterfaceEvalClickStack(ZnExecContext&, ZnStringRef* r_text) {
  FormatName(Znclickstack.Get(), kNameFormLongName, r_text);
}

void ZnInterfaceEvalClickH(ZnExecContext&, int32_t* r_h) { *r_h = Znclickloc.x; }
void ZnInterfaceEvalClickV(ZnExecContext&, int32_t* r_v) { *r_v = Znclickloc.y; }
void ZnInterfaceEvalClickLoc(ZnExecContext& context, ZnStringRef* r_loc) {
  Answer(context, ZnStringFormat(r_loc, "%d,%d", Znclickloc.x, Znclickloc.y), r_loc);
}

void ZnInterfaceEvalMouseChar(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeMouse(context, kZnFieldPointChar, r_text);
}
void ZnInterfaceEvalMouseText(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeMouse(context, kZnFieldPointText, r_text);
}
void ZnInterfaceEvalMouseCharChunk(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeMouse(context, kZnFieldPointCharChunk, r_text);
}
void ZnInterfaceEvalMouseChunk(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeMouse(context, kZnFieldPointChunk, r_text);
}
void ZnInterfaceEvalMouseLine(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeMouse(context, kZnFieldPointLine, r_text);
}

void ZnInterfaceEvalMouseControl(ZnExecContext& context, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* control = objects != nullptr ? objects->ControlUnderMouse() : nullptr;
  if (control == nullptr) {
    Empty(r_text);
    return;
  }
  Answer(context, ZnStringFormat(r_text, "control %u", objects->LayerOf(control)), r_text);
}

void ZnInterfaceEvalMouseStack(ZnExecContext&, ZnStringRef* r_text) {
  FormatName(Znmousestack.Get(), kNameFormShortName, r_text);
}

void ZnInterfaceEvalSelectedField(ZnExecContext& context, ZnStringRef* r_text) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* field = editing != nullptr ? editing->SelectedField() : nullptr;
  if (field == nullptr || objects == nullptr || !objects->FieldReference(field, false, r_text)) {
    Empty(r_text);
    return;
  }
  Answer(context, *r_text != nullptr, r_text);
}

void ZnInterfaceEvalSelectedImage(ZnExecContext& context, ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* image = objects != nullptr ? objects->SelectedImage() : nullptr;
  if (image == nullptr) {
    Empty(r_text);
    return;
  }
  Answer(context, ZnStringFormat(r_text, "image %d", static_cast<int32_t>(objects->NumberOf(image))), r_text);
}

void ZnInterfaceEvalFocusedObject(ZnExecContext&, ZnStringRef* r_text) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  FormatName(access != nullptr ? access->FocusedObject() : nullptr, kNameFormLongId, r_text);
}
