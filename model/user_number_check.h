#pragma once

#include "model/setting_counts.h"

#include <array>
#include <string>

namespace morvel {

// The module dials users in international format. True unless one of the four numbers has three
// or more characters and does not begin with '+'; shorter texts always pass.
bool CheckUserNumbers(const std::array<std::string, kUserCount>& numbers);

} // namespace morvel
