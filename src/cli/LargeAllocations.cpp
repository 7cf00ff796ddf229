// Large blocks of ordinaut-cli on huge pages.
//
// A digitised picture lives in a few blocks of hundreds of megabytes (the decoded picture,
// the displayed surface), each written once from start to end right after it is allocated.
// With 4 KiB pages most of that time goes to page faults. Blocks from 32 MiB up are asked to
// be backed by transparent huge pages before they are first touched; the system may grant
// it or not, nothing else changes. Linked into the program only, not into the library the
// tests use.
#include <cstdlib>
#include <new>

#include "platform/LargeMemory.h"

namespace {
constexpr std::size_t kLargeBlock = std::size_t{32} << 20;
}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (size >= kLargeBlock) {
        ordinaut::AdviseHugePages(block, size);
    }
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
