// The payload verbs as scripts run them, where a script test cannot reach:
// a target that goes while its progress messages come, a close asked by a
// progress handler in the middle of an extraction, and members without a
// name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/installer_verbs.h"
#include "installer_test_support.h"
#include "message_path_fixture.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script_libraries.h"

namespace {

using installer_test::Bytes;
using installer_test::BuildZip;
using installer_test::TemporaryFolder;
using installer_test::ZipMember;

constexpr uint16_t kMethodDeflate = 8;
// Four chunks of inflated output (197,608 bytes).
constexpr size_t kBigSize = 3 * 65536 + 1000;

// A target that counts its "payloadProgress" messages and, at the one it is
// told, deletes itself (it goes to the deletion pool, as a script's delete
// leaves it, and is seen as gone from then on).
class ProgressTarget : public fixture::Control {
 public:
  ProgressTarget(fixture::MessagePath* path, int delete_at) : path_(path), delete_at_(delete_at) {}
  int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) override {
    if (ZnStringIsEqualToCString(ZnNameGetString(name), "payloadProgress", kZnStringOptionCaseless)) {
      ++messages;
      if (messages == delete_at_) path_->DeleteControl(this);
      return kZnExecStatusNormal;
    }
    return fixture::Control::HandleMessage(kind, name, parameters, passing_from);
  }
  // It handles messages its own way: every message is offered to it.
  bool MayActOnMessage(uint8_t, ZnNameRef, ZnObject**) override { return true; }
  int messages = 0;

 private:
  fixture::MessagePath* path_;
  int delete_at_;
};

class PayloadVerbsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::StartScriptLibraries());
    ZnInstallerVerbsInstall();
    path_ = std::make_unique<fixture::MessagePath>();
    std::string text(kBigSize, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
    const Bytes archive = BuildZip({ZipMember("big.txt", installer_test::BytesOf(text), kMethodDeflate)}).bytes;
    ASSERT_TRUE(installer_test::WriteFile(folder_.Path("payload.zip"), archive));
  }
  void TearDown() override {
    ZnInstallerVerbsRemove();
    path_.reset();
    fixture::StopScriptLibraries();
    ZnResultClear();
  }

  // Runs the button's handler "run" with the target as the message's target.
  void Run(const std::string& body, ZnObject* target) {
    fixture::SetScript(path_->button, "on run\nglobal gOut\n_internal payload open \"" + folder_.Path("payload.zip") +
                                          "\"\n" + body + "\nend run\n");
    ZnNameRef name = fixture::MakeName("run");
    Zntarget.Set(target, 0);
    path_->button->HandleMessage(kZnHandlerKindMessage, name, nullptr, path_->button);
    Zntarget.Clear();
    ZnValueRelease(name);
  }


  TemporaryFolder folder_;
  std::unique_ptr<fixture::MessagePath> path_;
};

constexpr const char* kExtractBig =
    "_internal payload extract \"big.txt\"\n"
    "put the number of chars of it & \"|\" & the result into gOut\n"
    "_internal payload close";

TEST_F(PayloadVerbsTest, ProgressGoesToTheTargetOncePerChunk) {
  ProgressTarget* target = new ProgressTarget(path_.get(), 0);
  fixture::Place(path_->card, target);
  Run(kExtractBig, target);
  EXPECT_EQ(target->messages, 4);
  EXPECT_EQ(fixture::GlobalText("gOut"), "197608|");
}

TEST_F(PayloadVerbsTest, ATargetDeletedByItsProgressHandlerGetsNoMoreButTheExtractionGoesOn) {
  ProgressTarget* target = new ProgressTarget(path_.get(), 2);
  fixture::Place(path_->card, target);
  Run(kExtractBig, target);
  EXPECT_EQ(target->messages, 2);
  EXPECT_EQ(fixture::GlobalText("gOut"), "197608|");
}

TEST_F(PayloadVerbsTest, ACloseAskedDuringAnExtractionWaitsForItsEnd) {
  // The progress handler closes the archive at its first message: the
  // extraction still completes, and the archive is closed afterwards.
  fixture::SetScript(path_->card, "on payloadProgress\n_internal payload close\nend payloadProgress\n");
  Run("_internal payload extract \"big.txt\"\n"
      "put the number of chars of it & \"|\" & the result into gOut\n"
      "_internal payload list\n"
      "put \"|\" & the result after gOut",
      path_->button);
  EXPECT_EQ(fixture::GlobalText("gOut"), "197608||payload not open");
}

TEST_F(PayloadVerbsTest, ListJoinsEveryNameEvenAnEmptyOne) {
  // (Long enough a second name that the directory holds 48 bytes an entry.)
  const Bytes archive = BuildZip({ZipMember("", Bytes{}), ZipMember("bcde", Bytes{'x'})}).bytes;
  ASSERT_TRUE(installer_test::WriteFile(folder_.Path("payload.zip"), archive));
  Run("_internal payload list\nput it into gOut\n_internal payload close", path_->button);
  EXPECT_EQ(fixture::GlobalText("gOut"), "\x04" "bcde");
}

}  // namespace
