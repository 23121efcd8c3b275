#pragma once
// Results of the archiver operations: 0 is success, anything else a failure
// whose reason the output text gives.
enum ArchiverResult : int {
    ArchiverSuccess = 0,
    ArchiverMemberFailed = 1,  // some members were refused or could not be written
    ArchiverBadArchive = 2,    // the archive is missing, unreadable, damaged or of another kind
    ArchiverBadCommand = 3,    // the command line is not understood
    ArchiverCannotWrite = 4,   // the output could not be created
    ArchiverNothingToDo = 5,   // no file or member matched
    ArchiverCancelled = 6,     // the user stopped the work; nothing was written
};
