#pragma once
// The texts of the engine's questions and failure reports, as the user reads them.
#include "OperationTypes.h"

#include <QString>
#include <string>
#include <vector>

namespace FileOps {

QString OverwriteTitle();
// Names the file and gives the sizes and last-write times of both files.
QString OverwriteText(const std::string &target, const struct stat &existing, const struct stat &incoming);

QString DeleteTitle(bool toTrash);
QString DeleteText(const std::vector<std::string> &items, bool toTrash);

QString MakeFolderTitle();
QString MakeFolderText(const std::string &folder);

QString FailureTitle();
// The item, what went wrong, and (with moreToDo) the question whether to skip it.
QString FailureText(const Failure &failure, bool moreToDo);
// Why an item failed: the failure's own text, or the error number's message.
QString FailureReason(const Failure &failure);

// "#,###,###,##0" bytes and the local "YYYY/MM/DD HH:MM:SS" of a file.
QString SizeAndTimeText(const struct stat &st);

} // namespace FileOps
