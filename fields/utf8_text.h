#pragma once

#include <QString>

#include <string>

namespace morvel {

// A text constant of the program (UTF-8, Polish letters included) as a QString.
inline QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace morvel
