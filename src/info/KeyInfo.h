#pragma once
// The key list (VB4KeyInfo, mode 5) and the component versions (VB4DllsVer, mode 2).
#include "InfoTable.h"

namespace Info {

InfoTable KeyInfo();
InfoTable DllsVer();

} // namespace Info
