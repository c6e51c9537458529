// The status codes of the stream handles, the byte layer, the object streams
// and every record reader and writer built on them.
#pragma once

#include <cstdint>

enum : int32_t {
  kZnIOStatusOk = 0,
  // A failed read or write, a short read, or memory that ran out.
  kZnIOStatusError = 2,
  // The data (or the record's byte count) is used up.
  kZnIOStatusEnd = 3,
};
