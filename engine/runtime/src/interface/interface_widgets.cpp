// Widget controls made by script and exchanged with arrays: "create widget"
// and the array form with the keys "$kind" and "$state" that import and
// export use. The object model makes the widget and gives its kind and
// state; it answers null after an error (134, or no widget controls).
#include "runtime/interface_widgets.h"

#include "foundation/foundation.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/object_access.h"
#include "script/object_editing.h"

namespace {

constexpr uint16_t kErrorWidgetArray = 873;

ZnObjectEditing* Editing(ZnExecContext& context) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (editing == nullptr) ZnRuntimeFail(context);
  return editing;
}

void PutLongIdIntoIt(ZnExecContext& context, ZnObjectBase* object) {
  if (object == nullptr || context.IsFailedStatus()) return;
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(object, kZnObjectNameLongId, &long_id)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnRuntimePutIntoIt(context, long_id);
  ZnValueRelease(long_id);
}

// The element of the array under the key; null when there is none (not
// retained).
ZnValueRef Element(ZnArrayRef array, const char* key) {
  ZnValueRef value = nullptr;
  return ZnArrayFetchValue(array, false, ZnNAME(key), &value) ? value : nullptr;
}

// The kind and state of the exchange array, each a new reference; false
// when either key is missing or does not convert.
bool KindAndState(ZnExecContext& context, ZnArrayRef array, ZnNameRef* r_kind, ZnArrayRef* r_state) {
  ZnValueRef kind_value = Element(array, "$kind");
  ZnValueRef state_value = Element(array, "$state");
  if (kind_value == nullptr || state_value == nullptr) return false;
  ZnStringRef kind_text = nullptr;
  if (!ZnExecConvertToString(context, kind_value, &kind_text)) return false;
  const bool named = ZnNameCreateAndRelease(kind_text, r_kind);
  if (!named) {
    ZnValueRelease(kind_text);
    return false;
  }
  if (!ZnExecConvertToArray(context, state_value, true, r_state)) {
    ZnValueRelease(*r_kind);
    *r_kind = nullptr;
    return false;
  }
  return true;
}

}  // namespace

void ZnInterfaceExecCreateWidget(ZnExecContext& context, ZnStringRef name, ZnNameRef kind, ZnObjectBase* container,
                                 bool invisible) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateWidget(context, name, kind, nullptr, container, invisible));
}

void ZnInterfaceExecImportWidgetFromArray(ZnExecContext& context, ZnArrayRef array, ZnObjectBase* container) {
  ZnNameRef kind = nullptr;
  ZnArrayRef state = nullptr;
  if (!KindAndState(context, array, &kind, &state)) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kErrorWidgetArray, nullptr);
    return;
  }
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateWidget(context, nullptr, kind, state, container, false));
  ZnValueRelease(state);
  ZnValueRelease(kind);
}

// A widget gives its kind and state; any other object the empty array.
void ZnInterfaceExecExportWidgetToArray(ZnExecContext& context, ZnObjectBase* object, ZnArrayRef* r_array) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (object != nullptr && editing != nullptr && editing->ExportWidget(context, object, r_array)) return;
  *r_array = static_cast<ZnArrayRef>(ZnValueRetain(kZnEmptyArray));
}
