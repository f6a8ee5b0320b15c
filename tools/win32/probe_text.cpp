/*
 * Converts text between UTF-8 and UTF-16 for the wide Windows API, and quotes text so it stays
 * within one report line.
 */
#include "probe_text.h"

#include <windows.h>

std::string Utf8(std::wstring_view text) {
  // Returns early because a zero-length conversion reports 0, which the size query could not tell
  // apart from failure.
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const char* utf8) {
  // Length -1 makes the count include the terminator, which the resize below drops.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), size);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

std::string Quoted(std::wstring_view text) {
  std::string out = "\"";
  for (char c : Utf8(text)) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}
