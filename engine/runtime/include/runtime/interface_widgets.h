// The Interface module's widget operations: a widget control made by
// script, and widgets to and from the array with the keys "$kind" (the
// kind name) and "$state" (the state the widget gives and takes).
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// A widget of the kind on the default stack's current card or in the
// container; its long id goes into "it" (134 when the stack can't be
// modified, 1 with the kind as hint when no widget module provides it).
void ZnInterfaceExecCreateWidget(ZnExecContext& context, ZnStringRef name, ZnNameRef kind, ZnObjectBase* container,
                                 bool invisible);
// The same without a name, its kind and state from the array (873 when a
// key is missing, "$kind" is no text or "$state" no array).
void ZnInterfaceExecImportWidgetFromArray(ZnExecContext& context, ZnArrayRef array, ZnObjectBase* container);
// The widget's kind and state; the empty array for any other object. A new
// reference.
void ZnInterfaceExecExportWidgetToArray(ZnExecContext& context, ZnObjectBase* object, ZnArrayRef* r_array);
