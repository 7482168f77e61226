#include "platform/common/SettingsEnvironment.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDir>

QString SettingsEnvironment::withSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    QString native = QDir::toNativeSeparators(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

void SettingsEnvironment::ReadFolders()
{
    if (!m_settings)
        return;
    for (int i = 1; i <= m_settings->count(); ++i) {
        const Setting &setting = m_settings->item(i);
        const QString value = setting.value().toString();
        switch (setting.kind()) {
        case Setting::MasterPath: m_masterFolder = withSeparator(value); break;
        case Setting::DictionaryFile:
            m_dictionaryPath = QDir::toNativeSeparators(QString(value).replace(QLatin1Char('\\'), QLatin1Char('/')));
            break;
        case Setting::LayoutPath: m_layoutFolder = withSeparator(value); break;
        case Setting::TempPath: m_tempFolder = withSeparator(value); break;
        case Setting::IconPath: m_iconFolder = withSeparator(value); break;
        case Setting::ProgramPath: m_programFolder = withSeparator(value); break;
        case Setting::ReportPath: m_reportFolder = withSeparator(value); break;
        default: break;
        }
    }
}

QString SettingsEnvironment::htmlFolder() const
{
    return m_programFolder.isEmpty() ? QString()
                                     : m_programFolder + QStringLiteral("html") + QDir::separator();
}

QString SettingsEnvironment::SqlValue(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("0");
    double number = 0;
    if (!LocaleNumber::read(trimmed, &number))
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + text,
                      QStringLiteral("SettingsEnvironment.SqlValue"));
    QString literal = QString::number(number, 'f', 10);
    if (literal.contains(QLatin1Char('.'))) {
        while (literal.endsWith(QLatin1Char('0')))
            literal.chop(1);
        if (literal.endsWith(QLatin1Char('.')))
            literal.chop(1);
    }
    return literal == QLatin1String("-0") ? QStringLiteral("0") : literal;
}
