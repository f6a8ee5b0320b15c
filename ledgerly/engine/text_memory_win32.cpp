/*
 * Takes each text block from VirtualAlloc, reserved and committed at once, and releases it whole.
 * MEM_RELEASE requires a size of 0, so `bytes` goes unused.
 */
#include <windows.h>

#include <new>

#include "text_memory.h"

namespace ledgerly {

char* AllocateTextMemory(std::size_t bytes) {
  void* const mapped = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (mapped == nullptr) throw std::bad_alloc();
  return static_cast<char*>(mapped);
}

void FreeTextMemory(char* memory, std::size_t) noexcept { VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace ledgerly
