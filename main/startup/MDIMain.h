#pragma once

#include "platform/navigator/INavigatorHost.h"
#include "platform/navigator/MainWindowShell.h"

#include <QString>
#include <QStringList>
#include <memory>

class ManageSettings;
class Navigator;
class SessionLock;

// The main window. Its load handler is the start-up of the whole program; from then on
// it answers the navigator's requests for the program's objects by name.
class MDIMain : public MainWindowShell, public INavigatorHost
{
    Q_OBJECT
public:
    enum class Stato { Caricamento, InEsecuzione, Fermo };

    // What a name answers while its subsystem is not there yet.
    static const QString NonDisponibile;
    // The names the navigator may ask for, as the dispatch writes them.
    static QStringList classNames();
    static QStringList formNames();
    static QStringList gridNames();

    // The program folder is the running program's unless one is given.
    explicit MDIMain(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~MDIMain() override;

    // The exit code of a start-up that failed.
    static constexpr int AvvioFallito = 1;

    // The start-up sequence; a failure leaves the window stopped, its errors shown.
    void MDIForm_Load();
    Stato stato() const { return m_stato; }
    // What the program ends with when the start-up has returned: 0 unless it stopped.
    int codiceUscita() const { return m_stato == Stato::Fermo ? AvvioFallito : 0; }

    // Steps of the start-up.
    void CaricaImpostazioni();
    // Only while the settings name no database folder.
    void CercaCartellaDatabase();
    // Warns once when the database folder lies on a network file system whose locks do not
    // reach the other workstations, before anything is written to the folder.
    void VerificaBlocchiCartella();
    // Holds this workstation's session of the database folder until the program ends; while
    // an update or a restore runs, the operator is told which and waits for it or leaves.
    void EntraNellaSessione(const QString &cartella);
    // What killed runs left behind: this workstation's temporary databases and work
    // folders, and the super-journals in the database folder that no journal names any more.
    void EliminaFileResidui();
    // Finishes or undoes the firm deletions that were interrupted, and tells the operator.
    void CompletaEliminazioniInterrotte();
    // What a firm creation or duplication that died left unlisted goes.
    void CompletaCreazioniInterrotte();
    void ScriviRicevutePendenti();
    void ApriDatabase();
    // Warns once when the firm's databases or their folders cannot be written.
    void VerificaScrittura();
    void CreaPuntiRipristinoAutomatici();
    bool PuntoRipristinoScaduto(const QString &codice);

    void CreaToolbarMenu();
    void CreaToolbarGriglia();
    void CreaToolbarDataEntry();
    void CreaToolbarFiltro();
    void CreaToolbarStampa();

    void MostraAbout();
    // The about page of this window, in the HTML folder.
    QString paginaAbout() const { return m_paginaAbout; }

    // The run's navigator; Nav is set once the start-up binds it to the window.
    Navigator *navigator() const { return m_navigator; }
    Navigator *Nav() const { return m_nav; }

    // The navigator's events.
    void ExecuteClass(const QString &name, QObject *&result) override;
    void ExecuteForm(const QString &name, QObject *&result) override;
    void ExecuteGrid(const QString &name, QObject *&result) override;
    void ExecuteMenu(const QString &page, QObject *&result) override;
    void ExecuteHelp() override;
    void BeforePressButton(const QString &keyToolbar, const QString &keyButton, bool &cancel) override;
    void AfterPressButton(const QString &keyToolbar, const QString &keyButton) override;

private:
    void Accedi();

    QString m_programFolder;
    std::unique_ptr<ManageSettings> m_settings;
    std::unique_ptr<SessionLock> m_sessione;
    Navigator *m_navigator;
    Navigator *m_nav = nullptr;
    Stato m_stato = Stato::Caricamento;
    QString m_paginaAbout;
};
