/*
 * Lists and switches screen resolutions by running xrandr and reading its text output. runXrandr
 * starts the program without a shell and returns its standard output only after a normal exit with
 * code 0. ParseXrandrModes turns that text into the modes of the first connected output.
 * KelChangeDisplay queries first to learn that output's name, then asks xrandr to set the mode.
 */
#include "DisplayModes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace Launch {
namespace {

// Runs xrandr (found on PATH, no shell) with args; its output, or empty on failure.
QString runXrandr(const QStringList &args, bool *ok = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    QProcess xrandr;
    if (!program.isEmpty()) {
        xrandr.start(program, args);
        // Waits at most five seconds; done also requires a normal exit with code 0.
        xrandr.waitForFinished(5000);
    }
    const bool done = !program.isEmpty() && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromLocal8Bit(xrandr.readAllStandardOutput()) : QString();
}

} // namespace

std::vector<DisplayMode> ParseXrandrModes(const QString &text, int bits, int &current, QString &output)
{
    static const QRegularExpression connected(QStringLiteral("^(\\S+) connected"));
    static const QRegularExpression modeLine(QStringLiteral("^\\s+(\\d+)x(\\d+)\\S*\\s+(.*)$"));
    std::vector<DisplayMode> modes;
    current = -1;
    output.clear();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Lines before the first "connected" line are skipped; after it, each indented "WxH" line
        // is a mode, and the first other line ends the list.
        if (output.isEmpty()) {
            const QRegularExpressionMatch m = connected.match(line);
            if (m.hasMatch())
                output = m.captured(1);
            continue;
        }
        const QRegularExpressionMatch m = modeLine.match(line);
        if (!m.hasMatch())
            break; // the next output
        // The \S* after the height takes suffixes such as "i", so 1920x1080i merges with
        // 1920x1080; bits is only copied into each mode.
        const DisplayMode mode{m.captured(1).toInt(), m.captured(2).toInt(), bits};
        auto same = [&](const DisplayMode &d) { return d.width == mode.width && d.height == mode.height; };
        auto it = std::find_if(modes.begin(), modes.end(), same);
        if (it == modes.end()) {
            if (int(modes.size()) == kMaxDisplayModes)
                continue;
            it = modes.insert(modes.end(), mode);
        }
        // Example: "   1920x1080     60.00*+  50.00" gives 1920 by 1080 and, as its rates hold
        // '*', makes it current. A size skipped by the cap never becomes current.
        if (m.captured(3).contains(QLatin1Char('*')))
            current = int(it - modes.begin());
    }
    return modes;
}

std::vector<DisplayMode> KelEnumDisplay(int bits, int &current)
{
    QString output;
    return ParseXrandrModes(runXrandr({QStringLiteral("--query")}), bits, current, output);
}

bool KelChangeDisplay(const DisplayMode &mode)
{
    int current = -1;
    QString output;
    // Only output is used here: when no connected output was found, nothing is run.
    ParseXrandrModes(runXrandr({QStringLiteral("--query")}), mode.bits, current, output);
    if (output.isEmpty())
        return false;
    bool ok = false;
    // The depth in mode is not passed to xrandr; only width and height are.
    runXrandr({QStringLiteral("--output"), output, QStringLiteral("--mode"),
               QStringLiteral("%1x%2").arg(mode.width).arg(mode.height)},
              &ok);
    return ok;
}

} // namespace Launch
