// "import EPS" through the interface operations: a new EPS object, named
// after the file, on the default stack's current card; bytes that are no
// EPS document add nothing, and a cantModify stack refuses the change.
#include <string>

#include "engine/engine_globals.h"
#include "objects/eps.h"
#include "objects_test_support.h"
#include "script/object_interface.h"

namespace {

using objects_test::ObjectsTest;

class EpsImportTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Zndefaultstack.Set(path().stack);
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }
  bool Import(const std::string& bytes) {
    Held name(MakeString("/tmp/figures/figure.eps"));
    return ZnScriptGetObjectInterface()->ImportEps(static_cast<ZnStringRef>(name.get()),
                                                   reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   static_cast<uint32_t>(bytes.size()));
  }
  uint16_t CountEps() {
    uint16_t count = 0;
    path().card->CountControls(kZnObjectTypeEps, 0, nullptr, &count, false);
    return count;
  }
};

TEST_F(EpsImportTest, ANewEpsObjectGoesOnTheCurrentCard) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ASSERT_NE(objects, nullptr);
  EXPECT_TRUE(objects->CanModifyDefaultStack());
  ASSERT_TRUE(Import("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 144\nshowpage\n"));
  EXPECT_EQ(CountEps(), 1u);
  Held name(MakeName("figure.eps"));
  auto* eps = ZnEps::From(path().card->FindControlByName(kZnObjectTypeEps, static_cast<ZnNameRef>(name.get()), 0));
  ASSERT_NE(eps, nullptr);
  EXPECT_EQ(eps->GetBoxHeight(), 144);
  // A DOS header whose sections run past the bytes is no document.
  EXPECT_FALSE(Import(std::string("\xC5\xD0\xD3\xC6\x1e\x00", 6)));
  EXPECT_EQ(CountEps(), 1u);
}

TEST_F(EpsImportTest, ACantModifyStackOrNoDefaultStackRefuses) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  path().stack->SetFlagBits(true, kZnStackFlagCantModify);
  EXPECT_FALSE(objects->CanModifyDefaultStack());
  path().stack->SetFlagBits(false, kZnStackFlagCantModify);
  Zndefaultstack.Set(nullptr);
  EXPECT_FALSE(objects->CanModifyDefaultStack());
  EXPECT_FALSE(Import("%!PS\n%%BoundingBox: 0 0 10 10\n"));
}

}  // namespace
