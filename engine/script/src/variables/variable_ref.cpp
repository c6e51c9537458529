// Variable reference nodes: resolving the variable, evaluating the key path
// and reading or writing the variable or element it names.
#include "script/variable_ref.h"

#include <new>

#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/object_access.h"
#include "script/operators.h"

namespace {

// Appends the key converted to a name; false when it cannot be.
bool AppendName(ZnExecContext& context, ZnValueRef value, ZnContainer& x_container) {
  ZnNameRef name = nullptr;
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeName) {
    name = static_cast<ZnNameRef>(ZnValueRetainInline(value));
  } else {
    ZnStringRef string = nullptr;
    if (!ZnExecConvertToString(context, value, &string)) return false;
    if (!ZnNameCreateAndRelease(string, &name)) return false;
  }
  return x_container.AppendKey(name);
}

// The index that an evaluated key names when the text it stands for (the
// text EvalPath would make of it) is an index text: a whole number under the
// number format, or a string of such a text.
bool IndexOfKey(ZnExecContext& context, const ZnExecValue& key, int32_t* r_index) {
  switch (key.type) {
    case kZnExecTypeInt:
      *r_index = key.int_value;
      return true;
    case kZnExecTypeUInt:
      // Beyond the signed range the number is real, and its text too long.
      if (key.uint_value > static_cast<uint32_t>(INT32_MAX)) return false;
      *r_index = static_cast<int32_t>(key.uint_value);
      return true;
    case kZnExecTypeDouble:
    case kZnExecTypeFloat: {
      double real = key.type == kZnExecTypeDouble ? key.double_value : key.float_value;
      int64_t whole = 0;
      if (ZnUtilFormatsAsWholeNumber(real, context.number_format_width, context.number_format_trailing,
                                     context.number_format_forced, &whole)) {
        if (whole < INT32_MIN || whole > INT32_MAX) return false;
        *r_index = static_cast<int32_t>(whole);
        return true;
      }
      char text[kZnNumberFormatMinimumBuffer];
      uint32_t length = ZnUtilFormatRealIntoBuffer(text, sizeof text, real, context.number_format_width,
                                                   context.number_format_trailing, context.number_format_forced);
      return length < sizeof text && ZnArrayIndexOfNativeChars(text, length, r_index);
    }
    case kZnExecTypeStringRef:
      return ZnArrayIndexOfText(key.stringref, r_index);
    case kZnExecTypeValueRef:
      return ZnValueGetTypeCode(key.valueref) == kZnValueTypeCodeString &&
             ZnArrayIndexOfText(static_cast<ZnStringRef>(key.valueref), r_index);
    default:
      return false;
  }
}

// A non-empty array whose keys are exactly 1 to N.
bool IsSequence(ZnArrayRef array) {
  uint32_t count = ZnArrayGetCount(array);
  if (count == 0 || count > INT32_MAX) return false;
  for (uint32_t i = 1; i <= count; ++i) {
    ZnValueRef element = nullptr;
    if (!ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(i), &element)) return false;
  }
  return true;
}

}  // namespace

ZnVariableRef::ZnVariableRef(ZnVariable* direct) : variable(direct) {
  if (direct != nullptr) road_ = Road::kDirect;
}

ZnVariableRef::ZnVariableRef(void* owner, uint8_t variable_kind, uint16_t variable_index)
    : handler(owner), index(variable_index), kind(variable_kind) {
  if (variable_kind == kZnVariableRefKindHandlerParameter) flags |= kZnVariableRefFlagParameter;
  if (owner != nullptr && variable_kind == kZnVariableRefKindHandlerParameter) road_ = Road::kParameter;
  if (owner != nullptr && variable_kind == kZnVariableRefKindHandlerLocal) road_ = Road::kLocal;
}

ZnVariableRef::~ZnVariableRef() {
  if (key_count_ == 1) {
    delete key_;
  } else if (key_count_ > 1) {
    for (uint32_t i = 0; i < key_count_; ++i) delete keys_[i];
    delete[] keys_;
  }
}

bool ZnVariableRef::AppendKey(ZnExpression* key) {
  if (key_count_ >= kZnVariableRefMaxKeys) {
    delete key;
    return false;
  }
  // An element is found through the general reads.
  road_ = Road::kOther;
  if (key_count_ == 0) {
    key_ = key;
    key_count_ = 1;
    // One key joined by "&" is evaluated piece by piece (EvalElement).
    joined_key_ = dynamic_cast<ZnOpConcatNode*>(key);
    return true;
  }
  joined_key_ = nullptr;
  ZnExpression** grown = new (std::nothrow) ZnExpression*[key_count_ + 1u];
  if (grown == nullptr) {
    delete key;
    ZnErrorThrowOutOfMemory();
    return false;
  }
  if (key_count_ == 1) {
    grown[0] = key_;
  } else {
    for (uint32_t i = 0; i < key_count_; ++i) grown[i] = keys_[i];
    delete[] keys_;
  }
  grown[key_count_] = key;
  keys_ = grown;
  ++key_count_;
  return true;
}

ZnParseStatus ZnVariableRef::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  return ParsePath(cursor);
}

ZnParseStatus ZnVariableRef::ParsePath(ZnScriptCursor& cursor) {
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status != kZnParseNormal || type != kZnTokenOpenBracket) {
      if (status == kZnParseNormal) cursor.StepBack();
      return kZnParseNormal;
    }
    if (key_count_ >= kZnVariableRefMaxKeys) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    ZnExpression* key = nullptr;
    if (ZnScriptCursorParseExpression(cursor, false, false, &key) != kZnParseNormal) {
      delete key;
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    if (!AppendKey(key)) {
      ZnExecDropPendingError();
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseBracket) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorMissingCloseBracket, cursor);
      return kZnParseError;
    }
  }
}

ZnVariable* ZnVariableRef::ResolveOther(ZnExecContext& context) {
  if (handler == nullptr) return nullptr;
  switch (kind) {
    case kZnVariableRefKindHandlerLocal:
      return static_cast<ZnHandler*>(handler)->GetRunningLocal(index);
    case kZnVariableRefKindHandlerParameter: {
      const ZnContainer* binding = static_cast<ZnHandler*>(handler)->GetRunningParameter(index);
      return binding != nullptr ? binding->variable : nullptr;
    }
    case kZnVariableRefKindScriptLocal: {
      auto* list = static_cast<ZnHandlerList*>(handler);
      // A handler that runs through a behavior uses the copy of the
      // behavior's script locals that the receiving object holds.
      if (context.behavior != nullptr) {
        ZnObjectAccess* access = ZnScriptGetObjectAccess();
        ZnVariable* own = access != nullptr ? access->GetBehaviorScriptLocal(context.behavior, list, index) : nullptr;
        if (own != nullptr) return own;
      }
      return list->GetScriptLocal(index);
    }
    default:
      return nullptr;
  }
}

bool ZnVariableRef::EvalAsReadyNumber(ZnExecContext& context, double* r_number) {
  return ReadyNumberNow(context, r_number);
}

bool ZnVariableRef::EvalPath(ZnExecContext& context, ZnContainer*& r_container) {
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  ZnContainer* container = new (std::nothrow) ZnContainer();
  if (container == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  if (!EvalPathFrom(context, target, nullptr, *container)) {
    ZnContainer::Delete(container);
    return false;
  }
  r_container = container;
  return true;
}

bool ZnVariableRef::EvalPathFrom(ZnExecContext& context, ZnVariable* target, ZnExecValue* first_key,
                                 ZnContainer& r_container) {
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  // A parameter bound to the caller's element starts with the caller's path.
  if ((flags & kZnVariableRefFlagParameter) != 0 && handler != nullptr) {
    const ZnContainer* binding = static_cast<ZnHandler*>(handler)->GetRunningParameter(index);
    for (uint32_t i = 0; binding != nullptr && i < binding->key_count; ++i) {
      if (!AppendName(context, binding->keys[i], r_container)) {
        ZnExecDropPendingError();
        r_container.ReleaseKeys();
        if (first_key != nullptr) ZnExecValueRelease(*first_key);
        context.status = kZnExecStatusError;
        return false;
      }
    }
  }
  for (uint32_t i = 0; i < key_count_ && !ZnExecContext::IsFailedStatus(context.status); ++i) {
    ZnExpression* key = KeyAt(i);
    context.line = key->line;
    context.column = key->column;
    ZnExecValue evaluated = ZnExecValueMakeNone();
    if (i == 0 && first_key != nullptr) {
      evaluated = *first_key;
      *first_key = ZnExecValueMakeNone();
    } else {
      key->EvalAsType(context, kZnExecTypeValueRef, evaluated);
      if (ZnExecContext::IsFailedStatus(context.status)) {
        ZnExecValueRelease(evaluated);
        ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
        break;
      }
    }
    ZnValueRef value = evaluated.valueref;
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray &&
        !ZnArrayIsEmpty(static_cast<ZnArrayRef>(value))) {
      // A sequence carries a whole path in one bracket.
      ZnArrayRef array = static_cast<ZnArrayRef>(value);
      if (!IsSequence(array)) {
        ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
      } else {
        uint32_t elements = ZnArrayGetCount(array);
        for (uint32_t j = 1; j <= elements; ++j) {
          ZnValueRef element = nullptr;
          ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(j), &element);
          if (r_container.key_count >= UINT32_MAX - 1 || !AppendName(context, element, r_container)) {
            ZnExecDropPendingError();
            ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
            break;
          }
        }
      }
    } else if (!AppendName(context, value, r_container)) {
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
    }
    ZnExecValueRelease(evaluated);
  }
  if (first_key != nullptr) ZnExecValueRelease(*first_key);
  // A bad key is reported where it stands; the statement keeps its place.
  context.line = saved_line;
  context.column = saved_column;
  if (ZnExecContext::IsFailedStatus(context.status)) {
    r_container.ReleaseKeys();
    return false;
  }
  r_container.variable = target;
  r_container.case_sensitive = ZnExecContextIsCaseSensitive(context) ? 1 : 0;
  return true;
}

ZnVariableRef::ElementForm ZnVariableRef::EvalElement(ZnExecContext& context, ZnVariable** r_variable,
                                                      ZnElementKey& r_key, ZnContainer& r_container) {
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr) {
    context.status = kZnExecStatusError;
    return ElementForm::kFailed;
  }
  if (key_count_ != 1 || (flags & kZnVariableRefFlagParameter) != 0)
    return EvalPathFrom(context, target, nullptr, r_container) ? ElementForm::kPath : ElementForm::kFailed;
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  context.line = key_->line;
  context.column = key_->column;
  ZnExecValue evaluated = ZnExecValueMakeNone();
  if (joined_key_ != nullptr) {
    // A key joined by "&" of native pieces is looked up from the joined
    // characters: the text, but no string of it.
    ZnExecValue pieces[2];
    switch (joined_key_->EvalPieces(context, pieces, evaluated)) {
      case ZnOpConcatNode::Pieces::kFailed:
      case ZnOpConcatNode::Pieces::kData:
        break;
      case ZnOpConcatNode::Pieces::kText:
        if (ZnOpConcatNode::JoinNativeInto(context, pieces, r_key.chars, ZnElementKey::kCharsMaximum,
                                           &r_key.length)) {
          context.line = saved_line;
          context.column = saved_column;
          r_key.kind = ZnArrayIndexOfNativeChars(r_key.chars, r_key.length, &r_key.index) ? ZnElementKey::kIndex
                                                                                          : ZnElementKey::kChars;
          *r_variable = target;
          return ElementForm::kKey;
        }
        ZnOpConcatNode::JoinPieces(context, pieces, evaluated);
        break;
    }
  } else if (ZnVariable* plain = key_->EvalVariable(context);
             plain != nullptr && plain->value.type == kZnExecTypeDouble) {
    // A variable that holds a real (a[i]): the real its evaluation copies.
    evaluated.double_value = plain->value.double_value;
    evaluated.type = kZnExecTypeDouble;
  } else {
    key_->Eval(context, evaluated);
  }
  if (ZnExecContext::IsFailedStatus(context.status)) {
    ZnExecValueRelease(evaluated);
    ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
    context.line = saved_line;
    context.column = saved_column;
    return ElementForm::kFailed;
  }
  context.line = saved_line;
  context.column = saved_column;
  if (IndexOfKey(context, evaluated, &r_key.index)) {
    ZnExecValueRelease(evaluated);
    r_key.kind = ZnElementKey::kIndex;
    *r_variable = target;
    return ElementForm::kKey;
  }
  // Text keys and names go as they are; the key takes over the reference.
  if (ZnExecValueTypeIsValueRef(evaluated.type)) {
    uint32_t type_code = ZnValueGetTypeCode(evaluated.valueref);
    if (type_code == kZnValueTypeCodeString || type_code == kZnValueTypeCodeName) {
      r_key.kind = type_code == kZnValueTypeCodeString ? ZnElementKey::kText : ZnElementKey::kName;
      r_key.ref = evaluated.valueref;
      evaluated = ZnExecValueMakeNone();
      *r_variable = target;
      return ElementForm::kKey;
    }
  }
  // Any other key becomes a value as EvalPath would make it.
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, evaluated, kZnExecTypeValueRef, converted);
  if (ZnExecContext::IsFailedStatus(context.status)) {
    ZnExecValueRelease(converted);
    context.line = key_->line;
    context.column = key_->column;
    ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
    context.line = saved_line;
    context.column = saved_column;
    return ElementForm::kFailed;
  }
  return EvalPathFrom(context, target, &converted, r_container) ? ElementForm::kPath : ElementForm::kFailed;
}

bool ZnVariableRef::EvalContainer(ZnExecContext& context, ZnContainer*& r_container) {
  if (!HasPlainTarget()) return EvalPath(context, r_container);
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  ZnContainer* container = new (std::nothrow) ZnContainer();
  if (container == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  container->variable = target;
  container->case_sensitive = ZnExecContextIsCaseSensitive(context) ? 1 : 0;
  r_container = container;
  return true;
}

void ZnVariableRef::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // A plain value (a number, not a reference) of a variable already there
  // is copied as it is.
  ZnVariable* found = nullptr;
  switch (road_) {
    case Road::kParameter:
      found = PeekWholeVariable<Road::kParameter>();
      break;
    case Road::kLocal:
      found = PeekWholeVariable<Road::kLocal>();
      break;
    case Road::kDirect:
      found = PeekWholeVariable<Road::kDirect>();
      break;
    case Road::kOther:
      break;
  }
  if (found != nullptr) [[likely]] {
    if (found->value.type > kZnExecTypeNumberRef) {
      r_value = found->value;
      return;
    }
    CopyWholeValue(context, *found, r_value);
    return;
  }
  EvalResolved(context, r_value);
}

void ZnVariableRef::CopyWholeValue(ZnExecContext& context, const ZnVariable& whole, ZnExecValue& r_value) {
  if (!ZnExecValueCopy(whole.value, r_value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

void ZnVariableRef::EvalResolved(ZnExecContext& context, ZnExecValue& r_value) {
  if (ZnVariable* whole = WholeVariable(context)) {
    CopyWholeValue(context, *whole, r_value);
    return;
  }
  ZnVariable* target = nullptr;
  ZnElementKey key;
  ZnContainer container;
  switch (EvalElement(context, &target, key, container)) {
    case ElementForm::kFailed:
      context.status = kZnExecStatusError;
      return;
    case ElementForm::kKey:
      if (!target->EvalAtKey(context, key, r_value)) {
        ZnExecDropPendingError();
        context.status = kZnExecStatusError;
      }
      return;
    case ElementForm::kPath:
      break;
  }
  if (!container.variable->EvalOnPath(context, container.keys, container.key_count, r_value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

bool ZnVariableRef::SetValue(ZnExecContext& context, ZnValueRef value) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  bool stored = container->variable->StoreOnPath(container->keys, container->key_count,
                                                 container->case_sensitive != 0, value);
  ZnContainer::Delete(container);
  return stored;
}

bool ZnVariableRef::Clear(ZnExecContext& context) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  bool removed = container->variable->RemoveOnPath(context, container->keys, container->key_count);
  ZnContainer::Delete(container);
  return removed;
}

void ZnVariableRef::ClearLiteral(ZnExecContext& context) {
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr || (target->flags & kZnVariableFlagUnquotedLiteral) == 0) return;
  if (target->value.type == kZnExecTypeNameRef && target->name != nullptr &&
      ZnValueIsEqualTo(target->value.valueref, target->name))
    ZnExecValueRelease(target->value);
  target->flags &= static_cast<uint8_t>(~kZnVariableFlagUnquotedLiteral);
}

bool ZnVariableRef::IsSameVariable(const ZnVariableRef& other) const {
  if (this == &other) return true;
  if (other.variable != nullptr) return other.variable == variable;
  if (variable != nullptr) return false;
  return handler == other.handler && index == other.index && kind == other.kind &&
         (flags & kZnVariableRefFlagParameter) == (other.flags & kZnVariableRefFlagParameter);
}
