#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

#include "dump_platform.h"
#include "win32_paths.h"

namespace ledgerly {

// The C runtime's text mode would turn every LF into CR LF.
void UseBinaryOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// argv is in the ANSI code page, which cannot hold every name: the wide command line can.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(EnginePathFromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

// The narrow open() would read the path in the ANSI code page, which cannot hold every name.
int OpenForReading(const std::string& path) {
  return _wopen(WideFromEnginePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace ledgerly
