// The time from a cursor key to the list drawn again, in a 100,000-entry folder,
// against the same keystrokes in a 100-entry folder of the same run. The cursor is
// first taken to the bottom of the page, so every timed Down scrolls the list by one
// row and both boxes are drawn again: the costly case. Also times marking all entries.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "FileList.h"
#include "Nx7F.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {


void makeFolder(const std::string &folder, int entries)
{
    ::mkdir(folder.c_str(), 0700);
    for (int i = 0; i < entries; ++i) {
        const std::string path = folder + "/file" + std::to_string(i) + ".dat";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

void press(Nx7F &window, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &down);
    QApplication::processEvents(); // the repaint of what the key changed
}

struct Timing {
    double keystrokeUs = 0; // median
    double markAllUs = 0;
};

Timing measure(const std::string &folder, int keys)
{
    using Clock = std::chrono::steady_clock;
    RegB::Settings().curDir = folder;
    Nx7F window;
    window.resize(800, 600);
    window.Form_Load(false);
    QApplication::processEvents();

    for (int i = 0; i < window.visibleRows(); ++i)
        press(window, Qt::Key_Down);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const auto t0 = Clock::now();
        press(window, Qt::Key_Down);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());

    const auto t0 = Clock::now();
    press(window, Qt::Key_Home);
    const double markAll = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    return {times[times.size() / 2], markAll};
}

} // namespace

int main(int argc, char **argv)
{
    char pattern[] = "/tmp/nx7-bench-keys-XXXXXX";
    const std::string root = mkdtemp(pattern);
    // Never the user's own settings or home.
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    makeFolder(root + "/big", 100000);
    makeFolder(root + "/small", 100);

    QApplication app(argc, argv);
    RegB::Settings().color = RegB::DefaultColors();
    const Timing reference = measure(root + "/small", 50);
    const Timing big = measure(root + "/big", 1000);

    std::printf("entries: %d\n", MainB::Files().count());
    std::printf("keystroke_us: %.0f\n", big.keystrokeUs);
    std::printf("reference_keystroke_us: %.0f\n", reference.keystrokeUs);
    std::printf("ratio: %.2f\n", big.keystrokeUs / reference.keystrokeUs);
    std::printf("mark_all_us: %.0f\n", big.markAllUs);
    std::system(("rm -rf '" + root + "'").c_str());
    return 0;
}
