// Random bytes and reals from the kernel's cryptographic source
// (getrandom(2), which blocks only until the source is first seeded).
#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "random_private.h"

namespace {

constexpr const char kFailedMessage[] = "Failed to generate random data";
constexpr const char kNoSourceMessage[] =
    "Failed to generate random data: failed to acquire cryptographic context";

}  // namespace

bool ZnSRandomThrowFailure(int error_code) {
  // Without the system call there is no source at all; every other failure
  // is the generator's.
  const char* text = error_code == ENOSYS ? kNoSourceMessage : kFailedMessage;
  ZnStringRef reason = ZnSTR(text);
  if (reason == nullptr) return ZnErrorThrowOutOfMemory();
  return ZnErrorThrowGeneric(reason);
}

bool ZnSRandomFillBytes(void* r_bytes, size_t count) {
  auto* at = static_cast<uint8_t*>(r_bytes);
  while (count > 0) {
    const ssize_t got = getrandom(at, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return ZnSRandomThrowFailure(errno);
    }
    if (got == 0) return ZnSRandomThrowFailure(EIO);
    at += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

bool ZnSRandomRealFromDraw(uint64_t draw, double* r_real) {
  double d;
  static_assert(sizeof(d) == sizeof(draw));
  std::memcpy(&d, &draw, sizeof(d));
  if (!std::isfinite(d)) return false;
  int exponent;
  const double m = std::frexp(std::fabs(d), &exponent);
  // A zero draw has no fraction in [0.5, 1) and would give -1.
  if (m < 0.5) return false;
  *r_real = 2 * m - 1;
  return true;
}

bool ZnSRandomData(uint32_t count, ZnDataRef* r_data) {
  ZnDataRef data;
  if (!ZnDataCreateMutable(count, &data)) return false;
  if (count != 0) {
    // The bytes of a freshly made mutable value belong to it alone.
    auto* bytes = const_cast<uint8_t*>(ZnDataGetBytePtr(data));
    if (!ZnSRandomFillBytes(bytes, count)) {
      ZnValueRelease(data);
      return false;
    }
  }
  if (!ZnDataCopyAndRelease(data, r_data)) {
    ZnValueRelease(data);
    return false;
  }
  return true;
}

double ZnSRandomReal() {
  for (;;) {
    uint64_t draw;
    if (!ZnSRandomFillBytes(&draw, sizeof(draw))) return std::numeric_limits<double>::quiet_NaN();
    double real;
    if (ZnSRandomRealFromDraw(draw, &real)) return real;
  }
}
