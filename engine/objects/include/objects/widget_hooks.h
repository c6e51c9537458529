// Widget controls come with the extension language, which lies above the
// object model: it installs how one is made, and "create widget" makes its
// controls through it. Without hooks no kind can be made.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnControl;

struct ZnWidgetControlHooks {
  // A new widget control, not yet placed, bound to the kind with the state
  // as its saved state (null: none); null when memory runs out.
  ZnControl* (*create)(ZnNameRef kind, ZnValueRef state);
  // The control's kind and state as the array with "$kind" and "$state";
  // false with the context's errors set when the state does not convert.
  bool (*export_state)(ZnExecContext& context, ZnControl* widget, ZnArrayRef* r_array);
};

void ZnObjectsSetWidgetControlHooks(const ZnWidgetControlHooks* hooks);
const ZnWidgetControlHooks* ZnObjectsGetWidgetControlHooks();
