// Start-up and shutdown of the foundation library: each step in a fixed
// order; shutdown runs the steps that started in reverse.
#include "value_private.h"

namespace {

// Runs tables of paired start and stop functions, one table for the foundation and one for the
// system layer. ZnRunSteps goes forward through a table and records how many steps are up;
// ZnUnwindSteps goes back from that count, so a later step may rely on the earlier ones during
// both start and stop.
struct ZnLibraryStep {
  bool (*initialize)();
  void (*finalize)();
};

// The order carries dependencies: ZnErrorsInitialize creates strings and names, so both come
// before it.
constexpr ZnLibraryStep kZnFoundationSteps[] = {
    {ZnUnicodeInitialize, ZnUnicodeFinalize},     {ZnValueCoreInitialize, ZnValueCoreFinalize},
    {ZnStringsInitialize, ZnStringsFinalize},     {ZnNamesInitialize, ZnNamesFinalize},
    {ZnErrorsInitialize, ZnErrorsFinalize},       {ZnTypeInfosInitialize, ZnTypeInfosFinalize},
    {ZnForeignValuesInitialize, ZnForeignValuesFinalize},
    {ZnNumbersInitialize, ZnNumbersFinalize},     {ZnArraysInitialize, ZnArraysFinalize},
    {ZnListsInitialize, ZnListsFinalize},
    {ZnSetsInitialize, ZnSetsFinalize},
    {ZnDataInitialize, ZnDataFinalize},
    {ZnRecordsInitialize, ZnRecordsFinalize},
    {ZnLocalesInitialize, ZnLocalesFinalize},
    {ZnProperListsInitialize, ZnProperListsFinalize},
    {ZnStreamsInitialize, ZnStreamsFinalize},
};
constexpr size_t kZnFoundationStepCount = sizeof(kZnFoundationSteps) / sizeof(kZnFoundationSteps[0]);

// The system layer: command line, file layer, standard streams.
constexpr ZnLibraryStep kZnSystemSteps[] = {
    {ZnSCommandLineInitialize, ZnSCommandLineFinalize},
    {ZnSFileInitialize, ZnSFileFinalize},
    {ZnSStandardStreamsInitialize, ZnSStandardStreamsFinalize},
};
constexpr size_t kZnSystemStepCount = sizeof(kZnSystemSteps) / sizeof(kZnSystemSteps[0]);

size_t s_foundation_started = 0;
size_t s_system_started = 0;

// All or nothing: if the step at index 3 fails, steps 2, 1 and 0 are finalized and the count is 0.
// The failing step must clean up after itself.
bool ZnRunSteps(const ZnLibraryStep* steps, size_t count, size_t* r_started) {
  for (size_t i = 0; i < count; ++i) {
    if (!steps[i].initialize()) {
      while (i > 0) steps[--i].finalize();
      *r_started = 0;
      return false;
    }
  }
  *r_started = count;
  return true;
}

// The count drops before each call and ends at 0, so a second shutdown, or one after a failed
// start, does nothing.
void ZnUnwindSteps(const ZnLibraryStep* steps, size_t* x_started) {
  while (*x_started > 0) steps[--*x_started].finalize();
}

}  // namespace

bool ZnInitialize() { return ZnRunSteps(kZnFoundationSteps, kZnFoundationStepCount, &s_foundation_started); }

void ZnFinalize() { ZnUnwindSteps(kZnFoundationSteps, &s_foundation_started); }

bool ZnSInitialize() { return ZnRunSteps(kZnSystemSteps, kZnSystemStepCount, &s_system_started); }

void ZnSFinalize() { ZnUnwindSteps(kZnSystemSteps, &s_system_started); }
