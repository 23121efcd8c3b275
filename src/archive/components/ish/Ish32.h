#pragma once
// The ISH component. IshEx commands (paths may hold blanks; quotes are optional):
//   /s FILE /f=FOLDER/      encode FILE as FOLDER/BASE.ish in jis7 (/s7), or in
//                           jis8 (/s8), shift_jis (/ss) or non-kana (/sn)
//   FILE /f=FOLDER/         decode every ISH stream found in the text FILE into FOLDER
// Without /f= the current folder is used. Results: 0 success.
#include <cstddef>
#include <string>

int IshEx(const std::string &command, char *output, size_t size);
// 0 when path holds ISH text; its files are listed in output.
int IshFileList(const std::string &path, char *output, size_t size);
int IshGetVersion();
// The name "/s" gives the encoding of the file named fileName: its base name + ".ish".
std::string IshFileName(const std::string &fileName);
