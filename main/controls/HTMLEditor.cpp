#include "main/controls/HTMLEditor.h"
#include "platform/os/SystemErrorText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace {

QString marker(const QString &name)
{
    return QStringLiteral("<!-- ") + name + QStringLiteral(" -->");
}

} // namespace

void HTMLEditor::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".HTMLEditor.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

bool HTMLEditor::Init()
{
    try {
        QFile file(HTMLTemplate);
        if (!file.exists())
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("File non trovato: ") + HTMLTemplate);
        if (!file.open(QIODevice::ReadOnly))
            throw KvError(ErrorNumbers::FileNotFound,
                          QStringLiteral("Impossibile leggere il file '%1': %2").arg(HTMLTemplate, SystemErrorText::italiano(file.errorString())));
        m_testo = Windows1252::decode(file.readAll());
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("Init"), false);
        return false;
    }
}

bool HTMLEditor::SingoloReplace(const QString &CosaCercare, const KvValue &ConCosaSostituire)
{
    try {
        if (ConCosaSostituire.isNothing())
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
        if (!CosaCercare.isEmpty())
            m_testo.replace(CosaCercare, ConCosaSostituire.toString(), Qt::CaseInsensitive);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("SingoloReplace"), true);
        return false;
    }
}

bool HTMLEditor::trovaBlocco(const QString &name, qsizetype *start, qsizetype *bodyStart, qsizetype *bodyEnd,
                             qsizetype *end) const
{
    const QString text = marker(name);
    *start = m_testo.indexOf(text, 0, Qt::CaseInsensitive);
    if (*start < 0)
        return false;
    *bodyStart = *start + text.size();
    *bodyEnd = m_testo.indexOf(text, *bodyStart, Qt::CaseInsensitive);
    if (*bodyEnd < 0)
        return false;
    *end = *bodyEnd + text.size();
    return true;
}

QString HTMLEditor::RecuperaRepeater(const QString &Repeater)
{
    qsizetype start, bodyStart, bodyEnd, end;
    if (!trovaBlocco(Repeater, &start, &bodyStart, &bodyEnd, &end))
        return QString();
    return m_testo.mid(bodyStart, bodyEnd - bodyStart);
}

bool HTMLEditor::SostituisciRepeater(const QString &Repeater, const QString &NuovoHTML)
{
    qsizetype start, bodyStart, bodyEnd, end;
    if (!trovaBlocco(Repeater, &start, &bodyStart, &bodyEnd, &end))
        return false;
    m_testo = m_testo.left(start) + NuovoHTML + m_testo.mid(end);
    return true;
}

bool HTMLEditor::CreaDefinitivo()
{
    try {
        QString reason;
        if (!SavedFile::write(HTMLDefinitivo, Windows1252::encode(m_testo), &reason))
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile scrivere il file '%1': %2").arg(HTMLDefinitivo, reason));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("CreaDefinitivo"), true);
        return false;
    }
}

QString HTMLEditor::escaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': text += QStringLiteral("&amp;"); break;
        case '<': text += QStringLiteral("&lt;"); break;
        case '>': text += QStringLiteral("&gt;"); break;
        case '"': text += QStringLiteral("&quot;"); break;
        case '\'': text += QStringLiteral("&#39;"); break;
        // A token of the template inside a value is never filled.
        case '%': text += QStringLiteral("&#37;"); break;
        default: text += c;
        }
    }
    return text;
}

QString HTMLEditor::paginaPropria(const QString &page)
{
    static std::atomic<int> counter{0};
    const QFileInfo info(page);
    const QString name = QStringLiteral("%1.%2-%3.%4")
                             .arg(info.completeBaseName())
                             .arg(QCoreApplication::applicationPid())
                             .arg(++counter)
                             .arg(info.suffix());
    return info.dir().filePath(name);
}
