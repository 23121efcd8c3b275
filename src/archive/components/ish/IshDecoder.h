#pragma once
// Finds ISH streams in a text (mail headers, signatures and other lines around
// them are skipped) and decodes them, rebuilding up to two lost or damaged lines
// per block from the parity lines.
#include "IshLineCodec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ish {

struct IshHeader
{
    Variant variant = Variant::Jis7;
    uint64_t size = 0;
    std::string name;       // from the title line when it names the file, else the 8.3 field; bytes as sent
    uint32_t dosTime = 0;
    std::optional<int32_t> utcOffset; // seconds to add to the time to get UTC, when given
    int volume = 0;
};

struct IshFile
{
    IshHeader header;
    std::string data;  // the decoded bytes, when ok
    bool ok = false;
    std::string problem; // why it failed
};

// Every stream in text, in order. headersOnly skips decoding the data (listing).
std::vector<IshFile> decodeIsh(std::string_view text, bool headersOnly = false);

} // namespace Ish
