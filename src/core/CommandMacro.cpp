#include "CommandMacro.h"

namespace MainB {

const std::array<CommandMacro, kMacroCount> &CommandMacros()
{
    static constexpr std::array<CommandMacro, kMacroCount> table{{
        {"$D", "%NX7_DRIV%"},
        {"$P", "%NX7_PATH%"},
        {"$C", "%NX7_FILE%"},
        {"$X", "%NX7_ONLY%"},
        {"$E", "%NX7_EXTN%"},
        {"$$", "%NX7_MEME%"},
        {"$R", "%NX7_BOOT%"},
    }};
    return table;
}

} // namespace MainB
