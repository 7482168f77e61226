#include "main/clients/AnagraficaPF_f.h"
#include "main/clients/ModuloSoggetti.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/common/TaxCode.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/TrackChanges.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/TableRecord.h"
#include "platform/common/Validator.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QEvent>
#include <utility>
#include <QFrame>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

CommonUtility &utility()
{
    return CommonApplication::instance().utility();
}

// The columns bound to text boxes before and after the document kind's look-up.
struct Binding
{
    const char *column;
    QXTextBox *AnagraficaPF_f::*box;
};

QString blankTrimmed(QXTextBox *box)
{
    return box->text().trimmed();
}

} // namespace

AnagraficaPF_f::AnagraficaPF_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnagraficaPF_f"));
    LblHeaders = makeFormTitle(this, 11205).LblHeaders;
    LblHeaders->setText(QStringLiteral("Identificazione persone fisiche"));

    QFrame *persona = makeFormSection(this, QStringLiteral("fraPersona"), 1, QStringLiteral(" Persona fisica "),
                                      QRectF(250, 700, 10700, 4900));
    auto *grid = new QGridLayout(persona);
    grid->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    grid->setVerticalSpacing(Twips::toPixelsY(75));

    QXCodiceFiscale = makeFormBox(persona, "QXCodiceFiscale", "lblCodiceFiscale", QStringLiteral("Codice Fiscale"), 16, 0, 0);
    // A whole tax code shows in it.
    QXCodiceFiscale->setMinimumWidth(QXCodiceFiscale->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM00M00M000M")));
    chkDittaIndividuale = new CheckBox(QStringLiteral("Ditta individuale"), persona);
    chkDittaIndividuale->setObjectName(QStringLiteral("chkDittaIndividuale"));
    grid->addWidget(chkDittaIndividuale, 0, 2);
    auto *fraSesso = new QWidget(persona);
    fraSesso->setObjectName(QStringLiteral("fraSesso"));
    auto *sesso = new QHBoxLayout(fraSesso);
    sesso->setContentsMargins(0, 0, 0, 0);
    auto *lblSesso = new QLabel(QStringLiteral("Sesso:"), fraSesso);
    lblSesso->setObjectName(QStringLiteral("lblSesso"));
    optSessoM = new OptionButton(QStringLiteral("Maschile"), fraSesso);
    optSessoM->setObjectName(QStringLiteral("optSessoM"));
    optSessoF = new OptionButton(QStringLiteral("Femminile"), fraSesso);
    optSessoF->setObjectName(QStringLiteral("optSessoF"));
    sesso->addWidget(lblSesso);
    sesso->addWidget(optSessoM);
    sesso->addWidget(optSessoF);
    sesso->addStretch(1);
    // Over the columns of the second boxes: the last column holds only short codes.
    grid->addWidget(fraSesso, 0, 3, 1, 3);
    QXNome = makeFormBox(persona, "QXNome", "lblNome", QStringLiteral("Nome"), 30, 1, 0);
    QXCognome = makeFormBox(persona, "QXCognome", "lblCognome", QStringLiteral("Cognome"), 30, 1, 2, 2);
    QXDataNascita = makeFormBox(persona, "QXDataNascita", "lblDataNascita", QStringLiteral("Data di nascita"), 10, 2, 0);
    QXComuneNascita = makeFormBox(persona, "QXComuneNascita", "lblLuogoNascita", QStringLiteral("Luogo di nascita (Comune)"), 50, 2, 2);
    QXSiglaProvinciaNascita = makeFormBox(persona, "QXSiglaProvinciaNascita", "lblProvincia", QStringLiteral("Prov."), 2, 2, 4);
    QXPaeseEsteroNascita = makeFormBox(persona, "QXPaeseEsteroNascita", "lblPaeseEsteroNascita", QStringLiteral("Paese Estero"), 50, 3, 0, 3);
    QXIndirizzoResidenza = makeFormBox(persona, "QXIndirizzoResidenza", "lblIndirizzoResidenza", QStringLiteral("Indirizzo"), 35, 4, 0, 2);
    QXCAPResidenza = makeFormBox(persona, "QXCAPResidenza", "lblCAPResidenza", QStringLiteral("CAP"), 5, 4, 4);
    QXComuneResidenza = makeFormBox(persona, "QXComuneResidenza", "lblComuneResidenza", QStringLiteral("Comune"), 50, 5, 0);
    QXProvinciaResidenza = makeFormBox(persona, "QXProvinciaResidenza", "lblProvinciaResidenza", QStringLiteral("Provincia"), 50, 5, 2);
    QXSiglaProvinciaResidenza = makeFormBox(persona, "QXSiglaProvinciaResidenza", "lblSiglaProvinciaResidenza", QStringLiteral("Prov."), 2, 5, 4);
    QXPaeseEsteroResidenza = makeFormBox(persona, "QXPaeseEsteroResidenza", "lblPaeseEsteroResidenza", QStringLiteral("Paese Estero"), 50, 6, 0, 3);
    QXAttivitàSvolta = makeFormBox(persona, "QXAttivitàSvolta", "lblAttività", QStringLiteral("Attivita' Lavorativa Svolta"), 50, 7, 0, 3);
    Esposta_B = new CheckBox(QStringLiteral("Persona politicamente esposta"), persona);
    Esposta_B->setObjectName(QStringLiteral("Esposta_B"));
    grid->addWidget(Esposta_B, 8, 0, 1, 3);
    CaricaPubblica_T = makeFormBox(persona, "CaricaPubblica_T", "CaricaPubblica_L",
                              QStringLiteral("Carica pubblica o legame familiare o di collaborazione"), 160, 9, 0, 3);
    CaricaPubblica_L = label("CaricaPubblica_L");
    QXDataNascita->setFormat(2);
    for (const auto &[column, stretch] : {std::pair{1, 3}, std::pair{3, 3}, std::pair{5, 1}})
        grid->setColumnStretch(column, stretch);
    grid->setRowStretch(10, 1);

    QFrame *documento = makeFormSection(this, QStringLiteral("fraDocumento"), 2, QStringLiteral(" Documento di identificazione "),
                                        QRectF(250, 5650, 10700, 2700));
    auto *doc = new QGridLayout(documento);
    doc->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    doc->setVerticalSpacing(Twips::toPixelsY(75));
    optIdentificazioneDiretta = new OptionButton(QStringLiteral("Identificazione diretta"), documento);
    optIdentificazioneDiretta->setObjectName(QStringLiteral("optIdentificazioneDiretta"));
    doc->addWidget(optIdentificazioneDiretta, 0, 0, 1, 2);
    QXDataIdentificazione = makeFormBox(documento, "QXDataIdentificazione", "lblDataIdentificazione", QStringLiteral("Data Identificazione"), 10, 0, 2);
    QXTipoDocumento = makeFormBox(documento, "QXTipoDocumento", "lblTipoDocumento", QStringLiteral("Tipo documento"), 2, 1, 0);
    lblDescrizioneTipoDocumento = makeFormDescription(documento, "lblDescrizioneTipoDocumento", 1, 2, 4);
    QXNumeroDocumento = makeFormBox(documento, "QXNumeroDocumento", "lblNumeroDocumento", QStringLiteral("Numero documento"), 15, 2, 0);
    QXRilasciatoDa = makeFormBox(documento, "QXRilasciatoDa", "lblRilasciatoDa", QStringLiteral("Rilasciato da "), 30, 2, 2);
    auto *Label3 = new QLabel(QStringLiteral("(Autorità e Località Rilascio)"), documento);
    Label3->setObjectName(QStringLiteral("Label3"));
    doc->addWidget(Label3, 3, 2, 1, 2);
    QXDataRilascio = makeFormBox(documento, "QXDataRilascio", "lblDataRilascio", QStringLiteral("Data di rilascio"), 10, 2, 4);
    optIdentificazioneIndiretta = new OptionButton(QStringLiteral("Identificazione Indiretta"), documento);
    optIdentificazioneIndiretta->setObjectName(QStringLiteral("optIdentificazioneIndiretta"));
    doc->addWidget(optIdentificazioneIndiretta, 4, 0, 1, 2);
    lblInformazioniAcquisiteDa = new QLabel(
        QStringLiteral("Le informazioni per l'identificazione indiretta sono state acquisite da:"), documento);
    lblInformazioniAcquisiteDa->setObjectName(QStringLiteral("lblInformazioniAcquisiteDa"));
    doc->addWidget(lblInformazioniAcquisiteDa, 5, 0, 1, 6);
    QXInformazioniAcquisiteDa = new QXTextBox(documento);
    QXInformazioniAcquisiteDa->setObjectName(QStringLiteral("QXInformazioniAcquisiteDa"));
    QXInformazioniAcquisiteDa->setMaxLength(150);
    QXInformazioniAcquisiteDa->setFixedHeight(Twips::toPixelsY(285));
    doc->addWidget(QXInformazioniAcquisiteDa, 6, 0, 1, 6);
    for (QXTextBox *box : {QXDataIdentificazione, QXDataRilascio})
        box->setFormat(2);
    for (const auto &[column, stretch] : {std::pair{1, 2}, std::pair{3, 3}, std::pair{5, 2}})
        doc->setColumnStretch(column, stretch);
    doc->setRowStretch(7, 1);

    // Holds "10" or "0" for the sole-trader check box.
    auto *lblNaturaGiuridicaPF = new QLabel(this);
    lblNaturaGiuridicaPF->setObjectName(QStringLiteral("lblNaturaGiuridicaPF"));
    lblNaturaGiuridicaPF->setVisible(false);
    QXNaturaGiuridicaPF = new QXTextBox(this);
    QXNaturaGiuridicaPF->setObjectName(QStringLiteral("QXNaturaGiuridicaPF"));
    QXNaturaGiuridicaPF->setMaxLength(30);
    QXNaturaGiuridicaPF->setVisible(false);

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    track(QXCodiceFiscale, [this] { sbProponiDatiAnagrafici(); });
    for (QXTextBox *box : {QXNome, QXCognome, QXDataNascita, QXSiglaProvinciaNascita})
        track(box, [this] { sbProponiCodiceFiscale(); });
    track(QXComuneNascita, [this] {
        sbProponiCodiceFiscale();
        sbProponeProvinciaNascita();
    });
    track(QXCAPResidenza, [this] { sbProponeComuneResidenza(); });
    track(QXComuneResidenza, [this] { sbProponeProvinciaResidenza(); });
    track(QXProvinciaResidenza, [this] { regolaP(); });
    track(QXTipoDocumento, [this] { sbDescrizioneTipoDocumento(); });
    for (QXTextBox *box : {QXPaeseEsteroNascita, QXIndirizzoResidenza, QXSiglaProvinciaResidenza, QXPaeseEsteroResidenza,
                           QXAttivitàSvolta, QXDataIdentificazione, QXNumeroDocumento, QXRilasciatoDa, QXDataRilascio,
                           QXInformazioniAcquisiteDa, CaricaPubblica_T})
        track(box, {});
    // Political exposure and public office are changes like any other.
    track(chkDittaIndividuale);
    track(Esposta_B);
    connect(chkDittaIndividuale, &CheckBox::Click, this, &AnagraficaPF_f::chkDittaIndividuale_Click);
    connect(Esposta_B, &CheckBox::Click, this, &AnagraficaPF_f::Esposta_B_Click);
    for (OptionButton *sex : {optSessoM, optSessoF}) {
        connect(sex, &OptionButton::Click, this, [this] { m_modifiche.bDatiModificati = true; });
        sex->installEventFilter(this);
    }
    connect(optIdentificazioneDiretta, &OptionButton::Click, this, &AnagraficaPF_f::optIdentificazioneDiretta_Click);
    connect(optIdentificazioneIndiretta, &OptionButton::Click, this, &AnagraficaPF_f::optIdentificazioneIndiretta_Click);

    optIdentificazioneDiretta->setChecked(true);
    sbAttivaIdentificazioneDiretta(true);
    CaricaPubblica_T->setVisible(false);
    CaricaPubblica_L->setVisible(false);
    Form_Load();
}

AnagraficaPF_f::~AnagraficaPF_f() = default;

QLabel *AnagraficaPF_f::label(const char *name) const
{
    return findChild<QLabel *>(QString::fromUtf8(name));
}

void AnagraficaPF_f::report(const KvError &error, const QString &procedure, bool show) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".AnagraficaPF_f.") + procedure,
                                     ErrorEntry::Failure, !show, 0);
    if (show)
        ErrorReporter::instance().ShowErrors();
}

void AnagraficaPF_f::track(QXTextBox *box, std::function<void()> followUp)
{
    TrackChanges::box(this, m_modifiche, box, std::move(followUp),
                      [this](const KvError &error, const QString &procedure) { report(error, procedure, true); });
}

void AnagraficaPF_f::track(CheckBox *box)
{
    TrackChanges::checkBox(this, m_modifiche, box);
}

bool AnagraficaPF_f::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a sex option may complete the personal data.
    if (event->type() == QEvent::FocusOut && (watched == optSessoM || watched == optSessoF)) {
        try {
            ErrorReporter::instance().Clear();
            sbProponiCodiceFiscale();
        } catch (const KvError &error) {
            report(error, watched->objectName() + QStringLiteral("_LostFocus"), true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- life cycle -------------------------------------------------------------------------------

void AnagraficaPF_f::Form_Load()
{
    try {
        m_modifiche.sbAzzeraModifiche();
        Twips::setGeometry(this, QRectF(0, 0, 11205, 8500));
        Utility::LayoutFormDataEntry(this);
        for (int i = 1; i <= 2; ++i)
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)),
                                                findChild<QLabel *>(QStringLiteral("shCap%1").arg(i)));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), true);
    }
}

void AnagraficaPF_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
        // Opened by name, without a descriptor, it keeps its own title.
        if (m_base && !m_base->caption().isEmpty())
            LblHeaders->setText(m_base->caption());
        else if (windowTitle().isEmpty())
            setWindowTitle(LblHeaders->text());
        ModuloMain::sDelimitatoreTesto = manager().driver().sqlDialect().textDelimiter();
        sbCreateValidators();
        sbCreateLookUp();
        sbInitializeDM();
        QXCodiceFiscale->setEnabled(!ModuloSoggetti::fnApertoDaOmnigest(m_base));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"));
    }
}

void AnagraficaPF_f::sbInitializeDM()
{
    try {
        delete m_DataManager;
        m_DataManager = new TableRecord(this);
        m_DataManager->setTableName(QStringLiteral("Soggetto"));
        const Binding before[] = {{"CodiceFiscale", &AnagraficaPF_f::QXCodiceFiscale},
                                  {"Nome", &AnagraficaPF_f::QXNome},
                                  {"Cognome", &AnagraficaPF_f::QXCognome},
                                  {"DataNascita", &AnagraficaPF_f::QXDataNascita},
                                  {"ComuneNascita", &AnagraficaPF_f::QXComuneNascita},
                                  {"SiglaProvinciaNascita", &AnagraficaPF_f::QXSiglaProvinciaNascita},
                                  {"PaeseEsteroNascita", &AnagraficaPF_f::QXPaeseEsteroNascita},
                                  {"IndirizzoResidenza", &AnagraficaPF_f::QXIndirizzoResidenza},
                                  {"CAPResidenza", &AnagraficaPF_f::QXCAPResidenza},
                                  {"ComuneResidenza", &AnagraficaPF_f::QXComuneResidenza},
                                  {"ProvinciaResidenza", &AnagraficaPF_f::QXProvinciaResidenza},
                                  {"SiglaProvinciaResidenza", &AnagraficaPF_f::QXSiglaProvinciaResidenza},
                                  {"PaeseEsteroResidenza", &AnagraficaPF_f::QXPaeseEsteroResidenza},
                                  {"AttivitaLavorativa", &AnagraficaPF_f::QXAttivitàSvolta},
                                  {"DataIdentificazione", &AnagraficaPF_f::QXDataIdentificazione},
                                  {"lnkNaturaGiuridica", &AnagraficaPF_f::QXNaturaGiuridicaPF}};
        const Binding after[] = {{"NumeroDocumento", &AnagraficaPF_f::QXNumeroDocumento},
                                 {"AutoritàRilascio", &AnagraficaPF_f::QXRilasciatoDa},
                                 {"DataRilascio", &AnagraficaPF_f::QXDataRilascio}};
        DataFields &fields = m_DataManager->fields();
        for (const Binding &b : before)
            fields.item(QString::fromUtf8(b.column)).setControl(BoundControl(this->*b.box));
        fields.item(QStringLiteral("lnkTipoDocumento")).setControl(BoundControl(m_LookUpTipoDocumento.get()));
        for (const Binding &b : after)
            fields.item(QString::fromUtf8(b.column)).setControl(BoundControl(this->*b.box));
        fields.item(QStringLiteral("PoliticamenteEsposta")).setControl(BoundControl(Esposta_B));
        fields.item(QStringLiteral("CaricaPubblica")).setControl(BoundControl(CaricaPubblica_T));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"));
        throw;
    }
}

bool AnagraficaPF_f::Read()
{
    bool letto = false;
    m_bInLettura = true;
    try {
        ErrorReporter::instance().Clear();
        m_controls->Reset();
        fnLoadData();
        m_modifiche.vValoreIniziale = QXCodiceFiscale->text().trimmed().toUpper();
        m_modifiche.bDatiModificati = false;
        letto = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"));
    }
    m_bInLettura = false;
    Interaction::instance().doEvents();
    return letto;
}

bool AnagraficaPF_f::fnLoadData()
{
    try {
        DataFields &fields = m_DataManager->fields();
        fields.item(QStringLiteral("IDSoggetto")).setValue(m_base->fields()->item(QStringLiteral("IDSoggetto")).value());
        // Not found says why, so that the empty form is explained.
        if (!m_DataManager->Read(true))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto richiesto non è presente in anagrafica."));
        sincronizzaomnigest();
        if (fields.item(QStringLiteral("Sesso")).value().toLongLong() == 1)
            optSessoM->setValue(true);
        else
            optSessoF->setValue(true);
        const int tipo = static_cast<int>(fields.item(QStringLiteral("TipoIdentificazione")).value().toLongLong());
        if (tipo == fnIDTipoIdentificazione(QStringLiteral("A"))) {
            optIdentificazioneDiretta->setValue(true);
        } else {
            optIdentificazioneIndiretta->setValue(true);
            QXInformazioniAcquisiteDa->setText(ModuloSoggetti::fnRestituisciAcquisiteDa(tipo));
            m_controls->lookUp(QStringLiteral("TipoIdentificazione")).Revalidate(false);
        }
        chkDittaIndividuale->setValue(QXNaturaGiuridicaPF->text().trimmed() != QLatin1String("0"));
        sbDescrizioneTipoDocumento();
        m_modifiche.bDatiModificati = false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnLoadData"));
        throw;
    }
    return false;
}

void AnagraficaPF_f::sincronizzaomnigest()
{
    const auto differences = ModuloSoggetti::differenze(m_base);
    if (!differences)
        return;
    try {
        ModuloMain::UnderlineControls(differences.get(), this, *m_DataManager);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sincronizzaomnigest"));
        throw;
    }
}

bool AnagraficaPF_f::Save()
{
    ModuloSoggetti::FormSoggetto form;
    form.form = this;
    form.base = m_base;
    form.record = m_DataManager;
    form.controls = m_controls.get();
    form.modifiche = &m_modifiche;
    form.codiceFiscale = QXCodiceFiscale;
    form.dataIdentificazione = QXDataIdentificazione;
    form.fnValidazioneDati = [this] { return fnValidazioneDati(); };
    form.fnVerificaGiàPresente = [this] { return fnVerificaSoggettoGiàPresente(); };
    form.sbAssociazioneCampiSganciati = [this] { sbAssociazioneCampiSganciati(); };
    // Every change of a natural person the archive holds reaches the archive.
    form.verificaSeSalvare = [] { return true; };
    form.sbClearFields = [this] { sbClearFields(); };
    form.report = [this](const KvError &error, const QString &procedure) { report(error, procedure); };
    return ModuloSoggetti::fnSalva(form);
}

void AnagraficaPF_f::sbAssociazioneCampiSganciati()
{
    DataFields &fields = m_DataManager->fields();
    fields.item(QStringLiteral("TipoSoggetto")).setValue(1);
    fields.item(QStringLiteral("Sesso")).setValue(optSessoM->value() ? 1 : 2);
    if (m_base->mode() == 0)
        fields.item(QStringLiteral("idSoggettoRegarch")).setValue(0);
    const QString denominazione = QXCognome->text() + QLatin1Char(' ') + QXNome->text();
    fields.item(QStringLiteral("Denominazione")).setValue(denominazione);
    if (optIdentificazioneDiretta->value())
        fields.item(QStringLiteral("TipoIdentificazione")).setValue(fnIDTipoIdentificazione(QStringLiteral("A")));
    else
        fields.item(QStringLiteral("TipoIdentificazione"))
            .setValue(m_controls->lookUp(QStringLiteral("TipoIdentificazione")).columns().item(QStringLiteral("IDIdentificazione")).value());
    m_base->setDescription(denominazione);
}

void AnagraficaPF_f::sbClearFields()
{
    m_modifiche.vValoreIniziale.clear();
    m_modifiche.bDatiModificati = false;
    ErrorReporter::instance().Clear();
    optIdentificazioneDiretta->setValue(true);
    optIdentificazioneIndiretta->setValue(false);
    optSessoF->setValue(false);
    optSessoM->setValue(true);
    m_DataManager->AddNew(false);
    m_controls->Reset();
    chkDittaIndividuale->setValue(false);
    chkDittaIndividuale_Click();
    sbDescrizioneTipoDocumento();
    if (!ModuloSoggetti::fnApertoDaOmnigest(m_base))
        QXCodiceFiscale->setFocus();
}

bool AnagraficaPF_f::Delete()
{
    try {
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Funzionalità Delete non implementata"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Delete"));
        return false;
    }
}

bool AnagraficaPF_f::authorizeAbandon()
{
    ErrorReporter::instance().Clear();
    return m_modifiche.fnAutorizzaAbbandono();
}

void AnagraficaPF_f::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *AnagraficaPF_f::resizer()
{
    return ActiveResize1;
}

int AnagraficaPF_f::fnIDTipoIdentificazione(const QString &codice)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT IDIdentificazione FROM %1 WHERE Codice = ?")
                                         .arg(manager().TableName(QStringLiteral("regarchlckIdentificazione"))),
                                     {KvValue(codice)});
    const int id = rows->eof() ? 0 : static_cast<int>(rows->value(QStringLiteral("IDIdentificazione")).toLongLong());
    rows->Close();
    return id;
}

// ---- checks before saving -------------------------------------------------------------------

void AnagraficaPF_f::segnala(const QString &check, const QString &message, int kind) const
{
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, message,
                                     Utility::ProgramName() + QStringLiteral(".AnagraficaPF_f.") + check, kind, false, 0);
}

int AnagraficaPF_f::fnValidazioneDati()
{
    try {
        int flags = fnVerificaSoggettoGiàPresente();
        flags |= fnVerificaCampoSessoIndicato();
        flags |= fnVerificaCoerenzaCodiceFiscale();
        flags |= fnVerificaMancanza(QXCAPResidenza, QStringLiteral("fnVerificaMancanzaCAP"),
                                    QStringLiteral("Il CAP di residenza non è stata inserito."));
        flags |= fnVerificaMancanza(QXProvinciaResidenza, QStringLiteral("fnVerificaMancanzaProvincia"),
                                    QStringLiteral("La Provincia di residenza non è stata inserita."));
        flags |= fnVerificaMancanza(QXAttivitàSvolta, QStringLiteral("fnVerificaMancanzaAttività"),
                                    QStringLiteral("L'attività lavorativa non è stata inserita."));
        if (CaricaPubblica_T->isVisibleTo(this))
            flags |= fnVerificaMancanza(CaricaPubblica_T, QStringLiteral("fnVerificaMancanzaCaricaPubblica"),
                                        QStringLiteral("La carica pubblica non è stata inserita."));
        flags |= ModuloMain::fnVerificaCompatibilitàProvinciaNazionale(QXPaeseEsteroNascita->text(), QXSiglaProvinciaNascita->text(),
                                                                       QStringLiteral("Nascita"));
        flags |= ModuloMain::fnVerificaCompatibilitàProvinciaNazionale(
            QXPaeseEsteroResidenza->text(), QXSiglaProvinciaResidenza->text(), QStringLiteral("Residenza"));
        return flags;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnValidazioneDati"));
        throw;
    }
}

int AnagraficaPF_f::fnVerificaSoggettoGiàPresente()
{
    try {
        QString sql = QStringLiteral("SELECT IDSoggetto FROM %1 WHERE CodiceFiscale = ?").arg(manager().TableName(QStringLiteral("Soggetto")));
        QList<KvValue> values{KvValue(QXCodiceFiscale->text().trimmed())};
        if (m_base->mode() == 1) {
            sql += QStringLiteral(" AND IDSoggetto <> ?");
            values << KvValue(m_base->fields()->item(QStringLiteral("IDSoggetto")).value().toLongLong());
        }
        auto rows = BoundStatement::open(manager().mainConnection(), sql + QStringLiteral(" LIMIT 1"), values);
        const bool presente = !rows->eof();
        rows->Close();
        if (!presente)
            return 0;
        segnala(QStringLiteral("fnVerificaSoggettoGiàPresente"),
                QStringLiteral("In archivio è già presente un soggetto con lo stesso Codice Fiscale."), ErrorEntry::Failure);
        return 10;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaSoggettoGiàPresente"));
        throw;
    }
}

int AnagraficaPF_f::fnVerificaCampoSessoIndicato()
{
    if (optSessoM->value() || optSessoF->value())
        return 1;
    segnala(QStringLiteral("fnVerificaCampoSessoIndicato"),
            QStringLiteral("E' necessario specificare il SESSO del soggetto. Il campo è obbligatorio"), ErrorEntry::Failure);
    return 10;
}

int AnagraficaPF_f::fnVerificaCoerenzaCodiceFiscale()
{
    try {
        if (fnDeterminaCodiceFiscale().toUpper() == QXCodiceFiscale->text().trimmed().toUpper())
            return 0;
        segnala(QStringLiteral("fnVerificaCoerenzaCodiceFiscale"),
                QStringLiteral("Il Codice fiscale potrebbe non essere coerente con le informazioni fornite."), ErrorEntry::Warning);
        return 48;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaCoerenzaCodiceFiscale"));
        throw;
    }
}

int AnagraficaPF_f::fnVerificaMancanza(QXTextBox *box, const QString &check, const QString &message)
{
    if (!blankTrimmed(box).isEmpty())
        return 0;
    segnala(check, message, ErrorEntry::Warning);
    return 48;
}

QString AnagraficaPF_f::fnDeterminaCodiceFiscale()
{
    const QString luogo = ModuloMain::fnRecuperaCodiceComune(QXComuneNascita->text().toUpper(),
                                                             QXSiglaProvinciaNascita->text().toUpper());
    return ModuloMain::fnCalcolaCodiceFiscale(QXCognome->text().toUpper(), QXNome->text().toUpper(),
                                              utility().DateToStorage(QXDataNascita->text()), sessoScelto(),
                                              luogo.toUpper());
}

// ---- validators and look-ups -----------------------------------------------------------------

short AnagraficaPF_f::ControlloCodiceFiscale(const QString &text)
{
    return ModuloCommon::fnVerificaCodiceFiscale(text);
}

QString AnagraficaPF_f::fnCondizioneIdentificazioneDiretta() const
{
    return QStringList{QStringLiteral("IF this.optIdentificazioneDiretta.Value = True THEN "), QStringLiteral("     Result = True "),
                       QStringLiteral("ELSE  "), QStringLiteral("     Result = False "), QStringLiteral("END IF")}
        .join(QStringLiteral("\r\n"));
}

QString AnagraficaPF_f::fnCondizioneIdentificazioneIndiretta() const
{
    return QStringList{QStringLiteral("IF this.optIdentificazioneIndiretta.Value = True THEN "), QStringLiteral("     Result = True "),
                       QStringLiteral("ELSE "), QStringLiteral("     Result = false"), QStringLiteral("END IF")}
        .join(QStringLiteral("\r\n"));
}

void AnagraficaPF_f::sbCreateValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        const QString diretta = fnCondizioneIdentificazioneDiretta();
        const struct
        {
            QXTextBox *box;
            const char *name;
            QString script, condition;
        } rows[] = {
            {QXCodiceFiscale, "Codice Fiscale", ModuloMain::fnScriptCodiceFiscale(), QString()},
            {QXNome, "Nome", QString(), QString()},
            {QXCognome, "Cognome", QString(), QString()},
            {QXDataNascita, "Data di Nascita", QString(), QString()},
            {QXIndirizzoResidenza, "Indirizzo di residenza", QString(), QString()},
            {QXDataIdentificazione, "Data Identificazione", QString(), QString()},
            {QXNumeroDocumento, "Numero Documento", QString(), diretta},
            {QXRilasciatoDa, "Rilasciato Da", QString(), diretta},
            {QXDataRilascio, "Data Rilascio", QString(), diretta},
            {QXInformazioniAcquisiteDa, "Informazioni Acquisite Da", QString(), fnCondizioneIdentificazioneIndiretta()},
        };
        for (const auto &row : rows)
            m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl(row.box), QString::fromUtf8(row.name), this,
                                                                     row.script, 0, row.condition));
        // Dates of what has already happened.
        for (const auto &[box, name] : {std::pair{QXDataNascita, "Data di Nascita"}, std::pair{QXDataIdentificazione, "Data Identificazione"},
                                        std::pair{QXDataRilascio, "Data Rilascio"}})
            m_controls->AddValidator(ModuloMain::fnValidatoreData(BoundControl(box), QString::fromUtf8(name), this, false));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"));
        throw;
    }
}

void AnagraficaPF_f::sbCreateLookUp()
{
    try {
        m_LookUpComuneNascita = ModuloMain::fnCreateLookUpComune(label("lblLuogoNascita"), QXComuneNascita,
                                                                 QStringLiteral("Comune Nascita"), false);
        m_LookUpComuneResidenza = ModuloMain::fnCreateLookUpComune(label("lblComuneResidenza"), QXComuneResidenza,
                                                                   QStringLiteral("Comune Residenza"), false);
        m_LookupCapResidenza = ModuloMain::fnCreateLookUpCAP(QXCAPResidenza, label("lblCAPResidenza"),
                                                             QStringLiteral("CAPResidenza"), false, true);
        m_LookUpProvinciaResidenza = ModuloMain::fnCreateLookUpProvinciaResidenza(
            QXProvinciaResidenza, label("lblProvinciaResidenza"), QStringLiteral("Provincia Residenza"), false, true);
        m_LookUpSiglaProvinciaResidenza = ModuloMain::fnCreateLookUpSiglaProvincia(
            label("lblSiglaProvinciaResidenza"), QXSiglaProvinciaResidenza, QStringLiteral("Sigla Provincia Residenza"));
        m_LookUpSiglaProvinciaNascita = ModuloMain::fnCreateLookUpSiglaProvincia(label("lblProvincia"), QXSiglaProvinciaNascita,
                                                                                 QStringLiteral("Sigla ProvinciaNascita"));
        m_LookUpTipoDocumento = ModuloMain::fnCreateLookUpTipoDocumento(QXTipoDocumento, label("lblTipoDocumento"),
                                                                        QStringLiteral("TipoDocumento"));
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpPaeseEstero(QXPaeseEsteroNascita, label("lblPaeseEsteroNascita"),
                                                                    QStringLiteral("PaeseEsteroNascita")));
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpPaeseEstero(QXPaeseEsteroResidenza, label("lblPaeseEsteroResidenza"),
                                                                    QStringLiteral("PaeseEsteroResistenza")));
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpSettoreDiInteresse(QXAttivitàSvolta, label("lblAttività"),
                                                                           QStringLiteral("SettoreInteresse"), false));
        const QString d = ModuloMain::sDelimitatoreTesto;
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpAcquisizioneSvoltaDa(
            QXInformazioniAcquisiteDa, lblInformazioniAcquisiteDa,
            QStringLiteral("Codice <> ") + d + QStringLiteral("0") + d + QStringLiteral(" AND Codice <> ") + d + QStringLiteral("A") + d));
        for (const auto &lookUp : {m_LookUpComuneNascita, m_LookUpComuneResidenza, m_LookupCapResidenza, m_LookUpProvinciaResidenza,
                                   m_LookUpSiglaProvinciaResidenza, m_LookUpSiglaProvinciaNascita, m_LookUpTipoDocumento})
            m_controls->AddLookUp(lookUp);

        const auto sigla = [](LookUp *from) { return from->columns().item(QStringLiteral("SiglaProvincia")).value(); };
        zoom(m_LookUpComuneNascita.get(), QStringLiteral("m_LookUpComuneNascita_AfterRaiseZoom"),
             [this, sigla] { m_LookUpSiglaProvinciaNascita->setValue(sigla(m_LookUpComuneNascita.get())); });
        zoom(m_LookupCapResidenza.get(), QStringLiteral("m_LookupCapResidenza_AfterRaiseZoom"),
             [this] { sbProposizioneDatiComuneResidenza(); });
        zoom(m_LookUpComuneResidenza.get(), QStringLiteral("m_LookUpComuneResidenza_AfterRaiseZoom"), [this] {
            if (blankTrimmed(QXCAPResidenza).isEmpty())
                m_LookupCapResidenza->setValue(m_LookUpComuneResidenza->columns().item(QStringLiteral("idComune")).value());
            sbProposizioneDatiProvinciaResidenza();
        });
        zoom(m_LookUpProvinciaResidenza.get(), QStringLiteral("m_LookUpProvinciaResidenza_AfterRaiseZoom"),
             [this, sigla] { m_LookUpSiglaProvinciaResidenza->setValue(sigla(m_LookUpProvinciaResidenza.get())); });
        zoom(m_LookUpTipoDocumento.get(), QStringLiteral("m_LookUpTipoDocumento_AfterRaiseZoom"),
             [this] { sbDescrizioneTipoDocumento(); });
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateLookUp"));
        throw;
    }
}

void AnagraficaPF_f::zoom(LookUp *lookUp, const QString &procedure, std::function<void()> writeBack)
{
    connect(lookUp, &LookUp::AfterRaiseZoom, this, [this, procedure, writeBack] {
        try {
            ErrorReporter::instance().Clear();
            writeBack();
        } catch (const KvError &error) {
            report(error, procedure, true);
        }
    });
}

void AnagraficaPF_f::sbDescrizioneTipoDocumento()
{
    lblDescrizioneTipoDocumento->setText(
        m_LookUpTipoDocumento ? m_LookUpTipoDocumento->columns().item(QStringLiteral("Descrizione")).value().toString() : QString());
}

void AnagraficaPF_f::sbProposizioneDatiComuneResidenza()
{
    const KvValue sigla = m_LookupCapResidenza->columns().item(QStringLiteral("SiglaProvincia")).value();
    m_LookUpComuneResidenza->setValue(m_LookupCapResidenza->columns().item(QStringLiteral("idComune")).value());
    m_LookUpProvinciaResidenza->setValue(sigla);
    m_LookUpSiglaProvinciaResidenza->setValue(sigla);
}

void AnagraficaPF_f::sbProposizioneDatiProvinciaResidenza()
{
    const KvValue sigla = m_LookUpComuneResidenza->columns().item(QStringLiteral("SiglaProvincia")).value();
    m_LookUpProvinciaResidenza->setValue(sigla);
    m_LookUpSiglaProvinciaResidenza->setValue(sigla);
    if (blankTrimmed(QXCAPResidenza).isEmpty())
        m_LookupCapResidenza->setValue(m_LookUpComuneResidenza->value());
}

// ---- field behaviour --------------------------------------------------------------------------

QString AnagraficaPF_f::sessoScelto() const
{
    return optSessoM->value() ? QStringLiteral("M") : optSessoF->value() ? QStringLiteral("F") : QString();
}

void AnagraficaPF_f::ricontrollaDatiAnagrafici()
{
    for (const char *name : {"Codice Fiscale", "Nome", "Cognome", "Data di Nascita"})
        m_controls->validator(QString::fromUtf8(name)).Revalidate(true);
    m_LookUpComuneNascita->Revalidate(true);
    m_LookUpSiglaProvinciaNascita->Revalidate(true);
}

void AnagraficaPF_f::sbProponiCodiceFiscale()
{
    try {
        const QString nome = blankTrimmed(QXNome), cognome = blankTrimmed(QXCognome), comune = blankTrimmed(QXComuneNascita),
                      provincia = blankTrimmed(QXSiglaProvinciaNascita);
        const QString data = utility().DateToStorage(QXDataNascita->text()).trimmed();
        const QString sesso = sessoScelto();
        if (sesso.isEmpty() || nome.isEmpty() || cognome.isEmpty() || data.isEmpty() || comune.isEmpty() || provincia.isEmpty()
            || !blankTrimmed(QXCodiceFiscale).isEmpty())
            return;
        const QString luogo = ModuloMain::fnRecuperaCodiceComune(comune, provincia);
        QXCodiceFiscale->setText(ModuloMain::fnCalcolaCodiceFiscale(cognome, nome, data, sesso, luogo));
        ricontrollaDatiAnagrafici();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiCodiceFiscale"));
    }
}

void AnagraficaPF_f::sbProponiDatiAnagrafici()
{
    try {
        const QString codice = QXCodiceFiscale->text().trimmed().toUpper();
        if (!sessoScelto().isEmpty() || !blankTrimmed(QXNome).isEmpty() || !blankTrimmed(QXCognome).isEmpty()
            || !utility().DateToStorage(QXDataNascita->text()).trimmed().isEmpty() || !blankTrimmed(QXComuneNascita).isEmpty()
            || !blankTrimmed(QXSiglaProvinciaNascita).isEmpty() || codice.isEmpty())
            return;
        QString nascita, sesso, luogo, provincia, codiceLuogo;
        if (!ModuloMain::fnDecodificaCodiceFiscale(codice, nascita, sesso, luogo, provincia, codiceLuogo))
            return;
        if (!nascita.isEmpty())
            QXDataNascita->setText(utility().DateToDisplay(nascita));
        if (sesso == QLatin1String("M"))
            optSessoM->setValue(true);
        else
            optSessoF->setValue(true);
        QXNome->setText(blankTrimmed(QXNome));
        QXCognome->setText(blankTrimmed(QXCognome));
        QXSiglaProvinciaNascita->setText(provincia);
        QXComuneNascita->setText(luogo);
        ricontrollaDatiAnagrafici();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiDatiAnagrafici"));
    }
}

void AnagraficaPF_f::sbProponeProvinciaNascita()
{
    if (!blankTrimmed(QXComuneNascita).isEmpty() && blankTrimmed(QXSiglaProvinciaNascita).isEmpty())
        m_LookUpSiglaProvinciaNascita->setValue(m_LookUpComuneNascita->columns().item(QStringLiteral("SiglaProvincia")).value());
}

void AnagraficaPF_f::sbProponeComuneResidenza()
{
    if (!blankTrimmed(QXCAPResidenza).isEmpty() && blankTrimmed(QXComuneResidenza).isEmpty()
        && blankTrimmed(QXProvinciaResidenza).isEmpty() && blankTrimmed(QXSiglaProvinciaResidenza).isEmpty())
        sbProposizioneDatiComuneResidenza();
}

void AnagraficaPF_f::sbProponeProvinciaResidenza()
{
    if (!blankTrimmed(QXComuneResidenza).isEmpty() && blankTrimmed(QXProvinciaResidenza).isEmpty()
        && blankTrimmed(QXSiglaProvinciaResidenza).isEmpty())
        sbProposizioneDatiProvinciaResidenza();
}

void AnagraficaPF_f::regolaP()
{
    if (blankTrimmed(QXSiglaProvinciaResidenza).isEmpty())
        m_LookUpSiglaProvinciaResidenza->setValue(
            m_LookUpProvinciaResidenza->columns().item(QStringLiteral("SiglaProvincia")).value());
}

void AnagraficaPF_f::sbAttivaIdentificazioneDiretta(bool diretta)
{
    for (QWidget *control : std::initializer_list<QWidget *>{label("lblTipoDocumento"), label("lblNumeroDocumento"),
                                                             label("lblRilasciatoDa"), label("Label3"), label("lblDataRilascio"),
                                                             QXTipoDocumento, QXNumeroDocumento, QXRilasciatoDa, QXDataRilascio})
        control->setEnabled(diretta);
    lblInformazioniAcquisiteDa->setEnabled(!diretta);
    QXInformazioniAcquisiteDa->setEnabled(!diretta);
}

void AnagraficaPF_f::sbAzzeraDatiGiuridici()
{
    for (QXTextBox *box : {QXTipoDocumento, QXNumeroDocumento, QXRilasciatoDa, QXDataRilascio})
        box->setText(QString());
}

void AnagraficaPF_f::sbAzzeraDatiIndiretti()
{
    QXInformazioniAcquisiteDa->setText(QString());
}

void AnagraficaPF_f::sbAzzeraValidatori(const QStringList &names)
{
    if (!m_controls)
        return;
    for (const QString &name : names) {
        try {
            m_controls->ResetValidator(name);
        } catch (const KvError &) {
            // "Tipo Documento" has no validator: the reset of the others goes on.
        }
    }
}

void AnagraficaPF_f::optIdentificazioneDiretta_Click()
{
    try {
        ErrorReporter::instance().Clear();
        sbAttivaIdentificazioneDiretta(true);
        sbAzzeraDatiIndiretti();
        if (m_controls)
            m_controls->lookUp(QStringLiteral("TipoIdentificazione")).Clear();
        sbAzzeraValidatori({QStringLiteral("Informazioni Acquisite Da")});
        m_modifiche.bDatiModificati = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("optIdentificazioneDiretta_Click"), true);
    }
}

void AnagraficaPF_f::optIdentificazioneIndiretta_Click()
{
    try {
        ErrorReporter::instance().Clear();
        if (!m_bInLettura)
            Interaction::instance().msgBox(QStringLiteral("Con l'entrata in vigore del Dlgs 231/07 ") + QStringLiteral("\r\n")
                                               + QStringLiteral("(recepimento terza direttiva CE sull'antiriciclaggio):") + QStringLiteral("\r\n")
                                               + QStringLiteral("Per procedere con l'identificazione del cliente a mezzo terzi ")
                                               + QStringLiteral("\r\n")
                                               + QStringLiteral("è necessario possedere l'attestazione di cui all'art. 30 del Dlgs 231/07."),
                                           Interaction::Information);
        sbAttivaIdentificazioneDiretta(false);
        sbAzzeraDatiGiuridici();
        sbAzzeraValidatori({QStringLiteral("Tipo Documento"), QStringLiteral("Numero Documento"), QStringLiteral("Rilasciato Da"),
                            QStringLiteral("Data Rilascio")});
        if (m_LookUpTipoDocumento)
            m_LookUpTipoDocumento->Clear();
        sbDescrizioneTipoDocumento();
        m_modifiche.bDatiModificati = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("optIdentificazioneIndiretta_Click"), true);
    }
}

void AnagraficaPF_f::chkDittaIndividuale_Click()
{
    QXNaturaGiuridicaPF->setText(chkDittaIndividuale->isChecked() ? QStringLiteral("10") : QStringLiteral("0"));
}

void AnagraficaPF_f::Esposta_B_Click()
{
    CaricaPubblica_T->setVisible(Esposta_B->isChecked());
    CaricaPubblica_L->setVisible(Esposta_B->isChecked());
}
