// Memory for the listing's text: large blocks taken straight from the operating system, so
// that a block goes back to the system as soon as it is freed, whatever malloc would keep.
// Each platform has its own implementation file beside this header; the build picks one.
#pragma once

#include <cstddef>

namespace ledgerly {

// `bytes` of zeroed, writable memory, aligned for any text; throws std::bad_alloc when there
// is none.
char* AllocateTextMemory(std::size_t bytes);

// Gives back memory that AllocateTextMemory returned for the same `bytes`.
void FreeTextMemory(char* memory, std::size_t bytes) noexcept;

}  // namespace ledgerly
