#include "main/controls/WebParameters.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"

int WebParameters::indexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool WebParameters::Add(const QByteArray &PostData, Encoding encoding)
{
    const QString text = Windows1252::decode(PostData);
    if (text.isEmpty())
        return false;
    try {
        for (const QString &piece : text.split(QLatin1Char('&'))) {
            const QStringList parts = piece.split(QLatin1Char('='));
            if (parts.size() != 2)
                continue;
            if (indexOf(parts.at(0)) >= 0)
                throw KvError(ErrorNumbers::KeyAlreadyPresent,
                              QStringLiteral("La chiave è già associata a un elemento dell'insieme: ") + parts.at(0));
            auto parameter = std::make_shared<WebParameter>();
            parameter->Name = parts.at(0);
            parameter->Value = encoding == Encoding::Utf8 ? URLDecodeUtf8(parts.at(1)) : URLDecode(parts.at(1));
            m_items.append(parameter);
        }
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".WebParameters.Add"),
                                         ErrorEntry::Failure, false, 0);
        return false;
    }
}

std::shared_ptr<WebParameter> WebParameters::Item(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_items.at(index);
}

std::shared_ptr<WebParameter> WebParameters::Item(int position) const
{
    return position < 1 || position > m_items.size() ? nullptr : m_items.at(position - 1);
}

void WebParameters::Remove(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Parametro inesistente: ") + name,
                      QStringLiteral("WebParameters.Remove"));
    m_items.removeAt(index);
}

void WebParameters::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("WebParameters.Remove"));
    m_items.removeAt(position - 1);
}

QString WebParameters::URLDecodeUtf8(const QString &text)
{
    // The text came from the posted bytes one for one: back to them, then decoded.
    QByteArray bytes = Windows1252::encode(text);
    bytes.replace('+', ' ');
    QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
    decoded.remove(QChar(0));
    return decoded;
}

QString WebParameters::URLDecode(const QString &text)
{
    QString decoded = text;
    decoded.replace(QLatin1Char('+'), QLatin1Char(' '));
    qsizetype at = decoded.indexOf(QLatin1Char('%'));
    while (at >= 0) {
        const QString code = decoded.mid(at + 1, 2);
        if (code == QLatin1String("25")) {
            at = decoded.indexOf(QLatin1Char('%'), at + 3);
            continue;
        }
        // The leading hexadecimal digits; none reads as 0.
        int value = 0;
        for (const QChar c : code) {
            const qsizetype digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            if (digit < 0)
                break;
            value = value * 16 + static_cast<int>(digit);
        }
        const QString character = Windows1252::decode(QByteArray(1, static_cast<char>(value)));
        decoded.replace(QLatin1Char('%') + code, character);
        at = decoded.indexOf(QLatin1Char('%'));
    }
    decoded.replace(QStringLiteral("%25"), QStringLiteral("%"));
    decoded.remove(QChar(0));
    return decoded;
}
