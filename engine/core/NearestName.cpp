/*
 * Suggests a known name for a misspelt one by edit distance. DidYouMean words the result of
 * NearestName, which measures each candidate with Distance and keeps the closest. The limit it
 * passes down lets Distance give up early on hopeless candidates.
 */
#include "engine/core/NearestName.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, change, swap of neighbours) from a to b, case ignored, or more
// than limit once it is sure to exceed it.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = a.size(), m = b.size();
    // The length difference alone needs that many inserts or deletes.
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::size_t> prev2(m + 1), prev(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) prev[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            // Swapped neighbours cost one edit, not two: "Appel" is 1 from "Apple".
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                row[j] = std::min(row[j], prev2[j - 2] + 1);
            best = std::min(best, row[j]);
        }
        // Later rows cannot come back under the limit, even through a swap that reaches back two
        // rows.
        if (best > limit) return limit + 1;
        // Rotates the buffers: the finished row becomes prev, and the oldest is reused for
        // overwriting.
        prev2.swap(prev);
        prev.swap(row);
    }
    return prev[m];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& known) {
    if (name.empty() || name.size() > 256) return {};
    // Five letters allow 1 edit, nine allow 3.
    const std::size_t limit = std::max<std::size_t>(1, name.size() / 3);
    std::string_view best;
    std::size_t bestD = limit + 1;
    for (std::string_view k : known) {
        if (k == name) return {};
        const std::size_t d = Distance(name, k, limit);
        // Strictly less, so the earliest of equally close names wins.
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
    const std::string near = NearestName(name, known);
    return near.empty() ? std::string() : "; did you mean \"" + near + "\"?";
}

}  // namespace eng
