/*
 * Converts text between UTF-16 and UTF-8 with the Windows calls, and turns a Windows error number
 * into the system's message in UTF-8.
 */
#include "model/win32_text.h"

#include <windows.h>

namespace morvel {

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    // Each conversion calls the API twice: first with no buffer to learn the length, then to fill
    // a string of exactly that size. The empty check above avoids a zero-length call.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string Win32Reason(unsigned long error)
{
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address in
    // buffer, hence the cast of &buffer and the LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // Empty when the number has no message, or the message held only line breaks and spaces.
    if (text.empty())
        return "Windows error " + std::to_string(error);
    return Utf8FromWide(text);
}

} // namespace morvel
