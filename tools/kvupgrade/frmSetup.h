#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class SessionLock;

namespace KVUpgrade {

// The run window: one button runs the whole upgrade, its list shows each step.
class frmSetup : public QDialog
{
    Q_OBJECT

public:
    explicit frmSetup(QWidget *parent = nullptr);
    ~frmSetup() override;

    void AggiungiProgress(const QString &line);
    QListWidget *lista() const { return ListaProgress; }
    // The run itself; True when no step marked it failed.
    bool Esegui();

public slots:
    // Runs the upgrade, tells how it went and ends the program.
    void CmdEsegui_Click();
    void CmdAnnulla_Click();

private:
    void CopiaCartelle(const QString &source, const QString &target);
    bool AggiornaDatabase();
    bool BloccaSessione(SessionLock &session);
    void Form_Load();

    QRadioButton *OptCompleto;
    QRadioButton *OptArchivi;
    QRadioButton *OptProgramma;
    QPushButton *CmdEsegui;
    QPushButton *CmdAnnulla;
    QGroupBox *m_progress;
    QListWidget *ListaProgress;
};

} // namespace KVUpgrade
