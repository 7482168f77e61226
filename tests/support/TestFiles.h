#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>
#include <gtest/gtest.h>

inline void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program of the build copied to a file, as an installation holds it: it finds its
// libraries beside itself, so the build's are linked into the same folder.
inline void copyBuiltProgram(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << qPrintable(to);
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir built = QFileInfo(from).dir(), beside = QFileInfo(to).dir();
    for (const QString &library : built.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::link(built.filePath(library), beside.filePath(library));
}

// What a program started on its own wrote to the file, once it ends a line; empty after ten seconds.
inline QByteArray waitForLine(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        const QByteArray content = readFile(path);
        if (content.endsWith('\n'))
            return content;
        QThread::msleep(20);
    }
    return QByteArray();
}
