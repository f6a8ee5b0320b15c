/*
 * Checks OpenInShell through a recording function passed in place of ShellExecuteA. It covers the
 * arguments passed, the COM apartment the call runs in, and that the thread's apartment is the
 * same after the call as before: no COM, single-threaded or multithreaded.
 */
#include "shell_open.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

namespace vesperdial {
namespace {

// What the stand-in for ShellExecuteA saw.
struct ShellRequest {
  int calls = 0;
  std::string verb;
  std::string file;
  bool no_owner_parameters_or_directory = false;
  INT show = 0;
  // Starts as a failure, so a test that never reaches the recorder cannot pass the apartment
  // checks.
  HRESULT apartment_result = E_FAIL;
  APTTYPE apartment = APTTYPE_CURRENT;
};
ShellRequest Seen;

HINSTANCE WINAPI RecordRequest(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                               LPCSTR directory, INT show) {
  ++Seen.calls;
  Seen.verb = verb != nullptr ? verb : "(none)";
  Seen.file = file != nullptr ? file : "(none)";
  Seen.no_owner_parameters_or_directory =
      owner == nullptr && parameters == nullptr && directory == nullptr;
  Seen.show = show;
  APTTYPEQUALIFIER qualifier;
  // Read from inside the call, which is where the shell's handler would need COM.
  Seen.apartment_result = CoGetApartmentType(&Seen.apartment, &qualifier);
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// A first single-threaded apartment in the process may report as the main one, so both count.
bool IsSingleThreaded(APTTYPE type) { return type == APTTYPE_STA || type == APTTYPE_MAINSTA; }

HRESULT ApartmentNow(APTTYPE& type) {
  APTTYPEQUALIFIER qualifier;
  return CoGetApartmentType(&type, &qualifier);
}

TEST(OpenInShell, AsksTheShellToOpenTheAddressInsideASingleThreadedApartment) {
  Seen = {};
  OpenInShell("https://vesperdial.example/", RecordRequest);
  EXPECT_EQ(Seen.calls, 1);
  EXPECT_EQ(Seen.verb, "open");
  EXPECT_EQ(Seen.file, "https://vesperdial.example/");
  EXPECT_TRUE(Seen.no_owner_parameters_or_directory);
  EXPECT_EQ(Seen.show, SW_SHOW);
  ASSERT_EQ(Seen.apartment_result, S_OK) << "COM was not initialised for the shell";
  EXPECT_TRUE(IsSingleThreaded(Seen.apartment)) << Seen.apartment;
  // It initialised COM, so it uninitialised it again.
  APTTYPE after;
  // Assumes the test thread starts without COM.
  EXPECT_EQ(ApartmentNow(after), CO_E_NOTINITIALIZED);
}

TEST(OpenInShell, LeavesAnApartmentTheThreadAlreadyHasAsItWas) {
  for (const DWORD mode : {DWORD{COINIT_APARTMENTTHREADED}, DWORD{COINIT_MULTITHREADED}}) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, mode)));
    Seen = {};
    OpenInShell("https://vesperdial.example/", RecordRequest);
    EXPECT_EQ(Seen.calls, 1);
    // The shell still runs, in the thread's own apartment, which stays after the call.
    EXPECT_EQ(Seen.apartment_result, S_OK);
    APTTYPE after;
    EXPECT_EQ(ApartmentNow(after), S_OK) << mode;
    EXPECT_EQ(after, Seen.apartment) << mode;
    // Balances the test's own CoInitializeEx; if the apartment is then gone, OpenInShell left no
    // extra initialisation behind.
    CoUninitialize();
    EXPECT_EQ(ApartmentNow(after), CO_E_NOTINITIALIZED) << mode;
  }
}

}  // namespace
}  // namespace vesperdial
