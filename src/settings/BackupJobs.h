#pragma once
// The backup information file ("OBackup"): one job a line, "name,source,destination";
// a line starting with "'" is a comment. Read as UTF-8, else as CP932 (a file from
// the Windows days); written as UTF-8 with LF line ends.
#include <QString>
#include <string>
#include <vector>

namespace RegB {

struct BackupJob {
    QString name; // as written
    QString rest; // "source,destination", split only when shown
};

enum class BackupFileState { Read, Missing, Empty, Unreadable };

// The jobs of the file at path. Lines without a comma, with an empty name or an empty
// rest are left out. errorNumber receives errno when the state is Unreadable.
BackupFileState ReadBackupInfo(const std::string &path, std::vector<BackupJob> &jobs, int &errorNumber);
// Writes a new file holding only comments: a title and a sample job. 0 or an errno
// value; an existing file is never replaced (EEXIST). Missing folders on the way are made.
int CreateBackupInfo(const std::string &path);
// Source and destination of a job's rest, split at its first comma and trimmed;
// false (both empty) when the rest has no comma.
bool SplitBackupRest(const QString &rest, QString &source, QString &destination);

} // namespace RegB
