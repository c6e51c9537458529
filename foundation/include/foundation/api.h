// Basic types shared by every public header of the foundation library.
#pragma once

#include <cstddef>
#include <cstdint>

// Exported functions are C-callable and visible to dlsym on the program;
// everything else is hidden (the build uses -fvisibility=hidden).
#define ZN_EXPORT __attribute__((visibility("default")))
#define ZN_API extern "C" ZN_EXPORT
// Internal functions keep C++ linkage and hidden visibility.
#define ZN_INTERNAL

// One UTF-16 code unit.
typedef char16_t ZnChar;
// One native (Windows-1252) character.
typedef char ZnNativeChar;
// A code point.
typedef uint32_t ZnCodepoint;

// Every foundation value starts with this two-word header.
struct ZnValue;
typedef struct ZnValue* ZnValueRef;

// Typed references: each is a ZnValueRef of the given type code.
typedef struct ZnValue* ZnBooleanRef;
typedef struct ZnValue* ZnNumberRef;
typedef struct ZnValue* ZnNameRef;
typedef struct ZnValue* ZnStringRef;
typedef struct ZnValue* ZnDataRef;
typedef struct ZnValue* ZnArrayRef;
typedef struct ZnValue* ZnListRef;
typedef struct ZnValue* ZnSetRef;
typedef struct ZnValue* ZnProperListRef;
typedef struct ZnValue* ZnCustomValueRef;
typedef struct ZnValue* ZnRecordRef;
typedef struct ZnValue* ZnHandlerRef;
typedef struct ZnValue* ZnTypeInfoRef;
typedef struct ZnValue* ZnErrorRef;
typedef struct ZnValue* ZnForeignValueRef;
typedef struct ZnValue* ZnStreamRef;

// A range of code units (bytes for data): start and count.
struct ZnRange {
  uint32_t start;
  uint32_t count;
};

// Comparison options of every comparing, searching and hashing operation.
enum : uint32_t {
  kZnStringOptionExact = 0,
  kZnStringOptionNormalized = 1,
  kZnStringOptionCaseless = 2,
  kZnStringOptionCaselessNormalized = 3,
};

// Value type codes (top four bits of the flags word).
enum ZnValueTypeCode : uint32_t {
  kZnValueTypeCodeNull = 0,
  kZnValueTypeCodeBoolean = 1,
  kZnValueTypeCodeNumber = 2,
  kZnValueTypeCodeName = 3,
  kZnValueTypeCodeString = 4,
  kZnValueTypeCodeData = 5,
  kZnValueTypeCodeArray = 6,
  kZnValueTypeCodeList = 7,
  kZnValueTypeCodeSet = 8,
  kZnValueTypeCodeProperList = 9,
  kZnValueTypeCodeCustom = 10,
  kZnValueTypeCodeRecord = 11,
  kZnValueTypeCodeHandler = 12,
  kZnValueTypeCodeTypeInfo = 13,
  kZnValueTypeCodeError = 14,
  kZnValueTypeCodeForeignValue = 15,
};
