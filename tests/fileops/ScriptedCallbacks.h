#pragma once
// The engine's callbacks answered from a script, recording what was asked.
#include "OperationTypes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedCallbacks : public FileOps::OperationCallbacks
{
public:
    // Answers to overwrite questions in order; Yes when the script runs out.
    std::deque<Interaction::Answer> overwriteAnswers;
    bool deleteAnswer = true;
    bool makeFolderAnswer = true;
    // Decides skip (true) or cancel (false) after a failure; skip when unset.
    std::function<bool(const FileOps::Failure &)> onFailure;
    // Asked before every progress report; true cancels.
    std::function<bool(const FileOps::Progress &)> cancelWhen;

    std::vector<std::string> overwriteAsked;
    std::vector<std::vector<std::string>> deleteAsked;
    std::vector<std::string> makeFolderAsked;
    std::vector<FileOps::Failure> failures;

    bool confirmDelete(const std::vector<std::string> &items, bool) override
    {
        deleteAsked.push_back(items);
        return deleteAnswer;
    }
    bool confirmMakeFolder(const std::string &folder) override
    {
        makeFolderAsked.push_back(folder);
        return makeFolderAnswer;
    }
    Interaction::Answer askOverwrite(const std::string &target, const struct stat &, const struct stat &) override
    {
        overwriteAsked.push_back(target);
        if (overwriteAnswers.empty())
            return Interaction::Answer::Yes;
        const Interaction::Answer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    bool skipAfterFailure(const FileOps::Failure &failure, bool) override
    {
        failures.push_back(failure);
        return onFailure ? onFailure(failure) : true;
    }
    void progress(const FileOps::Progress &state) override
    {
        if (cancelWhen && cancelWhen(state))
            m_cancel = true;
    }
    bool cancelRequested() override { return m_cancel; }

private:
    bool m_cancel = false;
};
