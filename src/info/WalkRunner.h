#pragma once
// Runs a tree walk (folder size, file search) on a worker thread while the window
// keeps painting. When it lasts more than a moment a small window shows the folder at
// work and offers Cancel; the program installs the factory that makes it, and without
// one (tests, tools) nothing is shown.
#include "TreeWalker.h"

#include <QString>
#include <functional>
#include <memory>

namespace Info {

class WalkProgressView
{
public:
    virtual ~WalkProgressView() = default;
    // Called on the interface thread a few times a second with the folder at work.
    virtual void update(const QString &folder) = 0;
};

// Makes and shows the window; it calls cancel when the user presses Cancel.
// Destroying the view closes it.
using WalkProgressFactory = std::function<std::unique_ptr<WalkProgressView>(std::function<void()> cancel)>;
void SetWalkProgressFactory(WalkProgressFactory factory);

// Runs work with options that carry the cancel flag and the progress report; returns
// what the walk reported.
InfoSystem::WalkReport RunWalk(const std::function<InfoSystem::WalkReport(const InfoSystem::WalkOptions &)> &work);

} // namespace Info
