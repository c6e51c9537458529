// The library that loader_test_needs_missing.c needs; its soname names no
// file, so at run time it is missing.
__attribute__((visibility("default"))) int ZnLoaderTestDependency(void) { return 46; }
