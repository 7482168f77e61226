#pragma once

#include <QString>
#include <QStringList>

// The desktop's shell: opening a document with the program its type is associated with,
// and starting programs. Results follow the Windows shell: above 32 is success.
class Shell
{
public:
    enum Result { OutOfResources = 0, FileNotFound = 2, PathNotFound = 3, NoAssociation = 31, Success = 42 };

    // "open" (or no operation) hands a document or folder to the desktop's opener, whatever
    // its permissions say: opening never runs a file. Every other operation answers
    // NoAssociation.
    static int open(const QString &operation, const QString &file);
    // Starts the program with the arguments, each as it is, in directory when given:
    // Success, FileNotFound or PathNotFound, OutOfResources when it does not start.
    static int run(const QString &program, const QStringList &arguments, const QString &directory = QString());
    // The program that opens a document: Success with its path, or FileNotFound,
    // PathNotFound, NoAssociation.
    static int findExecutable(const QString &document, QString &program);

    // The desktop's opener ("xdg-open" unless set).
    static void setOpener(const QString &program);
    // Where the associations and the desktop entries are looked for (the desktop's
    // configuration and data folders unless set).
    static void setAssociationFolders(const QStringList &configFolders, const QStringList &dataFolders);
};
