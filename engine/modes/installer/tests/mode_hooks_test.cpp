// The installer's answers to the engine's mode questions.
#include "installer/mode_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/io_handle_standin.h"
#include "objects/object_streams.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "test_values.h"

namespace {

TEST(InstallerModeHooksTest, Questions) {
  struct {
    const char* question;
    bool (*ask)();
    bool answer;
  } cases[] = {
      {"parse switches", ZnModeShouldParseSwitches, true},
      {"keep arguments", ZnModeShouldKeepArguments, true},
      {"expose environment", ZnModeShouldExposeEnvironment, true},
      {"open command-line stacks", ZnModeShouldOpenCommandLineStacks, false},
      {"user interface", ZnModeHasUserInterface, true},
      {"modal loop", ZnModeRunsModalLoop, true},
      {"DPI awareness", ZnModeAllowsDpiAwareness, true},
      {"home stack in the message path", ZnModeHomeStackInMessagePath, false},
      {"save array records", ZnModeShouldSaveArrayRecords, false},
      {"read prologue texts", ZnModeShouldReadPrologueTexts, false},
      {"handles debugging", ZnModeHandlesDebugging, false},
      {"feeds random from events", ZnModeFeedsRandomFromEvents, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ask(), c.answer) << c.question;
  EXPECT_EQ(ZnModeNewFunction(1), nullptr);
  Held host(MakeString("localhost"));
  EXPECT_FALSE(ZnModeIsHostTrusted(host.get()));
  Held folder;
  EXPECT_FALSE(ZnModeGetFolderDialogStart(folder.out()));
  EXPECT_EQ(folder.get(), nullptr);
}

TEST(InstallerModeHooksTest, EnvironmentAndServerProperties) {
  Held environment;
  ASSERT_TRUE(ZnModeGetEnvironment(environment.out()));
  EXPECT_EQ(AsciiText(ZnNameGetString(environment.get())), "installer");

  // Setters change nothing.
  ZnModeSetErrorMode(3);
  ZnModeSetOutputTextEncoding(4);
  ZnModeSetOutputLineEndings(1);
  ZnModeSetSessionLifetime(60);
  Held text(MakeString("x"));
  ZnModeSetSessionSavePath(text.get());
  ZnModeSetSessionCookieName(text.get());
  ZnModeSetSessionId(text.get());
  EXPECT_EQ(ZnModeGetErrorMode(), 0u);
  EXPECT_STREQ(ZnModeGetErrorModeText(), "");
  EXPECT_EQ(ZnModeGetOutputTextEncoding(), 1u);
  EXPECT_STREQ(ZnModeGetOutputTextEncodingText(), "windows-1252");
  EXPECT_EQ(ZnModeGetOutputLineEndings(), 2u);
  EXPECT_STREQ(ZnModeGetOutputLineEndingsText(), "crlf");
  EXPECT_STREQ(ZnModeGetSessionSavePath(), "");
  EXPECT_STREQ(ZnModeGetSessionCookieName(), "");
  EXPECT_STREQ(ZnModeGetSessionId(), "");
  EXPECT_EQ(ZnModeGetSessionLifetime(), 0u);
}

TEST(InstallerModeHooksTest, DoInBrowserAndBinaryOutputFail) {
  ASSERT_TRUE(ZnErrorListsInitialize());
  ZnExecContext context;
  context.line = 3;
  context.column = 4;
  EXPECT_FALSE(ZnModeDoInBrowser(context));
  EXPECT_EQ(context.status, kZnExecStatusError);
  Held errors;
  ASSERT_TRUE(Znexecerrors->CopyText(errors.out()));
  EXPECT_EQ(AsciiText(errors.get()), "702,3,4");
  EXPECT_FALSE(ZnModePutBinaryOutput(context, kZnEmptyData));
  ZnErrorListsFinalize();
}

// The factories make streams over a handle; the byte hooks pass bytes
// through unchanged.
TEST(InstallerModeHooksTest, StreamsAndRawBytes) {
  ZnIOHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&handle));
  ZnObjectOutputStream* out = nullptr;
  ASSERT_TRUE(ZnModeCreateObjectOutputStream(handle, &out));
  Held text(MakeString("caf\xe9"));
  EXPECT_EQ(out->WriteString(text.get(), true), kZnIOStatusOk);
  EXPECT_EQ(out->Flush(), kZnIOStatusOk);
  delete out;
  EXPECT_EQ(ZnModeWriteStackFileBytes("\x01\x02", 2, handle), kZnIOStatusOk);
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(handle, &bytes, &length), kZnIOStatusOk);
  ASSERT_EQ(length, 4u + 5u + 2u);

  ASSERT_TRUE(ZnSHandleCreateForData(bytes, length, &handle));
  for (uint32_t version : {5500u, 7000u}) {
    ZnObjectInputStream* in = nullptr;
    ASSERT_TRUE(ZnModeCreateObjectInputStream(handle, 9, version, &in));
    EXPECT_EQ(in->IsVersion7000(), version >= 7000);
    delete in;
  }
  ZnObjectInputStream* in = nullptr;
  ASSERT_TRUE(ZnModeCreateObjectInputStream(handle, 9, 7000, &in));
  Held back;
  EXPECT_EQ(in->ReadString(back.out(), true), kZnIOStatusOk);
  EXPECT_TRUE(ZnStringIsEqualTo(back.get(), text.get(), kZnStringOptionExact));
  delete in;
  uint8_t raw[2] = {};
  EXPECT_EQ(ZnModeReadStackFileBytes(raw, 2, handle), kZnIOStatusOk);
  EXPECT_EQ(raw[1], 2);
  EXPECT_EQ(ZnModeReadStackFileBytes(raw, 1, handle), kZnIOStatusError);
  ZnSHandleClose(handle);
  ZnMemoryDeallocate(bytes);
}

}  // namespace
