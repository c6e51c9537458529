// Process entry of kestrova.
#include <unistd.h>

#include "engine/process_entry.h"

int main(int argc, char** argv) { return ZnEngineMain(argc, argv, environ); }
