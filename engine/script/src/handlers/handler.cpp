// Handlers: parsing the header and body, the declarations, and running the
// body with its parameter bindings and live variables.
#include "script/handler.h"

#include <new>
#include <unordered_set>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/call_arguments.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/statement.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "statements/statement_block.h"

struct ZnHandler::LocalDeclaration {
  ZnNameRef name;
  ZnValueRef initial_value;
};

struct ZnHandler::ParameterDeclaration {
  ZnNameRef name;
  uint8_t flags;
};

// The storage of one invocation: the containers of its parameter slots,
// the variables of the parameters it takes by value, and its locals, with
// the counts of locals and constants declared when it began (those that
// "do" declares while it runs go with it). The first few slots and locals
// live in the frame itself, on the native stack of Execute, so that most
// calls make no heap allocation; any more go to the heap. Sanitizer builds
// keep one of each in the frame: their unoptimised native frames are twice
// as deep already, and the recursion limit must still leave room for as
// many nested calls.
class ZnHandler::Frame : public ZnHandler::Invocation {
 public:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr uint16_t kInline = 1;
#else
  static constexpr uint16_t kInline = 4;
#endif

  Frame() : Invocation{nullptr, nullptr, nullptr, 0, 0} {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Before "do" declares a local or a constant while the invocation runs:
  // the counts it began with are those before the first such declaration.
  void NoteDeclaration(uint16_t locals_count, uint16_t constants_count) {
    if (declared_) return;
    declared_ = true;
    entry_locals_count_ = locals_count;
    entry_constants_count_ = constants_count;
  }
  bool Declared() const { return declared_; }
  uint16_t EntryLocalsCount() const { return entry_locals_count_; }
  uint16_t EntryConstantsCount() const { return entry_constants_count_; }

  // Room for the slots (false when memory runs out). The few slots of
  // most calls are the frame's own arrays, told apart by their count, so
  // that the frame keeps no pointers of its own to them.
  bool MakeSlots(uint16_t count) {
    parameter_count = count;
    if (count <= kInline) [[likely]] {
      parameters = inline_containers_;
      own_variables = inline_own_variables_;
      rooms_ = inline_rooms_;
      return true;
    }
    parameters = new (std::nothrow) ZnContainer*[count];
    own_variables = new (std::nothrow) ZnVariable*[count];
    rooms_ = new (std::nothrow) Room<Slot>[count];
    if (parameters == nullptr || own_variables == nullptr || rooms_ == nullptr) {
      FreeSlotArrays();
      parameter_count = 0;
      return false;
    }
    return true;
  }
  // Slot i is the caller's container (a by-reference parameter).
  void BindCallers(uint16_t i, ZnContainer* container) {
    parameters[i] = container;
    own_variables[i] = nullptr;
  }
  // Slot i gets a container and an empty variable of its own, which goes
  // by the declared name without holding it: the declaration outlives the
  // invocation.
  ZnVariable* BindOwn(uint16_t i, ZnNameRef name) {
    Slot* slot = new (Rooms()[i].bytes) Slot(name);
    parameters[i] = &slot->container;
    own_variables[i] = &slot->variable;
    return &slot->variable;
  }
  // Undoes the first count bindings: the variables of this invocation go,
  // the caller's containers stay the caller's.
  void Unbind(uint16_t count) {
    Room<Slot>* rooms = Rooms();
    ZnContainer** containers = parameters;
    for (uint16_t i = 0; i < count; ++i) {
      Slot* slot = reinterpret_cast<Slot*>(rooms[i].bytes);
      if (containers[i] == &slot->container) slot->~Slot();
    }
    FreeSlotArrays();
  }

  // Unbind for a frame whose slots are all its own (BindArguments): of
  // each slot only the variable's value is held (its name is the
  // declaration's, its container has no keys), and the frame goes with it.
  void UnbindOwn(uint16_t count) {
    Room<Slot>* rooms = Rooms();
    for (uint16_t i = 0; i < count; ++i) {
      const ZnExecValue& value = reinterpret_cast<Slot*>(rooms[i].bytes)->variable.value;
      if (ZnExecValueTypeIsValueRef(value.type)) ZnValueReleaseInline(value.valueref);
    }
    FreeSlotArrays();
  }

  // Room for the local pointers, each cleared (false when memory runs out).
  bool MakeLocals(uint16_t count) {
    if (count > kInline) {
      locals = new (std::nothrow) ZnVariable*[count]();
      return locals != nullptr;
    }
    // All of the few are cleared at once.
    for (ZnVariable*& local : inline_locals_) local = nullptr;
    locals = inline_locals_;
    return true;
  }
  bool HoldsLocals() const { return locals == inline_locals_; }
  // An empty variable (no name) for local i.
  ZnVariable* NewLocalVariable(uint16_t i) {
    ++locals_made_;
    return i < kInline ? new (local_rooms_[i].bytes) ZnVariable() : new (std::nothrow) ZnVariable();
  }
  // A local that "do" declared while the invocation runs, made on the heap.
  void CountLocal() { ++locals_made_; }
  // Deletes the locals and their array. Most invocations make none ("it"
  // is declared in every handler and used in few), nor the array.
  void DeleteLocals(uint16_t count) {
    if (locals == nullptr) [[likely]]
      return;
    if (locals_made_ == 0 && HoldsLocals()) return;
    for (uint16_t i = 0; locals_made_ != 0 && i < count; ++i) {
      ZnVariable* local = locals[i];
      if (local == nullptr) continue;
      const void* at = local;
      if (at >= static_cast<const void*>(local_rooms_) && at < static_cast<const void*>(local_rooms_ + kInline))
        local->~ZnVariable();
      else
        delete local;
    }
    if (!HoldsLocals()) delete[] locals;
    locals = nullptr;
  }

 private:
  // The container of a by-value parameter names the variable beside it.
  struct Slot {
    explicit Slot(ZnNameRef name) {
      container.variable = &variable;
      variable.name = name;
    }
    ~Slot() {
      container.variable = nullptr;
      variable.name = nullptr;
      ZnExecValueReleaseInline(variable.value);
    }
    ZnContainer container;
    ZnVariable variable;
  };
  // Room for an object made only when a slot is used: a frame clears
  // nothing that the call does not use.
  template <typename T>
  struct alignas(T) Room {
    unsigned char bytes[sizeof(T)];
  };

  // (Kept as a pointer of its own: each slot bound or unbound asks it.)
  Room<Slot>* Rooms() { return rooms_; }
  // The arrays of more slots than the frame holds (made or not made).
  void FreeSlotArrays() {
    if (parameter_count > kInline) [[unlikely]] {
      delete[] parameters;
      delete[] own_variables;
      delete[] rooms_;
    }
  }

  // The slots' rooms: the frame's own or, for more slots, on the heap.
  Room<Slot>* rooms_ = nullptr;
  ZnContainer* inline_containers_[kInline];
  ZnVariable* inline_own_variables_[kInline];
  Room<Slot> inline_rooms_[kInline];
  ZnVariable* inline_locals_[kInline];
  Room<ZnVariable> local_rooms_[kInline];
  // How many locals were made (some may be null again after running out
  // of memory).
  uint32_t locals_made_ = 0;
  // Whether "do" declared anything while the invocation ran, and the
  // counts it began with (set only then).
  bool declared_ = false;
  uint16_t entry_locals_count_;
  uint16_t entry_constants_count_;
};

namespace {

bool SameName(ZnNameRef left, ZnNameRef right) { return ZnNameIsEqualToCaseless(left, right); }

ZnNameRef ItName() { return ZnNAME("it"); }

void RaiseAt(uint16_t code, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(code, cursor); }

bool BeginsWith(ZnNameRef name, ZnChar unit) {
  ZnStringRef text = ZnNameGetString(name);
  return ZnStringGetLength(text) > 0 && ZnStringGetCharAtIndex(text, 0) == unit;
}

// Gives the new variable its name and its initial value, or its own name
// marked as an unquoted literal.
ZnVariable* InitializeLocal(ZnVariable* variable, ZnNameRef name, ZnValueRef initial_value) {
  if (variable == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  if (name != nullptr) variable->name = static_cast<ZnNameRef>(ZnValueRetainInline(name));
  if (initial_value != nullptr) {
    variable->SetValue(initial_value);
  } else {
    variable->SetValue(name);
    variable->flags |= kZnVariableFlagUnquotedLiteral;
  }
  return variable;
}

// A whole variable of the caller into a parameter's fresh variable: its
// value, plain numbers kept plain on both sides (a plain number inline, as
// CopyValueKeepingPlain copies it).
[[gnu::always_inline]] inline bool CopyWholeVariable(ZnVariable& variable, ZnVariable& whole) {
  if (whole.value.type == kZnExecTypeDouble &&
      ((whole.flags & kZnVariableFlagUnquotedLiteral) == 0 || whole.name == nullptr)) {
    variable.value = whole.value;
    return true;
  }
  ZnExecValue value = ZnExecValueMakeNone();
  if (!whole.CopyValueKeepingPlain(value)) return false;
  variable.TakeTyped(value);
  return true;
}

}  // namespace

ZnHandler::ZnHandler(uint8_t kind, bool is_private) : is_private_(is_private), kind_(kind) {}

ZnHandler::~ZnHandler() {
  ZnStatementDeleteList(statements_);
  for (uint16_t i = 0; i < locals_count_; ++i) {
    ZnValueReleaseInline(locals_[i].name);
    ZnValueReleaseInline(locals_[i].initial_value);
  }
  for (uint16_t i = 0; i < parameter_count_; ++i) ZnValueReleaseInline(parameters_[i].name);
  delete[] locals_;
  delete[] parameters_;
  delete it_;
  ZnValueReleaseInline(name_);
}

// ---- Declarations ------------------------------------------------------------

bool ZnHandler::AddParameter(ZnNameRef name, uint8_t flags) {
  if (parameter_count_ == UINT16_MAX || !ZnGrowArrayByOne(parameters_, parameter_count_)) return false;
  parameters_[parameter_count_].name = ZnValueRetainInline(name);
  parameters_[parameter_count_].flags = flags;
  if ((flags & kZnHandlerParameterByReference) != 0) has_reference_parameter_ = true;
  ++parameter_count_;
  return true;
}

bool ZnHandler::IsDeclared(ZnNameRef name) const {
  for (uint16_t i = 0; i < locals_count_; ++i)
    if (SameName(locals_[i].name, name)) return true;
  for (uint16_t i = 0; i < parameter_count_; ++i)
    if (SameName(parameters_[i].name, name)) return true;
  return constants_.Contains(name);
}

ZnParseStatus ZnHandler::FindVariable(ZnNameRef name, ZnExpression** r_expression) {
  ZnVariableRef* reference = nullptr;
  for (uint16_t i = 0; i < locals_count_ && reference == nullptr; ++i)
    if (SameName(locals_[i].name, name))
      reference = new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindHandlerLocal, i);
  for (uint16_t i = 0; i < parameter_count_ && reference == nullptr; ++i)
    if (SameName(parameters_[i].name, name))
      reference = new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindHandlerParameter, i);
  if (reference == nullptr && globals_.Find(name) != nullptr) reference = globals_.Find(name)->CreateRef();
  if (reference == nullptr && BeginsWith(name, '$')) {
    ZnVariable* global = nullptr;
    if (!ZnGlobalVariableFindOrCreate(name, &global)) return kZnParseError;
    reference = global->CreateRef();
  }
  if (reference != nullptr) {
    *r_expression = reference;
    return kZnParseNormal;
  }
  if (handler_list_ == nullptr) return kZnParseNoMatch;
  return handler_list_->FindVariable(name, true, r_expression);
}

ZnParseStatus ZnHandler::AddVariable(ZnNameRef name, ZnValueRef initial_value, ZnVariableRef** r_reference) {
  if (locals_count_ == UINT16_MAX || !ZnGrowArrayByOne(locals_, locals_count_)) return kZnParseError;
  if (depth_ > 0) {
    static_cast<Frame*>(running_)->NoteDeclaration(locals_count_, constants_.Count());
    ZnVariable* live = InitializeLocal(new (std::nothrow) ZnVariable(), name, initial_value);
    if (live == nullptr) return kZnParseError;
    // The running invocation's locals may lie in its frame: they move to
    // the heap when a local is added while it runs.
    ZnVariable** grown = new (std::nothrow) ZnVariable*[locals_count_ + 1u];
    if (grown == nullptr) {
      delete live;
      ZnErrorThrowOutOfMemory();
      return kZnParseError;
    }
    Frame* frame = static_cast<Frame*>(running_);
    // (The invocation may not have made its array of locals yet.)
    for (uint16_t i = 0; i < locals_count_; ++i) grown[i] = frame->locals != nullptr ? frame->locals[i] : nullptr;
    if (!frame->HoldsLocals()) delete[] frame->locals;
    frame->locals = grown;
    frame->locals[locals_count_] = live;
    frame->CountLocal();
  }
  locals_[locals_count_].name = ZnValueRetainInline(name);
  locals_[locals_count_].initial_value = initial_value != nullptr ? ZnValueRetainInline(initial_value) : nullptr;
  ZnVariableRef* reference = new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindHandlerLocal, locals_count_);
  ++locals_count_;
  if (reference == nullptr) return kZnParseError;
  *r_reference = reference;
  return kZnParseNormal;
}

bool ZnHandler::LookupConstantValue(ZnNameRef name, ZnValueRef* r_value) {
  if (constants_.Lookup(name, r_value)) return true;
  return handler_list_ != nullptr && handler_list_->LookupConstantValue(name, r_value);
}

ZnParseStatus ZnHandler::FindConstant(ZnNameRef name, ZnExpression** r_expression) {
  ZnParseStatus found = constants_.FindLiteral(name, r_expression);
  if (found != kZnParseNoMatch || handler_list_ == nullptr) return found;
  return handler_list_->FindConstant(name, r_expression);
}

bool ZnHandler::AddConstant(ZnNameRef name, ZnValueRef value) {
  if (depth_ > 0) static_cast<Frame*>(running_)->NoteDeclaration(locals_count_, constants_.Count());
  return constants_.Add(name, value);
}

bool ZnHandler::AddGlobal(ZnNameRef name) { return globals_.Add(name); }

bool ZnHandler::FindParameterName(ZnNameRef name, std::unordered_set<uintptr_t>& x_declared, bool* r_found) {
  // A few parameters are looked through; past that a set of their caseless
  // names keeps a long header linear.
  constexpr uint16_t kLookedThrough = 16;
  if (parameter_count_ < kLookedThrough) {
    for (uint16_t i = 0; i < parameter_count_ && !*r_found; ++i)
      *r_found = SameName(parameters_[i].name, name);
    return true;
  }
  auto key_of = [](ZnNameRef each) { return reinterpret_cast<uintptr_t>(ZnNameGetCaselessSearchKey(each)); };
  try {
    if (x_declared.empty())
      for (uint16_t i = 0; i < parameter_count_; ++i) x_declared.insert(key_of(parameters_[i].name));
    *r_found = !x_declared.insert(key_of(name)).second;
  } catch (const std::bad_alloc&) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  return true;
}

// ---- Running state -----------------------------------------------------------

bool ZnHandler::CopyVariableNames(ZnProperListRef* r_list) const {
  ZnProperListRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return false;
  bool ok = true;
  for (uint16_t i = 0; ok && i < parameter_count_; ++i) ok = ZnProperListPushElementOntoBack(list, parameters_[i].name);
  for (uint16_t i = 0; ok && i < locals_count_; ++i) ok = ZnProperListPushElementOntoBack(list, locals_[i].name);
  for (uint16_t i = 0; ok && i < globals_.Count(); ++i)
    ok = ZnProperListPushElementOntoBack(list, globals_.Variables()[i]->name);
  if (!ok) {
    ZnValueReleaseInline(list);
    return false;
  }
  *r_list = list;
  return true;
}

bool ZnHandler::CopyGlobalNames(ZnProperListRef* r_list) const {
  ZnProperListRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return false;
  bool ok = true;
  ZnVariable* const* own = globals_.Variables();
  for (uint16_t i = 0; ok && i < globals_.Count(); ++i) ok = ZnProperListPushElementOntoBack(list, own[i]->name);
  if (handler_list_ != nullptr) {
    // A global is one variable, whoever declares it.
    const ZnGlobalDeclarations& script = handler_list_->Globals();
    for (uint16_t i = 0; ok && i < script.Count(); ++i) {
      ZnVariable* global = script.Variables()[i];
      bool listed = false;
      for (uint16_t j = 0; !listed && j < globals_.Count(); ++j) listed = own[j] == global;
      if (!listed) ok = ZnProperListPushElementOntoBack(list, global->name);
    }
  }
  if (!ok) {
    ZnValueReleaseInline(list);
    return false;
  }
  *r_list = list;
  return true;
}

ZnVariable* ZnHandler::MakeRunningLocal(uint16_t index) {
  // Made when first used: most invocations never touch some of their
  // locals ("it" above all), and many none.
  if (running_ == &idle_invocation_ || index >= locals_count_) return nullptr;
  Frame* frame = static_cast<Frame*>(running_);
  if (frame->locals == nullptr && !frame->MakeLocals(locals_count_)) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  ZnVariable* local =
      InitializeLocal(frame->NewLocalVariable(index), locals_[index].name, locals_[index].initial_value);
  frame->locals[index] = local;
  return local;
}

ZnNameRef ZnHandler::ParameterName(uint16_t index) const {
  return index < parameter_count_ ? parameters_[index].name : nullptr;
}

ZnNameRef ZnHandler::LocalName(uint16_t index) const { return index < locals_count_ ? locals_[index].name : nullptr; }

ZnValueRef ZnHandler::GetParameter(uint16_t n) const {
  if (n == 0) return name_;
  if (n > running_->parameter_count) return kZnEmptyString;
  const ZnContainer* binding = running_->parameters[n - 1];
  return binding->variable->GetValueOnPath(binding->keys, binding->key_count, binding->case_sensitive != 0);
}

// ---- Parsing -------------------------------------------------------------------

ZnParseStatus ZnHandler::Parse(ZnScriptCursor& cursor, bool property_handler) {
  first_line_ = cursor.Line();
  handler_list_ = cursor.HandlerList();
  property_handler_ = property_handler;

  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    RaiseAt(kZnParseErrorHandlerNoName, cursor);
    return kZnParseError;
  }
  name_ = ZnValueRetainInline(cursor.GetTokenName());
  const ZnKeywordEntry* entry = nullptr;
  bool is_function_word = cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
                          entry->type == kZnKeywordTypeFunction;
  if (type != kZnTokenWord || cursor.LookupKeyword(kZnKeywordTableStatement, &entry) == kZnParseNormal ||
      is_function_word) {
    RaiseAt(kZnParseErrorHandlerName, cursor);
    return kZnParseError;
  }

  if (property_handler) {
    // A header that ends after the name has no key parameter; the end of
    // the line is not a token to give back.
    ZnParseStatus after_name = cursor.NextToken(&type);
    if (after_name == kZnParseNormal && type == kZnTokenOpenBracket) {
      if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
          !AddParameter(cursor.GetTokenName(), 0) || cursor.NextToken(&type) != kZnParseNormal ||
          type != kZnTokenCloseBracket) {
        RaiseAt(kZnParseErrorHandlerParameter, cursor);
        return kZnParseError;
      }
      has_index_parameter_ = true;
    } else if (after_name == kZnParseNormal) {
      cursor.StepBack();
    }
  }

  // The caseless names of the parameters, once there are many of them.
  std::unordered_set<uintptr_t> declared_names;
  for (;;) {
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseEndOfLine || status == kZnParseEndOfScript) break;
    if (status != kZnParseNormal) return kZnParseError;
    if (type == kZnTokenComma) continue;
    bool acceptable = type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal;
    if (acceptable) {
      ZnExpression* constant = nullptr;
      ZnParseStatus constant_status = cursor.ParseConstant(&constant);
      delete constant;
      acceptable = constant_status == kZnParseNoMatch;
    }
    if (!acceptable) {
      RaiseAt(kZnParseErrorHandlerParameter, cursor);
      return kZnParseError;
    }
    ZnNameRef name = cursor.GetTokenName();
    uint8_t flags = 0;
    ZnNameRef stripped = nullptr;
    if (BeginsWith(name, '@')) {
      flags = kZnHandlerParameterByReference;
      ZnStringRef text = ZnNameGetString(name);
      ZnStringRef rest = nullptr;
      if (!ZnStringCopySubstring(text, 1, ZnStringGetLength(text) - 1, &rest) ||
          !ZnNameCreateAndRelease(rest, &stripped))
        return kZnParseError;
      name = stripped;
    }
    bool duplicate = false;
    if (!FindParameterName(name, declared_names, &duplicate)) {
      ZnValueReleaseInline(stripped);
      return kZnParseError;
    }
    bool added = !duplicate && AddParameter(name, flags);
    ZnValueReleaseInline(stripped);
    if (duplicate) {
      RaiseAt(kZnParseErrorHandlerDuplicateParameter, cursor);
      return kZnParseError;
    }
    if (!added) return kZnParseError;
  }

  takes_direct_calls_ = !is_private_ && TakesCallArguments();

  for (uint16_t i = 0; i < parameter_count_ && it_ == nullptr; ++i)
    if (SameName(parameters_[i].name, ItName()))
      it_ = new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindHandlerParameter, i);
  if (it_ == nullptr && AddVariable(ItName(), kZnEmptyName, &it_) != kZnParseNormal) return kZnParseError;

  if (cursor.NextLine() == kZnParseEndOfScript) {
    RaiseAt(kZnParseErrorHandlerEndsAfterHeader, cursor);
    return kZnParseError;
  }
  cursor.SetHandler(this);
  ZnParseStatus result = ParseBody(cursor);
  // The handler may be destroyed after its parse (a second definition of a
  // name is dropped): the cursor must not keep asking it for constants.
  cursor.SetHandler(nullptr);
  return result;
}

ZnParseStatus ZnHandler::ParseBody(ZnScriptCursor& cursor) {
  static const ZnStatementBlockErrors kErrors = {
      kZnParseErrorHandlerStatement,
      kZnParseErrorHandlerToken,
      kZnParseErrorHandlerEndsOnBlankLine,
      kZnParseErrorHandlerToken,
  };
  ZnStatementListBuilder body;
  const ZnKeywordEntry* entry = nullptr;
  if (ZnStatementBlockRead(cursor, kErrors, body, &entry) != kZnParseNormal) return kZnParseError;
  if (entry->type != kZnKeywordTypeEnd) {
    RaiseAt(kZnParseErrorHandlerControlWord, cursor);
    return kZnParseError;
  }
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    RaiseAt(kZnParseErrorHandlerEndWithoutName, cursor);
    return kZnParseError;
  }
  if (!SameName(cursor.GetTokenName(), name_)) {
    RaiseAt(kZnParseErrorHandlerEndName, cursor);
    return kZnParseError;
  }
  last_line_ = cursor.Line();
  cursor.NextLine();
  statements_ = body.Take();
  return kZnParseNormal;
}

// ---- Running -------------------------------------------------------------------

namespace {

// A value the call evaluated, into a parameter's fresh variable: plain
// numbers stay plain (a real is copied as it is); booleans, numbers, names
// and immutable strings (a literal's value) are their own copies, of which
// the variable holds one more reference; an empty record (the slot after
// a property message's parameters) leaves the fresh variable empty as it
// is. False when memory runs out.
[[gnu::always_inline]] inline bool BindGivenValue(ZnVariable& variable, const ZnExecValue& given) {
  if (given.type == kZnExecTypeDouble) {
    variable.value = given;
  } else if (ZnExecValueIsItsOwnCopy(given)) {
    variable.value = given;
    ZnValueRetainInline(given.valueref);
  } else if (given.type == kZnExecTypeNone && given.bits == 0) {
    return true;
  } else {
    return variable.SetTyped(given);
  }
  return true;
}

}  // namespace

bool ZnHandler::BindParameters(Frame& frame, ZnParameter* actual, uint16_t slots) {
  if (slots == 0) return true;
  if (!frame.MakeSlots(slots)) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  for (uint16_t made = 0; made < slots; ++made) {
    const ParameterDeclaration* declared = made < parameter_count_ ? &parameters_[made] : nullptr;
    if (declared != nullptr && (declared->flags & kZnHandlerParameterByReference) != 0) {
      ZnContainer* caller = actual != nullptr ? actual->GetContainer() : nullptr;
      if (caller == nullptr) {
        frame.Unbind(made);
        return false;
      }
      frame.BindCallers(made, caller);
    } else {
      ZnVariable* variable = frame.BindOwn(made, declared != nullptr ? declared->name : kZnEmptyName);
      bool copied = true;
      if (actual != nullptr) {
        const ZnContainer* bound = actual->GetContainer();
        if (actual->GetVariable() == nullptr && bound == nullptr) {
          copied = BindGivenValue(*variable, actual->value);
        } else if (actual->GetVariable() == nullptr && bound->key_count == 0) {
          copied = CopyWholeVariable(*variable, *bound->variable);
        } else {
          ZnValueRef value = nullptr;
          copied = actual->CopyValue(&value) && variable->SetValue(value);
          ZnValueReleaseInline(value);
        }
      }
      if (!copied) {
        frame.Unbind(made + 1);
        return false;
      }
    }
    if (actual != nullptr) actual = actual->next;
  }
  return true;
}

bool ZnHandler::BindArguments(Frame& frame, const ZnCallArguments& arguments, uint16_t slots) {
  if (slots == 0) return true;
  if (!frame.MakeSlots(slots)) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  // No parameter is taken by reference here (TakesCallArguments).
  const uint16_t given = arguments.Count();
  for (uint16_t made = 0; made < slots; ++made) {
    ZnVariable* variable = frame.BindOwn(made, made < parameter_count_ ? parameters_[made].name : kZnEmptyName);
    if (made >= given) continue;
    const ZnCallArguments::Item& item = arguments.At(made);
    bool copied = true;
    if (item.whole != nullptr) {
      copied = CopyWholeVariable(*variable, *item.whole);
    } else {
      copied = BindGivenValue(*variable, item.value);
    }
    if (!copied) {
      frame.Unbind(made + 1);
      return false;
    }
  }
  return true;
}

namespace {

// StatementEnded's answer for a statement that the debugger ran again
// until it succeeded: the run goes on with the next one.
constexpr int32_t kStatementRanAgain = -1;

// How a handler's run (its name given) goes on after a statement that ended
// neither normally nor with a return: the handler's status, or
// kStatementRanAgain. Out of line: the statement loop asks the two common
// ends itself.
[[gnu::noinline]] int32_t StatementEnded(ZnExecContext& context, ZnStatement* statement, int32_t status,
                                        ZnNameRef name) {
  if (status == kZnExecStatusExitHandler || status == kZnExecStatusExitSwitch) return kZnExecStatusNormal;
  if (status == kZnExecStatusError || status == kZnExecStatusNextRepeat || status == kZnExecStatusExitRepeat) {
    bool offered = false;
    if (ZnDebugIsActive() && Zntrydepth == 0 && !Znlockerrordialogs) {
      // The debugger may run the statement again until it succeeds.
      // While tracing the statement runs again until it succeeds or the
      // debugger lets go; with only breakpoints it runs once more and the
      // error stands.
      while (ZnDebugOnError(context, kZnExecErrorHandlerStatement) && !Znexittotop) {
        offered = true;
        bool tracing = ZnDebugIsTracing();
        context.status = kZnExecStatusNormal;
        statement->Exec(context);
        status = tracing ? context.status : kZnExecStatusError;
        if (status == kZnExecStatusNormal || !tracing) break;
      }
    }
    if (offered && status == kZnExecStatusNormal) return kStatementRanAgain;
    Znexecerrors->Add(kZnExecErrorHandlerStatement, statement->line, statement->column, ZnNameGetString(name));
    return Znexittotop ? kZnExecStatusNormal : kZnExecStatusError;
  }
  return status;
}

}  // namespace

// (Always inline: each run of a handler runs its statements here.)
[[gnu::always_inline]] inline int32_t ZnHandler::RunStatements(ZnExecContext& context) {
  context.status = kZnExecStatusNormal;
  if (ZnDebugIsActive() && statements_ != nullptr) {
    ZnDebugOnStatement(context, first_line_, 0);
    if (Znexittotop) return kZnExecStatusNormal;
  }
  int32_t status = kZnExecStatusNormal;
  for (ZnStatement* statement = statements_; statement != nullptr; statement = statement->next) {
    if (ZnDebugIsActive()) [[unlikely]] {
      if (ZnStatementListDebugStopsBefore(context, *statement)) break;
    }
    context.line = statement->line;
    context.column = statement->column;
    context.status = kZnExecStatusNormal;
    statement->Exec(context);
    status = context.status;
    ZnExecRunPendingWork();
    if (status == kZnExecStatusNormal) [[likely]] {
      if (Znexittotop) break;
      continue;
    }
    // The common ends are asked here: a return, then a pass or a message
    // not handled (a setProp that passes), which end the run as they stand;
    // the others (exits, errors) out of line.
    static_assert(kZnExecStatusPass > kZnExecStatusReturn && kZnExecStatusNotHandledOther > kZnExecStatusReturn &&
                  kZnExecStatusExitToTop < kZnExecStatusReturn && kZnExecStatusError < kZnExecStatusReturn);
    if (status == kZnExecStatusReturn) return kZnExecStatusNormal;
    if (status > kZnExecStatusReturn) return status;
    status = StatementEnded(context, statement, status, name_);
    if (status != kStatementRanAgain) return status;
    status = kZnExecStatusNormal;
  }
  if (!Znexittotop && ZnDebugIsActive()) ZnDebugOnStatement(context, last_line_, 0);
  return status == kZnExecStatusReturn ? kZnExecStatusNormal : status;
}

template <bool kOwnSlots, typename Bind>
[[gnu::always_inline]] inline int32_t ZnHandler::Run(ZnExecContext& context, uint32_t actual_count,
                                                     const Bind& bind) {
  Frame frame;
  uint16_t slots = actual_count > parameter_count_ ? static_cast<uint16_t>(actual_count) : parameter_count_;
  if (!bind(frame, slots)) {
    ZnExecDropPendingError();
    Znexecerrors->Add(kZnExecErrorHandlerParameter, static_cast<uint16_t>(first_line_ - 1), 1,
                      ZnNameGetString(name_));
    return kZnExecStatusError;
  }
  frame.actual_count = static_cast<uint16_t>(actual_count);
  // The locals, and their array, are made when first used (GetRunningLocal).

  Invocation* saved = running_;
  running_ = &frame;
  ++depth_;
  ZnResultClear();
  int32_t status = RunStatements(context);
  --depth_;
  running_ = saved;

  if constexpr (kOwnSlots)
    frame.UnbindOwn(slots);
  else
    frame.Unbind(slots);
  frame.DeleteLocals(locals_count_);
  // Locals and constants declared while this invocation ran (by "do") go;
  // most runs declare none.
  if (frame.Declared()) [[unlikely]]
    DropDeclarationsFrom(frame.EntryLocalsCount(), frame.EntryConstantsCount());

  if (status == kZnExecStatusPass) Znmessagepassed = true;
  return status;
}

void ZnHandler::DropDeclarationsFrom(uint16_t locals_count, uint16_t constants_count) {
  for (uint16_t i = locals_count; i < locals_count_; ++i) {
    ZnValueReleaseInline(locals_[i].name);
    ZnValueReleaseInline(locals_[i].initial_value);
  }
  locals_count_ = locals_count;
  constants_.Truncate(constants_count);
}

int32_t ZnHandler::Execute(ZnExecContext& context, ZnParameter* first_parameter) {
  uint32_t actual_count = 0;
  for (ZnParameter* p = first_parameter; p != nullptr; p = p->next) ++actual_count;
  if (actual_count > UINT16_MAX) actual_count = UINT16_MAX;
  ZnParameter* actual = first_parameter;
  if (property_handler_ && !has_index_parameter_ && actual != nullptr) actual = actual->next;
  return Run<false>(context, actual_count,
                    [this, actual](Frame& frame, uint16_t slots) { return BindParameters(frame, actual, slots); });
}

int32_t ZnHandler::Execute(ZnExecContext& context, const ZnCallArguments& arguments) {
  return Run<true>(context, arguments.Count(), [this, &arguments](Frame& frame, uint16_t slots) {
    return BindArguments(frame, arguments, slots);
  });
}
