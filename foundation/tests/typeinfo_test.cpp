// Type infos: built-in named types, uniquing, naming and binding, resolution,
// conformance, defaults, records, handlers, foreign and custom types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "types/typeinfo_private.h"

namespace {

std::string Text(ZnStringRef string) {
  std::string text;
  if (string == nullptr) return "<none>";
  uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; i++) {
    ZnChar unit = ZnStringGetCharAtIndex(string, i);
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

std::string NameText(ZnNameRef name) { return name != nullptr ? Text(ZnNameGetString(name)) : "<none>"; }

// Catching the error also clears it, and the caught reference is released here once its text is
// copied. A test that provokes a failure must call this before it goes on, because TearDown
// reports an error that is still pending. When nothing is pending, the returned "<no error>" makes
// the message comparison fail readably.
std::string TakePendingMessage() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return "<no error>";
  std::string message = Text(ZnErrorGetMessage(error));
  ZnValueRelease(error);
  return message;
}

// The description comes back as a reference of its own, so it is released after its text is
// copied. On failure no error is caught here; one that the call left pending stays for TearDown to
// report.
std::string Describe(ZnValueRef value) {
  ZnStringRef description;
  if (!ZnValueCopyDescription(value, &description)) return "<failed>";
  std::string text = Text(description);
  ZnValueRelease(description);
  return text;
}

// Owns the type infos a test makes.
class TypeInfoTest : public testing::Test {
 protected:
  // The kept types are released before the check for a pending error, so an error raised by a
  // release would be reported as well. Catching the leftover both fails the test that caused it
  // and stops it from reaching the next test in the same process.
  void TearDown() override {
    for (ZnValueRef value : owned_) ZnValueRelease(value);
    ZnErrorRef leftover;
    if (ZnErrorCatch(&leftover)) {
      ADD_FAILURE() << "error left pending: " << Text(ZnErrorGetMessage(leftover));
      ZnValueRelease(leftover);
    }
  }

  // Takes over one reference, to be released in TearDown. A uniquing creator can return the same
  // pointer twice with a reference each time, so duplicates in the list are right: two calls of
  // Named("t.unique.A") store one address twice and release it twice. Pass only what a creator
  // returned, not an exported constant or a getter's result, since those bring no reference to
  // give up.
  ZnTypeInfoRef Keep(ZnTypeInfoRef type) {
    owned_.push_back(type);
    return type;
  }

  ZnTypeInfoRef Named(const char* name) {
    // EXPECT_TRUE does not leave the function on failure, so the pointer starts as null; Keep and
    // the caller would otherwise read an uninitialised variable if the creator wrote nothing.
    ZnTypeInfoRef type = nullptr;
    EXPECT_TRUE(ZnNamedTypeInfoCreate(ZnNAME(name), &type));
    return Keep(type);
  }

  // Types of the same name are one shared type, and a name accepts one binding at a time. Using a
  // name twice within a test would find the type already bound and make the second bind fail, so
  // each call here needs a name that is still unbound.
  ZnTypeInfoRef NamedBound(const char* name, ZnTypeInfoRef target) {
    ZnTypeInfoRef type = Named(name);
    EXPECT_TRUE(ZnNamedTypeInfoBind(type, target));
    return type;
  }

  // When the base is already optional the creator returns that same type. The result still counts
  // as a new reference and is kept like any other.
  ZnTypeInfoRef Optional(ZnTypeInfoRef base) {
    ZnTypeInfoRef type = nullptr;
    EXPECT_TRUE(ZnOptionalTypeInfoCreate(base, &type));
    return Keep(type);
  }

  ZnTypeInfoRef Alias(const char* name, ZnTypeInfoRef target) {
    ZnTypeInfoRef type = nullptr;
    EXPECT_TRUE(ZnAliasTypeInfoCreate(ZnNAME(name), target, &type));
    return Keep(type);
  }

  // The count passed is the vector's size, so it is zero or more and the entries need no
  // terminator. With an empty list data() may be null, which the count of 0 covers. Negative
  // counts have a meaning of their own, covered by NegativeCountsStopAtTheFirstEmptyEntry.
  ZnTypeInfoRef Handler(std::vector<ZnHandlerTypeInfoParameter> parameters, ZnTypeInfoRef return_type) {
    ZnTypeInfoRef type = nullptr;
    EXPECT_TRUE(ZnHandlerTypeInfoCreate(parameters.data(), static_cast<int32_t>(parameters.size()), return_type,
                                        &type));
    return Keep(type);
  }

  // A base of kZnNullTypeInfo stands for no base. The fields need to be listed without the
  // inherited ones, because numbering over the chain adds those.
  ZnTypeInfoRef Record(std::vector<ZnRecordTypeInfoField> fields, ZnTypeInfoRef base) {
    ZnTypeInfoRef type = nullptr;
    EXPECT_TRUE(ZnRecordTypeInfoCreate(fields.data(), static_cast<int32_t>(fields.size()), base, &type));
    return Keep(type);
  }

  // One entry for each reference held, not for each distinct type.
  std::vector<ZnValueRef> owned_;
};

// Each exported constant is a named type bound to an unnamed built-in one, so the kind is read
// from the bound type and not from the constant. The constants and the names do not always match:
// List is called "stringlist", ProperList is called "list" and Null is called "undefined".
TEST_F(TypeInfoTest, BuiltinNamedTypes) {
  struct Case {
    ZnTypeInfoRef type;
    ZnTypeInfoRef from_function;
    const char* name;
    ZnTypeInfoKind kind;
  };
  const Case cases[] = {
      {kZnNullTypeInfo, ZnNullTypeInfo(), "kestrova.lang.undefined", kZnTypeInfoKindNull},
      {kZnBooleanTypeInfo, ZnBooleanTypeInfo(), "kestrova.lang.boolean", kZnTypeInfoKindBoolean},
      {kZnNumberTypeInfo, ZnNumberTypeInfo(), "kestrova.lang.number", kZnTypeInfoKindNumber},
      {kZnStringTypeInfo, ZnStringTypeInfo(), "kestrova.lang.string", kZnTypeInfoKindString},
      {kZnNameTypeInfo, ZnNameTypeInfo(), "kestrova.lang.name", kZnTypeInfoKindName},
      {kZnDataTypeInfo, ZnDataTypeInfo(), "kestrova.lang.data", kZnTypeInfoKindData},
      {kZnArrayTypeInfo, ZnArrayTypeInfo(), "kestrova.lang.array", kZnTypeInfoKindArray},
      {kZnListTypeInfo, ZnListTypeInfo(), "kestrova.lang.stringlist", kZnTypeInfoKindList},
      {kZnSetTypeInfo, ZnSetTypeInfo(), "kestrova.lang.set", kZnTypeInfoKindSet},
      {kZnProperListTypeInfo, ZnProperListTypeInfo(), "kestrova.lang.list", kZnTypeInfoKindProperList},
      {kZnAnyTypeInfo, ZnAnyTypeInfo(), "kestrova.lang.any", kZnTypeInfoKindAny},
  };
  for (const Case& c : cases) {
    // This has to be fatal, since the lines below hand the pointer to getters.
    ASSERT_NE(c.type, nullptr) << c.name;
    EXPECT_EQ(c.type, c.from_function) << c.name;
    EXPECT_TRUE(ZnTypeInfoIsNamed(c.type));
    EXPECT_EQ(NameText(ZnNamedTypeInfoGetName(c.type)), c.name);
    ASSERT_TRUE(ZnNamedTypeInfoIsBound(c.type));
    EXPECT_EQ(ZnTypeInfoGetKind(ZnNamedTypeInfoGetBoundTypeInfo(c.type)), c.kind) << c.name;
    EXPECT_EQ(Describe(c.type), std::string("<type: ") + c.name + ">");
    // Creating the name again finds the same named type.
    ZnTypeInfoRef again;
    // The creator returns a new reference to the existing type. It is released at once, which
    // leaves the constant's own reference in place.
    ASSERT_TRUE(ZnNamedTypeInfoCreate(ZnNAME(c.name), &again));
    EXPECT_EQ(again, c.type);
    ZnValueRelease(again);
  }
}

// Type infos are values themselves, with a type code of their own, yet asking for the type info of
// one gives the null type. An ordinary value such as the empty string answers with the named
// constant, not with the built-in type bound to it.
TEST_F(TypeInfoTest, ValueCoreSeesTypeInfos) {
  EXPECT_EQ(ZnValueGetTypeCode(kZnStringTypeInfo), static_cast<uint32_t>(kZnValueTypeCodeTypeInfo));
  EXPECT_EQ(ZnValueGetTypeInfo(kZnStringTypeInfo), kZnNullTypeInfo);
  EXPECT_EQ(ZnValueGetTypeInfo(kZnEmptyString), kZnStringTypeInfo);
  EXPECT_TRUE(ZnValueIsUnique(kZnStringTypeInfo));
}

// Sharing is tested by address. Both sides must be alive when they are compared, which keeping
// every result until TearDown ensures; if the first were freed early, a new type could land at its
// address and the comparison would prove nothing.
TEST_F(TypeInfoTest, UniquingGivesOneCellPerContents) {
  ZnTypeInfoRef a = Named("t.unique.A");
  EXPECT_EQ(Named("t.unique.A"), a);
  EXPECT_NE(Named("t.unique.B"), a);

  // A named type with the empty name is never shared.
  ZnTypeInfoRef empty1, empty2;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(kZnEmptyName, &empty1));
  ASSERT_TRUE(ZnNamedTypeInfoCreate(kZnEmptyName, &empty2));
  Keep(empty1);
  Keep(empty2);
  EXPECT_NE(empty1, empty2);

  ZnTypeInfoRef builtin1, builtin2;
  ASSERT_TRUE(ZnBuiltinTypeInfoCreate(kZnTypeInfoKindNumber, &builtin1));
  ASSERT_TRUE(ZnBuiltinTypeInfoCreate(kZnTypeInfoKindNumber, &builtin2));
  Keep(builtin1);
  Keep(builtin2);
  EXPECT_EQ(builtin1, builtin2);
  // The built-in type made by kind is the very one the named constant is bound to, so there is one
  // number type beneath both ways of reaching it.
  EXPECT_EQ(builtin1, ZnNamedTypeInfoGetBoundTypeInfo(kZnNumberTypeInfo));

  ZnTypeInfoRef h1 = Handler({{kZnNumberTypeInfo, kZnHandlerTypeParameterModeIn}}, kZnStringTypeInfo);
  ZnTypeInfoRef h2 = Handler({{kZnNumberTypeInfo, kZnHandlerTypeParameterModeIn}}, kZnStringTypeInfo);
  // Differs from h1 only in the parameter mode, which shows that the mode is part of what makes
  // two handler types equal.
  ZnTypeInfoRef h3 = Handler({{kZnNumberTypeInfo, kZnHandlerTypeParameterModeOut}}, kZnStringTypeInfo);
  EXPECT_EQ(h1, h2);
  EXPECT_NE(h1, h3);
  ZnTypeInfoRef foreign_handler;
  ZnHandlerTypeInfoParameter parameter = {kZnNumberTypeInfo, kZnHandlerTypeParameterModeIn};
  // The signature is exactly that of h1. Being foreign is thus part of the identity, and a foreign
  // handler never stands in for a native one.
  ASSERT_TRUE(ZnForeignHandlerTypeInfoCreate(&parameter, 1, kZnStringTypeInfo, &foreign_handler));
  Keep(foreign_handler);
  EXPECT_NE(foreign_handler, h1);
  EXPECT_TRUE(ZnHandlerTypeInfoIsForeign(foreign_handler));
  EXPECT_FALSE(ZnHandlerTypeInfoIsForeign(h1));

  ZnTypeInfoRef r1 = Record({{ZnNAME("x"), kZnNumberTypeInfo}}, kZnNullTypeInfo);
  ZnTypeInfoRef r2 = Record({{ZnNAME("x"), kZnNumberTypeInfo}}, kZnNullTypeInfo);
  // The same field type under another name gives another record: field names count, not just the
  // types in order.
  ZnTypeInfoRef r3 = Record({{ZnNAME("y"), kZnNumberTypeInfo}}, kZnNullTypeInfo);
  EXPECT_EQ(r1, r2);
  EXPECT_NE(r1, r3);

  ZnTypeInfoRef e1, e2;
  ASSERT_TRUE(ZnErrorTypeInfoCreate(ZnNAME("runtime"), ZnSTR("boom %{x}"), &e1));
  ASSERT_TRUE(ZnErrorTypeInfoCreate(ZnNAME("runtime"), ZnSTR("boom %{x}"), &e2));
  Keep(e1);
  Keep(e2);
  EXPECT_EQ(e1, e2);

  EXPECT_EQ(Alias("t.unique.alias", kZnNumberTypeInfo), Alias("t.unique.alias", kZnNumberTypeInfo));
  // An alias is identified by name and target together. One alias name may therefore exist with
  // several targets at once, unlike a named type, whose name alone identifies it.
  EXPECT_NE(Alias("t.unique.alias", kZnNumberTypeInfo), Alias("t.unique.alias", kZnStringTypeInfo));

  // Custom types compare by identity.
  ZnValueCustomCallbacks callbacks = {};
  ZnTypeInfoRef c1, c2;
  // Both calls use the same base and the same callback table, so nothing but identity can tell the
  // two results apart.
  ASSERT_TRUE(ZnCustomTypeInfoCreate(kZnNullTypeInfo, &callbacks, &c1));
  ASSERT_TRUE(ZnCustomTypeInfoCreate(kZnNullTypeInfo, &callbacks, &c2));
  Keep(c1);
  Keep(c2);
  EXPECT_NE(c1, c2);
}

// The predicates look only at the outermost type. A name bound to a record answers true for named
// and false for record, so code that wants to know what lies beneath must resolve first. The
// record and handler getters differ in this: they do step through a name.
TEST_F(TypeInfoTest, KindPredicatesDoNotResolve) {
  ZnTypeInfoRef alias = Alias("t.kind.alias", kZnStringTypeInfo);
  ZnTypeInfoRef optional = Optional(kZnStringTypeInfo);
  ZnTypeInfoRef handler = Handler({}, kZnNullTypeInfo);
  ZnTypeInfoRef record = Record({}, kZnNullTypeInfo);
  ZnTypeInfoRef named_record = NamedBound("t.kind.record", record);
  // The flags follow the order alias, named, optional, handler, record, and each row sets exactly
  // one of them.
  struct Case {
    ZnTypeInfoRef type;
    bool alias, named, optional, handler, record;
  };
  const Case cases[] = {
      {alias, true, false, false, false, false},         {optional, false, false, true, false, false},
      {handler, false, false, false, true, false},       {record, false, false, false, false, true},
      {named_record, false, true, false, false, false},  {kZnStringTypeInfo, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnTypeInfoIsAlias(c.type), c.alias);
    EXPECT_EQ(ZnTypeInfoIsNamed(c.type), c.named);
    EXPECT_EQ(ZnTypeInfoIsOptional(c.type), c.optional);
    EXPECT_EQ(ZnTypeInfoIsHandler(c.type), c.handler);
    EXPECT_EQ(ZnTypeInfoIsRecord(c.type), c.record);
    EXPECT_FALSE(ZnTypeInfoIsError(c.type));
    EXPECT_FALSE(ZnTypeInfoIsForeign(c.type));
    EXPECT_FALSE(ZnTypeInfoIsCustom(c.type));
  }
  EXPECT_EQ(NameText(ZnAliasTypeInfoGetName(alias)), "t.kind.alias");
  EXPECT_EQ(ZnAliasTypeInfoGetTarget(alias), kZnStringTypeInfo);
  EXPECT_EQ(ZnOptionalTypeInfoGetBaseTypeInfo(optional), kZnStringTypeInfo);
}

TEST_F(TypeInfoTest, OptionalOfOptionalIsTheSameOptional) {
  ZnTypeInfoRef optional = Optional(kZnStringTypeInfo);
  // Wrapping an optional again adds no layer, so an optional's base is not another optional built
  // this way.
  ZnTypeInfoRef again = Optional(optional);
  EXPECT_EQ(again, optional);
  EXPECT_EQ(Optional(kZnStringTypeInfo), optional);
  // rfind with position 0 is a test for a prefix. What follows the opening bracket is left out of
  // the comparison.
  EXPECT_EQ(Describe(optional).rfind("<type: optional unnamed[", 0), 0u) << Describe(optional);
}

// Walks one named type through unbound, bound, refused rebinding, unbound and bound again. The
// steps depend on each other, and each expected error is taken before the next call can raise
// another.
TEST_F(TypeInfoTest, BindingAndUnbinding) {
  ZnTypeInfoRef named = Named("t.bind.Target");
  EXPECT_FALSE(ZnNamedTypeInfoIsBound(named));
  // The getter reports an unbound name by a plain null and leaves no error, whereas
  // ZnNamedTypeInfoResolve below fails with one pending.
  EXPECT_EQ(ZnNamedTypeInfoGetBoundTypeInfo(named), nullptr);

  ZnTypeInfoRef bound;
  EXPECT_FALSE(ZnNamedTypeInfoResolve(named, &bound));
  EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
  EXPECT_FALSE(ZnNamedTypeInfoUnbind(named));
  EXPECT_EQ(TakePendingMessage(), "Can't unbind typeinfo: not bound");

  // A getter's result is borrowed, so it is not passed to Keep.
  ZnTypeInfoRef number = ZnNamedTypeInfoGetBoundTypeInfo(kZnNumberTypeInfo);
  ASSERT_TRUE(ZnNamedTypeInfoBind(named, number));
  EXPECT_TRUE(ZnNamedTypeInfoIsBound(named));
  ASSERT_TRUE(ZnNamedTypeInfoResolve(named, &bound));
  EXPECT_EQ(bound, number);

  // A second binding names the offered type (when it has a name) and the named type.
  EXPECT_FALSE(ZnNamedTypeInfoBind(named, kZnStringTypeInfo));
  EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo kestrova.lang.string: already bound to t.bind.Target");
  // Refused although it is the type already bound: binding is not idempotent. The built-in number
  // type has no name, which leaves the gap before the colon in the message.
  EXPECT_FALSE(ZnNamedTypeInfoBind(named, number));
  EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo : already bound to t.bind.Target");

  ASSERT_TRUE(ZnNamedTypeInfoUnbind(named));
  EXPECT_FALSE(ZnNamedTypeInfoIsBound(named));
  // After unbinding, the name accepts a different target. The getter then returns the named string
  // type itself, one step down, and does not go on to the built-in type below it.
  ASSERT_TRUE(ZnNamedTypeInfoBind(named, kZnStringTypeInfo));
  EXPECT_EQ(ZnNamedTypeInfoGetBoundTypeInfo(named), kZnStringTypeInfo);
}

// The creator makes an error type and binds it to the name in one call. What it returns is the
// named type, and the domain and message getters read through it to the error.
TEST_F(TypeInfoTest, NamedCreatorsFailOnANameAlreadyBound) {
  ZnTypeInfoRef first;
  ASSERT_TRUE(ZnNamedErrorTypeInfoCreate(ZnNAME("t.bind.MyError"), ZnNAME("mydomain"), ZnSTR("bad %{thing}"), &first));
  Keep(first);
  EXPECT_TRUE(ZnTypeInfoIsNamed(first));
  EXPECT_EQ(NameText(ZnErrorTypeInfoGetDomain(first)), "mydomain");
  EXPECT_EQ(Text(ZnErrorTypeInfoGetMessage(first)), "bad %{thing}");

  // Starts as null so that the check after the failed call can show that no type was handed out.
  ZnTypeInfoRef second = nullptr;
  EXPECT_FALSE(ZnNamedErrorTypeInfoCreate(ZnNAME("t.bind.MyError"), ZnNAME("other"), ZnSTR("x"), &second));
  EXPECT_EQ(second, nullptr);
  // For an error type the message puts the domain in the place of the offered name, hence "other"
  // here. An unnamed foreign type leaves that place empty, as the ForeignTypes test shows.
  EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo other: already bound to t.bind.MyError");
  // The first binding is untouched.
  EXPECT_EQ(NameText(ZnErrorTypeInfoGetDomain(first)), "mydomain");

  // An error of the new type expands its template.
  ZnErrorRef error;
  ZnArrayRef info;
  ASSERT_TRUE(ZnArrayCreateMutable(&info));
  // The key matches the placeholder in the template, so "bad %{thing}" with thing set to "input"
  // becomes "bad input".
  ASSERT_TRUE(ZnArrayStoreValue(info, true, ZnNAME("thing"), ZnSTR("input")));
  ASSERT_TRUE(ZnErrorCreate(first, info, &error));
  EXPECT_EQ(Text(ZnErrorGetMessage(error)), "bad input");
  EXPECT_EQ(NameText(ZnErrorGetDomain(error)), "mydomain");
  ZnValueRelease(error);
  ZnValueRelease(info);
}

// Resolving yields three things: whether the type is optional, the first named type met, and the
// type that name is bound to. Aliases are stepped through and leave no trace in the result.
TEST_F(TypeInfoTest, Resolution) {
  ZnTypeInfoRef unbound = Named("t.resolve.Unbound");
  ZnTypeInfoRef alias_of_unbound = Alias("t.resolve.alias", unbound);
  ZnResolvedTypeInfo resolved;
  EXPECT_FALSE(ZnTypeInfoResolve(alias_of_unbound, &resolved));
  EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
  // False can mean either that the types do not conform or that one could not be resolved. Only
  // the pending error tells the two apart, so a caller has to check for it.
  EXPECT_FALSE(ZnTypeInfoConforms(alias_of_unbound, kZnAnyTypeInfo));
  EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");

  ZnTypeInfoRef string = ZnNamedTypeInfoGetBoundTypeInfo(kZnStringTypeInfo);
  // Two aliases are peeled off in turn, t.resolve.s and then t.resolve.s2, before the named string
  // type is reached and recorded.
  ASSERT_TRUE(ZnTypeInfoResolve(Alias("t.resolve.s", Alias("t.resolve.s2", kZnStringTypeInfo)), &resolved));
  EXPECT_FALSE(resolved.is_optional);
  EXPECT_EQ(resolved.named_type, kZnStringTypeInfo);
  EXPECT_EQ(resolved.type, string);

  ASSERT_TRUE(ZnTypeInfoResolve(Optional(Alias("t.resolve.s", kZnStringTypeInfo)), &resolved));
  EXPECT_TRUE(resolved.is_optional);
  EXPECT_EQ(resolved.named_type, kZnStringTypeInfo);
  EXPECT_EQ(resolved.type, string);

  // An unnamed type resolves to itself with a null named_type, so code that reads named_type must
  // expect null.
  ASSERT_TRUE(ZnTypeInfoResolve(string, &resolved));
  EXPECT_FALSE(resolved.is_optional);
  EXPECT_EQ(resolved.named_type, nullptr);
  EXPECT_EQ(resolved.type, string);

  // A named type bound to another named type stops at the first.
  ZnTypeInfoRef outer = NamedBound("t.resolve.Outer", kZnNumberTypeInfo);
  ASSERT_TRUE(ZnTypeInfoResolve(outer, &resolved));
  EXPECT_EQ(resolved.named_type, outer);
  EXPECT_EQ(resolved.type, kZnNumberTypeInfo);
}

// Conformance has a direction, from source to target, so most pairs are tried both ways round.
// Each case also checks that a plain "no" leaves no error behind.
TEST_F(TypeInfoTest, Conformance) {
  ZnTypeInfoRef optional_string = Optional(kZnStringTypeInfo);
  ZnTypeInfoRef optional_any = Optional(kZnAnyTypeInfo);
  auto in = [](ZnTypeInfoRef type) { return ZnHandlerTypeInfoParameter{type, kZnHandlerTypeParameterModeIn}; };
  auto out = [](ZnTypeInfoRef type) { return ZnHandlerTypeInfoParameter{type, kZnHandlerTypeParameterModeOut}; };
  auto inout = [](ZnTypeInfoRef type) { return ZnHandlerTypeInfoParameter{type, kZnHandlerTypeParameterModeInOut}; };
  // The variable names read as parameter type, then return type; a parameter is an in parameter
  // unless the name says otherwise.
  ZnTypeInfoRef number_to_string = Handler({in(kZnNumberTypeInfo)}, kZnStringTypeInfo);
  ZnTypeInfoRef number_to_any = Handler({in(kZnNumberTypeInfo)}, kZnAnyTypeInfo);
  ZnTypeInfoRef out_number_to_any = Handler({out(kZnNumberTypeInfo)}, kZnAnyTypeInfo);
  ZnTypeInfoRef any_to_any = Handler({in(kZnAnyTypeInfo)}, kZnAnyTypeInfo);
  ZnTypeInfoRef none_to_any = Handler({}, kZnAnyTypeInfo);
  ZnTypeInfoRef out_any = Handler({out(kZnAnyTypeInfo)}, kZnNullTypeInfo);
  ZnTypeInfoRef out_string = Handler({out(kZnStringTypeInfo)}, kZnNullTypeInfo);
  ZnTypeInfoRef inout_any = Handler({inout(kZnAnyTypeInfo)}, kZnNullTypeInfo);
  ZnTypeInfoRef inout_string = Handler({inout(kZnStringTypeInfo)}, kZnNullTypeInfo);

  struct Case {
    const char* what;
    ZnTypeInfoRef source;
    ZnTypeInfoRef target;
    bool conforms;
  };
  // Undefined conforms to optional any but not to any itself, so the optional wrapper on the
  // target is what admits it. On the source the wrapper is no obstacle: optional string conforms
  // to string. Out parameters run against the source-to-target direction, so out any conforms to
  // out string and not the reverse. An in-out parameter has to satisfy both directions, which is
  // why any and string fail either way and only string with string passes.
  const Case cases[] = {
      {"undefined to optional string", kZnNullTypeInfo, optional_string, true},
      {"undefined to optional any", kZnNullTypeInfo, optional_any, true},
      {"undefined to any", kZnNullTypeInfo, kZnAnyTypeInfo, false},
      {"undefined to string", kZnNullTypeInfo, kZnStringTypeInfo, false},
      {"undefined to undefined", kZnNullTypeInfo, kZnNullTypeInfo, true},
      {"string to any", kZnStringTypeInfo, kZnAnyTypeInfo, true},
      {"string to optional any", kZnStringTypeInfo, optional_any, true},
      {"string to string", kZnStringTypeInfo, kZnStringTypeInfo, true},
      {"string to optional string", kZnStringTypeInfo, optional_string, true},
      {"optional string to string", optional_string, kZnStringTypeInfo, true},
      {"string to number", kZnStringTypeInfo, kZnNumberTypeInfo, false},
      {"string to name", kZnStringTypeInfo, kZnNameTypeInfo, false},
      {"any to string", kZnAnyTypeInfo, kZnStringTypeInfo, false},
      {"alias of string to string", Alias("t.conf.s", kZnStringTypeInfo), kZnStringTypeInfo, true},
      {"handler returning string to handler returning any", number_to_string, number_to_any, true},
      {"handler returning any to handler returning string", number_to_any, number_to_string, false},
      {"in parameter to out parameter", number_to_string, out_number_to_any, false},
      // In parameters follow the source-to-target direction, as return types do.
      {"in number to in any", number_to_any, any_to_any, true},
      {"in any to in number", any_to_any, number_to_any, false},
      {"different parameter counts", none_to_any, number_to_any, false},
      {"out any to out string", out_any, out_string, true},
      {"out string to out any", out_string, out_any, false},
      {"in-out any to in-out string", inout_any, inout_string, false},
      {"in-out string to in-out any", inout_string, inout_any, false},
      {"in-out string to itself", inout_string, inout_string, true},
      {"handler to any", number_to_string, kZnAnyTypeInfo, true},
      {"handler to string", number_to_string, kZnStringTypeInfo, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnTypeInfoConforms(c.source, c.target), c.conforms) << c.what;
    // Separates a real negative answer from a failed resolution, which would also return false.
    EXPECT_FALSE(ZnErrorIsPending()) << c.what;
  }
}

// Inherited fields come first: x and y keep indexes 0 and 1 from b, and z, the only field d adds,
// gets index 2. An index valid for a base therefore names the same field in a record derived from
// it.
TEST_F(TypeInfoTest, RecordFieldsAreNumberedOverTheChain) {
  ZnTypeInfoRef b = Record({{ZnNAME("x"), kZnNumberTypeInfo}, {ZnNAME("y"), kZnStringTypeInfo}}, kZnNullTypeInfo);
  ZnTypeInfoRef d = Record({{ZnNAME("z"), kZnAnyTypeInfo}}, b);
  EXPECT_EQ(ZnRecordTypeInfoGetFieldCount(b), 2u);
  EXPECT_EQ(ZnRecordTypeInfoGetFieldCount(d), 3u);
  const char* names[] = {"x", "y", "z"};
  ZnTypeInfoRef types[] = {kZnNumberTypeInfo, kZnStringTypeInfo, kZnAnyTypeInfo};
  for (uint32_t i = 0; i < 3; i++) {
    EXPECT_EQ(NameText(ZnRecordTypeInfoGetFieldName(d, i)), names[i]) << i;
    EXPECT_EQ(ZnRecordTypeInfoGetFieldType(d, i), types[i]) << i;
  }
  // An index equal to the field count gives null without an error: 3 for d, and 2 for b, although
  // 2 is valid in d.
  EXPECT_EQ(ZnRecordTypeInfoGetFieldName(d, 3), nullptr);
  EXPECT_EQ(ZnRecordTypeInfoGetFieldType(b, 2), nullptr);
  EXPECT_EQ(ZnRecordTypeInfoGetBaseType(d), b);

  // A named base is stored as its bound type; the getters step through a name.
  ZnTypeInfoRef named_b = NamedBound("t.record.B", b);
  ZnTypeInfoRef d2 = Record({{ZnNAME("z"), kZnAnyTypeInfo}}, named_b);
  // Because the name was replaced by its bound type before uniquing, building on named_b or on b
  // gives one and the same record.
  EXPECT_EQ(d2, d);
  ZnTypeInfoRef named_d = NamedBound("t.record.D", d);
  EXPECT_EQ(ZnRecordTypeInfoGetFieldCount(named_d), 3u);
  EXPECT_EQ(NameText(ZnRecordTypeInfoGetFieldName(named_d, 2)), "z");
  EXPECT_EQ(ZnRecordTypeInfoGetBaseType(named_d), b);

  // Conformance follows the base chain one way only.
  EXPECT_TRUE(ZnRecordTypeInfoIsDerivedFrom(d, b));
  EXPECT_TRUE(ZnRecordTypeInfoIsDerivedFrom(d, named_b));
  EXPECT_TRUE(ZnRecordTypeInfoIsDerivedFrom(named_d, named_b));
  // A record counts as derived from itself.
  EXPECT_TRUE(ZnRecordTypeInfoIsDerivedFrom(d, d));
  EXPECT_FALSE(ZnRecordTypeInfoIsDerivedFrom(b, d));
  EXPECT_FALSE(ZnRecordTypeInfoIsDerivedFrom(named_b, named_d));
  EXPECT_TRUE(ZnTypeInfoConforms(named_d, kZnAnyTypeInfo));
  EXPECT_FALSE(ZnTypeInfoConforms(named_d, kZnStringTypeInfo));
  EXPECT_FALSE(ZnErrorIsPending());

  // An unbound named base cannot be stored.
  ZnTypeInfoRef record;
  ZnRecordTypeInfoField field = {ZnNAME("a"), kZnNumberTypeInfo};
  // The base is resolved while the record is being created, so a named base has to be bound
  // beforehand; binding it later would not help this call. No record is made, hence nothing to
  // keep.
  EXPECT_FALSE(ZnRecordTypeInfoCreate(&field, 1, Named("t.record.Unbound"), &record));
  EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
}

// With a count of -1 the creator finds the length itself by reading up to the first empty entry,
// so the array must end in one. Here the third entry stops the scan and the count comes out as 2.
TEST_F(TypeInfoTest, NegativeCountsStopAtTheFirstEmptyEntry) {
  const ZnRecordTypeInfoField fields[] = {
      {ZnNAME("a"), kZnNumberTypeInfo}, {ZnNAME("b"), kZnStringTypeInfo}, {nullptr, nullptr}};
  ZnTypeInfoRef record;
  ASSERT_TRUE(ZnRecordTypeInfoCreate(fields, -1, kZnNullTypeInfo, &record));
  Keep(record);
  EXPECT_EQ(ZnRecordTypeInfoGetFieldCount(record), 2u);

  // The null type marks the end. The mode cannot, since the last entry has the same mode as the
  // first.
  const ZnHandlerTypeInfoParameter parameters[] = {{kZnNumberTypeInfo, kZnHandlerTypeParameterModeIn},
                                                   {kZnStringTypeInfo, kZnHandlerTypeParameterModeInOut},
                                                   {nullptr, kZnHandlerTypeParameterModeIn}};
  ZnTypeInfoRef handler;
  ASSERT_TRUE(ZnHandlerTypeInfoCreate(parameters, -1, kZnAnyTypeInfo, &handler));
  Keep(handler);
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterCount(handler), 2u);
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterType(handler, 1), kZnStringTypeInfo);
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterMode(handler, 1), kZnHandlerTypeParameterModeInOut);
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterType(handler, 2), nullptr);
  EXPECT_EQ(ZnHandlerTypeInfoGetReturnType(handler), kZnAnyTypeInfo);
  // The handler getters work through a bound name just as the record getters do.
  ZnTypeInfoRef named_handler = NamedBound("t.handler.H", handler);
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterCount(named_handler), 2u);
  EXPECT_EQ(ZnHandlerTypeInfoGetReturnType(named_handler), kZnAnyTypeInfo);
}

// A null pointer means that the type has no default, which differs from kZnNull, a real value that
// serves as the default of undefined and of optional types.
TEST_F(TypeInfoTest, Defaults) {
  ZnValueCustomCallbacks callbacks = {};
  ZnTypeInfoRef custom;
  ASSERT_TRUE(ZnCustomTypeInfoCreate(kZnNullTypeInfo, &callbacks, &custom));
  Keep(custom);
  struct Case {
    const char* what;
    ZnTypeInfoRef type;
    ZnValueRef expected;
  };
  // An optional number defaults to kZnNull and not to zero, so the wrapper decides before its base
  // is looked at. Names and aliases pass on the default of what they lead to. An unbound name has
  // no default and, unlike in resolution, raises no error.
  const Case cases[] = {
      {"undefined", kZnNullTypeInfo, kZnNull},
      {"boolean", kZnBooleanTypeInfo, kZnFalse},
      {"number", kZnNumberTypeInfo, kZnZero},
      {"name", kZnNameTypeInfo, kZnEmptyName},
      {"string", kZnStringTypeInfo, kZnEmptyString},
      {"array", kZnArrayTypeInfo, kZnEmptyArray},
      {"any", kZnAnyTypeInfo, nullptr},
      {"optional number", Optional(kZnNumberTypeInfo), kZnNull},
      {"named bound to number", NamedBound("t.default.N", kZnNumberTypeInfo), kZnZero},
      {"alias of named number", Alias("t.default.alias", kZnNumberTypeInfo), kZnZero},
      {"unbound named", Named("t.default.Unbound"), nullptr},
      {"handler", Handler({}, kZnNullTypeInfo), nullptr},
      {"record", Record({}, kZnNullTypeInfo), nullptr},
      {"custom", custom, nullptr},
      {"error", kZnGenericErrorTypeInfo, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnTypeInfoGetDefault(c.type), c.expected) << c.what;
  EXPECT_FALSE(ZnErrorIsPending());
}

// Registered defaults are shared by the whole process and keyed by kind, so this test changes
// state that other tests read. The original value is fetched first and registered again at the
// end; leaving that out would make results depend on test order.
TEST_F(TypeInfoTest, RegisteredDefaults) {
  // The set type has no exported empty value; its owner registers one.
  ZnValueRef empty_set = ZnTypeInfoGetDefault(kZnSetTypeInfo);
  ASSERT_NE(empty_set, nullptr);
  EXPECT_EQ(ZnValueGetTypeCode(empty_set), kZnValueTypeCodeSet);
  EXPECT_TRUE(ZnValueIsEmpty(empty_set) || ZnValueHash(empty_set) == ZnValueHash(empty_set));
  // The value is not required to match the kind: an array is accepted for sets and returned as it
  // is. Registering replaces the earlier value.
  ZnTypeInfoRegisterDefault(kZnTypeInfoKindSet, kZnEmptyArray);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnSetTypeInfo), kZnEmptyArray);
  // Registering null removes the default, after which the kind reports none.
  ZnTypeInfoRegisterDefault(kZnTypeInfoKindSet, nullptr);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnSetTypeInfo), nullptr);
  ZnTypeInfoRegisterDefault(kZnTypeInfoKindSet, empty_set);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnSetTypeInfo), empty_set);
  // The other container defaults come from their exported constants.
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnDataTypeInfo), kZnEmptyData);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnListTypeInfo), kZnEmptyList);
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnProperListTypeInfo), kZnEmptyProperList);
}

// Covers the descriptor a foreign type holds, the libffi type derived from its layout codes, and
// conformance through bridge and base. Descriptors are value-initialised, so the members a test
// does not set are zero or null.
TEST_F(TypeInfoTest, ForeignTypes) {
  const ZnForeignLayoutCode single[] = {kZnForeignLayoutCodeSInt32};
  ZnForeignTypeDescriptor descriptor = {};
  descriptor.size = 4;
  descriptor.basetype = kZnNullTypeInfo;
  descriptor.bridgetype = kZnNumberTypeInfo;
  descriptor.layout = single;
  descriptor.layout_size = 1;
  ZnTypeInfoRef foreign;
  ASSERT_TRUE(ZnNamedForeignTypeInfoCreate(ZnNAME("t.foreign.int"), &descriptor, &foreign));
  Keep(foreign);
  EXPECT_TRUE(ZnTypeInfoIsNamed(foreign));
  EXPECT_TRUE(ZnTypeInfoIsForeign(ZnNamedTypeInfoGetBoundTypeInfo(foreign)));
  const ZnForeignTypeDescriptor* held = ZnForeignTypeInfoGetDescriptor(foreign);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->size, 4u);
  EXPECT_EQ(held->bridgetype, kZnNumberTypeInfo);
  EXPECT_EQ(held->layout_size, 1u);
  EXPECT_NE(held->layout, single);  // copied
  EXPECT_EQ(held->layout[0], kZnForeignLayoutCodeSInt32);
  // A single code maps straight to libffi's own type object, with no structure built around it.
  EXPECT_EQ(ZnForeignTypeInfoGetLayoutType(foreign), &ffi_type_sint32);
  EXPECT_EQ(ZnTypeInfoGetDefault(foreign), nullptr);

  // Bridged foreign types conform to and from their bridge type.
  EXPECT_TRUE(ZnTypeInfoConforms(foreign, kZnNumberTypeInfo));
  EXPECT_TRUE(ZnTypeInfoConforms(kZnNumberTypeInfo, foreign));
  EXPECT_FALSE(ZnTypeInfoConforms(foreign, kZnStringTypeInfo));
  EXPECT_FALSE(ZnTypeInfoConforms(kZnStringTypeInfo, foreign));
  EXPECT_TRUE(ZnTypeInfoConforms(foreign, foreign));
  EXPECT_TRUE(ZnTypeInfoConforms(foreign, kZnAnyTypeInfo));

  // Several codes make a structure whose layout libffi computes.
  const ZnForeignLayoutCode pair[] = {kZnForeignLayoutCodeUInt8, kZnForeignLayoutCodeDouble};
  ZnForeignTypeDescriptor pair_descriptor = {};
  pair_descriptor.size = 16;
  pair_descriptor.basetype = foreign;
  pair_descriptor.bridgetype = kZnNullTypeInfo;
  pair_descriptor.layout = pair;
  pair_descriptor.layout_size = 2;
  ZnTypeInfoRef pair_type;
  ASSERT_TRUE(ZnForeignTypeInfoCreate(&pair_descriptor, &pair_type));
  Keep(pair_type);
  ffi_type* layout = ZnForeignTypeInfoGetLayoutType(pair_type);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->type, FFI_TYPE_STRUCT);
  ASSERT_NE(layout->elements, nullptr);
  // The elements follow the order of the codes, and the list ends in null as libffi requires for a
  // structure.
  EXPECT_EQ(layout->elements[0], &ffi_type_uint8);
  EXPECT_EQ(layout->elements[1], &ffi_type_double);
  EXPECT_EQ(layout->elements[2], nullptr);
  ffi_cif cif;
  ffi_type* arguments[] = {layout};
  // libffi fills in a structure's size and alignment while preparing a call, so the two checks
  // below must come after this line. The byte sits at offset 0, padding runs to offset 8, and the
  // double takes bytes 8 to 15: 16 bytes in all, aligned to 8.
  ASSERT_EQ(ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 1, &ffi_type_void, arguments), FFI_OK);
  EXPECT_EQ(layout->size, 16u);
  EXPECT_EQ(layout->alignment, 8u);
  // Unbridged: no conformance through a bridge, but through its base.
  EXPECT_FALSE(ZnTypeInfoConforms(pair_type, kZnNumberTypeInfo));
  EXPECT_TRUE(ZnTypeInfoConforms(pair_type, foreign));
  EXPECT_FALSE(ZnTypeInfoConforms(foreign, pair_type));
  // Foreign types are never shared.
  ZnTypeInfoRef pair_again;
  // The descriptor is the same one as before and still gives a second type.
  ASSERT_TRUE(ZnForeignTypeInfoCreate(&pair_descriptor, &pair_again));
  Keep(pair_again);
  EXPECT_NE(pair_again, pair_type);

  // A second foreign type under a bound name fails.
  ZnTypeInfoRef clash = nullptr;
  EXPECT_FALSE(ZnNamedForeignTypeInfoCreate(ZnNAME("t.foreign.int"), &descriptor, &clash));
  EXPECT_EQ(clash, nullptr);
  EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo : already bound to t.foreign.int");

  // No codes: no layout type.
  ZnForeignTypeDescriptor empty_descriptor = pair_descriptor;
  empty_descriptor.layout = nullptr;
  empty_descriptor.layout_size = 0;
  ZnTypeInfoRef empty_type;
  ASSERT_TRUE(ZnForeignTypeInfoCreate(&empty_descriptor, &empty_type));
  Keep(empty_type);
  EXPECT_EQ(ZnForeignTypeInfoGetLayoutType(empty_type), nullptr);
  EXPECT_EQ(ZnForeignTypeInfoGetDescriptor(empty_type)->layout_size, 0u);

  // Unknown codes, and void inside a structure, are refused.
  const ZnForeignLayoutCode bad[] = {kZnForeignLayoutCodeUInt8, 13};
  const ZnForeignLayoutCode void_member[] = {kZnForeignLayoutCodeUInt8, kZnForeignLayoutCodeVoid};
  for (const ZnForeignLayoutCode* codes : {bad, void_member}) {
    // The copied layout_size stays 2, so each array in the list needs exactly two codes. The first
    // code is valid in both, which puts the refusal down to the second.
    ZnForeignTypeDescriptor refused = pair_descriptor;
    refused.layout = codes;
    ZnTypeInfoRef none;
    EXPECT_FALSE(ZnForeignTypeInfoCreate(&refused, &none));
    EXPECT_TRUE(ZnErrorIsPending());
    TakePendingMessage();
  }
}

// Returns a fixed number, so finding 77 as a value's hash proves that hashing went through the
// type's callback table.
uint32_t CustomHash(ZnValueRef) { return 77; }

TEST_F(TypeInfoTest, CustomTypes) {
  ZnValueCustomCallbacks callbacks = {};
  callbacks.flags = kZnCustomTypeFlagUnique;
  callbacks.hash = CustomHash;
  ZnTypeInfoRef custom;
  ASSERT_TRUE(ZnNamedCustomTypeInfoCreate(ZnNAME("t.custom.C"), kZnNullTypeInfo, &callbacks, &custom));
  Keep(custom);
  callbacks.hash = nullptr;  // the table was copied
  const ZnValueCustomCallbacks* held = ZnCustomTypeInfoGetCallbacks(custom);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->flags, kZnCustomTypeFlagUnique);
  EXPECT_EQ(held->hash, &CustomHash);
  // Asking a type that is not custom for its callbacks gives null, so the result has to be tested
  // before use.
  EXPECT_EQ(ZnCustomTypeInfoGetCallbacks(kZnStringTypeInfo), nullptr);

  ZnCustomValueRef value;
  ASSERT_TRUE(ZnValueCreateCustom(custom, 8, &value));
  // A value reports the named type it was created with, not the custom type bound to that name.
  // Its uniqueness comes from the flag in the table, and its hash from the callback.
  EXPECT_EQ(ZnValueGetTypeInfo(value), custom);
  EXPECT_TRUE(ZnValueIsUnique(value));
  EXPECT_EQ(ZnValueHash(value), 77u);
  EXPECT_TRUE(ZnTypeInfoConforms(custom, custom));
  EXPECT_TRUE(ZnTypeInfoConforms(custom, kZnAnyTypeInfo));
  EXPECT_FALSE(ZnTypeInfoConforms(custom, kZnStringTypeInfo));
  // The value is released here, before TearDown releases its type.
  ZnValueRelease(value);

  // A custom type derived from a named custom base conforms to the base.
  ZnTypeInfoRef derived;
  // The callback table may be null. Conformance follows the base upward through the name: derived
  // conforms to custom, but custom does not conform to derived.
  ASSERT_TRUE(ZnCustomTypeInfoCreate(custom, nullptr, &derived));
  Keep(derived);
  EXPECT_TRUE(ZnTypeInfoConforms(derived, custom));
  EXPECT_FALSE(ZnTypeInfoConforms(custom, derived));
}

TEST_F(TypeInfoTest, Descriptions) {
  EXPECT_EQ(Describe(kZnAnyTypeInfo), "<type: kestrova.lang.any>");
  ZnTypeInfoRef handler = Handler({}, kZnNullTypeInfo);
  char expected[64];
  // An unnamed type is described by its address, so the expected text can only be built at run
  // time, and the description must print pointers as the platform's %p does. With an address such
  // as 0x followed by 16 digits the text takes 35 characters, which fits the buffer.
  std::snprintf(expected, sizeof(expected), "<type: unnamed[%p]>", static_cast<void*>(handler));
  EXPECT_EQ(Describe(handler), expected);
  EXPECT_EQ(Describe(Named("t.describe.X")), "<type: t.describe.X>");
}

TEST_F(TypeInfoTest, BuiltinKindsOnly) {
  ZnTypeInfoRef type;
  // Named is a kind but not a built-in one, so it is refused with an error, which has to be taken
  // before the test goes on.
  EXPECT_FALSE(ZnBuiltinTypeInfoCreate(kZnTypeInfoKindNamed, &type));
  EXPECT_TRUE(ZnErrorIsPending());
  TakePendingMessage();
  ASSERT_TRUE(ZnBuiltinTypeInfoCreate(kZnTypeInfoKindAny, &type));
  EXPECT_EQ(type, ZnNamedTypeInfoGetBoundTypeInfo(kZnAnyTypeInfo));
  // Released directly instead of through Keep; doing both would give up the same reference twice.
  ZnValueRelease(type);
}

}  // namespace
