/* hold_file.exe FILE: keeps FILE open for reading with no share for deletion, as a program that
   reads a file (a virus scanner, an archiver) does, until it is killed. It prints "held" once it
   has the file. The uninstaller's checks use it to show a program file that another program
   holds. Built by the check itself with the mingw-w64 compiler. */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
    return 1;
  }
  puts("held");
  fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
