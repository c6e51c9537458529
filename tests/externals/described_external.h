/* What a plug-in of the described interface sees of the engine: its
   description, its handlers and the engine's function table (version 7).
   Every field is pointer-sized. */
#ifndef KESTROVA_TESTS_DESCRIBED_EXTERNAL_H
#define KESTROVA_TESTS_DESCRIBED_EXTERNAL_H

#include <stdbool.h>
#include <stdint.h>

/* Var and Obj point to structs that have no definition here, so a plug-in can hold these handles
   and pass them back but cannot look inside them. */
typedef struct ExternalVariable* Var;
typedef struct ExternalObject* Obj;

typedef bool (*DescribedHandler)(Var* argv, uint32_t argc, Var result);

typedef struct {
  intptr_t type; /* 1 command, 2 function, 0 ends the table */
  const char* name;
  DescribedHandler handler;
} DescribedEntry;

/* The two unused pointers hold their places: name must stay the third pointer-sized field and
   handlers the fourth, so neither may be removed or reordered. */
typedef struct {
  void* unused_1;
  void* unused_2;
  const char* name;
  const DescribedEntry* handlers;
} Description;

typedef struct {
  uintptr_t version;
  /* Valid slots run from 0 to 30. The entries are untyped, so each has to be cast to its real
     signature before it is called. */
  void* functions[31];
} Interface;

/* Value types of the options word. */
enum {
  kTypeVariable = 0,
  kTypeBoolean = 1,
  kTypeInteger = 2,
  kTypeReal = 4,
  kTypeNativeCString = 6,
  kTypeUTF8CString = 8,
};

typedef int32_t (*RunOnMainThread)(void (*callback)(void*), void* context, uint32_t flags);
/* Like most signatures below, this one returns an int32_t and delivers its real answer through an
   out pointer. */
typedef int32_t (*MakeVariable)(Var* out);
typedef int32_t (*VariableOnly)(Var variable);
typedef int32_t (*QueryVariable)(Var variable, uint32_t query, void* out);
typedef int32_t (*StoreValue)(Var variable, uint32_t options, const void* value);
typedef int32_t (*FetchValue)(Var variable, uint32_t options, void* out);
typedef int32_t (*CountElements)(Var variable, uint32_t* out);
typedef int32_t (*Iterate)(Var variable, uint32_t* iterator, uint32_t options, void* key, Var* value);
typedef int32_t (*LookUp)(Var variable, uint32_t options, const void* key, bool ensure, Var* out);
typedef int32_t (*ObjectOnly)(Obj object);
typedef int32_t (*Send)(Obj object, uint32_t is_function, const char* message, Var* argv, uint32_t argc,
                        int32_t* status);
typedef int32_t (*Evaluate)(const char* expression, void* a, void* b, void* c, Var result);
typedef int32_t (*RunStatements)(const char* statements);
typedef int32_t (*ContextQuery)(uint32_t query, uint32_t options, void* out);
typedef int32_t (*ResolveObject)(const char* reference, Obj* out);
/* The unused argument still has to be passed, or name, index and value would each arrive one
   position early. */
typedef int32_t (*PropertyAccess)(Obj object, void* unused, const char* name, const char* index, Var value);
typedef int32_t (*RedrawControl)(Obj object, uint32_t flags, const int32_t* rectangle);

/* The cast silences the compiler, so nothing checks that type fits slot or that slot is below 31.
   A mismatched pair compiles and then calls the function with the wrong arguments. */
#define CALL(table, slot, type) ((type)(table)->functions[slot])

#endif
