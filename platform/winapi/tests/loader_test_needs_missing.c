// A library that is there but cannot load: the library it needs is missing.
int ZnLoaderTestDependency(void);

__attribute__((visibility("default"))) int ZnLoaderTestValue(void) { return ZnLoaderTestDependency(); }
