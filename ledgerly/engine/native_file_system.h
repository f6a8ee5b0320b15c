// The file system of the platform the program was built for (PosixFileSystem or
// Win32FileSystem), for tools that are the same on both.
#pragma once

#include <memory>

#include "file_system.h"

namespace ledgerly {

std::unique_ptr<FileSystem> NewNativeFileSystem();

}  // namespace ledgerly
