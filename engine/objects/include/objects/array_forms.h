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

#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/io_status.h"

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

// The elements that are neither arrays nor proper lists, in the flat form.
int32_t ZnArraySaveLegacy(ZnArrayRef array, ZnIOHandle* handle);
// Stores each entry read into the mutable array, as a string under a name
// made from its key.
int32_t ZnArrayLoadLegacy(ZnArrayRef array, ZnIOHandle* handle);

// The nested form. With nested_only only the elements that are arrays are
// written (the count still counts every element); nested levels are always
// written whole. A proper list goes as the array it stands for (element i
// under the key i); a value that the form cannot hold fails with 2.
int32_t ZnArraySave(ZnArrayRef array, bool nested_only, ZnObjectOutputStream& stream);
// Stores each entry read into the mutable array; an unknown kind, a short
// read or nesting deeper than the byte layer's depth limit gives 2.
int32_t ZnArrayLoad(ZnArrayRef array, ZnObjectInputStream& stream);
// The exact number of bytes ZnArraySave writes for the array.
uint64_t ZnArrayMeasure(ZnArrayRef array, bool nested_only);

// The array encodings of the script functions arrayEncode and arrayDecode:
// a first byte 5 and the nested form, or a first byte 6 and the array as a
// tagged value (ZnIOWriteValue). False when the array holds a value that
// the form cannot hold (an error pending only when memory ran out).
bool ZnArrayEncodeAsData(ZnArrayRef array, bool value_form, ZnDataRef* r_data);
// By the first byte: 2 the empty array, another byte below 6 the nested form
// (the byte is put back and read again by the object stream before the
// array), 6 and above a tagged value, which must be an array. False for
// bytes that hold none (an error pending only when memory ran out).
bool ZnArrayDecodeData(ZnDataRef data, ZnArrayRef* r_array);
