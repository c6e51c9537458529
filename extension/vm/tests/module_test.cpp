// Module files, start-up and the loaded modules: the embedded modules, the
// golden start of the date module, reading failures, making usable with
// its errors, instances and the interface text.
#include <gtest/gtest.h>

#include <cstring>

#include "module/module_record.h"
#include "vm_test_support.h"

namespace {

// The search compares names with case, unlike ZnScriptModuleFind, and takes the first match. The
// text is built from the table's length and not up to a NUL, because module bytes contain zeros.
// An unknown name gives an empty string, which the callers notice: the date test by its size
// check, the widget test because nothing can be found in an empty string.
std::string EmbeddedBytes(const char* name) {
  uint32_t count = 0;
  const ZnScriptEmbeddedModule* table = ZnScriptGetEmbeddedModules(&count);
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(table[i].name, name) == 0)
      return std::string(reinterpret_cast<const char*>(table[i].data), table[i].length);
  return std::string();
}

// The values are ints so that a list can mix characters, counts and bytes above 0x7F without a
// narrowing error. Zero bytes survive, since std::string carries its own length.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

// Gives a name as the module bytes hold it: its length, then its characters without a NUL.
// "test.empty" becomes the byte 10 and ten characters. One length byte is enough for the short
// names used here, but a varint needs a second byte from 128 on, so longer names would not match.
std::string Counted(const char* text) { return std::string(1, static_cast<char>(std::strlen(text))) + text; }

}  // namespace

using ModuleFile = VmModules;

// Compares a prefix, not the whole module, so a change further on in the date module does not fail
// here, while a change in the header, the dependencies or the first definitions does.
TEST_F(ModuleFile, TheDateModuleStartsAsItsGoldenBytes) {
  // The first four bytes are the same 'K', 'T', 1, 0 that the reading tests below need for an
  // accepted header. The module's own name follows with its length, 17. The 0x02 after it stands
  // before two dependency names, each followed by a zero byte.
  std::string expected = Bytes({0x4B, 0x54, 0x01, 0x00, 0x00}) + Counted("com.kestrova.date") + Bytes({0x02}) +
                         Counted("com.kestrova.foreign") + Bytes({0x00}) + Counted("__builtin__") +
                         Bytes({0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x09, 0x05, 0x01, 0x01, 0x01, 0x00, 0x01}) +
                         Counted("rDateTime") + Bytes({0x00, 0x01, 0x05, 0x01, 0x01, 0x03, 0x00, 0x01}) +
                         Counted("rSeconds") + Bytes({0x06}) + Counted("ZnDateExecGetLocalDate") + Bytes({0x03});
  std::string actual = EmbeddedBytes("com.kestrova.date");
  // Stops on a module that is missing or too short, so that the comparison below does not print a
  // long and misleading difference.
  ASSERT_GE(actual.size(), expected.size());
  EXPECT_EQ(actual.substr(0, expected.size()), expected);
}

// Two steps are checked for the table's modules: that they can be found by name, then that they
// can be made usable. The skips sit between the steps, so the four modules that need the engine
// are still checked as loaded.
TEST_F(ModuleFile, EveryEmbeddedModuleIsLoadedAndBecomesUsable) {
  uint32_t count = 0;
  const ZnScriptEmbeddedModule* table = ZnScriptGetEmbeddedModules(&count);
  // The number is fixed on purpose of the check: a module added to or dropped from the embedded
  // table needs a change here too.
  EXPECT_EQ(count, 26u);
  for (uint32_t i = 0; i < count; ++i) {
    ZnScriptModuleRef module = nullptr;
    // Nothing in the test loads a module, so a successful find shows that the fixture's start-up
    // has already loaded the table.
    ASSERT_TRUE(ZnScriptModuleFind(ZnNAME(table[i].name), &module)) << table[i].name;
    // The canvas, engine and widget modules' types come from the engine,
    // which is not here; the browser binding module uses the engine module.
    if (std::strcmp(table[i].name, "com.kestrova.engine") == 0) continue;
    if (std::strcmp(table[i].name, "com.kestrova.widget") == 0) continue;
    if (std::strcmp(table[i].name, "com.kestrova.extensions.libbrowser") == 0) continue;
    if (std::strcmp(table[i].name, "com.kestrova.canvas") == 0) continue;
    // gtest evaluates what is streamed only when the expectation fails, so the error message is
    // taken just in that case.
    EXPECT_TRUE(ZnScriptModuleMakeUsable(module)) << table[i].name << ": " << TakeErrorMessage();
  }
  ZnScriptModuleRef builtin = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("__builtin__"), &builtin));
  EXPECT_TRUE(ZnScriptModuleMakeUsable(builtin)) << TakeErrorMessage();
  // Names compare without regard to case.
  EXPECT_TRUE(ZnScriptModuleFind(ZnNAME("COM.KESTROVA.MATH"), &builtin));
}

// Counts the definitions by kind straight from the loaded record. The module is not made usable
// first, which the engine's types would prevent here; loading alone is enough to fill the
// definitions.
TEST_F(ModuleFile, TheEngineModuleHoldsItsDefinitions) {
  ZnScriptModuleRef module = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.engine"), &module));
  uint32_t foreign = 0, syntax = 0, types = 0, imports = 0;
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    switch (module->definitions[i]->kind) {
      case kZnScriptDefinitionKindForeignHandler: ++foreign; break;
      case kZnScriptDefinitionKindSyntax: ++syntax; break;
      case kZnScriptDefinitionKindType: ++types; break;
      case kZnScriptDefinitionKindExternal: ++imports; break;
      // Other kinds are not counted but still show: 20 + 12 + 3 + 6 is 41, the full definition
      // count, so a single definition of another kind would break one of the expectations.
      default: break;
    }
  }
  EXPECT_EQ(module->definition_count, 41u);
  EXPECT_EQ(foreign, 20u);
  EXPECT_EQ(syntax, 12u);
  EXPECT_EQ(types, 3u);
  EXPECT_EQ(imports, 6u);
}

// The widget module: 70 foreign handlers, 44 syntax definitions, the
// widget type and 21 imports, with its dependencies in order.
TEST_F(ModuleFile, TheWidgetModuleHoldsItsDefinitions) {
  // The same count by kind as for the engine module, again on a module that is loaded but not made
  // usable. The four numbers add up to the total: 70 + 44 + 1 + 21 is 136.
  ZnScriptModuleRef module = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.widget"), &module));
  uint32_t foreign = 0, syntax = 0, types = 0, imports = 0;
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    switch (module->definitions[i]->kind) {
      case kZnScriptDefinitionKindForeignHandler: ++foreign; break;
      case kZnScriptDefinitionKindSyntax: ++syntax; break;
      case kZnScriptDefinitionKindType: ++types; break;
      case kZnScriptDefinitionKindExternal: ++imports; break;
      default: break;
    }
  }
  EXPECT_EQ(module->definition_count, 136u);
  EXPECT_EQ(foreign, 70u);
  EXPECT_EQ(syntax, 44u);
  EXPECT_EQ(types, 1u);
  EXPECT_EQ(imports, 21u);
  const std::string bytes = EmbeddedBytes("com.kestrova.widget");
  // Builds the stretch from the module's own name through its dependency names. The 0x04 is
  // followed by four names, and their order is part of the match. The zero byte stands between one
  // dependency and the next; what comes after the last name is left open.
  const std::string dependencies = Counted("com.kestrova.widget") + Bytes({0x04}) + Counted("com.kestrova.foreign") +
                                   Bytes({0x00}) + Counted("__builtin__") + Bytes({0x00}) +
                                   Counted("com.kestrova.engine") + Bytes({0x00}) + Counted("com.kestrova.canvas");
  EXPECT_NE(bytes.find(dependencies), std::string::npos);
}

// The canvas module: its 15 types, 258 foreign handlers and 166 syntax
// definitions, and no bytecode handler.
TEST_F(ModuleFile, TheCanvasModuleHoldsItsDefinitions) {
  ZnScriptModuleRef module = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.canvas"), &module));
  // Handlers with bytecode get their own counter, unlike in the two tests above, so that their
  // absence is stated directly and not just implied by the sum.
  uint32_t foreign = 0, syntax = 0, types = 0, imports = 0, handlers = 0;
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    switch (module->definitions[i]->kind) {
      case kZnScriptDefinitionKindForeignHandler: ++foreign; break;
      case kZnScriptDefinitionKindSyntax: ++syntax; break;
      case kZnScriptDefinitionKindType: ++types; break;
      case kZnScriptDefinitionKindExternal: ++imports; break;
      case kZnScriptDefinitionKindHandler: ++handlers; break;
      default: break;
    }
  }
  EXPECT_EQ(foreign, 258u);
  EXPECT_EQ(syntax, 166u);
  EXPECT_EQ(types, 15u);
  EXPECT_EQ(imports, 12u);
  EXPECT_EQ(handlers, 0u);
  // The total closes the gap left by the default case: 258 + 166 + 15 + 12 is 451, so no
  // definition of an uncounted kind is present.
  EXPECT_EQ(module->definition_count, 451u);
}

// Each row breaks the input at a later point than a plain wrong start: first the two leading
// letters, then either of the two version bytes, and last a header that is accepted but followed
// by a name of length 4 with no characters left.
TEST_F(ModuleFile, ReadingFailuresSayWhy) {
  struct Row {
    std::string bytes;
    const char* message;
  };
  const Row rows[] = {
      {"XT\x01", "not a module"},
      {Bytes({'K', 'T', 2, 0}), "module format not supported"},
      {Bytes({'K', 'T', 1, 1}), "module format not supported"},
      {Bytes({'K', 'T', 1, 0, 0, 4}), "error reading module"},
  };
  for (const Row& row : rows) {
    // A failed load returns null and leaves an error. Taking the message in each round also clears
    // it, so a row cannot pass on the message of the row before.
    EXPECT_EQ(LoadBytes(row.bytes), nullptr);
    EXPECT_EQ(TakeErrorMessage(), row.message);
  }
  // The smallest valid module: no dependencies, types or definitions; bytes
  // after the record are not read.
  std::string empty = Bytes({'K', 'T', 1, 0, 0}) + Counted("test.empty") + Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ZnScriptModuleRef module = LoadBytes(empty + "trailing");
  ASSERT_NE(module, nullptr) << TakeErrorMessage();
  EXPECT_TRUE(ZnScriptModuleMakeUsable(module));
  // The first load with the trailing bytes is still held in module, so the same name is refused
  // although these bytes are valid. The release has to come after this check.
  EXPECT_EQ(LoadBytes(empty), nullptr);
  EXPECT_EQ(TakeErrorMessage(), "module already loaded");
  ZnScriptModuleRelease(module);
}

// Both modules load, test.a even before test.b exists, because dependencies are looked up when a
// module is made usable. The walk then goes from test.a to test.b and back to test.a. As both
// sides only re-export f, there is no real definition of it anywhere.
TEST_F(ModuleFile, CyclicDependenciesFailAndStayNotUsable) {
  ZnScriptModuleRef a = LoadText("module test.a\nuse test.b\nimport handler f from test.b\nexport f\n");
  ZnScriptModuleRef b = LoadText("module test.b\nuse test.a\nimport handler f from test.a\nexport f\n");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(ZnScriptModuleMakeUsable(a));
  EXPECT_EQ(TakeErrorMessage(), "cyclic module dependency");
  EXPECT_FALSE(ZnScriptModuleIsUsable(a));
  EXPECT_FALSE(ZnScriptModuleIsUsable(b));
  // Starting from the other side must fail in the same way, which shows that the first failure
  // left no module in a half-finished state that would pass for usable.
  EXPECT_FALSE(ZnScriptModuleMakeUsable(b));
  EXPECT_EQ(TakeErrorMessage(), "cyclic module dependency");
}

// The texts load without complaint and the mistakes come out when each module is made usable. The
// messages begin with the importing module, followed by the reason, and for a definition they give
// the full name of what was asked for.
TEST_F(ModuleFile, ImportsCheckTheKindTheyExpect) {
  LoadText(TestModule("test.provider", "constant Limit is 5\n"
                                       "foreign handler Sine(in pX as Number, out rY as Number) returns nothing binds "
                                       "\"ZnMathEvalSinNumber\"\n"));
  // Limit exists in the provider but as a constant, so the import finds the name and then fails on
  // the kind. The message names both the expected and the actual kind.
  ZnScriptModuleRef wrong = LoadText("module test.wrong\nuse test.provider\nimport variable Limit from test.provider\n");
  ASSERT_NE(wrong, nullptr);
  EXPECT_FALSE(ZnScriptModuleMakeUsable(wrong));
  EXPECT_EQ(TakeErrorMessage(), "test.wrong not usable - test.provider.Limit expected to be variable, but is constant");
  // A handler import accepts a foreign handler.
  ZnScriptModuleRef right = LoadText("module test.right\nuse test.provider\nimport handler Sine from test.provider\n");
  EXPECT_TRUE(ZnScriptModuleMakeUsable(right)) << TakeErrorMessage();
  ZnScriptModuleRef missing = LoadText("module test.missing\nuse test.nowhere\n");
  EXPECT_FALSE(ZnScriptModuleMakeUsable(missing));
  EXPECT_EQ(TakeErrorMessage(), "test.missing not usable - dependent module not found test.nowhere");
  // Here the dependency is found and the definition is not, which is reported apart from a missing
  // module as in the case before.
  ZnScriptModuleRef unknown = LoadText("module test.unknown\nuse test.provider\nimport handler Cosine from test.provider\n");
  EXPECT_FALSE(ZnScriptModuleMakeUsable(unknown));
  EXPECT_EQ(TakeErrorMessage(), "test.unknown not usable - test.provider.Cosine not found");
  // The name exit is a C library function. It must be refused without being called, since a call
  // would end the test process.
  ZnScriptModuleRef foreign = LoadText("module test.foreigntype\nforeign type Nowhere binds \"exit\"\n");
  EXPECT_FALSE(ZnScriptModuleMakeUsable(foreign));
  EXPECT_EQ(TakeErrorMessage(), "test.foreigntype not usable - unable to resolve foreign type 'exit'");
  // A foreign type is made by calling what it binds to: only an exported
  // type description getter is called, never another export (one that
  // takes arguments, or a type info exported as data).
  for (const char* binding : {"ZnStringUnmapIndices", "ZnValueGetTypeInfo", "ZnNamedTypeInfoGetBoundTypeInfo",
                              "kZnAnyTypeInfo", "ZnAliasTypeInfoCreate"}) {
    // The length of the binding makes the module name unique: the five lengths are 20, 18, 31, 14
    // and 21. A new binding with one of these lengths would be refused as a module already loaded,
    // and LoadText would not give the module under test.
    const std::string name = std::string("test.wrongtype") + std::to_string(std::strlen(binding));
    std::string text = "module " + name + "\nforeign type Wrong binds \"" + binding + "\"\n";
    ZnScriptModuleRef wrong = LoadText(text.c_str());
    EXPECT_FALSE(ZnScriptModuleMakeUsable(wrong)) << binding;
    EXPECT_EQ(TakeErrorMessage(), name + " not usable - unable to resolve foreign type '" + binding + "'");
  }
  ZnScriptModuleRef right_type = LoadText("module test.foreigntype3\nforeign type Whole binds \"ZnForeignIntTypeInfo\"\n");
  EXPECT_TRUE(ZnScriptModuleMakeUsable(right_type)) << TakeErrorMessage();
}

// An exported type carries its module and name, here m.Color, while the private Shade keeps an
// alias with an empty name. The types are reached through the variables that use them.
TEST_F(ModuleFile, TypesOfDefinitionsAreNamedAfterTheirExports) {
  ZnScriptInstanceRef instance =
      Instance(TestModule("m", "type Color is Number\nprivate type Shade is Number\nvariable gColor as Color\n"
                               "variable gShade as Shade\n"));
  ASSERT_NE(instance, nullptr);
  ZnScriptModuleRef module = ZnScriptInstanceGetModule(instance);
  ZnTypeInfoRef color = nullptr, shade = nullptr;
  // Relies on the order of the definitions: the first variable, gColor, fills color and the next
  // one, gShade, fills shade. A third variable in the text would overwrite shade.
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    if (module->definitions[i]->kind != kZnScriptDefinitionKindVariable) continue;
    // The definition holds an index and not a type, so it has meaning only together with the
    // module it came from.
    uint32_t type = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(module->definitions[i])->type;
    (color == nullptr ? color : shade) = ZnScriptModuleTypeInfoAt(module, type);
  }
  ASSERT_NE(color, nullptr);
  ASSERT_NE(shade, nullptr);
  EXPECT_TRUE(ZnTypeInfoIsNamed(color) || ZnTypeInfoIsAlias(color));
  ZnNameRef name = ZnTypeInfoIsNamed(color) ? ZnNamedTypeInfoGetName(color) : ZnAliasTypeInfoGetName(color);
  EXPECT_EQ(Utf8Text(ZnNameGetString(name)), "m.Color");
  ASSERT_TRUE(ZnTypeInfoIsAlias(shade));
  EXPECT_TRUE(ZnNameIsEmpty(ZnAliasTypeInfoGetName(shade)));
}

TEST_F(ModuleFile, LibrariesShareOneInstanceAndWidgetsDoNot) {
  std::string library = TestModule("test.shared", "variable gValue as optional any\nproperty Value get gValue set gValue\n");
  ZnScriptInstanceRef first = Instance(library);
  ASSERT_NE(first, nullptr);
  ZnScriptInstanceRef second = nullptr;
  // Creating an instance of a library again returns the one that exists. It still hands out a
  // reference of its own, which is why second is released although it is the same pointer as
  // first.
  ASSERT_TRUE(ZnScriptInstanceCreate(ZnScriptInstanceGetModule(first), &second));
  EXPECT_EQ(first, second);
  ZnScriptInstanceRelease(second);

  ZnScriptModuleRef widget = LoadText(
      TestModule("test.widget", "variable gValue as optional any\nproperty Value get gValue set gValue\n", "widget"));
  ASSERT_TRUE(ZnScriptModuleMakeUsable(widget));
  ZnScriptInstanceRef one = nullptr, two = nullptr;
  ASSERT_TRUE(ZnScriptInstanceCreate(widget, &one));
  ASSERT_TRUE(ZnScriptInstanceCreate(widget, &two));
  EXPECT_NE(one, two);
  // Different pointers alone would not prove separate variables, so one instance is changed and
  // the other is read. It must still give the null that the optional variable starts with.
  ASSERT_TRUE(ZnScriptInstanceSetProperty(one, ZnNAME("Value"), kZnTrue));
  Held value;
  ASSERT_TRUE(ZnScriptInstanceGetProperty(two, ZnNAME("Value"), value.out()));
  EXPECT_EQ(value.get(), kZnNull);
  ZnScriptInstanceRelease(one);
  ZnScriptInstanceRelease(two);
  // A module that depends on a widget is not usable.
  ZnScriptModuleRef user = LoadText("module test.user\nuse test.widget\n");
  EXPECT_FALSE(ZnScriptModuleMakeUsable(user));
  EXPECT_EQ(TakeErrorMessage(), "test.user not usable - depends on widget module test.widget");
}

TEST_F(ModuleFile, QueriesAndTheInterfaceText) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.api", "variable gLimit as Number\nproperty Limit get gLimit\n"
                  "event Changed(in pValue as Number) returns nothing\n"
                  "handler Twice(in pValue as Number, out rValue as Number) returns nothing\n  assign rValue pValue\n"
                  "  return\nend handler\n"
                  "unsafe handler Danger() returns optional String\n  return\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  ZnScriptModuleRef module = ZnScriptInstanceGetModule(instance);
  // Lists the two handlers, Twice and Danger; the property and the event are not in it and have
  // queries of their own.
  Held handlers;
  ASSERT_TRUE(ZnScriptModuleListHandlerNames(module, handlers.out()));
  ASSERT_EQ(ZnProperListGetLength(handlers.get()), 2u);
  EXPECT_EQ(Utf8Text(ZnNameGetString(ZnProperListFetchElementAtIndex(handlers.get(), 0))), "Twice");
  // The two start values are opposites of what is expected: getter starts as null and must be set,
  // setter starts as a type and must be cleared. Thus the query has to write both, and a property
  // without a setter gives null. The query for "limit" also shows that case is ignored.
  ZnTypeInfoRef getter = nullptr, setter = kZnNullTypeInfo;
  ASSERT_TRUE(ZnScriptModuleQueryProperty(module, ZnNAME("limit"), &getter, &setter));
  EXPECT_NE(getter, nullptr);
  EXPECT_EQ(setter, nullptr);
  ZnTypeInfoRef signature = nullptr;
  ASSERT_TRUE(ZnScriptModuleQueryHandler(module, ZnNAME("TWICE"), &signature));
  EXPECT_EQ(ZnHandlerTypeInfoGetParameterCount(signature), 2u);
  EXPECT_TRUE(ZnScriptModuleQueryEvent(module, ZnNAME("Changed"), &signature));

  ZnStreamRef stream;
  ASSERT_TRUE(ZnMemoryOutputStreamCreate(&stream));
  ASSERT_TRUE(ZnScriptModuleWriteInterface(module, stream));
  void* bytes = nullptr;
  uint32_t length = 0;
  // Finishing hands the buffer to the caller, who frees it with std::free. The text is built from
  // the length, as no NUL is promised, and before the buffer is freed.
  ASSERT_TRUE(ZnMemoryOutputStreamFinish(stream, &bytes, &length));
  ZnValueRelease(stream);
  std::string text(static_cast<char*>(bytes), length);
  std::free(bytes);
  // The use line comes from what TestModule puts around the body, not from the text above. Of the
  // body, the variable and the two handler signatures are written, without the handlers'
  // statements.
  EXPECT_EQ(text,
            "import module test.api\n"
            "  use com.kestrova.foreign\n"
            "  variable gLimit as Number\n"
            "  handler Twice(in pValue as Number, out rValue as Number) returns nothing\n"
            "  unsafe handler Danger() returns optional String\n"
            "end module\n");
}
