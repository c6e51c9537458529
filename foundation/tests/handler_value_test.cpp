// Handler values, the call layouts of handler types, and native calls of
// handler values through libffi closures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {


// Tests handler values from both sides: invoked with value arguments, and called as native
// functions through libffi. A test builds a handler type from In, Out and InOut parameters, then a
// handler whose context is a pointer to a Probe on the test's stack; ProbeInvoke records the
// arguments there and answers as the Probe's switches say. The Probe must therefore outlive every
// call made through its handler. Native calls return no success flag, so their failures show up as
// a pending error. Each test that expects an error has to take it, because the fixture reports any
// that is left over.
ZnHandlerTypeInfoParameter In(ZnTypeInfoRef type) { return {type, kZnHandlerTypeParameterModeIn}; }
ZnHandlerTypeInfoParameter Out(ZnTypeInfoRef type) { return {type, kZnHandlerTypeParameterModeOut}; }
ZnHandlerTypeInfoParameter InOut(ZnTypeInfoRef type) { return {type, kZnHandlerTypeParameterModeInOut}; }

// The caller owns the returned type. A null return_type is allowed and gives a void layout, as the
// layout test shows. After a failed creation the result is nullptr and the test goes on.
ZnTypeInfoRef MakeHandlerType(std::vector<ZnHandlerTypeInfoParameter> parameters, ZnTypeInfoRef return_type) {
  ZnTypeInfoRef type = nullptr;
  EXPECT_TRUE(ZnHandlerTypeInfoCreate(parameters.data(), static_cast<int32_t>(parameters.size()), return_type, &type));
  return type;
}

// What the test handlers see and do; the context holds a pointer to it.
struct Probe {
  std::vector<std::string> seen;    // descriptions of the arguments of the last call
  // Grows over all calls, whereas seen is cleared by each one. Every entry owns a reference, which
  // the destructor gives back.
  std::vector<ZnValueRef> kept;     // arguments retained for inspection
  // Not owned by the probe: the test must keep this value alive for as long as the handler may be
  // called.
  ZnValueRef answer = nullptr;      // returned (retained) when set
  bool sum = false;                 // return the sum of the numeric arguments
  bool fail = false;                // fail with a generic error
  bool replace_second = false;      // replace argument 1 by the number 99
  int calls = 0;
  ~Probe() {
    for (ZnValueRef value : kept) ZnValueRelease(value);
  }
};

Probe* ProbeOf(void* context) {
  Probe* probe;
  // The context storage holds the bytes of a Probe pointer, not a Probe. Copying them out avoids
  // assuming anything about the type of that storage.
  std::memcpy(&probe, context, sizeof probe);
  return probe;
}

// Counts and records the call before it acts on any switch, so even a refused call shows up in
// calls, seen and kept. A count that stays at 0 thus proves that the closure stopped before
// reaching the handler.
bool ProbeInvoke(void* context, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result) {
  Probe* probe = ProbeOf(context);
  probe->calls++;
  probe->seen.clear();
  double total = 0;
  for (uint32_t i = 0; i < count; i++) {
    probe->seen.push_back(DescriptionText(arguments[i]));
    // Retained because the caller may release its arguments as soon as the call ends, and tests
    // look at them later.
    probe->kept.push_back(ZnValueRetain(arguments[i]));
    if (ZnValueGetTypeCode(arguments[i]) == kZnValueTypeCodeNumber) total += ZnNumberFetchAsReal(arguments[i]);
  }
  if (probe->fail) return ZnErrorThrowGeneric(ZnSTR("handler refused"));
  if (probe->replace_second && count > 1) {
    // The array slot owns its reference, so the old value is released before the new one takes its
    // place. The sum was computed before this and still uses the original argument.
    ZnValueRelease(arguments[1]);
    if (!ZnNumberCreateWithInteger(99, &arguments[1])) return false;
  }
  if (probe->sum) return ZnNumberCreateWithReal(total, r_result);
  *r_result = ZnValueRetain(probe->answer != nullptr ? probe->answer : kZnNull);
  return true;
}

bool ProbeDescribe(void*, ZnStringRef* r_description) {
  return ZnStringCreateWithCString("<probe handler>", r_description);
}

// The first member is the size of the context to copy, here that of one pointer. The last is the
// describe callback; without it a handler describes itself as "<handler>".
const ZnHandlerCallbacks kProbeCallbacks = {sizeof(Probe*), nullptr, ProbeInvoke, nullptr};
const ZnHandlerCallbacks kDescribedCallbacks = {sizeof(Probe*), nullptr, ProbeInvoke, ProbeDescribe};

ZnHandlerRef MakeHandler(ZnTypeInfoRef type, Probe* probe, const ZnHandlerCallbacks* callbacks = &kProbeCallbacks) {
  ZnHandlerRef handler = nullptr;
  // Passes the address of the local parameter, which is gone once this function returns. That
  // works because the handler keeps its own copy of the pointer's bytes.
  EXPECT_TRUE(ZnHandlerCreate(type, callbacks, &probe, &handler));
  return handler;
}

class HandlerTest : public testing::Test {
 protected:
  // Catching the leftover error also clears it, so one test's error cannot disturb the next. Tests
  // that expect an error take it with TakePendingErrorMessage before they end.
  void TearDown() override {
    ZnErrorRef leftover;
    if (ZnErrorCatch(&leftover)) {
      ADD_FAILURE() << "error left pending: " << AsciiText(ZnErrorGetMessage(leftover));
      ZnValueRelease(leftover);
    }
  }
};

// ---------------------------------------------------------------------------
// Handler values.

TEST_F(HandlerTest, CreationKeepsTypeCallbacksAndContext) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo)}, kZnNumberTypeInfo));
  Probe probe;
  Probe* original = &probe;
  Held handler(MakeHandler(type.get(), original));
  original = nullptr;  // the context is a copy
  EXPECT_EQ(ZnValueGetTypeCode(handler.get()), kZnValueTypeCodeHandler);
  EXPECT_EQ(ZnValueGetTypeInfo(handler.get()), type.get());
  EXPECT_EQ(ZnHandlerGetCallbacks(handler.get()), &kProbeCallbacks);
  EXPECT_EQ(ProbeOf(ZnHandlerGetContext(handler.get())), &probe);
  // The context can hold any type the callbacks choose, so it has to meet the strictest
  // fundamental alignment.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ZnHandlerGetContext(handler.get())) % alignof(std::max_align_t), 0u);
}

TEST_F(HandlerTest, DescriptionHashAndIdentity) {
  Held type(MakeHandlerType({}, kZnNullTypeInfo));
  Probe probe;
  Held plain(MakeHandler(type.get(), &probe));
  Held other(MakeHandler(type.get(), &probe));
  Held described(MakeHandler(type.get(), &probe, &kDescribedCallbacks));
  EXPECT_EQ(DescriptionText(plain.get()), "<handler>");
  EXPECT_EQ(DescriptionText(described.get()), "<probe handler>");
  // Handlers are compared by identity. The hash comes from the address, and two handlers with the
  // same type, callbacks and context are still unequal.
  EXPECT_EQ(ZnValueHash(plain.get()), ZnHashPointer(plain.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(plain.get(), plain.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(plain.get(), other.get()));
}

TEST_F(HandlerTest, InvokeFromValues) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo), In(kZnNumberTypeInfo)}, kZnNumberTypeInfo));
  Probe probe;
  probe.sum = true;
  Held handler(MakeHandler(type.get(), &probe));
  ZnValueRef arguments[2] = {kZnOne, kZnMinusOne};
  Held result;
  ASSERT_TRUE(ZnHandlerInvoke(handler.get(), arguments, 2, result.out()));
  // 1 + -1 = 0, summed by the probe from the two numbers.
  EXPECT_EQ(ZnNumberFetchAsReal(result.get()), 0.0);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"1", "-1"}));
}

TEST_F(HandlerTest, TryToInvokeWithListGivesBackTheArguments) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo), InOut(kZnNumberTypeInfo)}, kZnStringTypeInfo));
  Probe probe;
  // The second parameter is InOut, so the replaced number must come back through the list.
  probe.replace_second = true;
  Held answer(MakeString("done"));
  probe.answer = answer.get();
  Held handler(MakeHandler(type.get(), &probe));
  ZnValueRef values[2] = {kZnOne, kZnZero};
  ZnProperListRef list = nullptr;
  ASSERT_TRUE(ZnProperListCreate(values, 2, &list));
  Held result;
  ZnErrorRef error = ZnHandlerTryToInvokeWithList(handler.get(), &list, result.out());
  // Ownership is taken only after the call, since the call may put a different list, or null, in
  // the variable.
  Held list_owner(list);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(result.get(), answer.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ZnProperListGetLength(list), 2u);
  EXPECT_EQ(ZnProperListFetchElementAtIndex(list, 0), kZnOne);
  // The list held 1 and 0 before the call. Index 0 is unchanged, and index 1 now holds the 99 that
  // the probe stored.
  EXPECT_EQ(ZnNumberFetchAsInteger(ZnProperListFetchElementAtIndex(list, 1)), 99);
}

TEST_F(HandlerTest, TryToInvokeWithListReturnsTheError) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo)}, kZnNumberTypeInfo));
  Probe probe;
  probe.fail = true;
  Held handler(MakeHandler(type.get(), &probe));
  ZnValueRef values[1] = {kZnOne};
  ZnProperListRef list = nullptr;
  ASSERT_TRUE(ZnProperListCreate(values, 1, &list));
  // Starts as a real value so that the null check at the end proves the failing call cleared it.
  ZnValueRef result = kZnTrue;
  Held error(ZnHandlerTryToInvokeWithList(handler.get(), &list, &result));
  ASSERT_NE(error.get(), nullptr);
  EXPECT_EQ(AsciiText(ZnErrorGetMessage(error.get())), "handler refused");
  // The error is handed over as the return value, so it must not be pending as well. The list is
  // null after a failure and needs no owner.
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(result, nullptr);
}

// ---------------------------------------------------------------------------
// Call layouts.

TEST_F(HandlerTest, LayoutTypesFollowModesAndForeignTypes) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo), In(kZnNumberTypeInfo), Out(kZnDoubleTypeInfo),
                             InOut(kZnIntTypeInfo), In(kZnDoubleTypeInfo), In(kZnBoolTypeInfo)},
                            kZnUIntTypeInfo));
  ffi_cif* cif = nullptr;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  ASSERT_NE(cif, nullptr);
  EXPECT_EQ(cif->abi, FFI_DEFAULT_ABI);
  EXPECT_EQ(cif->rtype, &ffi_type_uint32);
  ASSERT_EQ(cif->nargs, 6u);
  // Out and InOut parameters are pointers whatever their type. In parameters of a foreign type use
  // its native layout, so the bool is one unsigned byte, while the number is an ordinary value and
  // travels as a pointer.
  const ffi_type* expected[] = {&ffi_type_sint32, &ffi_type_pointer, &ffi_type_pointer,
                                &ffi_type_pointer, &ffi_type_double,  &ffi_type_uint8};
  for (unsigned i = 0; i < 6; i++) EXPECT_EQ(cif->arg_types[i], expected[i]) << i;

  // Undefined (or no) return type is void; other values travel as pointers.
  const ZnTypeInfoRef returns[] = {kZnNullTypeInfo, nullptr, kZnStringTypeInfo, kZnAnyTypeInfo};
  // Entry i belongs to returns[i]. The missing return type and the null type both give void.
  const ffi_type* return_layouts[] = {&ffi_type_void, &ffi_type_void, &ffi_type_pointer, &ffi_type_pointer};
  for (int i = 0; i < 4; i++) {
    Held simple(MakeHandlerType({}, returns[i]));
    ffi_cif* simple_cif;
    ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(simple.get(), 1, &simple_cif));
    EXPECT_EQ(simple_cif->rtype, return_layouts[i]) << i;
    EXPECT_EQ(simple_cif->nargs, 0u);
  }
}

TEST_F(HandlerTest, LayoutsAreCachedPerConvention) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo)}, kZnIntTypeInfo));
  ffi_cif* first = nullptr;
  ffi_cif* second = nullptr;
  ffi_cif* stdcall = nullptr;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &first));
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &second));
  // Same address, not just equal content: the second request must come from the cache.
  EXPECT_EQ(first, second);
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 2, &stdcall));
  // Each convention has a cache entry of its own, even where both map to the same libffi ABI, as
  // the next line checks.
  EXPECT_NE(stdcall, first);
  EXPECT_EQ(stdcall->abi, FFI_DEFAULT_ABI);
  ffi_cif* again = nullptr;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 2, &again));
  EXPECT_EQ(again, stdcall);
  // Every convention from 1 to 7 is accepted; others are not.
  for (uint32_t abi = 1; abi <= 7; abi++) {
    ffi_cif* cif;
    EXPECT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), abi, &cif)) << abi;
  }
  // 0 and 8 lie just outside the accepted range. Taking the message in every round clears the
  // error before the next request.
  for (uint32_t abi : {0u, 8u, 1000u}) {
    ffi_cif* cif;
    EXPECT_FALSE(ZnHandlerTypeInfoGetLayoutType(type.get(), abi, &cif)) << abi;
    EXPECT_EQ(TakePendingErrorMessage(), "unexpected libffi failure");
  }
}

TEST_F(HandlerTest, LayoutOfANamedHandlerType) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo)}, kZnNullTypeInfo));
  Held name(MakeName("test.handler.named_layout"));
  Held named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
  ffi_cif* cif;
  EXPECT_FALSE(ZnHandlerTypeInfoGetLayoutType(named.get(), 5, &cif));
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.handler.named_layout");
  ASSERT_TRUE(ZnNamedTypeInfoBind(named.get(), type.get()));
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(named.get(), 5, &cif));
  ffi_cif* direct;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &direct));
  // The named type resolves to the handler type it is bound to and shares its cached layout, so
  // both requests give the same address.
  EXPECT_EQ(cif, direct);
  ASSERT_TRUE(ZnNamedTypeInfoUnbind(named.get()));
}

TEST_F(HandlerTest, UnboundParameterTypeFailsTheLayout) {
  Held name(MakeName("test.handler.unbound_parameter"));
  Held named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
  Held type(MakeHandlerType({In(kZnIntTypeInfo), In(named.get())}, kZnNullTypeInfo));
  ffi_cif* cif;
  // The parameter's name is resolved when the layout is made, not when the handler type is
  // created, so creation above succeeds. The failure is not remembered: the same type gets its
  // layout further down, once the name is bound.
  EXPECT_FALSE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.handler.unbound_parameter");
  // An out parameter needs no resolution: it is always a pointer.
  Held out_type(MakeHandlerType({Out(named.get())}, kZnNullTypeInfo));
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(out_type.get(), 5, &cif));
  EXPECT_EQ(cif->arg_types[0], &ffi_type_pointer);

  // Once bound (to the foreign double type), the layout is made.
  ASSERT_TRUE(ZnNamedTypeInfoBind(named.get(), ZnNamedTypeInfoGetBoundTypeInfo(kZnDoubleTypeInfo)));
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  EXPECT_EQ(cif->arg_types[1], &ffi_type_double);
  ASSERT_TRUE(ZnNamedTypeInfoUnbind(named.get()));

  Held return_name(MakeName("test.handler.unbound_return"));
  Held return_named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(return_name.get(), return_named.out()));
  Held returning(MakeHandlerType({}, return_named.get()));
  // Return types are resolved in the same way, so an unbound one fails even without parameters.
  EXPECT_FALSE(ZnHandlerTypeInfoGetLayoutType(returning.get(), 5, &cif));
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.handler.unbound_return");
}

TEST_F(HandlerTest, OptionalAndAliasedForeignTypesKeepTheirLayout) {
  Held optional;
  ASSERT_TRUE(ZnOptionalTypeInfoCreate(kZnDoubleTypeInfo, optional.out()));
  Held alias_name(MakeName("test.handler.alias"));
  Held alias;
  ASSERT_TRUE(ZnAliasTypeInfoCreate(alias_name.get(), kZnIntTypeInfo, alias.out()));
  // Neither wrapper changes how the value travels: the optional double is still a plain double, as
  // parameter and as result, and the alias of int is still a 32-bit integer.
  Held type(MakeHandlerType({In(optional.get()), In(alias.get())}, optional.get()));
  ffi_cif* cif;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  EXPECT_EQ(cif->rtype, &ffi_type_double);
  EXPECT_EQ(cif->arg_types[0], &ffi_type_double);
  EXPECT_EQ(cif->arg_types[1], &ffi_type_sint32);
}

TEST_F(HandlerTest, StructureLayoutOfAForeignType) {
  const ZnForeignLayoutCode codes[] = {kZnForeignLayoutCodeSInt32, kZnForeignLayoutCodeDouble};
  ZnForeignTypeDescriptor descriptor = {};
  // A 4-byte integer, 4 bytes of padding and an 8-byte double make 16, where doubles are aligned
  // to 8 bytes.
  descriptor.size = 16;
  descriptor.basetype = kZnNullTypeInfo;
  descriptor.bridgetype = kZnNullTypeInfo;
  descriptor.layout = codes;
  descriptor.layout_size = 2;
  Held foreign;
  ASSERT_TRUE(ZnForeignTypeInfoCreate(&descriptor, foreign.out()));
  Held type(MakeHandlerType({In(foreign.get())}, kZnNullTypeInfo));
  ffi_cif* cif;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  // The layout refers to the structure type kept by the foreign type itself instead of building
  // another one.
  EXPECT_EQ(cif->arg_types[0], ZnForeignTypeInfoGetLayoutType(foreign.get()));
  EXPECT_EQ(cif->arg_types[0]->size, 16u);
}

// Real C functions called through prepared layouts.
int32_t AddInts(int32_t left, int32_t right) { return left + right; }
// Writes a new number that the caller then owns, or null if it cannot be created; the null would
// fail the test's ASSERT.
void StoreTwice(int32_t value, ZnValueRef* r_number) {
  if (!ZnNumberCreateWithInteger(value * 2, r_number)) *r_number = nullptr;
}
double Scale(double value, uint8_t flag) { return flag != 0 ? value * 10 : value; }

TEST_F(HandlerTest, LayoutCallsAFunctionWithTwoArguments) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo), In(kZnIntTypeInfo)}, kZnIntTypeInfo));
  ffi_cif* cif;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  int32_t left = 40, right = -2;
  void* arguments[] = {&left, &right};
  // libffi widens integer results narrower than a register to ffi_arg, so the buffer must have
  // that type and the value is narrowed afterwards: 40 + -2 = 38.
  ffi_arg result = 0;
  ffi_call(cif, FFI_FN(AddInts), &result, arguments);
  EXPECT_EQ(static_cast<int32_t>(result), 38);

  Held scale_type(MakeHandlerType({In(kZnDoubleTypeInfo), In(kZnBoolTypeInfo)}, kZnDoubleTypeInfo));
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(scale_type.get(), 5, &cif));
  double value = 1.5;
  uint8_t flag = 1;
  void* scale_arguments[] = {&value, &flag};
  // Floating-point results are not widened, so a plain double is the right buffer. The flag is 1,
  // so 1.5 becomes 15.
  double scaled = 0;
  ffi_call(cif, FFI_FN(Scale), &scaled, scale_arguments);
  EXPECT_EQ(scaled, 15.0);
}

TEST_F(HandlerTest, LayoutCallsAFunctionWithAnOutParameter) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo), Out(kZnNumberTypeInfo)}, kZnNullTypeInfo));
  ffi_cif* cif;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  EXPECT_EQ(cif->rtype, &ffi_type_void);
  int32_t value = 21;
  ZnValueRef out_value = nullptr;
  ZnValueRef* slot = &out_value;
  // libffi takes the address of each argument's value. The value here is itself an address, that
  // of out_value, so it needs a variable of its own and &slot is passed.
  void* arguments[] = {&value, &slot};
  ffi_call(cif, FFI_FN(StoreTwice), nullptr, arguments);
  Held number(out_value);
  ASSERT_NE(number.get(), nullptr);
  EXPECT_EQ(ZnNumberFetchAsInteger(number.get()), 42);
}

// ---------------------------------------------------------------------------
// Native calls through closures.

TEST_F(HandlerTest, FunctionPointerIsMadeOnce) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo)}, kZnIntTypeInfo));
  Probe probe;
  Held handler(MakeHandler(type.get(), &probe));
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &first));
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &second));
  EXPECT_NE(first, nullptr);
  // A handler keeps one native entry point, so callers can ask for it repeatedly and compare the
  // pointers.
  EXPECT_EQ(first, second);
}

TEST_F(HandlerTest, NativeCallConvertsForeignArgumentsAndResult) {
  Held type(MakeHandlerType({In(kZnIntTypeInfo), In(kZnDoubleTypeInfo)}, kZnIntTypeInfo));
  Probe probe;
  probe.sum = true;
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  auto function = reinterpret_cast<int32_t (*)(int32_t, double)>(entry);
  // The sum is 42.9, and conversion to int drops the fraction. The second call below gives -49.5
  // and returns -49, so the cut is toward zero, not downward.
  EXPECT_EQ(function(40, 2.9), 42);
  ASSERT_EQ(probe.kept.size(), 2u);
  EXPECT_EQ(ZnNumberFetchAsReal(probe.kept[0]), 40.0);
  EXPECT_EQ(ZnNumberFetchAsReal(probe.kept[1]), 2.9);
  EXPECT_EQ(function(-50, 0.5), -49);
  EXPECT_EQ(probe.calls, 2);
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST_F(HandlerTest, NativeCallPassesValueReferences) {
  Held type(MakeHandlerType({In(kZnStringTypeInfo)}, kZnStringTypeInfo));
  Probe probe;
  Held answer(MakeString("answer"));
  probe.answer = answer.get();
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  auto function = reinterpret_cast<ZnValueRef (*)(ZnValueRef)>(entry);
  Held text(MakeString("question"));
  // Read before the call, so the later comparison shows exactly what the call added.
  uint32_t count_before = ZnValueGetRetainCount(text.get());
  // The native function returns a reference that the caller owns, hence the Held.
  Held result(function(text.get()));
  EXPECT_EQ(result.get(), answer.get());
  EXPECT_EQ(probe.kept.back(), text.get());
  // The closure released its own reference; only the probe's one is added.
  EXPECT_EQ(ZnValueGetRetainCount(text.get()), count_before + 1);
  // A null pointer stands for null.
  Held from_null(function(nullptr));
  EXPECT_EQ(probe.kept.back(), kZnNull);
}

TEST_F(HandlerTest, NativeCallOfBooleanAndUndefinedResults) {
  Held type(MakeHandlerType({}, kZnBoolTypeInfo));
  Probe probe;
  probe.answer = kZnTrue;
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  EXPECT_EQ(reinterpret_cast<uint8_t (*)()>(entry)(), 1);
  // The closure runs the handler again on each call, so a changed answer shows up through the same
  // function pointer.
  probe.answer = kZnFalse;
  EXPECT_EQ(reinterpret_cast<uint8_t (*)()>(entry)(), 0);

  Held void_type(MakeHandlerType({In(kZnNumberTypeInfo)}, kZnNullTypeInfo));
  Held void_handler(MakeHandler(void_type.get(), &probe));
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(void_handler.get(), &entry));
  // The probe still answers false here, but a void handler type drops the result, so the recorded
  // argument is what proves the call.
  reinterpret_cast<void (*)(ZnValueRef)>(entry)(kZnOne);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"1"}));
}

TEST_F(HandlerTest, NativeCallWithSixteenAndSeventeenParameters) {
  for (uint32_t count : {16u, 17u}) {
    SCOPED_TRACE(count);
    std::vector<ZnHandlerTypeInfoParameter> parameters(count, In(kZnNumberTypeInfo));
    Held type(MakeHandlerType(parameters, kZnNumberTypeInfo));
    Probe probe;
    probe.sum = true;
    Held handler(MakeHandler(type.get(), &probe));
    void* entry;
    // Succeeds for 17 parameters too: the limit of 16 is enforced when the function is called, not
    // when the pointer is made.
    ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
    ffi_cif* cif;
    ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
    std::vector<ZnValueRef> values(count, kZnOne);
    std::vector<void*> slots(count);
    for (uint32_t i = 0; i < count; i++) slots[i] = &values[i];
    ZnValueRef result = nullptr;
    ffi_call(cif, FFI_FN(entry), &result, slots.data());
    // Only the call with 16 parameters produces a result to own. With 17 the content of result
    // means nothing and must not be released.
    if (count == 16) {
      Held sum(result);
      ASSERT_NE(sum.get(), nullptr);
      EXPECT_EQ(ZnNumberFetchAsInteger(sum.get()), 16);
      EXPECT_FALSE(ZnErrorIsPending());
    } else {
      // libffi's own result buffer is not written by the closure: no result.
      EXPECT_EQ(probe.calls, 0);
      EXPECT_EQ(TakePendingErrorMessage(), "closures only supported for handlers with at most 16 parameters");
    }
  }
}

TEST_F(HandlerTest, NativeCallRefusesOutParameters) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo), Out(kZnNumberTypeInfo)}, kZnNullTypeInfo));
  Probe probe;
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  // Making the pointer succeeds even with an out parameter; it is the call that is refused, before
  // the handler runs and before the slot is written.
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  ZnValueRef slot = nullptr;
  reinterpret_cast<void (*)(ZnValueRef, ZnValueRef*)>(entry)(kZnOne, &slot);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(TakePendingErrorMessage(), "closures only support in arguments");
}

TEST_F(HandlerTest, NativeCallOfAnUndefinedPointerGivesNull) {
  Held type(MakeHandlerType({In(kZnPointerTypeInfo)}, kZnNullTypeInfo));
  Probe probe;
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  auto function = reinterpret_cast<void (*)(void*)>(entry);
  function(nullptr);
  ASSERT_EQ(probe.kept.size(), 1u);
  // A null pointer reaches the handler as the null value, not as a foreign value that contains a
  // null address.
  EXPECT_EQ(probe.kept.back(), kZnNull);
  int target = 0;
  function(&target);
  ASSERT_EQ(probe.kept.size(), 2u);
  ZnValueRef pointer = probe.kept.back();
  ASSERT_EQ(ZnValueGetTypeCode(pointer), kZnValueTypeCodeForeignValue);
  EXPECT_EQ(ZnValueGetTypeInfo(pointer), kZnPointerTypeInfo);
  void* held;
  // The foreign value's contents are the pointer itself, so copying them out must give back the
  // address that was passed.
  std::memcpy(&held, ZnForeignValueGetContentsPtr(pointer), sizeof held);
  EXPECT_EQ(held, &target);
}

TEST_F(HandlerTest, NativeCallFailuresLeaveTheResultSlotAndTheError) {
  Held type(MakeHandlerType({}, kZnIntTypeInfo));
  Probe probe;
  Held big;
  // 2147483648 is 2^31, one more than the largest 32-bit signed integer. The handler itself
  // succeeds, and the failure comes when its result is converted for the native caller.
  ASSERT_TRUE(ZnNumberCreateWithReal(2147483648.0, big.out()));
  probe.answer = big.get();
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  ffi_cif* cif;
  ASSERT_TRUE(ZnHandlerTypeInfoGetLayoutType(type.get(), 5, &cif));
  ffi_arg result = 0x1234;
  ffi_call(cif, FFI_FN(entry), &result, nullptr);
  EXPECT_EQ(TakePendingErrorMessage(), "error exporting foreign '<type: __builtin__.int>' value: numeric overflow");

  // The probe tests fail before it looks at answer, so this time the handler's own error comes out
  // instead of the overflow. The returned integer has no meaning after a failure and is ignored.
  probe.fail = true;
  reinterpret_cast<int32_t (*)()>(entry)();
  EXPECT_EQ(TakePendingErrorMessage(), "handler refused");
}

TEST_F(HandlerTest, NativeCallWithAnUnboundParameterType) {
  Held name(MakeName("test.handler.closure_unbound"));
  Held named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
  // The name must be bound while the function pointer is made, because making it needs the layout
  // and that resolves every In parameter.
  ASSERT_TRUE(ZnNamedTypeInfoBind(named.get(), ZnNamedTypeInfoGetBoundTypeInfo(kZnNumberTypeInfo)));
  Held type(MakeHandlerType({In(named.get())}, kZnNullTypeInfo));
  Probe probe;
  Held handler(MakeHandler(type.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  // The pointer stays callable, but the parameter type is resolved again on each call. The call
  // therefore fails before the handler runs.
  ASSERT_TRUE(ZnNamedTypeInfoUnbind(named.get()));
  reinterpret_cast<void (*)(ZnValueRef)>(entry)(kZnOne);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.handler.closure_unbound");
}

TEST_F(HandlerTest, NativeCallAfterTheHandlerTypeIsUnbound) {
  Held type(MakeHandlerType({In(kZnNumberTypeInfo)}, kZnNullTypeInfo));
  Held name(MakeName("test.handler.closure_type"));
  Held named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(name.get(), named.out()));
  ASSERT_TRUE(ZnNamedTypeInfoBind(named.get(), type.get()));
  Probe probe;
  // The handler carries the named type, not the type behind it, so the name has to be resolved
  // whenever the handler is called natively.
  Held handler(MakeHandler(named.get(), &probe));
  void* entry;
  ASSERT_TRUE(ZnHandlerGetFunctionPtr(handler.get(), &entry));
  auto function = reinterpret_cast<void (*)(ZnValueRef)>(entry);
  function(kZnOne);
  EXPECT_EQ(probe.calls, 1);
  ASSERT_TRUE(ZnNamedTypeInfoUnbind(named.get()));
  function(kZnOne);
  // Still 1: the second call stops at the unbound name and does not reach the probe.
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(TakePendingErrorMessage(), "attempt to use unbound named type test.handler.closure_type");
}

}  // namespace
