/* A plug-in of the described interface whose description is missing: it
   fails to prepare, and is never initialised. */
#include <stdbool.h>
#include <stddef.h>

static int initialised;

const void* ZnExternalDescribe(void) { return NULL; }

bool ZnExternalInitialize(const void* table) {
  (void)table;
  initialised += 1;
  return true;
}

int BadDescribeInitialisations(void) { return initialised; }
