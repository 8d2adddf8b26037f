#include "fields/nearest_names.h"

#include "fields/change_texts.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace morvel {

namespace {

// A slip is a few characters: more than this is another word.
constexpr std::size_t kMostEdits = 4;
constexpr std::size_t kEditsPerCharacter = 3; // one edit per three characters of the longer name

char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Three rows of the table: current[j] is the distance of a's first i to b's first j, the two
    // rows before it serve the swap of two neighbouring characters.
    std::vector<std::size_t> twoBack(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1]))
                current[j] = std::min(current[j], twoBack[j - 2] + 1);
        }
        std::swap(twoBack, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<std::string> NearestNames(std::string_view typed, const std::vector<std::string>& candidates,
                                      std::size_t most)
{
    std::vector<std::pair<std::size_t, const std::string*>> near;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = EditDistance(typed, candidate);
        const std::size_t allowed =
            std::min(kMostEdits, std::max<std::size_t>(1, std::max(typed.size(), candidate.size()) / kEditsPerCharacter));
        if (distance <= allowed)
            near.emplace_back(distance, &candidate);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < near.size() && i < most; ++i)
        names.push_back(*near[i].second);
    return names;
}

std::string Alternatives(const std::vector<std::string>& names, std::string_view quote)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? change_text::kOr : change_text::kListSeparator;
        text += std::string(quote) + names[i] + std::string(quote);
    }
    return text;
}

} // namespace morvel
