// The resource functions: getResource, getResources, setResource,
// copyResource and deleteResource. Each evaluates its parameters as
// strings and hands them to the Files operation of its form.
#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"

namespace {

constexpr uint16_t kParseErrorResource = 350;
constexpr uint16_t kExecErrorResource = 509;
// A resource is set under an id and a name, both given.
constexpr uint32_t kSetResourceIdParameter = 2;
constexpr uint32_t kSetResourceNameParameter = 3;

using Three = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef*);
using One = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef*);
using Two = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*);
using Four = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef*);
using Five = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef*);
using Six = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef,
                     ZnStringRef*);

ZnMethodLookup s_get, s_get_all, s_get_all_with_type, s_set, s_copy, s_copy_with_new_id, s_delete;

// The parameters given (the first count of them) as strings, held until
// the evaluation ends.
template <uint32_t kCount>
class Texts {
 public:
  ~Texts() {
    for (ZnStringRef text : texts_) ZnValueReleaseInline(text);
  }
  bool Evaluate(ZnExecContext& context, const std::array<ZnExpression*, kCount>& parameters) {
    for (uint32_t i = 0; i < kCount && parameters[i] != nullptr; ++i) {
      if (!ZnExecContextEvalExprAsString(context, parameters[i], kExecErrorResource, &texts_[i])) return false;
      count_ = i + 1;
    }
    return true;
  }
  ZnStringRef operator[](uint32_t index) const { return texts_[index]; }
  uint32_t Count() const { return count_; }

 private:
  ZnStringRef texts_[kCount] = {};
  uint32_t count_ = 0;
};

void StoreString(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value) {
  if (context.IsFailedStatus() || text == nullptr) {
    ZnValueReleaseInline(text);
    return;
  }
  ZnExecValueSetValue(r_value, text);
}

}  // namespace

ZnParseStatus ZnFuncGetResource::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorResource);
}

void ZnFuncGetResource::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  Texts<3> texts;
  if (!texts.Evaluate(context, parameters)) return;
  ZnStringRef value = nullptr;
  if (Three get = ZnFunctionOperation<Three>(context, *this, s_get, "Files.GetResource"))
    get(context, texts[0], texts[1], texts[2], &value);
  StoreString(context, value, r_value);
}

ZnParseStatus ZnFuncGetResources::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorResource);
}

void ZnFuncGetResources::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  Texts<2> texts;
  if (!texts.Evaluate(context, parameters)) return;
  ZnStringRef list = nullptr;
  if (texts.Count() == 2) {
    if (Two get = ZnFunctionOperation<Two>(context, *this, s_get_all_with_type, "Files.GetResourcesWithType"))
      get(context, texts[0], texts[1], &list);
  } else if (One get = ZnFunctionOperation<One>(context, *this, s_get_all, "Files.GetResources")) {
    get(context, texts[0], &list);
  }
  StoreString(context, list, r_value);
}

ZnParseStatus ZnFuncSetResource::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  ZnExpression* array[6] = {};
  if (ZnExpressionParseSixParameters(cursor, array) != kZnParseNormal)
    return ZnFunctionRefuse(cursor, kParseErrorResource);
  for (uint32_t i = 0; i < 6; ++i) parameters[i] = array[i];
  return kZnParseNormal;
}

void ZnFuncSetResource::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  Texts<6> texts;
  if (!texts.Evaluate(context, parameters)) return;
  if (ZnStringIsEmpty(texts[kSetResourceIdParameter]) || ZnStringIsEmpty(texts[kSetResourceNameParameter])) {
    ZnExecContextThrow(context, kExecErrorResource, nullptr);
    return;
  }
  ZnStringRef value = nullptr;
  if (Six set = ZnFunctionOperation<Six>(context, *this, s_set, "Files.SetResource"))
    set(context, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], &value);
  StoreString(context, value, r_value);
}

ZnParseStatus ZnFuncCopyResource::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  ZnExpression* array[5] = {};
  if (ZnExpressionParseFourOrFiveParameters(cursor, array) != kZnParseNormal)
    return ZnFunctionRefuse(cursor, kParseErrorResource);
  for (uint32_t i = 0; i < 5; ++i) parameters[i] = array[i];
  return kZnParseNormal;
}

void ZnFuncCopyResource::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  Texts<5> texts;
  if (!texts.Evaluate(context, parameters)) return;
  ZnStringRef value = nullptr;
  if (texts.Count() == 5) {
    if (Five copy = ZnFunctionOperation<Five>(context, *this, s_copy_with_new_id, "Files.CopyResourceWithNewId"))
      copy(context, texts[0], texts[1], texts[2], texts[3], texts[4], &value);
  } else if (Four copy = ZnFunctionOperation<Four>(context, *this, s_copy, "Files.CopyResource")) {
    copy(context, texts[0], texts[1], texts[2], texts[3], &value);
  }
  StoreString(context, value, r_value);
}

ZnParseStatus ZnFuncDeleteResource::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorResource);
}

void ZnFuncDeleteResource::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  Texts<3> texts;
  if (!texts.Evaluate(context, parameters)) return;
  ZnStringRef value = nullptr;
  if (Three remove = ZnFunctionOperation<Three>(context, *this, s_delete, "Files.DeleteResource"))
    remove(context, texts[0], texts[1], texts[2], &value);
  StoreString(context, value, r_value);
}
