#include "main/startup/FrmLogon.h"
#include "platform/os/SystemErrorText.h"
#include "main/common/ModuleErrors.h"
#include "main/common/StoredQueries.h"
#include "main/controls/HTMLEditor.h"
#include "main/controls/Repeater.h"
#include "main/controls/WebParameters.h"
#include "main/firm/Studi.h"
#include "main/startup/MarcaCreazione.h"
#include "main/startup/Versionatore.h"
#include "main/users/Operatori.h"
#include "main/users/SecurityDAT.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/SettingsCollection.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/Windows1252.h"
#include "shared/system/INIWrapper.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const QString kJet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString kPrimoUtente = QStringLiteral("Professionista");
const QString kDue = QStringLiteral("\r\n\r\n");

void report(const KvError &error, const QString &procedure)
{
    ModuleErrors::collect(error, QStringLiteral("FrmLogon"), procedure);
}

SettingsCollection &settings()
{
    return *CommonApplication::instance().environment().settings();
}

QString valore(const QString &name)
{
    return settings().item(name).value().toString();
}

QString cartellaDatabase()
{
    return SettingsEnvironment::withSeparator(valore(QStringLiteral("PathDatabase")));
}

QString cartellaHtml()
{
    return CommonApplication::instance().environment().htmlFolder();
}

QString fileStudi()
{
    return cartellaDatabase() + QStringLiteral("studio.ini");
}

// The value of a name's leading digits; 0 when it has none.
qint64 numeroIniziale(const QString &name)
{
    qsizetype digits = 0;
    while (digits < name.size() && name.at(digits).isDigit() && name.at(digits).unicode() < 128)
        ++digits;
    return digits == 0 ? 0 : name.left(digits).toLongLong();
}

QString formatoCodice(qint64 number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Only a password stored blank is known to be none without a verification: a stored hash
// is verified when its user is chosen, so that a page of many users costs no more than one.
bool senzaPassword(const QString &stored)
{
    return stored.trimmed().isEmpty();
}

// The folders of firms that no section of the list names: a name of digits, holding a database.
QStringList cartelleSenzaStudio(const QString &cartella, const QStringList &sezioni)
{
    QStringList trovate;
    for (const QFileInfo &voce : QDir(cartella).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString nome = voce.fileName();
        const bool cifre = std::all_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 128 && c.isDigit(); });
        if (cifre && !sezioni.contains(nome, Qt::CaseInsensitive)
            && !QDir(voce.absoluteFilePath()).entryList({QStringLiteral("*.mdb")}, QDir::Files).isEmpty())
            trovate << nome;
    }
    return trovate;
}

// The pages of this window post their forms in UTF-8, so that a password keeps every
// character typed; the data the window makes itself is encoded the same way.
QByteArray campoForm(const QString &nome, const QString &valore)
{
    return nome.toUtf8() + '=' + valore.toUtf8().toPercentEncoding();
}

} // namespace

const QString FrmLogon::FirstPasswordKey = QStringLiteral("PasswordPrimoUtente");

QString FrmLogon::NomeStudioNonValido(const QString &nome)
{
    // The login lists firms by name: one without a name could not be told apart.
    if (nome.trimmed().isEmpty())
        return QStringLiteral("Inserire il nome dello studio.");
    if (nome.size() > LunghezzaNomeStudio)
        return QStringLiteral("Il nome dello studio non può superare %1 caratteri.").arg(LunghezzaNomeStudio);
    // A line break would start further keys or sections of the shared list.
    if (std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return QStringLiteral("Il nome dello studio non può contenere interruzioni di riga o caratteri di controllo.");
    return Windows1252::refusal(nome, QStringLiteral("Il nome dello studio contiene caratteri che il file studio.ini non può conservare"));
}

FrmLogon::FrmLogon(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogon"));
    setWindowTitle(QStringLiteral("Login"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f3a5f, stop:1 #5d87b5);"));
    Twips::setGeometry(Image1, QRectF(0, 0, 12000, 9000));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::NoFrame);
    Twips::setGeometry(Picture1, QRectF(5880, 810, 6075, 6675));
    Web = new WebBrowser(Picture1);
    Web->setObjectName(QStringLiteral("Web"));
    Twips::setGeometry(Web, QRectF(-30, -30, 6075 + 60, 6675 + 60));

    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    Twips::setGeometry(LblInfo, QRectF(480, 8160, 6000, 360));

    lblIntro = new QLabel(this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setWordWrap(true);
    lblIntro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblIntro->setStyleSheet(QStringLiteral("color: white; font-size: 12pt;"));
    Twips::setGeometry(lblIntro, QRectF(480, 1200, 4900, 4000));

    ImgOff = new QToolButton(this);
    ImgOff->setObjectName(QStringLiteral("ImgOff"));
    ImgOff->setToolTip(QStringLiteral("Chiudi il programma"));
    ImgOff->setAutoRaise(true);
    ImgOff->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Twips::setGeometry(ImgOff, QRectF(11250, 8100, 480, 480));
    ImgOff->setIconSize(ImgOff->size() * 3 / 4);

    TimerEvent = new QTimer(this);
    TimerEvent->setObjectName(QStringLiteral("TimerEvent"));
    TimerEvent->setInterval(1);

    connect(Web, &WebBrowser::BeforeNavigate2, this, &FrmLogon::Web_BeforeNavigate2, Qt::DirectConnection);
    connect(Web, &WebBrowser::DocumentComplete, this, &FrmLogon::Web_DocumentComplete);
    connect(TimerEvent, &QTimer::timeout, this, &FrmLogon::TimerEvent_Timer);
    connect(ImgOff, &QToolButton::clicked, this, &FrmLogon::ImgOff_Click);

    // The window takes the background's size.
    setFixedSize(Image1->size());
    m_paginaLogin = HTMLEditor::paginaPropria(cartellaHtml() + QStringLiteral("Login4.htm"));
    Web->Navigate2(cartellaHtml() + QStringLiteral("loginvuota.htm"));
    m_larghezzaScrollBar = Twips::scrollBarWidth();
    LblInfo->setText(QStringLiteral("Kestrova.kfs ") + Versionatore::VersioneProgramma(false, false));
}

FrmLogon::~FrmLogon()
{
    QFile::remove(m_paginaLogin);
}

// ---- firm list and pages ---------------------------------------------------------------------

bool FrmLogon::DeterminaCaso()
{
    try {
        m_caso = -1;
        m_studi = std::make_unique<Studi>();
        INIWrapper ini;
        ini.setFilename(fileStudi());
        if (!FileSystemObject::FileExists(ini.filename()))
            return true;
        const QStringList sections = ini.ReadSections();
        if (sections.isEmpty())
            return true;
        m_caso = 0;
        for (const QString &section : sections) {
            QString art = ini.ReadValue(section, QStringLiteral("Art"));
            if (art.isEmpty())
                art = QStringLiteral("501");
            if (art != QLatin1String("501"))
                continue;
            const std::shared_ptr<studio> firm = m_studi->Add(section);
            firm->Nome = ini.ReadValue(section, QStringLiteral("Nome"));
            firm->setPath(ini.ReadValue(section, QStringLiteral("Path")));
            firm->setPathRegarch(ini.ReadValue(section, QStringLiteral("PathRegarch")));
            firm->setArt(ini.ReadValue(section, QStringLiteral("Art")));
        }
        if (m_studi->Count() == 0)
            m_caso = -1;
        ini.CloseFile();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("DeterminaCaso"));
        return false;
    }
}

bool FrmLogon::Init()
{
    try {
        ErrorReporter::instance().Clear();
        if (!DeterminaCaso())
            return false;
        if (m_caso == -1)
            return PrimoStudioConsentito() && ApriPaginaCaso1(true);
        return ApriPaginaCaso4();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Init"));
        return false;
    }
}

bool FrmLogon::PrimoStudioConsentito()
{
    const QString cartella = QDir::toNativeSeparators(cartellaDatabase());
    if (!QFileInfo(cartellaDatabase()).isDir())
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("La cartella degli archivi '%1' non esiste o non è raggiungibile: verificare il collegamento "
                                     "alla cartella condivisa e riavviare il programma.")
                          .arg(cartella));
    INIWrapper ini;
    ini.setFilename(fileStudi());
    const bool elenco = FileSystemObject::FileExists(ini.filename());
    const QStringList studi = cartelleSenzaStudio(cartellaDatabase(), ini.ReadSections());
    if (!studi.isEmpty())
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Nella cartella degli archivi '%1' il file studio.ini %2, ma ci sono %3 %4.\r\n"
                                     "Perché gli studi esistenti non siano sostituiti da uno nuovo, non è stato creato alcuno "
                                     "studio e nulla è stato modificato: ripristinare il file studio.ini (ad esempio da una "
                                     "copia di sicurezza) e riavviare il programma.")
                          .arg(cartella, elenco ? QStringLiteral("non elenca alcuno studio") : QStringLiteral("manca"),
                               studi.size() == 1 ? QStringLiteral("la cartella dello studio") : QStringLiteral("le cartelle degli studi"),
                               studi.join(QStringLiteral(", "))));
    if (elenco)
        return true;
    // Nothing at all: a new installation, or a shared folder that is not connected.
    return Interaction::instance().msgBox(
               QStringLiteral("Nella cartella degli archivi '%1' non ci sono né il file studio.ini né cartelle di studi.\r\n"
                              "Se gli archivi sono su un'altra postazione, la cartella condivisa potrebbe non essere collegata: "
                              "in tal caso rispondere No, verificare il collegamento e riavviare il programma.\r\n\r\n"
                              "Creare in questa cartella il primo studio, 'Demo'?")
                   .arg(cartella),
               static_cast<int>(Interaction::YesNo) + Interaction::Question + Interaction::DefaultButton2)
           == Interaction::Yes;
}

bool FrmLogon::ApriPaginaCaso1(bool primaVolta)
{
    try {
        if (primaVolta) {
            lblIntro->setText(QStringLiteral("Questa è la prima volta che il programma viene eseguito.") + kDue
                              + QStringLiteral("E' in corso la creazione dello Studio 'Demo'."));
            INIWrapper ini;
            ini.setFilename(valore(QStringLiteral("INIConfigFile")));
            const QString password = ini.filename().isEmpty() ? QString() : ini.ReadValue(QStringLiteral("Options"), FirstPasswordKey);
            m_parametri = std::make_unique<WebParameters>();
            m_parametri->Add(campoForm(QStringLiteral("txtstudio"), QStringLiteral("Demo")) + '&'
                                 + campoForm(QStringLiteral("txtpassword1"), password),
                             WebParameters::Encoding::Utf8);
            m_comando = 2;
            TimerEvent->start();
        } else {
            lblIntro->setText(QStringLiteral("Creazione di un nuovo Studio.") + kDue
                              + QStringLiteral("Per creare uno Studio seguire le istruzioni riportate a destra."));
            Web->Navigate2(cartellaHtml() + QStringLiteral("login1.htm"));
        }
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("ApriPaginaCaso1"));
        return false;
    }
}

bool FrmLogon::ApriPaginaCaso4()
{
    try {
        if (!CreaHTMLLogin(QString()))
            return false;
        lblIntro->setText((m_studi->Count() == 1
                               ? QStringLiteral("Selezionare l'operatore ed inserire la sua password per accedere al programma.")
                               : QStringLiteral("Selezionare lo studio di lavoro e successivamente l'operatore per accedere al programma."))
                          + kDue);
        Web->Navigate2(m_paginaLogin);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("ApriPaginaCaso4"));
        return false;
    }
}

bool FrmLogon::CreaHTMLLogin(const QString &codice)
{
    try {
        const std::shared_ptr<studio> firm = codice.isEmpty() ? m_studi->Item(1) : m_studi->Item(QLatin1Char('K') + codice);
        if (!StudioSelezionato)
            StudioSelezionato = std::make_shared<studio>();
        StudioSelezionato->copiaDa(*firm);

        HTMLEditor editor;
        editor.HTMLTemplate = cartellaHtml() + QStringLiteral("_Login4.htm");
        editor.HTMLDefinitivo = m_paginaLogin;
        if (!editor.Init())
            return false;
        editor.SostituisciRepeater(QStringLiteral("nuovostudio_off"), QString());

        const Repeater shown(editor.RecuperaRepeater(QStringLiteral("studio_on_repeater")));
        const Repeater other(editor.RecuperaRepeater(QStringLiteral("studio_off_repeater")));
        QString firms;
        int i = 0;
        for (const std::shared_ptr<studio> &entry : *m_studi) {
            ++i;
            firms += QStringLiteral("\r\n");
            if (entry->Codice == StudioSelezionato->Codice)
                firms += shown.Riga({{QStringLiteral("%nomestudio%"), HTMLEditor::escaped(entry->Nome)}});
            else
                firms += other.Riga({{QStringLiteral("%nomestudio%"), HTMLEditor::escaped(entry->Nome)},
                                     {QStringLiteral("%codicestudio%"), HTMLEditor::escaped(entry->Codice)},
                                     {QStringLiteral("%nomeformstudio%"), QStringLiteral("formstudio%1").arg(i)}});
        }
        editor.SostituisciRepeater(QStringLiteral("studio_on_repeater"), firms);
        editor.SostituisciRepeater(QStringLiteral("studio_off_repeater"), QString());

        // A firm whose users cannot be read is shown as not available, with the reason;
        // the others stay within reach.
        QString motivo;
        const bool disponibile = LeggiElencoOperatori(StudioSelezionato->Path(), StudioSelezionato->PathForzato, &motivo);
        const Repeater nonDisponibile(editor.RecuperaRepeater(QStringLiteral("studio_nondisponibile")));
        editor.SostituisciRepeater(QStringLiteral("studio_nondisponibile"),
                                   disponibile ? QString()
                                               : nonDisponibile.Riga({{QStringLiteral("%codicestudio%"), HTMLEditor::escaped(StudioSelezionato->Codice)},
                                                                      {QStringLiteral("%motivo%"), HTMLEditor::escaped(motivo)}}));

        const Repeater passwordRow(editor.RecuperaRepeater(QStringLiteral("rigapassword_repeater")));
        const Repeater userEntry(editor.RecuperaRepeater(QStringLiteral("professionista_repeater")));
        QString rows, users;
        for (int n = 1; n <= m_operatori->Count(); ++n) {
            const std::shared_ptr<Operatore> user = m_operatori->Item(n);
            const QString rowName = QStringLiteral("rigapassword%1").arg(n);
            rows += QStringLiteral("\r\n") + passwordRow.Riga({{QStringLiteral("%nomerigapassword%"), rowName}});
            users += QStringLiteral("\r\n")
                     + userEntry.Riga({
                         {QStringLiteral("%clickoperatore%"),
                          senzaPassword(user->Password) ? QStringLiteral("javascript:document.%nomeform%.submit();")
                                                        : QStringLiteral("sceglioperatore('%nomeform%')")},
                         {QStringLiteral("%nomeprofessionista%"), HTMLEditor::escaped(user->descrizione)},
                         {QStringLiteral("%nomerigapassword%"), rowName},
                         {QStringLiteral("%codicestudio%"), HTMLEditor::escaped(StudioSelezionato->Codice)},
                         {QStringLiteral("%codiceoperatore%"), HTMLEditor::escaped(user->descrizione)},
                         {QStringLiteral("%nomeform%"), QStringLiteral("form%1").arg(n)},
                         {QStringLiteral("%campopasswordoperatore%"), QStringLiteral("passwordoperatore%1").arg(n)},
                         {QStringLiteral("%numerooperatore%"), QString::number(n - 1)},
                     });
        }
        editor.SostituisciRepeater(QStringLiteral("rigapassword_repeater"), rows);
        editor.SostituisciRepeater(QStringLiteral("professionista_repeater"), users);
        editor.SingoloReplace(QStringLiteral("%numerostudi%"), m_studi->Count());
        editor.SingoloReplace(QStringLiteral("%numerooperatori%"), m_operatori->Count());
        return editor.CreaDefinitivo();
    } catch (const KvError &error) {
        report(error, QStringLiteral("CreaHTMLLogin"));
        return false;
    }
}

bool FrmLogon::LeggiElencoOperatori(const QString &path, bool forzato, QString *motivo)
{
    const QString file = FileSystemObject::native(forzato ? path : cartellaDatabase() + path);
    try {
        m_operatori = std::make_unique<Operatori>();
        AdoConnection connection;
        try {
            connection.Open(kJet + file);
        } catch (const KvError &error) {
            if (error.number() == ErrorNumbers::FileNotFound)
                throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Il database '%1' non esiste.").arg(file));
            throw;
        }
        auto tabella = connection.Execute(
            QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND lower(name) = 'tabellaoperatori'"));
        if (tabella->field(0).value().toInt() == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il database '%1' non contiene l'elenco degli operatori: non è "
                                                                    "un database dello studio o non è completo.")
                                                         .arg(file));
        tabella->Close();
        auto rows = connection.Execute(QStringLiteral("Select * From TabellaOperatori Order By Descrizione"));
        for (; rows && !rows->eof(); rows->MoveNext()) {
            const QString name = rows->value(QStringLiteral("Descrizione")).toString();
            // Names that differ only in case are both kept, the later one reached by position.
            m_operatori->Add(rows->value(QStringLiteral("Password")).toString(), name,
                             m_operatori->Exists(name) ? QString() : name);
        }
        if (rows)
            rows->Close();
        connection.Close();
        return true;
    } catch (const KvError &error) {
        m_operatori = std::make_unique<Operatori>();
        if (motivo)
            *motivo = error.description();
        else
            report(error, QStringLiteral("LeggiElencoOperatori"));
        return false;
    }
}

// ---- page commands ---------------------------------------------------------------------------

QString FrmLogon::campo(const QString &nome) const
{
    const std::shared_ptr<WebParameter> parameter = m_parametri ? m_parametri->Item(nome) : nullptr;
    if (!parameter)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La pagina non ha inviato il campo '%1'.").arg(nome));
    return parameter->Value;
}

int FrmLogon::numeroAnnulla() const
{
    bool ok = false;
    const double value = campo(QStringLiteral("annulla")).trimmed().toDouble(&ok);
    if (!ok)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: il campo 'annulla' non è un numero."));
    return value == 1 ? 1 : 0;
}

void FrmLogon::Web_BeforeNavigate2(const QString &url, const QByteArray &postData, bool &cancel)
{
    const qsizetype first = url.indexOf(QLatin1Char('#'));
    const qsizetype second = first < 0 ? -1 : url.indexOf(QLatin1Char('#'), first + 1);
    if (second < 0)
        return;
    cancel = true;
    try {
        const QString comando = url.mid(first + 1, second - first - 1).toUpper();
        m_parametri = std::make_unique<WebParameters>();
        m_parametri->Add(postData, WebParameters::Encoding::Utf8);
        if (comando == QLatin1String("NUOVOSTUDIO"))
            m_comando = numeroAnnulla() == 1 ? 1 : 2;
        else if (comando == QLatin1String("OPERATORESELEZIONATO"))
            m_comando = 3;
        else if (comando == QLatin1String("STUDIOSELEZIONATO"))
            m_comando = 4;
        else if (comando == QLatin1String("COMMANDBUTTON"))
            m_comando = numeroAnnulla() == 1 ? 1 : 5;
        else
            m_comando = 0;
        TimerEvent->start();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Web_BeforeNavigate2"));
        ErrorReporter::instance().ShowErrors();
    }
}

void FrmLogon::TimerEvent_Timer()
{
    TimerEvent->stop();
    Annullato = false;
    try {
        switch (m_comando) {
        case 1:
            Annullato = true;
            hide();
            break;
        case 2:
            // A name the firm list cannot keep is refused on its page, which stays as typed.
            if (const QString errore = NomeStudioNonValido(campo(QStringLiteral("txtstudio"))); !errore.isEmpty()) {
                Interaction::instance().msgBox(errore, Interaction::Exclamation);
                break;
            }
            ApriPaginaAttesa();
            if (CreaStudio())
                hide();
            else
                terminaConErrore();
            break;
        case 3: {
            // A click on the user's name tries no password; a user who has one is asked for it.
            const std::shared_ptr<WebParameter> scelta = m_parametri->Item(QStringLiteral("sceltaoperatore"));
            if (VerificaLogin())
                hide();
            else if (scelta && scelta->Value == QLatin1String("1"))
                MostraPassword(campo(QStringLiteral("codiceoperatore")));
            else {
                Interaction::instance().msgBox(QStringLiteral("La password inserita non è valida."), Interaction::Exclamation);
                // Typed again from the start, in the same box.
                MostraPassword(campo(QStringLiteral("codiceoperatore")), true);
            }
            break;
        }
        case 4:
            if (CreaHTMLLogin(campo(QStringLiteral("codicestudio"))))
                Web->Refresh();
            else
                terminaConErrore();
            break;
        case 5:
            if (!ApriPaginaCaso1(false))
                terminaConErrore();
            break;
        default:
            break;
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("TimerEvent_Timer"));
        terminaConErrore();
    }
}

void FrmLogon::terminaConErrore()
{
    Interaction::instance().setMousePointer(Interaction::DefaultPointer);
    Interaction::instance().doEvents();
    VerificatiErrori = true;
    hide();
}

bool FrmLogon::VerificaLogin()
{
    try {
        const QString name = campo(QStringLiteral("codiceoperatore"));
        QString password = campo(QStringLiteral("passwordoperatore"));
        if (password.isEmpty())
            password = QStringLiteral(" ");
        for (const std::shared_ptr<Operatore> &user : *m_operatori) {
            if (user->descrizione != name || !PasswordHash::verify(user->Password, password))
                continue;
            if (!OperatoreSelezionato)
                OperatoreSelezionato = std::make_shared<Operatore>();
            OperatoreSelezionato->descrizione = user->descrizione;
            OperatoreSelezionato->Password = user->Password;
            return true;
        }
        return false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("VerificaLogin"));
        return false;
    }
}

void FrmLogon::MostraPassword(const QString &operatore, bool svuota)
{
    for (int n = 1; n <= m_operatori->Count(); ++n)
        if (m_operatori->Item(n)->descrizione == operatore) {
            const QString vuota = svuota ? QStringLiteral("document.getElementById('passwordoperatore%1').value = '';").arg(n) : QString();
            Web->page()->runJavaScript(vuota + QStringLiteral("mostrapassword('rigapassword%1','passwordoperatore%1');").arg(n));
            return;
        }
}

void FrmLogon::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The main window is not shown yet: the login stands in the middle of the screen.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void FrmLogon::ApriPaginaAttesa()
{
    try {
        m_paginaAttesa = false;
        Web->Navigate2(cartellaHtml() + QStringLiteral("LoginWait.htm"));
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        const QMetaObject::Connection loaded = connect(Web, &WebBrowser::DocumentComplete, &loop, [&] {
            if (m_paginaAttesa)
                loop.quit();
        });
        limit.start(attesaMassima);
        loop.exec();
        disconnect(loaded);
        if (!m_paginaAttesa)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("La pagina di attesa non è stata caricata entro %1 secondi.").arg(attesaMassima / 1000.0));
    } catch (const KvError &error) {
        report(error, QStringLiteral("ApriPaginaAttesa"));
    }
}

void FrmLogon::Web_DocumentComplete(const QString &url)
{
    // The browser stands out of its frame by its border and its vertical scroll bar.
    const QRectF frame = Twips::geometry(Picture1);
    Twips::setGeometry(Web, QRectF(-30, -30, frame.width() + m_larghezzaScrollBar + 60, frame.height() + 60));
    m_paginaAttesa = url.contains(QLatin1String("LoginWait.htm"), Qt::CaseInsensitive);
}

void FrmLogon::ImgOff_Click()
{
    try {
        if (Interaction::instance().msgBox(QStringLiteral("Si desidera uscire?"), static_cast<int>(Interaction::YesNo) + Interaction::Question)
            == Interaction::No)
            return;
        Annullato = true;
        hide();
    } catch (const KvError &error) {
        report(error, QStringLiteral("ImgOff_Click"));
    }
}

void FrmLogon::reject()
{
    ImgOff_Click();
}

// ---- firm creation ---------------------------------------------------------------------------

bool FrmLogon::CreaStudio()
{
    QString codice, cartella;
    try {
        const QString nome = campo(QStringLiteral("txtstudio"));
        QString password = campo(QStringLiteral("txtpassword1"));
        if (password.isEmpty()) {
            password = QStringLiteral(" ");
            m_parametri->Item(QStringLiteral("txtpassword1"))->Value = password;
        }
        creaStudioCompleto(nome, password, codice, cartella);
        m_marca.reset();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("CreaStudio"));
        // Half a firm would block the next code or log into a firm without users. The
        // section is written last: a failure comes before it.
        if (!cartella.isEmpty() && !QDir(cartella).removeRecursively())
            report(KvError(ErrorNumbers::UserMessage,
                           QStringLiteral("Impossibile eliminare la cartella '%1' dello studio non creato.").arg(cartella)),
                   QStringLiteral("CreaStudio"));
        // A folder that stays keeps its mark, for the next start to remove it.
        if (m_marca && !cartella.isEmpty() && QFileInfo::exists(cartella))
            m_marca->lascia();
        m_marca.reset();
        return false;
    }
}

void FrmLogon::creaStudioCompleto(const QString &nome, const QString &password, QString &codice, QString &cartella)
{
    if (const QString errore = NomeStudioNonValido(nome); !errore.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, errore);
    const QString database = cartellaDatabase();
    if (database.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La cartella degli archivi non è stata indicata."));
    const QString dizionario = kJet + valore(QStringLiteral("FullPathDictionary"));

    riservaCodice(database, codice, cartella);
    const QString separatore = QDir::separator();
    const QString mainFile = cartella + separatore + codice + QStringLiteral(".mdb");
    const QString regarchFile = cartella + separatore + QStringLiteral("Regarch") + codice + QStringLiteral(".mdb");

    creaDatabase(cartella, codice, QStringLiteral("Kestrova"));
    if (!ModuloMain::ExecCreateQuery(QStringLiteral("Kestrova"), dizionario, kJet + cartella + separatore + codice + QStringLiteral(".MDB")))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Le viste del database 'Kestrova' non sono state create."));
    creaDatabase(cartella, QStringLiteral("Regarch") + codice, QStringLiteral("Regarch"));
    if (!ModuloMain::ExecCreateQuery(QStringLiteral("Regarch"), dizionario,
                                     kJet + cartella + separatore + QStringLiteral("Regarch") + codice + QStringLiteral(".MDB")))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Le viste del database 'Regarch' non sono state create."));

    SecurityDAT security;
    security.PathCurrentDB = cartella + separatore;
    if (!security.CreateNewDAT(mainFile, regarchFile))
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Il file SECURITY.DAT dello studio non è stato creato."));

    AdoConnection connection;
    connection.Open(kJet + mainFile);
    Command insert;
    insert.setActiveConnection(connection);
    insert.setCommandText(QStringLiteral("Insert Into TabellaOperatori (Descrizione, Password) Values (?, ?)"));
    insert.parameters().Append(Command::CreateParameter(QStringLiteral("Descrizione"), 200, kPrimoUtente));
    const QString hash = PasswordHash::hash(password);
    insert.parameters().Append(Command::CreateParameter(QStringLiteral("Password"), 200, hash));
    int inserted = 0;
    insert.Execute(&inserted);
    connection.Close();
    if (inserted != 1)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("L'utente \"Professionista\" dello studio non è stato creato."));

    // The section comes last: the firm list names complete firms only.
    const QString path = codice + separatore + codice + QStringLiteral(".mdb");
    const QString pathRegarch = codice + separatore + QStringLiteral("Regarch") + codice + QStringLiteral(".mdb");
    if (m_riempi)
        m_riempi(mainFile);
    // The whole section in one replacement of the list, under its lock.
    if (!ProfileFile::writeValues(fileStudi(), {{codice, QStringLiteral("Nome"), nome},
                                                {codice, QStringLiteral("Path"), path},
                                                {codice, QStringLiteral("PathRegarch"), pathRegarch},
                                                {codice, QStringLiteral("Art"), QStringLiteral("501")}}))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile scrivere lo studio %1 nel file '%2'.").arg(codice, fileStudi()));

    if (!StudioSelezionato)
        StudioSelezionato = std::make_shared<studio>();
    StudioSelezionato->Codice = codice;
    StudioSelezionato->Nome = nome;
    StudioSelezionato->setPath(path);
    StudioSelezionato->PathForzato = false;
    StudioSelezionato->setPathRegarch(pathRegarch);
    StudioSelezionato->PathRegarchForzato = false;
    StudioSelezionato->setArt(QStringLiteral("501"));
    if (!OperatoreSelezionato)
        OperatoreSelezionato = std::make_shared<Operatore>();
    OperatoreSelezionato->descrizione = kPrimoUtente;
    OperatoreSelezionato->Password = hash;
}

void FrmLogon::riservaCodice(const QString &database, QString &codice, QString &cartella)
{
    // The next code after every section, whatever its edition. The code's creation mark,
    // then the folder made exclusively, reserve it: another workstation creating a firm
    // takes the following one, and a start finds and removes what a creation that died left.
    qint64 numero = 0;
    INIWrapper ini;
    ini.setFilename(fileStudi());
    for (const QString &section : ini.ReadSections())
        numero = std::max(numero, numeroIniziale(section));
    const QString operazione = m_riempi ? QStringLiteral("duplicazione") : QStringLiteral("creazione");
    QStringList detti;
    for (;;) {
        ++numero;
        const QString candidato = formatoCodice(numero);
        auto marca = std::make_unique<MarcaCreazione>();
        if (!marca->prendi(database, candidato, operazione, &detti)) {
            if (marca->occupata())
                continue;
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile scrivere il segno di creazione dello studio %1 "
                                                                    "nella cartella degli archivi '%2'.").arg(candidato, database));
        }
        const QString percorso = database + candidato;
        std::error_code failure;
        if (std::filesystem::create_directory(QFile::encodeName(percorso).toStdString(), failure)) {
            codice = candidato;
            cartella = percorso;
            m_marca = std::move(marca);
            if (!m_marca->cartellaCreata())
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile scrivere il segno di creazione dello studio %1 "
                                                                        "nella cartella degli archivi '%2'.").arg(codice, database));
            break;
        }
        marca->rilascia();
        if (failure)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile creare la cartella '%1': %2")
                                                         .arg(percorso, SystemErrorText::italiano(QString::fromStdString(failure.message()))));
    }
    if (!detti.isEmpty())
        Interaction::instance().msgBox(detti.join(QStringLiteral("\r\n\r\n")), Interaction::Exclamation);
}

void FrmLogon::creaDatabase(const QString &cartella, const QString &nome, const QString &logico)
{
    DatabaseDefinition definition;
    definition.name = nome;
    definition.kind = 1;
    definition.path = cartella;
    DatabaseCreator creator;
    creator.setDictionaryPath(CommonApplication::instance().environment().dictionaryPath());
    if (creator.CreateDatabase(definition, cartella, logico, nullptr, true, 5, true)) {
        creator.Close();
        return;
    }
    const QString log = creator.logFile() + QStringLiteral(".TXT");
    QFile::remove(log);
    QFile::copy(creator.logFile(), log);
    throw KvError(ErrorNumbers::UserMessage,
                  QStringLiteral("Si è verificato un errore durante la creazione del database '%1'. (Click <a href=\"%2\" target='_blank'>qui</a>)  ")
                      .arg(logico, HTMLEditor::escaped(log)));
}

QString FrmLogon::CreaStudioDaConsole(const QString &nome, const QString &pwd,
                                      const std::function<void(const QString &mainFile)> &riempi)
{
    m_riempi = riempi;
    const auto fine = qScopeGuard([this] { m_riempi = {}; });
    try {
        m_parametri = std::make_unique<WebParameters>();
        m_parametri->Add(campoForm(QStringLiteral("txtStudio"), nome) + '&' + campoForm(QStringLiteral("txtPassword1"), pwd) + '&'
                             + campoForm(QStringLiteral("txtPassword2"), pwd) + "&annulla=0",
                         WebParameters::Encoding::Utf8);
        if (!CreaStudio())
            return QString();
        // The code this creation reserved, not the highest one another workstation may have added since.
        return StudioSelezionato->Codice;
    } catch (const KvError &error) {
        report(error, QStringLiteral("CreaStudioDaConsole"));
        return QString();
    }
}

std::shared_ptr<Operatore> FrmLogon::PrimoOperatore()
{
    try {
        // The firm's resolved database, forced paths included; else its usual place.
        QString path = valore(QStringLiteral("PathDBStudioMdb"));
        if (path.trimmed().isEmpty()) {
            const QString codice = valore(QStringLiteral("CodiceStudio"));
            path = cartellaDatabase() + codice + QDir::separator() + codice + QStringLiteral(".mdb");
        }
        if (!LeggiElencoOperatori(path, true))
            return nullptr;
        if (m_operatori->Count() == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Lo studio non ha operatori."));
        return m_operatori->Item(1);
    } catch (const KvError &error) {
        report(error, QStringLiteral("PrimoOperatore"));
        return nullptr;
    }
}
