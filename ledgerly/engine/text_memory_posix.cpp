#include <sys/mman.h>

#include <new>

#include "text_memory.h"

namespace ledgerly {

char* AllocateTextMemory(std::size_t bytes) {
  // Backed page by page as the text is written. Populating the whole block at once
  // (MAP_POPULATE) saved no measurable time and kept the unused end of the last block.
  void* const mapped =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(mapped);
}

void FreeTextMemory(char* memory, std::size_t bytes) noexcept { munmap(memory, bytes); }

}  // namespace ledgerly
