// What the desktop tests share: the engine's start-up opens a script-only
// stack from a file as the default stack.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"

inline ZnStringRef DesktopTestString(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  return string;
}

// Loads the stack at PATH, makes it the default stack and opens it.
inline int32_t DesktopTestOpenStack(const std::string& path, ZnStack** r_stack) {
  ZnStringRef name = DesktopTestString(path);
  int32_t status = ZnDispatch::Get()->LoadStackFromPath(name, r_stack);
  ZnValueRelease(name);
  if (status != kZnDispatchOk || *r_stack == nullptr) return kZnDispatchFailed;
  Zndefaultstack.Set(*r_stack);
  Znstaticdefaultstack.Set(*r_stack);
  (*r_stack)->Open();
  return kZnDispatchOk;
}
