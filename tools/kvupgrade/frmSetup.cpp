#include "tools/kvupgrade/frmSetup.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/SessionLock.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/GestioneFile.h"
#include "tools/kvupgrade/GestioneLOG.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace KVUpgrade {

namespace {

using GestioneLOG::ScriviLog;

// Copies a folder with everything in it into target (made as needed), replacing files
// of the same name; the first failure throws.
void copiaCartella(const QString &source, const QString &target)
{
    if (!QDir().mkpath(target))
        throw std::runtime_error(QStringLiteral("Impossibile creare la cartella %1").arg(target).toStdString());
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = QDir(target).filePath(from.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(destination))
                throw std::runtime_error(QStringLiteral("Impossibile creare la cartella %1").arg(destination).toStdString());
            continue;
        }
        if (QFileInfo::exists(destination) && !QFile::remove(destination))
            throw std::runtime_error(QStringLiteral("Autorizzazione negata: %1").arg(destination).toStdString());
        if (!QFile::copy(path, destination))
            throw std::runtime_error(QStringLiteral("Impossibile copiare il file %1").arg(path).toStdString());
    }
}

} // namespace

frmSetup::frmSetup(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSetup"));
    auto *choice = new QGroupBox(this);
    OptCompleto = new QRadioButton(QStringLiteral("Aggiornamento &Completo"), choice);
    OptCompleto->setObjectName(QStringLiteral("OptCompleto"));
    OptArchivi = new QRadioButton(QStringLiteral("Aggiornamento &Archivi"), choice);
    OptArchivi->setObjectName(QStringLiteral("OptArchivi"));
    OptProgramma = new QRadioButton(QStringLiteral("Aggiornamento &Programma"), choice);
    OptProgramma->setObjectName(QStringLiteral("OptProgramma"));
    auto *text = new QLabel(QStringLiteral("Scegliere il tipo di Aggiornamento da effettuare e fare click su &Ok per proseguire."), choice);
    text->setWordWrap(true);
    auto *choices = new QVBoxLayout(choice);
    choices->addWidget(OptCompleto);
    choices->addWidget(OptArchivi);
    choices->addWidget(OptProgramma);
    choices->addWidget(text);
    CmdEsegui = new QPushButton(QStringLiteral("&Ok"), this);
    CmdEsegui->setObjectName(QStringLiteral("CmdEsegui"));
    CmdEsegui->setDefault(true);
    CmdAnnulla = new QPushButton(QStringLiteral("&Esci"), this);
    CmdAnnulla->setObjectName(QStringLiteral("CmdAnnulla"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(CmdEsegui);
    buttons->addWidget(CmdAnnulla);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(choice, 1);
    top->addLayout(buttons);
    m_progress = new QGroupBox(QStringLiteral("Esecuzione aggiornamento:"), this);
    ListaProgress = new QListWidget(m_progress);
    ListaProgress->setObjectName(QStringLiteral("ListaProgress"));
    auto *progress = new QVBoxLayout(m_progress);
    progress->addWidget(ListaProgress);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_progress, 1);
    text->setBuddy(CmdEsegui);
    connect(CmdEsegui, &QPushButton::clicked, this, &frmSetup::CmdEsegui_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &frmSetup::CmdAnnulla_Click);
    Form_Load();
}

frmSetup::~frmSetup()
{
    Dichiarazioni::instance().AggiungiProgress = nullptr;
}

void frmSetup::Form_Load()
{
    OptCompleto->setChecked(true);
    OptProgramma->hide();
    OptArchivi->hide();
    m_progress->hide();
    setWindowTitle(Dichiarazioni::instance().edizione.caption);
    ListaProgress->clear();
    const int width = Twips::toPixelsX(7000);
    setFixedSize(std::max(width, sizeHint().width()), std::max(Twips::toPixelsY(2200), sizeHint().height()));
    Dichiarazioni::instance().AggiungiProgress = [this](const QString &line) { AggiungiProgress(line); };
}

void frmSetup::AggiungiProgress(const QString &line)
{
    ListaProgress->addItem(line);
    ListaProgress->setCurrentRow(ListaProgress->count() - 1);
    Interaction::instance().doEvents();
}

void frmSetup::CmdAnnulla_Click()
{
    Interaction::instance().endProgram(0);
}

void frmSetup::CmdEsegui_Click()
{
    Interaction &ui = Interaction::instance();
    const QString caption = Dichiarazioni::instance().edizione.caption;
    ui.setMousePointer(Interaction::Hourglass);
    CmdEsegui->setEnabled(false);
    CmdAnnulla->setEnabled(false);
    m_progress->show();
    setFixedSize(width(), std::max(Twips::toPixelsY(4510), sizeHint().height()));
    ui.doEvents();
    const bool riuscito = Esegui();
    ui.setMousePointer(Interaction::DefaultPointer);
    if (riuscito) {
        ui.msgBox(QStringLiteral("Aggiornamento effettuato con successo."), static_cast<int>(Interaction::SystemModal) | Interaction::Information, caption);
    } else {
        ui.msgBox(QStringLiteral("Errore durante l'aggiornamento.\r\nVerrà visualizzato il file dettagliato delle operazioni eseguite."),
                  static_cast<int>(Interaction::SystemModal) | Interaction::Exclamation, caption);
        GestioneLOG::MostraLog();
    }
    ui.doEvents();
    ui.endProgram(0);
}

bool frmSetup::Esegui()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    const QString stars(61, QLatin1Char('*'));
    for (const QString &line : {stars, QStringLiteral("Si sono verificati degli errori durante l'aggiornamento del"),
                                QStringLiteral("programma; è possibile stampare questo messaggio e inviarlo"),
                                QStringLiteral("al servizio assistenza via FAX."), stars, QString(), stars})
        ScriviLog(line);
    ScriviLog(QStringLiteral("Aggiornamento di ") + state.edizione.caption + QStringLiteral(" in data ")
              + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ScriviLog(QStringLiteral("Release da aggiornare: ") + state.versioneInstallata);
    ScriviLog(stars);
    ScriviLog(QString());

    // No workstation works on the folder's files while they are replaced: one that starts
    // meanwhile waits for the end, and the run begins only while none is connected.
    SessionLock sessione(state.config.DatabasePath);
    if (!state.config.DatabasePath.isEmpty() && QFileInfo(state.config.DatabasePath).isDir() && !BloccaSessione(sessione))
        return false;

    bool fallito = false;
    if (OptCompleto->isChecked() || OptProgramma->isChecked()) {
        AggiungiProgress(QStringLiteral("Aggiornamento dei file..."));
        if (!GestioneFile::AggiornaFile()) {
            fallito = true;
        } else {
            AggiungiProgress(QStringLiteral("Aggiornamento dei LINK"));
            fallito = !GestioneFile::CreaLinkMenu();
        }
    }
    AggiungiProgress(QStringLiteral("Copia cartelle: attendere qualche minuto ... "));
    CopiaCartelle(state.CartellaAggiornamento + QStringLiteral("FoldersToCopy") + QDir::separator(), state.percorsi.MasterClient);
    CopiaCartelle(state.CartellaAggiornamento + QStringLiteral("FoldersToCopyServer") + QDir::separator(),
                  conSeparatore(state.config.DatabasePath));
    // A program of the list that failed fails the run.
    if (FileSystemObject::FileExists(state.CartellaAggiornamento + QStringLiteral("QXEXE.ASC")) && !GestioneFile::EseguiProgrammi())
        fallito = true;
    // The update program takes the session itself.
    sessione.release();
    if (state.config.IsClient && !fallito && FileSystemObject::FileExists(state.CartellaAggiornamento + QStringLiteral("UpdateVarKV.exe"))) {
        AggiungiProgress(QStringLiteral("Aggiornamento dei database..."));
        fallito = !AggiornaDatabase();
    }
    ScriviLog(QString());
    ScriviLog(QStringLiteral("------ Aggiornamento terminato ------"));
    return !fallito;
}

bool frmSetup::BloccaSessione(SessionLock &session)
{
    const Edizione &edizione = Dichiarazioni::instance().edizione;
    bool told = false;
    const SessionLock::Result result = session.beginOperationAfterOthers(QStringLiteral("l'aggiornamento di ") + edizione.prodotto,
                                                                         [&](const QString &operation) {
        if (!told) {
            told = true;
            ScriviLog(QStringLiteral("È in corso ") + operation + QStringLiteral(": si attende che finisca."));
            AggiungiProgress(QStringLiteral("Attendere prego. È in corso ") + operation + QStringLiteral("..."));
        }
        Interaction::instance().doEvents();
    });
    if (result == SessionLock::Taken)
        return true;
    const QString text = result == SessionLock::Failed
        ? QStringLiteral("Impossibile bloccare il file delle sessioni ") + SessionLock::fileOf(Dichiarazioni::instance().config.DatabasePath)
              + QStringLiteral(": ") + session.errorString()
        : QStringLiteral("L'aggiornamento non può essere eseguito mentre altre postazioni sono collegate: ")
              + session.connected().join(QStringLiteral(", ")) + QStringLiteral(".\r\nChiudere ") + edizione.prodotto
              + QStringLiteral(" su quelle postazioni e avviare di nuovo l'aggiornamento.");
    ScriviLog(text);
    Interaction::instance().msgBox(text, Interaction::Exclamation, edizione.caption);
    return false;
}

void frmSetup::CopiaCartelle(const QString &source, const QString &target)
{
    if (!FileSystemObject::FolderExists(source))
        return;
    const QString from = conSeparatore(FileSystemObject::resolve(source));
    GestioneLOG::ScriviTitolo(QStringLiteral("---> Copia cartelle di ") + source + QStringLiteral(" <---"));
    try {
        for (const QString &folder : FileSystemObject::SubFolders(from)) {
            const QString name = QFileInfo(folder).fileName();
            AggiungiProgress(QStringLiteral("Copia della cartella: ") + name);
            copiaCartella(folder, target + name);
            GestioneLOG::ScriviTitolo(QStringLiteral("Copiata cartella: ") + source + name + QStringLiteral(" in: ") + target + name);
        }
    } catch (const std::exception &error) {
        const QString text = QStringLiteral("Errore: (") + QString::fromLocal8Bit(error.what())
            + QStringLiteral(") durante la copia della cartella: \r\n") + source + QStringLiteral("nella cartella\r\n") + target
            + QStringLiteral("\r\nSi consiglia di eseguire la copia manualmente.");
        Interaction::instance().msgBox(text, Interaction::Critical, windowTitle());
        ScriviLog(text);
    }
}

bool frmSetup::AggiornaDatabase()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    const QString result = state.percorsi.Log + QStringLiteral("updatevarkv.res");
    const QString program = ProgramNames::resolve(state.CartellaAggiornamento + QStringLiteral("updatevarkv.exe"));
    // Every value is one argument of its own: no blank in a path can split it.
    const QStringList arguments{QStringLiteral("/log:") + state.percorsi.Log + state.NomeFileLog, QStringLiteral("/result:") + result,
                                QStringLiteral("/nogui")};
    if (program.isEmpty() || !GestioneFile::ShellAndWait(program, arguments))
        return false;
    const auto values = GestioneFile::LeggiValori(result);
    if (!values)
        return false;
    QFile::remove(result);
    GestioneLOG::ScriviTitolo(QStringLiteral("---> Update database using UpdateVarKV <---"));
    if (values->value(0).startsWith(QLatin1Char('1'))) {
        ScriviLog(QStringLiteral("Aggiornamento del database eseguito con successo!"));
        return true;
    }
    ScriviLog(QStringLiteral("Aggiornamento del database eseguito con errore!"));
    return false;
}

} // namespace KVUpgrade
