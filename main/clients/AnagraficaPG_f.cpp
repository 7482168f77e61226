#include "main/clients/AnagraficaPG_f.h"
#include "main/clients/ModuloSoggetti.h"
#include "main/clients/fcAnagraficaPFDataEntry.h"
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
#include "platform/controls/Interaction.h"
#include "platform/controls/LinkCaption.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

struct Binding
{
    const char *column;
    QXTextBox *AnagraficaPG_f::*box;
};

QString blankTrimmed(QXTextBox *box)
{
    return box->text().trimmed();
}

const QString kFalsoClick = QStringLiteral("FalsoClick");

} // namespace

AnagraficaPG_f::AnagraficaPG_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnagraficaPG_f"));
    LblHeaders = makeFormTitle(this, 11205).LblHeaders;
    LblHeaders->setText(QStringLiteral("Identificazione persone giuridiche"));

    QFrame *societa = makeFormSection(this, QStringLiteral("fraSocieta"), 1, QStringLiteral(" Persona Giuridica "),
                                      QRectF(250, 700, 10700, 5500));
    auto *grid = new QGridLayout(societa);
    grid->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    grid->setVerticalSpacing(Twips::toPixelsY(60));
    QXPartitaIVA = makeFormBox(societa, "QXPartitaIVA", "lblPartitaIVA", QStringLiteral("Partita IVA"), 11, 0, 0);
    // 16 characters: a legal person's tax code may also be a personal one.
    QXCodiceFiscale = makeFormBox(societa, "QXCodiceFiscale", "lblCodiceFiscale", QStringLiteral("Codice Fiscale"), 16, 0, 2);
    qxDenominazione = makeFormBox(societa, "qxDenominazione", "lblDenominazione", QStringLiteral("Denominazione"), 70, 1, 0, 3);
    auto *nota = new QLabel(
        QStringLiteral("(Ragione Sociale da atto costitutivo esclusa la natura giuridica, senza abbreviazioni)"), societa);
    nota->setObjectName(QStringLiteral("lblDenominazioneNota"));
    grid->addWidget(nota, 2, 1, 1, 5);
    QXNaturaGiuridica = makeFormBox(societa, "QXNaturaGiuridica", "lblNaturaGiuridica", QStringLiteral("Natura Giuridica"), 255, 3, 0);
    QXSigla = makeFormBox(societa, "QXSigla", "lblSigla", QStringLiteral("Sigla"), 150, 3, 2, 2);
    auto *notaSigla = new QLabel(QStringLiteral("(abbreviazione, se presente nell'atto costitutivo)"), societa);
    notaSigla->setObjectName(QStringLiteral("lblSiglaNota"));
    grid->addWidget(notaSigla, 4, 3, 1, 3);
    QXSettoreInteresse = makeFormBox(societa, "QXSettoreInteresse", "lblSettoreInteresse",
                                     QStringLiteral("Attività / Settore di interesse"), 50, 5, 0, 3);
    QXDataCostituzione = makeFormBox(societa, "QXDataCostituzione", "lblDataCostituzione", QStringLiteral("Data Costituzione"), 10, 6, 0);
    QXDataIdentificazione = makeFormBox(societa, "QXDataIdentificazione", "lblDataIdentificazione",
                                        QStringLiteral("Data Identificazione"), 10, 6, 2);
    QXInformazioniAcquisiteDa = makeFormBox(societa, "QXInformazioniAcquisiteDa", "lblInformazioniAcquisiteDa",
                                            QStringLiteral("Tipo Identificazione:"), 150, 7, 0, 3);
    QXIndirizzoRes = makeFormBox(societa, "QXIndirizzoRes", "lblIndirizzoRes", QStringLiteral("Indirizzo"), 35, 8, 0, 2,
                                 QStringLiteral("(Domicilio)"));
    QXCAPRes = makeFormBox(societa, "QXCAPRes", "lblCAPRes", QStringLiteral("(C.a.p.)"), 5, 8, 4);
    QXComuneRes = makeFormBox(societa, "QXComuneRes", "lblComuneRes", QStringLiteral("Comune"), 30, 9, 0, 1,
                              QStringLiteral("(Comune Domicilio)"));
    QXProvinciaRes = makeFormBox(societa, "QXProvinciaRes", "lblProvinciaRes", QStringLiteral("Provincia"), 15, 9, 2);
    QXSiglaProvinciaRes = makeFormBox(societa, "QXSiglaProvinciaRes", "lblSiglaProvinciaRes", QString(), 2, 9, 4);
    QXPaeseEsteroRes = makeFormBox(societa, "QXPaeseEsteroRes", "lblPaeseEsteroRes", QStringLiteral("Paese Estero"), 30, 10, 0, 2);
    QXIndirizzoLegale = makeFormBox(societa, "QXIndirizzoLegale", "lblIndirizzoLegale", QStringLiteral("Indirizzo"), 35, 11, 0, 2,
                                    QStringLiteral("(Sede legale)"));
    QXCAPSedeLegale = makeFormBox(societa, "QXCAPSedeLegale", "lblCAPSedeLegale", QStringLiteral("(C.a.p.)"), 5, 11, 4);
    QXComuneLegale = makeFormBox(societa, "QXComuneLegale", "lblComuneLegale", QStringLiteral("Comune"), 30, 12, 0, 1,
                                 QStringLiteral("(Comune Sede legale)"));
    QXProvinciaLegale = makeFormBox(societa, "QXProvinciaLegale", "lblProvinciaLegale", QStringLiteral("Provincia"), 15, 12, 2);
    QXSiglaProvinciaLegale = makeFormBox(societa, "QXSiglaProvinciaLegale", "lblSiglaProvinciaLegale", QString(), 2, 12, 4);
    QXPaeseEstero = makeFormBox(societa, "QXPaeseEstero", "lblPaeseEstero", QStringLiteral("Paese Estero"), 30, 13, 0, 2);
    for (QXTextBox *box : {QXDataCostituzione, QXDataIdentificazione})
        box->setFormat(2);
    for (const auto &[column, stretch] : {std::pair{1, 3}, std::pair{3, 3}, std::pair{5, 1}})
        grid->setColumnStretch(column, stretch);
    grid->setRowStretch(14, 1);

    QFrame *rappresentante = makeFormSection(this, QStringLiteral("fraRappresentante"), 2, QStringLiteral(" Rappresentate legale "),
                                             QRectF(250, 6250, 10700, 3450));
    auto *rap = new QGridLayout(rappresentante);
    rap->setContentsMargins(Twips::toPixelsX(150), Twips::toPixelsY(330), Twips::toPixelsX(150), 0);
    rap->setVerticalSpacing(Twips::toPixelsY(45));
    QXRappresentanteLegale = makeFormBox(rappresentante, "QXRappresentanteLegale", "lblRappresentanteLegale",
                                         QStringLiteral("Rappresentante Legale"), 70, 0, 0, 2);
    const auto imageButton = [&](const char *name) {
        auto *button = new QToolButton(rappresentante);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
        button->setToolTip(QStringLiteral("Inserisci un nuovo elemento (F5)"));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    imgNuovoUfficio = imageButton("imgNuovoUfficio");
    rap->addWidget(imgNuovoUfficio, 0, 4, Qt::AlignLeft);
    const auto dato = [&](const char *captionName, const QString &caption, const char *name, int row) {
        auto *caption_ = new QLabel(caption, rappresentante);
        caption_->setObjectName(QString::fromUtf8(captionName));
        rap->addWidget(caption_, row, 0);
        auto *value = new QLabel(rappresentante);
        value->setObjectName(QString::fromUtf8(name));
        rap->addWidget(value, row, 1, 1, 5);
        return value;
    };
    lblDescrizioneCodiceFiscale = dato("lblCodiceFiscaleRappresentante", QStringLiteral("Codice Fiscale"), "lblDescrizioneCodiceFiscale", 1);
    lblIndirizzoCompleto = dato("lblIndirizzoRappresentante", QStringLiteral("Indirizzo"), "lblIndirizzoCompleto", 2);
    lblAttivitàLavorativa = dato("lblAttivitaRappresentante", QStringLiteral("Attività lavorativa"), "lblAttivitàLavorativa", 3);
    auto *lblTitolare = new QLabel(QStringLiteral(" Titolare effettivo "), rappresentante);
    lblTitolare->setObjectName(QStringLiteral("lblTitolareEffettivo"));
    rap->addWidget(lblTitolare, 4, 0);
    ListaTitolari_L = new ListView(rappresentante);
    ListaTitolari_L->setObjectName(QStringLiteral("ListaTitolari_L"));
    ListaTitolari_L->setHeaderLabels({QStringLiteral("Titolare")});
    rap->addWidget(ListaTitolari_L, 5, 0, 4, 4);
    NuovoTitolareEffettivo_I = imageButton("NuovoTitolareEffettivo_I");
    rap->addWidget(NuovoTitolareEffettivo_I, 5, 4, Qt::AlignLeft);
    const auto link = [&](const char *name, const QString &caption, int row) {
        auto *label_ = new QLabel(caption, rappresentante);
        label_->setObjectName(QString::fromUtf8(name));
        LinkCaption::apply(label_);
        rap->addWidget(label_, row, 5);
        return label_;
    };
    lblPerContoDi = link("lblPerContoDi", QStringLiteral("Aggiungi titolare"), 5);
    lblRimuoviTitolare = link("lblRimuoviTitolare", QStringLiteral("Rimuovi titolare"), 6);
    lblRimuoviTitolare->setEnabled(false);
    lblRimuoviTitolare->installEventFilter(this);
    QXTitolareTemp = new QXTextBox(rappresentante);
    QXTitolareTemp->setObjectName(QStringLiteral("QXTitolareTemp"));
    QXTitolareTemp->setFixedHeight(Twips::toPixelsY(285));
    rap->addWidget(QXTitolareTemp, 7, 4, 1, 2);
    QXTitolareTemp->setVisible(false);
    for (const auto &[column, stretch] : {std::pair{1, 3}, std::pair{3, 3}, std::pair{5, 1}})
        rap->setColumnStretch(column, stretch);
    rap->setRowStretch(8, 1);

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    // Proposals made on entry before the text is remembered do not count as changes.
    propose(QXIndirizzoLegale, QStringLiteral("QXIndirizzoLegale_GotFocus"), [this] {
        if (QXIndirizzoLegale->text().isEmpty())
            QXIndirizzoLegale->setText(QXIndirizzoRes->text());
    });
    propose(QXCAPSedeLegale, QStringLiteral("QXCAPSedeLegale_GotFocus"), [this] {
        if (blankTrimmed(QXCAPSedeLegale).isEmpty())
            QXCAPSedeLegale->setText(QXCAPRes->text());
    });
    propose(QXComuneLegale, QStringLiteral("QXComuneLegale_GotFocus"), [this] {
        if (blankTrimmed(QXComuneLegale).isEmpty())
            m_LookUpComuneSedeLegale->setValue(m_LookUpComuneRes->value());
    });
    propose(QXProvinciaLegale, QStringLiteral("QXProvinciaLegale_GotFocus"), [this] {
        if (blankTrimmed(QXProvinciaLegale).isEmpty())
            m_LookUpProvinciaSedeLegale->setValue(m_LookUpProvinciaRes->value());
    });
    propose(QXSiglaProvinciaLegale, QStringLiteral("QXSiglaProvinciaLegale_GotFocus"), [this] {
        if (blankTrimmed(QXSiglaProvinciaLegale).isEmpty())
            m_LookUpSiglaProvinciaSedeLegale->setValue(m_LookUpSiglaProvinciaRes->value());
    });
    propose(QXPaeseEstero, QStringLiteral("QXPaeseEstero_GotFocus"), [this] {
        if (blankTrimmed(QXPaeseEstero).isEmpty())
            m_controls->lookUp(QStringLiteral("Paese Estero"))
                .setValue(m_controls->lookUp(QStringLiteral("Paese Estero Residenza")).value());
    });
    track(QXCAPRes, [this] { sbProponeComune(bloccoResidenza()); });
    track(QXCAPSedeLegale, [this] { sbProponeComune(bloccoLegale()); });
    track(QXComuneRes, [this] { sbProponeProvincia(bloccoResidenza()); });
    track(QXComuneLegale, [this] { sbProponeProvincia(bloccoLegale()); });
    track(QXProvinciaRes, [this] { regolaP(bloccoResidenza()); });
    track(QXProvinciaLegale, [this] { regolaP(bloccoLegale()); });
    for (QXTextBox *box : {QXPartitaIVA, QXCodiceFiscale, qxDenominazione, QXNaturaGiuridica, QXSigla, QXSettoreInteresse,
                           QXDataCostituzione, QXDataIdentificazione, QXInformazioniAcquisiteDa, QXIndirizzoRes,
                           QXSiglaProvinciaRes, QXPaeseEsteroRes, QXIndirizzoLegale, QXSiglaProvinciaLegale, QXPaeseEstero})
        track(box, {});
    // The tax code is remembered first: the VAT number copied in counts as a change.
    propose(QXCodiceFiscale, QStringLiteral("QXCodiceFiscale_GotFocus"), [this] {
        if (QXCodiceFiscale->text().isEmpty())
            QXCodiceFiscale->setText(QXPartitaIVA->text());
    });

    connect(QXRappresentanteLegale, &QXTextBox::Change, this, &AnagraficaPG_f::QXRappresentanteLegale_Change);
    connect(imgNuovoUfficio, &QToolButton::clicked, this, &AnagraficaPG_f::imgNuovoUfficio_Click);
    connect(NuovoTitolareEffettivo_I, &QToolButton::clicked, this, &AnagraficaPG_f::NuovoTitolareEffettivo_I_Click);
    connect(ListaTitolari_L, &ListView::Click, this, &AnagraficaPG_f::ListaTitolari_L_Click);
    connect(QXTitolareTemp, &QXTextBox::GotFocus, this, &AnagraficaPG_f::QXTitolareTemp_GotFocus);
    Form_Load();
}

AnagraficaPG_f::~AnagraficaPG_f() = default;

QLabel *AnagraficaPG_f::label(const char *name) const
{
    return findChild<QLabel *>(QString::fromUtf8(name));
}

void AnagraficaPG_f::report(const KvError &error, const QString &procedure, bool show) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".AnagraficaPG_f.") + procedure,
                                     ErrorEntry::Failure, !show, 0);
    if (show)
        ErrorReporter::instance().ShowErrors();
}

void AnagraficaPG_f::track(QXTextBox *box, std::function<void()> followUp)
{
    TrackChanges::box(this, m_modifiche, box, std::move(followUp),
                      [this](const KvError &error, const QString &procedure) { report(error, procedure, true); });
}

void AnagraficaPG_f::propose(QXTextBox *box, const QString &procedure, std::function<void()> proposal)
{
    connect(box, &QXTextBox::GotFocus, this, [this, box, procedure, proposal] {
        try {
            ErrorReporter::instance().Clear();
            if (m_controls) {
                const QString before = box->text();
                proposal();
                // A proposal copied in is selected, as a box's text is on entry: typing replaces it.
                if (box->text() != before)
                    box->edit()->selectAll();
            }
        } catch (const KvError &error) {
            report(error, procedure, true);
        }
    });
}

bool AnagraficaPG_f::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblRimuoviTitolare && event->type() == QEvent::MouseButtonRelease && lblRimuoviTitolare->isEnabled())
        lblRimuoviTitolare_Click();
    return QWidget::eventFilter(watched, event);
}

// ---- life cycle -------------------------------------------------------------------------------

void AnagraficaPG_f::Form_Load()
{
    try {
        ErrorReporter::instance().Clear();
        m_modifiche.sbAzzeraModifiche();
        Twips::setGeometry(this, QRectF(0, 0, 11205, 9800));
        Utility::LayoutFormDataEntry(this);
        for (int i = 1; i <= 2; ++i)
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)),
                                                findChild<QLabel *>(QStringLiteral("shCap%1").arg(i)));
        m_LookUpTitolare = ModuloMain::fnCreateLookUpPersonaFisica(QXTitolareTemp, lblPerContoDi, QStringLiteral("CodiceTitolare"));
        if (m_LookUpTitolare)
            connect(m_LookUpTitolare.get(), &LookUp::Validated, this, &AnagraficaPG_f::m_LookUpTitolare_Validated);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), true);
    }
}

void AnagraficaPG_f::setBaseForm(FormBase *baseForm)
{
    if (m_base)
        disconnect(m_base, nullptr, this, nullptr);
    m_base = baseForm;
    if (!m_base)
        return;
    connect(m_base, &FormBase::FastInsert, this, &AnagraficaPG_f::m_base_FastInsert);
    connect(m_base, &FormBase::RecordCreated, this,
            &AnagraficaPG_f::m_base_RecordCreated);
}

void AnagraficaPG_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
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

void AnagraficaPG_f::sbInitializeDM()
{
    try {
        delete m_DataManager;
        m_DataManager = new TableRecord(this);
        m_DataManager->setTableName(QStringLiteral("Soggetto"));
        const Binding before[] = {{"PartitaIva", &AnagraficaPG_f::QXPartitaIVA},
                                  {"CodiceFiscale", &AnagraficaPG_f::QXCodiceFiscale},
                                  {"Denominazione", &AnagraficaPG_f::qxDenominazione}};
        const Binding after[] = {{"IndirizzoDomicilioSedeLegale", &AnagraficaPG_f::QXIndirizzoLegale},
                                 {"CAPSedeLegale", &AnagraficaPG_f::QXCAPSedeLegale},
                                 {"ComuneSedeLegale", &AnagraficaPG_f::QXComuneLegale},
                                 {"ProvinciaSedeLegale", &AnagraficaPG_f::QXProvinciaLegale},
                                 {"SiglaProvinciaSedeLegale", &AnagraficaPG_f::QXSiglaProvinciaLegale},
                                 {"PaeseEsteroSedeLegale", &AnagraficaPG_f::QXPaeseEstero},
                                 {"Sigla", &AnagraficaPG_f::QXSigla},
                                 {"DataCostituzione", &AnagraficaPG_f::QXDataCostituzione},
                                 {"AttivitaLavorativa", &AnagraficaPG_f::QXSettoreInteresse},
                                 {"DataIdentificazione", &AnagraficaPG_f::QXDataIdentificazione},
                                 {"IndirizzoResidenza", &AnagraficaPG_f::QXIndirizzoRes},
                                 {"CAPResidenza", &AnagraficaPG_f::QXCAPRes},
                                 {"ComuneResidenza", &AnagraficaPG_f::QXComuneRes},
                                 {"ProvinciaResidenza", &AnagraficaPG_f::QXProvinciaRes},
                                 {"SiglaProvinciaResidenza", &AnagraficaPG_f::QXSiglaProvinciaRes},
                                 {"PaeseEsteroResidenza", &AnagraficaPG_f::QXPaeseEsteroRes}};
        DataFields &fields = m_DataManager->fields();
        for (const Binding &b : before)
            fields.item(QString::fromUtf8(b.column)).setControl(BoundControl(this->*b.box));
        fields.item(QStringLiteral("lnkNaturaGiuridica")).setControl(BoundControl(&m_controls->lookUp(QStringLiteral("NaturaGiuridica"))));
        for (const Binding &b : after)
            fields.item(QString::fromUtf8(b.column)).setControl(BoundControl(this->*b.box));
        fields.item(QStringLiteral("IDRappresentanteLegale"))
            .setControl(BoundControl(&m_controls->lookUp(QStringLiteral("RappresentanteLegale"))));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"));
        throw;
    }
}

bool AnagraficaPG_f::Read()
{
    bool letto = false;
    try {
        ErrorReporter::instance().Clear();
        m_controls->Reset();
        fnLoadData();
        m_modifiche.vValoreIniziale = QXPartitaIVA->text().trimmed().toUpper();
        m_modifiche.bDatiModificati = false;
        letto = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"));
    }
    Interaction::instance().doEvents();
    return letto;
}

bool AnagraficaPG_f::fnLoadData()
{
    try {
        DataFields &fields = m_DataManager->fields();
        fields.item(QStringLiteral("IDSoggetto")).setValue(m_base->fields()->item(QStringLiteral("IDSoggetto")).value());
        if (!m_DataManager->Read(true))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto richiesto non è presente in anagrafica."));
        m_controls->lookUp(QStringLiteral("RappresentanteLegale")).setValue(fields.item(QStringLiteral("IDRappresentanteLegale")).value());
        sincronizzaomnigest();
        QXInformazioniAcquisiteDa->setText(ModuloSoggetti::fnRestituisciAcquisiteDa(
            static_cast<int>(fields.item(QStringLiteral("TipoIdentificazione")).value().toLongLong())));
        m_controls->lookUp(QStringLiteral("TipoIdentificazione")).Revalidate(false);
        sbVisualizzaDatiRappresentante();
        visualizzaDatiTitolareEffettivo();
        m_modifiche.bDatiModificati = false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnLoadData"));
        throw;
    }
    return false;
}

void AnagraficaPG_f::sincronizzaomnigest()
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

bool AnagraficaPG_f::Save()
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
    form.fnVerificaGiàPresente = [this] { return fnVerificaSocietàGiàPresente(); };
    form.sbAssociazioneCampiSganciati = [this] { sbAssociazioneCampiSganciati(); };
    form.verificaSeSalvare = [this] { return verificaSeSalvare(); };
    form.sbAggiornaCollegati = [this] { sbUpdateDatiTitolareEffettivo(); };
    form.sbClearFields = [this] { sbClearFields(); };
    form.report = [this](const KvError &error, const QString &procedure) { report(error, procedure); };
    return ModuloSoggetti::fnSalva(form);
}

bool AnagraficaPG_f::verificaSeSalvare()
{
    // The date of incorporation and the single owner's column do not reach the archive.
    for (const QString &column : m_DataManager->changedColumns())
        if (column.compare(QLatin1String("DataCostituzione"), Qt::CaseInsensitive) != 0
            && column.compare(QLatin1String("idtitolareeffettivo"), Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

void AnagraficaPG_f::sbAssociazioneCampiSganciati()
{
    DataFields &fields = m_DataManager->fields();
    fields.item(QStringLiteral("TipoSoggetto")).setValue(2);
    fields.item(QStringLiteral("IDRappresentanteLegale"))
        .setValue(m_controls->lookUp(QStringLiteral("RappresentanteLegale")).columns().item(QStringLiteral("IDSoggetto")).value());
    if (m_base->mode() == 0)
        fields.item(QStringLiteral("idSoggettoRegarch")).setValue(0);
    m_base->setDescription(qxDenominazione->text());
    fields.item(QStringLiteral("TipoIdentificazione"))
        .setValue(m_controls->lookUp(QStringLiteral("TipoIdentificazione")).columns().item(QStringLiteral("IDIdentificazione")).value());
}

void AnagraficaPG_f::sbClearFields()
{
    m_modifiche.vValoreIniziale.clear();
    m_modifiche.bDatiModificati = false;
    for (QLabel *shown : {lblDescrizioneCodiceFiscale, lblIndirizzoCompleto, lblAttivitàLavorativa})
        shown->clear();
    ListaTitolari_L->Clear();
    lblRimuoviTitolare->setEnabled(false);
    ErrorReporter::instance().Clear();
    m_DataManager->AddNew(false);
    m_controls->Reset();
    QXPartitaIVA->setFocus();
}

bool AnagraficaPG_f::Delete()
{
    ErrorReporter::instance().Clear();
    return false;
}

bool AnagraficaPG_f::authorizeAbandon()
{
    ErrorReporter::instance().Clear();
    return m_modifiche.fnAutorizzaAbbandono();
}

void AnagraficaPG_f::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *AnagraficaPG_f::resizer()
{
    return ActiveResize1;
}

// ---- checks before saving -------------------------------------------------------------------

void AnagraficaPG_f::segnala(const QString &check, const QString &message, int kind) const
{
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, message,
                                     Utility::ProgramName() + QStringLiteral(".AnagraficaPG_f.") + check, kind, false, 0);
}

int AnagraficaPG_f::fnValidazioneDati()
{
    try {
        int flags = fnVerificaSocietàGiàPresente();
        flags |= fnVerificaMancanza(QXCAPRes, QStringLiteral("fnVerificaMancanzaCAP"),
                                    QStringLiteral("Il CAP ") + QStringLiteral("Sede di Residenza") + QStringLiteral(" non è stata inserito."));
        flags |= fnVerificaMancanza(QXCAPSedeLegale, QStringLiteral("fnVerificaMancanzaCAP"),
                                    QStringLiteral("Il CAP ") + QStringLiteral("Sede Legale") + QStringLiteral(" non è stata inserito."));
        flags |= fnVerificaMancanza(QXProvinciaRes, QStringLiteral("fnVerificaMancanzaProvincia"),
                                    QStringLiteral("Il campo ") + QStringLiteral("Provincia Residenza") + QStringLiteral(" non è stato inserito."));
        flags |= fnVerificaMancanza(QXProvinciaLegale, QStringLiteral("fnVerificaMancanzaProvincia"),
                                    QStringLiteral("Il campo ") + QStringLiteral("Provincia Legale") + QStringLiteral(" non è stato inserito."));
        flags |= fnVerificaMancanza(QXSettoreInteresse, QStringLiteral("fnVerificaMancanzaAttività"),
                                    QStringLiteral("L'attività lavorativa non è stata inserita."), 1);
        flags |= fnVerificaMancanza(QXRappresentanteLegale, QStringLiteral("fnVerificaMancanzaRappresentanteLegale"),
                                    QStringLiteral("Il Rappresentante Legale non è stata inserito."), 1);
        flags |= ModuloMain::fnVerificaCompatibilitàProvinciaNazionale(QXPaeseEsteroRes->text(), QXSiglaProvinciaRes->text(),
                                                                       QStringLiteral("Domicilio"));
        flags |= ModuloMain::fnVerificaCompatibilitàProvinciaNazionale(QXPaeseEstero->text(), QXSiglaProvinciaLegale->text(),
                                                                       QStringLiteral("Sede Legale"));
        return flags;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnValidazioneDati"));
        throw;
    }
}

int AnagraficaPG_f::fnVerificaSocietàGiàPresente()
{
    try {
        // The same VAT number, name or tax code, over every kind and state.
        QString sql = QStringLiteral("SELECT IDSoggetto, PartitaIVA, Denominazione FROM %1 WHERE (PartitaIVA = ? OR Denominazione = ? "
                                     "OR CodiceFiscale = ?)")
                          .arg(manager().TableName(QStringLiteral("Soggetto")));
        QList<KvValue> values{KvValue(QXPartitaIVA->text().trimmed()), KvValue(qxDenominazione->text().trimmed()),
                              KvValue(QXCodiceFiscale->text().trimmed())};
        if (m_base->mode() == 1) {
            sql += QStringLiteral(" AND IDSoggetto <> ?");
            values << KvValue(m_base->fields()->item(QStringLiteral("IDSoggetto")).value().toLongLong());
        }
        auto rows = BoundStatement::open(manager().mainConnection(), sql + QStringLiteral(" LIMIT 1"), values);
        const bool presente = !rows->eof();
        rows->Close();
        if (!presente)
            return 1;
        segnala(QStringLiteral("fnVerificaSocietàGiàPresente"),
                QStringLiteral("In archivio è già presente una società con la stessa Partita IVA / Denominazione."), ErrorEntry::Failure);
        return 10;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaSocietàGiàPresente"));
        throw;
    }
}

int AnagraficaPG_f::fnVerificaMancanza(QXTextBox *box, const QString &check, const QString &message, int passed)
{
    if (!blankTrimmed(box).isEmpty())
        return passed;
    segnala(check, message, ErrorEntry::Warning);
    return 48;
}

// ---- validators and look-ups -----------------------------------------------------------------

short AnagraficaPG_f::ControlloPartitaIVA(const QString &text)
{
    return ModuloCommon::fnVerificaPartitaIVA(text);
}

short AnagraficaPG_f::ControlloCodiceFiscale(const QString &text)
{
    return ModuloCommon::fnVerificaPartitaIVA(text) == 0 ? 0 : ModuloCommon::fnVerificaCodiceFiscale(text);
}

QString AnagraficaPG_f::fnScriptNaturaGiuridica() const
{
    return QStringLiteral("Result = Not Validation.IsBlankField And UCase(Trim({QXNaturaGiuridica.text})) <> \"DI\"");
}

void AnagraficaPG_f::sbCreateValidators()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        m_controls->AddValidator(ModuloMain::fnPartitaIVAErrata(BoundControl(QXPartitaIVA), this, 1, QStringLiteral("Partita IVA Errata")));
        // Its own rule: the VAT number's would test QXPartitaIVA again.
        m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl(QXCodiceFiscale), QStringLiteral("Codice Fiscale Errato"),
                                                                 this, ModuloMain::fnScriptCodiceFiscale(), 0, QString()));
        const struct
        {
            QXTextBox *box;
            const char *name;
            QString script;
        } rows[] = {
            {qxDenominazione, "Denominazione", QString()},
            {QXNaturaGiuridica, "Natura Giuridica", fnScriptNaturaGiuridica()},
            {QXIndirizzoLegale, "Indirizzo Sede Legale", QString()},
            {QXIndirizzoRes, "Indirizzo Residenza", QString()},
            {QXDataCostituzione, "Data Costituzione", QString()},
            {QXDataIdentificazione, "Data Identificazione", QString()},
            {QXInformazioniAcquisiteDa, "Informazioni Acquisite Da", QString()},
        };
        for (const auto &row : rows)
            m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl(row.box), QString::fromUtf8(row.name), this,
                                                                     row.script, 0, QString()));
        // Dates of what has already happened.
        for (const auto &[box, name] : {std::pair{QXDataCostituzione, "Data Costituzione"}, std::pair{QXDataIdentificazione, "Data Identificazione"}})
            m_controls->AddValidator(ModuloMain::fnValidatoreData(BoundControl(box), QString::fromUtf8(name), this, false));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"));
        throw;
    }
}

std::shared_ptr<LookUp> AnagraficaPG_f::fnCreateLookUpNaturaGriuridica()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXNaturaGiuridica);
        lookUp->setLabel(label("lblNaturaGiuridica"));
        lookUp->setDisplayField(QStringLiteral("SpecieGiuridica"));
        lookUp->setTableName(QStringLiteral("lckNaturaGiuridica"));
        lookUp->setName(QStringLiteral("NaturaGiuridica"));
        const QString d = ModuloMain::sDelimitatoreTesto;
        lookUp->setFilter(QStringLiteral(" SpecieGiuridica <> ") + d + d + QStringLiteral(" and SpecieGiuridica <> ") + d
                          + QStringLiteral("DI") + d);
        lookUp->setOption1(false);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("IDNaturaGiuridica"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("SpecieGiuridica"), 1000, 1, 0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Descrizione"), 5000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpNaturaGriuridica"));
        return nullptr;
    }
}

std::shared_ptr<LookUp> AnagraficaPG_f::fnCreateLookUpRappresentanteLegale()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXRappresentanteLegale);
        lookUp->setLabel(label("lblRappresentanteLegale"));
        lookUp->setDisplayField(QStringLiteral("Denominazione"));
        lookUp->setTableName(QStringLiteral("Soggetto"));
        lookUp->setName(QStringLiteral("RappresentanteLegale"));
        // Every natural person, binned ones too.
        lookUp->setFilter(QStringLiteral(" TipoSoggetto = 1"));
        lookUp->setOption1(false);
        lookUp->setOption3(false);
        lookUp->setFreeText(false);
        lookUp->setRequiredType(1);
        lookUp->setRequiredMessage(QStringLiteral("Il Rappresentante Legale non è stata inserito."));
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("IDSoggetto"), -1, 2, -1);
        for (const char *column : {"Denominazione", "CodiceFiscale", "IndirizzoResidenza", "ComuneResidenza", "ProvinciaResidenza",
                                   "SiglaProvinciaResidenza", "AttivitaLavorativa"})
            ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QString::fromLatin1(column), 2000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpRappresentanteLegale"));
        return nullptr;
    }
}

void AnagraficaPG_f::sbCreateLookUp()
{
    try {
        m_LookUpComuneSedeLegale = ModuloMain::fnCreateLookUpComune(label("lblComuneLegale"), QXComuneLegale,
                                                                    QStringLiteral("Comune Sede Legale"), false);
        m_LookUpProvinciaSedeLegale = ModuloMain::fnCreateLookUpProvinciaResidenza(
            QXProvinciaLegale, label("lblProvinciaLegale"), QStringLiteral("Provincia Sede Legale"), false, true);
        m_LookUpSiglaProvinciaSedeLegale = ModuloMain::fnCreateLookUpSiglaProvincia(nullptr, QXSiglaProvinciaLegale,
                                                                                    QStringLiteral("Sigla Provincia Sede Legale"));
        m_LookUpComuneRes = ModuloMain::fnCreateLookUpComune(label("lblComuneRes"), QXComuneRes, QStringLiteral("Comune Residenza"), false);
        m_LookUpProvinciaRes = ModuloMain::fnCreateLookUpProvinciaResidenza(QXProvinciaRes, label("lblProvinciaRes"),
                                                                            QStringLiteral("Provincia Residenza "), false, true);
        m_LookUpSiglaProvinciaRes = ModuloMain::fnCreateLookUpSiglaProvincia(nullptr, QXSiglaProvinciaRes,
                                                                             QStringLiteral("Sigla Provincia Residenza"));
        m_LookupCapSedeLegale = ModuloMain::fnCreateLookUpCAP(QXCAPSedeLegale, nullptr, QStringLiteral("Cap Sede Legale"), false, true);
        m_LookupCapResidenza = ModuloMain::fnCreateLookUpCAP(QXCAPRes, nullptr, QStringLiteral("Cap Residenza"), false, true);

        m_controls->AddLookUp(fnCreateLookUpNaturaGriuridica());
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpPaeseEstero(QXPaeseEstero, label("lblPaeseEstero"), QStringLiteral("Paese Estero")));
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpPaeseEstero(QXPaeseEsteroRes, label("lblPaeseEsteroRes"),
                                                                    QStringLiteral("Paese Estero Residenza")));
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpSettoreDiInteresse(QXSettoreInteresse, label("lblSettoreInteresse"),
                                                                           QStringLiteral("SettoreInteresse"), false));
        m_controls->AddLookUp(fnCreateLookUpRappresentanteLegale());
        for (const auto &lookUp : {m_LookUpComuneSedeLegale, m_LookUpProvinciaSedeLegale, m_LookUpSiglaProvinciaSedeLegale,
                                   m_LookUpComuneRes, m_LookUpProvinciaRes, m_LookUpSiglaProvinciaRes, m_LookupCapSedeLegale,
                                   m_LookupCapResidenza})
            m_controls->AddLookUp(lookUp);
        m_controls->AddLookUp(ModuloMain::fnCreateLookUpAcquisizioneSvoltaDa(QXInformazioniAcquisiteDa,
                                                                             label("lblInformazioniAcquisiteDa"), QString()));
        connect(&m_controls->lookUp(QStringLiteral("RappresentanteLegale")), &LookUp::Validated, this,
                &AnagraficaPG_f::QXRappresentanteLegale_Change);

        const auto sigla = [](LookUp *from) { return from->columns().item(QStringLiteral("SiglaProvincia")).value(); };
        for (const Blocco &blocco : {bloccoResidenza(), bloccoLegale()}) {
            LookUp *cap = (this->*blocco.lookUpCap).get(), *comune = (this->*blocco.lookUpComune).get(),
                   *provincia = (this->*blocco.lookUpProvincia).get(), *siglaProvincia = (this->*blocco.lookUpSigla).get();
            const QString suffisso = blocco.cap == QXCAPRes ? QStringLiteral("Residenza") : QStringLiteral("SedeLegale");
            // A pick replaces whatever the other boxes of the block held.
            zoom(cap, QStringLiteral("m_LookupCap%1_AfterRaiseZoom").arg(suffisso), [=] {
                comune->setValue(cap->columns().item(QStringLiteral("idComune")).value());
                provincia->setValue(sigla(cap));
                siglaProvincia->setValue(sigla(cap));
            });
            zoom(comune, QStringLiteral("m_LookUpComune%1_AfterRaiseZoom").arg(suffisso), [=] {
                provincia->setValue(sigla(comune));
                siglaProvincia->setValue(sigla(comune));
                cap->setValue(comune->columns().item(QStringLiteral("IDComune")).value());
            });
            zoom(provincia, QStringLiteral("m_LookUpProvincia%1_AfterRaiseZoom").arg(suffisso),
                 [=] { siglaProvincia->setValue(sigla(provincia)); });
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateLookUp"));
        throw;
    }
}

void AnagraficaPG_f::zoom(LookUp *lookUp, const QString &procedure, std::function<void()> writeBack)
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

// ---- field behaviour --------------------------------------------------------------------------

AnagraficaPG_f::Blocco AnagraficaPG_f::bloccoResidenza() const
{
    return {QXCAPRes, QXComuneRes, QXProvinciaRes, QXSiglaProvinciaRes, &AnagraficaPG_f::m_LookupCapResidenza,
            &AnagraficaPG_f::m_LookUpComuneRes, &AnagraficaPG_f::m_LookUpProvinciaRes, &AnagraficaPG_f::m_LookUpSiglaProvinciaRes};
}

AnagraficaPG_f::Blocco AnagraficaPG_f::bloccoLegale() const
{
    return {QXCAPSedeLegale, QXComuneLegale, QXProvinciaLegale, QXSiglaProvinciaLegale, &AnagraficaPG_f::m_LookupCapSedeLegale,
            &AnagraficaPG_f::m_LookUpComuneSedeLegale, &AnagraficaPG_f::m_LookUpProvinciaSedeLegale,
            &AnagraficaPG_f::m_LookUpSiglaProvinciaSedeLegale};
}

void AnagraficaPG_f::sbProposizioneDatiComune(const Blocco &b)
{
    LookUp &cap = *(this->*b.lookUpCap);
    const KvValue sigla = cap.columns().item(QStringLiteral("SiglaProvincia")).value();
    (this->*b.lookUpComune)->setValue(cap.columns().item(QStringLiteral("idComune")).value());
    (this->*b.lookUpProvincia)->setValue(sigla);
    (this->*b.lookUpSigla)->setValue(sigla);
}

void AnagraficaPG_f::sbProposizioneDatiProvincia(const Blocco &b)
{
    LookUp &comune = *(this->*b.lookUpComune);
    const KvValue sigla = comune.columns().item(QStringLiteral("SiglaProvincia")).value();
    (this->*b.lookUpProvincia)->setValue(sigla);
    (this->*b.lookUpSigla)->setValue(sigla);
    if (blankTrimmed(b.cap).isEmpty())
        (this->*b.lookUpCap)->setValue(comune.value());
}

void AnagraficaPG_f::sbProponeComune(const Blocco &b)
{
    if (!blankTrimmed(b.cap).isEmpty() && blankTrimmed(b.comune).isEmpty() && blankTrimmed(b.provincia).isEmpty()
        && blankTrimmed(b.sigla).isEmpty())
        sbProposizioneDatiComune(b);
}

void AnagraficaPG_f::sbProponeProvincia(const Blocco &b)
{
    if (!blankTrimmed(b.comune).isEmpty() && blankTrimmed(b.provincia).isEmpty() && blankTrimmed(b.sigla).isEmpty())
        sbProposizioneDatiProvincia(b);
}

void AnagraficaPG_f::regolaP(const Blocco &b)
{
    if (blankTrimmed(b.sigla).isEmpty())
        (this->*b.lookUpSigla)->setValue((this->*b.lookUpProvincia)->columns().item(QStringLiteral("SiglaProvincia")).value());
}

// ---- legal representative and beneficial owners -------------------------------------------

void AnagraficaPG_f::sbVisualizzaDatiRappresentante()
{
    const DataFields &row = m_controls->lookUp(QStringLiteral("RappresentanteLegale")).columns();
    const auto text = [&row](const char *column) { return row.item(QString::fromLatin1(column)).value().toString(); };
    lblDescrizioneCodiceFiscale->setText(text("CodiceFiscale"));
    QString indirizzo = text("IndirizzoResidenza") + QStringLiteral(" - ");
    const QString comune = text("ComuneResidenza").trimmed(), provincia = text("ProvinciaResidenza").trimmed(),
                  sigla = text("SiglaProvinciaResidenza").trimmed();
    if (!comune.isEmpty() || !provincia.isEmpty() || !sigla.isEmpty())
        indirizzo += comune + QStringLiteral(" - ") + provincia + QLatin1Char('(') + sigla + QLatin1Char(')');
    lblIndirizzoCompleto->setText(indirizzo);
    lblAttivitàLavorativa->setText(text("AttivitaLavorativa"));
}

void AnagraficaPG_f::QXRappresentanteLegale_Change()
{
    if (!m_controls)
        return;
    try {
        ErrorReporter::instance().Clear();
        LookUp &lookUp = m_controls->lookUp(QStringLiteral("RappresentanteLegale"));
        const qint64 id = lookUp.columns().item(QStringLiteral("IDSoggetto")).value().toLongLong();
        if (id != 0) {
            sbVisualizzaDatiRappresentante();
            // While a new company is entered, its representative is also an owner.
            if (m_base && m_base->mode() != 1)
                sbAggiungiTitolare(id, lookUp.columns().item(QStringLiteral("Denominazione")).value().toString());
        } else {
            for (QLabel *shown : {lblDescrizioneCodiceFiscale, lblIndirizzoCompleto, lblAttivitàLavorativa})
                shown->clear();
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("QXRappresentanteLegale_Change"), true);
    }
}

void AnagraficaPG_f::visualizzaDatiTitolareEffettivo()
{
    try {
        auto rows = BoundStatement::open(
            manager().mainConnection(),
            QStringLiteral("SELECT s.Denominazione, t.idSoggettoTitolareEffettivo, s.CodiceFiscale, s.PartitaIVA, s.TipoSoggetto "
                           "FROM %1 s INNER JOIN %2 t ON s.IDSoggetto = t.idSoggettoTitolareEffettivo WHERE t.idSoggetto = ?")
                .arg(manager().TableName(QStringLiteral("Soggetto")), manager().TableName(QStringLiteral("TitolariEffettivi"))),
            {KvValue(m_base->fields()->item(QStringLiteral("IDSoggetto")).value().toLongLong())});
        for (; !rows->eof(); rows->MoveNext()) {
            const bool fisica = rows->value(QStringLiteral("TipoSoggetto")).toLongLong() == 1;
            const QString codice = rows->value(fisica ? QStringLiteral("CodiceFiscale") : QStringLiteral("PartitaIVA")).toString();
            const QString key = QStringLiteral("K") + QString::number(rows->value(QStringLiteral("idSoggettoTitolareEffettivo")).toLongLong());
            if (!ListaTitolari_L->contains(key))
                ListaTitolari_L->Add(key, rows->value(QStringLiteral("Denominazione")).toString() + QStringLiteral(" (") + codice
                                              + QLatin1Char(')'));
        }
        rows->Close();
    } catch (const KvError &error) {
        report(error, QStringLiteral("visualizzaDatiTitolareEffettivo"));
        throw;
    }
}

void AnagraficaPG_f::sbUpdateDatiTitolareEffettivo()
{
    try {
        DataFields &fields = m_DataManager->fields();
        if (fields.item(QStringLiteral("TipoSoggetto")).value().toLongLong() != 2)
            return;
        const KvValue id(fields.item(QStringLiteral("IDSoggetto")).value().toLongLong());
        const QString table = manager().TableName(QStringLiteral("TitolariEffettivi"));
        DatabaseConnection &main = manager().mainConnection();
        BoundStatement::execute(main, QStringLiteral("DELETE FROM %1 WHERE idSoggetto = ?").arg(table), {id});
        const QString insert = QStringLiteral("INSERT INTO %1 (idSoggetto, idSoggettoTitolareEffettivo) VALUES (?, ?)").arg(table);
        for (int row = 0; row < ListaTitolari_L->count(); ++row)
            BoundStatement::execute(main, insert, {id, KvValue(ListaTitolari_L->key(row).mid(1).toLongLong())});
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbUpdateDatiTitolareEffettivo"));
        throw;
    }
}

void AnagraficaPG_f::sbAggiungiTitolare(qint64 idSoggetto, const QString &denominazione)
{
    const QString key = QStringLiteral("K") + QString::number(idSoggetto);
    if (idSoggetto <= 0 || ListaTitolari_L->contains(key))
        return;
    ListaTitolari_L->Add(key, denominazione + QStringLiteral(" (") + fnGetCodiceFiscale(idSoggetto) + QLatin1Char(')'));
}

QString AnagraficaPG_f::fnGetCodiceFiscale(qint64 idSoggetto)
{
    try {
        auto rows = BoundStatement::open(manager().mainConnection(),
                                         QStringLiteral("SELECT codicefiscale, partitaiva, tiposoggetto FROM %1 WHERE IDSoggetto = ?")
                                             .arg(manager().TableName(QStringLiteral("Soggetto"))),
                                         {KvValue(idSoggetto)});
        QString codice;
        if (!rows->eof())
            codice = rows->value(rows->value(QStringLiteral("tiposoggetto")).toLongLong() == 1 ? QStringLiteral("codicefiscale")
                                                                                               : QStringLiteral("partitaiva"))
                         .toString();
        rows->Close();
        return codice;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnGetCodiceFiscale"), true);
        return QString();
    }
}

void AnagraficaPG_f::m_LookUpTitolare_Validated()
{
    try {
        const qint64 id = m_LookUpTitolare->columns().item(QStringLiteral("idSoggetto")).value().toLongLong();
        if (id > 0)
            sbAggiungiTitolare(id, m_LookUpTitolare->columns().item(QStringLiteral("denominazione")).value().toString());
    } catch (const KvError &) {
        // A choice that cannot be listed changes nothing.
    }
    // Used: an owner removed later must not come back from here.
    QXTitolareTemp->setText(QString());
}

void AnagraficaPG_f::ListaTitolari_L_Click()
{
    lblRimuoviTitolare->setEnabled(ListaTitolari_L->count() > 0);
}

void AnagraficaPG_f::lblRimuoviTitolare_Click()
{
    const QString key = ListaTitolari_L->selectedKey();
    if (key.isEmpty())
        return;
    try {
        ListaTitolari_L->Remove(key);
    } catch (const KvError &) {
        // Already gone.
    }
    if (ListaTitolari_L->count() == 0)
        lblRimuoviTitolare->setEnabled(false);
}

void AnagraficaPG_f::imgNuovoUfficio_Click()
{
    try {
        ErrorReporter::instance().Clear();
        QXRappresentanteLegale->setFocus();
        insNuovaAnagrafica();
    } catch (const KvError &error) {
        report(error, QStringLiteral("imgNuovoUfficio_Click"), true);
    }
}

void AnagraficaPG_f::NuovoTitolareEffettivo_I_Click()
{
    try {
        ErrorReporter::instance().Clear();
        QXTitolareTemp->setText(QString());
        QXTitolareTemp->setVisible(true);
        QXTitolareTemp->setEnabled(true);
        QXTitolareTemp->setTag(kFalsoClick);
        QXTitolareTemp->setFocus();
        insNuovaAnagrafica();
        // The box only had to be the control the new person's form was asked from, which
        // gets the person back by its key: it is not left showing, empty, meanwhile.
        hideTitolareTemp();
    } catch (const KvError &error) {
        hideTitolareTemp();
        report(error, QStringLiteral("NuovoTitolareEffettivo_I_Click"), true);
    }
}

void AnagraficaPG_f::QXTitolareTemp_GotFocus()
{
    if (!QXTitolareTemp->tag().isEmpty()) {
        QXTitolareTemp->setTag(QString());
        return;
    }
    // Back from the natural-person form: a person saved there was listed by its key.
    hideTitolareTemp();
}

void AnagraficaPG_f::hideTitolareTemp()
{
    QXTitolareTemp->setTag(QString());
    QXTitolareTemp->setText(QString());
    QXTitolareTemp->setEnabled(false);
    QXTitolareTemp->setVisible(false);
}

void AnagraficaPG_f::insNuovaAnagrafica()
{
    try {
        ErrorReporter::instance().Clear();
        if (Navigator *navigator = Navigator::current())
            navigator->RunFormClass(new fcAnagraficaPFDataEntry);
    } catch (const KvError &error) {
        report(error, QStringLiteral("insNuovaAnagrafica"));
        throw;
    }
}

void AnagraficaPG_f::m_base_FastInsert(const QString &controlName)
{
    try {
        ErrorReporter::instance().Clear();
        if (controlName.toLower() == QLatin1String("qxrappresentantelegale"))
            insNuovaAnagrafica();
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_base_FastInsert"), true);
    }
}

void AnagraficaPG_f::m_base_RecordCreated(QWidget *control, const KvValue &key, const QString &description)
{
    const auto inside = [control](QWidget *box) { return control == box || box->isAncestorOf(control); };
    try {
        if (inside(QXRappresentanteLegale)) {
            // By its key: a namesake is never taken instead.
            m_controls->lookUp(QStringLiteral("RappresentanteLegale")).setValue(key);
        } else if (inside(QXTitolareTemp)) {
            sbAggiungiTitolare(key.toLongLong(), description);
            QXTitolareTemp->setText(QString());
            QXTitolareTemp->setTag(QString());
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_base_RecordCreated"), true);
    }
}
