#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The window shown while the program waits for a database that another workstation
// keeps locked: what it waits for, and how much of the wait has gone.
class LockWaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LockWaitDialog(QWidget *parent = nullptr);

    // elapsed and limit in milliseconds.
    void setWait(const QString &text, int elapsed, int limit);

private:
    QLabel *lblAttesa;
    QProgressBar *barAttesa;
};
