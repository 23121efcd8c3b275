// A child process that copies or moves is killed with SIGKILL, at chosen system calls
// and at random moments from outside: afterwards every byte is whole in the source or
// at the destination and no final name holds a partial file.
#include "FaultyFileIo.h"
#include "FileOperation.h"
#include "LossCheck.h"
#include "ScriptedCallbacks.h"
#include "StaleTemporaries.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FileOps;

namespace {

// Kill points per operation; the rows spread them evenly over the calls counted in a dry run, from
// the first call to the last.
constexpr int kPoints = 24;
// One seed for every fixture, so the dry run and the killed run build the same tree and make the
// same calls.
constexpr unsigned kTreeSeed = 42;

// Odd points use temporary names, as on a file system without unnamed files.
FaultyFileIo::Plan planFor(Operation operation, const std::string &src, int killAt, bool noUnnamed)
{
    // Fault Kill with atCall ends the process at that counted call; the dry run passes 0 and is
    // expected to finish.
    FaultyFileIo::Plan plan;
    plan.fault = FaultyFileIo::Fault::Kill;
    plan.atCall = killAt;
    plan.slowPath = true;                           // many small chunks: kills land mid-file
    plan.crossDevice = operation == Operation::Move; // a move that copies, flushes and removes
    plan.sourceRoot = src;
    plan.noUnnamed = noUnnamed;
    return plan;
}

// Runs the operation in a child process; returns its wait status.
int runInChild(Operation operation, const std::string &root, const FaultyFileIo::Plan &plan,
               int killAfterMicroseconds = -1)
{
    const pid_t pid = fork();
    // The child runs the whole operation with its own I/O and callbacks; _exit ends it without
    // returning into the test framework or running exit handlers inherited through fork.
    if (pid == 0) {
        FaultyFileIo io(plan);
        ScriptedCallbacks callbacks;
        FileOperation(io, callbacks).run({operation, {root + "/src"}, root + "/dst", 0});
        _exit(0);
    }
    // With a delay the parent kills the child from outside; with the default -1 it only waits, and
    // any kill comes from the plan.
    if (killAfterMicroseconds >= 0) {
        usleep(useconds_t(killAfterMicroseconds));
        kill(pid, SIGKILL);
    }
    int status = 0;
    // waitpid also reaps the child; the status tells whether it ended by a signal.
    waitpid(pid, &status, 0);
    return status;
}

void makeFixture(const std::string &root, size_t bigFile)
{
    std::mt19937 rng(kTreeSeed);
    MakeRandomTree(root + "/src", rng, 1u << 20);
    // A size of zero adds no big file; the outside kills pass 48u << 20, that is 50,331,648 bytes,
    // which gives them a long copy to land in.
    if (bigFile)
        WriteFile(root + "/src/big", RandomBytes(rng, bigFile));
    mkdir((root + "/dst").c_str(), 0755);
}

} // namespace

class TestKilledChild : public QObject
{
    Q_OBJECT

private slots:
    void killedAtACall_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("point");
        // 2 operations × 24 points give 48 rows; the operation travels as an int and is cast back
        // in the test.
        for (const auto &[name, op] : {std::pair{"copy", Operation::Copy}, std::pair{"move", Operation::Move}}) {
            for (int point = 0; point < kPoints; ++point)
                QTest::addRow("%s, point %d", name, point) << int(op) << point;
        }
    }
    void killedAtACall()
    {
        QFETCH(int, operation);
        QFETCH(int, point);
        const Operation op = Operation(operation);
        int calls = 0;
        {
            ScratchFolder dry(FastScratchBase());
            makeFixture(dry.path(), 0);
            // The dry run: no kill, the operation must succeed, and its count of eligible calls
            // sets the scale; it uses the same noUnnamed as the killed run so the counts match.
            FaultyFileIo io(planFor(op, dry.path() + "/src", 0, point % 2));
            ScriptedCallbacks callbacks;
            QCOMPARE(FileOperation(io, callbacks).run({op, {dry.path() + "/src"}, dry.path() + "/dst", 0}).code(), 0);
            calls = io.eligibleCalls();
        }
        // Maps point 0 to call 1 and point 23 to the last call; with 47 calls, point 12 gives 1 +
        // 12 × 46 / 23 = 25.
        const int killAt = 1 + point * (calls - 1) / (kPoints - 1);

        ScratchFolder scratch(FastScratchBase());
        makeFixture(scratch.path(), 0);
        // The source as it was before the child touched it, for the loss check.
        const TreeSnapshot original = SnapshotTree(scratch.path() + "/src");
        const int status = runInChild(op, scratch.path(), planFor(op, scratch.path() + "/src", killAt, point % 2));

        // If the chosen call is never reached the child exits normally and this check fails.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The original is compared with what is left in the source and what arrived under dst/src;
        // the last argument is true only for a copy.
        const std::string loss = FindLoss(original, SnapshotTree(scratch.path() + "/src"),
                                          SnapshotTree(scratch.path() + "/dst/src"), op == Operation::Copy);
        QVERIFY2(loss.empty(), loss.c_str());
    }

    void killedFromOutside_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("delay");
        // A fixed seed gives the same eight delays per operation on every run, each under 60,000
        // microseconds.
        std::mt19937 rng(9);
        for (const auto &[name, op] : {std::pair{"copy", Operation::Copy}, std::pair{"move", Operation::Move}}) {
            for (int i = 0; i < 8; ++i) {
                const int delay = int(rng() % 60000);
                QTest::addRow("%s after %d us", name, delay) << int(op) << delay;
            }
        }
    }
    void killedFromOutside()
    {
        QFETCH(int, operation);
        QFETCH(int, delay);
        const Operation op = Operation(operation);
        ScratchFolder scratch(FastScratchBase());
        makeFixture(scratch.path(), 48u << 20);
        const TreeSnapshot original = SnapshotTree(scratch.path() + "/src");
        FaultyFileIo::Plan plan = planFor(op, scratch.path() + "/src", 0, delay % 2);
        // No fault from the plan: only the outside kill stops the child, and the parity of the
        // delay chooses the temporary-name mode.
        plan.fault = FaultyFileIo::Fault::None;

        // The status is not checked: the child may finish before the delay runs out, and the
        // no-loss check must hold either way.
        runInChild(op, scratch.path(), plan, delay);

        const std::string loss = FindLoss(original, SnapshotTree(scratch.path() + "/src"),
                                          SnapshotTree(scratch.path() + "/dst/src"), op == Operation::Copy);
        QVERIFY2(loss.empty(), loss.c_str());
    }

    // A later copy into the folder clears the temporaries of processes that are gone,
    // and only those.
    void staleTemporariesGoNextTime_data()
    {
        QTest::addColumn<bool>("noUnnamed");
        QTest::newRow("file system without unnamed files") << true;
        QTest::newRow("unnamed files: no temporary name, no sweep") << false;
    }
    void staleTemporariesGoNextTime()
    {
        QFETCH(bool, noUnnamed);
        ScratchFolder scratch;
        const std::string dst = scratch.path() + "/dst";
        mkdir(dst.c_str(), 0755);
        WriteFile(scratch.path() + "/a", "a");
        // A child that exits at once and is reaped leaves the ID of a process that has ended, to
        // own the dead temporary.
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        waitpid(gone, nullptr, 0);
        // Four temporaries: one of the ended process, one of this process, one of process 1, and
        // one whose name lacks the second number and so has no owner.
        const std::string dead = ".nx7-" + std::to_string(gone) + "-3.part";
        const std::string mine = ".nx7-" + std::to_string(getpid()) + "-999.part";
        const std::string init = ".nx7-1-7.part";
        const std::string otherForm = ".nx7-12345.part";
        for (const std::string &name : {dead, mine, init, otherForm})
            WriteFile(dst + "/" + name, "partial");
        QCOMPARE(OwnerOfTemporary(dead), gone);
        QCOMPARE(OwnerOfTemporary(otherForm), 0);
        FaultyFileIo::Plan plan;
        plan.noUnnamed = noUnnamed;
        FaultyFileIo io(plan);
        ScriptedCallbacks callbacks;

        // One small copy into dst is the later copy that may sweep the folder.
        QCOMPARE(FileOperation(io, callbacks).run({Operation::Copy, {scratch.path() + "/a"}, dst, 0}).code(), 0);

        const std::vector<std::string> left = SnapshotTree(dst).temporaries;
        // A name counts as kept when it appears exactly once among the temporaries left in dst.
        const auto kept = [&](const std::string &name) { return std::count(left.begin(), left.end(), name) == 1; };
        // The ended process's temporary goes only when the file system lacks unnamed files; the
        // three others stay in both rows.
        QCOMPARE(kept(dead), !noUnnamed);
        for (const std::string &name : {mine, init, otherForm})
            QVERIFY2(kept(name), name.c_str());
    }
};

QTEST_GUILESS_MAIN(TestKilledChild)
#include "tst_killedchild.moc"
