// The largest single heap request made while a probe is armed, seen by replacing malloc,
// calloc and realloc with thin wrappers around glibc's own. Not available under
// AddressSanitizer, which replaces them itself.
#pragma once

#include <cstddef>

namespace ordinaut::test {

bool AllocationProbeAvailable();
// Starts recording (the largest request so far is forgotten).
void ArmAllocationProbe();
// Stops recording and returns the largest single request since ArmAllocationProbe.
std::size_t DisarmAllocationProbe();

}  // namespace ordinaut::test
