/*
 * Joins strings into running text, with joiner between the items and last before the final one.
 */
#include "cli/text_list.h"

namespace korvante::cli {

std::string joinedList(const std::vector<std::string>& items, const char* joiner,
                       const char* last)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? last : joiner;
        text += items[i];
    }
    return text;
}

}  // namespace korvante::cli
