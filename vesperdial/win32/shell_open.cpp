#include "shell_open.h"

#include <objbase.h>

namespace vesperdial {

void OpenInShell(const char* address, ShellExecuteFunction shell_execute) {
  // The handler of an address may be a COM object, which needs COM on the calling thread:
  // ShellExecute asks for an apartment-threaded one without OLE1 DDE. A thread that already has
  // another apartment keeps it (the call fails and is not undone); one this call made, or
  // entered once more, is left again.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  shell_execute(nullptr, "open", address, nullptr, nullptr, SW_SHOW);
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace vesperdial
