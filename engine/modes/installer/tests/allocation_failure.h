// Fails chosen allocations of the code under test: while a failure is
// armed, the n-th call of malloc or calloc made from this program's own
// code (the libraries are linked with --wrap) returns null.
#pragma once

class ScopedAllocationFailure {
 public:
  // Fails the `nth` allocation from now on (1 is the next one).
  explicit ScopedAllocationFailure(int nth);
  ~ScopedAllocationFailure();
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};
