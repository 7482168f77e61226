#include "main/startup/DuplicaStudio_F.h"
#include "main/controls/FormTitle.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/QXTextBox.h"
#include "main/firm/studio.h"
#include "main/startup/FrmLogon.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {

QString setting(const char *name)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
}

QString cartellaDatabase()
{
    return SettingsEnvironment::withSeparator(setting("pathdatabase"));
}

QString elencoStudi()
{
    return cartellaDatabase() + QStringLiteral("studio.ini");
}

// The firm's main database as the firm list places it.
QString databaseDi(const QString &codice)
{
    INIWrapper ini;
    ini.setFilename(elencoStudi());
    if (!ini.ExistSection(codice))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Lo studio %1 non è nell'elenco degli studi.").arg(codice));
    studio voce;
    voce.Codice = codice;
    voce.setPath(ini.ReadValue(codice, QStringLiteral("Path")));
    const QString file = voce.percorsoDatabase(cartellaDatabase());
    if (!QFileInfo(file).isFile())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Il database '%1' dello studio %2 non esiste.").arg(file, codice));
    return file;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(result, place);
    return result;
}

QXTextBox *textBox(QWidget *parent, const char *name, const QRectF &place, bool password)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (password)
        box->setPasswordChar(QStringLiteral("*"));
    Twips::setGeometry(box, place);
    return box;
}

} // namespace

DuplicaStudio_F::DuplicaStudio_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DuplicaStudio_F"));
    // Made for its own size: its window has no maximise or minimise button.
    setWindowFlags(Navigator::UnaMisura);
    Twips::setGeometry(this, QRectF(0, 0, 11205, 3900));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const FormTitle title = makeFormTitle(this, 11205);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;

    lblCodiceFiscale = label(this, "lblCodiceFiscale", QStringLiteral("Nome studio"), QRectF(1200, 795, 2300, 225));
    NomeStudio_T = textBox(this, "NomeStudio_T", QRectF(1215, 1035, 2295, 285), false);
    // The firm's name goes to studio.ini, a Windows-1252 file.
    NomeStudio_T->setWindows1252(true);
    Label1 = label(this, "Label1", QStringLiteral("Password"), QRectF(1200, 1440, 2300, 225));
    Password_T = textBox(this, "Password_T", QRectF(1215, 1680, 2295, 285), true);
    Label2 = label(this, "Label2", QStringLiteral("Conferma Password"), QRectF(1200, 2025, 2300, 225));
    ConfermaPassword_T = textBox(this, "ConfermaPassword_T", QRectF(1215, 2280, 2295, 285), true);
    Shape5 = new Shape(this);
    Shape5->setObjectName(QStringLiteral("Shape5"));
    Shape5->setFillColor(0xC0FFFF);
    Twips::setGeometry(Shape5, QRectF(210, 2805, 8025, 870));
    // The password is no longer proposed: the first user's is a hash, and another's.
    Label4 = label(this, "Label4",
                   QStringLiteral("E' proposto un nuovo nome studio; la password è quella del primo utente del nuovo studio. Si "
                                  "ricorda inoltre di completare i dati in Anagrafica Studio ed eventualmente creare il codice PIN."),
                   QRectF(285, 2910, 7860, 660));
    Label4->setWordWrap(true);
    Label4->setFont(QFont(QStringLiteral("Verdana")));
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    try {
        Utility::LayoutFormDataEntry(this);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"));
    }
}

void DuplicaStudio_F::report(const KvError &error, const QString &procedure) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".DuplicaStudio_F.") + procedure,
                                     ErrorEntry::Failure, true, 0);
}

void DuplicaStudio_F::Init()
{
    try {
        if (m_base)
            LblHeaders->setText(m_base->caption());
        NomeStudio_T->setText(setting("NomeStudio") + QStringLiteral("1"));
        Password_T->setText(QString());
        ConfermaPassword_T->setText(QString());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"));
    }
}

bool DuplicaStudio_F::Save()
{
    if (const QString errore = FrmLogon::NomeStudioNonValido(NomeStudio_T->text().trimmed()); !errore.isEmpty()) {
        Interaction::instance().msgBox(errore, Interaction::Exclamation);
        return false;
    }
    if (Password_T->text().trimmed() != ConfermaPassword_T->text().trimmed()) {
        Interaction::instance().msgBox(QStringLiteral("La password non corrisponde, verificarne l'inserimento."),
                                       Interaction::Exclamation);
        return false;
    }
    Interaction &desk = Interaction::instance();
    const int pointer = desk.mousePointer();
    desk.setMousePointer(Interaction::Hourglass);
    setEnabled(false);
    bool done = false;
    bool tentato = false;
    QString nuovo;
    try {
        const QString origine = databaseDi(setting("CodiceStudio"));
        // The copy is filled inside the firm's reserved folder and listed only once whole;
        // a failure of the copy undoes the creation, and the creation has told why.
        FrmLogon logon;
        nuovo = logon.CreaStudioDaConsole(NomeStudio_T->text().trimmed(), ConfermaPassword_T->text(),
                                          [&origine](const QString &mainFile) { copiaArchivi(origine, mainFile); });
        done = !nuovo.isEmpty();
        tentato = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Save"));
    }
    setEnabled(true);
    desk.setMousePointer(pointer);
    if (done)
        desk.msgBox(QStringLiteral("Procedura conclusa con successo!\r\nSi ricorda di riavviare Kestrova per accedere allo "
                                   "studio duplicato."),
                    Interaction::Information);
    else if (tentato)
        desk.msgBox(QStringLiteral("La duplicazione dello studio non è riuscita: nessuno studio è stato aggiunto."),
                    Interaction::Exclamation);
    return done;
}

void DuplicaStudio_F::copiaArchivi(const QString &origine, const QString &mainFile)
{
    AdoConnection destinazione;
    destinazione.Open(ConnectionText::forFile(mainFile));
    DatabaseConnection collegamento(destinazione.state(), QStringLiteral("main"));
    BoundStatement::execute(collegamento, QStringLiteral("ATTACH DATABASE ? AS origine"), {origine});
    destinazione.BeginTrans();
    try {
        destinazione.Execute(QStringLiteral("INSERT INTO main.Soggetto SELECT * FROM origine.Soggetto"));
        destinazione.Execute(QStringLiteral("UPDATE main.Soggetto SET StatoSoggetto = 2 WHERE StatoSoggetto = 4"));
        destinazione.Execute(QStringLiteral("UPDATE main.Soggetto SET idSoggettoRegarch = NULL"));
        destinazione.Execute(QStringLiteral("INSERT INTO main.Prestazioni SELECT * FROM origine.Prestazioni"));
        destinazione.CommitTrans();
    } catch (const KvError &) {
        destinazione.RollbackTrans();
        destinazione.Close();
        throw;
    }
    destinazione.Execute(QStringLiteral("DETACH DATABASE origine"));
    destinazione.Close();
}

void DuplicaStudio_F::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *DuplicaStudio_F::resizer()
{
    return ActiveResize1;
}
