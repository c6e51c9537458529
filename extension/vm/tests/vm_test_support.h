// Helpers of the virtual machine's tests: owned values, module bytes made
// by the assembler, the machine started with its standard modules.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "kmod/assembler.h"
#include "test_values.h"
#include "vm/bytecode.h"
#include "vm/interpreter.h"
#include "vm/module.h"
#include "vm/vm_startup.h"
#include "vm/standard_modules.h"

// The pending error's message ("" when none is pending); the error is taken.
inline std::string TakeErrorMessage() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return std::string();
  char* text = nullptr;
  std::string message;
  if (ZnStringConvertToUTF8String(ZnErrorGetMessage(error), &text)) message = text;
  ZnMemoryDeallocate(text);
  ZnValueRelease(error);
  return message;
}

// Assembles a module text; fails the test on an assembler error.
inline std::string Assemble(const std::string& text) {
  std::string module, error;
  EXPECT_TRUE(ZnKmodAssemble(text, "test.kmod", &module, &error)) << error;
  return module;
}

// Loads module bytes into the machine (one reference, the caller's).
inline ZnScriptModuleRef LoadBytes(const std::string& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  ZnScriptModuleRef module = nullptr;
  bool loaded = ZnScriptCreateModuleFromData(data, &module);
  ZnValueRelease(data);
  return loaded ? module : nullptr;
}

// The machine with its standard and embedded modules, for one test.
class VmFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnScriptModulesInitialize()) << TakeErrorMessage();
    ASSERT_TRUE(ZnScriptInitialize()) << TakeErrorMessage();
  }
  void TearDown() override {
    ZnScriptFinalize();
    ZnScriptModulesFinalize();
  }
};

// The machine with modules made by the tests: each text is assembled,
// loaded and made usable, its instance made; all go at the end.
class VmModules : public VmFixture {
 protected:
  void TearDown() override {
    for (ZnScriptInstanceRef instance : instances_) ZnScriptInstanceRelease(instance);
    for (ZnScriptModuleRef module : modules_) ZnScriptModuleRelease(module);
    instances_.clear();
    modules_.clear();
    VmFixture::TearDown();
  }
  // Loaded (not made usable); null when loading failed (the error is left).
  ZnScriptModuleRef LoadText(const std::string& text) {
    ZnScriptModuleRef module = LoadBytes(Assemble(text));
    if (module != nullptr) modules_.push_back(module);
    return module;
  }
  // Loaded, usable and instantiated; null with a test failure otherwise.
  ZnScriptInstanceRef Instance(const std::string& text) {
    ZnScriptModuleRef module = LoadText(text);
    if (module == nullptr) {
      ADD_FAILURE() << "load: " << TakeErrorMessage();
      return nullptr;
    }
    if (!ZnScriptModuleMakeUsable(module)) {
      ADD_FAILURE() << "make usable: " << TakeErrorMessage();
      return nullptr;
    }
    ZnScriptInstanceRef instance = nullptr;
    if (!ZnScriptInstanceCreate(module, &instance)) {
      ADD_FAILURE() << "instance: " << TakeErrorMessage();
      return nullptr;
    }
    instances_.push_back(instance);
    return instance;
  }
  // Calls the handler with the arguments; the result (owned) or null with
  // the error's message in *r_error.
  ZnValueRef Call(ZnScriptInstanceRef instance, const char* handler, std::initializer_list<ZnValueRef> arguments,
                  std::string* r_error = nullptr) {
    std::vector<ZnValueRef> values;
    for (ZnValueRef argument : arguments) values.push_back(argument != nullptr ? ZnValueRetain(argument) : nullptr);
    ZnValueRef result = nullptr;
    bool called = ZnScriptInstanceCallHandler(instance, ZnNAME(handler), values.data(),
                                              static_cast<uint32_t>(values.size()), &result);
    for (ZnValueRef value : values) ZnValueRelease(value);
    std::string message = called ? std::string() : TakeErrorMessage();
    if (r_error != nullptr) *r_error = message;
    if (!called && r_error == nullptr) ADD_FAILURE() << handler << ": " << message;
    return called ? result : nullptr;
  }

  std::vector<ZnScriptModuleRef> modules_;
  std::vector<ZnScriptInstanceRef> instances_;
};

// The common head of test modules: the foreign and built-in types.
inline std::string TestModule(const std::string& name, const std::string& body, const char* kind = "library") {
  return "module " + name + " " + kind +
         "\nuse com.kestrova.foreign\nuse __builtin__\n"
         "import type undefined from __builtin__\nimport type any from __builtin__\n"
         "import type Number from __builtin__\nimport type String from __builtin__\n"
         "import type Boolean from __builtin__\nimport type List from __builtin__\n"
         "import type Data from __builtin__\nimport type Array from __builtin__\n"
         "import type Int32 from com.kestrova.foreign\nimport type UInt32 from com.kestrova.foreign\n"
         "import type CBool from com.kestrova.foreign\nimport type Float64 from com.kestrova.foreign\n"
         "import type Pointer from com.kestrova.foreign\n" +
         body;
}

inline ZnValueRef Number(double value) {
  ZnNumberRef number = nullptr;
  if (value == static_cast<int32_t>(value))
    EXPECT_TRUE(ZnNumberCreateWithInteger(static_cast<int32_t>(value), &number));
  else
    EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
  return number;
}
