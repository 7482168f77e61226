#pragma once

#include "tools/kvupgrade/SistemaOperativo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace KVUpgrade {

// Asks for an administrator's name and password and starts a program under that account,
// when this process lacks the rights the program needs. Whether that is needed is decided
// at creation, by the system's version and this process's rights.
class frmShell : public QDialog
{
    Q_OBJECT

public:
    explicit frmShell(QWidget *parent = nullptr);
    ~frmShell() override;

    bool ShouldRunas() const { return mbShouldRunas; }
    // A path that is not quoted yet is put in double quotes.
    void setExecutable(const QString &path);
    void setParams(const QString &params) { m_params = params; }
    // Where the started program runs.
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    void setPrompt(const QString &text);
    QString prompt() const;
    QString GetUserName() const { return m_user; }
    QString getPassword() const { return m_password; }
    bool hasCanceled() const { return m_cancelled; }
    long getLastError() const { return m_lastError; }
    // The program was started under the other account and has ended.
    bool eseguito() const { return m_started; }

public slots:
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    bool doTheJob();
    void unload();

    QLabel *labelRunas;
    QLineEdit *txtUsername;
    QLineEdit *txtPassword;

    SistemaOperativo m_system;
    bool mbShouldRunas = false;
    bool m_administrator = false;
    bool m_uac = false;
    bool m_elevated = false;
    bool m_cancelled = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_started = false;
    QString m_user, m_password, m_executable, m_params, m_workingFolder;
    long m_lastError = 0;
};

} // namespace KVUpgrade
