#include <sys/mman.h>

#include <new>

#include "text_memory.h"

namespace ledgerly {

char16_t* AllocateTextMemory(std::size_t bytes) {
  // Populated at once: the text is written right away, and one call that backs the whole
  // block is much cheaper than a page fault for every 4 KiB of it.
  void* const mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char16_t*>(mapped);
}

void FreeTextMemory(char16_t* units, std::size_t bytes) noexcept { munmap(units, bytes); }

}  // namespace ledgerly
