#pragma once
// The version the archiver components report (GetVersion): major * 100 + minor.
constexpr int kArchiverVersion = 110;
