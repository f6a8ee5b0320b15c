/*
 * Checks the registry store against a scratch key that SetUp and TearDown delete whole, so each
 * test starts with no key at all. The helpers write raw values of any type and read a value back
 * as text, "<missing>" when it cannot be read as a string. The tests cover the defaults, a save
 * and restore round trip, malformed values and a null root.
 */
#include "registry_options.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

// The defaults in the order Extensions, File Size, Sub Dirs, Sorted, as the saved value names
// show.
constexpr OptionValues kDefaults{true, false, false, true};

// A key of its own below HKEY_CURRENT_USER, made afresh for each test (in the test run's
// private prefix), never the program's own.
class RegistryOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }

  void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
  }
  void PutText(const wchar_t* name, const std::wstring& text) {
    Put(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  std::wstring Text(const wchar_t* name) {
    wchar_t buffer[32] = {};
    DWORD bytes = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, buffer, &bytes) !=
        ERROR_SUCCESS) {
      return L"<missing>";
    }
    return buffer;
  }

  static constexpr const wchar_t* kRoot = L"Software\\LedgerlyRegistryTest";
  static constexpr const wchar_t* kKey = L"Software\\LedgerlyRegistryTest\\Settings";
};

TEST_F(RegistryOptionsTest, MissingKeyGivesTheDefaults) {
  EXPECT_EQ(RestoreOptions(HKEY_CURRENT_USER, kKey), kDefaults);
}

TEST_F(RegistryOptionsTest, SavedValuesAreTheTextsAndComeBack) {
  const OptionValues values{false, true, true, false};
  ASSERT_TRUE(SaveOptions(HKEY_CURRENT_USER, kKey, values));
  EXPECT_EQ(Text(L"Extensions"), L"False");
  EXPECT_EQ(Text(L"File Size"), L"True");
  EXPECT_EQ(Text(L"Sub Dirs"), L"True");
  EXPECT_EQ(Text(L"Sorted"), L"False");
  EXPECT_EQ(RestoreOptions(HKEY_CURRENT_USER, kKey), values);
}

TEST_F(RegistryOptionsTest, AnythingButTheTwoTextsGivesTheDefault) {
  PutText(L"Extensions", L"maybe");
  const DWORD one = 1;
  Put(L"File Size", REG_DWORD, &one, sizeof(one));             // not a string
  Put(L"Sub Dirs", REG_SZ, L"True", 4 * sizeof(wchar_t));      // no final null: still "True"
  PutText(L"Sorted", std::wstring(100, L'F'));                 // longer than any option text
  // "maybe" and the DWORD fall back to their defaults, true and false. Sub Dirs reads as True
  // without its null. Sorted's 100 characters with the null take 202 bytes, more than ReadString's
  // 128-byte buffer, so it reads as missing and gives its default, true.
  EXPECT_EQ(RestoreOptions(HKEY_CURRENT_USER, kKey), (OptionValues{true, false, true, true}));
}

TEST_F(RegistryOptionsTest, UnusableStoreGivesDefaultsAndSavesNothing) {
  HKEY closed = nullptr;  // no key at all: nothing can be read or written through it
  // A null root makes both the open and the create fail, so nothing is read and nothing is
  // written.
  EXPECT_EQ(RestoreOptions(closed, kKey), kDefaults);
  EXPECT_FALSE(SaveOptions(closed, kKey, {false, false, false, false}));
}

TEST(SettingsKey, IsTheProgramsOwn) {
  EXPECT_EQ(SettingsKeyPath(), L"Software\\Ledgerly\\Settings");
}

}  // namespace
}  // namespace ledgerly
