/* A plug-in of the old interface that reads and writes the calling
   handler's variables and arrays, globals and evaluates expressions through
   the engine's callbacks. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "old_external.h"

/* Set by getXtable; the handlers make their engine calls through it, so none may run before that. */
static const OldCallback* callbacks;

static char* Copy(const char* text) {
  char* copy = malloc(strlen(text) + 1);
  if (copy != NULL) strcpy(copy, text);
  return copy;
}

/* Hands text over as the result without copying it, so it must be a heap block that the caller no
   longer uses. The handlers here pass 0 for failed: a callback's failure shows in the status text,
   not as a handler error. */
static void Answer(char** result, int32_t* pass, int32_t* error, char* text, int failed) {
  *result = text;
  *pass = 0;
  *error = failed;
}

/* "status S: TEXT" of a callback that gives a string. */
static char* Reported(char* text, int32_t status) {
  /* The 6 is the length of "(null)". The other 32 bytes cover "status ", a number of up to 11
     characters, ": " and the terminator. */
  char* line = malloc((text != NULL ? strlen(text) : 6) + 32);
  if (line != NULL) sprintf(line, "status %d: %s", (int)status, text != NULL ? text : "(null)");
  /* Takes ownership of text, so callers must not touch it afterwards. Setters pass NULL, which
     free ignores, and answer "status S: (null)". */
  free(text);
  return line;
}

static void GetVariable(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  /* Preset to a marker, here and in the other handlers, so that an answer of "status 7" can mean
     the callback left the status alone. */
  int32_t status = 7;
  char* text = callbacks[kOldGetVariable](argc > 0 ? argv[0] : NULL, NULL, NULL, &status);
  Answer(result, pass, error, Reported(text, status), 0);
}

static void SetVariable(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  /* Without a second argument the variable is set to the empty string. */
  callbacks[kOldSetVariable](argv[0], argc > 1 ? argv[1] : "", NULL, &status);
  Answer(result, pass, error, Reported(NULL, status), 0);
}

static void Evaluate(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  char* text = callbacks[kOldEvaluate](argc > 0 ? argv[0] : NULL, NULL, NULL, &status);
  Answer(result, pass, error, Reported(text, status), 0);
}

/* qsort passes pointers to the array's elements, which are themselves char*, so each side is
   dereferenced once. The order is by bytes: "10=a" comes before "2=b". */
static int CompareLines(const void* left, const void* right) {
  return strcmp(*(char* const*)left, *(char* const*)right);
}

/* The elements of an array variable as sorted "key=value" lines, after the
   count that a first call with count 0 gives. */
static void Elements(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argc;
  int32_t status = 7;
  /* Zero count and null arrays make the first call a query for the size alone; the second call
     needs arrays of that size. */
  OldArray record = {0, NULL, NULL};
  callbacks[kOldGetArray](argv[0], NULL, &record, &status);
  intptr_t count = record.count;
  char header[64];
  snprintf(header, sizeof header, "count %ld status %d", (long)count, (int)status);
  /* An empty array answers with the header only, which also avoids zero-sized allocations below. */
  if (count <= 0) {
    Answer(result, pass, error, Copy(header), 0);
    return;
  }
  /* The plug-in owns these two arrays, while the strings the second call puts in them belong to
     the engine. */
  record.values = calloc((size_t)count, sizeof(OldText));
  record.keys = calloc((size_t)count, sizeof(char*));
  callbacks[kOldGetArray](argv[0], NULL, &record, &status);
  char** lines = calloc((size_t)record.count, sizeof(char*));
  size_t size = strlen(header) + 1;
  for (intptr_t i = 0; i < record.count; ++i) {
    /* The 2 extra bytes are for "=" and the terminator: key "a" with a value of length 3 needs 1 +
       3 + 2 = 6. */
    lines[i] = malloc(strlen(record.keys[i]) + (size_t)record.values[i].length + 2);
    /* The precision limits the copy to the stated length, so the value need not end in a null
       byte. */
    sprintf(lines[i], "%s=%.*s", record.keys[i], (int)record.values[i].length, record.values[i].chars);
    /* One more byte per line pays for the newline put before it when the lines are joined. */
    size += strlen(lines[i]) + 1;
  }
  /* Sorting makes the answer independent of the order in which the engine lists the elements. */
  qsort(lines, (size_t)record.count, sizeof(char*), CompareLines);
  char* text = malloc(size);
  strcpy(text, header);
  for (intptr_t i = 0; i < record.count; ++i) {
    strcat(text, "\n");
    strcat(text, lines[i]);
    free(lines[i]);
  }
  /* The keys and values are the engine's: they go when the handler returns. */
  free(lines);
  free(record.values);
  free(record.keys);
  Answer(result, pass, error, text, 0);
}

/* Stores its arguments after the first into the variable the first names:
   under the keys 1, 2, 3 ... , or under "k" and the argument when the
   handler's name says keyed. */
static void StoreArray(char** argv, int32_t argc, int keyed, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  /* The first argument names the variable, so it is not counted: "v", "a", "b" store 2 elements. */
  intptr_t count = argc - 1;
  /* At least one element is requested, because calloc may return NULL for a size of zero. */
  OldText* values = calloc((size_t)(count > 0 ? count : 1), sizeof(OldText));
  /* Null keys select the numbered form; the loops below use the same test to skip the key strings. */
  char** keys = keyed ? calloc((size_t)(count > 0 ? count : 1), sizeof(char*)) : NULL;
  for (intptr_t i = 0; i < count; ++i) {
    /* The values borrow the argument strings, so only the array that holds them is freed later. */
    values[i].chars = argv[i + 1];
    values[i].length = (intptr_t)strlen(argv[i + 1]);
    if (keys != NULL) {
      /* Two extra bytes hold the "k" and the terminator: "ab" becomes "kab" in 4 bytes. */
      keys[i] = malloc(strlen(argv[i + 1]) + 2);
      sprintf(keys[i], "k%s", argv[i + 1]);
    }
  }
  OldArray record = {count, values, keys};
  callbacks[kOldSetArray](argv[0], NULL, &record, &status);
  if (keys != NULL)
    for (intptr_t i = 0; i < count; ++i) free(keys[i]);
  free(keys);
  free(values);
  Answer(result, pass, error, Reported(NULL, status), 0);
}

static void StoreList(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  StoreArray(argv, argc, 0, result, pass, error);
}

static void StoreKeyed(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  StoreArray(argv, argc, 1, result, pass, error);
}

static void GetElement(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  /* Starts empty, so a callback that stores nothing is reported as length 0 with no text. */
  OldText text = {NULL, 0};
  callbacks[kOldGetElement](argv[0], argc > 1 ? argv[1] : NULL, &text, &status);
  char* line = malloc((size_t)text.length + 48);
  sprintf(line, "status %d length %ld: %.*s", (int)status, (long)text.length, (int)text.length,
          text.chars != NULL ? text.chars : "");
  /* Unlike the strings in Elements, this text is the plug-in's to free. */
  free(text.chars);
  Answer(result, pass, error, line, 0);
}

static void SetElement(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  /* Needs three arguments: variable, key and value. The record borrows the value's characters and
     gives their length in bytes. */
  OldText text = {argv[2], (intptr_t)strlen(argv[2])};
  (void)argc;
  callbacks[kOldSetElement](argv[0], argv[1], &text, &status);
  Answer(result, pass, error, Reported(NULL, status), 0);
}

static void GetGlobal(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argc;
  int32_t status = 7;
  char* text = callbacks[kOldGetGlobal](argv[0], NULL, NULL, &status);
  Answer(result, pass, error, Reported(text, status), 0);
}

static void SetGlobal(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argc;
  int32_t status = 7;
  callbacks[kOldSetGlobal](argv[0], argv[1], NULL, &status);
  Answer(result, pass, error, Reported(NULL, status), 0);
}

/* A native text through UTF-8 and back: the engine frees both copies. */
static void RoundTrip(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argc;
  int32_t status = 7;
  /* Both results stay unfreed here because the engine releases them. Each conversion has its own
     status, so the answer shows which of the two failed. */
  char* utf8 = callbacks[kOldNativeToUTF8](argv[0], NULL, NULL, &status);
  int32_t back_status = 7;
  char* native = callbacks[kOldUTF8ToNative](utf8, NULL, NULL, &back_status);
  char* line = malloc(strlen(native != NULL ? native : "") + 64);
  sprintf(line, "utf8 bytes %zu status %d, back %s status %d", utf8 != NULL ? strlen(utf8) : (size_t)0,
          (int)status, native != NULL ? native : "(null)", (int)back_status);
  Answer(result, pass, error, line, 0);
}

/* Entries that read or evaluate are functions, "F", and those that store are commands, "C". The
   entry with an empty name must stay last. */
static const OldEntry kTable[] = {
    {"xvGet", "F", NULL, GetVariable, NULL},
    {"xvSet", "C", NULL, SetVariable, NULL},
    {"xvEval", "F", NULL, Evaluate, NULL},
    {"xvElements", "F", NULL, Elements, NULL},
    {"xvStoreList", "C", NULL, StoreList, NULL},
    {"xvStoreKeyed", "C", NULL, StoreKeyed, NULL},
    {"xvElement", "F", NULL, GetElement, NULL},
    {"xvSetElement", "C", NULL, SetElement, NULL},
    {"xvGlobal", "F", NULL, GetGlobal, NULL},
    {"xvSetGlobal", "C", NULL, SetGlobal, NULL},
    {"xvRoundTrip", "F", NULL, RoundTrip, NULL},
    /* The first library listed wins this name. */
    {"xGreet", "C", NULL, SetVariable, NULL},
    {"", "", NULL, NULL, NULL},
};

void getXtable(const OldCallback* table, OldFree free_function, const char** name, const OldEntry** handlers,
               OldFree* library_free) {
  (void)free_function;
  /* The table is kept by pointer, not copied, so it must outlive the handlers' use of it. */
  callbacks = table;
  *name = "old_variables";
  *handlers = kTable;
  *library_free = free;
}

void shutdownXtable(void) {
  printf("old_variables: shutdown\n");
  /* Flushed at once so the line is not held back in a buffer. */
  fflush(stdout);
}
