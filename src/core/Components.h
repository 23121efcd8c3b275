#pragma once
// Presence of the program's components: the helper component (required) and the
// five optional ones (LZH, ISH, ZIP, CAB, associations). All are built in; each can
// be reported absent through the environment variable NX7_ABSENT, a comma-separated
// list of component names ("Kel32.DLL,UnZip32.DLL" or the short forms "kel,unzip"),
// so that a user or a test sees the program as it is without them.
#include <string_view>

enum class Component { Helper, Unlha, Ish, Unzip, Cab, Pim };

namespace MainB {

// The component's presence, decided once by LoadDll at start.
bool ComponentPresent(Component c);
// Decides the presence of the component named by its library name
// ("Kel32.DLL", "UnLha32.DLL", ...); returns whether it is present.
bool LoadDll(std::string_view name);
// Clears every presence flag (the end of the run).
void ReleaseComponents();

} // namespace MainB
