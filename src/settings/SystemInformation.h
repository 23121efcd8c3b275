#pragma once

namespace RegB {

// Starts the desktop's system information program; message -32 where there is none
// or it cannot be started.
void StartSystemInformation();

} // namespace RegB
