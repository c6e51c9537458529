/* A native library that the binding tests load by name. */
#include <stdint.h>

__attribute__((visibility("default"))) void ZnVmTestTwice(int32_t value, int32_t* r_result) { *r_result = 2 * value; }
