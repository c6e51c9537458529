/* What a plug-in of the old interface sees of the engine: its handler
   table, the callback table it is handed and the records some callbacks
   fill. Every field is pointer-sized. */
#ifndef KESTROVA_TESTS_OLD_EXTERNAL_H
#define KESTROVA_TESTS_OLD_EXTERNAL_H

#include <stdint.h>

typedef void (*OldHandler)(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error);

typedef struct {
  const char* name;
  const char* type;
  void* unused_1;
  OldHandler handler;
  void* unused_2;
} OldEntry;

typedef char* (*OldCallback)(void* a, void* b, void* c, int32_t* status);
typedef void (*OldFree)(void* block);

typedef struct {
  char* chars;
  intptr_t length;
} OldText;

typedef struct {
  intptr_t count;
  OldText* values;
  char** keys;
} OldArray;

enum {
  kOldIdleFunction = 0,
  kOldStatements = 3,
  kOldEvaluate = 5,
  kOldGetGlobal = 6,
  kOldSetGlobal = 7,
  kOldFieldByName = 8,
  kOldFieldByNumber = 9,
  kOldFieldById = 10,
  kOldSetFieldByName = 11,
  kOldSetFieldByNumber = 12,
  kOldSetFieldById = 13,
  kOldRedrawImageByName = 14,
  kOldRedrawImageByNumber = 15,
  kOldRedrawImageByReference = 16,
  kOldGetVariable = 17,
  kOldSetVariable = 18,
  kOldGetElement = 19,
  kOldSetElement = 20,
  kOldGetArray = 21,
  kOldSetArray = 22,
  kOldAddRunloopAction = 23,
  kOldRemoveRunloopAction = 24,
  kOldWaitForEvent = 25,
  kOldStackToScreen = 26,
  kOldScreenToStack = 27,
  kOldUTF8Statements = 28,
  /* The UTF-8 forms of slots 8 to 16. */
  kOldUTF8FieldByName = 32,
  kOldUTF8GetVariable = 41,
  kOldWindowValue = 54,
  kOldNativeToUTF8 = 55,
  kOldUTF8ToNative = 56,
  kOldDiskAllowed = 58,
};

#endif
