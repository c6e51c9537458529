// The built-in foreign types ("__builtin__.bool" and the other seven), their
// conversions to and from foundation values, and the two conversion error
// types.
//
// On this 64-bit host the pointer, size and signed size types hold 8 bytes;
// their numbers travel as reals, so exports are limited to +/-2^53.
#include <cmath>
#include <cstring>
#include <sys/types.h>

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "handler_private.h"

// These eight variables are null until ZnForeignTypesInitialize fills them through the slot
// pointers in the table below, and null again after ZnForeignTypesFinalize. The exporters read
// them at call time to name the type in an error.
ZnTypeInfoRef kZnBoolTypeInfo = nullptr;
ZnTypeInfoRef kZnIntTypeInfo = nullptr;
ZnTypeInfoRef kZnUIntTypeInfo = nullptr;
ZnTypeInfoRef kZnFloatTypeInfo = nullptr;
ZnTypeInfoRef kZnDoubleTypeInfo = nullptr;
ZnTypeInfoRef kZnPointerTypeInfo = nullptr;
ZnTypeInfoRef kZnSizeTypeInfo = nullptr;
ZnTypeInfoRef kZnSSizeTypeInfo = nullptr;

namespace {

// Registered after the eight foreign types, so they can still be null while those are being set
// up. ThrowConversionError tests for that.
ZnTypeInfoRef s_import_error_type = nullptr;
ZnTypeInfoRef s_export_error_type = nullptr;

// Numbers beyond this magnitude are not exact as reals.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

// Hands back the result of the throw, so an exporter can raise the error and return in one
// statement.
bool ThrowOverflow(ZnTypeInfoRef type) { return ZnForeignThrowExportError(type, "numeric overflow"); }

// The real value of a number, or the export error for any other value.
bool FetchReal(ZnTypeInfoRef type, ZnValueRef value, double* r_real) {
  // The null test has to come first, since the type code is read from the value. Only number
  // values are accepted; a string of digits is not converted.
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeNumber)
    return ZnForeignThrowExportError(type, "value is not a number");
  *r_real = ZnNumberFetchAsReal(value);
  return true;
}

// The last step of each export, reached only once the contents are written. A failed export
// therefore never releases the value, and the caller still holds its reference even if it passed
// release as true.
bool FinishExport(ZnValueRef value, bool release) {
  if (release) ZnValueRelease(value);
  return true;
}

// Stores the number truncated toward zero as T after the range tests; NaN
// passes the tests and stores `nan_value`.
template <typename T>
bool ExportInteger(ZnTypeInfoRef type, ZnValueRef value, bool release, void* r_contents, double minimum,
                   double maximum, T nan_value) {
  double real = 0;
  if (!FetchReal(type, value, &real)) return false;
  // The tests come before the cast because converting an out-of-range double to an integer is
  // undefined. They look at the value before truncation: 3.9 is stored as 3, but 2147483647.5
  // overflows an int and -0.5 overflows a uint.
  if (real < -kExactIntegerLimit || real > kExactIntegerLimit || real < minimum || real > maximum)
    return ThrowOverflow(type);
  // Each comparison with NaN is false, so NaN gets past the range tests and must be replaced here,
  // as casting it to an integer is undefined too.
  T stored = std::isnan(real) ? nan_value : static_cast<T>(real);
  std::memcpy(r_contents, &stored, sizeof(T));
  return FinishExport(value, release);
}

// Copies the bytes out rather than dereferencing a cast pointer, so the contents need no
// particular alignment.
template <typename T>
T Read(const void* contents) {
  T value;
  std::memcpy(&value, contents, sizeof(T));
  return value;
}

// Serves as both the move and the copy operation of each type, with the source first. The source
// keeps its bytes after a move, and the two places must not overlap, as memcpy requires.
template <typename T>
bool CopyContents(void* from, void* to) {
  std::memcpy(to, from, sizeof(T));
  return true;
}

// Compares values, not bytes, so 0.0 and -0.0 are equal for the floating types.
template <typename T>
bool EqualContents(void* left, void* right, bool* r_equal) {
  // Numeric equality: NaN is unequal to everything.
  *r_equal = Read<T>(left) == Read<T>(right);
  return true;
}

// The contents are plain numbers or an unowned pointer, so there is nothing to give back when a
// value goes away.
void FinalizeNothing(void*) {}

// Mixes the upper half into the lower one, so both affect the 32-bit result: 0x0000000100000002
// gives 1 ^ 2 = 3. Values below 2^32 come out unchanged.
uint32_t Fold64(uint64_t value) { return static_cast<uint32_t>(value ^ (value >> 32)); }

bool ImportUnsigned64(uint64_t value, ZnValueRef* r_value) {
  // The cast is reached only for values an int32_t can hold: 2147483647 becomes an integer number
  // and 2147483648 a real.
  if (value <= 0x7FFFFFFFu) return ZnNumberCreateWithInteger(static_cast<int32_t>(value), r_value);
  // Above 2^53 the conversion may round, so 2^53 + 1 becomes 2^53. Import accepts such values,
  // although export refuses numbers beyond that limit.
  return ZnNumberCreateWithReal(static_cast<double>(value), r_value);
}

bool ImportSigned64(int64_t value, ZnValueRef* r_value) {
  // Both bounds are tested in 64 bits before narrowing, so -2147483648 stays an integer and
  // -2147483649 becomes a real.
  if (value >= INT32_MIN && value <= INT32_MAX) return ZnNumberCreateWithInteger(static_cast<int32_t>(value), r_value);
  return ZnNumberCreateWithReal(static_cast<double>(value), r_value);
}

// --- bool: one byte, true when not 0.

bool BoolHash(void* contents, uint32_t* r_hash) {
  *r_hash = Read<uint8_t>(contents);
  return true;
}
// The unnamed flag is ignored, here and in the other importers. The contents hold no reference
// that would need releasing.
bool BoolImport(void* contents, bool, ZnValueRef* r_value) {
  return ZnBooleanCreateWithBool(Read<uint8_t>(contents) != 0, r_value);
}
bool BoolExport(ZnValueRef value, bool release, void* r_contents) {
  // Compares with the kZnTrue object itself. Any other value stores 0, and unlike the numeric
  // exporters this one raises no error for a value of the wrong kind.
  uint8_t byte = value == kZnTrue ? 1 : 0;
  std::memcpy(r_contents, &byte, 1);
  return FinishExport(value, release);
}
bool BoolDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringCreateWithCString(Read<uint8_t>(contents) != 0 ? "<foreign true>" : "<foreign false>",
                                   r_description);
}

// --- int: signed 32-bit.

bool IntHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashInteger(Read<int32_t>(contents));
  return true;
}
bool IntImport(void* contents, bool, ZnValueRef* r_value) {
  return ZnNumberCreateWithInteger(Read<int32_t>(contents), r_value);
}
bool IntExport(ZnValueRef value, bool release, void* r_contents) {
  // NaN is stored as INT32_MIN, which is also what a genuine -2147483648 stores, so the two cannot
  // be told apart afterwards.
  return ExportInteger<int32_t>(kZnIntTypeInfo, value, release, r_contents, -2147483648.0, 2147483647.0, INT32_MIN);
}
bool IntDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign integer %i>", Read<int32_t>(contents));
}

// --- uint: unsigned 32-bit.

bool UIntHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashUInteger(Read<uint32_t>(contents));
  return true;
}
bool UIntImport(void* contents, bool, ZnValueRef* r_value) {
  // Passes the full unsigned range on as it is, leaving the choice of number representation to the
  // number constructor.
  return ZnNumberCreateWithUnsignedInteger(Read<uint32_t>(contents), r_value);
}
bool UIntExport(ZnValueRef value, bool release, void* r_contents) {
  // The minimum of 0 makes every negative number an overflow error instead of letting it wrap. NaN
  // is stored as 0.
  return ExportInteger<uint32_t>(kZnUIntTypeInfo, value, release, r_contents, 0.0, 4294967295.0, 0);
}
bool UIntDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign unsigned integer %u>", Read<uint32_t>(contents));
}

// --- float and double.

bool FloatHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashDouble(Read<float>(contents));
  return true;
}
bool FloatImport(void* contents, bool, ZnValueRef* r_value) {
  // Widening to double is exact, but it shows the rounding already in the float: one holding 0.1
  // is imported as about 0.1000000015.
  return ZnNumberCreateWithReal(Read<float>(contents), r_value);
}
bool FloatExport(ZnValueRef value, bool release, void* r_contents) {
  double real = 0;
  if (!FetchReal(kZnFloatTypeInfo, value, &real)) return false;
  // No range test: out-of-range reals become infinities.
  float stored = static_cast<float>(real);
  std::memcpy(r_contents, &stored, sizeof stored);
  return FinishExport(value, release);
}
bool FloatDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign float %g>", static_cast<double>(Read<float>(contents)));
}

bool DoubleHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashDouble(Read<double>(contents));
  return true;
}
bool DoubleImport(void* contents, bool, ZnValueRef* r_value) {
  return ZnNumberCreateWithReal(Read<double>(contents), r_value);
}
bool DoubleExport(ZnValueRef value, bool release, void* r_contents) {
  double real = 0;
  if (!FetchReal(kZnDoubleTypeInfo, value, &real)) return false;
  // The real is stored unchanged. Infinities, NaN and magnitudes above 2^53 all pass, since the
  // limit applies only to the integer exporters.
  std::memcpy(r_contents, &real, sizeof real);
  return FinishExport(value, release);
}
bool DoubleDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign double %g>", Read<double>(contents));
}

// --- pointer: no bridge; defined when not null.

bool PointerInitialize(void* contents) {
  // Pointer is the only built-in type with an initialiser and a defined test. They work as a pair:
  // a fresh value starts as null, which PointerDefined reports as not defined.
  void* null_pointer = nullptr;
  std::memcpy(contents, &null_pointer, sizeof null_pointer);
  return true;
}
bool PointerDefined(void* contents, bool* r_defined) {
  *r_defined = Read<void*>(contents) != nullptr;
  return true;
}
bool PointerHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashPointer(Read<void*>(contents));
  return true;
}
bool PointerDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign pointer %p>", Read<void*>(contents));
}

// --- size and ssize: 8 bytes here.

bool SizeHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashUSize(Fold64(Read<uint64_t>(contents)));
  return true;
}
bool SizeImport(void* contents, bool, ZnValueRef* r_value) { return ImportUnsigned64(Read<uint64_t>(contents), r_value); }
// The type could hold more, but the upper bound is 2^53, past which neighbouring integers can
// share one real. 2^53 itself is accepted; the next real, 2^53 + 2, is an overflow.
bool SizeExport(ZnValueRef value, bool release, void* r_contents) {
  return ExportInteger<uint64_t>(kZnSizeTypeInfo, value, release, r_contents, 0.0, kExactIntegerLimit, 0);
}
bool SizeDescribe(void* contents, ZnStringRef* r_description) {
  // The cast makes the argument's type the one that %zu expects.
  return ZnStringFormat(r_description, "<foreign size %zu>", static_cast<size_t>(Read<uint64_t>(contents)));
}

// Folding happens on the unsigned form, where the shift brings in zeros. Different values may fold
// alike: -1 has two equal halves and folds to 0, as 0 does. Equality is decided by EqualContents,
// not by the hash.
bool SSizeHash(void* contents, uint32_t* r_hash) {
  *r_hash = ZnHashSize(static_cast<int32_t>(Fold64(static_cast<uint64_t>(Read<int64_t>(contents)))));
  return true;
}
bool SSizeImport(void* contents, bool, ZnValueRef* r_value) { return ImportSigned64(Read<int64_t>(contents), r_value); }
bool SSizeExport(ZnValueRef value, bool release, void* r_contents) {
  // NaN is stored as INT64_MIN, which lies outside the accepted range of +/-2^53, so no exported
  // number can produce the same contents.
  return ExportInteger<int64_t>(kZnSSizeTypeInfo, value, release, r_contents, -kExactIntegerLimit, kExactIntegerLimit,
                                INT64_MIN);
}
bool SSizeDescribe(void* contents, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<foreign ssize %zd>", static_cast<ssize_t>(Read<int64_t>(contents)));
}

// ---------------------------------------------------------------------------
// Registration.

enum class Bridge { kNone, kBoolean, kNumber };

// One row of the registration table. RegisterForeignType turns it into a descriptor, and
// ZnForeignTypesFinalize uses the slot again to release the type.
struct BuiltinForeignType {
  const char* name;
  // The address of the global that receives the created type, so one loop can fill and later clear
  // all eight.
  ZnTypeInfoRef* slot;
  uint32_t size;
  // Selects the foundation type that values convert to and from. Only pointer has kNone, and its
  // two conversion functions are null to match.
  Bridge bridge;
  ZnForeignLayoutCode layout;
  bool (*initialize)(void*);
  bool (*defined)(void*, bool*);
  bool (*copy)(void*, void*);
  bool (*equal)(void*, void*, bool*);
  bool (*hash)(void*, uint32_t*);
  bool (*import_value)(void*, bool, ZnValueRef*);
  bool (*export_value)(ZnValueRef, bool, void*);
  bool (*describe)(void*, ZnStringRef*);
};

// In the order they are registered.
const BuiltinForeignType kBuiltinForeignTypes[] = {
    {"__builtin__.bool", &kZnBoolTypeInfo, 1, Bridge::kBoolean, kZnForeignLayoutCodeBoolean, nullptr, nullptr,
     CopyContents<uint8_t>, EqualContents<uint8_t>, BoolHash, BoolImport, BoolExport, BoolDescribe},
    {"__builtin__.int", &kZnIntTypeInfo, 4, Bridge::kNumber, kZnForeignLayoutCodeSInt32, nullptr, nullptr,
     CopyContents<int32_t>, EqualContents<int32_t>, IntHash, IntImport, IntExport, IntDescribe},
    {"__builtin__.uint", &kZnUIntTypeInfo, 4, Bridge::kNumber, kZnForeignLayoutCodeUInt32, nullptr, nullptr,
     CopyContents<uint32_t>, EqualContents<uint32_t>, UIntHash, UIntImport, UIntExport, UIntDescribe},
    {"__builtin__.float", &kZnFloatTypeInfo, 4, Bridge::kNumber, kZnForeignLayoutCodeFloat, nullptr, nullptr,
     CopyContents<float>, EqualContents<float>, FloatHash, FloatImport, FloatExport, FloatDescribe},
    {"__builtin__.double", &kZnDoubleTypeInfo, 8, Bridge::kNumber, kZnForeignLayoutCodeDouble, nullptr, nullptr,
     CopyContents<double>, EqualContents<double>, DoubleHash, DoubleImport, DoubleExport, DoubleDescribe},
    {"__builtin__.pointer", &kZnPointerTypeInfo, sizeof(void*), Bridge::kNone, kZnForeignLayoutCodePointer,
     PointerInitialize, PointerDefined, CopyContents<void*>, EqualContents<void*>, PointerHash, nullptr, nullptr,
     PointerDescribe},
    {"__builtin__.size", &kZnSizeTypeInfo, 8, Bridge::kNumber, kZnForeignLayoutCodeUInt64, nullptr, nullptr,
     CopyContents<uint64_t>, EqualContents<uint64_t>, SizeHash, SizeImport, SizeExport, SizeDescribe},
    {"__builtin__.ssize", &kZnSSizeTypeInfo, 8, Bridge::kNumber, kZnForeignLayoutCodeSInt64, nullptr, nullptr,
     CopyContents<int64_t>, EqualContents<int64_t>, SSizeHash, SSizeImport, SSizeExport, SSizeDescribe},
};

// On success the caller owns the name and has to release it.
bool MakeName(const char* text, ZnNameRef* r_name) {
  return ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(std::strlen(text)), r_name);
}

bool RegisterForeignType(const BuiltinForeignType& entry) {
  // Zeroes the whole descriptor first, so a field not assigned below is null or 0 rather than
  // indeterminate.
  ZnForeignTypeDescriptor descriptor = {};
  descriptor.size = entry.size;
  descriptor.basetype = kZnNullTypeInfo;
  descriptor.bridgetype = entry.bridge == Bridge::kBoolean  ? kZnBooleanTypeInfo
                          : entry.bridge == Bridge::kNumber ? kZnNumberTypeInfo
                                                            : kZnNullTypeInfo;
  // The layout is passed as an array of one code, pointing into the table entry. The table is
  // static, so the address stays valid after this function returns.
  descriptor.layout = &entry.layout;
  descriptor.layout_size = 1;
  descriptor.initialize = entry.initialize;
  descriptor.finalize = FinalizeNothing;
  descriptor.defined = entry.defined;
  descriptor.move = entry.copy;
  descriptor.copy = entry.copy;
  descriptor.equal = entry.equal;
  descriptor.hash = entry.hash;
  descriptor.import_value = entry.import_value;
  descriptor.export_value = entry.export_value;
  descriptor.describe = entry.describe;
  ZnNameRef name;
  if (!MakeName(entry.name, &name)) return false;
  bool made = ZnNamedForeignTypeInfoCreate(name, &descriptor, entry.slot);
  // Drops this function's own reference whether or not the type was made.
  ZnValueRelease(name);
  return made;
}

// The domain stays the caller's: it is used for both error types and is not released here. The
// name and message are created here and released on each path that made them.
bool RegisterErrorType(const char* name_text, ZnNameRef domain, const char* message_text, ZnTypeInfoRef* r_type) {
  ZnNameRef name;
  if (!MakeName(name_text, &name)) return false;
  ZnStringRef message;
  if (!ZnStringCreateWithCString(message_text, &message)) {
    // At this point the name is the only thing made, so it is the only thing to undo.
    ZnValueRelease(name);
    return false;
  }
  bool made = ZnNamedErrorTypeInfoCreate(name, domain, message, r_type);
  ZnValueRelease(message);
  ZnValueRelease(name);
  return made;
}

bool ThrowConversionError(ZnTypeInfoRef error_type, ZnTypeInfoRef type, const char* reason) {
  ZnStringRef reason_string = ZnSTR(reason);
  // A null error type means the conversion error types are not registered, either during start-up
  // or after finalising. The out-of-memory error is thrown instead, as it needs neither the type
  // nor the reason string.
  if (error_type == nullptr || reason_string == nullptr) return ZnErrorThrowOutOfMemory();
  // The keys "type" and "reason" match the %{type} and %{reason} placeholders in the registered
  // messages. The final nullptr ends the argument list.
  return ZnErrorCreateAndThrow(error_type, "type", static_cast<ZnValueRef>(type), "reason",
                               static_cast<ZnValueRef>(reason_string), nullptr);
}

}  // namespace

bool ZnForeignThrowExportError(ZnTypeInfoRef type, const char* reason) {
  return ThrowConversionError(s_export_error_type, type, reason);
}

bool ZnForeignThrowImportError(ZnTypeInfoRef type, const char* reason) {
  return ThrowConversionError(s_import_error_type, type, reason);
}

// Stops at the first failure and leaves whatever was already registered in place. The caller has
// to run ZnForeignTypesFinalize to undo it, as ZnForeignValuesInitialize does.
bool ZnForeignTypesInitialize() {
  for (const BuiltinForeignType& entry : kBuiltinForeignTypes)
    if (!RegisterForeignType(entry)) return false;
  ZnNameRef domain;
  if (!MakeName("runtime", &domain)) return false;
  // The && skips the second registration when the first fails. Either way control reaches the
  // release of the domain below.
  bool made = RegisterErrorType("kestrova.lang.ForeignTypeImportError", domain,
                                "error importing foreign '%{type}' value: %{reason}", &s_import_error_type) &&
              RegisterErrorType("kestrova.lang.ForeignTypeExportError", domain,
                                "error exporting foreign '%{type}' value: %{reason}", &s_export_error_type);
  ZnValueRelease(domain);
  return made;
}

// Also runs after a partial initialisation, when the slots not reached are still null. Clearing
// each variable after its release keeps a stale reference from being used or released a second
// time.
void ZnForeignTypesFinalize() {
  for (const BuiltinForeignType& entry : kBuiltinForeignTypes) {
    ZnValueRelease(*entry.slot);
    *entry.slot = nullptr;
  }
  ZnValueRelease(s_import_error_type);
  ZnValueRelease(s_export_error_type);
  s_import_error_type = nullptr;
  s_export_error_type = nullptr;
}

// This and the seven accessors below return the current variable without retaining it, so the
// caller gets no reference of its own. The result is null outside the span between initialising
// and finalising.
ZnTypeInfoRef ZnForeignBoolTypeInfo() { return kZnBoolTypeInfo; }
ZnTypeInfoRef ZnForeignIntTypeInfo() { return kZnIntTypeInfo; }
ZnTypeInfoRef ZnForeignUIntTypeInfo() { return kZnUIntTypeInfo; }
ZnTypeInfoRef ZnForeignFloatTypeInfo() { return kZnFloatTypeInfo; }
ZnTypeInfoRef ZnForeignDoubleTypeInfo() { return kZnDoubleTypeInfo; }
ZnTypeInfoRef ZnForeignPointerTypeInfo() { return kZnPointerTypeInfo; }
ZnTypeInfoRef ZnForeignSizeTypeInfo() { return kZnSizeTypeInfo; }
ZnTypeInfoRef ZnForeignSSizeTypeInfo() { return kZnSSizeTypeInfo; }

// The initialise step of the foreign values and handler values.
bool ZnForeignValuesInitialize() {
  // Both sets of type operations are registered before any foreign type is created. The failure
  // path below undoes only the types, not these registrations.
  ZnForeignRegisterTypeOps();
  ZnHandlerRegisterTypeOps();
  if (ZnForeignTypesInitialize()) return true;
  // A failing step is not finalised by the caller: undo what was made.
  ZnForeignTypesFinalize();
  return false;
}

void ZnForeignValuesFinalize() { ZnForeignTypesFinalize(); }
