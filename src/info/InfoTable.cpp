/*
 * Implements InfoTable's row builder and its tab-separated copy text.
 */
#include "InfoTable.h"

void InfoTable::addInfoRow(const QString &label, const QString &value, const std::optional<QString> &extra)
{
    // indexOf gives -1 when the value has no NUL, and left(-1) returns the whole string.
    QString cut = value.left(value.indexOf(QChar(0)));
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    InfoRow row{{label, cut}, mode == InfoMode::DirSize ? 2 : 1, {}};
    if (extra)
        row.cells << *extra;
    rows.push_back(std::move(row));
}

QString InfoTable::copyText() const
{
    QStringList headers;
    for (const InfoColumn &column : columns)
        headers << column.title;
    QString text = headers.join(QLatin1Char('\t')) + QStringLiteral("\n\n");
    for (const InfoRow &row : rows)
        text += row.cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}
