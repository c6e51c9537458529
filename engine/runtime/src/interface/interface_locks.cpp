// The engine's locks, the recent-card lists and the default stack.
#include "runtime/interface_locks.h"

#include "engine/engine_globals.h"
#include "engine/screen_lock.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/navigation_interface.h"
#include "script/object_access.h"

namespace {

constexpr uint16_t kErrorNoDefaultStack = 454;
constexpr uint32_t kNameForm = 216;
constexpr uint32_t kShortNameForm = 217;
constexpr uint32_t kLongIdForm = 223;

void Unlock() { ZnScreenUnlock(); }

void RecentCards(ZnExecContext& context, uint32_t form, ZnStringRef* r_value) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  bool ok = navigation != nullptr ? navigation->RecentCardNames(form, r_value) : ZnStringCopy(ZnSTR(""), r_value);
  if (!ok) ZnRuntimeFail(context);
}

}  // namespace

void ZnInterfaceExecLockScreen(ZnExecContext&) { ZnScreenLock(); }
void ZnInterfaceExecUnlockScreen(ZnExecContext&) { Unlock(); }
void ZnInterfaceExecLockScreenForEffect(ZnExecContext& context) { ZnInterfaceExecLockScreen(context); }
void ZnInterfaceExecLockCursor(ZnExecContext&) { Znlockcursor = true; }
void ZnInterfaceExecUnlockCursor(ZnExecContext&) { Znlockcursor = false; }
void ZnInterfaceExecLockMenus(ZnExecContext&) { Znlockmenus = true; }
void ZnInterfaceExecUnlockMenus(ZnExecContext&) { Znlockmenus = false; }
void ZnInterfaceExecLockMoves(ZnExecContext&) { Znlockmoves = true; }
void ZnInterfaceExecUnlockMoves(ZnExecContext&) { Znlockmoves = false; }
void ZnInterfaceExecLockRecent(ZnExecContext&) { Znlockrecent = true; }
void ZnInterfaceExecUnlockRecent(ZnExecContext&) { Znlockrecent = false; }
void ZnInterfaceExecLockMessages(ZnExecContext&) { Znlockmessages = true; }
void ZnInterfaceExecUnlockMessages(ZnExecContext&) { Znlockmessages = false; }
void ZnInterfaceExecLockErrors(ZnExecContext&) { Znlockerrordialogs = true; }
void ZnInterfaceExecUnlockErrors(ZnExecContext&) { Znlockerrordialogs = false; }

void ZnInterfaceGetLockScreen(ZnExecContext&, bool* r_value) { *r_value = ZnScreenIsLocked(); }
void ZnInterfaceSetLockScreen(ZnExecContext&, bool value) {
  if (value) {
    ZnScreenLock();
  } else {
    ZnScreenUnlockWithEffect();
  }
}
void ZnInterfaceGetLockMessages(ZnExecContext&, bool* r_value) { *r_value = Znlockmessages; }
void ZnInterfaceSetLockMessages(ZnExecContext&, bool value) { Znlockmessages = value; }
void ZnInterfaceGetLockRecent(ZnExecContext&, bool* r_value) { *r_value = Znlockrecent; }
void ZnInterfaceSetLockRecent(ZnExecContext&, bool value) { Znlockrecent = value; }
void ZnInterfaceGetLockCursor(ZnExecContext&, bool* r_value) { *r_value = Znlockcursor; }
void ZnInterfaceSetLockCursor(ZnExecContext&, bool value) { Znlockcursor = value; }
void ZnInterfaceGetLockMenus(ZnExecContext&, bool* r_value) { *r_value = Znlockmenus; }
void ZnInterfaceSetLockMenus(ZnExecContext&, bool value) { Znlockmenus = value; }
void ZnInterfaceGetLockMoves(ZnExecContext&, bool* r_value) { *r_value = Znlockmoves; }
void ZnInterfaceSetLockMoves(ZnExecContext&, bool value) { Znlockmoves = value; }
void ZnInterfaceGetLockErrors(ZnExecContext&, bool* r_value) { *r_value = Znlockerrordialogs; }
void ZnInterfaceSetLockErrors(ZnExecContext&, bool value) { Znlockerrordialogs = value; }

void ZnInterfaceGetRecentCards(ZnExecContext& context, ZnStringRef* r_value) {
  RecentCards(context, kLongIdForm, r_value);
}

void ZnInterfaceGetRecentNames(ZnExecContext& context, ZnStringRef* r_value) {
  RecentCards(context, kShortNameForm, r_value);
}

void ZnInterfaceGetDefaultStack(ZnExecContext& context, ZnStringRef* r_value) {
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (stack != nullptr && ZnScriptFormatObjectName(stack, kNameForm, r_value)) return;
  if (!ZnStringCopy(ZnSTR(""), r_value)) ZnRuntimeFail(context);
}

void ZnInterfaceSetDefaultStack(ZnExecContext& context, ZnStringRef value) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnObjectBase* stack =
      navigation == nullptr ? nullptr : navigation->FindStackByString(navigation->DefaultStack(), value);
  if (stack == nullptr) {
    ZnRuntimeThrow(context, kErrorNoDefaultStack);
    return;
  }
  Zndefaultstack.Set(stack);
}

void ZnInterfaceExecVisualEffect(ZnExecContext& context, ZnStringRef name, ZnStringRef sound,
                                 const ZnVisualEffectArgument* arguments, uint32_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t image) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnVisualEffectRequest request;
  request.name = name;
  request.sound = sound;
  request.arguments = arguments;
  request.count = count;
  request.kind = kind;
  request.direction = direction;
  request.speed = speed;
  request.image = image;
  if (navigation == nullptr || !navigation->QueueVisualEffect(request)) ZnRuntimeFail(context);
}

void ZnInterfaceEvalVisualEffectArgument(ZnExecContext&, ZnValueRef value, ZnStringRef key, bool id,
                                         ZnVisualEffectArgument* r_pair) {
  r_pair->name = static_cast<ZnStringRef>(ZnValueRetain(key));
  r_pair->value = ZnValueRetain(value);
  r_pair->id = id;
}
