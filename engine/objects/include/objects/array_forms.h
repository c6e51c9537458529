// The two forms in which object records store arrays (the values of custom
// property sets).
//
// The flat form, on a handle: a u32 header (bits 0-29 the entry count, bit 30
// set for 4-byte value lengths), then per element that is not an array its
// key (a C string with a 1-byte length and a NUL; an empty key is the two
// bytes 1, 0) and its value as native text (a C string with the header's
// 2- or 4-byte length and no NUL).
//
// The nested form, on an object stream: a u32 count of all elements, then
// per element written a kind byte (1 empty, 2 string, 3 number, 5 array), a
// u32 size of what follows the kind byte, the key as a native string with
// its NUL and the value (nothing; a u32 count and the native characters; a
// big-endian double; a nested array in this form), and finally the byte 0.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/io_status.h"

class ZnIOHandle;
class ZnObjectInputStream;
class ZnObjectOutputStream;

// Kind bytes of the nested form.
enum : uint8_t {
  kZnArrayKindEnd = 0,
  kZnArrayKindEmpty = 1,
  kZnArrayKindString = 2,
  kZnArrayKindNumber = 3,
  // Read as a number too.
  kZnArrayKindNumberAlternative = 4,
  kZnArrayKindArray = 5,
};

// The elements that are not arrays, in the flat form.
int32_t ZnArraySaveLegacy(ZnArrayRef array, ZnIOHandle* handle);
// Stores each entry read into the mutable array, as a string under a name
// made from its key.
int32_t ZnArrayLoadLegacy(ZnArrayRef array, ZnIOHandle* handle);

// The nested form. With nested_only only the elements that are arrays are
// written (the count still counts every element); nested levels are always
// written whole. A value that the form cannot hold fails with 2.
int32_t ZnArraySave(ZnArrayRef array, bool nested_only, ZnObjectOutputStream& stream);
// Stores each entry read into the mutable array; an unknown kind, a short
// read or nesting deeper than the byte layer's depth limit gives 2.
int32_t ZnArrayLoad(ZnArrayRef array, ZnObjectInputStream& stream);
// The exact number of bytes ZnArraySave writes for the array.
uint64_t ZnArrayMeasure(ZnArrayRef array, bool nested_only);
