#pragma once
// Lists in running text: "a, b or c".
#include <string>
#include <vector>

namespace korvante::cli {

// items with joiner between them, last before the final one.
std::string joinedList(const std::vector<std::string>& items, const char* joiner,
                       const char* last);

}  // namespace korvante::cli
