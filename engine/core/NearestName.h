#pragma once
// The known name a misspelt one most likely meant, for error lines: "Aple" -> "Apple".
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The name of known closest to name by edits (case ignored), when it is close enough to
/// be a slip: at most one edit for short names, a third of the name's length for longer
/// ones. Empty when none is, or when name is itself known.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& known);

/// "; did you mean \"X\"?" for the nearest name, or "" when there is none.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);

}  // namespace eng
