// The nul-terminated string types of the foreign module: native
// (Windows-1252), UTF-16 and UTF-8 buffers that native code takes and
// gives, each bridged to strings.
#include <cstring>

#include "modules/native_support.h"
#include "modules/standard_modules_private.h"

namespace {

ZnTypeInfoRef s_native = nullptr;
ZnTypeInfoRef s_wide = nullptr;
ZnTypeInfoRef s_utf8 = nullptr;
ZnTypeInfoRef s_null_error = nullptr;

enum class Kind { kNative, kWide, kUtf8 };

template <Kind kind>
size_t UnitSize() {
  return kind == Kind::kWide ? sizeof(ZnChar) : 1;
}

template <Kind kind>
size_t Length(const void* buffer) {
  if (kind == Kind::kWide) {
    const ZnChar* chars = static_cast<const ZnChar*>(buffer);
    size_t length = 0;
    while (chars[length] != 0) ++length;
    return length;
  }
  return std::strlen(static_cast<const char*>(buffer));
}

void*& Slot(void* contents) { return *static_cast<void**>(contents); }

bool Initialize(void* contents) {
  Slot(contents) = nullptr;
  return true;
}

void Finalize(void* contents) {
  ZnMemoryDeallocate(Slot(contents));
  Slot(contents) = nullptr;
}

bool Defined(void* contents, bool* r_defined) {
  *r_defined = Slot(contents) != nullptr;
  return true;
}

bool Move(void* from, void* to) {
  Slot(to) = Slot(from);
  Slot(from) = nullptr;
  return true;
}

template <Kind kind>
bool Copy(void* from, void* to) {
  void* source = Slot(from);
  if (source == nullptr) {
    Slot(to) = nullptr;
    return true;
  }
  size_t bytes = (Length<kind>(source) + 1) * UnitSize<kind>();
  void* copy;
  if (!ZnMemoryAllocateCopy(source, bytes, &copy)) return false;
  Slot(to) = copy;
  return true;
}

template <Kind kind>
bool Equal(void* left, void* right, bool* r_equal) {
  void* a = Slot(left);
  void* b = Slot(right);
  if (a == nullptr || b == nullptr) {
    *r_equal = left == right;
    return true;
  }
  size_t length = Length<kind>(a);
  *r_equal = length == Length<kind>(b) && std::memcmp(a, b, length * UnitSize<kind>()) == 0;
  return true;
}

template <Kind kind>
bool Hash(void* contents, uint32_t* r_hash) {
  void* buffer = Slot(contents);
  *r_hash = buffer == nullptr ? 0 : ZnHashBytes(buffer, Length<kind>(buffer) * UnitSize<kind>());
  return true;
}

// Native to string.
template <Kind kind>
bool ImportValue(void* contents, bool release, ZnValueRef* r_value) {
  void* buffer = Slot(contents);
  bool made;
  if (buffer == nullptr) {
    *r_value = ZnValueRetain(kZnNull);
    return true;
  }
  if (kind == Kind::kNative) {
    made = ZnStringCreateWithCString(static_cast<const char*>(buffer), r_value);
  } else if (kind == Kind::kWide) {
    made = ZnStringCreateWithWString(static_cast<const ZnChar*>(buffer), r_value);
  } else {
    made = ZnStringCreateWithBytes(static_cast<const uint8_t*>(buffer), static_cast<uint32_t>(Length<kind>(buffer)),
                                   kZnStringEncodingUTF8, false, r_value);
  }
  if (made && release) Finalize(contents);
  return made;
}

// String to native; a string holding U+0000 cannot be one.
template <Kind kind>
bool ExportValue(ZnValueRef value, bool release, void* r_contents) {
  if (ZnValueGetTypeCode(value) != kZnValueTypeCodeString)
    return ZnErrorThrowGeneric(ZnSTR("not a string"));
  uint32_t offset;
  if (ZnStringFirstIndexOfChar(value, 0, 0, kZnStringOptionExact, &offset))
    return ZnErrorCreateAndThrow(s_null_error, nullptr);
  bool made;
  if (kind == Kind::kNative) {
    char* chars = nullptr;
    made = ZnStringConvertToCString(value, &chars);
    if (made) Slot(r_contents) = chars;
  } else if (kind == Kind::kWide) {
    ZnChar* chars = nullptr;
    made = ZnStringConvertToWString(value, &chars);
    if (made) Slot(r_contents) = chars;
  } else {
    char* chars = nullptr;
    made = ZnStringConvertToUTF8String(value, &chars);
    if (made) Slot(r_contents) = chars;
  }
  if (made && release) ZnValueRelease(value);
  return made;
}

const ZnForeignLayoutCode kPointerLayout[] = {kZnForeignLayoutCodePointer};

template <Kind kind>
bool MakeType(const char* name, ZnTypeInfoRef* r_type) {
  ZnForeignTypeDescriptor descriptor = {};
  descriptor.size = sizeof(void*);
  descriptor.basetype = kZnNullTypeInfo;
  descriptor.bridgetype = kZnStringTypeInfo;
  descriptor.layout = kPointerLayout;
  descriptor.layout_size = 1;
  descriptor.initialize = Initialize;
  descriptor.finalize = Finalize;
  descriptor.defined = Defined;
  descriptor.move = Move;
  descriptor.copy = Copy<kind>;
  descriptor.equal = Equal<kind>;
  descriptor.hash = Hash<kind>;
  descriptor.import_value = ImportValue<kind>;
  descriptor.export_value = ExportValue<kind>;
  return ZnNamedForeignTypeInfoCreate(ZnNAME(name), &descriptor, r_type);
}

}  // namespace

bool ZnScriptForeignStringsInitialize() {
  ZnStringRef message = nullptr;
  bool made = ZnStringCreateWithCString("cannot export char U+0000 in nul-terminated string buffer", &message) &&
              ZnNamedErrorTypeInfoCreate(ZnNAME("com.kestrova.foreign.NullInZStringError"), ZnNAME("foreign"), message,
                                         &s_null_error) &&
              MakeType<Kind::kNative>("com.kestrova.foreign.NativeCString", &s_native) &&
              MakeType<Kind::kWide>("com.kestrova.foreign.WString", &s_wide) &&
              MakeType<Kind::kUtf8>("com.kestrova.foreign.UTF8String", &s_utf8);
  ZnValueRelease(message);
  if (!made) ZnScriptForeignStringsFinalize();
  return made;
}

void ZnScriptForeignStringsFinalize() {
  for (ZnTypeInfoRef* slot : {&s_native, &s_wide, &s_utf8, &s_null_error}) {
    ZnValueRelease(*slot);
    *slot = nullptr;
  }
}

ZN_API ZnTypeInfoRef ZnNativeCStringTypeInfo() { return s_native; }
ZN_API ZnTypeInfoRef ZnWStringTypeInfo() { return s_wide; }
ZN_API ZnTypeInfoRef ZnUTF8StringTypeInfo() { return s_utf8; }
