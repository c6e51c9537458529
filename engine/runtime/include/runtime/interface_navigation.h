// The Interface module's operations behind go, push, pop, close and the
// stack-mode commands (toplevel, modeless, palette, modal, sheet, drawer,
// pulldown, popup, option). They reach the stacks through the object
// model's navigation (script/navigation_interface.h).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

void ZnInterfaceExecGoCardAsMode(ZnExecContext& context, ZnObjectBase* card, uint32_t mode, bool visible,
                                 bool this_window);
void ZnInterfaceExecGoCardInWindow(ZnExecContext& context, ZnObjectBase* card, ZnStringRef window, bool visible,
                                   bool this_window);
void ZnInterfaceExecGoRecentCard(ZnExecContext& context);
// The amount is rounded and kept to 16 bits (65538 goes 2).
void ZnInterfaceExecGoCardRelative(ZnExecContext& context, bool forward, double amount);
void ZnInterfaceExecGoCardEnd(ZnExecContext& context, bool first);
void ZnInterfaceExecGoHome(ZnExecContext& context, ZnObjectBase* card);

void ZnInterfaceExecPushCard(ZnExecContext& context, ZnObjectBase* card);
void ZnInterfaceExecPushRecentCard(ZnExecContext& context);
void ZnInterfaceExecPushCurrentCard(ZnExecContext& context);
// The popped card's long id.
void ZnInterfaceExecPop(ZnExecContext& context, ZnStringRef* r_long_id);
void ZnInterfaceExecPopToLast(ZnExecContext& context);

void ZnInterfaceExecCloseStack(ZnExecContext& context, ZnObjectBase* stack);
void ZnInterfaceExecCloseDefaultStack(ZnExecContext& context);

void ZnInterfaceExecOpenStack(ZnExecContext& context, ZnObjectBase* stack, uint32_t mode);
// The by-name forms set the result to "can't find stack" (when it is
// empty) for a name that finds none.
void ZnInterfaceExecOpenStackByName(ZnExecContext& context, ZnStringRef name, uint32_t mode);
void ZnInterfaceExecSheetStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent, bool this_stack);
void ZnInterfaceExecSheetStackByName(ZnExecContext& context, ZnStringRef name, ZnStringRef parent,
                                     bool this_stack);
void ZnInterfaceExecDrawerStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent, bool this_stack,
                                uint32_t edge, uint32_t alignment);
void ZnInterfaceExecDrawerStackByName(ZnExecContext& context, ZnStringRef name, ZnStringRef parent,
                                      bool this_stack, uint32_t edge, uint32_t alignment);
// The point, when has_point, is where a popup opens.
void ZnInterfaceExecPopupStack(ZnExecContext& context, ZnObjectBase* stack, bool has_point, int32_t x, int32_t y,
                               uint32_t mode);
void ZnInterfaceExecPopupStackByName(ZnExecContext& context, ZnStringRef name, bool has_point, int32_t x,
                                     int32_t y, uint32_t mode);

// The button's menu pops up at the point, else at the click location.
void ZnInterfaceExecPopupButton(ZnExecContext& context, ZnObjectBase* button, bool has_point, int32_t x, int32_t y);

// The stack lists: the short names of the open stacks in window order, the
// file names of the open stacks, the short names of the main stacks.
void ZnInterfaceEvalOpenStacks(ZnExecContext& context, ZnStringRef* r_names);
void ZnInterfaceEvalStacks(ZnExecContext& context, ZnStringRef* r_names);
void ZnInterfaceEvalMainStacks(ZnExecContext& context, ZnStringRef* r_names);
