#pragma once

#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>

// A desktop of the test's own, in a folder of its own: the opener and the program that
// the test associates with PDF files write down what they were given, a line a call
// ("argument|argument|"). The real desktop is back when the object ends.
class TestDesktop
{
public:
    TestDesktop();
    ~TestDesktop();
    TestDesktop(const TestDesktop &) = delete;
    TestDesktop &operator=(const TestDesktop &) = delete;

    // The folder, spelt as its canonical path.
    QString path() const { return m_base; }
    // PDF files open with a program of that name in the folder's bin.
    void associate(const QString &program);
    // The lines written down, once there is one; empty after ten seconds.
    QByteArray calls() const;
    void clearCalls() const;

private:
    TempFolder m_folder;
    QString m_base;
    QString m_calls;
};
