// The property road: every object property that a script or the engine
// reads or writes goes through the four virtual operations here. Built-in
// properties are found in the class's property table and converted by the
// row's value kind; custom properties are first offered to "getProp" and
// "setProp" handlers along the message path and otherwise kept in the
// object's custom property sets.
#include <new>
#include <typeinfo>

#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "messages/message_path_generation.h"
#include "objects/object.h"
#include "objects/property_sets.h"
#include "properties/property_message_call.h"
#include "properties/property_table.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/script_call.h"
#include "script/variable.h"

namespace {

// Errors of the road: no row (or no getter) for a get, no row or setter for
// a set.
constexpr uint16_t kExecErrorNoGetter = 348;
constexpr uint16_t kExecErrorNoSetter = 361;

const ZnObjectPropertyInfo* FindInChain(const ZnPropertyTable* table, uint32_t property, bool effective,
                                        bool has_index) {
  for (; table != nullptr; table = table->parent) {
    for (uint32_t i = 0; i < table->row_count; ++i) {
      const ZnObjectPropertyInfo& row = table->rows[i];
      if (row.property == property && (row.has_effective == 0 || (row.effective != 0) == effective) &&
          (row.indexed != 0) == has_index && row.target_kind == 0)
        return &row;
    }
  }
  return nullptr;
}

// A row of a text range: of the preferred target kind (1 characters, 2
// paragraphs), else of the other.
const ZnObjectPropertyInfo* FindRangeRow(const ZnPropertyTable* table, uint32_t property, bool effective,
                                         bool has_index, bool lines_only) {
  const uint32_t kinds[2] = {lines_only ? 2u : 1u, lines_only ? 1u : 2u};
  for (uint32_t kind : kinds) {
    for (const ZnPropertyTable* each = table; each != nullptr; each = each->parent) {
      for (uint32_t i = 0; i < each->row_count; ++i) {
        const ZnObjectPropertyInfo& row = each->rows[i];
        if (row.property == property && (row.has_effective == 0 || (row.effective != 0) == effective) &&
            (row.indexed != 0) == has_index && row.target_kind == kind)
          return &row;
      }
    }
  }
  return nullptr;
}

bool HasIndex(ZnNameRef index) { return index != nullptr && !ZnNameIsEmpty(index); }

// The road's answer: the getter or setter ran and left no failed status.
bool Succeeded(const ZnExecContext& context) { return !context.IsFailedStatus(); }

// The stack that the object's property messages make the default stack,
// remembered for the object while no object has gone or taken another
// owner or id since (Znobjectgeneration), when it is the object itself or
// one of its owners: only an object outside a stack answers anything else
// (the default stack), and that is asked each time.
struct KnownStack {
  const ZnObject* object;
  uint64_t generation;
  ZnObjectHandle* stack;
};
KnownStack s_known_stack;

// As ZnObject::GetStack, a handle or null; retained (for the caller to
// release) only when *r_retained is set. The remembered stack is not: it
// exists while the generation stands.
ZnObjectHandle* PropertyMessageStack(ZnObject* object, bool* r_retained) {
  const KnownStack& known = s_known_stack;
  if (known.object == object && known.generation == Znobjectgeneration) {
    *r_retained = false;
    return known.stack;
  }
  ZnObjectHandle* stack = object->GetStack();
  *r_retained = stack != nullptr;
  if (stack == nullptr || !stack->IsValid()) return stack;
  // A path longer than any real one is not looked through.
  constexpr uint32_t kMaximumOwners = 64;
  uint32_t owners = 0;
  for (ZnObject* each = object; each != nullptr && owners < kMaximumOwners; each = each->GetParent(), ++owners) {
    if (each == stack->Get()) {
      s_known_stack = {object, Znobjectgeneration, stack};
      break;
    }
  }
  return stack;
}

// The status of a getProp or setProp message while the message runs: the
// default stack is the object's and the object is the target, and both are
// put back afterwards (the default stack only when it still exists). What
// was there is moved aside, not copied.
class PropertyMessageScope {
 public:
  explicit PropertyMessageScope(ZnObject* object) {
    // An object outside a stack answers the default stack: asked first.
    bool retained = false;
    ZnObjectHandle* stack = PropertyMessageStack(object, &retained);
    saved_default_stack_.Swap(Zndefaultstack);
    Zndefaultstack.SetHandle(stack);
    if (retained) stack->Release();
    saved_target_.Swap(Zntarget);
    Zntarget.Set(object, 0);
  }
  ~PropertyMessageScope() {
    // What the message leaves goes with the saved references.
    ZnObjectHandle* saved = saved_default_stack_.GetHandle();
    if (saved != nullptr && saved->IsValid()) Zndefaultstack.Swap(saved_default_stack_);
    Zntarget.Swap(saved_target_);
  }
  PropertyMessageScope(const PropertyMessageScope&) = delete;
  PropertyMessageScope& operator=(const PropertyMessageScope&) = delete;

 private:
  ZnObjectRef saved_default_stack_;
  ZnObjectPartRef saved_target_;
};

// Stores the key of a property message: a name, as SetValue would type it.
bool SetKeyParameter(ZnParameter& parameter, ZnNameRef key) {
  if (ZnValueTypeCodeInline(key) != kZnValueTypeCodeName) return parameter.SetValue(key);
  ZnExecValueReleaseInline(parameter.value);
  parameter.value.valueref = ZnValueRetainInline(key);
  parameter.value.type = kZnExecTypeNameRef;
  return true;
}

// Stores the new value of a setProp: a number as it is (the handler's
// parameter makes its value only when asked), anything else retained.
bool SetValueParameter(ZnParameter& parameter, const ZnExecValue& value) {
  if (value.type != kZnExecTypeDouble) return parameter.SetValue(value.valueref);
  parameter.SetNumber(value.double_value);
  return true;
}

// The records of property messages never bind a chain of their own (the
// message's chain is made by ZnPropertyMessageCall::Chain): these stand for
// the nested chains and runs a record would keep.
ZnCallChains s_record_chains;
uint32_t s_record_runs = 0;

// An item of a record: the key or the value as the chain's parameter holds
// it (a number as it is, anything else retained and typed as SetValue
// types it).
[[gnu::always_inline]] inline void AddRecordItem(ZnCallArguments& arguments, const ZnExecValue& value) {
  ZnCallArguments::Item& item = arguments.Add();
  if (value.type == kZnExecTypeDouble) {
    item.value = value;
  } else {
    ZnExecValueSetValue(item.value, ZnValueRetainInline(value.valueref));
  }
  arguments.Stored(item);
}

}  // namespace

ZnPropertyMessageParameters::HeldPair ZnPropertyMessageParameters::s_pairs_[kHeldPairs];
uint32_t ZnPropertyMessageParameters::s_depth_ = 0;

ZnPropertyMessageParameters::ZnPropertyMessageParameters(bool with_value) {
  if (s_depth_ < kHeldPairs) {
    HeldPair& pair = s_pairs_[s_depth_++];
    if (!pair.made) {
      new (pair.key) ZnParameter();
      new (pair.value) ZnParameter();
      pair.made = true;
    }
    key_ = reinterpret_cast<ZnParameter*>(pair.key);
    value_ = with_value ? reinterpret_cast<ZnParameter*>(pair.value) : nullptr;
    held_ = true;
  } else {
    key_ = new (own_key_) ZnParameter();
    value_ = with_value ? new (own_value_) ZnParameter() : nullptr;
  }
  key_->next = value_;
}

ZnPropertyMessageParameters::~ZnPropertyMessageParameters() {
  if (!held_) {
    key_->~ZnParameter();
    if (value_ != nullptr) value_->~ZnParameter();
    return;
  }
  key_->next = nullptr;
  Empty(*key_);
  if (value_ != nullptr) Empty(*value_);
  --s_depth_;
}

bool ZnPropertyMessageParameters::Fill(ZnNameRef key, const ZnExecValue* value) {
  return SetKeyParameter(*key_, key) && (value == nullptr || SetValueParameter(*value_, *value));
}

// What a handler may have bound goes with the value.
void ZnPropertyMessageParameters::Empty(ZnParameter& parameter) {
  if (parameter.GetContainer() != nullptr || parameter.GetVariable() != nullptr) {
    parameter.Clear();
  } else {
    ZnExecValueReleaseInline(parameter.value);
  }
}

ZnPropertyMessageCall::ZnPropertyMessageCall(const ZnHandler& handler, ZnNameRef key, const ZnExecValue* value)
    : arguments_(nullptr, s_record_chains, s_record_runs, kZnExecStringOptionCaseInsensitive), key_(key),
      value_(value) {
  // As the chain binds: a handler that declares no key binds the
  // parameters after the key from its first slot on, and the slot after
  // them stays empty (the count still counts the key).
  if (handler.HasIndexParameter()) {
    ZnExecValue given = ZnExecValueMakeNone();
    given.valueref = key;
    AddRecordItem(arguments_, given);
    if (value != nullptr) AddRecordItem(arguments_, *value);
  } else {
    if (value != nullptr) AddRecordItem(arguments_, *value);
    arguments_.Add();
  }
}

bool ZnPropertyMessageCall::Chain(ZnParameter** r_first) {
  if (!chain_.has_value() && !chain_failed_) {
    chain_.emplace(value_ != nullptr);
    if (!chain_->Fill(key_, value_)) {
      ZnExecDropPendingError();
      chain_failed_ = true;
    }
  }
  *r_first = chain_->Key();
  return !chain_failed_;
}

namespace {

// The getProp and setProp handlers found last in objects' own scripts, by
// handler list, kind and name. An entry stands while no handler list has
// changed since it was made: its list and handler still exist then, and
// the handler's own name is the name asked for.
struct OwnPropertyHandler {
  const ZnHandlerList* list;
  ZnHandler* handler;
  uint64_t generation;
};
constexpr uint32_t kOwnPropertyHandlerCount = 16;
OwnPropertyHandler s_own_property_handlers[kOwnPropertyHandlerCount];

OwnPropertyHandler& OwnPropertyHandlerSlot(const ZnHandlerList* list, uint8_t kind, ZnNameRef name) {
  const uintptr_t mix =
      (reinterpret_cast<uintptr_t>(list) >> 4) * 31u + (reinterpret_cast<uintptr_t>(name) >> 4) + kind;
  return s_own_property_handlers[(static_cast<uint32_t>(mix ^ (mix >> 32)) * 2654435761u) >> 28];
}

// The answer of the last look, by list, kind and name, asked before the
// table (a loop reads or sets one property again and again): the handler,
// or null when the list has none that a message reaches. It stands while no
// handler list has changed since.
struct LastOwnPropertyHandler {
  const ZnHandlerList* list;
  ZnNameRef name;
  ZnHandler* handler;
  uint64_t generation;
  uint8_t kind;
};
LastOwnPropertyHandler s_last_own_property_handler;

// True with the list's handler of that kind and name that a message
// reaches (null for none) when it is known; false when it must be looked
// for.
bool KnownOwnPropertyHandler(const ZnHandlerList* list, uint8_t kind, ZnNameRef name, ZnHandler** r_handler) {
  LastOwnPropertyHandler& last = s_last_own_property_handler;
  if (last.name == name && last.list == list && last.kind == kind && last.generation == Znhandlerlistgeneration) {
    *r_handler = last.handler;
    return true;
  }
  const OwnPropertyHandler& known = OwnPropertyHandlerSlot(list, kind, name);
  if (known.list != list || known.generation != Znhandlerlistgeneration || known.handler->Name() != name ||
      known.handler->Kind() != kind)
    return false;
  last = {list, name, known.handler, known.generation, kind};
  *r_handler = known.handler;
  return true;
}

// What a look in the list found (null for none that a message reaches).
void RememberOwnPropertyHandler(const ZnHandlerList* list, uint8_t kind, ZnNameRef name, ZnHandler* handler) {
  if (handler != nullptr) OwnPropertyHandlerSlot(list, kind, name) = {list, handler, Znhandlerlistgeneration};
  s_last_own_property_handler = {list, name, handler, Znhandlerlistgeneration, kind};
}

}  // namespace

const ZnPropertyTable kZnEmptyPropertyTable = {nullptr, 0, nullptr};

const ZnObjectPropertyInfo* ZnPropertyTableFind(const ZnPropertyTable* table, uint32_t property, bool effective,
                                                bool has_index) {
  return FindInChain(table, property, effective, has_index);
}

const ZnPropertyTable* ZnObject::GetPropertyTable() const { return &kZnRootPropertyTable; }

const ZnPropertyTable* ZnObject::GetModePropertyTable() const { return &kZnEmptyPropertyTable; }

namespace {

// The rows found last, by the class's two tables and what was asked. The
// tables are constant, so an answer stands for good; each thread keeps its
// own.
struct RowCacheEntry {
  const ZnPropertyTable* table;
  const ZnPropertyTable* mode_table;
  uint32_t property;
  // Bit 1 effective, bit 0 indexed.
  uint8_t form;
  const ZnObjectPropertyInfo* row;
};
constexpr uint32_t kRowCacheSize = 256;
thread_local RowCacheEntry t_row_cache[kRowCacheSize];

// The row found last, by the class of the object and what was asked, looked
// at before the tables are asked for (a loop reads or sets one property
// again and again). Every class answers the same two constant tables for
// each of its objects, so its dynamic type stands for them.
struct LastRow {
  const std::type_info* type;
  uint32_t property;
  uint8_t form;
  const ZnObjectPropertyInfo* row;
};
thread_local LastRow t_last_row;

}  // namespace

const ZnObjectPropertyInfo* ZnObject::FindPropertyRow(uint32_t property, bool effective, bool has_index) const {
  const uint8_t form = static_cast<uint8_t>((effective ? 2u : 0u) | (has_index ? 1u : 0u));
  const std::type_info* type = &typeid(*this);
  LastRow& last = t_last_row;
  if (last.type == type && last.property == property && last.form == form) return last.row;
  const ZnPropertyTable* table = GetPropertyTable();
  const ZnPropertyTable* mode_table = GetModePropertyTable();
  const uintptr_t mix = reinterpret_cast<uintptr_t>(table) >> 4;
  const uint32_t slot = ((property * 4u + form) * 2654435761u ^ static_cast<uint32_t>(mix ^ (mix >> 32))) % kRowCacheSize;
  RowCacheEntry& entry = t_row_cache[slot];
  // A never-used entry (all null) answers only for no tables, as the
  // search would.
  if (entry.table == table && entry.mode_table == mode_table && entry.property == property && entry.form == form) {
    last = {type, property, form, entry.row};
    return entry.row;
  }
  const ZnObjectPropertyInfo* row = FindInChain(table, property, effective, has_index);
  if (row == nullptr) row = FindInChain(mode_table, property, effective, has_index);
  entry = {table, mode_table, property, form, row};
  last = {type, property, form, row};
  return row;
}

// ---- Built-in properties ---------------------------------------------------------------

bool ZnObject::GetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                           ZnExecValue& r_value) {
  const bool has_index = HasIndex(index);
  const ZnObjectPropertyInfo* row = FindPropertyRow(property, effective, has_index);
  // A blocked row (no getter) hides the row of the parent table.
  if (row == nullptr || ZnPropertyRowIsBlocked(*row)) {
    // The error is only listed: the caller sees the false answer.
    Znexecerrors->AddAt(kExecErrorNoGetter, 0, 0);
    return false;
  }
  const ZnPropertyTarget target = {this, part, has_index ? index : nullptr};
  ZnExecFetchObjectProperty(context, *row, target, r_value);
  return Succeeded(context);
}

bool ZnObject::SetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                           const ZnExecValue& value) {
  const bool has_index = HasIndex(index);
  const ZnObjectPropertyInfo* row = FindPropertyRow(property, effective, has_index);
  if (row == nullptr || ZnPropertyRowIsReadOnly(*row)) {
    Znexecerrors->AddAt(kExecErrorNoSetter, 0, 0);
    return false;
  }
  if (property == kZnPropertyName && value.type == kZnExecTypeDouble) {
    // A number set as the name (a loop counter): its text is made where the
    // name keeps it, not first as a string of its own.
    SetNameFromNumber(context, value.double_value);
    return Succeeded(context);
  }
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  const ZnPropertyTarget target = {this, part, has_index ? index : nullptr};
  ZnExecStoreObjectProperty(context, *row, target, copy);
  return Succeeded(context);
}

bool ZnObject::GetTextRangeProperty(ZnExecContext& context, uint32_t part, const ZnTextChunkRef& chunk,
                                    uint32_t property, ZnNameRef index, bool effective, ZnExecValue& r_value) {
  const bool has_index = HasIndex(index);
  const ZnObjectPropertyInfo* row = FindRangeRow(GetPropertyTable(), property, effective, has_index, chunk.lines_only);
  if (row == nullptr) {
    Znexecerrors->AddAt(kExecErrorNoGetter, 0, 0);
    return false;
  }
  const ZnPropertyTarget target = {this, part, has_index ? index : nullptr, &chunk};
  ZnExecFetchObjectProperty(context, *row, target, r_value);
  return Succeeded(context);
}

bool ZnObject::SetTextRangeProperty(ZnExecContext& context, uint32_t part, const ZnTextChunkRef& chunk,
                                    uint32_t property, ZnNameRef index, bool effective, const ZnExecValue& value) {
  const bool has_index = HasIndex(index);
  const ZnObjectPropertyInfo* row = FindRangeRow(GetPropertyTable(), property, effective, has_index, chunk.lines_only);
  if (row == nullptr || ZnPropertyRowIsReadOnly(*row)) {
    Znexecerrors->AddAt(kExecErrorNoSetter, 0, 0);
    return false;
  }
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  const ZnPropertyTarget target = {this, part, has_index ? index : nullptr, &chunk};
  ZnExecStoreObjectProperty(context, *row, target, copy);
  return Succeeded(context);
}

// ---- Custom properties -------------------------------------------------------------------

int32_t ZnObject::SendPropertyMessage(ZnExecContext& context, uint8_t kind, ZnNameRef set_name, ZnNameRef property_name,
                                      const ZnExecValue* value) {
  const bool in_set = !ZnNameIsEmpty(set_name);
  ZnNameRef message = in_set ? set_name : property_name;
  ZnNameRef key = in_set ? property_name : kZnEmptyName;
  if (Znlockmessages) return kZnExecStatusNotHandled;
  // A getProp or setProp handler that touches its own property reaches the
  // stored value, not itself again.
  if (ZnObject::From(context.object) == this && context.handler != nullptr &&
      ZnNameIsEqualToCaseless(context.handler->Name(), message))
    return kZnExecStatusNotHandled;
  // The object's own handler, when its script is parsed and standing, is
  // handed the message without being looked for again; without one, a
  // message that no handler anywhere on the path would see is not sent.
  auto standing = [this] {
    return (handler_bits_ & kZnHandlerBitParseFailed) == 0 && HasScriptText() &&
           GetParent() != nullptr;
  };
  ZnHandler* own = nullptr;
  const bool known = handlers_ != nullptr && KnownOwnPropertyHandler(handlers_, kind, message, &own);
  if (own != nullptr && !standing()) own = nullptr;
  if (own == nullptr) {
    // (A path known to be quiet has no handler here either.)
    if (ZnMessagePathKnownQuiet(this, kind, message)) return kZnExecStatusNotHandled;
    // A list known to hold none, or to hold one of a script that does not
    // stand, is not looked through.
    if (!known && handlers_ != nullptr && standing()) {
      ZnHandler* found = nullptr;
      if (handlers_->FindHandler(kind, message, &found) == 1 && !found->IsPrivate()) own = found;
      RememberOwnPropertyHandler(handlers_, kind, message, own);
    }
    if (own == nullptr && MessageFindsNoHandler(kind, message)) return kZnExecStatusNotHandled;
  }
  const uint64_t generation = Znhandlerlistgeneration;

  // The key, then the value for a setProp; a getProp has no second
  // parameter.
  // The own handler of a plain call binds its parameters from a record.
  if (own != nullptr && Znfrontscripts == nullptr && ZnCallRunsPlain() && own->TakesPropertyArguments() &&
      GetHandle() != nullptr) {
    ZnPropertyMessageCall call(*own, key, value);
    PropertyMessageScope scope(this);
    ZnExecContextStackEntry entry(context);
    return HandlePropertyCallWithOwnHandler(kind, message, own, call);
  }
  ZnPropertyMessageParameters chain(value != nullptr);
  ZnParameter* parameters = chain.Key();
  int32_t status;
  if (!chain.Fill(key, value)) {
    ZnExecDropPendingError();
    status = kZnExecStatusError;
  } else {
    PropertyMessageScope scope(this);
    ZnExecContextStackEntry entry(context);
    if (Znfrontscripts == nullptr && GetHandle() != nullptr) {
      // Nothing ran since this object became the target: it is there, and
      // the handler found stands.
      status = own != nullptr ? HandleCallWithOwnHandler(kind, message, parameters, own)
                              : HandleMessage(kind, message, parameters, this);
    } else {
      // The front scripts may delete the object or change scripts.
      ZnObjectRef self;
      self.Set(this);
      status = ZnEngineSendToFrontScripts(kind, message, parameters);
      if (ZnMessageGoesOn(status)) {
        if (Zntarget.Get() == nullptr || self.Get() == nullptr) {
          status = kZnExecStatusNormal;
        } else if (own != nullptr && generation == Znhandlerlistgeneration) {
          status = ZnMessageCombine(status, HandleCallWithOwnHandler(kind, message, parameters, own));
        } else {
          status = ZnMessageCombine(status, HandleMessage(kind, message, parameters, this));
        }
      }
    }
  }
  return status;
}

int32_t ZnObject::SendGetPropMessage(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                     ZnExecValue& r_value) {
  int32_t status = SendPropertyMessage(context, kZnHandlerKindGetProp, set_name, property_name, nullptr);
  if (status != kZnExecStatusNormal) return status;
  // A copy of the result's value; one that holds a value already is copied
  // without being asked for it (a plain value becomes one in place), and
  // one that is its own copy is only retained.
  ZnValueRef result = nullptr;
  const ZnVariable& held = *Znresultvariable;
  const bool holds_value = held.HoldsOwnValue();
  if (holds_value && ZnValueIsItsOwnCopy(held.value.valueref)) {
    result = ZnValueRetainInline(held.value.valueref);
  } else if (!(holds_value ? ZnValueCopy(held.value.valueref, &result)
                           : ZnResultGetVariable()->EvalValue(context, &result))) {
    if (holds_value) context.status = kZnExecStatusError;
    ZnExecDropPendingError();
    return kZnExecStatusError;
  }
  // As any value at once (the caller marks it so); the null value holds
  // no reference and reads as none.
  ZnExecValueReleaseInline(r_value);
  if (ZnValueTypeCodeInline(result) == kZnValueTypeCodeNull) {
    ZnValueReleaseInline(result);
    return status;
  }
  r_value.valueref = result;
  r_value.type = kZnExecTypeValueRef;
  return status;
}

int32_t ZnObject::SendSetPropMessage(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                     ZnValueRef value) {
  ZnExecValue given = ZnExecValueMakeNone();
  given.valueref = value != nullptr ? value : kZnEmptyString;
  given.type = kZnExecTypeValueRef;
  return SendPropertyMessage(context, kZnHandlerKindSetProp, set_name, property_name, &given);
}

bool ZnObject::GetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, ZnExecValue& r_value) {
  if (index != nullptr) return false;
  if (set_name == nullptr) set_name = kZnEmptyName;
  int32_t status = SendGetPropMessage(context, set_name, property_name, r_value);
  if (status == kZnExecStatusNormal) {
    // The handler's value is already there, as any value.
    if (r_value.type != kZnExecTypeNone) r_value.type = kZnExecTypeValueRef;
    return true;
  }
  if (status != kZnExecStatusNotHandled && status != kZnExecStatusPass) return false;
  // A set that does not exist reads as empty and is not made.
  ZnPropertySet* set = ZnPropertySetsFind(property_sets_, set_name, false);
  ZnValueRef value = nullptr;
  ZnExecValueReleaseInline(r_value);
  if (set != nullptr && set->Fetch(context, property_name, &value)) {
    r_value.bits = 0;
    r_value.valueref = ZnValueRetainInline(value);
    r_value.type = kZnExecTypeValueRef;
  } else {
    r_value.bits = 0;
    r_value.stringref = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
    r_value.type = kZnExecTypeStringRef;
  }
  return true;
}

namespace {

// A plain number as an exec record (type 11).
ZnExecValue NumberRecord(double number) {
  ZnExecValue value = ZnExecValueMakeNone();
  value.double_value = number;
  value.type = kZnExecTypeDouble;
  return value;
}

// The value a custom property stores: the incoming one as any value (what a
// copy as exec type 1 holds), made at once; false when it cannot be made.
bool StoredValue(ZnExecContext& context, const ZnExecValue& value, ZnValueRef* r_stored) {
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) {
    ZnExecDropPendingError();
    return false;
  }
  ZnValueRef stored = nullptr;
  if (!ZnExecValueToValueRef(context, copy, &stored) || context.IsFailedStatus()) {
    if (stored != nullptr) ZnValueRelease(stored);
    return false;
  }
  *r_stored = stored;
  return true;
}

}  // namespace

bool ZnObject::SetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, const ZnExecValue& value) {
  if (index != nullptr) return false;
  if (set_name == nullptr) set_name = kZnEmptyName;
  // A number goes to the setProp handler as it is, and becomes a value of
  // its own only when the set stores it other than in its own cell. No
  // handler hears it while messages are locked or the path is known quiet:
  // the message would not be sent, and is not.
  const bool number = value.type == kZnExecTypeDouble;
  const double new_number = value.double_value;
  ZnValueRef stored = nullptr;
  if (!number || !(Znlockmessages || ZnMessagePathKnownQuiet(this, kZnHandlerKindSetProp,
                                                             ZnNameIsEmpty(set_name) ? property_name : set_name))) {
    int32_t status;
    if (number) {
      if (context.IsFailedStatus()) return false;
      const ZnExecValue given = NumberRecord(new_number);
      status = SendPropertyMessage(context, kZnHandlerKindSetProp, set_name, property_name, &given);
    } else {
      if (!StoredValue(context, value, &stored)) return false;
      status = SendSetPropMessage(context, set_name, property_name, stored);
    }
    if (status != kZnExecStatusPass && status != kZnExecStatusNotHandled) {
      if (stored != nullptr) ZnValueRelease(stored);
      return status == kZnExecStatusNormal;
    }
  }
  // A number that the set alone holds takes the new one in its own cell;
  // anything else is stored, in a set made when missing.
  ZnPropertySet* set = ZnPropertySetsFind(property_sets_, set_name, false);
  if (number) {
    if (set != nullptr && set->ChangeNumber(context, property_name, new_number)) return true;
    if (!StoredValue(context, NumberRecord(new_number), &stored)) return false;
  }
  bool done = (set != nullptr || ZnPropertySetsEnsure(property_sets_, set_name, false, &set)) &&
              set->Store(context, property_name, stored);
  if (!done) ZnExecDropPendingError();
  ZnValueRelease(stored);
  return done;
}

// ---- Typed access -------------------------------------------------------------------------

bool ZnObject::GetPropertyAsType(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                 uint32_t type, ZnExecValue& r_value) {
  ZnExecValue fetched = ZnExecValueMakeNone();
  if (!GetProperty(context, part, property, nullptr, effective, fetched)) {
    ZnExecValueRelease(fetched);
    return false;
  }
  r_value = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, fetched, type, r_value);
  return !context.IsFailedStatus();
}

bool ZnObject::SetPropertyFromType(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   const ZnExecValue& value) {
  if (SetProperty(context, part, property, nullptr, effective, value)) return true;
  context.status = kZnExecStatusError;
  return false;
}

bool ZnObject::GetPropertyAsBool(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                 bool* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeBool, value)) return false;
  *r_value = value.bool_value != 0;
  return true;
}

bool ZnObject::SetPropertyFromBool(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   bool value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.bool_value = value ? 1 : 0;
  typed.type = kZnExecTypeBool;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::GetPropertyAsInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                int32_t* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeInt, value)) return false;
  *r_value = value.int_value;
  return true;
}

bool ZnObject::SetPropertyFromInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                  int32_t value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.int_value = value;
  typed.type = kZnExecTypeInt;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::GetPropertyAsUInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                 uint32_t* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeUInt, value)) return false;
  *r_value = value.uint_value;
  return true;
}

bool ZnObject::SetPropertyFromUInt(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   uint32_t value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.uint_value = value;
  typed.type = kZnExecTypeUInt;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::GetPropertyAsReal(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                 double* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeDouble, value)) return false;
  *r_value = value.double_value;
  return true;
}

bool ZnObject::GetPropertyAsNumber(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   ZnNumberRef* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeNumberRef, value)) return false;
  *r_value = value.numberref;
  return true;
}

bool ZnObject::GetPropertyAsString(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   ZnStringRef* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeStringRef, value)) return false;
  *r_value = value.stringref;
  return true;
}

bool ZnObject::SetPropertyFromValue(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                    ZnStringRef value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.stringref = value != nullptr ? value : kZnEmptyString;
  typed.type = kZnExecTypeStringRef;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::GetPropertyAsArray(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                  ZnArrayRef* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeArrayRef, value)) return false;
  *r_value = value.arrayref;
  return true;
}

bool ZnObject::GetPropertyAsValue(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                  ZnValueRef* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypeValueRef, value)) return false;
  *r_value = value.valueref;
  return true;
}

bool ZnObject::SetPropertyFromAny(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                  ZnValueRef value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.valueref = value != nullptr ? value : kZnEmptyString;
  typed.type = kZnExecTypeValueRef;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::SetPropertyFromData(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                   ZnDataRef value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.dataref = value != nullptr ? value : kZnEmptyData;
  typed.type = kZnExecTypeDataRef;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::GetPropertyAsPoint(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                  ZnPoint* r_value) {
  ZnExecValue value;
  if (!GetPropertyAsType(context, part, property, effective, kZnExecTypePoint, value)) return false;
  *r_value = value.point;
  return true;
}

bool ZnObject::SetPropertyFromPoint(ZnExecContext& context, uint32_t part, uint32_t property, bool effective,
                                    ZnPoint value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.point = value;
  typed.type = kZnExecTypePoint;
  return SetPropertyFromType(context, part, property, effective, typed);
}

bool ZnObject::TrySetProperty(uint32_t property, ZnValueRef value) {
  ZnExecContext context(this, nullptr, nullptr);
  SetPropertyFromAny(context, 0, property, false, value);
  return !context.IsFailedStatus();
}
