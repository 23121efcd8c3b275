#pragma once
// The placeholders of tool command lines, each with a short and a long form; the
// table is filled at start-up and searched in index order.
#include <array>
#include <string_view>

struct CommandMacro {
    std::string_view shortForm;
    std::string_view longForm;
};

namespace MainB {

constexpr int kMacroCount = 7;
// 0 drive, 1 folder, 2 file, 3 name only, 4 extension, 5 marked files, 6 boot drive.
const std::array<CommandMacro, kMacroCount> &CommandMacros();

} // namespace MainB
