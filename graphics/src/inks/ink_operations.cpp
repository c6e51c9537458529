// The table of the 48 per-pixel ink operations, by operation number.
#include "inks/ink_pixel_operations.h"

using zn_ink::NumberedOperation;

// Gives callers a per-pixel ink operation through a function pointer, indexed by operation number
// and called as (dst, src). Entry n must be NumberedOperation<n>: the general blit kernels
// instantiate the same template by the same number, so a shifted entry would make single pixels
// differ from blits. Entry 3 and source over both resolve to SourceOverOperation. Too few entries
// would compile, leaving null pointers at the end.
const ZnInkOperation ZnInkOperationTable[kZnInkOperationCount] = {
    NumberedOperation<0>, NumberedOperation<1>, NumberedOperation<2>, NumberedOperation<3>, NumberedOperation<4>, NumberedOperation<5>,
    NumberedOperation<6>, NumberedOperation<7>, NumberedOperation<8>, NumberedOperation<9>, NumberedOperation<10>, NumberedOperation<11>,
    NumberedOperation<12>, NumberedOperation<13>, NumberedOperation<14>, NumberedOperation<15>, NumberedOperation<16>, NumberedOperation<17>,
    NumberedOperation<18>, NumberedOperation<19>, NumberedOperation<20>, NumberedOperation<21>, NumberedOperation<22>, NumberedOperation<23>,
    NumberedOperation<24>, NumberedOperation<25>, NumberedOperation<26>, NumberedOperation<27>, NumberedOperation<28>, NumberedOperation<29>,
    NumberedOperation<30>, NumberedOperation<31>, NumberedOperation<32>, NumberedOperation<33>, NumberedOperation<34>, NumberedOperation<35>,
    NumberedOperation<36>, NumberedOperation<37>, NumberedOperation<38>, NumberedOperation<39>, NumberedOperation<40>, NumberedOperation<41>,
    NumberedOperation<42>, NumberedOperation<43>, NumberedOperation<44>, NumberedOperation<45>, NumberedOperation<46>, NumberedOperation<47>,
};
