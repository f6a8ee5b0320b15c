// Memory for the text chunks of an EntryList, taken from the system on its own so that it
// goes back to the system as soon as the chunk is freed, whatever the heap would keep.
#pragma once

#include <cstddef>

namespace ledgerly {

// `bytes` of zeroed memory; throws std::bad_alloc when the system has none.
char16_t* MapChunk(std::size_t bytes);
// Gives back memory that MapChunk(bytes) gave.
void UnmapChunk(char16_t* units, std::size_t bytes);

}  // namespace ledgerly
