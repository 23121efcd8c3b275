#pragma once
// The progress window of a running file operation, as the engine's runner sees it.
// The program installs a factory that makes the real window; without one (tests,
// tools) nothing is shown.
#include "OperationTypes.h"

#include <functional>
#include <memory>

namespace FileOps {

class ProgressView
{
public:
    virtual ~ProgressView() = default;
    // Called on the user-interface thread a few times a second while the work goes on.
    virtual void update(const Progress &state) = 0;
};

// Makes and shows the window for a request; the window calls cancel when the user
// presses its Cancel button. Destroying the view closes the window.
using ProgressViewFactory =
    std::function<std::unique_ptr<ProgressView>(const Request &request, std::function<void()> cancel)>;

void SetProgressViewFactory(ProgressViewFactory factory);

} // namespace FileOps
