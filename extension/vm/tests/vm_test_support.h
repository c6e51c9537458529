// Helpers of the virtual machine's tests: owned values, module bytes made
// by the assembler, the machine started with its standard modules.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "kmod/assembler.h"
#include "test_values.h"
#include "vm/bytecode.h"
#include "vm/interpreter.h"
#include "vm/module.h"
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
