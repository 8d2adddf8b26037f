#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The names nearest to a mistyped one, for "did you mean ...?": a field of `morvel set`, a command.
namespace morvel {

// The edit distance of two names without regard to letter case: the fewest characters to insert,
// delete or replace, or pairs of neighbours to swap ("dupm" for "dump"), to make one of the other.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The candidates nearest to `typed`, nearest first (ties in the candidates' order), at most
// `most` of them, and only those close enough to be a slip: at most a third of the longer name
// apart, and never more than a few characters. None when nothing is that close.
std::vector<std::string> NearestNames(std::string_view typed, const std::vector<std::string>& candidates,
                                      std::size_t most = 3);

// The names in quotes as alternatives: "\"a\", \"b\" or \"c\"" (without quotes when `quote` is
// empty).
std::string Alternatives(const std::vector<std::string>& names, std::string_view quote = "\"");

} // namespace morvel
