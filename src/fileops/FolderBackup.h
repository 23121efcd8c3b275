#pragma once
// The work behind the folder backup window: its job list and running one job.
#include "BackupJobs.h"

#include <string>
#include <vector>

namespace MiscB {

// The jobs of the backup information file ("OBackup"). A missing file is announced
// and made anew with only comments (a failure to make it is reported); true only
// when the file held something.
bool LoadBackupJobs(std::vector<RegB::BackupJob> &jobs);
// Copies the folder source into destination: newer files only (asking nothing), or
// as an ordinary copy that asks unless noQuestions. Sets ReRead() when the shown
// folder lies in the destination's tree. Returns true when the window stays open
// (a newer-only copy that went through or was broken off); a failed newer-only copy
// shows its message first.
bool RunBackupJob(const std::string &source, const std::string &destination, bool newerOnly, bool noQuestions);

} // namespace MiscB
