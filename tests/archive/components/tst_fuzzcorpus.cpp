// Replays the committed fuzz corpus through the fuzzed entry points, so every
// normal test run (and the sanitizer build) covers what the fuzzer found worth keeping.
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const char *target : {"lzh_reader", "lh5_decoder", "ish_decoder"}) {
            const QDir folder(QStringLiteral(NX7_FUZZ_CORPUS "/") + target);
            const QStringList files = folder.entryList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(folder.path()));
            for (const QString &file : files)
                QTest::addRow("%s/%s", target, qPrintable(file)) << QString(target) << folder.filePath(file);
        }
    }

    void replays()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
        // Each input must end without a crash, a hang or a sanitizer report.
        if (target == "lzh_reader")
            FuzzEntries::lzhReader(data, size_t(bytes.size()));
        else if (target == "lh5_decoder")
            FuzzEntries::lh5Decoder(data, size_t(bytes.size()));
        else
            FuzzEntries::ishDecoder(data, size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
