#pragma once
// The text of a rich-text (RTF) file without its formatting: paragraphs, line breaks
// and tabs kept; characters given as \'hh in the document's code page (\ansicpg,
// 932 when none is named) or as \uN; font and colour tables, pictures and other
// destinations left out.
#include <QString>
#include <string_view>

namespace Viewers {

// True for bytes that start as an RTF document ("{\rtf").
bool IsRtf(std::string_view bytes);
QString RtfToText(std::string_view rtf);

} // namespace Viewers
