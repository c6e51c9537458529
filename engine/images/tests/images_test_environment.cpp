// Every image test runs with the engine's globals at their start-up values
// (the screen gamma and the JPEG quality among them).
#include <gtest/gtest.h>

#include "engine/engine_globals.h"

namespace {

class ImagesEnvironment : public testing::Environment {
 public:
  void SetUp() override { ZnEngineClearGlobals(); }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new ImagesEnvironment);

}  // namespace
