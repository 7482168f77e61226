#include "platform/os/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The system's texts reach the operator in Italian, inside the program's own sentence;
// a text that is not the system's stays as it is.
TEST(SystemErrorText, TheSystemsTextsAreSaidInItalian)
{
    const struct
    {
        QString english, italian;
    } cases[] = {
        {QStringLiteral("No such file or directory"), QStringLiteral("file o cartella inesistente")},
        {QStringLiteral("Impossibile leggere il file 'a': Permission denied"), QStringLiteral("Impossibile leggere il file 'a': permesso negato")},
        {QStringLiteral("Process failed to start: No such file or directory"),
         QStringLiteral("Il programma non si è avviato: file o cartella inesistente")},
        {QStringLiteral("No space left on device"), QStringLiteral("spazio su disco esaurito")},
        {QStringLiteral("Il nome è già usato."), QStringLiteral("Il nome è già usato.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemErrorText::italiano(c.english), c.italian) << c.english.toStdString();
    EXPECT_EQ(SystemErrorText::perErrno(ENOENT), QStringLiteral("file o cartella inesistente"));
    EXPECT_EQ(SystemErrorText::perErrno(EACCES), QStringLiteral("permesso negato"));

    // What a file of the library says when it cannot be opened.
    QFile missing(QDir::temp().filePath(QStringLiteral("kestrova-manca/file.txt")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const QString told = SystemErrorText::italiano(missing.errorString());
    EXPECT_FALSE(told.isEmpty());
    EXPECT_FALSE(told.contains(QStringLiteral("No such file"))) << told.toStdString();
}

} // namespace
