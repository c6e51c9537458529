// The blend-mode table: for each of the 54 blend indices the kit transfer
// mode a paint carries, or none for source over. The legacy inks (28-53) and
// multiply (13) are ZnGLegacyBlendMode objects, which run one of the ink
// operations per pixel; the others are the kit's own modes.
#include "foundation/value.h"
#include "graphics/context.h"
#include "graphics/inks.h"
#include "paints/paint_records.h"

namespace {

class ZnGLegacyBlendMode : public kit::Xfermode {
 public:
  explicit ZnGLegacyBlendMode(int32_t blend_index) : operation_(ZnGLegacyBlendModeSelectOperation(blend_index)) {}
  // No coefficient form and no mode number: all the work is in Combine.
  bool AsCoefficients() const override { return false; }
  bool AsMode(Mode*) const override { return false; }
  // The ink operations take (destination, source).
  uint32_t Combine(uint32_t src, uint32_t dst) const override { return ZnInkOperationTable[operation_](dst, src); }

 private:
  int32_t operation_;
};

kit::Xfermode** ZnGBlendModeTable = nullptr;

}  // namespace

int32_t ZnGLegacyBlendModeSelectOperation(int32_t blend_index) {
  switch (blend_index) {
    case 0: return kZnInkOpClear;
    case 3: return kZnInkOpSourceIn;
    case 4: return kZnInkOpSourceOut;
    case 5: return kZnInkOpSourceAtop;
    case 6: return kZnInkOpDestinationOver;
    case 7: return kZnInkOpDestinationIn;
    case 8: return kZnInkOpDestinationOut;
    case 9: return kZnInkOpDestinationAtop;
    case 10: return kZnInkOpXor;
    case 12: return kZnInkOpPlus;
    case 13: return kZnInkOpMultiply;
    case 14: return kZnInkOpScreen;
    case 15: return kZnInkOpOverlay;
    case 16: return kZnInkOpDarken;
    case 17: return kZnInkOpLighten;
    case 18: return kZnInkOpColorDodge;
    case 19: return kZnInkOpColorBurn;
    case 20: return kZnInkOpSoftLight;
    case 21: return kZnInkOpHardLight;
    case 22: return kZnInkOpDifference;
    case 23: return kZnInkOpExclusion;
    case 52: return kZnInkOpSource;
    case 53: return kZnInkOpDestination;
    default: break;
  }
  if (blend_index >= 28 && blend_index <= 51) return blend_index - 28;
  return kZnInkOpSourceOver;
}

kit::Xfermode* ZnGBlendModeTableGet(int32_t index) {
  if (ZnGBlendModeTable == nullptr || index < 0 || index >= kZnGBlendModeCount) return nullptr;
  kit::Xfermode* mode = ZnGBlendModeTable[index];
  if (mode != nullptr) mode->Ref();
  return mode;
}

bool ZnGBlendModesInitialize() {
  if (ZnGBlendModeTable != nullptr) return true;
  void* block = nullptr;
  if (!ZnMemoryNewArray(kZnGBlendModeCount, sizeof(kit::Xfermode*), &block)) return false;
  ZnGBlendModeTable = static_cast<kit::Xfermode**>(block);
  using Kit = kit::Xfermode;
  // Slot and the kit's mode number; 1 and 2 ask for source over, which the
  // kit answers with no object.
  static const struct {
    int32_t slot;
    int32_t mode;
  } kKitModes[] = {
      {0, Kit::kClear},       {1, Kit::kSrcOver},     {2, Kit::kSrcOver},     {3, Kit::kSrcIn},
      {4, Kit::kSrcOut},      {5, Kit::kSrcATop},     {6, Kit::kDstOver},     {7, Kit::kDstIn},
      {8, Kit::kDstOut},      {9, Kit::kDstATop},     {10, Kit::kXor},        {12, Kit::kPlus},
      {14, Kit::kScreen},     {15, Kit::kOverlay},    {16, Kit::kDarken},     {17, Kit::kLighten},
      {18, Kit::kColorDodge}, {19, Kit::kColorBurn},  {20, Kit::kSoftLight},  {21, Kit::kHardLight},
      {22, Kit::kDifference}, {23, Kit::kExclusion},
  };
  for (const auto& entry : kKitModes) ZnGBlendModeTable[entry.slot] = kit::Xfermode::Create(entry.mode);
  for (int32_t index = 28; index <= 53; ++index) {
    ZnGBlendModeTable[index] = new (std::nothrow) ZnGLegacyBlendMode(index);
  }
  ZnGBlendModeTable[13] = new (std::nothrow) ZnGLegacyBlendMode(13);
  return true;
}

void ZnGBlendModesFinalize() {
  if (ZnGBlendModeTable == nullptr) return;
  for (int32_t index = 0; index < kZnGBlendModeCount; ++index) {
    if (ZnGBlendModeTable[index] != nullptr) ZnGBlendModeTable[index]->Unref();
  }
  ZnMemoryDeleteArray(ZnGBlendModeTable);
  ZnGBlendModeTable = nullptr;
}
