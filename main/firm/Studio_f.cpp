/*
 * Builds and runs the data entry form for the single row of Studio. The constructor lays out the
 * boxes and ties them to change tracking; Init then makes validators, look-ups and data manager,
 * and loads the row, creating it if the table is empty. Bindings carry most values between row and
 * boxes, while the two check boxes are moved by hand. Saving validates, writes the row, then
 * writes a copy to regarchStudio. As the operator types, the form proposes a tax code from the
 * personal data or the data from the code. A PIN is held as a hash until the save.
 */
#include "main/firm/Studio_f.h"
#include "platform/common/BoundStatement.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Progressivi.h"
#include "main/common/Shape.h"
#include "main/common/TaxCode.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/TrackChanges.h"
#include "main/firm/PinRequest.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/TableRecord.h"
#include "platform/common/Validator.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

// Returned by reference, so setValue on the result changes the shared setting itself, as the
// methods below do with idStudio.
Setting &setting(const QString &name)
{
    return CommonApplication::instance().environment().settings()->item(name);
}

CommonUtility &utility()
{
    return CommonApplication::instance().utility();
}

// The columns bound to text boxes, in the order the data manager binds them.
struct Binding
{
    const char *column;
    // A pointer to member: it names a box without a form, and sbInitializeDM resolves it with
    // this->*b.box.
    QXTextBox *Studio_f::*box;
};

} // namespace

// Only the widgets and their signals are made here. The look-ups, the validators and the data
// manager come with Init, which has to run before the form can load or save.
Studio_f::Studio_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Studio_f"));

    LblHeaders = makeFormTitle(this, 11205).LblHeaders;

    QFrame *fraAnagrafica = makeFormSection(this, QStringLiteral("fraAnagraficaProfessionista"), 1,
                                            QStringLiteral(" Anagrafica del professionista "), QRectF(250, 700, 10700, 3950));
    auto *grid = new QGridLayout(fraAnagrafica);
    // Measures are in twips, 1440 to the inch: at 96 dots per inch, 150 twips are 10 pixels and
    // 330 are 22.
    grid->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    grid->setVerticalSpacing(Twips::toPixelsY(75));

    // The kind of reporting party has a row of its own: its description, as long as
    // the kinds' names go, needs the room of the row beside its code.
    QXTipoSoggetto = makeFormBox(fraAnagrafica, "QXTipoSoggetto", "lblTipoSoggetto", QStringLiteral("Tipo Soggetto"), 100, 0, 0);
    lblDescrizioneSoggetto = makeFormDescription(fraAnagrafica, "lblDescrizioneSoggetto", 0, 2, 4);
    QFont bold = lblDescrizioneSoggetto->font();
    bold.setBold(true);
    bold.setItalic(true);
    lblDescrizioneSoggetto->setFont(bold);
    QXCodiceFiscale = makeFormBox(fraAnagrafica, "QXCodiceFiscale", "lblCodiceFiscale", QStringLiteral("Codice Fiscale"), 16, 1, 0);
    QXPartitaIVA = makeFormBox(fraAnagrafica, "QXPartitaIVA", "lblPartitaIVA", QStringLiteral("Partita Iva"), 11, 1, 2);
    QXCognome = makeFormBox(fraAnagrafica, "QXCognome", "lblCognome", QStringLiteral("Cognome"), 100, 2, 0);
    QXNome = makeFormBox(fraAnagrafica, "QXNome", "lblNome", QStringLiteral("Nome"), 100, 2, 2);
    QXSesso = makeFormBox(fraAnagrafica, "QXSesso", "lblSesso", QStringLiteral("Sesso"), 1, 2, 4);
    QXDataNascita = makeFormBox(fraAnagrafica, "QXDataNascita", "lblDataNascita", QStringLiteral("Data di nascita"), 10, 3, 0);
    QXComuneNascita =
        makeFormBox(fraAnagrafica, "QXComuneNascita", "lblComuneNascita", QStringLiteral("Comune di Nascita"), 150, 3, 2);
    QXSiglaProvinciaNascita =
        makeFormBox(fraAnagrafica, "QXSiglaProvinciaNascita", "lblProvinciaNascita", QStringLiteral("Prov."), 2, 3, 4);
    QXStatoNascita = makeFormBox(fraAnagrafica, "QXStatoNascita", "lblStatoNascita", QStringLiteral("Paese Estero"), 30, 4, 0);
    QXNumeroIscrizioneAlbo = makeFormBox(fraAnagrafica, "QXNumeroIscrizioneAlbo", "lblNumeroIscrizioneAlbo",
                                         QStringLiteral("Numero iscrizione Albo"), 20, 4, 2);
    QXCodiceUtente = makeFormBox(fraAnagrafica, "QXCodiceUtente", "lblCodiceUtente", QStringLiteral("Sigla Utente"), 4, 4, 4);
    QXComuneDomicilio =
        makeFormBox(fraAnagrafica, "QXComuneDomicilio", "lblComuneDomicilio", QStringLiteral("Comune del domicilio"), 150, 5, 0);
    QXIndirizzoDomicilio = makeFormBox(fraAnagrafica, "QXIndirizzoDomicilio", "lblIndirizzoDomicilio",
                                       QStringLiteral("Indirizzo del domicilio"), 150, 5, 2);
    QXSiglaProvincia =
        makeFormBox(fraAnagrafica, "QXSiglaProvincia", "lblSiglaProvinciaDomicilio", QStringLiteral("Prov."), 2, 5, 4);
    QXTelefono = makeFormBox(fraAnagrafica, "QXTelefono", "lblTelefono", QStringLiteral("Numero di Telefono"), 30, 6, 0);
    QXNumeroFax = makeFormBox(fraAnagrafica, "QXNumeroFax", "lblNumeroFax", QStringLiteral("Numero di Fax"), 30, 6, 2);
    QXIndirizzoPostaElettronica = makeFormBox(fraAnagrafica, "QXIndirizzoPostaElettronica", "lblIndirizzoPostaElettronica",
                                              QStringLiteral("Indirizzo di posta elettronica"), 150, 7, 0, 3);
    QXSediTrattamento =
        makeFormBox(fraAnagrafica, "QXSediTrattamento", "lblSediTrattamento", QStringLiteral("Sedi trattamento"), 150, 8, 0, 3);
    // Only boxes inside this frame are reached. The hidden PIN box is made later as a child of the
    // form itself, so its content is not subject to this exclusion.
    for (QXTextBox *box : fraAnagrafica->findChildren<QXTextBox *>())
        box->setExcludedChars(QStringLiteral("@:"));
    // A mail address needs its @, so the exclusion the loop has just set is replaced; this line
    // has to stay after the loop.
    QXIndirizzoPostaElettronica->setExcludedChars(QString());
    QXDataNascita->setFormat(2);
    QXDataNascita->setAlignment(2);
    // Hidden together with its caption, yet still bound to SiglaUtente in sbInitializeDM, so the
    // column keeps its place in loading and saving.
    QXCodiceUtente->setVisible(false);
    findChild<QLabel *>(QStringLiteral("lblCodiceUtente"))->setVisible(false);
    // The boxes share the room the captions leave.
    for (const auto &[column, stretch] : {std::pair{1, 3}, std::pair{3, 3}, std::pair{5, 1}})
        grid->setColumnStretch(column, stretch);
    // The boxes fill rows 0 to 8; the empty row 9 takes up the spare height, which keeps the
    // others together at the top.
    grid->setRowStretch(9, 1);

    QFrame *fraOpzioni =
        makeFormSection(this, QStringLiteral("fraOpzioni"), 2, QStringLiteral(" Opzioni "), QRectF(250, 4700, 10700, 1050));
    auto *opzioni = new QVBoxLayout(fraOpzioni);
    opzioni->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    chkRichiediPin = new QCheckBox(QStringLiteral("Richiedi il PIN per ogni registrazione"), fraOpzioni);
    chkRichiediPin->setObjectName(QStringLiteral("chkRichiediPin"));
    chkConsolidamentoContestuale =
        new QCheckBox(QStringLiteral("Consolidamento contestuale delle registrazioni nell'Archivio Unico"), fraOpzioni);
    chkConsolidamentoContestuale->setObjectName(QStringLiteral("chkConsolidamentoContestuale"));
    opzioni->addWidget(chkRichiediPin);
    opzioni->addWidget(chkConsolidamentoContestuale);
    opzioni->addStretch(1);

    QFrame *fraPIN = makeFormSection(this, QStringLiteral("fraPIN"), 3, QStringLiteral(" PIN autorizzazione "),
                                     QRectF(250, 5800, 10700, 1700));
    auto *pin = new QGridLayout(fraPIN);
    pin->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    pin->setColumnStretch(0, 1);
    auto *Label4 = new QLabel(
        QStringLiteral("Il codice PIN (Personal Identification Number) verrà richiesto per consolidare i movimenti nel Registo "
                       "Unico informatico. Solo il consolidamento dei movimenti li rende ufficialmente inseriti ed "
                       "immodificabili. La creazione di un PIN è obbligatoria."),
        fraPIN);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    cmdImpostaPIN = new QPushButton(QStringLiteral("Imposta PIN"), fraPIN);
    cmdImpostaPIN->setObjectName(QStringLiteral("cmdImpostaPIN"));
    lblAzzeraPin = new QLabel(QStringLiteral("\"ho scordato il PIN...\""), fraPIN);
    lblAzzeraPin->setObjectName(QStringLiteral("lblAzzeraPin"));
    // The explanation spans both rows of column 0, beside the button and the label stacked in
    // column 1.
    pin->addWidget(Label4, 0, 0, 2, 1);
    pin->addWidget(cmdImpostaPIN, 0, 1);
    pin->addWidget(lblAzzeraPin, 1, 1);
    pin->setRowStretch(2, 1);

    // Holds the stored hash of the PIN, never the PIN itself.
    QXCodicePIN = new QXTextBox(this);
    QXCodicePIN->setObjectName(QStringLiteral("QXCodicePIN"));
    QXCodicePIN->setMaxLength(0);
    QXCodicePIN->setVisible(false);

    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));

    // The follow-ups work in both directions: the tax code fills the personal data, and the
    // personal data fill the tax code. They do not chase each other, because the first acts only
    // on a filled code with empty data and the second only on an empty code with complete data.
    track(QXCodiceFiscale, [this] { sbProponiDatiAnagrafici(); });
    for (QXTextBox *box : {QXCognome, QXNome, QXDataNascita, QXSesso, QXSiglaProvinciaNascita})
        track(box, [this] { sbProponiCodiceFiscale(); });
    // With the province still empty the tax code proposal gives up at once. The second call may
    // then fill in the province, and that box has a tax code follow-up of its own.
    track(QXComuneNascita, [this] {
        sbProponiCodiceFiscale();
        sbProponiProvinciaNascita();
    });
    track(QXComuneDomicilio, [this] { sbProponiProvinciaDomicilio(); });
    track(QXTipoSoggetto, [this] { mostraDescrizioneSoggetto(); });
    // These boxes only count as changes to the form; the empty function means that nothing else
    // follows from them.
    for (QXTextBox *box : {QXCodiceUtente, QXIndirizzoDomicilio, QXIndirizzoPostaElettronica, QXNumeroFax,
                           QXNumeroIscrizioneAlbo, QXPartitaIVA, QXSiglaProvincia, QXStatoNascita, QXTelefono})
        track(box, {});
    track(chkConsolidamentoContestuale);
    track(chkRichiediPin);

    connect(cmdImpostaPIN, &QPushButton::clicked, this, &Studio_f::cmdImpostaPIN_Click);
    connect(QXCodicePIN, &QXTextBox::Change, this, &Studio_f::QXCodicePIN_Change);

    // Comes last because it finds the separators and captions by object name, so the three
    // sections must already exist.
    Form_Load();
}

Studio_f::~Studio_f() = default;

// Records the error under this form's name and the given procedure. With collect true the entry
// waits for whoever shows the errors later; with collect false it is shown at once, which suits
// event handlers that have no caller to report to.
void Studio_f::report(const KvError &error, const QString &procedure, bool collect) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Studio_f.") + procedure,
                                     ErrorEntry::Failure, collect, 0);
    if (!collect)
        ErrorReporter::instance().ShowErrors();
}

void Studio_f::track(QXTextBox *box, std::function<void()> followUp)
{
    // The follow-up runs from a signal, so the function passed for its errors shows them
    // immediately.
    TrackChanges::box(this, m_modifiche, box, std::move(followUp),
                      [this](const KvError &error, const QString &procedure) { report(error, procedure, false); });
}

void Studio_f::track(QCheckBox *box)
{
    TrackChanges::checkBox(this, m_modifiche, box);
}

void Studio_f::Form_Load()
{
    try {
        ErrorReporter::instance().Clear();
        Twips::setGeometry(this, QRectF(0, 0, 11205, 7560));
        Utility::LayoutFormDataEntry(this);
        // Placed after the layout, so that nothing done while the form was being set up counts as
        // an edit by the operator.
        m_modifiche.sbAzzeraModifiche();
        // The numbers match those given to makeFormSection in the constructor: i = 1 looks for
        // shSep1 and shCap1. A fourth section would need a higher limit here.
        for (int i = 1; i <= 3; ++i)
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)),
                                                findChild<QLabel *>(QStringLiteral("shCap%1").arg(i)));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), false);
    }
}

// The order of the steps is binding. sbCreateValidators creates m_controls, sbCreateLookUp adds
// look-ups to it, sbInitializeDM binds columns to those look-ups, and sbCreateRecordStudio needs
// the finished data manager to read or create the row.
void Studio_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
        if (m_base)
            LblHeaders->setText(m_base->caption());
        // A shared value of ModuloMain, taken from the driver's SQL dialect before the steps that
        // build look-ups and run queries.
        ModuloMain::sDelimitatoreTesto = manager().driver().sqlDialect().textDelimiter();
        sbCreateValidators();
        sbCreateLookUp();
        sbInitializeDM();
        sbCreateRecordStudio();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"));
    }
}

void Studio_f::sbInitializeDM()
{
    try {
        // Lets the method run more than once: deleting null does nothing on the first run, and on
        // a later one the old manager goes together with its signal connection, so the slot is not
        // called twice.
        delete m_DataManager;
        m_DataManager = new TableRecord(this);
        m_DataManager->setTableName(QStringLiteral("Studio"));
        const Binding first[] = {{"CodiceFiscale", &Studio_f::QXCodiceFiscale}, {"CodicePIN", &Studio_f::QXCodicePIN},
                                 {"PartitaIVA", &Studio_f::QXPartitaIVA},       {"Cognome", &Studio_f::QXCognome},
                                 {"DataNascita", &Studio_f::QXDataNascita},     {"DomicilioComune", &Studio_f::QXComuneDomicilio},
                                 {"DomicilioIndirizzo", &Studio_f::QXIndirizzoDomicilio},
                                 {"DomicilioProvincia", &Studio_f::QXSiglaProvincia}, {"Fax", &Studio_f::QXNumeroFax}};
        const Binding rest[] = {{"Mail", &Studio_f::QXIndirizzoPostaElettronica},
                                {"NascitaComune", &Studio_f::QXComuneNascita},
                                {"NascitaProvincia", &Studio_f::QXSiglaProvinciaNascita},
                                {"NascitaStato", &Studio_f::QXStatoNascita},
                                {"Nome", &Studio_f::QXNome},
                                {"NumeroIscrizioneAlbo", &Studio_f::QXNumeroIscrizioneAlbo},
                                {"SiglaUtente", &Studio_f::QXCodiceUtente},
                                {"Telefono", &Studio_f::QXTelefono},
                                {"SediTrattamento", &Studio_f::QXSediTrattamento}};
        // A reference to the manager's own field list, so each setControl below acts on the
        // manager directly. Column names are given as text and must match the table.
        DataFields &fields = m_DataManager->fields();
        for (const Binding &b : first)
            fields.item(QLatin1String(b.column)).setControl(BoundControl(this->*b.box));
        // Bound to the look-up and not to its box: the column holds the numeric id while the box
        // shows the code. The look-up named Sesso must therefore be in m_controls by now.
        fields.item(QStringLiteral("idSesso")).setControl(BoundControl(&m_controls->lookUp(QStringLiteral("Sesso"))));
        fields.item(QStringLiteral("idSoggettoSegnalante")).setControl(BoundControl(m_LookUpTipoSoggetto.get()));
        for (const Binding &b : rest)
            fields.item(QLatin1String(b.column)).setControl(BoundControl(this->*b.box));
        // The two check box columns have no bound control; this signal is where their values reach
        // the form.
        connect(m_DataManager, &TableRecord::AssignValueToControl, this, &Studio_f::m_DataManager_AssignValueToControl);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"));
    }
}

// Makes sure the table has its one row, notes its key in m_base and loads it. The search and the
// insert share one transaction, while the loading happens after the commit.
void Studio_f::sbCreateRecordStudio()
{
    TransactionManager &transactions = manager().regarchTransactions();
    bool fatto = false;
    try {
        // Looked for under the write lock: another workstation may be making the one row too.
        transactions.BeginTrans();
        // One row is enough, both to learn whether the table is empty and to get the key of the
        // row that is there.
        auto rows = manager().regarchConnection().OpenRecordset(
            QStringLiteral("Select * from %1 Limit 1").arg(manager().TableName(QStringLiteral("Studio"))));
        DataField &id = m_base->fields()->item(QStringLiteral("IDStudio"));
        if (rows->eof()) {
            // Set before the save is tried, so that the handler below also undoes the manager's
            // state when the save itself fails.
            fatto = true;
            if (!m_DataManager->Save())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            // The key exists only once the row has been saved, so it is read back from the
            // manager.
            id.setValue(m_DataManager->fields().item(QStringLiteral("IDStudio")).value());
        } else {
            id.setValue(rows->value(QStringLiteral("IDStudio")));
        }
        rows->Close();
        transactions.CommitTrans();
        // Written after the commit, so that a rollback cannot leave the setting naming a row that
        // was never kept. A row that already existed leaves the setting as it was.
        if (fatto)
            setting(QStringLiteral("idStudio")).setValue(id.value());
        m_DataManager->AddNew(false);
        m_base->setMode(1);
        // Uses the ordinary loading path, which takes the key from m_base; the key must have been
        // stored there first.
        Read();
        // The code is trimmed before the test, so one made of blanks counts as no choice and the
        // look-up is emptied. The same rule applies to the sex below.
        if (m_LookUpTipoSoggetto && m_LookUpTipoSoggetto->columns().item(QStringLiteral("Codice")).value().toString().trimmed().isEmpty())
            m_LookUpTipoSoggetto->Clear();
        LookUp &sesso = m_controls->lookUp(QStringLiteral("Sesso"));
        if (sesso.columns().item(QStringLiteral("Codice")).value().toString().trimmed().isEmpty())
            sesso.Clear();
    } catch (const KvError &error) {
        // An error can also arrive before the transaction has begun or after it was committed,
        // when there is nothing to roll back.
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        if (fatto)
            m_DataManager->UndoSave();
        report(error, QStringLiteral("sbCreateRecordStudio"));
    }
}

bool Studio_f::Read()
{
    try {
        ErrorReporter::instance().Clear();
        // Clears the controls before new values arrive, so that nothing of the previous state is
        // left beside them.
        m_controls->Reset();
        const bool answer = fnLoadData();
        // The starting value for change tracking is taken after the load, trimmed and in upper
        // case, from the first box of the form.
        m_modifiche.vValoreIniziale = QXTipoSoggetto->text().trimmed().toUpper();
        // Loading writes into tracked boxes; lowering the flag afterwards keeps those writes from
        // being taken for edits.
        m_modifiche.bDatiModificati = false;
        return answer;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"));
        return false;
    }
}

// Copies the key from m_base into the data manager and reads the row by it. A read that returns
// false becomes an exception marked as already reported, so both kinds of failure leave through
// the same handler.
bool Studio_f::fnLoadData()
{
    try {
        m_DataManager->fields().item(QStringLiteral("IDStudio")).setValue(m_base->fields()->item(QStringLiteral("IDStudio")).value());
        if (!m_DataManager->Read(true))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnLoadData"));
        return false;
    }
}

void Studio_f::m_DataManager_AssignValueToControl()
{
    try {
        DataFields &fields = m_DataManager->fields();
        // Only a stored 0 clears a box; Null and any other value check it.
        const auto checked = [&fields](const char *column) {
            // The number is read only when there is a value. A stored 0 gives an unchecked box; 1,
            // 5 or Null give a checked one.
            const KvValue value = fields.item(QLatin1String(column)).value();
            return value.isNull() || value.isEmpty() || value.toLongLong() != 0;
        };
        chkConsolidamentoContestuale->setChecked(checked("ConsolidamentoContestuale"));
        chkRichiediPin->setChecked(checked("RichiestaPinSingolarmente"));
        // The description is not a bound column either, so it has to be refreshed by hand once the
        // look-up has its value.
        mostraDescrizioneSoggetto();
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_DataManager_AssignValueToControl"), false);
    }
}

// Takes the text from the look-up's current row. Before Init there is no look-up, and the label is
// simply left blank.
void Studio_f::mostraDescrizioneSoggetto()
{
    lblDescrizioneSoggetto->setText(
        m_LookUpTipoSoggetto ? m_LookUpTipoSoggetto->columns().item(QStringLiteral("Descrizione")).value().toString() : QString());
}

// Validates first and writes afterwards. The edits count as saved only when both the row and its
// archive copy went through; otherwise the form stays marked as modified.
bool Studio_f::Save()
{
    try {
        ErrorReporter::instance().Clear();
        // Only the answer 1 lets the save go on. A refusal returns 0, and a question may bring
        // back other values, which are all treated as no.
        if (fnValidazioneDati() != 1) {
            // The messages of the validation are dropped, so that the cancellation is what remains
            // to be reported.
            ErrorReporter::instance().Clear();
            throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente"));
        }
        if (!fnSaveData())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        m_modifiche.sbAzzeraModifiche();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Save"));
        return false;
    }
}

bool Studio_f::fnSaveData()
{
    try {
        DataFields &fields = m_DataManager->fields();
        // Counterpart of m_DataManager_AssignValueToControl: the check boxes are written to their
        // fields by hand, as 1 or 0, and this must happen before the manager saves.
        fields.item(QStringLiteral("ConsolidamentoContestuale"))
            .setValue(chkConsolidamentoContestuale->checkState() == Qt::Checked ? 1 : 0);
        fields.item(QStringLiteral("RichiestaPinSingolarmente")).setValue(chkRichiediPin->checkState() == Qt::Checked ? 1 : 0);
        if (!m_DataManager->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // No transaction around the two writes: the firm row stays saved when the copy fails.
        if (!fnAggiornaStudioRegarch())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnSaveData"));
        return false;
    }
}

// The firm's row cannot be deleted from this form: the method throws to itself so that the refusal
// is reported like any other error, and returns false without touching the data.
bool Studio_f::Delete()
{
    try {
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("not implemented"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Delete"));
        return false;
    }
}

// Leaves the decision to the change tracker; an error counts as a refusal, so the form is not
// abandoned on a failed check.
bool Studio_f::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"));
        return false;
    }
}

void Studio_f::LoadToolbar()
{
    try {
        ErrorReporter::instance().Clear();
        // There may be no current navigator, in which case no toolbar is asked for.
        if (Navigator *navigator = Navigator::current())
            navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"));
    }
}

QObject *Studio_f::resizer()
{
    return ActiveResize;
}

// Only fills a gap: the province is taken from the row of the chosen town when the town is filled
// in and the province is still empty, so one typed by the operator is kept.
void Studio_f::sbProponiProvinciaDomicilio()
{
    if (!QXComuneDomicilio->text().trimmed().isEmpty() && QXSiglaProvincia->text().trimmed().isEmpty() &&
        m_LookUpComuneResidenza)
        m_controls->lookUp(QStringLiteral("Sigla Provincia Residenza"))
            .setValue(m_LookUpComuneResidenza->columns().item(QStringLiteral("SiglaProvincia")).value());
}

// The same rule for the place of birth. Here both look-ups are members that may be null, and both
// are tested before use.
void Studio_f::sbProponiProvinciaNascita()
{
    if (!QXComuneNascita->text().trimmed().isEmpty() && QXSiglaProvinciaNascita->text().trimmed().isEmpty() &&
        m_LookUpComuneNascita && m_LookUpProvinciaNascita)
        m_LookUpProvinciaNascita->setValue(m_LookUpComuneNascita->columns().item(QStringLiteral("SiglaProvincia")).value());
}

// The archive's copy of the firm record

bool Studio_f::fnAggiornaStudioRegarch()
{
    // Reads the saved firm row again and passes it on to be copied, all in one transaction. It
    // depends on fnSaveData having saved first, since the key comes from the data manager and the
    // values from the table.
    TransactionManager &transactions = manager().regarchTransactions();
    try {
        int id = static_cast<int>(m_DataManager->fields().item(QStringLiteral("idStudio")).value().toLongLong());
        // The firm row and the archive's copy are read and the copy written under one write
        // lock: two workstations saving at once make one copy.
        transactions.BeginTrans();
        // A record of its own, separate from the form's manager, so the copy is made from what the
        // table holds and not from what the boxes show.
        TableRecord studio;
        studio.setConnection(manager().regarchConnection());
        studio.setTableName(QStringLiteral("Studio"));
        studio.fields().item(QStringLiteral("idStudio")).setValue(id);
        if (!studio.Read(true))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Non sono state trovate informazioni relative allo studio"));
        // The id goes in by reference and comes back as the key of the copy in regarchStudio, or 0
        // if there was none. For that reason the setting below is taken from the firm's own record
        // and not from this variable.
        const bool answer = fnAggiornamentoDatiStudio(id, studio);
        studio.Close();
        if (answer) {
            transactions.CommitTrans();
            // The workstation's setting names the firm row from now on, whoever made the row.
            setting(QStringLiteral("idStudio")).setValue(studio.fields().item(QStringLiteral("IDStudio")).value());
        } else {
            // A false answer means that the error was already reported inside the call; what is
            // left to do is to undo the transaction.
            transactions.RollbackTrans();
        }
        return answer;
    } catch (const KvError &error) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        report(error, QStringLiteral("IFormDataEntry_Read"));
        return false;
    }
}

// Finds the firm's copy through idCodice, or starts a new one, fills it from the given row and
// saves it. It opens no transaction and relies on the one held by its caller.
bool Studio_f::fnAggiornamentoDatiStudio(int &idStudio, TableRecord &studio)
{
    try {
        TableRecord copia;
        copia.setConnection(manager().regarchConnection());
        copia.setTableName(QStringLiteral("regarchStudio"));
        // The copy belongs to the firm row itself: the setting is 0 on every workstation that
        // logged in before the row existed.
        const QString idCodice = studio.fields().item(QStringLiteral("IDStudio")).value().toString().trimmed();
        // The key is compared as text, trimmed in the same way as when it is stored in the copy
        // below; the two must stay alike or the copy is not found again.
        auto esistente = BoundStatement::open(manager().regarchConnection(),
                                              QStringLiteral("Select idStudio From %1 Where idCodice = ?")
                                                  .arg(manager().TableName(QStringLiteral("regarchStudio"))),
                                              {KvValue(idCodice)});
        // If the firm has key 1 and its copy has key 7, idStudio becomes 7 and that row is
        // updated. Without a copy it becomes 0.
        idStudio = esistente->eof() ? 0 : static_cast<int>(esistente->value(QStringLiteral("idStudio")).toLongLong());
        esistente->Close();
        DataFields &to = copia.fields();
        to.item(QStringLiteral("idStudio")).setValue(idStudio);
        // When no row is read for the key, the record is switched to a new one, so the save below
        // adds it.
        if (!copia.Read(true))
            copia.AddNew(false);

        DataFields &from = studio.fields();
        const auto value = [&from](const char *column) { return from.item(QLatin1String(column)).value(); };
        QString codice, descrizione;
        // The firm row holds only the id of the reporting party's kind; the copy receives the
        // kind's code and description as text instead.
        ModuloMain::sbDatiSegnalante(static_cast<int>(value("idSoggettoSegnalante").toLongLong()), codice, descrizione);
        to.item(QStringLiteral("CodiceFiscale")).setValue(value("CodiceFiscale"));
        to.item(QStringLiteral("Cognome")).setValue(value("Cognome"));
        to.item(QStringLiteral("DescrizioneSoggetto")).setValue(descrizione);
        to.item(QStringLiteral("SoggettoSegnalante")).setValue(codice);
        // The link back to the firm row, which the query above searches for at the next save.
        to.item(QStringLiteral("idCodice")).setValue(idCodice);
        // Columns with the same name in both tables are copied one to one; a column whose name
        // differs needs a line of its own, like the birth date after this loop.
        const char *const same[] = {"DomicilioComune", "DomicilioIndirizzo", "DomicilioProvincia", "Fax", "idSesso",
                                    "Mail", "NascitaComune"};
        for (const char *column : same)
            to.item(QLatin1String(column)).setValue(value(column));
        // DataNascita in the firm row is called NascitaData in the copy.
        to.item(QStringLiteral("NascitaData")).setValue(value("DataNascita"));
        const char *const others[] = {"NascitaProvincia", "NascitaStato", "Nome", "NumeroIscrizioneAlbo",
                                      "PartitaIVA", "SiglaUtente", "Telefono"};
        for (const char *column : others)
            to.item(QLatin1String(column)).setValue(value(column));
        if (!copia.Save())
            throw KvError(ErrorNumbers::UserMessage, QString());
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Segnalazioni_f.fnAggiornamentoDatiStudio"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}

// Checks, look-ups and tax-code proposals

short Studio_f::ControlloCodiceFiscale(const QString &text)
{
    return ModuloCommon::fnVerificaCodiceFiscale(text);
}

short Studio_f::ControlloPartitaIVA(const QString &text)
{
    return ModuloCommon::fnVerificaPartitaIVA(text);
}

// Starts with a new FormControlsManager, so validators and look-ups from an earlier run are
// dropped with the old one. This has to come before sbCreateLookUp, which adds to the new manager.
void Studio_f::sbCreateValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        // Messages name the caption shown beside the box, not the column.
        const auto caption = [this](QXTextBox *box) {
            // The label is found by swapping the first two letters of the box's name: QXTelefono
            // leads to lblTelefono, whose text is Numero di Telefono. If there is no such label,
            // the rest of the name, Telefono, is used.
            const QLabel *label = findChild<QLabel *>(QLatin1String("lbl") + box->objectName().mid(2));
            return label ? label->text() : box->objectName().mid(2);
        };
        // Builds a validator for a required box. The script adds a check of the content, and the
        // type decides between refusing the data and only warning about them.
        const auto add = [&](QXTextBox *box, const QString &script, int type) {
            auto validator = ModuloMain::fnCampoObbligatorio(BoundControl(box), caption(box), this, script, 1, QString());
            validator->setValidationType(type);
            m_controls->AddValidator(validator);
        };
        add(QXCodiceFiscale, ModuloMain::fnScriptCodiceFiscale(), Validator::Refusal);
        for (QXTextBox *box : {QXNumeroIscrizioneAlbo, QXNome, QXCognome, QXDataNascita, QXIndirizzoDomicilio})
            add(box, QString(), Validator::Refusal);
        // Telephone, fax and mail get a warning where the boxes above get a refusal.
        for (QXTextBox *box : {QXTelefono, QXNumeroFax, QXIndirizzoPostaElettronica})
            add(box, QString(), Validator::Warning);
        m_controls->AddValidator(
            ModuloMain::fnPartitaIVAErrata(BoundControl(QXPartitaIVA), this, 2, QStringLiteral("Partita IVA Errata")));
        // A birth date cannot be after today.
        m_controls->AddValidator(ModuloMain::fnValidatoreData(BoundControl(QXDataNascita), caption(QXDataNascita), this, false));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"));
    }
}

// Makes the look-ups behind the boxes. Those needed by the proposals or by signal handlers are
// kept in members; the others go to m_controls, from where they are fetched by name.
void Studio_f::sbCreateLookUp()
{
    try {
        const auto label = [this](const char *name) { return findChild<QLabel *>(QLatin1String(name)); };
        m_LookUpTipoSoggetto = fnCreateLookUpTipoSoggetto();
        // A kind picked from the list resolves after the box has changed: its description follows the row.
        if (m_LookUpTipoSoggetto)
            connect(m_LookUpTipoSoggetto.get(), &LookUp::Validated, this, &Studio_f::mostraDescrizioneSoggetto);
        m_LookUpProvinciaNascita = ModuloMain::fnCreateLookUpSiglaProvincia(label("lblProvinciaNascita"), QXSiglaProvinciaNascita,
                                                                            QStringLiteral("Sigla ProvinciaNascita"));
        m_LookUpComuneResidenza = ModuloMain::fnCreateLookUpComune(label("lblComuneDomicilio"), QXComuneDomicilio,
                                                                   QStringLiteral("Comune Residenza"), false);
        // A chosen town brings its province along, but the signal can be connected only if the
        // look-up was created.
        if (m_LookUpComuneResidenza)
            connect(m_LookUpComuneResidenza.get(), &LookUp::AfterRaiseZoom, this,
                    &Studio_f::m_LookUpComuneResidenza_AfterRaiseZoom);
        m_LookUpComuneNascita = ModuloMain::fnCreateLookUpComune(label("lblComuneNascita"), QXComuneNascita,
                                                                 QStringLiteral("Comune Nascita"), false);
        if (m_LookUpComuneNascita)
            connect(m_LookUpComuneNascita.get(), &LookUp::AfterRaiseZoom, this, &Studio_f::m_LookUpComuneNascita_AfterRaiseZoom);
        m_controls->AddLookUp(fnCreateLookUpSesso());
        m_controls->AddLookUp(
            ModuloMain::fnCreateLookUpPaeseEstero(QXStatoNascita, label("lblStatoNascita"), QStringLiteral("Stato Nascita")));
        // The name given here is the one the proposal of the home province and the zoom handler
        // ask for, so all three places must agree.
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpSiglaProvincia(label("lblSiglaProvinciaDomicilio"), QXSiglaProvincia,
                                                                       QStringLiteral("Sigla Provincia Residenza")));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateLookUp"));
    }
}

// The box shows the code, while the id column is what the firm row stores. On an error the result
// is null, which the users of m_LookUpTipoSoggetto test for.
std::shared_ptr<LookUp> Studio_f::fnCreateLookUpTipoSoggetto()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXTipoSoggetto);
        lookUp->setLabel(findChild<QLabel *>(QStringLiteral("lblTipoSoggetto")));
        lookUp->setDisplayField(QStringLiteral("Codice"));
        lookUp->setTableName(QStringLiteral("lckSoggettoSegnalante"));
        lookUp->setName(QStringLiteral("TipoSoggetto"));
        lookUp->setValueMode(0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("idSoggettoSegnalante"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Codice"), 1000, 1, 0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Descrizione"), 4000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpTipoSoggetto"));
        return nullptr;
    }
}

std::shared_ptr<LookUp> Studio_f::fnCreateLookUpSesso()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXSesso);
        lookUp->setLabel(findChild<QLabel *>(QStringLiteral("lblSesso")));
        lookUp->setDisplayField(QStringLiteral("Codice"));
        lookUp->setTableName(QStringLiteral("regarchlckSesso"));
        // sbInitializeDM, the proposals and the rechecks fetch the look-up by this name; it has to
        // match their spelling.
        lookUp->setName(QStringLiteral("Sesso"));
        lookUp->setValueMode(0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("idSesso"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Codice"), 1000, 1, 0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Descrizione"), 2000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpSesso"));
        return nullptr;
    }
}

// Translates the code of a sex into the id the look-up expects. An unknown code, or an error
// before the id is read, gives 0.
int Studio_f::fnRecuperaIdSesso(const QString &codice)
{
    int id = 0;
    try {
        // The code is put into the statement as text, so it first goes through s2sql, which
        // prepares it for use between the quotes.
        auto rows = manager().mainConnection().OpenRecordset(
            QStringLiteral("Select idSesso From %1 Where Codice = '%2'")
                .arg(manager().TableName(QStringLiteral("regarchlckSesso")), ModuloCommon::s2sql(codice)));
        if (!rows->eof())
            id = static_cast<int>(manager().driver().sqlDialect().FieldValue(rows->field(QStringLiteral("idSesso"))).toLongLong());
        rows->Close();
    } catch (const KvError &) {
        // The value read so far, as the proposal simply has no sex then.
    }
    return id;
}

// Runs after a proposal has written into the boxes, so that validators and look-ups judge the new
// content and not what was there before.
void Studio_f::ricontrollaDatiAnagrafici(bool conSesso)
{
    // These names are the captions of the boxes, which sbCreateValidators hands to its validators.
    // Changing a label's text in the constructor means changing it here too.
    for (const char *name : {"Codice Fiscale", "Nome", "Cognome", "Data di nascita"})
        m_controls->validator(QLatin1String(name)).Revalidate(true);
    if (conSesso)
        m_controls->lookUp(QStringLiteral("Sesso")).Revalidate(true);
    if (m_LookUpComuneNascita)
        m_LookUpComuneNascita->Revalidate(true);
    if (m_LookUpProvinciaNascita)
        m_LookUpProvinciaNascita->Revalidate(true);
}

// Fills sex, birth date and birthplace from a tax code typed into an otherwise empty record. A
// code that cannot be decoded leaves the boxes as they are.
void Studio_f::sbProponiDatiAnagrafici()
{
    try {
        const QString sesso = QXSesso->text();
        const QString nome = QXNome->text().trimmed();
        const QString cognome = QXCognome->text().trimmed();
        const QString comune = QXComuneNascita->text().trimmed();
        const QString provincia = QXSiglaProvinciaNascita->text().trimmed();
        const QString data = utility().DateToStorage(QXDataNascita->text()).trimmed();
        const QString codice = QXCodiceFiscale->text().toUpper().trimmed();
        // A single filled box among the personal data is enough to stop, so nothing typed by the
        // operator is overwritten.
        if (!sesso.isEmpty() || !nome.isEmpty() || !cognome.isEmpty() || !data.isEmpty() || !comune.isEmpty() ||
            !provincia.isEmpty() || codice.isEmpty())
            return;
        // The place and the province start out empty here, because of the test above, and are
        // filled by the decoding together with the other results.
        QString nascita, sessoDecodificato, luogo = comune, prov = provincia, codiceLuogo;
        if (!ModuloMain::fnDecodificaCodiceFiscale(codice, nascita, sessoDecodificato, luogo, prov, codiceLuogo))
            return;
        // The decoded date is in storage form and is turned into the display form before it goes
        // into the box; without a date the box is left alone.
        if (!nascita.isEmpty())
            QXDataNascita->setText(utility().DateToDisplay(nascita));
        // The decoding yields the code of the sex, while the look-up is set by id, hence the query
        // in between.
        m_controls->lookUp(QStringLiteral("Sesso")).setValue(fnRecuperaIdSesso(sessoDecodificato));
        QXNome->setText(nome);
        QXCognome->setText(cognome);
        QXSiglaProvinciaNascita->setText(prov);
        QXComuneNascita->setText(luogo);
        // The sex was set by the program here, so its look-up is checked again as well.
        ricontrollaDatiAnagrafici(true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiDatiAnagrafici"));
    }
}

// The reverse proposal: computes the tax code once all the personal data are there.
void Studio_f::sbProponiCodiceFiscale()
{
    try {
        const QString sesso = QXSesso->text().trimmed();
        const QString nome = QXNome->text().trimmed();
        const QString cognome = QXCognome->text().trimmed();
        const QString data = utility().DateToStorage(QXDataNascita->text()).trimmed();
        const QString comune = QXComuneNascita->text().trimmed();
        const QString provincia = QXSiglaProvinciaNascita->text().trimmed();
        // All six values are needed and the code box must be empty; a code already typed is never
        // replaced. A date that DateToStorage turns into an empty text also stops the proposal.
        if (sesso.isEmpty() || nome.isEmpty() || cognome.isEmpty() || data.isEmpty() || comune.isEmpty() ||
            provincia.isEmpty() || !QXCodiceFiscale->text().trimmed().isEmpty())
            return;
        // The tax code contains a code for the birthplace and not its name, so that is looked up
        // first from town and province.
        const QString luogo = ModuloMain::fnRecuperaCodiceComune(comune.toUpper(), provincia.toUpper());
        QXCodiceFiscale->setText(ModuloMain::fnCalcolaCodiceFiscale(cognome, nome, data, sesso, luogo));
        // The sex is an input of the calculation and was not changed, so its look-up is left out.
        ricontrollaDatiAnagrafici(false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiCodiceFiscale"));
    }
}

// Calculates the code the personal data would give, without writing it to the form. All parts and
// the result are in upper case, to be compared with the box in fnVerificaCoerenzaCodiceFiscale. An
// error is reported and gives an empty string.
QString Studio_f::fnDeterminaCodiceFiscale()
{
    try {
        const QString luogo = ModuloMain::fnRecuperaCodiceComune(QXComuneNascita->text().toUpper(),
                                                                 QXSiglaProvinciaNascita->text().toUpper());
        return ModuloMain::fnCalcolaCodiceFiscale(QXCognome->text().toUpper(), QXNome->text().toUpper(),
                                                  utility().DateToStorage(QXDataNascita->text()).toUpper(),
                                                  QXSesso->text().trimmed().toUpper(), luogo.toUpper())
            .toUpper();
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnDeterminaCodiceFiscale"));
        return QString();
    }
}

// A difference is only a doubt, since the message itself says that the code might not be
// consistent; the operator can be asked, but the data are not refused for this alone.
int Studio_f::fnVerificaCoerenzaCodiceFiscale()
{
    try {
        if (fnDeterminaCodiceFiscale() == QXCodiceFiscale->text().toUpper().trimmed())
            return 0;
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Il Codice fiscale potrebbe non essere coerente con le informazioni fornite."),
                                         Utility::ProgramName() + QStringLiteral(".Studio_f.fnVerificaCoerenzaCodiceFiscale"),
                                         ErrorEntry::Warning, false, 0);
        // 48 is 0x30, the pair of bits that fnValidazioneDati takes as a question to the operator.
        return 48;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".AnagraficaPF_f.fnVerificaCoerenzaCodiceFiscale"),
                                         ErrorEntry::Failure, true, 0);
        // A check that failed with an exception leaves a collected error and adds no bits to the
        // result.
        return 0;
    }
}

bool Studio_f::fnVerificaCredenzialiProfessionista()
{
    try {
        // Trimmed and compared in upper case, so a setting of Professionista passes. Both the save
        // and the change of PIN go through this test.
        if (setting(QStringLiteral("Operatore")).value().toString().trimmed().toUpper() == QStringLiteral("PROFESSIONISTA"))
            return true;
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Operazione consentita solo all'utente ") + QStringLiteral("Professionista"),
                                         Utility::ProgramName() + QStringLiteral(".Studio_f.fnVerificaCredenzialiProfessionista"),
                                         ErrorEntry::Failure, false, 0);
        return false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaCredenzialiProfessionista"));
        return false;
    }
}

// Gathers the results of three checks as bits in one number, so that each check runs whatever the
// others found.
int Studio_f::fnVerificaDatiProfessionista()
{
    int result = 0;
    try {
        result = fnVerificaCoerenzaCodiceFiscale();
        // These bits do not overlap with 0x30: a doubtful tax code and a wrong user together give
        // 48 + 10 = 58, or 0x3A, from which both findings can still be read.
        if (!fnVerificaCredenzialiProfessionista())
            result |= 0x0A;
        result |= ModuloMain::fnVerificaCompatibilitàProvinciaNazionale(QXStatoNascita->text(), QXSiglaProvinciaNascita->text(),
                                                                        QStringLiteral("Nascita"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".AnagraficaPF_f.fnValidazioneDati"),
                                         ErrorEntry::Failure, true, 0);
    }
    // If an exception cut the checks short, this holds the bits collected up to that point.
    return result;
}

// Validates the single boxes first and the data as a whole afterwards. The result is 1 to go on
// and 0 to refuse, or the operator's answer when a check raised a question.
int Studio_f::fnValidazioneDati()
{
    ErrorReporter &errors = ErrorReporter::instance();
    try {
        if (!m_controls->Validate(false))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Quiet mode is lifted only for the checks on the whole record and is set again on both
        // ways out, after the answer and in the handler.
        errors.setQuiet(false);
        const int result = fnVerificaDatiProfessionista();
        int answer = 1;
        // The refusal is tested before the question: with 0x3A both masks match, and the operator
        // sees the errors without being asked anything.
        if ((result & 0x0A) == 0x0A) {
            errors.ShowErrors();
            answer = 0;
        } else if ((result & 0x30) == 0x30) {
            // The answer is passed on as it is, and Save compares it with 1.
            answer = errors.Answer();
        }
        errors.setQuiet(true);
        return answer;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnValidazioneDati"), true);
        errors.setQuiet(true);
        // Shown from here because Save clears the collected errors as soon as it receives anything
        // other than 1.
        errors.ShowSaveErrors();
        return 0;
    }
}

// Runs after the operator has used the zoom of the birth town. Unlike sbProponiProvinciaNascita it
// replaces a province already present, so that the province belongs to the town just chosen.
void Studio_f::m_LookUpComuneNascita_AfterRaiseZoom()
{
    try {
        ErrorReporter::instance().Clear();
        m_LookUpProvinciaNascita->setValue(m_LookUpComuneNascita->columns().item(QStringLiteral("SiglaProvincia")).value());
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_LookUpComuneNascita_AfterRaiseZoom"), false);
    }
}

void Studio_f::m_LookUpComuneResidenza_AfterRaiseZoom()
{
    try {
        ErrorReporter::instance().Clear();
        // The home province is held by m_controls and not in a member, so it is fetched by name;
        // here too an earlier value is replaced.
        m_controls->lookUp(QStringLiteral("Sigla Provincia Residenza"))
            .setValue(m_LookUpComuneResidenza->columns().item(QStringLiteral("SiglaProvincia")).value());
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_LookUpComuneResidenza_AfterRaiseZoom"), false);
    }
}

// The firm's PIN: the hidden box holds its stored hash, set here and written on save.

void Studio_f::cmdImpostaPIN_Click()
{
    // Only the professional user may set the PIN. A PIN already present must be confirmed before
    // it is changed, while a missing one is asked for directly.
    try {
        ErrorReporter::instance().Clear();
        // The refusal has been reported by the check itself, so the exception carries no text and
        // only ends the click.
        if (!fnVerificaCredenzialiProfessionista())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!QXCodicePIN->text().trimmed().isEmpty()) {
            sbManageModifyPIN();
        } else {
            bool annullato = false;
            const QString pin = ModuloMain::RequestInsertPIN(true, annullato);
            // If the question was cancelled or the two entries differ, the result is empty and so
            // is the box, which held no PIN before either. Nothing reaches the table until the
            // form is saved.
            QXCodicePIN->setText(pin.isEmpty() ? QString() : PasswordHash::hash(pin));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("cmdImpostaPIN_Click"), false);
    }
}

// Replaces the PIN in two stages: the current one must match the stored hash, then the new one is
// typed twice. Leaving either stage early keeps the hash in the box.
void Studio_f::sbManageModifyPIN()
{
    try {
        const QString corrente = ModuloMain::fnRequestPIN(QStringLiteral("Inserimento Codice PIN corrente"));
        if (corrente.trimmed().isEmpty())
            return;
        // The typed PIN is checked against the hash by PasswordHash, as the plain PIN is not kept
        // and there is nothing to compare directly.
        if (!PasswordHash::verify(QXCodicePIN->text(), corrente)) {
            Interaction::instance().msgBox(QStringLiteral("Il codice P.I.N. indicato non è corretto"), Interaction::Exclamation);
            return;
        }
        bool annullato = false;
        const QString nuovo = ModuloMain::RequestInsertPIN(true, annullato);
        // The stored hash stays when the new PIN was not confirmed.
        if (!nuovo.trimmed().isEmpty())
            QXCodicePIN->setText(PasswordHash::hash(nuovo));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbManageModifyPIN"));
    }
}

// Keeps the button's text in step with the hidden box: with a hash present the button offers a
// change, otherwise a first entry. This is the same test that cmdImpostaPIN_Click uses to choose
// its path.
void Studio_f::QXCodicePIN_Change()
{
    try {
        cmdImpostaPIN->setText(QXCodicePIN->text().trimmed().isEmpty() ? QStringLiteral("Imposta PIN")
                                                                        : QStringLiteral("Modifica PIN"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("QXCodicePIN_Change"), false);
    }
}
