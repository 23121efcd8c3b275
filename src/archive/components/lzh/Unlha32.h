#pragma once
// The LZH archiver component. Commands (text in UTF-8, paths with "/"):
//   x [-n] "archive" [folder/] [members...]    extract with paths
//   e [-n] "archive" [folder/] [members...]    extract into the folder, without paths
//   a [-x] [-r|-r2] archive [base/] files...    add files ("sub/*.*" with -r: a tree)
//   s [-gw2] archive                           make a self-extracting program
//   l "archive"                                list the members
//   t "archive"                                test every member's data
// A folder given unquoted may hold blanks; it ends in "/". Results: 0 success.
#include "ArchiveMemberInfo.h"
#include "ListingHandles.h"

#include <cstddef>
#include <string>

int Unlha(void *window, const std::string &command, char *output, size_t size);
int UnlhaCheckArchive(const std::string &path, int mode);
ArchiveHandle UnlhaOpenArchive(void *window, const std::string &path, int mode);
int UnlhaFindFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info);
int UnlhaFindNext(ArchiveHandle handle, ArchiveMemberInfo *info);
int UnlhaCloseArchive(ArchiveHandle handle);
int UnlhaGetVersion();
