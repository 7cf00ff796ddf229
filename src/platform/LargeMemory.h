// Advice for large blocks that are written once, start to end, right after allocation.
#pragma once

#include <cstddef>

namespace ordinaut {

// Asks the system to back the whole pages inside [block, block + size) with transparent huge
// pages, so filling a block of hundreds of megabytes costs a handful of page faults instead of
// thousands. Advice only: where the system declines or cannot, nothing changes.
void AdviseHugePages(void* block, std::size_t size);

}  // namespace ordinaut
