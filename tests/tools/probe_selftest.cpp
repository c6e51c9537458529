// A program for checking the export probe itself: it exports a listed name,
// an unlisted one, and a C++ function, so that the probe must report a
// missing export, a hidden name that is found, and an unlisted (mangled)
// foundation-style name in the dynamic symbol table.
#define SELFTEST_EXPORT __attribute__((visibility("default")))

extern "C" SELFTEST_EXPORT int ZnProbeListed(int value) { return value + 1; }
extern "C" SELFTEST_EXPORT int ZnProbeUnlisted(int value) { return value + 2; }
SELFTEST_EXPORT int ZnProbeMangled(int value) { return value + 3; }

int main() { return 0; }
