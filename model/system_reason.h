#pragma once

#include <string>
#include <system_error>

namespace morvel {

// The system's own words for an errno value ("No space left on device"), which every message
// about a file that could not be read or written ends with.
inline std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

} // namespace morvel
