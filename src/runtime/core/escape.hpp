#pragma once
// One way of writing bytes a line may not carry: \x and two lower-case hex digits. Log lines and the
// preferences file's keys both use it, so a key shows in a log line as the file writes it.
#include <string>
#include <string_view>

namespace rt {

/// `text` with every byte that `plain` refuses written as \xHH.
std::string EscapeBytes(std::string_view text, bool (*plain)(unsigned char));

}  // namespace rt
