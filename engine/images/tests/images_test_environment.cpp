// Every image test runs with the engine's globals at their start-up values
// (the screen gamma and the JPEG quality among them) and the table of
// colour names.
#include <gtest/gtest.h>

#include "engine/color_names.h"
#include "engine/engine_globals.h"

namespace {

class ImagesEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ZnEngineClearGlobals();
    ZnEngineInitializeColorNames();
  }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new ImagesEnvironment);

}  // namespace
