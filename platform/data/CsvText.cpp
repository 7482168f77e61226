#include "platform/data/CsvText.h"

namespace CsvText {

// Plain runs of a field are taken from the text in one piece and each record's list is
// sized by the one before, so that a large file leaves no trail of outgrown blocks behind
// the values that outlive the parse.
QList<Record> parse(const QString &text, int *unclosed)
{
    QList<Record> records;
    QStringList fields;
    qsizetype width = 0;
    QString value;
    qsizetype run = -1;   // start of the plain run not yet in value
    bool quoted = false, started = false;
    int line = 1, recordLine = 1;
    const auto flush = [&](qsizetype end) {
        if (run < 0)
            return;
        if (value.isEmpty())
            value = text.mid(run, end - run);
        else
            value += QStringView(text).mid(run, end - run);
        run = -1;
    };
    const auto endField = [&](qsizetype end) {
        flush(end);
        fields << value;
        value = QString();
    };
    const auto endRecord = [&](qsizetype end) {
        endField(end);
        if (fields.size() > 1 || !fields.first().isEmpty()) {
            width = fields.size();
            records.append({recordLine, std::move(fields)});
        }
        fields = QStringList();
        fields.reserve(width);
        started = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!started) {
            recordLine = line;
            started = true;
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    value += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                value += c;
            }
        } else if (c == QLatin1Char('"') && value.isEmpty() && run < 0) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            endField(i);
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            const qsizetype end = i;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord(end);
            ++line;
        } else if (run < 0) {
            run = i;
        }
    }
    if (unclosed)
        *unclosed = quoted ? recordLine : 0;
    if (started)
        endRecord(text.size());
    return records;
}

QString field(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    return QLatin1Char('"') + quoted.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace CsvText
