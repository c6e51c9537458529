// Resolution of type infos, the conformance rule between types, and the
// default value of each kind.
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "typeinfo_private.h"

// The empty values of types that may not be linked into the program yet. A
// weak reference reads as a null address until the type is present.
extern "C" {
ZN_EXPORT extern ZnValueRef kZnEmptyData __attribute__((weak));
ZN_EXPORT extern ZnValueRef kZnEmptyList __attribute__((weak));
ZN_EXPORT extern ZnValueRef kZnEmptyProperList __attribute__((weak));
}

namespace {

// Defaults told by their types' initialise steps (the empty set has no
// exported constant); indexed by built-in kind.
ZnValueRef g_registered_defaults[kZnTypeInfoKindProperList + 1] = {};

ZnValueRef WeakDefault(ZnValueRef* weak_slot) { return weak_slot != nullptr ? *weak_slot : nullptr; }

// The end marker of base-type chains: the null type, named or built-in.
bool IsChainEnd(ZnTypeInfoRef type) {
  return type == nullptr || type == kZnNullTypeInfo || ZnTypeInfoGetKind(type) == kZnTypeInfoKindNull;
}

ZnTypeInfoRef BaseOf(ZnTypeInfoRef type) {
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(type);
  switch (ZnTypeInfoGetKind(type)) {
    case kZnTypeInfoKindRecord: return cell->record.base;
    case kZnTypeInfoKindCustom: return cell->custom.base;
    case kZnTypeInfoKindForeign: return cell->foreign.descriptor.basetype;
    default: return nullptr;
  }
}

// Walks from `type` along its base types (through a named base to its bound
// type) until the null type. A step matches the target's named type, and also
// the target's concrete type: record and other bases are stored as bound
// types, so without the second test a type would conform neither to itself
// nor to an unnamed base.
bool BaseChainReaches(ZnTypeInfoRef type, const ZnResolvedTypeInfo& target) {
  for (ZnTypeInfoRef step = type; !IsChainEnd(step);) {
    if (target.named_type != nullptr && step == target.named_type) return true;
    if (step == target.type) return true;
    ZnTypeInfoRef concrete = ZnTypeInfoStepNamed(step);
    if (IsChainEnd(concrete)) break;
    if (concrete != step && concrete == target.type) return true;
    step = BaseOf(concrete);
  }
  return false;
}

bool HandlersConform(ZnTypeInfoRef source, ZnTypeInfoRef target) {
  ZnHandlerTypeInfoContents& s = ZnTypeInfoCellOf(source)->handler;
  ZnHandlerTypeInfoContents& t = ZnTypeInfoCellOf(target)->handler;
  if (s.parameter_count != t.parameter_count) return false;
  if (s.return_type == nullptr || t.return_type == nullptr) {
    if (s.return_type != t.return_type) return false;
  } else if (!ZnTypeInfoConforms(s.return_type, t.return_type)) {
    return false;
  }
  for (uint32_t i = 0; i < s.parameter_count; i++) {
    ZnHandlerTypeParameterMode mode = s.parameters[i].mode;
    if (mode != t.parameters[i].mode) return false;
    bool in = mode == kZnHandlerTypeParameterModeIn || mode == kZnHandlerTypeParameterModeInOut;
    bool out = mode == kZnHandlerTypeParameterModeOut || mode == kZnHandlerTypeParameterModeInOut;
    if (in && !ZnTypeInfoConforms(s.parameters[i].type, t.parameters[i].type)) return false;
    if (out && !ZnTypeInfoConforms(t.parameters[i].type, s.parameters[i].type)) return false;
  }
  return true;
}

}  // namespace

void ZnTypeInfoRegisterDefault(ZnTypeInfoKind kind, ZnValueRef value) {
  if (kind <= kZnTypeInfoKindProperList) g_registered_defaults[kind] = value;
}

bool ZnTypeInfoResolve(ZnTypeInfoRef type, ZnResolvedTypeInfo* r_resolved) {
  while (type != nullptr && ZnTypeInfoIsAlias(type)) type = ZnTypeInfoCellOf(type)->alias.target;
  if (type == nullptr) return ZnErrorThrowGeneric(ZnSTR("Can't resolve typeinfo: not bound"));

  if (ZnTypeInfoIsNamed(type)) {
    ZnTypeInfoRef bound;
    if (!ZnNamedTypeInfoResolve(type, &bound)) return false;
    *r_resolved = {false, type, bound};
    return true;
  }
  if (ZnTypeInfoIsOptional(type)) {
    ZnResolvedTypeInfo base;
    if (!ZnTypeInfoResolve(ZnTypeInfoCellOf(type)->optional.base, &base)) return false;
    base.is_optional = true;
    *r_resolved = base;
    return true;
  }
  *r_resolved = {false, nullptr, type};
  return true;
}

bool ZnResolvedTypeInfoConforms(const ZnResolvedTypeInfo* source, const ZnResolvedTypeInfo* target) {
  const ZnResolvedTypeInfo& s = *source;
  const ZnResolvedTypeInfo& t = *target;
  if (s.named_type != nullptr && s.named_type == t.named_type) return true;
  // Undefined conforms to optional types only (not to a plain any).
  if (s.named_type != nullptr && s.named_type == kZnNullTypeInfo) return t.is_optional;
  if (t.named_type != nullptr && t.named_type == kZnAnyTypeInfo) return true;

  ZnTypeInfoKind source_kind = ZnTypeInfoGetKind(s.type);
  ZnTypeInfoKind target_kind = ZnTypeInfoGetKind(t.type);
  if (source_kind == kZnTypeInfoKindForeign) {
    ZnTypeInfoRef bridge = ZnTypeInfoCellOf(s.type)->foreign.descriptor.bridgetype;
    if (!IsChainEnd(bridge) && bridge == t.named_type) return true;
    return BaseChainReaches(s.type, t);
  }
  if (target_kind == kZnTypeInfoKindForeign) {
    ZnTypeInfoRef bridge = ZnTypeInfoCellOf(t.type)->foreign.descriptor.bridgetype;
    return !IsChainEnd(bridge) && bridge == s.named_type;
  }
  if (source_kind == kZnTypeInfoKindRecord || source_kind == kZnTypeInfoKindCustom)
    return BaseChainReaches(s.type, t);
  if (source_kind == kZnTypeInfoKindHandler && target_kind == kZnTypeInfoKindHandler)
    return HandlersConform(s.type, t.type);
  return false;
}

bool ZnTypeInfoConforms(ZnTypeInfoRef source, ZnTypeInfoRef target) {
  ZnResolvedTypeInfo resolved_source, resolved_target;
  if (!ZnTypeInfoResolve(source, &resolved_source) || !ZnTypeInfoResolve(target, &resolved_target)) return false;
  return ZnResolvedTypeInfoConforms(&resolved_source, &resolved_target);
}

bool ZnRecordTypeInfoIsDerivedFrom(ZnTypeInfoRef record, ZnTypeInfoRef other) {
  return ZnTypeInfoConforms(record, other);
}

ZnValueRef ZnTypeInfoGetDefault(ZnTypeInfoRef type) {
  while (type != nullptr && (ZnTypeInfoIsAlias(type) || ZnTypeInfoIsNamed(type))) {
    ZnTypeInfoCell* cell = ZnTypeInfoCellOf(type);
    type = ZnTypeInfoIsAlias(type) ? cell->alias.target : cell->named.bound;
  }
  if (type == nullptr) return nullptr;
  ZnTypeInfoKind kind = ZnTypeInfoGetKind(type);
  if (kind <= kZnTypeInfoKindProperList && g_registered_defaults[kind] != nullptr)
    return g_registered_defaults[kind];
  switch (kind) {
    case kZnTypeInfoKindNull:
    case kZnTypeInfoKindOptional: return kZnNull;
    case kZnTypeInfoKindBoolean: return kZnFalse;
    case kZnTypeInfoKindNumber: return kZnZero;
    case kZnTypeInfoKindName: return kZnEmptyName;
    case kZnTypeInfoKindString: return kZnEmptyString;
    case kZnTypeInfoKindArray: return kZnEmptyArray;
    case kZnTypeInfoKindData: return WeakDefault(&kZnEmptyData);
    case kZnTypeInfoKindList: return WeakDefault(&kZnEmptyList);
    case kZnTypeInfoKindProperList: return WeakDefault(&kZnEmptyProperList);
    // The empty set has no exported constant: only the registry gives it.
    default: return nullptr;
  }
}
