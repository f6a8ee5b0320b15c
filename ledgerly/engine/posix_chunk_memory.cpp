/*
 * Gets memory for chunks of char16_t straight from the kernel as a private anonymous mapping;
 * UnmapChunk must get the byte count that MapChunk got.
 */
#include <sys/mman.h>

#include <new>

#include "chunk_memory.h"

namespace ledgerly {

char16_t* MapChunk(std::size_t bytes) {
  void* const mapped =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap fails with MAP_FAILED, not null, so the failure becomes bad_alloc, as from new.
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char16_t*>(mapped);
}

void UnmapChunk(char16_t* units, std::size_t bytes) { munmap(units, bytes); }

}  // namespace ledgerly
