// The registry from scripts: querying a value (and its type), listing a
// key's subkeys, setting a value of a type given by name, and deleting a
// key, through the system services' Windows service. Reading and writing
// each need the secure mode's permission; a refusal of the registry itself
// becomes the result.
#include <strings.h>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/secure_mode.h"

namespace {

constexpr uint16_t kExecErrorRegistryForbidden = 682;

struct TypeName {
  const char* name;
  uint32_t type;
};

constexpr TypeName kTypeNames[] = {
    {"none", 0},  {"string", 1},         {"sz", 1},           {"expandsz", 2},        {"binary", 3},
    {"dword", 4}, {"dwordlittleendian", 4}, {"dwordbigendian", 5}, {"link", 6},        {"multisz", 7},
    {"resourcelist", 8}, {"qword", 11},  {"qwordlittleendian", 11},
};

bool Allowed(ZnExecContext& context, uint32_t category) {
  if ((Znsecurityflags & category) == 0) return true;
  ZnExecContextThrow(context, kExecErrorRegistryForbidden, nullptr);
  return false;
}

// The type number of a name; a missing or unknown name is a string.
uint32_t TypeOfName(ZnStringRef name) {
  if (name == nullptr) return 1;
  char* text = nullptr;
  if (!ZnStringConvertToCString(name, &text)) {
    ZnExecDropPendingError();
    return 1;
  }
  uint32_t type = 1;
  for (const TypeName& entry : kTypeNames) {
    if (strcasecmp(entry.name, text) == 0) {
      type = entry.type;
      break;
    }
  }
  ZnMemoryDeallocate(text);
  return type;
}

// The error text (or nothing) into the result.
void Report(const char* error) {
  if (error != nullptr) {
    ZnResultSetToCString(error);
  } else {
    ZnResultClear();
  }
}

void Query(ZnExecContext& context, ZnStringRef key, ZnValueRef* r_value, ZnStringRef* r_type) {
  if (!Allowed(context, kZnSecureRegistryRead)) return;
  ZnValueRef value = nullptr;
  ZnStringRef type = nullptr;
  const char* error = nullptr;
  if (!ZnSRegistryQuery(key, &value, &type, &error)) {
    ZnRuntimeFail(context);
    return;
  }
  Report(error);
  if (error != nullptr) {
    ZnValueRelease(value);
    ZnValueRelease(type);
    value = ZnValueRetain(kZnEmptyString);
    type = ZnValueRetain(kZnEmptyString);
  }
  *r_value = value != nullptr ? value : ZnValueRetain(kZnEmptyString);
  if (r_type != nullptr) {
    *r_type = type != nullptr ? type : ZnValueRetain(kZnEmptyString);
  } else {
    ZnValueRelease(type);
  }
}

}  // namespace

void ZnFilesEvalQueryRegistry(ZnExecContext& context, ZnStringRef key, ZnValueRef* r_value) {
  Query(context, key, r_value, nullptr);
}

void ZnFilesEvalQueryRegistryWithType(ZnExecContext& context, ZnStringRef key, ZnValueRef* r_value,
                                      ZnStringRef* r_type) {
  Query(context, key, r_value, r_type);
}

void ZnFilesEvalListRegistry(ZnExecContext& context, ZnValueRef key, ZnValueRef* r_list) {
  if (!Allowed(context, kZnSecureRegistryRead)) return;
  ZnStringRef list = nullptr;
  const char* error = nullptr;
  if (!ZnSRegistryList(static_cast<ZnStringRef>(key), &list, &error)) {
    ZnRuntimeFail(context);
    return;
  }
  Report(error);
  if (error != nullptr || list == nullptr) {
    ZnValueRelease(list);
    list = ZnValueRetain(kZnEmptyString);
  }
  *r_list = list;
}

void ZnFilesEvalSetRegistryWithType(ZnExecContext& context, ZnStringRef key, ZnStringRef value, ZnStringRef type_name,
                                    bool* r_set) {
  if (!Allowed(context, kZnSecureRegistryWrite)) return;
  uint32_t type = TypeOfName(type_name);
  // The text types take the value as a string, type 0 nothing, every other
  // type its bytes.
  ZnValueRef converted = nullptr;
  if (type == 1 || type == 2 || type == 6 || type == 7) {
    converted = ZnValueRetain(value);
  } else if (type != 0) {
    ZnDataRef data = nullptr;
    if (!ZnExecConvertToData(context, value, &data)) {
      ZnRuntimeFail(context);
      return;
    }
    converted = data;
  } else {
    converted = ZnValueRetain(value);
  }
  const char* error = nullptr;
  bool ran = ZnSRegistrySet(key, converted, type, &error);
  ZnValueRelease(converted);
  if (!ran) {
    ZnRuntimeFail(context);
    return;
  }
  Report(error);
  *r_set = error == nullptr;
}

void ZnFilesEvalSetRegistry(ZnExecContext& context, ZnStringRef key, ZnStringRef value, bool* r_set) {
  ZnFilesEvalSetRegistryWithType(context, key, value, nullptr, r_set);
}

void ZnFilesEvalDeleteRegistry(ZnExecContext& context, ZnValueRef key, bool* r_deleted) {
  if (!Allowed(context, kZnSecureRegistryWrite)) return;
  const char* error = nullptr;
  if (!ZnSRegistryDelete(static_cast<ZnStringRef>(key), &error)) {
    ZnRuntimeFail(context);
    return;
  }
  Report(error);
  *r_deleted = error == nullptr;
}
