/* A plug-in of the old interface with native and UTF-8 forms of one
   command, commands and functions that pass or fail, and counters of the
   engine's calls into it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "old_external.h"

/* Set by getXtable and read by Slots, so the table has to be handed over before that handler runs. */
static const OldCallback* callbacks;
static OldFree engine_free;
static int tables_given;
static int shutdowns;

static char* Copy(const char* text) {
  /* The extra byte is for the terminator: "ab" takes 3. The copy comes from malloc to match the
     free that getXtable hands out as library_free. */
  char* copy = malloc(strlen(text) + 1);
  if (copy != NULL) strcpy(copy, text);
  return copy;
}

/* The arguments joined by "," after a prefix. */
static char* Joined(const char* prefix, char** argv, int32_t argc) {
  /* Each argument counts one byte for a comma, though the first gets none, so one byte stays
     spare. For "utf8:" with "a" and "bc" the size is 6 + 2 + 3 = 11, while "utf8:a,bc" needs 10. */
  size_t size = strlen(prefix) + 1;
  for (int32_t i = 0; i < argc; ++i) size += strlen(argv[i]) + 1;
  char* text = malloc(size);
  if (text == NULL) return NULL;
  strcpy(text, prefix);
  for (int32_t i = 0; i < argc; ++i) {
    if (i > 0) strcat(text, ",");
    strcat(text, argv[i]);
  }
  return text;
}

static void GreetNative(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  *result = Joined("native:", argv, argc);
  *pass = 0;
  *error = 0;
}

/* Its arguments arrive as UTF-8 and its result goes back as UTF-8. */
static void GreetUTF8(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  char* text = Joined("utf8:", argv, argc);
  char lengths[64];
  /* strlen counts bytes, not characters, so a first argument of "é" in UTF-8 adds ":2". This shows
     which encoding arrived. Without arguments the suffix is ":0". */
  snprintf(lengths, sizeof lengths, ":%zu", argc > 0 ? strlen(argv[0]) : (size_t)0);
  *result = realloc(text, strlen(text) + strlen(lengths) + 1);
  if (*result != NULL) strcat(*result, lengths);
  *pass = 0;
  *error = 0;
}

/* Text that strtod cannot read counts as 0, and no arguments give "0". Fifteen significant digits
   hide binary rounding, so 0.1 and 0.2 answer "0.3". */
static void Add(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  double sum = 0;
  for (int32_t i = 0; i < argc; ++i) sum += strtod(argv[i], NULL);
  char text[64];
  snprintf(text, sizeof text, "%.15g", sum);
  *result = Copy(text);
  *pass = 0;
  *error = 0;
}

/* Sets pass to 1 and leaves no result. The table lists it both as a command and as a function. */
static void Pass(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  *result = NULL;
  *pass = 1;
  *error = 0;
}

/* Sets error to 1 and gives a copy of its first argument as the result, or NULL when there is
   none. */
static void Fail(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  *result = argc > 0 ? Copy(argv[0]) : NULL;
  *pass = 0;
  *error = 1;
}

/* Stores nothing at all. */
static void Silent(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  (void)result;
  (void)pass;
  (void)error;
}

/* This handler and SecondOfCase differ only in their text, so the answer reveals which of xCase
   and XCASE was chosen. */
static void FirstOfCase(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  *result = Copy("first of its case");
  *pass = 0;
  *error = 0;
}

static void SecondOfCase(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  *result = Copy("second of its case");
  *pass = 0;
  *error = 0;
}

/* Slot 54 always fails; slot 58 answers whether the disk may be used. */
static void Slots(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  /* The 7 and the 0x1234 below are markers set before the call: if either is still there
     afterwards, the callback did not write to it. */
  int32_t status = 7;
  void* value = (void*)0x1234;
  callbacks[kOldWindowValue](NULL, NULL, &value, &status);
  int32_t disk_status = 7;
  /* The callback type returns char*, but this slot's answer is read as a number, so it must not be
     dereferenced or freed. */
  intptr_t disk = (intptr_t)callbacks[kOldDiskAllowed](NULL, NULL, NULL, &disk_status);
  char text[96];
  snprintf(text, sizeof text, "slot 54 status %d %s, slot 58 %ld", (int)status,
           value == (void*)0x1234 ? "untouched" : "stored", (long)disk);
  *result = Copy(text);
  *pass = 0;
  *error = 0;
}

static void Counts(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  /* Both counters are statics that nothing resets, so they keep adding up for as long as the
     library stays loaded. */
  char text[64];
  snprintf(text, sizeof text, "tables %d shutdowns %d", tables_given, shutdowns);
  *result = Copy(text);
  *pass = 0;
  *error = 0;
}

/* Entries may share a name: xGreet appears twice, told apart by type "C" for the native form and
   "c" for the UTF-8 one. The entry with an empty name ends the table and must stay last. */
static const OldEntry kTable[] = {
    {"xGreet", "C", NULL, GreetNative, NULL},
    {"xGreet", "c", NULL, GreetUTF8, NULL},
    {"xAdd", "F", NULL, Add, NULL},
    {"xPass", "C", NULL, Pass, NULL},
    {"xPassing", "F", NULL, Pass, NULL},
    {"xFail", "C", NULL, Fail, NULL},
    {"xFailing", "F", NULL, Fail, NULL},
    {"xSilent", "C", NULL, Silent, NULL},
    {"xCase", "F", NULL, FirstOfCase, NULL},
    {"XCASE", "F", NULL, SecondOfCase, NULL},
    {"xSlots", "F", NULL, Slots, NULL},
    {"xCounts", "F", NULL, Counts, NULL},
    {"", "", NULL, NULL, NULL},
};

void getXtable(const OldCallback* table, OldFree free_function, const char** name, const OldEntry** handlers,
               OldFree* library_free) {
  callbacks = table;
  engine_free = free_function;
  tables_given += 1;
  *name = "old_commands";
  *handlers = kTable;
  *library_free = free;
}

void shutdownXtable(void) {
  shutdowns += 1;
  printf("old_commands: shutdown %d\n", shutdowns);
  /* Flushing at once keeps the line from sitting in a buffer when stdout is a pipe or file, where
     it could come out late or out of order. */
  fflush(stdout);
}
