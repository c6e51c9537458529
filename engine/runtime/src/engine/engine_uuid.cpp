// UUIDs: random ones (version 4) and name-based ones over MD5 (version 3)
// and SHA-1 (version 5), in their 36-character text form.
#include "engine/uuid.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_queries.h"
#include "script/exec_context_ops.h"

namespace {

using NameBased = void (*)(const ZnUuid*, const void*, uint32_t, ZnUuid*);

void DeliverText(ZnExecContext& context, const ZnUuid& uuid, ZnStringRef* r_uuid) {
  char text[kZnUuidTextSize];
  ZnUuidFormat(&uuid, text);
  if (!ZnStringCreateWithCString(text, r_uuid)) ZnRuntimeFail(context);
}

void FromName(ZnExecContext& context, NameBased generate, ZnStringRef name_space, ZnStringRef name,
              ZnStringRef* r_uuid) {
  char* namespace_text = nullptr;
  ZnUuid space;
  const bool parsed = ZnStringConvertToCString(name_space, &namespace_text) && ZnUuidParse(namespace_text, &space);
  ZnMemoryDeallocate(namespace_text);
  if (!parsed) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kZnExecErrorUuidNamespace);
    return;
  }
  // The name is hashed as its native bytes.
  ZnNativeChar* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(name, &bytes, &count)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnUuid uuid;
  generate(&space, bytes, count, &uuid);
  ZnMemoryDeallocate(bytes);
  DeliverText(context, uuid, r_uuid);
}

}  // namespace

void ZnEngineEvalUuid(ZnExecContext& context, ZnStringRef* r_uuid) {
  ZnUuid uuid;
  if (!ZnUuidGenerateRandom(&uuid)) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kZnExecErrorUuidRandom);
    return;
  }
  DeliverText(context, uuid, r_uuid);
}

void ZnEngineEvalUuidMd5(ZnExecContext& context, ZnStringRef name_space, ZnStringRef name, ZnStringRef* r_uuid) {
  FromName(context, ZnUuidGenerateMD5, name_space, name, r_uuid);
}

void ZnEngineEvalUuidSha1(ZnExecContext& context, ZnStringRef name_space, ZnStringRef name, ZnStringRef* r_uuid) {
  FromName(context, ZnUuidGenerateSHA1, name_space, name, r_uuid);
}
