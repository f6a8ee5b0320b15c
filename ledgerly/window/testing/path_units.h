// A path in the front end's units for tests on real files: the system's own, one to a unit.
#pragma once

#include <filesystem>
#include <string>

namespace ledgerly {

inline std::u16string PathUnits(const std::filesystem::path& path) {
  const auto& native = path.native();
  return std::u16string(native.begin(), native.end());
}

}  // namespace ledgerly
