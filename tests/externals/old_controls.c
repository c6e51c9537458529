/* A plug-in of the old interface that reads and writes fields, redraws
   images, runs an idle function and a run-loop action, waits for an event
   and converts rectangles between a stack window and the screen through the
   engine's callbacks. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "old_external.h"

static const OldCallback* callbacks;

static char* Copy(const char* text) {
  char* copy = malloc(strlen(text) + 1);
  if (copy != NULL) strcpy(copy, text);
  return copy;
}

static void Answer(char** result, int32_t* pass, int32_t* error, char* text) {
  *result = text;
  *pass = 0;
  *error = 0;
}

/* The slot of a field or image callback: "name", "number" or "id" picks one
   of three in a row, and a "utf8 " prefix the UTF-8 row 24 slots on. */
static int Slot(const char* how, int first) {
  int slot = first;
  if (strncmp(how, "utf8 ", 5) == 0) {
    slot += kOldUTF8FieldByName - kOldFieldByName;
    how += 5;
  }
  if (strcmp(how, "number") == 0) return slot + 1;
  if (strcmp(how, "id") == 0 || strcmp(how, "reference") == 0) return slot + 2;
  return slot;
}

/* xcField(how, field, layer): "status S bytes N: TEXT". */
static void Field(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  char* text = argc < 3 ? NULL : callbacks[Slot(argv[0], kOldFieldByName)](argv[1], argv[2], NULL, &status);
  char* line = malloc((text != NULL ? strlen(text) : 6) + 48);
  sprintf(line, "status %d bytes %zu: %s", (int)status, text != NULL ? strlen(text) : (size_t)0,
          text != NULL ? text : "(null)");
  free(text);
  Answer(result, pass, error, line);
}

/* xcSetField how, field, layer, text */
static void SetField(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  if (argc >= 4) callbacks[Slot(argv[0], kOldSetFieldByName)](argv[1], argv[2], argv[3], &status);
  char line[32];
  snprintf(line, sizeof line, "status %d", (int)status);
  Answer(result, pass, error, Copy(line));
}

/* xcRedraw(how, image, layer): "status S". */
static void Redraw(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  if (argc >= 3) callbacks[Slot(argv[0], kOldRedrawImageByName)](argv[1], argv[2], NULL, &status);
  char line[32];
  snprintf(line, sizeof line, "status %d", (int)status);
  Answer(result, pass, error, Copy(line));
}

/* The idle function runs "IdleTick N" in the default stack's current card
   at each tick, and takes itself away after the number of ticks asked. */
static int idle_ticks;
static int idle_ticks_wanted;

static void IdleFunction(void) {
  idle_ticks += 1;
  char statement[64];
  snprintf(statement, sizeof statement, "IdleTick %d", idle_ticks);
  int32_t status = 7;
  callbacks[kOldStatements](statement, NULL, NULL, &status);
  if (idle_ticks >= idle_ticks_wanted) callbacks[kOldIdleFunction](NULL, NULL, NULL, &status);
}

/* xcIdle ticks */
static void StartIdle(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  idle_ticks = 0;
  idle_ticks_wanted = argc > 0 ? atoi(argv[0]) : 1;
  int32_t status = 7;
  callbacks[kOldIdleFunction]((void*)IdleFunction, NULL, NULL, &status);
  /* Slot 0 leaves the status alone. */
  char line[32];
  snprintf(line, sizeof line, "status %d", (int)status);
  Answer(result, pass, error, Copy(line));
}

/* The run-loop action runs "ActionRan N" (UTF-8) for its context's count
   and drops its registration after the second run. */
typedef struct {
  int runs;
  void* handle;
} ActionState;

static ActionState action_state;

static void Action(void* context) {
  ActionState* state = context;
  state->runs += 1;
  char statement[64];
  snprintf(statement, sizeof statement, "ActionRan %d", state->runs);
  int32_t status = 7;
  callbacks[kOldUTF8Statements](statement, NULL, NULL, &status);
  if (state->runs == 2) {
    int32_t removed = 7;
    callbacks[kOldRemoveRunloopAction](state->handle, NULL, NULL, &removed);
    state->handle = NULL;
  }
}

/* xcAction(): registers the action twice with the same context (one
   registration, two uses), then drops one use. */
static void StartAction(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  action_state.runs = 0;
  int32_t first = 7;
  int32_t second = 7;
  void* again = NULL;
  callbacks[kOldAddRunloopAction]((void*)Action, &action_state, &action_state.handle, &first);
  callbacks[kOldAddRunloopAction]((void*)Action, &action_state, &again, &second);
  int32_t removed = 7;
  callbacks[kOldRemoveRunloopAction](again, NULL, NULL, &removed);
  char line[96];
  snprintf(line, sizeof line, "status %d %d, same %s, removed %d", (int)first, (int)second,
           again == action_state.handle && again != NULL ? "yes" : "no", (int)removed);
  Answer(result, pass, error, Copy(line));
}

/* xcActionRuns(): how often the action ran. */
static void ActionRuns(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  char line[32];
  snprintf(line, sizeof line, "%d", action_state.runs);
  Answer(result, pass, error, Copy(line));
}

/* xcWait(): one turn of the engine's event wait. */
static void WaitOnce(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  (void)argv;
  (void)argc;
  int32_t status = 7;
  callbacks[kOldWaitForEvent](NULL, NULL, NULL, &status);
  char line[32];
  snprintf(line, sizeof line, "status %d", (int)status);
  Answer(result, pass, error, Copy(line));
}

/* xcToScreen(window, x, y, width, height) and xcToStack(...):
   "status S: x,y,width,height". */
static void Convert(char** argv, int32_t argc, int slot, char** result, int32_t* pass, int32_t* error) {
  int32_t status = 7;
  int32_t rect[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && i + 1 < argc; ++i) rect[i] = (int32_t)strtol(argv[i + 1], NULL, 10);
  void* window = argc > 0 ? (void*)(uintptr_t)strtoul(argv[0], NULL, 10) : NULL;
  callbacks[slot](window, rect, NULL, &status);
  char line[96];
  snprintf(line, sizeof line, "status %d: %d,%d,%d,%d", (int)status, (int)rect[0], (int)rect[1], (int)rect[2],
           (int)rect[3]);
  Answer(result, pass, error, Copy(line));
}

static void ToScreen(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  Convert(argv, argc, kOldStackToScreen, result, pass, error);
}

static void ToStack(char** argv, int32_t argc, char** result, int32_t* pass, int32_t* error) {
  Convert(argv, argc, kOldScreenToStack, result, pass, error);
}

static const OldEntry kTable[] = {
    {"xcField", "F", NULL, Field, NULL},
    {"xcSetField", "C", NULL, SetField, NULL},
    {"xcRedraw", "F", NULL, Redraw, NULL},
    {"xcIdle", "C", NULL, StartIdle, NULL},
    {"xcAction", "F", NULL, StartAction, NULL},
    {"xcActionRuns", "F", NULL, ActionRuns, NULL},
    {"xcWait", "F", NULL, WaitOnce, NULL},
    {"xcToScreen", "F", NULL, ToScreen, NULL},
    {"xcToStack", "F", NULL, ToStack, NULL},
    {"", "", NULL, NULL, NULL},
};

void getXtable(const OldCallback* table, OldFree free_function, const char** name, const OldEntry** handlers,
               OldFree* library_free) {
  (void)free_function;
  callbacks = table;
  *name = "old_controls";
  *handlers = kTable;
  *library_free = free;
}
