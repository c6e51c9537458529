// A program linked the ordinary way that needs nothing but the C library
// and its maths: what the dynamic loader finds for it (ldd) is the C
// library's own files on this machine, the files that an installer may
// expect on any machine. Run in a root folder made of those files, it shows
// that programs run there.
#include <math.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argv;
  printf("libc probe: %g\n", cos((double)(argc - 1)));
  return 0;
}
