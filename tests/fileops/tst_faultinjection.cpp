// Copies and moves with a fault at a random (seeded) point: disk full, I/O error,
// refused access or a source file that vanishes. Whatever happens, every source byte
// is still in the source or complete at the destination, no final name holds a
// partial file, and a result of 0 means that everything was done.
#include "FaultyFileIo.h"
#include "LossCheck.h"
#include "FileOperation.h"
#include "OperationTexts.h"
#include "ScriptedCallbacks.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <sys/stat.h>

using namespace FileOps;
using Fault = FaultyFileIo::Fault;

namespace {

constexpr int kRuns = 320;
constexpr size_t kMaxFileSize = 600000; // a few chunks on the read/write path

struct Scenario
{
    Operation operation;
    Fault fault;
    bool persistent;
    bool slowPath;
    bool crossDevice;
    bool listEntries; // the folder's entries as the source list, not the folder
    bool skipOnFailure;
    bool noUnnamed;   // temporary names instead of unnamed files
};

Scenario scenarioOf(int seed)
{
    std::mt19937 rng(seed);
    Scenario s{};
    s.fault = Fault(1 + seed % 4);
    s.operation = (seed / 4) % 2 ? Operation::Move : Operation::Copy;
    s.persistent = rng() % 2;
    s.slowPath = rng() % 2;
    // Disk-full and I/O faults need data to move: such a move crosses file systems.
    const bool dataFault = s.fault == Fault::NoSpace || s.fault == Fault::IoError;
    s.crossDevice = s.operation == Operation::Move && (rng() % 4 != 0 || dataFault);
    s.listEntries = rng() % 2;
    s.skipOnFailure = rng() % 2;
    s.noUnnamed = rng() % 2;
    return s;
}

struct Outcome
{
    TreeSnapshot original; // the tree before the run
    Result result;
    int eligibleCalls = 0;
    bool hitUnlink = false;
    std::set<std::string> vanished; // relative paths
};

// Builds the seed's tree in root/src and runs the scenario into root/dst with the
// fault at call atCall (0: no fault, counting the calls it would apply to).
Outcome runScenario(int seed, const Scenario &s, const std::string &root, int atCall)
{
    const std::string src = root + "/src", dst = root + "/dst";
    std::mt19937 treeRng(seed * 7919u + 1);
    MakeRandomTree(src, treeRng, kMaxFileSize);
    mkdir(dst.c_str(), 0755);
    const TreeSnapshot original = SnapshotTree(src);
    const std::string destBase = s.listEntries ? dst : dst + "/src";

    std::mt19937 victimRng(seed);
    FaultyFileIo::Plan plan;
    plan.fault = s.fault; // with atCall 0 it never happens, but its calls are counted
    plan.atCall = atCall;
    plan.persistent = s.persistent;
    plan.crossDevice = s.crossDevice;
    plan.slowPath = s.slowPath;
    plan.noUnnamed = s.noUnnamed;
    plan.sourceRoot = src;
    plan.chooseVictim = [&]() -> std::string {
        std::vector<std::string> candidates; // not yet at the destination
        for (const auto &[rel, content] : original.files) {
            if (Exists(src + "/" + rel) && !Exists(destBase + "/" + rel))
                candidates.push_back(rel);
        }
        return candidates.empty() ? std::string() : src + "/" + candidates[victimRng() % candidates.size()];
    };
    FaultyFileIo io(plan);
    ScriptedCallbacks callbacks;
    callbacks.onFailure = [&](const Failure &) { return s.skipOnFailure; };

    std::vector<std::string> sources{src};
    if (s.listEntries) {
        sources.clear();
        std::vector<std::string> names;
        SystemFileIo().listDirectory(src, names);
        for (const std::string &name : names)
            sources.push_back(src + "/" + name);
    }
    Outcome outcome;
    outcome.original = original;
    outcome.result = FileOperation(io, callbacks).run({s.operation, sources, dst, 0});
    outcome.eligibleCalls = io.eligibleCalls();
    outcome.hitUnlink = io.hitUnlink();
    for (const std::string &path : io.vanished())
        outcome.vanished.insert(path.substr(src.size() + 1));
    return outcome;
}

} // namespace

class TestFaultInjection : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsLost_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= kRuns; ++seed)
            QTest::addRow("seed %d", seed) << seed;
    }

    void nothingIsLost()
    {
        QFETCH(int, seed);
        const Scenario s = scenarioOf(seed);

        // A clean run counts the calls the fault can hit; the fault then lands on one of them.
        int calls = 0;
        {
            ScratchFolder dry(FastScratchBase());
            const Outcome clean = runScenario(seed, s, dry.path(), 0);
            QCOMPARE(clean.result.code(), 0);
            calls = clean.eligibleCalls;
        }
        QVERIFY(calls > 0);
        std::mt19937 rng(seed ^ 0x5eed);
        const int atCall = 1 + int(rng() % unsigned(calls));

        ScratchFolder scratch(FastScratchBase());
        const std::string src = scratch.path() + "/src", dst = scratch.path() + "/dst";
        const Outcome outcome = runScenario(seed, s, scratch.path(), atCall);
        const TreeSnapshot &original = outcome.original;
        const TreeSnapshot inSource = SnapshotTree(src);
        const TreeSnapshot atDest = SnapshotTree(s.listEntries ? dst : dst + "/src");

        const std::string loss = FindLoss(original, inSource, atDest, s.operation == Operation::Copy, outcome.vanished);
        QVERIFY2(loss.empty(), loss.c_str());
        QVERIFY(atDest.temporaries.empty() || outcome.hitUnlink);

        if (outcome.result.code() == 0) {
            // Done means done: all of it at the destination, a moved source gone (a
            // file that vanished before the engine listed its folder was never asked for).
            for (const auto &[rel, content] : original.files)
                QVERIFY2(atDest.files.count(rel) || outcome.vanished.count(rel), ("missing: " + rel).c_str());
            QVERIFY(original.links == atDest.links);
            QVERIFY(original.folders == atDest.folders);
            if (s.operation == Operation::Move)
                QVERIFY(inSource.files.empty() && inSource.links.empty());
        } else {
            QVERIFY(!outcome.result.failures.empty());
            for (const Failure &failure : outcome.result.failures)
                QVERIFY(!FailureReason(failure).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
