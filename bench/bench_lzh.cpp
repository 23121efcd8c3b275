// bench_lzh: -lh5- packing of a ~50 MB mixed corpus (text, source, binaries,
// already-compressed data) against gzip -6 on the same files in the same run, and
// unpacking against lhasa. Prints time_ratio, size_ratio (ours / gzip) and
// unpack_ratio (ours / lhasa); lower is better.
#include "lzh/Unlha32.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// One mebibyte, 1,048,576 bytes; the corpus parts are sized in it.
constexpr qint64 kMiB = 1024 * 1024;

// Seconds since start on the steady clock, which a change of the system time does not move.
double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Concatenates files below the folders whose names pass the filter, up to size bytes.
QByteArray gather(const QStringList &folders, const QStringList &filters, qint64 size)
{
    // Files are sorted within each folder, and the folders are taken in the order given, so the
    // same system gives the same bytes each run. read(size - out.size()) cuts the last file short,
    // so out never grows past size: at 15 MiB, a 2 MiB file read with 1 MiB still free adds only 1
    // MiB. Empty files are skipped. If the folders hold too little, the result is shorter than
    // size.
    QByteArray out;
    for (const QString &folder : folders) {
        QDirIterator it(folder, filters, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &path : files) {
            QFile file(path);
            if (file.size() > 0 && file.open(QIODevice::ReadOnly))
                out += file.read(size - out.size());
            if (out.size() >= size)
                return out;
        }
    }
    return out;
}

// Seed 1 makes the text the same on every run. Each sentence has 5 to 16 words (5 + 0..11), the
// last followed by ".\n". The final truncate trims the last sentence so the result is exactly size
// bytes.
QByteArray text(qint64 size)
{
    std::mt19937 random(1);
    const char *words[] = {"the", "archive", "of", "members", "is", "written", "with", "headers", "and", "a",
                           "folder", "that", "holds", "files", "for", "every", "user", "in", "Japan", "name"};
    QByteArray out;
    while (out.size() < size) {
        for (int w = 0, n = 5 + int(random() % 12); w < n; ++w)
            out += QByteArray(words[random() % 20]) + (w + 1 < n ? " " : ".\n");
    }
    out.truncate(size);
    return out;
}

bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // False when the file cannot be opened or fewer bytes than data.size() were written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Waits with no time limit. A start failure or a nonzero exit code gives false. Standard output is
// read only after the process ends, so QProcess keeps all of it in memory; for gzip -c that is the
// whole packed part.
bool run(const QString &program, const QStringList &arguments, const QString &folder, QByteArray *output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

} // namespace

int main()
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // QTemporaryDir removes the folder and everything below it when dir goes out of scope, archive
    // and unpacked copies included.
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/corpus");
    // At most 12 + 15 + 15 + 8 = 50 MiB. gather may return less, so the printed corpus_bytes is
    // the real total.
    const struct
    {
        const char *name;
        QByteArray data;
    } parts[] = {
        {"text.txt", text(12 * kMiB)},
        {"source.h", gather({"/usr/include"}, {"*.h", "*.hpp"}, 15 * kMiB)},
        {"binaries.bin", gather({"/usr/lib/x86_64-linux-gnu", "/usr/bin"}, {"*.so*", "*"}, 15 * kMiB)},
        {"compressed.gz", gather({"/usr/share/doc", "/usr/share/man"}, {"*.gz"}, 8 * kMiB)},
    };
    qint64 corpus = 0;
    for (const auto &part : parts) {
        if (!write(root + "/corpus/" + part.name, part.data)) {
            std::fprintf(stderr, "cannot write the corpus\n");
            return 1;
        }
        corpus += part.data.size();
    }
    std::printf("corpus_bytes: %lld\n", static_cast<long long>(corpus));

    // The gzip time covers four process starts and the packed bytes piped back into memory.
    // Nothing is written to disk, and only the packed sizes are summed.
    auto start = std::chrono::steady_clock::now();
    qint64 gzipBytes = 0;
    for (const auto &part : parts) {
        QByteArray packed;
        if (!run("gzip", {"-6", "-c", QString("corpus/") + part.name}, root, &packed)) {
            std::fprintf(stderr, "gzip failed\n");
            return 1;
        }
        gzipBytes += packed.size();
    }
    const double gzipSeconds = seconds(start);

    const std::string archive = (root + "/corpus.lzh").toStdString();
    std::vector<char> output(8192);
    start = std::chrono::steady_clock::now();
    // Unlha takes one command string. A nonzero return means failure, and its messages in the
    // 8192-byte buffer are printed.
    if (Unlha(nullptr, "a " + archive + " " + root.toStdString() + "/corpus/ *.*", output.data(), output.size()) != 0) {
        std::fprintf(stderr, "packing failed:\n%s", output.data());
        return 1;
    }
    const double packSeconds = seconds(start);
    // The packed size is the whole archive file, headers included, set against the sum of the gzip
    // outputs.
    const qint64 lzhBytes = QFileInfo(QString::fromStdString(archive)).size();

    QDir().mkpath(root + "/by-lhasa");
    start = std::chrono::steady_clock::now();
    // lhasa unpacks into by-lhasa, its working folder. Our own unpack goes to by-nx7, so the two
    // never write over each other.
    if (!run("lhasa", {"xq", QString::fromStdString(archive)}, root + "/by-lhasa")) {
        std::fprintf(stderr, "lhasa failed (is lhasa installed?)\n");
        return 1;
    }
    const double lhasaSeconds = seconds(start);
    start = std::chrono::steady_clock::now();
    if (Unlha(nullptr, "x " + archive + " " + root.toStdString() + "/by-nx7/", output.data(), output.size()) != 0) {
        std::fprintf(stderr, "unpacking failed:\n%s", output.data());
        return 1;
    }
    const double unpackSeconds = seconds(start);

    std::printf("gzip_seconds: %.3f gzip_bytes: %lld\n", gzipSeconds, static_cast<long long>(gzipBytes));
    std::printf("lh5_seconds: %.3f lh5_bytes: %lld\n", packSeconds, static_cast<long long>(lzhBytes));
    std::printf("lhasa_unpack_seconds: %.3f nx7_unpack_seconds: %.3f\n", lhasaSeconds, unpackSeconds);
    // Below 1 means ours is faster or smaller. For example, 2.0 s packing against 1.6 s for gzip
    // prints 1.250.
    std::printf("time_ratio: %.3f\n", packSeconds / gzipSeconds);
    std::printf("size_ratio: %.3f\n", double(lzhBytes) / double(gzipBytes));
    std::printf("unpack_ratio: %.3f\n", unpackSeconds / lhasaSeconds);
    return 0;
}
