#include "platform/os/Windows1252.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

const QHash<char16_t, char> &reverseHigh()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        for (int i = 0; i < 32; ++i)
            map.insert(kHigh[i], static_cast<char>(0x80 + i));
        return map;
    }();
    return table;
}

bool inPage(char16_t unit)
{
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || reverseHigh().contains(unit);
}

} // namespace

namespace Windows1252 {

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value < 0xA0) ? QChar(kHigh[value - 0x80]) : QChar(value);
    }
    return text;
}

QStringList unrepresentable(const QString &text)
{
    QStringList found;
    for (int i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is a pair of units, never in the page.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if ((pair || !inPage(text.at(i).unicode())) && !found.contains(character))
            found << character;
        if (pair)
            ++i;
    }
    return found;
}

QString refusal(const QString &text, const QString &what)
{
    const QStringList outside = unrepresentable(text);
    if (outside.isEmpty())
        return QString();
    return QStringLiteral("%1: %2. Usare lettere, cifre e segni dell'alfabeto latino occidentale.")
        .arg(what, outside.join(QStringLiteral(", ")));
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        const auto found = reverseHigh().constFind(unit);
        if (found != reverseHigh().constEnd()) {
            bytes.append(found.value());
            continue;
        }
        bytes.append('?');
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return bytes;
}

QString decodeFile(const QByteArray &bytes, bool *invalidUtf8)
{
    *invalidUtf8 = false;
    static const QByteArray bom("\xEF\xBB\xBF");
    if (!bytes.startsWith(bom))
        return decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.mid(bom.size()));
    *invalidUtf8 = utf8.hasError();
    return text;
}

} // namespace Windows1252
