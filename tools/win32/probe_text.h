// Text between the probe's UTF-8 command line and output and the wide Windows API.
#pragma once

#include <string>
#include <string_view>

std::string Utf8(std::wstring_view text);
std::wstring Wide(const char* utf8);
// In double quotes, CR and LF shown as \r and \n, so a line of a report stays one line.
std::string Quoted(std::wstring_view text);
