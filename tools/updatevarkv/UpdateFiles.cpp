#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"

#include <QDir>

namespace UpdateVarKV::UpdateFiles {

QString withSeparator(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QDir::separator();
}

QString entry(const QString &folder, const QString &name)
{
    const QString wanted = withSeparator(folder) + name;
    const QString found = FileSystemObject::resolve(wanted);
    return found.isEmpty() ? wanted : FileSystemObject::native(found);
}

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString errorText(const KvError &error)
{
    return error.description() + QStringLiteral(" (") + QString::number(error.number()) + QLatin1Char(')');
}

} // namespace UpdateVarKV::UpdateFiles
