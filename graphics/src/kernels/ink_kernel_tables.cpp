// The two kernel tables by ink number, for opaque destinations and for
// destinations that carry alpha.
#include "graphics/ink_kernels.h"
#include "inks/ink_pixel_operations.h"
#include "kernels/kernel_frame.h"
#include "kernels/legacy_kernels.h"

namespace zn_kernel {
namespace {

using namespace zn_ink;

// One of the per-pixel operations.
template <uint32_t (*kOperation)(uint32_t, uint32_t)>
struct OperationInk {
  // The operation is a template argument, so it can be expanded inside the row loop instead of
  // called through a pointer. Destination comes first, as in the operations; most are not
  // symmetric, and a swap would still compile.
  static uint32_t Result(uint32_t d, uint32_t s) { return kOperation(d, s); }
};

// Also serves blendSrcOut on opaque destinations: with da 255 the source is scaled by 255 - 255 =
// 0.
struct ClearInk {
  static uint32_t Result(uint32_t, uint32_t) { return 0; }
};
// Also serves blendSrcIn when da is 255, since Scale(s, 255) returns s unchanged.
struct SourceInk {
  static uint32_t Result(uint32_t, uint32_t s) { return s; }
};
// Also serves blendDstAtop: with da 255 the source's weight 255 - da is 0, which leaves D scaled
// by sa. The alpha byte is scaled too, so an opaque pixel ends with alpha sa.
struct DestinationInInk {
  static uint32_t Result(uint32_t d, uint32_t s) { return Scale(d, Alpha(s)); }
};
// Also serves blendXor, where the source's weight 255 - da is likewise 0 and only D * (255 - sa)
// remains.
struct DestinationOutInk {
  static uint32_t Result(uint32_t d, uint32_t s) { return Scale(d, 255 - Alpha(s)); }
};
// rnd(S * D) + rnd(D * (255 - sa)) per channel, alpha included.
struct MultiplyOpaqueInk {
  static uint32_t Result(uint32_t d, uint32_t s) {
    uint32_t product = 0;
    // Every byte has its own pair of factors, so the two-lane form with one common multiplier
    // cannot be used. Each rounded product is at most 255 and stays in its byte.
    for (int shift = 0; shift < 32; shift += 8) {
      product |= Round255(((s >> shift) & 0xff) * ((d >> shift) & 0xff)) << shift;
    }
    // For a premultiplied source the sum cannot carry into the next byte, because s <= sa. With s
    // = 64, sa = 128 and d = 200 the terms are 50 and 100, giving 150.
    return product + Scale(d, 255 - Alpha(s));
  }
};
// The separable blends with da taken as 255; the result has no alpha byte.
template <unsigned kOp>
struct SeparableOpaqueInk {
  static uint32_t Result(uint32_t d, uint32_t s) {
    uint32_t sa = Alpha(s);
    // The constant 255 replaces the destination's top byte, which is therefore never read, and
    // cancels the s * (255 - da) part of the sum. At full opacity the frame stores this result as
    // it is, alpha byte 0 included.
    return Pack(0, SeparableChannel<kOp>(Red(s), Red(d), sa, 255),
                SeparableChannel<kOp>(Green(s), Green(d), sa, 255),
                SeparableChannel<kOp>(Blue(s), Blue(d), sa, 255));
  }
};

// The destination stays as it is.
void KeepDestinationKernel(void*, int32_t, const void*, int32_t, uint32_t, uint32_t, uint8_t) {}

// Operation 3 cannot be instantiated here, as it has no per-channel function; slot 3 of the table
// takes SourceOverKernel instead.
template <unsigned kOp>
constexpr ZnInkKernel kLegacyOpaque = LegacyOpaqueKernel<kOp>;

// Accepts only operations that SeparableChannel handles; another number, such as multiply, stops
// at the static_assert in SeparableTerm.
template <unsigned kOp>
constexpr ZnInkKernel kSeparableOpaque = RunInkKernel<SeparableOpaqueInk<kOp>>;

// Reads the destination's real alpha. kOp is an operation number, not an ink number, and the two
// differ from ink 16 on.
template <unsigned kOp>
constexpr ZnInkKernel kGeneral = RunInkKernel<OperationInk<NumberedOperation<kOp>>>;

}  // namespace
}  // namespace zn_kernel

using namespace zn_kernel;

// Indexed by ink number. Inks 0-15 use the operation of the same number, 16 and 17 repeat
// operations 2 and 1, and from 18 on the operation is the ink number minus 2, so ink 41 is
// operation 39. Many blends shrink to simpler inks because da counts as 255: blendSrcAtop becomes
// source over, since rnd(255 * s + x) equals s + rnd(x), and blendDstOver adds a source scaled by
// 0, so it leaves the destination alone.
const ZnInkKernel ZnInkKernelTable[kZnInkCount] = {
    kLegacyOpaque<0>, kLegacyOpaque<1>, kLegacyOpaque<2>, SourceOverKernel,                 // 0-3
    kLegacyOpaque<4>, kLegacyOpaque<5>, kLegacyOpaque<6>, kLegacyOpaque<7>,                 // 4-7
    kLegacyOpaque<8>, kLegacyOpaque<9>, kLegacyOpaque<10>, kLegacyOpaque<11>,               // 8-11
    kLegacyOpaque<12>, kLegacyOpaque<13>, kLegacyOpaque<14>, kLegacyOpaque<15>,             // 12-15
    kLegacyOpaque<2>, kLegacyOpaque<1>,                                                     // 16-17 srcBic, notSrcBic
    kLegacyOpaque<16>, kLegacyOpaque<17>, kLegacyOpaque<18>, kLegacyOpaque<19>,             // 18-21
    kLegacyOpaque<20>, kLegacyOpaque<21>, kLegacyOpaque<22>, kLegacyOpaque<23>,             // 22-25
    RunInkKernel<ClearInk>,                                                                 // 26 blendClear
    RunInkKernel<SourceInk>,                                                                // 27 blendSrc
    KeepDestinationKernel,                                                                  // 28 blendDst
    SourceOverKernel,                                                                       // 29 blendSrcOver
    KeepDestinationKernel,                                                                  // 30 blendDstOver
    RunInkKernel<SourceInk>,                                                                // 31 blendSrcIn
    RunInkKernel<DestinationInInk>,                                                         // 32 blendDstIn
    RunInkKernel<ClearInk>,                                                                 // 33 blendSrcOut
    RunInkKernel<DestinationOutInk>,                                                        // 34 blendDstOut
    RunInkKernel<OperationInk<SourceOverOperation>>,                                        // 35 blendSrcAtop
    RunInkKernel<DestinationInInk>,                                                         // 36 blendDstAtop
    RunInkKernel<DestinationOutInk>,                                                        // 37 blendXor
    RunInkKernel<OperationInk<PlusOperation>>,                                              // 38 blendPlus
    RunInkKernel<MultiplyOpaqueInk>,                                                        // 39 blendMultiply
    RunInkKernel<OperationInk<ScreenOperation>>,                                            // 40 blendScreen
    kSeparableOpaque<kZnInkOpOverlay>, kSeparableOpaque<kZnInkOpDarken>,                    // 41-42
    kSeparableOpaque<kZnInkOpLighten>, kSeparableOpaque<kZnInkOpColorDodge>,                // 43-44
    kSeparableOpaque<kZnInkOpColorBurn>, kSeparableOpaque<kZnInkOpHardLight>,               // 45-46
    kSeparableOpaque<kZnInkOpSoftLight>, kSeparableOpaque<kZnInkOpDifference>,              // 47-48
    kSeparableOpaque<kZnInkOpExclusion>,                                                    // 49
};

// Must keep the same ink order as the opaque table, with the same shift of 2 from ink 18 on. The
// shortcuts for da 255 do not hold here: blendSrcIn has to scale by the destination's alpha, and a
// legacy ink takes the source where that alpha is 0, so even ink 5, which otherwise returns d, can
// change pixels. Inks 3 and 29 share SourceOverKernel with the opaque table.
const ZnInkKernel ZnInkKernelTableGeneral[kZnInkCount] = {
    kGeneral<0>, kGeneral<1>, kGeneral<2>, SourceOverKernel, kGeneral<4>,                   // 0-4
    kGeneral<5>, kGeneral<6>, kGeneral<7>, kGeneral<8>, kGeneral<9>,                        // 5-9
    kGeneral<10>, kGeneral<11>, kGeneral<12>, kGeneral<13>, kGeneral<14>,                   // 10-14
    kGeneral<15>, kGeneral<2>, kGeneral<1>,                                                 // 15-17
    kGeneral<16>, kGeneral<17>, kGeneral<18>, kGeneral<19>,                                 // 18-21
    kGeneral<20>, kGeneral<21>, kGeneral<22>, kGeneral<23>,                                 // 22-25
    kGeneral<kZnInkOpClear>, kGeneral<kZnInkOpSource>, kGeneral<kZnInkOpDestination>,       // 26-28
    SourceOverKernel,                                                                       // 29
    kGeneral<28>, kGeneral<29>, kGeneral<30>, kGeneral<31>, kGeneral<32>,                   // 30-34
    kGeneral<33>, kGeneral<34>, kGeneral<35>, kGeneral<36>, kGeneral<37>,                   // 35-39
    kGeneral<38>, kGeneral<39>, kGeneral<40>, kGeneral<41>, kGeneral<42>,                   // 40-44
    kGeneral<43>, kGeneral<44>, kGeneral<45>, kGeneral<46>, kGeneral<47>,                   // 45-49
};
