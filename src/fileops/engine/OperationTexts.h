#pragma once
// The texts of the engine's questions and failure reports, as the user reads them.
#include "OperationTypes.h"
#include "ReplaceQuestion.h"

#include <QString>
#include <string>
#include <vector>

namespace FileOps {

using MainB::OverwriteText;
using MainB::OverwriteTitle;

QString DeleteTitle(bool toTrash);
QString DeleteText(const std::vector<std::string> &items, bool toTrash);

QString MakeFolderTitle();
QString MakeFolderText(const std::string &folder);

QString FailureTitle();
// The item, what went wrong, and (with moreToDo) the question whether to skip it.
QString FailureText(const Failure &failure, bool moreToDo);
// Why an item failed: the failure's own text, or the error number's message.
QString FailureReason(const Failure &failure);

} // namespace FileOps
