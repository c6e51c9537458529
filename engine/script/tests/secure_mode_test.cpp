// Secure mode: permission tests and checks over the flags word.
#include "script/secure_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "test_values.h"

namespace {

// Drives the permission tests and the reporting checks by writing Znsecurityflags directly: a set
// bit refuses its category, a clear bit allows it. A refused check also adds a line to the shared
// execution error list, which ExecErrors reads back as one text. The permission tests are looked
// at for their answer alone. The flags word is global, so the fixture starts each test from zero
// and puts the former value back afterwards.
class SecureModeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnErrorListsInitialize());
    saved_flags_ = Znsecurityflags;
    Znsecurityflags = 0;
  }
  void TearDown() override {
    Znsecurityflags = saved_flags_;
    ZnErrorListsFinalize();
  }
  static std::string ExecErrors() {
    Held text;
    EXPECT_TRUE(Znexecerrors->CopyText(text.out()));
    return AsciiText(static_cast<ZnStringRef>(text.get()));
  }
  uint32_t saved_flags_ = 0;
};

struct CheckCase {
  uint32_t bit;
  bool (*check)(uint16_t, uint16_t);
  const char* error;
};

// The error texts end in the two numbers handed to the check: c.check(4, 7) on the disk row must
// give "679,4,7". A check that swapped or dropped its arguments would fail here.
const CheckCase kChecks[] = {
    {kZnSecureDisk, ZnSecureCheckDisk, "679,4,7"},
    {kZnSecureNetwork, ZnSecureCheckNetwork, "680,4,7"},
    {kZnSecureProcess, ZnSecureCheckProcess, "681,4,7"},
    {kZnSecurePrinting, ZnSecureCheckPrinting, "684,4,7"},
    {kZnSecurePrivacy, ZnSecureCheckPrivacy, "685,4,7"},
    {kZnSecureAppleScript, ZnSecureCheckAppleScript, "696,4,7"},
    {kZnSecureDoAlternate, ZnSecureCheckDoAlternate, "697,4,7"},
};

TEST_F(SecureModeTest, CategoriesAreTheLowTenBits) {
  EXPECT_EQ(kZnSecureAllCategories, kZnSecurityFlagsAll);
  // These fix the bit positions themselves, here 8, 16 and 512, so that reordering the categories
  // is noticed even when the combined mask stays the same.
  EXPECT_EQ(kZnSecureRegistryRead, 1u << 3);
  EXPECT_EQ(kZnSecureRegistryWrite, 1u << 4);
  EXPECT_EQ(kZnSecureExternal, 1u << 9);
}

TEST_F(SecureModeTest, ChecksAddTheirErrorOnlyWhenRefused) {
  for (const CheckCase& c : kChecks) {
    // The refusal in the previous round left its line in the list, and ExecErrors compares the
    // whole text.
    Znexecerrors->Clear();
    Znsecurityflags = kZnSecureAllCategories & ~c.bit;
    EXPECT_TRUE(c.check(4, 7)) << c.error;
    EXPECT_EQ(ExecErrors(), "");
    Znsecurityflags = c.bit;
    EXPECT_FALSE(c.check(4, 7)) << c.error;
    EXPECT_EQ(ExecErrors(), c.error);
  }
}

TEST_F(SecureModeTest, PermissionTestsFollowTheirBits) {
  struct Case {
    uint32_t bit;
    bool (*allows)();
  };
  // ZnSecureModeIsOff is listed with the disk bit because it follows that bit alone: it still
  // answers true when every other category is refused.
  const Case cases[] = {{kZnSecureDisk, ZnSecureModeIsOff},
                        {kZnSecureNetwork, ZnSecureModeAllowsNetwork},
                        {kZnSecurePrinting, ZnSecureAllowsPrinting},
                        {kZnSecureAppleScript, ZnSecureAllowsAppleScript},
                        {kZnSecureDoAlternate, ZnSecureAllowsDoAlternate},
                        {kZnSecureExternal, ZnSecureAllowsExternals}};
  for (const Case& c : cases) {
    Znsecurityflags = 0;
    EXPECT_TRUE(c.allows()) << c.bit;
    Znsecurityflags = kZnSecureAllCategories & ~c.bit;
    EXPECT_TRUE(c.allows()) << c.bit;
    Znsecurityflags = c.bit;
    EXPECT_FALSE(c.allows()) << c.bit;
  }
  // Secure mode on refuses everything.
  Znsecurityflags = kZnSecurityFlagsAll;
  for (const Case& c : cases) EXPECT_FALSE(c.allows()) << c.bit;
}

TEST_F(SecureModeTest, SuppressedRefusalStillRefuses) {
  Znsecurityflags = kZnSecureDisk;
  Znerrorsuppression = 1;
  EXPECT_FALSE(ZnSecureCheckDisk(1, 1));
  // Suppression is global too and TearDown does not touch it, so the test resets it itself. The
  // refusal above was a plain false that left no line in the list.
  Znerrorsuppression = 0;
  EXPECT_EQ(ExecErrors(), "");
}

}  // namespace
