/*
 * Reads port names from a registry key's values in index order, stopping at the first value that
 * cannot be read, and closes the key afterwards.
 */
#include "link/registry_ports.h"

#include <windows.h>

namespace morvel {

namespace {

constexpr DWORD kValueNameRoom = 256; // characters, the terminating zero included
constexpr DWORD kValueDataRoom = 256; // bytes

} // namespace

QStringList PortNamesInRegistry(void* root, const wchar_t* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(static_cast<HKEY>(root), key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    QStringList names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[kValueNameRoom];
        // nameLength is reset on each round, because RegEnumValueW overwrites it with the length
        // it read.
        DWORD nameLength = kValueNameRoom;
        // The zeroed buffer has one wchar_t beyond the 256 bytes offered to the call, so the text
        // is terminated even when the stored data is not.
        wchar_t data[kValueDataRoom / sizeof(wchar_t) + 1] = {};
        DWORD dataSize = kValueDataRoom;
        if (RegEnumValueW(opened, index, valueName, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                          &dataSize) != ERROR_SUCCESS)
            break;
        // dataSize counts bytes, and the terminating zero may be among them, so the text is cut at
        // its first zero. For example, "COM3" stored in 10 bytes gives 5 characters, which are
        // then cut to "COM3".
        const qsizetype characters = qsizetype(dataSize / sizeof(wchar_t));
        QString name = QString::fromWCharArray(data, characters);
        if (const qsizetype end = name.indexOf(QChar(u'\0')); end >= 0)
            name.truncate(end);
        names << name;
    }
    RegCloseKey(opened);
    return names;
}

} // namespace morvel
