#include "main/staff/Formazione_F.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/staff/Personale.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/Validator.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QLabel>
#include <QSet>

namespace {

QString tabella(const char *nome)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(nome), -1, 0);
}

} // namespace

Formazione_F::Formazione_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Formazione_F"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 6900));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    lblHeaders = title.LblHeaders;

    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, QRectF(200, 750, 10700, 6000));
    Descrizione_L = Personale::label(Frame4, "Descrizione_L", QStringLiteral("Descrizione"), QRectF(200, 100, 6000, 225));
    descrizione = Personale::textBox(Frame4, "descrizione", 1, 0, QRectF(200, 340, 10300, 1500));
    descrizione->setMultiLine(true);
    lblData = Personale::label(Frame4, "lblData", QStringLiteral("Data"), QRectF(200, 1950, 1600, 225));
    Data = Personale::textBox(Frame4, "Data", 2, 0, QRectF(200, 2190, 1600, 285));
    lblDurataInGiorni = Personale::label(Frame4, "lblDurataInGiorni", QStringLiteral("Durata in ore"), QRectF(2000, 1950, 1600, 225));
    Durata = Personale::textBox(Frame4, "Durata", 3, 0, QRectF(2000, 2190, 1200, 285));
    Durata->setMask(QStringLiteral("###.0"));
    Durata->setAlignment(1);
    Durata->setText(QStringLiteral("0"));
    lblIncaricatiCheHannoPartecipatoAllaFormazione =
        Personale::label(Frame4, "lblIncaricatiCheHannoPartecipatoAllaFormazione",
              QStringLiteral("Incaricati che hanno partecipato alla formazione"), QRectF(200, 2600, 6000, 225));
    lstIncaricati = new ListView(Frame4);
    lstIncaricati->setObjectName(QStringLiteral("lstIncaricati"));
    lstIncaricati->setCheckBoxes(true);
    lstIncaricati->setHeaderHidden(true);
    Twips::setGeometry(lstIncaricati, QRectF(200, 2840, 6000, 3000));
    Shape1 = new Shape(Frame4);
    Shape1->setObjectName(QStringLiteral("Shape"));
    Shape1->setFillColor(0xC0FFFF);
    Twips::setGeometry(Shape1, QRectF(6400, 2840, 4100, 1800));
    Label4 = Personale::label(Frame4, "Label4",
                   QStringLiteral("Inserire un testo descrittivo che riepiloghi le modalità della formazione (corso tenuto da un "
                                  "professionista, brochure, manualistica interna,...) e selezionare gli incaricati coinvolti."),
                   QRectF(6500, 2940, 3900, 1600));
    Label4->setWordWrap(true);

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    for (QXTextBox *box : {descrizione, Data, Durata})
        connect(box, &QXTextBox::Change, this, [this] { m_modifiche.bDatiModificati = true; });
    connect(lstIncaricati, &ListView::ItemCheck, this, [this] { m_modifiche.bDatiModificati = true; });

    try {
        ErrorReporter::instance().Clear();
        Utility::LayoutFormDataEntry(this);
        m_modifiche.sbAzzeraModifiche();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), false);
    }
}

Formazione_F::~Formazione_F() = default;

void Formazione_F::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Formazione_F.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
    if (!flag)
        ErrorReporter::instance().ShowErrors();
}

bool Formazione_F::modificaEsistente() const
{
    return m_base && m_base->mode() == FormBase::Existing;
}

void Formazione_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        // Opened by name, without a caption, it shows its own title.
        lblHeaders->setText(m_base && !m_base->caption().isEmpty() ? m_base->caption() : windowTitle());
        sbCreateValidators();
        sbInitializeDM();
        Utility::LayoutFormDataEntry(this);
        if (!modificaEsistente())
            LeggiIncaricati();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"), false);
    }
}

void Formazione_F::sbCreateValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        const std::pair<QXTextBox *, const char *> rows[] = {{Data, "data"}, {Durata, "durata"}, {descrizione, "descrizione"}};
        for (const auto &[box, name] : rows)
            m_controls->AddValidator(
                ModuloMain::fnCampoObbligatorio(BoundControl(box), QString::fromLatin1(name), this, QString(), 0, QString()));
        // Hours, as many as the box's "###.0" holds.
        m_controls->AddValidator(ModuloMain::fnValidatoreRegola(BoundControl(Durata), QStringLiteral("Durata in ore"), this,
                                                                [](const QString &text) {
                                                                    return ModuloMain::fnErroreDurata(text, QStringLiteral("Durata in ore"), 999.9);
                                                                }));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"), true);
    }
}

void Formazione_F::sbInitializeDM()
{
    try {
        m_record = std::make_unique<TableRecord>();
        m_record->setTableName(QStringLiteral("Formazione"));
        m_record->fields().item(QStringLiteral("Descrizione")).setControl(BoundControl(descrizione));
        m_record->fields().item(QStringLiteral("Data")).setControl(BoundControl(Data));
        m_record->fields().item(QStringLiteral("Durata")).setControl(BoundControl(Durata));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"), true);
    }
}

// Every staff member, ticked on a new plan; on a plan opened for change, ticked when
// among its attendees.
void Formazione_F::LeggiIncaricati()
{
    try {
        ErrorReporter::instance().Clear();
        const QSignalBlocker quiet(lstIncaricati);
        lstIncaricati->Clear();
        DatabaseConnection &connection = CommonApplication::instance().databaseManager().regarchConnection();
        QSet<qint64> presenti;
        if (modificaEsistente()) {
            auto rows = BoundStatement::open(connection,
                                             QStringLiteral("SELECT idincaricato FROM %1 WHERE idformazione = ?").arg(tabella("formazioneincaricati")),
                                             {KvValue(m_base->fields()->item(QStringLiteral("idFormazione")).value().toLongLong())});
            for (; !rows->eof(); rows->MoveNext())
                presenti.insert(rows->value(QStringLiteral("idincaricato")).toLongLong());
        }
        auto rows = BoundStatement::open(
            connection,
            QStringLiteral("select incaricato.nome, incaricato.cognome, incaricato.idincaricato from %1 incaricato").arg(tabella("incaricato")),
            {});
        for (; !rows->eof(); rows->MoveNext()) {
            const qint64 id = rows->value(QStringLiteral("idincaricato")).toLongLong();
            lstIncaricati->Add(QStringLiteral("K") + QString::number(id),
                               rows->value(QStringLiteral("cognome")).toString() + QLatin1Char(' ')
                                   + rows->value(QStringLiteral("nome")).toString());
            lstIncaricati->setChecked(lstIncaricati->count() - 1, !modificaEsistente() || presenti.contains(id));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("LeggiIncaricati"), true);
    }
}

bool Formazione_F::Read()
{
    try {
        ErrorReporter::instance().Clear();
        m_controls->Reset();
        m_record->fields().item(QStringLiteral("idFormazione")).setValue(m_base->fields()->item(QStringLiteral("idFormazione")).value());
        if (!m_record->Read(true))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Il piano di formazione selezionato non esiste più."));
        LeggiIncaricati();
        m_modifiche.bDatiModificati = false;
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"), false);
        return false;
    }
}

bool Formazione_F::fnValidazioneDati()
{
    try {
        for (int row = 0; row < lstIncaricati->count(); ++row)
            if (lstIncaricati->checked(row))
                return true;
        return Interaction::instance().msgBox(QStringLiteral("Non è stato selezionato nessun incaricato per questa formazione.\r\n\r\n"
                                                             "Continuare?"),
                                              static_cast<int>(Interaction::YesNo) | Interaction::Question,
                                              QStringLiteral("Attenzione!!"))
               == Interaction::Yes;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnValidazioneDati"), false);
        return true;
    }
}

bool Formazione_F::Save()
{
    ErrorReporter &errors = ErrorReporter::instance();
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    TransactionManager &transactions = manager.regarchTransactions();
    bool salvato = false;
    try {
        errors.Clear();
        m_controls->Validate(true);
        if (!fnValidazioneDati())
            return false;
        if (errors.errorCount() > 0)
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        transactions.BeginTrans();
        if (!m_record->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        salvato = true;
        // The attendance belongs to the row just saved, new or changed.
        const qint64 chiave = m_record->fields().item(QStringLiteral("idFormazione")).value().toLongLong();
        const QString presenze = tabella("formazioneincaricati");
        BoundStatement::execute(manager.regarchConnection(), QStringLiteral("DELETE FROM %1 WHERE idFormazione = ?").arg(presenze), {chiave});
        // Only a staff member still on the register attends: another workstation may have
        // deleted one since the list was read.
        for (int row = 0; row < lstIncaricati->count(); ++row)
            if (lstIncaricati->checked(row)
                && BoundStatement::execute(manager.regarchConnection(),
                                           QStringLiteral("insert into %1 (idformazione, idincaricato) SELECT ?, idincaricato FROM %2 "
                                                          "WHERE idincaricato = ?")
                                               .arg(presenze, tabella("incaricato")),
                                           {chiave, KvValue(lstIncaricati->key(row).mid(1).toLongLong())})
                       == 0)
                throw KvError(ErrorNumbers::UserMessage,
                              QStringLiteral("L'incaricato %1 non esiste più: è stato eliminato da un'altra postazione.")
                                  .arg(lstIncaricati->text(row)));
        transactions.CommitTrans();
        sbClearFields();
        m_modifiche.sbAzzeraModifiche();
        return true;
    } catch (const KvError &error) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        if (salvato)
            m_record->UndoSave();
        report(error, QStringLiteral("IFormDataEntry_Save"), true);
        errors.ShowSaveErrors();
        return false;
    }
}

void Formazione_F::sbClearFields()
{
    try {
        m_modifiche.bDatiModificati = false;
        ErrorReporter::instance().Clear();
        m_record->AddNew(false);
        Durata->setText(QStringLiteral("0"));
        lstIncaricati->Clear();
        m_controls->Reset();
        LeggiIncaricati();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbClearFields"), true);
    }
}

bool Formazione_F::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"), false);
        return false;
    }
}

void Formazione_F::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *Formazione_F::resizer()
{
    return ActiveResize1;
}
