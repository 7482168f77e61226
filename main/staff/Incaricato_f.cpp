#include "main/staff/Incaricato_f.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/common/TaxCode.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/staff/Personale.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/common/Validator.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QLabel>

Incaricato_f::Incaricato_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Incaricato_f"));
    setWindowTitle(QStringLiteral("Incaricato del trattamento dei dati"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 4200));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;
    LblHeaders->setText(QStringLiteral("%1"));

    CodiceFiscale_L = Personale::label(this, "CodiceFiscale_L", QStringLiteral("Codice Fiscale"), QRectF(400, 800, 3000, 225));
    QXCodiceFiscale = Personale::textBox(this, "QXCodiceFiscale", 1, 16, QRectF(400, 1040, 3000, 285));
    Nome_L = Personale::label(this, "Nome_L", QStringLiteral("Nome"), QRectF(400, 1420, 5000, 225));
    Nome_T = Personale::textBox(this, "Nome_T", 1, 100, QRectF(400, 1660, 5000, 285));
    Cognome_L = Personale::label(this, "Cognome_L", QStringLiteral("Cognome"), QRectF(5600, 1420, 5000, 225));
    Cognome_T = Personale::textBox(this, "Cognome_T", 1, 100, QRectF(5600, 1660, 5000, 285));
    Locazione_L = Personale::label(this, "Locazione_L", QStringLiteral("Sede di lavoro"), QRectF(400, 2040, 10200, 225));
    Locazione_T = Personale::textBox(this, "Locazione_T", 1, 150, QRectF(400, 2280, 10200, 285));
    Ruolo_L = Personale::label(this, "Ruolo_L", QStringLiteral("Descrizione incarico"), QRectF(400, 2660, 10200, 225));
    Ruolo_T = Personale::textBox(this, "Ruolo_T", 1, 50, QRectF(400, 2900, 10200, 285));
    Addetto_B = new CheckBox(QStringLiteral("Addetto all'invio di segnalazioni sospette"), this);
    Addetto_B->setObjectName(QStringLiteral("Addetto_B"));
    Twips::setGeometry(Addetto_B, QRectF(400, 3350, 6000, 285));

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    for (QXTextBox *box : {QXCodiceFiscale, Nome_T, Cognome_T, Locazione_T, Ruolo_T}) {
        connect(box, &QXTextBox::GotFocus, this, [this, box] { m_modifiche.sbMemorizzaValore(box->text()); });
        connect(box, &QXTextBox::LostFocus, this, [this, box] { m_modifiche.sbVerificaModifica(box->text()); });
    }

    try {
        ErrorReporter::instance().Clear();
        m_modifiche.sbAzzeraModifiche();
        Utility::LayoutFormDataEntry(this);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

Incaricato_f::~Incaricato_f() = default;

void Incaricato_f::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Incaricato_f.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

short Incaricato_f::ControlloCodiceFiscale(const QString &text)
{
    return ModuloCommon::fnVerificaCodiceFiscale(text);
}

void Incaricato_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
        m_idLetto = 0;
        // Opened by name, without a caption, it shows its own title.
        LblHeaders->setText(m_base && !m_base->caption().isEmpty() ? m_base->caption() : windowTitle());
        ModuloMain::sDelimitatoreTesto =
            CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
        createValidators();
        initializeDM();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"), true);
    }
}

void Incaricato_f::createValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        const struct
        {
            QXTextBox *box;
            QLabel *label;
        } rows[] = {{QXCodiceFiscale, CodiceFiscale_L}, {Nome_T, Nome_L}, {Cognome_T, Cognome_L}, {Locazione_T, Locazione_L}, {Ruolo_T, Ruolo_L}};
        for (const auto &row : rows)
            m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(
                BoundControl(row.box), row.label->text(), this,
                row.box == QXCodiceFiscale ? ModuloMain::fnScriptCodiceFiscale() : QString(), 0, QString()));
    } catch (const KvError &error) {
        report(error, QStringLiteral("createValidators"), true);
    }
}

void Incaricato_f::initializeDM()
{
    try {
        m_record = std::make_unique<TableRecord>();
        m_record->setTableName(QStringLiteral("incaricato"));
        const struct
        {
            const char *field;
            QObject *control;
        } bindings[] = {{"codicefiscale", QXCodiceFiscale}, {"nome", Nome_T},    {"cognome", Cognome_T},
                        {"sede", Locazione_T},          {"ruolo", Ruolo_T}, {"addettosos", Addetto_B}};
        for (const auto &binding : bindings)
            m_record->fields().item(QString::fromLatin1(binding.field)).setControl(BoundControl::fromObject(binding.control));
    } catch (const KvError &error) {
        report(error, QStringLiteral("initializeDM"), true);
    }
}

bool Incaricato_f::Read()
{
    try {
        ErrorReporter::instance().Clear();
        m_controls->Reset();
        const qint64 id = m_base->fields()->item(QStringLiteral("idincaricato")).value().toLongLong();
        m_record->fields().item(QStringLiteral("idincaricato")).setValue(id);
        if (!m_record->Read(true))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'incaricato selezionato non esiste più."));
        m_idLetto = id;
        m_modifiche.bDatiModificati = false;
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"), true);
        return false;
    }
}

bool Incaricato_f::Save()
{
    ErrorReporter &errors = ErrorReporter::instance();
    TransactionManager &transactions = CommonApplication::instance().databaseManager().mainTransactions();
    bool scritto = false;
    try {
        errors.Clear();
        if (!m_controls->Validate(false))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        errors.setQuiet(false);
        // A namesake the operator accepts is one already there when asked.
        const bool accettato = soggettoPresente();
        const bool validi = validazioneDati();
        const int risposta = validi ? 1 : errors.Answer();
        errors.setQuiet(true);
        errors.Clear();
        if (risposta != 1)
            throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente."));
        transactions.BeginTrans();
        // Asked again now that no other workstation can save the same tax code.
        if (!accettato && verificaSoggettoPresente())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        scritto = true;
        if (!m_record->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        transactions.CommitTrans();
        sbClearFields();
        m_modifiche.sbAzzeraModifiche();
        return true;
    } catch (const KvError &error) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        if (scritto)
            m_record->UndoSave();
        report(error, QStringLiteral("IFormDataEntry_Save"), false);
        errors.setQuiet(true);
        errors.ShowSaveErrors();
        return false;
    }
}

// Both checks run, so that the operator sees every warning at once.
bool Incaricato_f::validazioneDati()
{
    const bool presente = verificaSoggettoPresente();
    const bool corretto = verificaCodiceFiscale();
    return !presente && corretto;
}

// A failing query is no answer: the save stops and shows the failure.
bool Incaricato_f::verificaSoggettoPresente()
{
    const bool presente = soggettoPresente();
    if (presente)
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("In archivio è già presente un incaricato con lo stesso codice fiscale."),
                                         Utility::ProgramName() + QStringLiteral(".Incaricato_f.verificaSoggettoPresente"),
                                         ErrorEntry::Failure, false, 0);
    return presente;
}

bool Incaricato_f::soggettoPresente() const
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    QString sql = QStringLiteral("SELECT codicefiscale FROM %1 WHERE codicefiscale = ?")
                      .arg(manager.TableName(QStringLiteral("incaricato"), -1, 0));
    QList<KvValue> values{KvValue(QXCodiceFiscale->text().trimmed())};
    if (m_idLetto != 0) {
        sql += QStringLiteral(" AND idincaricato <> ?");
        values << KvValue(m_idLetto);
    }
    auto rows = BoundStatement::open(manager.mainConnection(), sql + QStringLiteral(" LIMIT 1"), values);
    const bool presente = !rows->eof();
    rows->Close();
    return presente;
}

bool Incaricato_f::verificaCodiceFiscale()
{
    try {
        if (ModuloCommon::fnVerificaCodiceFiscale(QXCodiceFiscale->text()) == 0)
            return true;
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Il Codice fiscale non risulta corretto."),
                                         Utility::ProgramName() + QStringLiteral(".Incaricato_f.verificaCodiceFiscale"),
                                         ErrorEntry::Warning, false, 0);
        return false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("verificaCodiceFiscale"), true);
        return false;
    }
}

void Incaricato_f::sbClearFields()
{
    try {
        m_record->AddNew(false);
        m_controls->Reset();
        m_idLetto = 0;
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbClearFields"), true);
    }
}

bool Incaricato_f::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        m_modifiche.bDatiModificati = m_record && m_record->changed();
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"), true);
        return false;
    }
}

void Incaricato_f::LoadToolbar()
{
    ErrorReporter::instance().Clear();
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *Incaricato_f::resizer()
{
    return ActiveResize1;
}
