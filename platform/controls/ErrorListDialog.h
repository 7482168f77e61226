#pragma once

#include "platform/errors/ErrorReporter.h"

#include <QDialog>

class QTextBrowser;

// The dialog that presents the collected errors and warnings.
class ErrorListDialog : public QDialog
{
    Q_OBJECT
public:
    ErrorListDialog(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how, const QString &title,
                    QWidget *parent = nullptr);

    // The text shown for the entries (HTML).
    static QString toHtml(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how);

private:
    QTextBrowser *m_text;
};
