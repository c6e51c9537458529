// The engine's locks as the lock and unlock commands and the lock
// properties switch them (screen, messages, recent cards, cursor, menus,
// moves, error dialogs), and the recent-card lists and the default stack
// as global properties.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/navigation_interface.h"

// "lock screen" adds one to the screen lock count, "unlock screen" takes
// one off (never below 0); the queued visual effects play when it reaches
// 0 (the next card change plays them).
void ZnInterfaceExecLockScreen(ZnExecContext& context);
void ZnInterfaceExecUnlockScreen(ZnExecContext& context);
void ZnInterfaceExecLockScreenForEffect(ZnExecContext& context);
void ZnInterfaceExecLockCursor(ZnExecContext& context);
void ZnInterfaceExecUnlockCursor(ZnExecContext& context);
void ZnInterfaceExecLockMenus(ZnExecContext& context);
void ZnInterfaceExecUnlockMenus(ZnExecContext& context);
void ZnInterfaceExecLockMoves(ZnExecContext& context);
void ZnInterfaceExecUnlockMoves(ZnExecContext& context);
void ZnInterfaceExecLockRecent(ZnExecContext& context);
void ZnInterfaceExecUnlockRecent(ZnExecContext& context);
void ZnInterfaceExecLockMessages(ZnExecContext& context);
void ZnInterfaceExecUnlockMessages(ZnExecContext& context);
void ZnInterfaceExecLockErrors(ZnExecContext& context);
void ZnInterfaceExecUnlockErrors(ZnExecContext& context);

void ZnInterfaceGetLockScreen(ZnExecContext& context, bool* r_value);
// True locks once more, false unlocks once.
void ZnInterfaceSetLockScreen(ZnExecContext& context, bool value);
void ZnInterfaceGetLockMessages(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockMessages(ZnExecContext& context, bool value);
void ZnInterfaceGetLockRecent(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockRecent(ZnExecContext& context, bool value);
void ZnInterfaceGetLockCursor(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockCursor(ZnExecContext& context, bool value);
void ZnInterfaceGetLockMenus(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockMenus(ZnExecContext& context, bool value);
void ZnInterfaceGetLockMoves(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockMoves(ZnExecContext& context, bool value);
void ZnInterfaceGetLockErrors(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockErrors(ZnExecContext& context, bool value);

// Long ids, and short names, of the recent cards, one a line.
void ZnInterfaceGetRecentCards(ZnExecContext& context, ZnStringRef* r_value);
void ZnInterfaceGetRecentNames(ZnExecContext& context, ZnStringRef* r_value);
// The default stack's name; setting it finds the stack by name from the
// default stack (error 454 when none is found).
void ZnInterfaceGetDefaultStack(ZnExecContext& context, ZnStringRef* r_value);
void ZnInterfaceSetDefaultStack(ZnExecContext& context, ZnStringRef value);

// Queues a visual effect for the next card change: the effect as written,
// its sound (empty for none), its named arguments, and the ids of its
// kind, direction, speed and image words.
void ZnInterfaceExecVisualEffect(ZnExecContext& context, ZnStringRef name, ZnStringRef sound,
                                 const ZnVisualEffectArgument* arguments, uint32_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t image);
// A named argument of a visual effect: the pair holds new references to the
// key and the value, which the caller releases.
void ZnInterfaceEvalVisualEffectArgument(ZnExecContext& context, ZnValueRef value, ZnStringRef key, bool id,
                                         ZnVisualEffectArgument* r_pair);
