/*
 * Records the largest single malloc, calloc or realloc request made between arming and disarming,
 * by wrapping glibc's internal allocator entry points. Under AddressSanitizer the wrappers are
 * left out and AllocationProbeAvailable reports false.
 */
#include "AllocationProbe.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ORDINAUT_NO_PROBE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORDINAUT_NO_PROBE 1
#endif
#endif

namespace ordinaut::test {
namespace {
std::atomic<bool> g_armed{false};
std::atomic<std::size_t> g_largest{0};

// The compare-exchange loop reloads seen on each failure, so concurrent calls can only raise the
// maximum, never lower it.
[[maybe_unused]] void Record(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) {
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
}
}  // namespace

#ifdef ORDINAUT_NO_PROBE
bool AllocationProbeAvailable() {
    return false;
}
#else
bool AllocationProbeAvailable() {
    return true;
}
#endif

void ArmAllocationProbe() {
    // The maximum is cleared before arming, so a request made by another thread in between cannot
    // leave an old maximum behind.
    g_largest = 0;
    g_armed = true;
}

std::size_t DisarmAllocationProbe() {
    g_armed = false;
    return g_largest;
}

}  // namespace ordinaut::test

#ifndef ORDINAUT_NO_PROBE
// glibc's allocator under its internal names; replacing the public ones is supported.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    ordinaut::test::Record(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ordinaut::test::Record(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ordinaut::test::Record(size);
    return __libc_realloc(block, size);
}
// free records nothing, because only request sizes are measured.
void free(void* block) {
    __libc_free(block);
}
}
#endif
