// The name order of folders without a stored order: upper-cased text, as NTFS keeps it.
#include "NameOrder.h"

#include <QTest>

class TestNameOrder : public QObject
{
    Q_OBJECT
private slots:
    void sortedIndexes_data();
    void sortedIndexes();
};

void TestNameOrder::sortedIndexes_data()
{
    // Each row gives names in input order and the order expected from sortedIndexes.
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("sorted");
    // Names compare as upper-cased bytes and not as numbers: "FILE_24" comes before "FILE_5"
    // because '2' (0x32) is lower than '5' (0x35).
    QTest::newRow("case does not count")
        << QByteArrayList{"file_24", "File_19", "FILE_5", "file_1"}
        << QByteArrayList{"file_1", "File_19", "file_24", "FILE_5"};
    // Digits (0x30–0x39) come before letters, and "10" comes before "2" because the first bytes
    // decide.
    QTest::newRow("files and folders together, digits before letters")
        << QByteArrayList{"zeta", "10", "2", "Alpha"} << QByteArrayList{"10", "2", "Alpha", "zeta"};
    // Upper-cased first: "_" (0x5F) comes after every letter, as on NTFS.
    QTest::newRow("underscore after letters") << QByteArrayList{"_x", "b", "A"} << QByteArrayList{"A", "b", "_x"};
    // When one name is a prefix of another, the shorter name comes first.
    QTest::newRow("shorter prefix first") << QByteArrayList{"abc", "ab", "a"} << QByteArrayList{"a", "ab", "abc"};
    // Names that are equal once upper-cased fall back to their raw bytes: "README" beats "ReadMe"
    // because 'E' is 0x45 and 'e' is 0x65, and "ReadMe" beats "readme" because 'R' is 0x52 and 'r'
    // is 0x72.
    QTest::newRow("names equal but for case keep byte order")
        << QByteArrayList{"readme", "README", "ReadMe"} << QByteArrayList{"README", "ReadMe", "readme"};
    QTest::newRow("accented letters upper-cased")
        << QByteArrayList{"\xc3\xa9z", "Z", "\xc3\x89" "a"} << QByteArrayList{"Z", "\xc3\x89" "a", "\xc3\xa9z"};
    // Shift-JIS テスト against UTF-8 あ and half-width ﾃﾞｰﾀ: by the text they show.
    QTest::newRow("shift-jis among utf-8")
        << QByteArrayList{"\xef\xbe\x83\xef\xbe\x9e\xef\xbd\xb0\xef\xbe\x80", "\x83\x65\x83\x58\x83\x67", "\xe3\x81\x82"}
        << QByteArrayList{"\xe3\x81\x82", "\x83\x65\x83\x58\x83\x67", "\xef\xbe\x83\xef\xbe\x9e\xef\xbd\xb0\xef\xbe\x80"};
    // An empty input gives an empty order.
    QTest::newRow("empty") << QByteArrayList{} << QByteArrayList{};
}

void TestNameOrder::sortedIndexes()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, sorted);
    // The byte strings live in this vector, and the sorter only ever sees pointers to them.
    std::vector<std::string> bytes;
    for (const QByteArray &n : names)
        bytes.push_back(n.toStdString());
    // The pointers are taken only after bytes has stopped growing. Taking them inside the first
    // loop could leave earlier pointers dangling when push_back reallocates.
    std::vector<const std::string *> pointers;
    for (const std::string &n : bytes)
        pointers.push_back(&n);
    QByteArrayList result;
    // sortedIndexes returns positions in the input, so each one indexes bytes directly.
    for (size_t i : NameOrder::sortedIndexes(pointers))
        result.push_back(QByteArray::fromStdString(bytes[i]));
    QCOMPARE(result, sorted);
}

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_nameorder.moc"
