// What the script statements call when their target is a widget control,
// and the operations of the message box statements;
// the statements reach them by their runtime method names
// ("Interface.GoBackInWidget", "Ide.ShowMessageBox" ...).
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnObjectBase;

void ZnInterfaceExecGoBackInWidget(ZnExecContext& context, ZnObjectBase* widget);
void ZnInterfaceExecGoForwardInWidget(ZnExecContext& context, ZnObjectBase* widget);
void ZnInterfaceExecLaunchUrlInWidget(ZnExecContext& context, ZnStringRef url, ZnObjectBase* widget);
void ZnInterfaceExecDoInWidget(ZnExecContext& context, ZnStringRef script, ZnObjectBase* widget);

// The popup widget statement: a widget of the kind shown in a popup at the
// card point (the click location without one); its result goes into "it",
// else the result is "Cancel".
void ZnInterfaceExecPopupWidget(ZnExecContext& context, ZnNameRef kind, bool has_point, int32_t x, int32_t y,
                                ZnArrayRef properties);

// Into (preposition 7), before (4) or after (any other) the message box's
// text; error 467 when the running mode refuses.
void ZnIdeExecPutIntoMessage(ZnExecContext& context, ZnValueRef value, uint32_t preposition);
// The stack named "Message Box" closed, or opened over the context's stack.
void ZnIdeExecHideMessageBox(ZnExecContext& context);
void ZnIdeExecShowMessageBox(ZnExecContext& context);
