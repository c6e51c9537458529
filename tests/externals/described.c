/* A plug-in of the described interface: numbers, arrays, the calling
   handler's "it", messages sent back into the scripts, work for the main
   thread, and counters of its initialisations and finalisations. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "described_external.h"

/* Keeps the engine's function table from initialisation and lets script handlers exercise its
   entries, answering with text that shows the error codes and what changed. The description gives
   the engine the handlers' names and functions; initialisation must store the table before a
   handler runs, since the handlers reach the engine through it. A handler takes its arguments and
   a result variable, writes its answer there, mostly through one small helper, and returns false
   to signal failure. Two counters are shared by initialisation, finalisation and the handler that
   reports them. */
static const Interface* engine;
static int initialised;
static int finalised;

/* For a C string the pointer itself is passed, while a number, such as the sum in Add, is passed
   by its address. */
static void Answer(Var result, const char* text) {
  CALL(engine, 8, StoreValue)(result, kTypeUTF8CString, text);
}

/* Fetches each argument as a real and stops at the first that gives an error, leaving a message in
   the result and returning false. With no arguments the sum is 0. */
static bool Add(Var* argv, uint32_t argc, Var result) {
  double sum = 0;
  for (uint32_t i = 0; i < argc; ++i) {
    double term = 0;
    int32_t error = CALL(engine, 9, FetchValue)(argv[i], kTypeReal, &term);
    if (error != 0) {
      char text[64];
      /* The message counts arguments from 1: a failure at i = 2 reads "argument 3". */
      snprintf(text, sizeof text, "argument %u: error %d", (unsigned)(i + 1), (int)error);
      Answer(result, text);
      return false;
    }
    sum += term;
  }
  CALL(engine, 8, StoreValue)(result, kTypeReal, &sum);
  return true;
}

/* qsort passes the addresses of the array's slots, and each slot is itself a char*, hence the
   double pointer. The order is by bytes, so "10=x" comes before "2=x". */
static int CompareLines(const void* left, const void* right) {
  return strcmp(*(char* const*)left, *(char* const*)right);
}

/* Every element once, from iterator 0, as sorted "key=value" lines; then the
   call past the end, which leaves its outputs alone. */
static bool Elements(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  uint32_t count = 0;
  CALL(engine, 13, CountElements)(argv[0], &count);
  /* One slot more than the count, for the closing line. The slots start as NULL, and those never
     filled are skipped when the answer is joined. */
  char** lines = calloc(count + 1, sizeof(char*));
  uint32_t iterator = 0;
  uint32_t seen = 0;
  /* Covers the "N elements" heading and the final zero byte; each line then adds its length plus 1
     for the newline before it. */
  size_t size = 64;
  for (;;) {
    /* Both outputs are reset on every round, so that NULL after the last call means the call wrote
       nothing to them. */
    char* key = NULL;
    Var value = NULL;
    uint32_t before = iterator;
    int32_t error = CALL(engine, 14, Iterate)(argv[0], &iterator, kTypeUTF8CString, &key, &value);
    if (error != 0 || key == NULL) {
      char tail[96];
      snprintf(tail, sizeof tail, "end: error %d, iterator %s, outputs %s", (int)error,
               iterator == before ? "kept" : "moved", key == NULL && value == NULL ? "untouched" : "set");
      size += strlen(tail) + 1;
      /* With 3 elements counted and seen, the closing line goes into slot 3. Had more been seen
         than counted, it would still go into slot 3, the last one. */
      lines[seen < count ? seen : count] = strdup(tail);
      break;
    }
    char* text = NULL;
    CALL(engine, 9, FetchValue)(value, kTypeUTF8CString, &text);
    CALL(engine, 4, VariableOnly)(value);
    /* An element beyond the count is not stored, which keeps the array within its bounds, but it
       still adds to seen, so the heading shows the mismatch. */
    if (seen < count) {
      lines[seen] = malloc(strlen(key) + strlen(text) + 2);
      sprintf(lines[seen], "%s=%s", key, text);
      size += strlen(lines[seen]) + 1;
    }
    free(key);
    free(text);
    seen += 1;
  }
  /* The closing line is left out of the sort and so stays last: with 3 elements, slots 0 to 2 are
     sorted. */
  qsort(lines, seen < count ? seen : count, sizeof(char*), CompareLines);
  char* answer = malloc(size);
  snprintf(answer, size, "%u elements", (unsigned)seen);
  for (uint32_t i = 0; i <= (seen < count ? seen : count); ++i) {
    if (lines[i] == NULL) continue;
    strcat(answer, "\n");
    strcat(answer, lines[i]);
    free(lines[i]);
  }
  free(lines);
  Answer(result, answer);
  free(answer);
  return true;
}

/* Looks "k" up with ensure in the variable it is given. */
static bool Ensure(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  Var element = NULL;
  int32_t error = CALL(engine, 16, LookUp)(argv[0], kTypeNativeCString, "k", true, &element);
  bool is_array = false;
  /* Asked after the lookup, so that the answer shows what ensure did to the variable itself. */
  CALL(engine, 5, QueryVariable)(argv[0], 5, &is_array);
  uint32_t count = 0;
  CALL(engine, 13, CountElements)(argv[0], &count);
  char text[96];
  snprintf(text, sizeof text, "error %d, element %s, array %s with %u", (int)error, element != NULL ? "made" : "none",
           is_array ? "yes" : "no", (unsigned)count);
  if (element != NULL) CALL(engine, 4, VariableOnly)(element);
  Answer(result, text);
  return true;
}

/* Stores its first argument in the result as a variable, not as text, before failing, so the
   script chooses the value that goes with the failure. */
static bool Fail(Var* argv, uint32_t argc, Var result) {
  if (argc > 0) CALL(engine, 8, StoreValue)(result, kTypeVariable, argv[0]);
  return false;
}

/* Sends the message its first argument names to the object whose script
   called it, as a command, and answers the send's status. */
static bool SendBack(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  char* message = NULL;
  CALL(engine, 9, FetchValue)(argv[0], kTypeUTF8CString, &message);
  Obj me = NULL;
  int32_t error = CALL(engine, 30, ContextQuery)(1, 0, &me);
  /* Stays -1 when the query for the object fails, as the send is then skipped. */
  int32_t status = -1;
  /* The arguments after the message's name become the message's own: with argc 3, two are sent. */
  if (error == 0) error = CALL(engine, 21, Send)(me, 0, message, argv + 1, argc - 1, &status);
  if (me != NULL) CALL(engine, 20, ObjectOnly)(me);
  free(message);
  char text[64];
  snprintf(text, sizeof text, "error %d status %d", (int)error, (int)status);
  Answer(result, text);
  return true;
}

/* The context is the address of an int. Flags passes a local variable, so the calls have to come
   before it returns. */
static void Called(void* context) { *(int*)context += 1; }

/* Tries one callback with three flag values and puts the codes beside the total of calls, which
   tells whether a refused value ran it anyway. */
static bool Flags(Var* argv, uint32_t argc, Var result) {
  (void)argv;
  (void)argc;
  int calls = 0;
  int32_t now = CALL(engine, 0, RunOnMainThread)(Called, &calls, 0x30);
  int32_t refused = CALL(engine, 0, RunOnMainThread)(Called, &calls, 0);
  int32_t outside = CALL(engine, 0, RunOnMainThread)(Called, &calls, 0x31);
  char text[96];
  snprintf(text, sizeof text, "0x30 gives %d, 0 gives %d, 0x31 gives %d, called %d", (int)now, (int)refused,
           (int)outside, calls);
  Answer(result, text);
  return true;
}

/* Puts its argument into "it" of the calling handler and into the variable
   the second argument names as a whole. */
static bool SetIt(Var* argv, uint32_t argc, Var result) {
  Var it = NULL;
  int32_t error = CALL(engine, 30, ContextQuery)(4, 0, &it);
  if (error == 0 && argc > 0) CALL(engine, 8, StoreValue)(it, kTypeVariable, argv[0]);
  if (argc > 1) CALL(engine, 8, StoreValue)(argv[1], kTypeUTF8CString, "written by the plug-in");
  /* Without a second argument nothing is queried and the answer says "yes". */
  bool holds = true;
  if (argc > 1) CALL(engine, 5, QueryVariable)(argv[1], 2, &holds);
  char text[64];
  snprintf(text, sizeof text, "it: error %d; second holds its own value: %s", (int)error, holds ? "yes" : "no");
  Answer(result, text);
  return true;
}

/* The engine writes the value straight into the result. An error replaces it with its code, and
   the handler still returns true, so the script can read that code. */
static bool EvaluateText(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  char* expression = NULL;
  CALL(engine, 9, FetchValue)(argv[0], kTypeUTF8CString, &expression);
  int32_t error = CALL(engine, 28, Evaluate)(expression, NULL, NULL, NULL, result);
  free(expression);
  if (error != 0) {
    char text[32];
    snprintf(text, sizeof text, "error %d", (int)error);
    Answer(result, text);
  }
  return true;
}

/* The argument's text as a new UTF-8 C string (the caller frees it), or
   NULL for an empty one. */
static char* TextOf(Var variable) {
  char* text = NULL;
  CALL(engine, 9, FetchValue)(variable, kTypeUTF8CString, &text);
  /* The empty string is freed here because the caller gets NULL instead; callers can pass either
     outcome to free. */
  if (text != NULL && text[0] == '\0') {
    free(text);
    return NULL;
  }
  return text;
}

/* dResolve(reference): function 17's code, and whether the object exists. */
static bool Resolve(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  char* reference = TextOf(argv[0]);
  Obj object = NULL;
  /* TextOf turns empty text into NULL, so it is turned back into "" here; the NULL case is tried
     on its own below. */
  int32_t error = CALL(engine, 17, ResolveObject)(reference != NULL ? reference : "", &object);
  int32_t without_out = CALL(engine, 17, ResolveObject)(reference != NULL ? reference : "", NULL);
  int32_t null_text = CALL(engine, 17, ResolveObject)(NULL, &object);
  free(reference);
  char text[96];
  snprintf(text, sizeof text, "error %d, without an out %d, null text %d, object %s", (int)error, (int)without_out,
           (int)null_text, object != NULL ? "given" : "none");
  if (object != NULL) CALL(engine, 20, ObjectOnly)(object);
  Answer(result, text);
  return true;
}

/* dProperty(reference, name[, index]): "error E: value" of function 24. */
static bool GetProperty(Var* argv, uint32_t argc, Var result) {
  if (argc < 2) return false;
  char* reference = TextOf(argv[0]);
  char* name = TextOf(argv[1]);
  /* A missing third argument and an empty one both mean no index. */
  char* index = argc > 2 ? TextOf(argv[2]) : NULL;
  Obj object = NULL;
  int32_t error = CALL(engine, 17, ResolveObject)(reference, &object);
  Var value = NULL;
  CALL(engine, 2, MakeVariable)(&value);
  if (error == 0) error = CALL(engine, 24, PropertyAccess)(object, NULL, name, index, value);
  char* text = NULL;
  CALL(engine, 9, FetchValue)(value, kTypeUTF8CString, &text);
  /* The 32 extra bytes hold "error ", up to 11 characters of number, ": " and the final zero, 20
     in all. */
  char* line = malloc(strlen(text != NULL ? text : "") + 32);
  sprintf(line, "error %d: %s", (int)error, text != NULL ? text : "");
  Answer(result, line);
  free(line);
  free(text);
  CALL(engine, 4, VariableOnly)(value);
  if (object != NULL) CALL(engine, 20, ObjectOnly)(object);
  free(reference);
  free(name);
  free(index);
  return true;
}

/* dSetProperty reference, name, index or empty, value: the result is
   "error E" of function 25. */
static bool SetProperty(Var* argv, uint32_t argc, Var result) {
  if (argc < 4) return false;
  char* reference = TextOf(argv[0]);
  char* name = TextOf(argv[1]);
  char* index = TextOf(argv[2]);
  Obj object = NULL;
  int32_t error = CALL(engine, 17, ResolveObject)(reference, &object);
  /* The value goes over as the script's variable, without being turned into text here. */
  if (error == 0) error = CALL(engine, 25, PropertyAccess)(object, NULL, name, index, argv[3]);
  char text[32];
  snprintf(text, sizeof text, "error %d", (int)error);
  Answer(result, text);
  if (object != NULL) CALL(engine, 20, ObjectOnly)(object);
  free(reference);
  free(name);
  free(index);
  return true;
}

/* dPropertyChecks(reference): the codes of function 24 without an object,
   a name or a value variable. */
static bool PropertyChecks(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  char* reference = TextOf(argv[0]);
  Obj object = NULL;
  /* The reference has to resolve, or the two later checks would lack an object as well as the
     argument they leave out. */
  CALL(engine, 17, ResolveObject)(reference, &object);
  Var value = NULL;
  CALL(engine, 2, MakeVariable)(&value);
  int32_t no_object = CALL(engine, 24, PropertyAccess)(NULL, NULL, "name", NULL, value);
  /* The missing name is tried on entry 25, the setting one; the other two checks use 24. */
  int32_t no_name = CALL(engine, 25, PropertyAccess)(object, NULL, NULL, NULL, value);
  int32_t no_value = CALL(engine, 24, PropertyAccess)(object, NULL, "name", NULL, NULL);
  char text[96];
  snprintf(text, sizeof text, "no object %d, no name %d, no value %d", (int)no_object, (int)no_name, (int)no_value);
  Answer(result, text);
  CALL(engine, 4, VariableOnly)(value);
  if (object != NULL) CALL(engine, 20, ObjectOnly)(object);
  free(reference);
  return true;
}

/* dRedraw(reference, whole or part): function 27's code. */
static bool Redraw(Var* argv, uint32_t argc, Var result) {
  if (argc < 1) return false;
  char* reference = TextOf(argv[0]);
  Obj object = NULL;
  int32_t error = CALL(engine, 17, ResolveObject)(reference, &object);
  const int32_t part[4] = {2, 2, 10, 8};
  /* Only the presence of a second argument counts, not its content: it passes 1 instead of 0. The
     rectangle is passed in both cases. */
  if (error == 0) error = CALL(engine, 27, RedrawControl)(object, argc > 1 ? 1 : 0, part);
  int32_t no_object = CALL(engine, 27, RedrawControl)(NULL, 0, NULL);
  char text[48];
  snprintf(text, sizeof text, "error %d, without object %d", (int)error, (int)no_object);
  Answer(result, text);
  if (object != NULL) CALL(engine, 20, ObjectOnly)(object);
  free(reference);
  return true;
}

/* The counts run from the loading of the library, where both statics start at 0. */
static bool Counts(Var* argv, uint32_t argc, Var result) {
  (void)argv;
  (void)argc;
  char text[64];
  snprintf(text, sizeof text, "initialised %d finalised %d", initialised, finalised);
  Answer(result, text);
  return true;
}

/* No count goes with this table, so the row with a NULL name marks its end; new handlers belong
   before it. */
static const DescribedEntry kHandlers[] = {
    {2, "dAdd", Add},       {2, "dElements", Elements}, {1, "dEnsure", Ensure},     {1, "dFail", Fail},
    {2, "dSend", SendBack}, {2, "dFlags", Flags},       {1, "dSetIt", SetIt},       {2, "dEval", EvaluateText},
    {2, "dCounts", Counts}, {2, "dResolve", Resolve}, {2, "dProperty", GetProperty}, {1, "dSetProperty", SetProperty},
    {2, "dPropertyChecks", PropertyChecks}, {2, "dRedraw", Redraw}, {0, NULL, NULL},
};

/* Static, so the pointer handed to the engine stays valid for as long as the library is loaded. */
static const Description kDescription = {NULL, NULL, "described", kHandlers};

const Description* ZnExternalDescribe(void) { return &kDescription; }

/* The version is checked first: a table with any version but 7 is refused without being stored or
   counted. */
bool ZnExternalInitialize(const Interface* table) {
  if (table->version != 7) return false;
  engine = table;
  initialised += 1;
  printf("described: initialise %d\n", initialised);
  /* Flushed at once, so the line is not held in the buffer when the output is a pipe or file. */
  fflush(stdout);
  return true;
}

void ZnExternalFinalize(void) {
  finalised += 1;
  printf("described: finalise %d\n", finalised);
  fflush(stdout);
}

/* The counters, for tests that load the library without scripts. */
int DescribedInitialisations(void) { return initialised; }
int DescribedFinalisations(void) { return finalised; }
