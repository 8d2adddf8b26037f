#pragma once

#include <string>
#include <string_view>

// Texts between the Windows calls (UTF-16) and the program (UTF-8), and the system's words for
// an error number. Windows only (win32_text_windows.cpp).
namespace morvel {

std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// The system's description of a Windows error number (GetLastError), without the line break
// the system ends it with: "The system cannot find the file specified."
std::string Win32Reason(unsigned long error);

} // namespace morvel
