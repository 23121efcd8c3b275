// Opening big files in the viewers: a 1 GiB text file in the text viewer against
// `head -c 65536` of the same file, and a 50-megapixel JPEG in the picture reader
// against a plain full QImageReader decode, both in the same run. Prints the median
// times, their ratios, and the resident memory after the text viewer opened.
#include "Nx7EF.h"
#include "PictureFile.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp, so head runs with this process's environment.
extern char **environ;

namespace {

constexpr int kRounds = 5;
// 2^30 = 1,073,741,824 bytes.
constexpr off_t kTextSize = off_t(1) << 30;
// 8660 × 5774 = 50,002,840 pixels.
constexpr int kJpegWidth = 8660, kJpegHeight = 5774; // 50 megapixels

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the upper middle for an even count. With kRounds at 5, index 2 is the true middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 32 MiB of Japanese lines written, then the file extended to 1 GiB (the rest a hole:
// the viewer reads only the start, and the disk is shared).
bool makeText(const std::string &path)
{
    // The line is 20 copies of the sentence. The block grows by whole lines until it is at least 1
    // MiB, so 32 blocks come to a little over 32 MiB of real text.
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += "日本語のテキストと half-width ｶﾀｶﾅ, 表示と検索。";
    line += '\n';
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::string block;
    while (block.size() < (1u << 20))
        block += line;
    for (int i = 0; i < 32; ++i)
        if (::write(fd, block.data(), block.size()) != ssize_t(block.size()))
            return false;
    // Growing the file with ftruncate adds zero bytes without writing them, so the file reads as 1
    // GiB.
    const bool ok = ::ftruncate(fd, kTextSize) == 0;
    ::close(fd);
    return ok;
}

// The time includes the spawn and the wait. Output goes to /dev/null, so no terminal cost is
// counted.
double headMs(const std::string &path)
{
    const auto t0 = Clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char *argv[] = {"head", "-c", "65536", path.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "head", &actions, nullptr, const_cast<char **>(argv), environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return ms(Clock::now() - t0);
}

// Opens the viewer with no parent and runs the event loop once, so the timing covers the first
// layout and paint. Closing it and then delivering the pending DeferredDelete events frees any
// object queued by deleteLater before the next round.
double viewerMs(const std::string &path)
{
    const auto t0 = Clock::now();
    Nx7EF *viewer = Nx7EF::VB4View(path, nullptr);
    QApplication::processEvents(); // laid out and painted once
    const double elapsed = ms(Clock::now() - t0);
    viewer->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

// VmRSS is given in kB. stod reads the number and stops at " kB", so "VmRSS:   204800 kB" gives
// 200.0. Returns 0 if the line is not found.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    char pattern[] = "/tmp/nx7-bench-viewers-XXXXXX";
    const char *folder = mkdtemp(pattern);
    if (!folder)
        return 1;
    const std::string text = std::string(folder) + "/big.txt";
    const std::string jpeg = std::string(folder) + "/big.jpg";
    int rc = 0;
    if (!makeText(text)) {
        std::fprintf(stderr, "cannot write %s\n", text.c_str());
        rc = 1;
    } else {
        // Taken before any viewer has opened, as the baseline for text_rss_mb.
        const double rssBefore = residentMb();
        std::vector<double> opens, heads;
        // head runs first in every round; the order does not alternate.
        for (int round = 0; round < kRounds; ++round) {
            heads.push_back(headMs(text));
            opens.push_back(viewerMs(text));
        }
        // One more viewer stays open, so the resident memory is measured while it holds the file.
        // characterCount then shows how much of the 1 GiB reached the document.
        Nx7EF *viewer = Nx7EF::VB4View(text, nullptr);
        QApplication::processEvents();
        const double rss = residentMb();
        std::printf("text_open_ms: %.1f (head -c 65536: %.1f ms, ratio %.1f)\n", median(opens), median(heads),
                    median(opens) / median(heads));
        std::printf("text_rss_mb: %.1f (%.1f before the first open; shown %lld characters of a 1 GiB file)\n", rss,
                    rssBefore, static_cast<long long>(viewer->Rt()->document()->characterCount()));
        viewer->close();
        QApplication::processEvents();
    }
    ::unlink(text.c_str());

    {
        // A synthetic pattern from each pixel's coordinates. It is saved below as JPEG at quality
        // 85 to make the 50-megapixel test file.
        QImage image(kJpegWidth, kJpegHeight, QImage::Format_RGB32);
        for (int y = 0; y < kJpegHeight; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < kJpegWidth; ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        Viewers::RaiseImageAllocationLimit(); // the plain decode needs it as well
        if (!image.save(QString::fromStdString(jpeg), "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", jpeg.c_str());
            rc = 1;
        }
    }
    // A failure in the text part also skips the JPEG timing, since rc is already 1.
    if (rc == 0) {
        std::vector<double> viewer, plain;
        for (int round = 0; round < kRounds; ++round) {
            // In each round the plain full decode and ReadPicture, asked for a 1920×1200 target,
            // are timed back to back. A null image from either ends the rounds with rc 1.
            auto t0 = Clock::now();
            const QImage full = QImageReader(QString::fromStdString(jpeg)).read();
            auto t1 = Clock::now();
            const Viewers::Picture shown = Viewers::ReadPicture(jpeg, QSize(1920, 1200));
            auto t2 = Clock::now();
            if (full.isNull() || shown.image.isNull()) {
                std::fprintf(stderr, "decode failed\n");
                rc = 1;
                break;
            }
            plain.push_back(ms(t1 - t0));
            viewer.push_back(ms(t2 - t1));
        }
        if (rc == 0)
            std::printf("jpeg_open_ms: %.1f (plain QImageReader full decode: %.1f ms, ratio %.2f; %dx%d)\n",
                        median(viewer), median(plain), median(viewer) / median(plain), kJpegWidth, kJpegHeight);
    }
    ::unlink(jpeg.c_str());
    ::rmdir(folder);
    // 0 only when every file was written and every decode succeeded.
    return rc;
}
