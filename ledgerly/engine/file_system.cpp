#include "file_system.h"

#include "display_text.h"

namespace ledgerly {

char16_t* FileSystem::WriteDisplayText(char16_t* out, std::string_view path) const {
  return ::ledgerly::WriteDisplayText(out, path);
}

}  // namespace ledgerly
