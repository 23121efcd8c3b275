#pragma once
// The question asked before a file replaces an existing one of the same name: by
// the file operations and by unpacking, in the same words.
#include <QString>
#include <string>
#include <sys/stat.h>

namespace MainB {

QString OverwriteTitle();
// Names the file and gives the sizes and last-write times of both files.
QString OverwriteText(const std::string &target, const struct stat &existing, const struct stat &incoming);
// The same question before a command makes a file (an archive, an encoding) in place
// of one that exists: names it and gives its size and last-write time.
QString ReplaceMadeFileText(const std::string &target, const struct stat &existing);
// "#,###,###,##0" bytes and the local "YYYY/MM/DD HH:MM:SS" of a file.
QString SizeAndTimeText(const struct stat &st);

} // namespace MainB
