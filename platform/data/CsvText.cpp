#include "platform/data/CsvText.h"

namespace CsvText {

QList<Record> parse(const QString &text, int *unclosed)
{
    QList<Record> records;
    QStringList fields;
    QString value;
    bool quoted = false, started = false;
    int line = 1, recordLine = 1;
    const auto endRecord = [&] {
        fields << value;
        if (fields.size() > 1 || !fields.first().isEmpty())
            records.append({recordLine, fields});
        fields.clear();
        value.clear();
        started = false;
    };
    for (int i = 0; i < text.size(); ++i) {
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
        } else if (c == QLatin1Char('"') && value.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields << value;
            value.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
        } else {
            value += c;
        }
    }
    if (unclosed)
        *unclosed = quoted ? recordLine : 0;
    if (started)
        endRecord();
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
