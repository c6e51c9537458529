// Widget controls come with the extension language, which lies above the
// object model: it installs how one is made, and "create widget" makes its
// controls through it. Without hooks no kind can be made.
#pragma once

#include "foundation/api.h"

class ZnControl;

struct ZnWidgetControlHooks {
  // A new widget control, not yet placed, bound to the kind with the state
  // as its saved state (null: none); null when memory runs out.
  ZnControl* (*create)(ZnNameRef kind, ZnValueRef state);
};

void ZnObjectsSetWidgetControlHooks(const ZnWidgetControlHooks* hooks);
const ZnWidgetControlHooks* ZnObjectsGetWidgetControlHooks();
