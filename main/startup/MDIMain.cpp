/*
 * Brings the main window up and serves the navigator's requests for objects by name. MDIForm_Load
 * runs the start in a fixed order: settings, database folder, session, clearing of what killed
 * runs left, login, databases, and last the toolbars and the navigator. The steps hand values on
 * through the shared settings, read with valore and changed through impostazione, so a step sees
 * what an earlier one stored. An exception that leaves a step stops the start, and MDIForm_Load
 * shows the collected errors. Once running, the navigator calls the Execute methods, which find a
 * maker in a name table and hand back a new object.
 */
#include "main/startup/MDIMain.h"
#include "main/archive/EliminaRegarch_C.h"
#include "main/archive/MarcaEliminazione.h"
#include "main/archive/ModificaEliminaRegarchGrid_F.h"
#include "main/archive/ModificaEliminaRegarch_C.h"
#include "main/archive/Regarch_C.h"
#include "main/archive/Regarch_F.h"
#include "main/clients/AnagraficaPF_f.h"
#include "main/clients/AnagraficaPG_f.h"
#include "main/clients/NonConsolidati_Prn.h"
#include "main/clients/Omnigest_C.h"
#include "main/clients/Omnigest_F.h"
#include "main/clients/SchedaSoggetto_Prn.h"
#include "main/clients/Soggetti_C.h"
#include "main/clients/SoggettiGrid_F.h"
#include "main/archive/ConsolidaGrid_F.h"
#include "main/archive/Consolida_c.h"
#include "main/common/Progressivi.h"
#include "main/ministry/ComunicazioniMEF_f.h"
#include "main/ministry/EstremiSpedizione_f.h"
#include "main/ministry/ComunicazioniMef_Prn.h"
#include "main/ministry/F24_C.h"
#include "main/ministry/F24_F.h"
#include "main/ministry/InserimentoMEF_C.h"
#include "main/ministry/InserimentoMefGrid_F.h"
#include "main/ministry/mefEffettuate_C.h"
#include "main/staff/Formazione_C.h"
#include "main/staff/Formazione_F.h"
#include "main/staff/Formazione_prn.h"
#include "main/staff/Incaricato_C.h"
#include "main/staff/Incaricato_Prn.h"
#include "main/staff/Incaricato_f.h"
#include "main/staff/grdAvvenutaFormazione_C.h"
#include "main/staff/grdAvvenutaFormazione_F.h"
#include "main/reports/grdSegnalazioniXBRL_C.h"
#include "main/reports/grdSegnalazioniXBRL_F.h"
#include "main/reports/grdStampaSegnalazioni_C.h"
#include "main/reports/grdStampaSegnalazioni_F.h"
#include "main/reports/sosSegnalazioniGrid_F.h"
#include "main/reports/sosSegnalazioniNuova_C.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "main/documents/AutoArt30_prn.h"
#include "main/documents/Informativa_prn.h"
#include "main/documents/ValutazioneRischio_Prn.h"
#include "main/documents/StampaRTF_C.h"
#include "main/reports/XBRLDocument.h"
#include "main/documents/ConferimentoIncarico_prn.h"
#include "main/documents/IncaricoResponsabile_Prn.h"
#include "main/documents/ModificaModelli_C.h"
#include "main/documents/frmModelliGrid.h"
#include "main/documents/RifiutoIncarico_prn.h"
#include "main/documents/TitolareEffetivo_prn.h"
#include "main/documents/ValutazioneRischio_C.h"
#include "main/documents/ValutazioneRischio_f.h"
#include "main/services/FrazionateGrid_F.h"
#include "main/services/Frazionate_C.h"
#include "main/services/PrestazioneGrid_F.h"
#include "main/services/Prestazione_C.h"
#include "main/services/SchedaPrestazione_prn.h"
#include "main/controls/HTMLEditor.h"
#include "main/documents/Errori_Prn.h"
#include "main/controls/Repeater.h"
#include "main/controls/TestZoom_C.h"
#include "main/controls/TestZoom_F.h"
#include "main/controls/frmGenericGrid.h"
#include "main/firm/Normativa_C.h"
#include "main/firm/Studio_C.h"
#include "main/firm/Studio_f.h"
#include "main/firm/studio.h"
#include "main/services/PrestazioneFiltro_F.h"
#include "main/search/FiltroRicerca_f.h"
#include "main/search/FiltroRicercaSogg_F.h"
#include "main/search/Regarch_prn.h"
#include "main/search/RegarchSoggetti_C.h"
#include "main/search/RegarchSoggetti_F.h"
#include "main/search/SchedaSgRegarch_Prn.h"
#include "main/search/SoggettiRegarch_prn_F.h"
#include "main/services/Prestazione_F.h"
#include "main/reports/InserimentoSgnGrid_f.h"
#include "main/reports/InserimentoSgn_C.h"
#include "main/reports/Segnalazioni_Prn.h"
#include "main/reports/Segnalazioni_f.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "main/reports/sgnEffettuateGrid_F.h"
#include "main/reports/sgnEffettuate_C.h"
#include "main/startup/ControlloVersioni.h"
#include "main/clients/OmnigestLink.h"
#include "main/startup/FrmLogon.h"
#include "main/startup/MarcaCreazione.h"
#include "main/startup/Versionatore.h"
#include "main/startup/frmMenuHtml.h"
#include "main/startup/DuplicaStudio_F.h"
#include "main/startup/DuplicaStudio_c.h"
#include "main/users/Operatore.h"
#include "main/users/Operatori_C.h"
#include "main/users/Operatori_F.h"
#include "main/users/PuntiDiRipristinoGrid_F.h"
#include "main/users/PuntiDiRipristino_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/components/RestorePointManager.h"
#include "platform/data/SuperJournals.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SavedFile.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/FileVersionInfo.h"
#include "platform/os/LockFileUsers.h"
#include "platform/os/SessionLock.h"
#include "platform/os/SharedFolder.h"
#include "shared/system/FileManager.h"
#include "shared/system/FrmSceltaServer.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

const QString MDIMain::NonDisponibile = QStringLiteral("Funzione non ancora disponibile.");

namespace {

// The older reports record their sending details in the ministry's sending-details window.
const bool estremiSpedizione = [] {
    // The constant exists for the sake of its initialiser, which runs as the program loads, so the
    // callback is in place before any window opens. The struct goes both ways: it fills the dialog
    // first and takes the operator's entries back afterwards.
    Segnalazioni_f::setApriEstremiSpedizione([](QWidget *parent, Segnalazioni_f::EstremiSpedizione &estremi) {
        EstremiSpedizione_f dialogo(parent);
        dialogo.setSpedita(estremi.Spedita);
        dialogo.setDataSpedizione(estremi.DataSpedizione);
        dialogo.setNoteInvio(estremi.NoteInvio);
        dialogo.exec();
        // Any ending but Ok returns before the struct is written, so the caller's sending details
        // stay as they were.
        if (dialogo.LastAction != EstremiSpedizione_f::Ok)
            return false;
        estremi.Spedita = dialogo.Spedita();
        estremi.DataSpedizione = dialogo.DataSpedizione();
        estremi.NoteInvio = dialogo.NoteInvio();
        return true;
    });
    return true;
}();

// ---- the names of the navigator ---------------------------------------------------------

using Crea = QObject *(*)();

// A name whose object comes with a later subsystem has no maker yet.
struct Voce
{
    // Compared without regard to case by cerca, so the mixed spelling in the tables has no effect
    // on the lookup.
    const char *nome;
    // When null, creaOppureAvvisa answers with the "not yet available" message in place of an
    // object.
    Crea crea;
};

// One function per class, so that its plain address fits in Voce::crea. T needs a constructor
// without arguments and must derive from QObject. The object is made without a parent, so it
// belongs to whoever receives the pointer.
template<class T> QObject *crea()
{
    return new T;
}

// The names ExecuteClass accepts. Four register names share Regarch_prn and are told apart only by
// the parameter ExecuteClass sets, so a further register of that kind needs an entry here and one
// in kRegistri.
const Voce kClassi[] = {
    {"frazionate_c", crea<Frazionate_C>},
    {"prestazione_C", crea<Prestazione_C>},
    {"consolida_c", crea<Consolida_c>},
    {"regarch_c", crea<Regarch_C>},
    {"regarchsoggetti_c", crea<RegarchSoggetti_C>},
    {"inserimentosegnalazioni_c", crea<InserimentoSgn_C>},
    {"ConferimentoIncarico_prn", crea<ConferimentoIncarico_prn>},
    {"AutoCertificazione_Prn", crea<AutoArt30_prn>},
    {"RifiutoPrestazione_Prn", crea<RifiutoIncarico_prn>},
    {"TitolareEffettivo_prn", crea<TitolareEffetivo_prn>},
    {"ValutazioneRischio_Prn", crea<ValutazioneRischio_Prn>},
    {"soggetti_c", crea<Soggetti_C>},
    {"studio_c", crea<Studio_C>},
    {"testzoom_C", crea<TestZoom_C>},
    {"segnalazioniEffettuate_C", crea<sgnEffettuate_C>},
    {"segnalazioni_prn", crea<Segnalazioni_Prn>},
    {"modificaeliminaregarch_c", crea<ModificaEliminaRegarch_C>},
    {"stamparegarch", crea<Regarch_prn>},
    {"stampacronologiche", crea<Regarch_prn>},
    {"stampaeliminatevariate", crea<Regarch_prn>},
    {"stampacliente", crea<Regarch_prn>},
    {"stampasoggettiregarch", crea<SoggettiRegarch_prn_F>},
    {"incaricoresponsabile_prn", crea<IncaricoResponsabile_Prn>},
    {"schedaprestazione_prn", crea<SchedaPrestazione_prn>},
    {"schedasoggetto_prn", crea<SchedaSoggetto_Prn>},
    {"schedasoggettoRegarch_prn", crea<SchedaSgRegarch_Prn>},
    {"informativa_prn", crea<Informativa_prn>},
    {"NonConsolidati_Prn", crea<NonConsolidati_Prn>},
    {"normativa_c", crea<Normativa_C>},
    {"modificamodelli_c", crea<ModificaModelli_C>},
    {"puntidiripristino_c", crea<PuntiDiRipristino_C>},
    {"inserimentomef_c", crea<InserimentoMEF_C>},
    {"mefeffettuate_c", crea<mefEffettuate_C>},
    {"comunicazionimef_prn", crea<ComunicazioniMef_Prn>},
    {"operatori_c", crea<Operatori_C>},
    {"formazione_C", crea<Formazione_C>},
    {"omnigest_c", crea<Omnigest_C>},
    {"f24_c", crea<F24_C>},
    {"EliminaRegarch_C", crea<EliminaRegarch_C>},
    {"Errori_Prn", crea<Errori_Prn>},
    {"sosSegnalazioniNuova_C", crea<sosSegnalazioniNuova_C>},
    {"sosSegnalazioni_C", crea<sosSegnalazioni_C>},
    {"grdSegnalazioniXBRL_C", crea<grdSegnalazioniXBRL_C>},
    {"grdAvvenutaFormazione_C", crea<grdAvvenutaFormazione_C>},
    {"grdStampaSegnalazioni_C", crea<grdStampaSegnalazioni_C>},
    {"incaricato_c", crea<Incaricato_C>},
    {"incaricato_prn", crea<Incaricato_Prn>},
    {"formazione_prn", crea<Formazione_prn>},
    {"valutazionerischio_c", crea<ValutazioneRischio_C>},
    {"duplicastudio_c", crea<DuplicaStudio_c>},
};

// The names ExecuteForm accepts. A name that is not here leaves the navigator's result untouched,
// without a message.
const Voce kForm[] = {
    {"anagraficapf_f", crea<AnagraficaPF_f>},
    {"anagraficapg_f", crea<AnagraficaPG_f>},
    {"prestazione_f", crea<Prestazione_F>},
    {"prestazionefiltro_f", crea<PrestazioneFiltro_F>},
    {"filtroricerca_f", crea<FiltroRicerca_f>},
    {"studio_f", crea<Studio_f>},
    {"incaricato_f", crea<Incaricato_f>},
    {"segnalazioni_f", crea<Segnalazioni_f>},
    {"comunicazionimef_f", crea<ComunicazioniMEF_f>},
    {"operatori_f", crea<Operatori_F>},
    {"formazione_f", crea<Formazione_F>},
    {"FiltroRicercaSogg_F", crea<FiltroRicercaSogg_F>},
    {"WizSegnalazioneUIF_F", crea<WizSegnalazioneUIF_F>},
    {"testzoom_f", crea<TestZoom_F>},
    {"valutazionerischio_f", crea<ValutazioneRischio_f>},
    {"duplicastudio_f", crea<DuplicaStudio_F>},
};

// The grid forms, keyed by the name of the class they show and not by their own: "regarch_c" gives
// Regarch_C in kClassi and Regarch_F here. A class left out of this table gets the generic grid.
const Voce kGriglie[] = {
    {"modificaeliminaregarch_c", crea<ModificaEliminaRegarchGrid_F>},
    {"inserimentosegnalazioni_c", crea<InserimentoSgnGrid_f>},
    {"regarch_c", crea<Regarch_F>},
    {"regarchsoggetti_c", crea<RegarchSoggetti_F>},
    {"soggetti_c", crea<SoggettiGrid_F>},
    {"prestazione_c", crea<PrestazioneGrid_F>},
    {"consolida_c", crea<ConsolidaGrid_F>},
    {"frazionate_c", crea<FrazionateGrid_F>},
    {"segnalazionieffettuate_c", crea<sgnEffettuateGrid_F>},
    {"inserimentomef_c", crea<InserimentoMefGrid_F>},
    {"omnigest_c", crea<Omnigest_F>},
    {"f24_c", crea<F24_F>},
    {"sosSegnalazioni_C", crea<sosSegnalazioniGrid_F>},
    {"puntidiripristino_c", crea<PuntiDiRipristinoGrid_F>},
    {"grdSegnalazioniXBRL_C", crea<grdSegnalazioniXBRL_F>},
    {"grdAvvenutaFormazione_C", crea<grdAvvenutaFormazione_F>},
    {"grdStampaSegnalazioni_C", crea<grdStampaSegnalazioni_F>},
    {"modificamodelli_c", crea<frmModelliGrid>},
};

// The grid form of the grid classes without one of their own.
const Crea kGrigliaGenerica = crea<frmGenericGrid>;

// The archive registers: one print form, the register named by the command.
const char *const kRegistri[] = {"stamparegarch", "stampacronologiche", "stampaeliminatevariate", "stampacliente"};

// Walks the table from the top and returns the first entry whose upper-case name matches, so
// "FORMAZIONE_c" finds "formazione_C". A second entry with the same name would never be reached.
// The pointer leads into the constant table and must not be deleted; null means no such name.
template<std::size_t N> const Voce *cerca(const Voce (&tabella)[N], const QString &nome)
{
    const QString chiave = nome.toUpper();
    for (const Voce &voce : tabella)
        if (QString::fromLatin1(voce.nome).toUpper() == chiave)
            return &voce;
    return nullptr;
}

// Keeps the table's order and spelling, so the lists show the names as written and not in the
// upper case used for comparing.
template<std::size_t N> QStringList nomi(const Voce (&tabella)[N])
{
    QStringList list;
    for (const Voce &voce : tabella)
        list << QString::fromLatin1(voce.nome);
    return list;
}

// Throws before anything is made, so in the Execute methods the assignment to result does not take
// place and their handler reports the message.
QObject *creaOppureAvvisa(Crea crea)
{
    if (!crea)
        throw KvError(ErrorNumbers::UserMessage, MDIMain::NonDisponibile);
    return crea();
}

// Builds the origin given with a reported error: the program's name, then ".MDIMain.", then the
// handler, as in "….MDIMain.Nav_ExecuteForm".
QString sorgente(const char *handler)
{
    return Utility::ProgramName() + QStringLiteral(".MDIMain.") + QString::fromLatin1(handler);
}

// ---- settings -------------------------------------------------------------------------------

Setting &impostazione(const char *name)
{
    // Returns the live setting and not a copy: a setValue on it is seen by the next valore of the
    // same name. CaricaImpostazioni has to have run, since the collection comes from the
    // environment it loads.
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name));
}

QString valore(const char *name)
{
    return impostazione(name).value().toString();
}

// The number a name begins with; 0 when it begins with no digit.
int numeroIniziale(const QString &nome)
{
    // "0012" gives 12 and "12bis" gives 12, while "ModelliRTF" gives 0. A name of zeros alone, or
    // with more digits than an int can hold, gives 0 too, and callers then treat it like a folder
    // that is no firm's.
    int i = 0;
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps the run to 0-9.
    while (i < nome.size() && nome.at(i).isDigit() && nome.at(i).unicode() < 128)
        ++i;
    return nome.left(i).toInt();
}

// ---- toolbars -------------------------------------------------------------------------------

struct Pulsante
{
    // The key the button is registered under; AfterPressButton compares against such keys with
    // their exact case.
    const char *chiave;
    const char *immagine;
    const char *descrizione;
    int numero;
};

const Pulsante kIndietro{"indietro", "web_indietro", "Indietro", 2};
const Pulsante kSalva{"salva", "salva", "salva", 3};
const Pulsante kStampa{"stampa", "stampa", "stampa", 4};
const Pulsante kAnteprima{"Anteprima", "stampaanteprima", "Anteprima", 5};
const Pulsante kFiltro{"filtro", "filtro", "filtro", 6};
// The toolbar shows its tooltips as the buttons' labels: they are Italian.
const Pulsante kEsci{"esci", "esci", "Esci", 7};
const Pulsante kHome{"web_home", "web_home", "Home", 8};
const Pulsante kApplicaFiltro{"Applica Filtro", "filtro_on", "Applica Filtro", 11};
const Pulsante kAnnullaFiltro{"Annulla Filtro", "filtro_off", "Annulla Filtro", 12};
const Pulsante kVisualizzaRicerche{"Visualizza Ricerche", "visualizzatree", "Visualizza Ricerca", 13};
// The key "about" is the text AfterPressButton looks for; changing one without the other leaves
// the button without effect.
const Pulsante kAbout{"about", "about", "Info", 14};
const Pulsante kHelp{"help", "help", "Guida", 16};

// Adds the buttons in the order of the list, so the braces at the call decide their sequence. The
// list holds pointers to the constants above, which live as long as the program.
void aggiungi(Navigator &navigator, const QString &toolbar, std::initializer_list<const Pulsante *> pulsanti)
{
    for (const Pulsante *p : pulsanti)
        navigator.AddToolbarButton(toolbar, 1, QString::fromLatin1(p->chiave), QString::fromLatin1(p->immagine),
                                   QString::fromLatin1(p->descrizione), p->numero);
}

// ---- the about page -------------------------------------------------------------------------

// One row per component file of a shared folder; no folder, no list.
void elencoFile(HTMLEditor &editor, const QString &blocco, const QString &token, const QString &cartella,
                const QString &nonDeterminato)
{
    // The row's template is taken out first, because both ways below replace the block that holds
    // it.
    const Repeater riga(editor.RecuperaRepeater(blocco));
    if (cartella.isEmpty()) {
        // Goes into the page unescaped, unlike the folder and the file names, so a caller must
        // pass text that is already valid HTML; the calls in MostraAbout pass fixed texts.
        editor.SingoloReplace(token, nonDeterminato);
        editor.SostituisciRepeater(blocco, QString());
        return;
    }
    // A folder that is set but not there is a failure, unlike one that is not set: the exception
    // reaches MostraAbout, which reports it and shows no page.
    if (!QFileInfo(cartella).isDir())
        throw KvError(FileSystemObject::PathNotFound, QStringLiteral("Percorso non trovato: ") + cartella);
    editor.SingoloReplace(token, HTMLEditor::escaped(cartella));
    QString righe;
    for (const QFileInfo &file : QDir(cartella).entryInfoList(QDir::Files, QDir::Name)) {
        const QString path = file.absoluteFilePath();
        if (!path.contains(QLatin1String(".ocx"), Qt::CaseInsensitive) && !path.contains(QLatin1String(".dll"), Qt::CaseInsensitive))
            continue;
        righe += riga.Riga({{QStringLiteral("%filexxx%"), HTMLEditor::escaped(file.fileName())},
                            {QStringLiteral("%versionexxx%"), HTMLEditor::escaped(FileManager::VersioneFile(path))}})
                 + QStringLiteral("\r\n");
    }
    // A folder without component files leaves righe empty, so the block disappears while the
    // folder's path still shows.
    editor.SostituisciRepeater(blocco, righe);
}

} // namespace

QStringList MDIMain::classNames()
{
    return nomi(kClassi);
}

QStringList MDIMain::formNames()
{
    return nomi(kForm);
}

QStringList MDIMain::gridNames()
{
    return nomi(kGriglie);
}

// Only builds the window and the navigator. The start itself is MDIForm_Load, to be called
// separately, and m_nav is assigned there.
MDIMain::MDIMain(const QString &programFolder, QWidget *parent)
    : MainWindowShell(parent), m_programFolder(programFolder), m_navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("MDIMain"));
}

MDIMain::~MDIMain()
{
    // The page is this window's own copy, made by MostraAbout; an empty path means it was never
    // asked for and there is nothing to delete.
    if (!m_paginaAbout.isEmpty())
        QFile::remove(m_paginaAbout);
    CommonApplication &application = CommonApplication::instance();
    // The application holds a bare pointer to the manager that m_settings owns, and it outlives
    // this window. The pointer is withdrawn before m_settings goes, but only while it is still
    // ours, so a manager registered later by someone else stays in place.
    if (m_settings && application.settingsManager() == m_settings.get()) {
        application.SetSettingsManager(nullptr);
        // The environment points at the collection inside the same manager and would be left
        // dangling in the same way.
        if (application.environment().settings() == m_settings->settings())
            application.environment().setSettings(nullptr);
    }
}

// ---- start-up -------------------------------------------------------------------------------

void MDIMain::MDIForm_Load()
{
    // The state tells how far the start got: Caricamento during the steps, InEsecuzione only after
    // the last one, Fermo when an exception cut them short.
    m_stato = Stato::Caricamento;
    try {
        // Errors from before this start would otherwise appear in the window that a failure below
        // opens.
        ErrorReporter::instance().Clear();
        const FileVersion own = FileVersionInfo::build();
        setWindowTitle(QStringLiteral("Kestrova.kfs rel. %1.%2.%3").arg(own.major).arg(own.minor).arg(own.build));

        // Has to come first, since the steps after it read their paths through valore. The search
        // for the folder follows, because the remaining steps work on PathDatabase.
        CaricaImpostazioni();
        CercaCartellaDatabase();
        VerificaBlocchiCartella();
        // Comes before the clearing and the restore points, so that they do not touch the archives
        // while another workstation is updating or restoring them.
        EntraNellaSessione(valore("PathDatabase"));
        EliminaFileResidui();
        // Interrupted deletions and creations are settled before the login, so the operator
        // chooses among firms whose state is already decided.
        CompletaEliminazioniInterrotte();
        CompletaCreazioniInterrotte();
        CreaPuntiRipristinoAutomatici();
        Accedi();
        // Stands between the login, which stores the paths of the chosen firm's databases, and
        // ApriDatabase, which opens them.
        ControlloVersioni::Esegui();
        ApriDatabase();
        VerificaScrittura();
        ScriviRicevutePendenti();

        CreaToolbarMenu();
        CreaToolbarGriglia();
        CreaToolbarDataEntry();
        CreaToolbarFiltro();
        CreaToolbarStampa();
        ModuloMain::SetIDStudio();

        // From here on the navigator is set up through m_nav; the toolbars above were added
        // through m_navigator, which exists since the constructor. Windows, toolbar and status bar
        // are given to it before Start.
        m_nav = m_navigator;
        m_nav->setMainWindow(this, this);
        m_nav->setToolbar(toolbar1());
        m_nav->setStatusBar(statusBar());
        m_nav->AddCache(QStringLiteral("Prestazioni"), QStringLiteral("CachePrestazioni"));
        m_nav->AddCache(QStringLiteral("DettaglioPrestazioni"), QStringLiteral("CacheDettaglioPrestazioni"));
        m_nav->AddCache(QStringLiteral("TitoloRappresentanza"), QStringLiteral("CacheTitoloRappresentanza"));
        m_nav->OpenMenuPage(QStringLiteral("Menu01.html"));
        m_nav->Start();
        m_nav->Activate();

        setPanelText(1, valore("NomeStudio"));
        // No separator is put between the two: the text reads as a path because
        // CercaCartellaDatabase ends the folder it stores with one.
        setPanelText(2, valore("PathDatabase") + valore("CodiceStudio"));
        m_stato = Stato::InEsecuzione;
    } catch (const KvError &error) {
        // Keeps the error's own number and text. The handler for other exceptions below has no
        // number to pass on and reports them as GenericMessage.
        m_stato = Stato::Fermo;
        ErrorReporter::instance().Report(error.number(), 0, error.description(), QStringLiteral("MdiForm.Load"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    } catch (const std::exception &error) {
        m_stato = Stato::Fermo;
        // what() gives bytes in the system's encoding, hence the conversion from local 8-bit text
        // before the report.
        ErrorReporter::instance().Report(ErrorNumbers::GenericMessage, 0, QString::fromLocal8Bit(error.what()),
                                         QStringLiteral("MdiForm.Load"), ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

void MDIMain::CaricaImpostazioni()
{
    CommonApplication &application = CommonApplication::instance();
    // The manager stays owned by this window; the application only borrows it, and the destructor
    // takes it back. It is registered before LoadSettings so that the loading has a manager to
    // work with.
    m_settings = std::make_unique<ManageSettings>(m_programFolder);
    application.SetSettingsManager(m_settings.get());
    application.LoadSettings();
    m_settings->ShowLoadErrors();
}

// The settings file, else the company edition's, else the operator's choice; the folder
// found is written back.
void MDIMain::CercaCartellaDatabase()
{
    // A folder already in the settings is taken as it is: neither the company edition nor the
    // dialog is consulted, and nothing is written back.
    if (!valore("PathDatabase").isEmpty())
        return;
    QString cartella;
    const QString master503 = valore("PathMaster503");
    if (!master503.isEmpty()) {
        INIWrapper azienda;
        azienda.setFilename(FileSystemObject::BuildPath(FileSystemObject::BuildPath(master503, QStringLiteral("Bin")),
                                                        QStringLiteral("Kestrova.ini")));
        // A value that is no number marks no server.
        bool numero = false;
        // Read as a number and not compared as text, so "1", " 1 " and "1.0" all mark a server,
        // while "yes" or an empty value does not.
        const double server = azienda.ReadValue(QStringLiteral("Installation"), QStringLiteral("Server")).trimmed().toDouble(&numero);
        if (numero && server == 1)
            cartella = azienda.ReadValue(QStringLiteral("Path"), QStringLiteral("PathDatabase"));
        azienda.CloseFile();
    }
    // Reached without a folder in several cases: no company edition, one that is not marked as a
    // server, or one whose own path is blank. The operator is asked in each of them.
    if (cartella.trimmed().isEmpty()) {
        FrmSceltaServer scelta(this);
        scelta.P_NomeApplicazione = QStringLiteral("Kestrova.kfs");
        const int risposta = scelta.exec();
        // A dialog closed any other way than by its OK chose nothing either.
        if (scelta.P_Annulla || risposta != QDialog::Accepted || scelta.P_PercorsoServerSelezionato.trimmed().isEmpty())
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Attenzione! Nessun server di Kestrova.kfs è stato selezionato. Impossibile continuare."));
        cartella = scelta.P_PercorsoServerSelezionato;
    }
    // Later code appends names directly to this path, as with ModelliRTF below, so the closing
    // separator is part of what gets stored.
    cartella = ManageSettings::AggiungiSeparatore(cartella);
    // Stored twice on purpose: in the file for the next start, and in the loaded settings for this
    // one, which have already been read and would not notice the change to the file.
    INIWrapper ini;
    ini.setFilename(valore("INIConfigFile"));
    ini.WriteValue(QStringLiteral("Path"), QStringLiteral("PathDatabase"), cartella);
    ini.CloseFile();
    impostazione("PathDatabase").setValue(cartella);
    // The template folders follow the database folder.
    const QString modelli = cartella + QStringLiteral("ModelliRTF");
    // With "/srv/dati/" as the folder, the templates are looked for in "/srv/dati/ModelliRTF" and
    // their originals in the "Originali" folder inside it.
    impostazione("PathModelli").setValue(modelli);
    impostazione("PathModelliOriginali").setValue(FileSystemObject::BuildPath(modelli, QStringLiteral("Originali")));
}

// The login, then the firm settings. Leaving it, or failing in it, ends the program.
void MDIMain::Accedi()
{
    // Held by pointer so that the login window can be destroyed at a chosen moment: on each way
    // out it goes before the error window opens or the program ends.
    auto logon = std::make_unique<FrmLogon>(this);
    if (!logon->Init()) {
        logon.reset();
        ErrorReporter::instance().ShowErrors();
        Interaction::instance().endProgram(AvvioFallito);
        return;
    }
    logon->exec();
    // Looked at before the errors: an operator who leaves gets no error window, and the program
    // ends without the AvvioFallito code.
    if (logon->Annullato) {
        logon.reset();
        Interaction::instance().endProgram();
        return;
    }
    if (logon->VerificatiErrori) {
        logon.reset();
        ErrorReporter::instance().ShowErrors();
        Interaction::instance().endProgram(AvvioFallito);
        return;
    }
    // A reference into the firm that the login window holds. What is needed from it must be copied
    // into the settings before the reset below, after which it must not be used.
    const studio &scelto = *logon->StudioSelezionato;
    const QString database = valore("PathDatabase");
    impostazione("CodiceStudio").setValue(scelto.Codice);
    impostazione("NomeStudio").setValue(scelto.Nome);
    impostazione("Operatore").setValue(logon->OperatoreSelezionato->descrizione);
    // The two paths stored here are what ApriDatabase opens and VerificaScrittura tests, so
    // neither can run before the login.
    impostazione("PathDBStudioMdb").setValue(FileSystemObject::native(scelto.percorsoDatabase(database)));
    impostazione("PathDBRegarchMdb").setValue(FileSystemObject::native(scelto.percorsoRegarch(database)));
    logon.reset();
    // The register of connections names the operator, and so does the session.
    LockFileUsers::setOperatorName(valore("Operatore"));
    // The session was joined before anyone had logged in, so its name is renewed now, after
    // setOperatorName. There is no session when EntraNellaSessione gave it up.
    if (m_sessione)
        m_sessione->setWho(LockFileUsers::workstation());
}

// Joins the register of sessions in the database folder, waiting while another workstation runs an
// operation on it. The result is one of three: joined, with m_sessione kept; joining failed, with
// a warning and the start going on without a session; or the operator gave up waiting and the
// program ends.
void MDIMain::EntraNellaSessione(const QString &cartella)
{
    // A folder that is missing or may only be read is told of by the steps that need it.
    if (!QFileInfo(cartella).isDir() || (!QFileInfo::exists(SessionLock::fileOf(cartella)) && !QFileInfo(cartella).isWritable()))
        return;
    Interaction &desk = Interaction::instance();
    m_sessione = std::make_unique<SessionLock>(cartella);
    QElapsedTimer attesa;
    attesa.start();
    bool attende = false;
    // Each turn tries to join again. Busy is the one result that keeps the loop going; Taken and a
    // failure both leave it.
    for (;;) {
        const SessionLock::Result esito = m_sessione->join(LockFileUsers::workstation());
        if (esito != SessionLock::Busy) {
            // The wait message is closed only if it was shown; a join that succeeds at the first
            // try never opened one.
            if (attende)
                desk.helperWaitEnded();
            if (esito == SessionLock::Taken) {
                SessionLock::setProgram(m_sessione.get());
                return;
            }
            // Read before the reset, which destroys the object that holds the reason.
            const QString motivo = m_sessione->errorString();
            m_sessione.reset();
            desk.msgBox(QStringLiteral("Questa postazione non può registrarsi nel file delle sessioni %1: %2\r\n\r\nUn "
                                       "aggiornamento dei database o un ripristino avviati da un'altra postazione non la "
                                       "vedranno collegata.")
                            .arg(SessionLock::fileOf(cartella), motivo),
                        Interaction::Exclamation);
            return;
        }
        const QString operazione = m_sessione->operation();
        // Between the operation's end and this look it may have gone: the next try tells.
        if (!operazione.isEmpty()) {
            attende = true;
            if (desk.showHelperWait(QStringLiteral("È in corso %1: Kestrova potrà accedere agli archivi quando sarà "
                                                   "terminato.\r\nAttendere, oppure premere Annulla per chiudere il programma.")
                                        .arg(operazione),
                                    static_cast<int>(attesa.elapsed()), 0)) {
                // Reached when the operator cancels the wait. The message is closed and the
                // session dropped before the program is told to end, with code 0 because this is
                // no failure.
                desk.helperWaitEnded();
                m_sessione.reset();
                desk.endProgram(0);
                return;
            }
        }
        // Lets the window handle its events between tries; the pause keeps them to about five a
        // second, so the shared file is not polled without rest.
        desk.doEvents();
        QThread::msleep(200);
    }
}

// Only warns: the start goes on whatever the outcome. Local disks and shares that honour locks
// pass in silence.
void MDIMain::VerificaBlocchiCartella()
{
    const QString cartella = QDir::toNativeSeparators(valore("PathDatabase"));
    const SharedFolder::Locks blocchi = SharedFolder::locksOf(cartella);
    if (blocchi == SharedFolder::Locks::Local || blocchi == SharedFolder::Locks::Honoured)
        return;
    // A lock proved to be ignored and a check that could not be made get different wording, so the
    // operator can tell a known fault of the share from a doubt.
    const QString esito = blocchi == SharedFolder::Locks::NotHonoured
                              ? QStringLiteral("un blocco preso da questa postazione non viene rispettato da un altro programma")
                              : QStringLiteral("non è stato possibile verificare che i blocchi dei file vengano rispettati");
    Interaction::instance().msgBox(
        QStringLiteral("La cartella degli archivi %1 si trova su una condivisione di rete e %2.\r\n\r\n"
                       "Se più postazioni lavorano insieme su questa cartella, i database degli studi possono danneggiarsi. "
                       "Usare un disco locale o una condivisione di rete i cui blocchi dei file funzionino tra le postazioni.")
            .arg(cartella, esito),
        Interaction::Exclamation);
}

void MDIMain::EliminaFileResidui()
{
    // The same name that ApriDatabase gives to OpenTemp, so this clearing has to happen before the
    // temporary database of this run is opened.
    DatabaseManager::RemoveAbandonedTemp(QStringLiteral("DITTATMP"));
    const QString cartella = valore("PathDatabase");
    SuperJournals::removeOrphans(cartella);
    // Only folders whose name begins with a number other than zero count as a firm's: "0012" is
    // cleared, "ModelliRTF" is passed over.
    for (const QFileInfo &studio : QDir(cartella).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (numeroIniziale(studio.fileName()) != 0) {
            SuperJournals::removeOrphans(studio.absoluteFilePath());
            SavedFile::removeAbandoned(studio.absoluteFilePath());
        }
    // The temporaries of whole-file writes that a kill left beside the firm list, the
    // settings and the pages.
    const SettingsEnvironment &ambiente = CommonApplication::instance().environment();
    // Either of the last two folders may be unset; the test below skips an empty path.
    for (const QString &scritture : {cartella, ManageSettings::CartellaImpostazioni(ambiente.programFolder()), ambiente.htmlFolder()})
        if (!scritture.isEmpty())
            SavedFile::removeAbandoned(scritture);
    // The work folders of letters and reports, and of the office helpers, of runs that were killed.
    QStringList temporanee{QDir::tempPath()};
    const QString temp = CommonApplication::instance().environment().tempFolder();
    // Compares the resolved paths, so a program folder for temporaries that is merely a link to
    // the system's one is not searched twice.
    if (!temp.isEmpty() && QFileInfo(temp).canonicalFilePath() != QFileInfo(QDir::tempPath()).canonicalFilePath())
        temporanee << temp;
    // Each temporary folder is searched once for each kind of work folder. as_const keeps the loop
    // from detaching the Qt list.
    for (const QString &temporanea : std::as_const(temporanee))
        for (const QString &tipo : {StampaRTF_C::CartellaDiLavoro, XBRLDocument::CartellaDiLavoro, ProcessFiles::ConverterWork,
                                    ProcessFiles::WriterWork})
            ProcessFiles::removeAbandoned(temporanea, tipo);
}

void MDIMain::CompletaEliminazioniInterrotte()
{
    // Returns one text for each thing worth telling; they are joined into a single box with a
    // blank line between them, and an empty list shows nothing.
    const QStringList detti = MarcaEliminazione::CompletaInterrotte(valore("PathDatabase"));
    if (!detti.isEmpty())
        Interaction::instance().msgBox(detti.join(QStringLiteral("\r\n\r\n")), Interaction::Exclamation);
}

void MDIMain::CompletaCreazioniInterrotte()
{
    // Works like the step for deletions, on the marks that firm creation leaves.
    const QStringList detti = MarcaCreazione::CompletaInterrotte(valore("PathDatabase"));
    if (!detti.isEmpty())
        Interaction::instance().msgBox(detti.join(QStringLiteral("\r\n\r\n")), Interaction::Exclamation);
}

// Receipts of consolidations committed by a run killed before it wrote them.
void MDIMain::ScriviRicevutePendenti()
{
    // The exception is caught here so that a receipt that cannot be written costs a message and
    // not the start: let through, it would reach MDIForm_Load and stop the program in Fermo.
    try {
        OmnigestLink::ScriviRicevutePendenti();
    } catch (const KvError &error) {
        Interaction::instance().msgBox(error.description(), Interaction::Exclamation);
    }
}

// Opens the firm's main database, the temporary one and the register, in that order. A failure
// throws, so the toolbars and the navigator are not set up on a firm that is only half open.
void MDIMain::ApriDatabase()
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    // For the messages below: code 0001 and name Demo give "0001 (Demo)".
    const QString studio = valore("CodiceStudio") + QStringLiteral(" (") + valore("NomeStudio") + QLatin1Char(')');
    if (!manager.OpenMain({QStringLiteral("Kestrova"), 1, QStringLiteral("Kestrova"), valore("PathDBStudioMdb")}))
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Impossibile aprire il database principale dello studio %1.").arg(studio));
    // Looked at once the connection is registered: a deletion that began before sees it.
    if (MarcaEliminazione::inCorso(valore("PathDatabase"), valore("CodiceStudio"))) {
        // The main database is already open at this point; it is closed before the throw so that
        // this workstation does not keep hold of a firm that is being deleted.
        manager.Close();
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Lo studio %1 è in corso di eliminazione su un'altra postazione: non è possibile accedervi.")
                          .arg(studio));
    }
    if (!manager.OpenTemp(QStringLiteral("DITTATMP")))
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Impossibile aprire il database temporaneo."));
    if (!manager.OpenRegarch({QStringLiteral("Regarch"), 1, QStringLiteral("Regarch"), valore("PathDBRegarchMdb")}))
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Impossibile aprire il database regarch dello studio %1.").arg(studio));
}

// A folder that cannot be written lets the firm be read; every change, restore point and
// register line would then fail one by one, so the operator hears of it once, now.
void MDIMain::VerificaScrittura()
{
    // Tests folders as well as files, since a database that can itself be written still needs its
    // folder for the files created beside it. It only informs; the start goes on and the firm can
    // be read.
    const QString database = valore("PathDatabase");
    const QString main = valore("PathDBStudioMdb");
    const QString regarch = valore("PathDBRegarchMdb");
    QStringList bloccati;
    for (const QString &percorso : {database, QFileInfo(main).absolutePath(), main, QFileInfo(regarch).absolutePath(), regarch}) {
        // Brought to one absolute, cleaned form so that the same place is listed once. When both
        // databases lie in one folder that cannot be written, the folder appears a single time,
        // followed by the files that are blocked too.
        const QString nativo = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(percorso).absoluteFilePath()));
        if (!QFileInfo(percorso).isWritable() && !bloccati.contains(nativo))
            bloccati << nativo;
    }
    if (bloccati.isEmpty())
        return;
    Interaction::instance().msgBox(
        QStringLiteral("Questa postazione non può scrivere nei seguenti file e cartelle dello studio %1:\r\n%2\r\n\r\n"
                       "I dati dello studio si possono consultare ma non modificare, e non vengono creati né i punti di "
                       "ripristino automatici né il registro delle connessioni. Verificare i permessi della cartella degli "
                       "archivi.")
            .arg(valore("CodiceStudio"), bloccati.join(QStringLiteral("\r\n"))),
        Interaction::Exclamation);
}

// ---- restore points -------------------------------------------------------------------------

// Nothing is shown: a firm whose point fails gets it at a later start, the others now.
void MDIMain::CreaPuntiRipristinoAutomatici()
{
    // Goes through the folders and not the firm list, and before the login, so that the firms
    // nobody opens today get their point as well.
    const QString cartella = valore("PathDatabase");
    RestorePointManager manager;
    manager.SetFolder(cartella);
    QStringList sottocartelle;
    try {
        sottocartelle = FileSystemObject::SubFolders(cartella);
    } catch (const KvError &) {
        // A folder that cannot be listed ends the step without a word; the later steps tell of it
        // if it matters to them.
        return;
    }
    ErrorReporter &reporter = ErrorReporter::instance();
    // Marks where this step's own errors begin. With 3 errors before and 5 after, the loop at the
    // end removes number 5, then number 4, and leaves the first three for whoever reported them.
    const int segnalati = reporter.errorCount();
    for (const QString &sottocartella : sottocartelle) {
        const QString codice = QFileInfo(sottocartella).fileName();
        // The cheap test on the name comes first; the list of restore points is read only for
        // folders that can be a firm's.
        if (numeroIniziale(codice) == 0 || !PuntoRipristinoScaduto(codice))
            continue;
        // The firm list's paths, forced ones included.
        const RestorePointManager::FirmFiles files = manager.firmFiles(codice);
        RestorePoint punto;
        punto.DateTime = QDateTime::currentDateTime();
        punto.Description = QStringLiteral("Automatico 30gg");
        punto.FirmCode = codice;
        punto.Kind = RestorePoint::Automatic;
        // Both versions go into one text: main version 3 and register version 2 give "3 ; 2".
        punto.Version = Utility::GetDBVersion(files.main, QStringLiteral("Versione")) + QStringLiteral(" ; ")
                        + Utility::GetDBVersion(files.regarch, QStringLiteral("regarchVersione"));
        // The outcome is not looked at. Without a new point the firm stays overdue, and so it is
        // tried again at the next start.
        manager.CreatePoint(punto);
    }
    // A version that could not be read is not reported either.
    while (reporter.errorCount() > segnalati)
        reporter.Remove(reporter.errorCount());
}

// True when the firm's latest restore point is more than 30 days old or it has none. Points of
// every kind count, so one made by hand also puts off the automatic one.
bool MDIMain::PuntoRipristinoScaduto(const QString &codice)
{
    RestorePointManager manager;
    // Without a usable folder the answer is "not overdue", which keeps the caller from attempting
    // a point there.
    if (!manager.SetFolder(valore("PathDatabase")))
        return false;
    // A date older than any real point: a firm without points keeps it and comes out as overdue.
    QDateTime ultimo(QDate(1899, 12, 30), QTime(0, 0));
    for (const RestorePoint &punto : manager.ListPoints(codice))
        if (punto.DateTime > ultimo)
            ultimo = punto.DateTime;
    // Counts calendar days and ignores the hour. With a last point on 1 March, 31 March is 30 days
    // later and not yet overdue; 1 April is 31 and is. A point dated in the future gives a
    // negative count and is not overdue.
    return ultimo.date().daysTo(QDate::currentDate()) > 30;
}

// ---- toolbars -------------------------------------------------------------------------------

void MDIMain::CreaToolbarMenu()
{
    // Adds to m_navigator and not m_nav, because MDIForm_Load builds the toolbars before it
    // assigns m_nav.
    aggiungi(*m_navigator, Navigator::MenuToolbar, {&kIndietro, &kHome, &kAbout, &kHelp, &kEsci});
}

void MDIMain::CreaToolbarGriglia()
{
    aggiungi(*m_navigator, Navigator::GridToolbar, {&kIndietro, &kHome, &kStampa, &kFiltro, &kAnnullaFiltro, &kEsci});
}

void MDIMain::CreaToolbarDataEntry()
{
    aggiungi(*m_navigator, Navigator::DataEntryToolbar, {&kIndietro, &kSalva, &kHelp});
}

void MDIMain::CreaToolbarFiltro()
{
    aggiungi(*m_navigator, Navigator::FilterToolbar, {&kIndietro, &kApplicaFiltro, &kVisualizzaRicerche});
}

void MDIMain::CreaToolbarStampa()
{
    aggiungi(*m_navigator, Navigator::PrintToolbar, {&kIndietro, &kStampa, &kAnteprima});
}

// ---- the about page -------------------------------------------------------------------------

void MDIMain::MostraAbout()
{
    try {
        SettingsEnvironment &environment = CommonApplication::instance().environment();
        const QString cartella = environment.htmlFolder();
        // The name is chosen at the first request and kept, so later requests overwrite the same
        // file and the destructor has a single page to delete.
        if (m_paginaAbout.isEmpty())
            m_paginaAbout = HTMLEditor::paginaPropria(cartella + QStringLiteral("About.htm"));
        HTMLEditor editor;
        editor.HTMLTemplate = cartella + QStringLiteral("_About.htm");
        editor.HTMLDefinitivo = m_paginaAbout;
        // Without a template there is no page to fill; the method ends here and the current page
        // stays.
        if (!editor.Init())
            return;

        const QString database = valore("PathDBStudioMdb");
        // A list of users that cannot be read counts as empty, so the page shows "0 ()" and still
        // opens. Two users A and B give "2 (A, B)".
        const QStringList utenti = Utility::UtentiConnessiAlDB(database).value_or(QStringList());
        const QString connessi = QString::number(utenti.size()) + QStringLiteral(" (") + utenti.join(QStringLiteral(", "))
                                 + QLatin1Char(')');
        // Names and paths may hold characters such as & or <, which would break the page; each
        // value in the table passes through this function before it is put in.
        const auto e = &HTMLEditor::escaped;
        const std::pair<const char *, QString> tokens[] = {
            {"%versioneexe%", Versionatore::VersioneProgramma(false, false)},
            {"%versioneregarch%", FileManager::VersioneFile(environment.programFolder() + QStringLiteral("libRegarch.so"))},
            {"%codicestudio%", valore("CodiceStudio")},
            {"%descrizionestudio%", valore("NomeStudio")},
            {"%operatore%", valore("Operatore")},
            {"%percorsodizionario%", valore("FullPathDictionary")},
            {"%versionedizionario%", Utility::GetDBVersion(valore("FullPathDictionary"), QStringLiteral("Versione"))},
            {"%percorsodatabase%", database},
            {"%versionedatabasegen%", Utility::GetDBVersion(database, QStringLiteral("Versione"))},
            {"%versionedatabaseregarch%", Utility::GetDBVersion(valore("PathDBRegarchMdb"), QStringLiteral("regarchVersione"))},
            {"%utenticonnessi%", connessi},
        };
        for (const auto &[token, testo] : tokens)
            editor.SingoloReplace(QString::fromLatin1(token), e(testo));
        elencoFile(editor, QStringLiteral("rigasystem"), QStringLiteral("%pathorvaldasystem%"), valore("PathOrvaldaSystem"),
                   QStringLiteral("(cartella di sistema non determinata)"));
        elencoFile(editor, QStringLiteral("rigacommon"), QStringLiteral("%pathorvaldacommon%"), valore("PathOrvaldaCommon"),
                   QStringLiteral("(cartella comune non determinata)"));
        // The page is shown only once it has been written, and the navigator gets the bare file
        // name, not the path.
        if (editor.CreaDefinitivo())
            m_navigator->ShowPage(QFileInfo(m_paginaAbout).fileName());
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente("MostraAbout"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

// ---- the navigator's events -----------------------------------------------------------------

void MDIMain::ExecuteClass(const QString &name, QObject *&result)
{
    // Sets result only when an object was made. An unknown name, an entry without a maker and a
    // refused report leave it as the caller passed it.
    try {
        const QString chiave = name.toUpper();
        // These two compile reports that need the firm's own details, so the test comes before
        // anything is created and the message names the menu where they are entered.
        if (chiave == QLatin1String("INSERIMENTOSEGNALAZIONI_C") || chiave == QLatin1String("INSERIMENTOMEF_C")) {
            if (!ModuloMain::DatiStudioInseriti())
                throw KvError(ErrorNumbers::GenericMessage,
                              (chiave == QLatin1String("INSERIMENTOMEF_C")
                                   ? QStringLiteral("Per compilare una comunicazione è indispensabile inserire l'anagrafica studio")
                                   : QStringLiteral("Per compilare una segnalazione è indispensabile inserire l'anagrafica studio"))
                                  + QStringLiteral(" (Menu Lavori di servizio > Anagrafica studio)"));
        }
        const Voce *voce = cerca(kClassi, name);
        if (!voce)
            return;
        result = creaOppureAvvisa(voce->crea);
        // Regarch_prn serves several registers, so the object is told which one was asked for:
        // "stampacliente" sets the parameter of that name to true. The parameter's key is the name
        // as received, in its own case, not the upper-case one.
        for (const char *registro : kRegistri)
            if (chiave == QString::fromLatin1(registro).toUpper())
                if (auto *stampa = dynamic_cast<IFormPrintable *>(result))
                    stampa->parameters()->item(name).setValue(true);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente("Nav_ExecuteClass"),
                                         ErrorEntry::Failure, error.number() != ErrorNumbers::GenericMessage, 0);
    }
}

void MDIMain::ExecuteForm(const QString &name, QObject *&result)
{
    try {
        // An unknown name is passed over in silence and result stays as it was; an entry without a
        // maker is reported.
        if (const Voce *voce = cerca(kForm, name))
            result = creaOppureAvvisa(voce->crea);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente("Nav_ExecuteForm"),
                                         ErrorEntry::Failure, true, 0);
    }
}

void MDIMain::ExecuteGrid(const QString &name, QObject *&result)
{
    try {
        const Voce *voce = cerca(kGriglie, name);
        // Unlike classes and forms, a name that is not found still yields an object: the generic
        // grid, which is enough for classes without a form of their own.
        result = creaOppureAvvisa(voce ? voce->crea : kGrigliaGenerica);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente("Nav_ExecuteGrid"),
                                         ErrorEntry::Failure, true, 0);
    }
}

void MDIMain::ExecuteMenu(const QString &, QObject *&result)
{
    try {
        // The name is ignored: each menu gets a new frmMenuHtml, whatever page it is to show.
        result = new frmMenuHtml;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), QStringLiteral("ExecuteMenu"),
                                         ErrorEntry::Failure, true, 0);
    }
}

void MDIMain::ExecuteHelp()
{
    try {
        Utility::ApriGuida(QStringLiteral("help.pdf"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente("Nav_ExecuteHelp"),
                                         ErrorEntry::Failure, true, 0);
    }
}

// Leaves the flag as it came, so this window holds back no button.
void MDIMain::BeforePressButton(const QString &, const QString &, bool &)
{
}

// Acts after the navigator's own handling and only on the menu toolbar; a button with the same key
// on another toolbar would do nothing here.
void MDIMain::AfterPressButton(const QString &keyToolbar, const QString &keyButton)
{
    if (keyToolbar == Navigator::MenuToolbar && keyButton == QLatin1String("about"))
        MostraAbout();
}
