/* A plug-in of the old interface that declares no handler: a stack that
   names only it keeps no handler list, and finalises it at once. */
#include <stdio.h>

#include "old_external.h"

static const OldEntry kTable[] = {{"", "", NULL, NULL, NULL}};

void getXtable(const OldCallback* table, OldFree free_function, const char** name, const OldEntry** handlers,
               OldFree* library_free) {
  (void)table;
  (void)free_function;
  *name = "no_handlers";
  *handlers = kTable;
  *library_free = NULL;
}

void shutdownXtable(void) {
  printf("no_handlers: shutdown\n");
  fflush(stdout);
}
