// Paths between the engine and Win32: the engine carries a Windows path (UTF-16, valid or not)
// as WTF-8 (wtf8.h), and Win32 calls take it in the form that works at any length.
#pragma once

#include <string>
#include <string_view>

namespace ledgerly {

// A path as Windows gives it (UTF-16, valid or not) in the engine's form, and back.
std::string EnginePathFromWide(std::wstring_view path);
std::wstring WideFromEnginePath(std::string_view path);

// The form of an engine path that Win32 calls take at any length: "C:\dir" becomes
// "\\?\C:\dir" and "\\server\share" "\\?\UNC\server\share"; a relative path, one rooted on
// the current drive, or one with "." or ".." components or '/' is made whole first.
std::wstring Win32LongPath(std::string_view path);

}  // namespace ledgerly
