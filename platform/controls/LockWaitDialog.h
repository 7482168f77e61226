#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The window shown while the program waits for a database that another workstation
// keeps locked: what it waits for, and how much of the wait has gone. It also follows a
// long run of steps: what is being done, and how many steps are done.
class LockWaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LockWaitDialog(QWidget *parent = nullptr);

    // elapsed and limit in milliseconds, or steps done and steps in all.
    void setWait(const QString &text, int elapsed, int limit);
    // Adds "Annulla", which the waiting code reads through cancelled(); Esc counts the same.
    void setCancellable();
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    bool m_cancellable = false;
    bool m_cancelled = false;
    QLabel *lblAttesa;
    QProgressBar *barAttesa;
};
