#include <windows.h>

#include <new>

#include "text_memory.h"

namespace ledgerly {

char16_t* AllocateTextMemory(std::size_t bytes) {
  void* const mapped = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (mapped == nullptr) throw std::bad_alloc();
  return static_cast<char16_t*>(mapped);
}

void FreeTextMemory(char16_t* units, std::size_t) noexcept { VirtualFree(units, 0, MEM_RELEASE); }

}  // namespace ledgerly
