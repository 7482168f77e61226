#include "main/users/Operatori_F.h"
#include "main/controls/FormTitle.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/QXTextBox.h"
#include "main/users/Operatori_C.h"
#include "main/users/frmRichiestaPassword.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/Validator.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kEsiste = QStringLiteral("La descrizione inserita esiste già negli archivi!");

} // namespace

Operatori_F::Operatori_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Operatori_F"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 4800));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;

    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, QRectF(200, 750, 10700, 3900));
    shSep1 = new Shape(Frame4);
    shSep1->setObjectName(QStringLiteral("shSep1"));
    Twips::setGeometry(shSep1, QRectF(0, 120, 10700, 45));
    shcap1 = makeLabel(Frame4, "shcap1", QStringLiteral(" Dati Generali "), QRectF(100, 40, 1500, 225));
    IDOperatore_L = makeLabel(Frame4, "IDOperatore_L", QStringLiteral("ID Operatore"), QRectF(300, 420, 1500, 225));
    IDOperatore_T = makeTextBox(Frame4, "IDOperatore_T", 0, 16, QRectF(300, 660, 1500, 285));
    IDOperatore_T->setEnabled(false);
    Descrizione_L = makeLabel(Frame4, "Descrizione_L", QStringLiteral("Descrizione"), QRectF(2000, 420, 6000, 225));
    Descrizione_T = makeTextBox(Frame4, "Descrizione_T", 1, 250, QRectF(2000, 660, 6000, 285));
    // The name goes to the login page, a Windows-1252 file.
    Descrizione_T->setWindows1252(true);
    lblPasswordCorrente = makeLabel(Frame4, "lblPasswordCorrente", QStringLiteral("Password"), QRectF(300, 1140, 2500, 225));
    txtPassword = new QLineEdit(Frame4);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(20);
    Twips::setGeometry(txtPassword, QRectF(300, 1380, 2500, 285));
    Shape1 = new Shape(Frame4);
    Shape1->setObjectName(QStringLiteral("Shape"));
    Shape1->setFillColor(0xC0FFFF);
    Twips::setGeometry(Shape1, QRectF(300, 1900, 7700, 600));
    Label4 = makeLabel(Frame4, "Label4",
                   QStringLiteral("Per variare la password corrente dell'operatore è necessario adoperare l'apposito pulsante."),
                   QRectF(400, 2000, 7500, 400));
    Label4->setWordWrap(true);
    cmdPassword = new QPushButton(QStringLiteral("Variazione Password"), Frame4);
    cmdPassword->setObjectName(QStringLiteral("cmdPassword"));
    cmdPassword->setEnabled(false);
    Twips::setGeometry(cmdPassword, QRectF(3000, 1350, 2200, 345));
    connect(cmdPassword, &QPushButton::clicked, this, &Operatori_F::cmdPassword_Click);

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    connect(Descrizione_T, &QXTextBox::GotFocus, this, [this] { m_modifiche.sbMemorizzaValore(Descrizione_T->text()); });
    connect(Descrizione_T, &QXTextBox::LostFocus, this, [this] { m_modifiche.sbVerificaModifica(Descrizione_T->text()); });
    txtPassword->installEventFilter(this);

    try {
        ErrorReporter::instance().Clear();
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, shSep1, shcap1);
        m_modifiche.sbAzzeraModifiche();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("form_load"));
    }
}

Operatori_F::~Operatori_F() = default;

void Operatori_F::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Operatori_F.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

void Operatori_F::reportAndShow(const KvError &error, const QString &procedure) const
{
    report(error, procedure, false);
    ErrorReporter::instance().ShowErrors();
}

bool Operatori_F::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword) {
        if (event->type() == QEvent::FocusIn) {
            m_modifiche.sbMemorizzaValore(txtPassword->text());
            ModuloMain::sbFillColor(txtPassword, true);
            ModuloMain::sbSelectionControl(txtPassword);
        } else if (event->type() == QEvent::FocusOut) {
            m_modifiche.sbVerificaModifica(txtPassword->text());
            ModuloMain::sbFillColor(txtPassword, false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Operatori_F::idOperatore() const
{
    const DataField *field = m_base ? m_base->fields()->find(QStringLiteral("idOperatore")) : nullptr;
    return field ? field->value().toString() : QString();
}

void Operatori_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        m_hashMemorizzato.clear();
        m_descrizioneLetta.clear();
        m_passwordVariata = false;
        ModuloMain::sDelimitatoreTesto =
            CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
        if (m_base)
            LblHeaders->setText(m_base->caption());
        sbCreateValidators();
        sbInitializeDM();
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, shSep1, shcap1);
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("IFormDataEntry_Init"));
    }
}

void Operatori_F::sbCreateValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl::fromObject(Descrizione_T),
                                                                 QStringLiteral("Descrizione"), this, QString(), 0, QString()));
        m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl::fromObject(txtPassword),
                                                                 QStringLiteral("Password"), this, QString(), 0, QString()));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"), true);
    }
}

void Operatori_F::sbInitializeDM()
{
    try {
        m_record = std::make_unique<TableRecord>();
        m_record->setTableName(QStringLiteral("TabellaOperatori"));
        m_record->fields().item(QStringLiteral("Descrizione")).setControl(BoundControl::fromObject(Descrizione_T));
        // "Password" stays unbound: the column holds a hash that no control may show.
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"), true);
    }
}

bool Operatori_F::Read()
{
    try {
        ErrorReporter::instance().Clear();
        if (m_controls)
            m_controls->Reset();
        const bool letto = fnLoadData();
        m_modifiche.vValoreIniziale = txtPassword->text().trimmed().toUpper();
        txtPassword->setReadOnly(true);
        cmdPassword->setEnabled(true);
        m_modifiche.bDatiModificati = false;
        return letto;
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("IFormDataEntry_Read"));
        return false;
    }
}

bool Operatori_F::fnLoadData()
{
    try {
        m_record->fields().item(QStringLiteral("IDOperatore")).setValue(idOperatore().toLongLong());
        if (!m_record->Read(true))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'operatore selezionato non esiste più."));
        IDOperatore_T->setText(m_record->fields().item(QStringLiteral("IDOperatore")).value().toString());
        m_hashMemorizzato = m_record->fields().item(QStringLiteral("Password")).value().toString();
        m_descrizioneLetta = m_record->fields().item(QStringLiteral("Descrizione")).value().toString();
        // An existing user keeps its password unless one is given through the dialog.
        m_controls->validator(QStringLiteral("Password")).setActive(false);
        m_modifiche.bDatiModificati = false;
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnLoadData"), true);
        return false;
    }
}

bool Operatori_F::Save()
{
    TransactionManager &transactions = CommonApplication::instance().databaseManager().mainTransactions();
    bool scritto = false;
    try {
        ErrorReporter::instance().Clear();
        if (!Operatori_C::operatoreAttualePrincipale())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Solo l'utente ") + Operatori_C::Principale
                                                         + QStringLiteral(" può gestire gli operatori."));
        // The dialog empties the error list, so it comes before the checks that fill it.
        if (!txtPassword->text().trimmed().isEmpty() && m_hashMemorizzato.isEmpty() && !m_passwordVariata)
            sbConfermaPassword();
        m_controls->Validate(true);
        fnValidazioneDati();
        if (ErrorReporter::instance().errorCount() > 0)
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("I dati dell'operatore non sono stati salvati."));
        const bool nuovo = m_hashMemorizzato.isEmpty() && m_descrizioneLetta.isEmpty();
        if (nuovo || m_passwordVariata)
            m_record->fields().item(QStringLiteral("Password")).setValue(PasswordHash::hash(txtPassword->text()));
        transactions.BeginTrans();
        // Asked again now that no other workstation can save the same name.
        if (descrizioneEsistente())
            throw KvError(ErrorNumbers::GenericMessage, kEsiste);
        scritto = true;
        if (!m_record->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("I dati dell'operatore non sono stati salvati."));
        transactions.CommitTrans();
        sbClearFields();
        m_modifiche.sbAzzeraModifiche();
        return true;
    } catch (const KvError &error) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        if (scritto)
            m_record->UndoSave();
        report(error, QStringLiteral("IFormDataEntry_Save"), true);
        return false;
    }
}

bool Operatori_F::fnValidazioneDati()
{
    try {
        const QString nome = Descrizione_T->text();
        // The principal keeps its name; no other user may take it.
        if (Operatori_C::principale(m_descrizioneLetta) && nome != m_descrizioneLetta)
            throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Non è possibile modificare il nome dell'utente ")
                                                            + Operatori_C::Principale);
        if (!Operatori_C::principale(m_descrizioneLetta) && Operatori_C::principale(nome))
            throw KvError(ErrorNumbers::GenericMessage, kEsiste);
        if (descrizioneEsistente())
            throw KvError(ErrorNumbers::GenericMessage, kEsiste);
        // The name is written into the login page, whose code page holds only so many characters.
        if (const QString rifiuto = Windows1252::refusal(
                nome, QStringLiteral("Il nome dell'operatore contiene caratteri che la pagina di accesso non può mostrare"));
            !rifiuto.isEmpty())
            throw KvError(ErrorNumbers::GenericMessage, rifiuto);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnValidazioneDati"), false);
        return false;
    }
}

void Operatori_F::sbConfermaPassword()
{
    frmRichiestaPassword dialog(this);
    dialog.PasswordCorrente = txtPassword->text();
    dialog.Modifica = false;
    dialog.Init();
    dialog.exec();
    if (dialog.Conferma)
        txtPassword->setText(dialog.PasswordCorrente);
}

bool Operatori_F::descrizioneEsistente()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        QString sql = QStringLiteral("SELECT IDOperatore FROM %1 WHERE lower(Descrizione) = lower(?)")
                          .arg(manager.TableName(QStringLiteral("tabellaoperatori"), -1, 0));
        QList<KvValue> values{Descrizione_T->text()};
        if (m_base && m_base->mode() == FormBase::Existing) {
            sql += QStringLiteral(" AND IDOperatore <> ?");
            values << idOperatore().toLongLong();
        }
        auto rows = BoundStatement::open(manager.regarchConnection(), sql, values);
        return !rows->eof();
    } catch (const KvError &error) {
        report(error, QStringLiteral("descrizioneEsistente"), true);
        return false;
    }
}

void Operatori_F::sbClearFields()
{
    try {
        m_modifiche.vValoreIniziale.clear();
        m_modifiche.bDatiModificati = false;
        ErrorReporter::instance().Clear();
        m_record->AddNew(false);
        // The form goes on with a new user.
        txtPassword->clear();
        txtPassword->setReadOnly(false);
        cmdPassword->setEnabled(false);
        m_hashMemorizzato.clear();
        m_descrizioneLetta.clear();
        m_passwordVariata = false;
        m_controls->Reset();
        m_controls->validator(QStringLiteral("Password")).setActive(true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbClearFields"), true);
    }
}

void Operatori_F::cmdPassword_Click()
{
    try {
        ErrorReporter::instance().Clear();
        frmRichiestaPassword dialog(this);
        dialog.PasswordCorrente = m_hashMemorizzato;
        dialog.Modifica = true;
        dialog.Init();
        dialog.exec();
        if (dialog.Conferma) {
            txtPassword->setText(dialog.PasswordCorrente);
            m_passwordVariata = true;
            m_modifiche.bDatiModificati = true;
        }
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("cmdPassword_Click"));
    }
}

bool Operatori_F::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"));
        return false;
    }
}

void Operatori_F::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *Operatori_F::resizer()
{
    return ActiveResize1;
}
