#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class MarcaCreazione;
class Operatore;
class Operatori;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class Studi;
class WebBrowser;
class WebParameters;
class studio;

// The login window: the operator chooses the firm and logs in as one of its users on
// HTML pages that send their commands back as addresses "…#COMMAND#" with the form's
// fields. On the first run it creates the firm "Demo" by itself; it also creates further
// firms. The caller calls Init, shows it modally and reads the public fields.
class FrmLogon : public QDialog
{
    Q_OBJECT

public:
    explicit FrmLogon(QWidget *parent = nullptr);
    ~FrmLogon() override;

    // The operator chose to leave: the program is to end.
    bool Annullato = false;
    // The login ended on a failure whose errors are collected.
    bool VerificatiErrori = false;
    // The firm whose page was shown last, or the one just created.
    std::shared_ptr<studio> StudioSelezionato;
    // The user who logged in (its Password is the stored hash).
    std::shared_ptr<Operatore> OperatoreSelezionato;

    // Prepares the first page; True when the window may be shown.
    bool Init();
    // Creates a firm without any page; its code, or "" when the creation failed. riempi,
    // when given, fills the new firm's main database (its path given) before the firm is
    // listed, so that the firm list never names a firm half filled: a failure it throws
    // undoes the creation.
    QString CreaStudioDaConsole(const QString &nome, const QString &pwd,
                                const std::function<void(const QString &mainFile)> &riempi = {});
    // The first user by name of the current firm; null when it cannot be read.
    std::shared_ptr<Operatore> PrimoOperatore();

    // How long the wait page may take to load, in milliseconds.
    int attesaMassima = 15000;
    // The login page generated for this window.
    const QString &paginaLogin() const { return m_paginaLogin; }

    // Why a firm's name cannot be stored in the firm list (blank, longer than the new-firm
    // page takes, a line break, a character the file's code page cannot hold); "" for a
    // name that can.
    static QString NomeStudioNonValido(const QString &nome);
    static constexpr int LunghezzaNomeStudio = 100;

    // The first user's password on the first run: this key of [Options] in the
    // workstation settings file, empty when not set.
    static const QString FirstPasswordKey;

public slots:
    void Web_BeforeNavigate2(const QString &url, const QByteArray &postData, bool &cancel);
    void Web_DocumentComplete(const QString &url);
    void TimerEvent_Timer();
    void ImgOff_Click();
    // Closing the window asks as the exit picture does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool DeterminaCaso();
    // The first firm only in a database folder that holds none: a firm list lost or
    // emptied, or a shared folder that is not there, must not turn into a new firm.
    bool PrimoStudioConsentito();
    bool ApriPaginaCaso1(bool primaVolta);
    bool ApriPaginaCaso4();
    bool CreaHTMLLogin(const QString &codice);
    // With motivo, a firm whose users cannot be read answers False with the reason there
    // instead of reporting it.
    bool LeggiElencoOperatori(const QString &path, bool forzato, QString *motivo = nullptr);
    bool VerificaLogin();
    // Shows, on the page, the password row of the user of that name.
    // Shows the user's password row and puts the focus in it; svuota empties it first.
    void MostraPassword(const QString &operatore, bool svuota = false);
    void ApriPaginaAttesa();
    bool CreaStudio();
    // Creates the firm's folder and everything in it, then its section; throws.
    void creaStudioCompleto(const QString &nome, const QString &password, QString &codice, QString &cartella);
    void creaDatabase(const QString &cartella, const QString &nome, const QString &logico);
    // Reserves the next free code with its creation mark and makes its folder.
    void riservaCodice(const QString &database, QString &codice, QString &cartella);
    // Ends the window on a failure.
    void terminaConErrore();
    QString campo(const QString &nome) const;
    int numeroAnnulla() const;

    QLabel *Image1;
    QFrame *Picture1;
    WebBrowser *Web;
    QLabel *LblInfo;
    QLabel *lblIntro;
    QToolButton *ImgOff;
    QTimer *TimerEvent;

    std::unique_ptr<Studi> m_studi;
    std::unique_ptr<Operatori> m_operatori;
    std::unique_ptr<WebParameters> m_parametri;
    int m_caso = -1;
    int m_comando = 0;
    bool m_paginaAttesa = false;
    int m_larghezzaScrollBar = 0;
    QString m_paginaLogin;
    // Held from the reserved code until the firm is listed or its folder gone.
    std::unique_ptr<MarcaCreazione> m_marca;
    std::function<void(const QString &mainFile)> m_riempi;
};
