#include "tests/support/TestDesktop.h"
#include "platform/os/Shell.h"
#include "tests/support/TestFiles.h"

TestDesktop::TestDesktop()
    : m_base(QDir(m_folder.path()).canonicalPath()), m_calls(m_base + QStringLiteral("/chiamate.txt"))
{
    const QByteArray record =
        "#!/bin/sh\nprintf '%s|' \"$@\" >> \"" + m_calls.toUtf8() + "\"; echo >> \"" + m_calls.toUtf8() + "\"\n";
    writeFile(m_base + QStringLiteral("/bin/apri"), record, true);
    Shell::setOpener(m_base + QStringLiteral("/bin/apri"));
    Shell::setAssociationFolders({m_base + QStringLiteral("/config")}, {m_base + QStringLiteral("/data")});
}

TestDesktop::~TestDesktop()
{
    Shell::setOpener(QStringLiteral("xdg-open"));
    Shell::setAssociationFolders({}, {});
}

void TestDesktop::associate(const QString &program)
{
    writeFile(m_base + QStringLiteral("/bin/") + program, readFile(m_base + QStringLiteral("/bin/apri")), true);
    writeFile(m_base + QStringLiteral("/data/applications/viewer.desktop"),
              "[Desktop Entry]\nExec=" + m_base.toUtf8() + "/bin/" + program.toUtf8() + " %f\n");
    writeFile(m_base + QStringLiteral("/config/mimeapps.list"), "[Default Applications]\napplication/pdf=viewer.desktop\n");
}

QByteArray TestDesktop::calls() const
{
    return waitForLine(m_calls);
}

void TestDesktop::clearCalls() const
{
    QFile::remove(m_calls);
}
