// "resolve image": which image an id or a name means as an object sees it
// (the stacks of its behaviors first, then its own), by its long id.
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/interface_objects.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_interface.h"

namespace {

constexpr uint32_t kNameFormLongId = 223;

void PutLongIdIntoIt(ZnExecContext& context, ZnObjectBase* image) {
  ZnStringRef id = nullptr;
  if (image == nullptr) {
    id = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  } else if (!ZnScriptFormatObjectName(image, kNameFormLongId, &id)) {
    ZnRuntimeFail(context);
    return;
  }
  if (!ZnExecContextSetItToValue(context, id)) ZnExecDropPendingError();
  ZnValueRelease(id);
}

}  // namespace

void ZnInterfaceExecResolveImageById(ZnExecContext& context, ZnObjectBase* object, uint32_t id) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  PutLongIdIntoIt(context, objects != nullptr ? objects->FindImageById(object, id) : nullptr);
}

void ZnInterfaceExecResolveImageByName(ZnExecContext& context, ZnObjectBase* object, ZnStringRef name) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnNameRef key = nullptr;
  if (!ZnNameCreate(name, &key)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnObjectBase* image = objects != nullptr ? objects->FindImageByName(object, key) : nullptr;
  ZnValueRelease(key);
  PutLongIdIntoIt(context, image);
}
