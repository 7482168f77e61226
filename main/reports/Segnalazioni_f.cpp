#include "main/reports/Segnalazioni_f.h"
#include "platform/os/SystemErrorText.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/Interaction.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/common/Validator.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/LinkCaption.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/PrintBase.h"
#include "main/common/Progressivi.h"
#include "main/common/TaxCode.h"
#include "platform/os/Windows1252.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <tuple>

namespace {

Segnalazioni_f::ApriEstremiSpedizione g_apriEstremi;

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

CommonUtility &utility()
{
    return CommonApplication::instance().utility();
}

QString table(const QString &name)
{
    return manager().TableName(name);
}

// A memo takes and refuses what every box does; its text keeps its lines as CR LF, as the
// memo columns do.
QXTextBox *memoBox(QWidget *parent, const char *name, const QRectF &place)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMultiLine(true);
    box->edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::setGeometry(box, place);
    return box;
}

void caretAllaFine(QXTextBox *box)
{
    box->edit()->moveCursor(QTextCursor::End);
}

} // namespace

void Segnalazioni_f::setApriEstremiSpedizione(ApriEstremiSpedizione apri)
{
    g_apriEstremi = std::move(apri);
}

Segnalazioni_f::Segnalazioni_f(QWidget *parent) : QWidget(parent), m_cltID(std::make_shared<KeyedCollection>())
{
    setObjectName(QStringLiteral("Segnalazioni_f"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 8900));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;
    // The openers give their own title; this one is for an opening by name.
    LblHeaders->setText(QStringLiteral("Segnalazione operazione sospetta"));

    fraContenitore = new QFrame(this);
    fraContenitore->setObjectName(QStringLiteral("fraContenitore"));
    Twips::setGeometry(fraContenitore, QRectF(200, 750, 10700, 8000));
    shSep1 = new Shape(fraContenitore);
    shSep1->setObjectName(QStringLiteral("shSep1"));
    Twips::setGeometry(shSep1, QRectF(0, 120, 10700, 45));
    shCap1 = makeLabel(fraContenitore, "shCap1", QStringLiteral(" Informazioni generali  "), QRectF(100, 40, 2200, 225));
    lblTipologiaSegnalazione = makeLabel(fraContenitore, "lblTipologiaSegnalazione", QString(), QRectF(300, 330, 10000, 250));
    QFont corsivo = lblTipologiaSegnalazione->font();
    corsivo.setBold(true);
    corsivo.setItalic(true);
    lblTipologiaSegnalazione->setFont(corsivo);

    lblDestinatario = makeLabel(fraContenitore, "lblDestinatario", QStringLiteral("Alla c.a.:"), QRectF(300, 660, 4800, 225));
    QXDestinatario = makeTextBox(fraContenitore, "QXDestinatario", 1, 255, QRectF(300, 900, 4800, 705));
    QXDestinatario->setMultiLine(true);
    // The addressee is proposed again from destinatario.ini, a Windows-1252 file.
    QXDestinatario->setWindows1252(true);
    lblDataSegnalazione = makeLabel(fraContenitore, "lblDataSegnalazione", QStringLiteral("Data segnalazione"),
                                QRectF(5400, 660, 1700, 225));
    QXDataSegnalazione = makeTextBox(fraContenitore, "QXDataSegnalazione", 2, 10, QRectF(5400, 900, 1500, 285));
    QXDataSegnalazione->setAlignment(2);
    lblDataInvio = makeLabel(fraContenitore, "lblDataInvio", QStringLiteral("Data invio"), QRectF(7300, 660, 1500, 225));
    QXDataInvio = makeTextBox(fraContenitore, "QXDataInvio", 2, 10, QRectF(7300, 900, 1500, 285));
    QXDataInvio->setAlignment(2);
    cmdDatiSpedizione = new QPushButton(QStringLiteral("Spedizione…"), fraContenitore);
    cmdDatiSpedizione->setObjectName(QStringLiteral("cmdDatiSpedizione"));
    Twips::setGeometry(cmdDatiSpedizione, QRectF(8900, 870, 1500, 345));
    lblNumeroIdentificativo = makeLabel(fraContenitore, "lblNumeroIdentificativo", QStringLiteral("N° identificativo"),
                                    QRectF(5400, 1300, 1700, 225));
    QXNumeroIdentificativo = makeTextBox(fraContenitore, "QXNumeroIdentificativo", 0, 10, QRectF(5400, 1540, 1500, 285));
    QXNumeroIdentificativo->setAlignment(1);
    lblNumeroIdentificativo->setVisible(false);
    QXNumeroIdentificativo->setVisible(false);
    lblNumeroSegnalanti = makeLabel(fraContenitore, "lblNumeroSegnalanti", QStringLiteral("N° segnalanti"),
                                QRectF(7300, 1300, 1500, 225));
    QXNumeroSegnalanti = makeTextBox(fraContenitore, "QXNumeroSegnalanti", 1, 2, QRectF(7300, 1540, 800, 285));
    lblNumeroSegnalanti->setVisible(false);
    lblNumeroSegnalanti->setEnabled(false);
    QXNumeroSegnalanti->setVisible(false);
    QXNumeroSegnalanti->setEnabled(false);
    QXNumeroSegnalanti->setLocked(true);

    shSep2 = new Shape(fraContenitore);
    shSep2->setObjectName(QStringLiteral("shSep2"));
    Twips::setGeometry(shSep2, QRectF(0, 2000, 10700, 45));
    shCap2 = makeLabel(fraContenitore, "shCap2", QStringLiteral("Operazione da segnalare"), QRectF(100, 1920, 2400, 225));
    lblDataOperazione = makeLabel(fraContenitore, "lblDataOperazione", QStringLiteral("Data operazione"),
                              QRectF(300, 2250, 1600, 225));
    QXDataOperazione = makeTextBox(fraContenitore, "QXDataOperazione", 2, 10, QRectF(300, 2490, 1500, 285));
    QXDataOperazione->setAlignment(2);
    lblLuogoSegnalazione = makeLabel(fraContenitore, "lblLuogoSegnalazione", QStringLiteral("Luogo"),
                                 QRectF(2100, 2250, 1500, 225));
    QXLuogoSegnalazione = makeTextBox(fraContenitore, "QXLuogoSegnalazione", 1, 150, QRectF(2100, 2490, 5000, 285));
    lblCaratteristiche = makeLabel(fraContenitore, "lblCaratteristiche", QStringLiteral("Caratteristiche (*)"),
                               QRectF(300, 2900, 3000, 225));
    txtCaratteristiche = memoBox(fraContenitore, "txtCaratteristiche", QRectF(300, 3140, 10100, 1500));
    shNota = new Shape(fraContenitore);
    shNota->setObjectName(QStringLiteral("shNota"));
    shNota->setFillColor(0xC0FFFF);
    Twips::setGeometry(shNota, QRectF(300, 4760, 10100, 900));
    Label4 = makeLabel(fraContenitore, "Label4",
                   QStringLiteral("Nella segnalazione occorre evidenziare le anomalie avendo riguardo al contesto nel quale "
                                  "l’operazione è compiuta o richiesta e a tutte le informazioni disponibili. Le ragioni del "
                                  "sospetto devono essere illustrate e spiegate con accuratezza nella segnalazione, senza "
                                  "limitarsi al riferimento a uno o più indicatori."),
                   QRectF(400, 4800, 9900, 820));
    Label4->setWordWrap(true);
    lblMotivoSegnalazione = makeLabel(fraContenitore, "lblMotivoSegnalazione",
                                  QStringLiteral("Descrizione del motivo della segnalazione (*)"), QRectF(300, 5780, 5000, 225));
    LinkCaption::apply(lblMotivoSegnalazione);
    lblMotivoSegnalazione->installEventFilter(this);
    txtMotivoSegnalazione = memoBox(fraContenitore, "txtMotivoSegnalazione", QRectF(300, 6020, 10100, 1400));
    Label1 = makeLabel(fraContenitore, "Label1",
                   QStringLiteral("(*) Per creare testi contenenti più di una riga è possibile adoperare la combinazione di "
                                  "tasti CTRL + INVIO per andare a capo"),
                   QRectF(300, 7500, 10100, 225));

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));

    // A changed addressee is an unsaved change too.
    for (QXTextBox *box : {QXDataSegnalazione, QXDataInvio, QXDataOperazione, QXLuogoSegnalazione,
                           QXNumeroIdentificativo, QXNumeroSegnalanti, QXDestinatario}) {
        connect(box, &QXTextBox::GotFocus, this, [this, box] { m_modifiche.sbMemorizzaValore(box->text()); });
        connect(box, &QXTextBox::LostFocus, this, [this, box] { m_modifiche.sbVerificaModifica(box->text()); });
    }
    for (QXTextBox *memo : {txtCaratteristiche, txtMotivoSegnalazione}) {
        connect(memo, &QXTextBox::GotFocus, this, [this, memo] {
            m_modifiche.sbMemorizzaValore(memo->text());
            caretAllaFine(memo);
        });
        connect(memo, &QXTextBox::Validate, this, [this, memo](bool &) {
            m_modifiche.sbVerificaModifica(memo->text());
            ModuloMain::RemoveReturn(memo);
        });
    }
    connect(cmdDatiSpedizione, &QPushButton::clicked, this, &Segnalazioni_f::cmdDatiSpedizione_Click);

    try {
        ErrorReporter::instance().Clear();
        m_modifiche.sbAzzeraModifiche();
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, shSep1, shCap1);
        Utility::LayoutFormSeparatorCaption(this, shSep2, shCap2);
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("Form_Load"));
    }
}

Segnalazioni_f::~Segnalazioni_f() = default;

void Segnalazioni_f::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Segnalazioni_f.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

void Segnalazioni_f::reportAndShow(const KvError &error, const QString &procedure) const
{
    report(error, procedure, false);
    ErrorReporter::instance().ShowErrors();
}

bool Segnalazioni_f::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblMotivoSegnalazione && event->type() == QEvent::MouseButtonRelease) {
        lblMotivoSegnalazione_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Segnalazioni_f::setBaseForm(FormBase *baseForm)
{
    if (m_base)
        disconnect(m_base, nullptr, this, nullptr);
    m_base = baseForm;
    if (m_base)
        connect(m_base, &FormBase::Zoom, this, &Segnalazioni_f::m_base_Zoom);
}

void Segnalazioni_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
        m_DataManager = std::make_unique<TableRecord>();
        if (m_base && !m_base->caption().isEmpty())
            LblHeaders->setText(m_base->caption());
        if (windowTitle().isEmpty())
            setWindowTitle(LblHeaders->text());
        ModuloMain::sDelimitatoreTesto = manager().driver().sqlDialect().textDelimiter();
        sbCreateValidators();
        sbCreateLookUp();
        sbInitializeDM();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"), true);
    }
}

void Segnalazioni_f::sbCreateValidators()
{
    try {
        m_ControlsManager = std::make_unique<FormControlsManager>();
        const QList<QPair<QObject *, QString>> obbligatori{
            {QXDataSegnalazione, QStringLiteral("DataSegnalazione")}, {QXDataInvio, QStringLiteral("Data Invio")},
            {QXNumeroSegnalanti, QStringLiteral("NumeroSegnalanti")}, {QXDataOperazione, QStringLiteral("DataOperazione")},
            {txtCaratteristiche, QStringLiteral("Caratteristiche")},
            {txtMotivoSegnalazione, QStringLiteral("MotivoSegnalazione")},
            {QXDestinatario, QStringLiteral("Destinatario")}};
        for (const auto &[control, name] : obbligatori)
            m_ControlsManager->AddValidator(
                ModuloMain::fnCampoObbligatorio(BoundControl::fromObject(control), name, this, QString(), 0, QString()));
        // Events already happened; the report's own date also falls in the registers' years.
        const QList<std::tuple<QObject *, QString, bool>> date{{QXDataSegnalazione, QStringLiteral("DataSegnalazione"), true},
                                                              {QXDataInvio, QStringLiteral("Data Invio"), false},
                                                              {QXDataOperazione, QStringLiteral("DataOperazione"), false}};
        for (const auto &entry : date) {
            const QString name = std::get<1>(entry);
            const bool registro = std::get<2>(entry);
            m_ControlsManager->AddValidator(ModuloMain::fnValidatoreRegola(
                BoundControl::fromObject(std::get<0>(entry)), name, this,
                [name, registro](const QString &text) { return ModuloMain::fnErroreData(text, name, registro); }));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateValidators"), true);
    }
}

void Segnalazioni_f::sbCreateLookUp()
{
    try {
        if (auto lookUp = ModuloMain::fnCreateLookUpComune(lblLuogoSegnalazione, QXLuogoSegnalazione,
                                                           QStringLiteral("LuogoSegnalazione"), true))
            m_ControlsManager->AddLookUp(lookUp);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateLookUp"), true);
    }
}

void Segnalazioni_f::sbInitializeDM()
{
    try {
        m_DataManager->setConnection(manager().regarchConnection());
        m_DataManager->setTableName(QStringLiteral("sgnSegnalazioni"));
        // The dates and the addressee are moved by the form: the boxes show dd/mm/yyyy and
        // line feeds, the columns hold yyyymmdd and CR LF.
        m_DataManager->fields().item(QStringLiteral("qaNumeroSegnalanti")).setControl(BoundControl::fromObject(QXNumeroSegnalanti));
        m_DataManager->fields().item(QStringLiteral("qcLuogoOperazione")).setControl(BoundControl::fromObject(QXLuogoSegnalazione));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbInitializeDM"), true);
    }
}

bool Segnalazioni_f::Read()
{
    bool result = false;
    try {
        ErrorReporter::instance().Clear();
        if (m_ControlsManager)
            m_ControlsManager->Reset();
        m_Caricata = false;
        // Without its parameters the form does not know what to load and stays unusable.
        if (!sbAcquisizioneParametri())
            return false;
        result = fnLoadData();
        if (m_StatoForm == 0) {
            sbSuggestData();
        } else if (m_StatoForm == 3) {
            sbDeterminateSegnalationType();
            sbProposeOldData();
        }
        caretAllaFine(txtCaratteristiche);
        caretAllaFine(txtMotivoSegnalazione);
        m_modifiche.vValoreIniziale = QXDataSegnalazione->text().trimmed().toUpper();
        m_modifiche.bDatiModificati = false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"), true);
        return false;
    }
    return result && (m_StatoForm != 3 || m_Caricata);
}

bool Segnalazioni_f::sbAcquisizioneParametri()
{
    try {
        m_StatoForm = -1;
        if (!m_base || !m_base->parameters())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Parametri della segnalazione mancanti."));
        const Parameter &elenco = m_base->parameters()->item(QStringLiteral("cltID"));
        auto clt = elenco.object<KeyedCollection>();
        if (!clt)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("L'elenco delle prestazioni da segnalare è mancante."));
        m_cltID = clt;
        const int stato = m_base->parameters()->item(QStringLiteral("StatoForm")).value().toInt();
        if (stato == 0) {
            // Every service of a chosen one's registration (its number in its year) joins the report.
            const QString sql = ModuloMain::fnRigheRegistrazioni(table(QStringLiteral("regarchPrestazioni")), 1);
            const int scelti = m_cltID->Count();
            for (int i = 1; i <= scelti; ++i) {
                auto rows = BoundStatement::open(manager().regarchConnection(), sql, {m_cltID->Item(i).toLongLong()});
                for (; !rows->eof(); rows->MoveNext()) {
                    const qint64 id = rows->value(QStringLiteral("IDPrestazione")).toLongLong();
                    bool presente = false;
                    for (int j = 1; j <= m_cltID->Count() && !presente; ++j)
                        presente = m_cltID->Item(j).toLongLong() == id;
                    if (!presente)
                        m_cltID->Add(KvValue(id), QString::number(id));
                }
                rows->Close();
            }
        }
        m_StatoForm = stato;
        if (m_StatoForm == 0)
            m_Iniziale = true;
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbAcquisizioneParametri"), true);
        m_StatoForm = -1;
        return false;
    }
}

bool Segnalazioni_f::fnLoadData()
{
    try {
        if (m_StatoForm == 3) {
            m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).setValue(m_cltID->Item(1).toLongLong());
            if (!m_DataManager->Read(true))
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La segnalazione non è stata trovata."));
        }
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnLoadData"), true);
        return false;
    }
}

void Segnalazioni_f::sbSuggestData()
{
    try {
        sbProponeTipologiaSegnalazione(0, QString());
        QString data;
        sbProponiCaratteristiche(data);
        sbProponiDate(data);
        QXNumeroSegnalanti->setText(QStringLiteral("1"));
        cmdDatiSpedizione->setVisible(false);
        lblNumeroIdentificativo->setEnabled(false);
        QXNumeroIdentificativo->setEnabled(false);
        QXDestinatario->setText(LeggiTestoDestinatario());
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbSuggestData"), true);
    }
}

void Segnalazioni_f::sbDeterminateSegnalationType()
{
    try {
        if (m_DataManager->fields().item(QStringLiteral("qaInizialeSostitutiva")).value().toInt() == 0)
            m_Iniziale = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbDeterminateSegnalationType"), true);
    }
}

void Segnalazioni_f::sbRecuperaCaratteristicheVecchiaSegnalazione()
{
    m_idVecchiaSegnalazione = m_cltID->Item(1).toInt();
    m_cltID->Clear();
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT idPrestazione FROM %1 WHERE idSegnalazione = ?")
                                         .arg(table(QStringLiteral("sgnPrestazioniSegnalate"))),
                                     {m_idVecchiaSegnalazione});
    for (; !rows->eof(); rows->MoveNext())
        m_cltID->Add(KvValue(rows->value(QStringLiteral("idPrestazione")).toLongLong()));
    rows->Close();
}

void Segnalazioni_f::sbProposeOldData()
{
    try {
        sbRecuperaCaratteristicheVecchiaSegnalazione();
        TableRecord vecchia;
        vecchia.setConnection(manager().regarchConnection());
        vecchia.setTableName(QStringLiteral("sgnSegnalazioni"));
        vecchia.fields().item(QStringLiteral("idSegnalazioni")).setValue(m_idVecchiaSegnalazione);
        if (!vecchia.Read(true)) {
            Interaction::instance().msgBox(
                QStringLiteral("Non è stato possibile caricare le informazioni della precedente segnalazione ID = ")
                    + QString::number(m_idVecchiaSegnalazione) + QStringLiteral("\r\n")
                    + QStringLiteral("La procedura di salvataggio è stata annullata."),
                Interaction::Exclamation);
            return;
        }
        auto valore = [&vecchia](const char *name) { return vecchia.fields().item(QString::fromLatin1(name)).value(); };
        m_Spedita = valore("Spedita").toInt() != 0;
        m_DataSpedizione = valore("DataSpedizione").toString();
        m_NoteSpedizione = valore("NoteSpedizione").toString();
        m_NumeroVecchiaSegnalazione = valore("qaNumeroIdentificativo").toInt();
        lblNumeroIdentificativo->setVisible(true);
        QXNumeroIdentificativo->setVisible(true);
        QXNumeroIdentificativo->setText(QString::number(m_NumeroVecchiaSegnalazione));
        sbProponeTipologiaSegnalazione(m_NumeroVecchiaSegnalazione, valore("qaDataSegnalazione").toString());
        QXDataSegnalazione->setText(utility().DateToDisplay(valore("qaDataSegnalazione").toString()));
        QXDataInvio->setText(utility().DateToDisplay(valore("qaDataInvio").toString()));
        QXDataOperazione->setText(utility().DateToDisplay(valore("qcDataOperazione").toString()));
        QXLuogoSegnalazione->setText(valore("qcLuogoOperazione").toString());
        QXNumeroSegnalanti->setText(valore("qaNumeroSegnalanti").toString());
        QXDestinatario->setText(valore("Destinatario").toString());
        lblDataSegnalazione->setEnabled(false);
        QXDataSegnalazione->setEnabled(false);
        QString caratteristiche, motivo;
        sbShowData(m_idVecchiaSegnalazione, caratteristiche, motivo);
        txtCaratteristiche->setText(caratteristiche);
        txtMotivoSegnalazione->setText(motivo);
        m_Caricata = true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProposeOldData"), true);
    }
}

void Segnalazioni_f::sbShowData(int idSegnalazione, QString &caratteristiche, QString &motivo)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT qcDescrizioneOperazione, qcDescrizioneSospetto FROM %1 "
                                                    "WHERE idsegnalazioni = ?")
                                         .arg(table(QStringLiteral("sgnSegnalazioni"))),
                                     {idSegnalazione});
    if (!rows->eof()) {
        Utility::ReadTextToMemo(rows->field(QStringLiteral("qcDescrizioneOperazione")), caratteristiche);
        Utility::ReadTextToMemo(rows->field(QStringLiteral("qcDescrizioneSospetto")), motivo);
    }
    rows->Close();
}

void Segnalazioni_f::sbProponeTipologiaSegnalazione(int numero, const QString &data)
{
    try {
        if (m_Iniziale)
            lblTipologiaSegnalazione->setText(QStringLiteral("- Segnalazione Iniziale -"));
        else
            lblTipologiaSegnalazione->setText(QStringLiteral("Segnalazione Sostitutiva della segnalazione nr. ")
                                              + QString::number(numero) + QStringLiteral(" del ")
                                              + utility().DateToDisplay(data));
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponeTipologiaSegnalazione"), true);
    }
}

void Segnalazioni_f::cmdDatiSpedizione_Click()
{
    try {
        ErrorReporter::instance().Clear();
        sbVisualizzazioneEstremiSpedizione();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("cmdDatiSpedizione_Click"));
    }
}

void Segnalazioni_f::sbVisualizzazioneEstremiSpedizione()
{
    if (!g_apriEstremi)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La finestra degli estremi di spedizione non è disponibile."));
    EstremiSpedizione estremi{m_Spedita, m_DataSpedizione, m_NoteSpedizione};
    if (!g_apriEstremi(this, estremi))
        return;
    // Changed details are unsaved changes like any other.
    if (estremi.Spedita != m_Spedita || estremi.DataSpedizione != m_DataSpedizione || estremi.NoteInvio != m_NoteSpedizione)
        m_modifiche.bDatiModificati = true;
    m_Spedita = estremi.Spedita;
    m_DataSpedizione = estremi.DataSpedizione;
    m_NoteSpedizione = estremi.NoteInvio;
}

void Segnalazioni_f::lblMotivoSegnalazione_Click()
{
    try {
        ErrorReporter::instance().Clear();
        sbZoomMotivoSegnalazione();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("lblMotivoSegnalazione"));
    }
}

void Segnalazioni_f::m_base_Zoom(const QString &controlName)
{
    try {
        if (controlName.trimmed().toUpper() == QLatin1String("TXTMOTIVOSEGNALAZIONE"))
            sbZoomMotivoSegnalazione();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("m_base_Zoom"));
    }
}

void Segnalazioni_f::sbZoomMotivoSegnalazione()
{
    ZoomWindow zoom(this);
    zoom.setCaption(QStringLiteral("Elenco Motivi Segnalazione"));
    zoom.setDatabaseManager(&manager());
    zoom.setTableName(QStringLiteral("sgnlckIndicatoriAnomalie"));
    zoom.AddColumn(QStringLiteral("Codice"), QString(), QStringLiteral("Codice"), KvValue(), ZoomWindow::Description, 1000);
    zoom.AddColumn(QStringLiteral("Descrizione"), QString(), QStringLiteral("Descrizione"), KvValue(),
                   ZoomWindow::Description, 8000);
    zoom.Show();
    if (!zoom.selected())
        return;
    QString testo = txtMotivoSegnalazione->text();
    if (!testo.isEmpty())
        testo += QLatin1Char(' ');
    testo += zoom.SelectedFields(QStringLiteral("Descrizione")).toString();
    txtMotivoSegnalazione->setText(testo);
    caretAllaFine(txtMotivoSegnalazione);
    m_modifiche.bDatiModificati = true;
}

bool Segnalazioni_f::Delete()
{
    report(KvError(ErrorNumbers::UserMessage, QStringLiteral("not implemented")), QStringLiteral("IFormDataEntry_Delete"),
           true);
    return false;
}

bool Segnalazioni_f::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"));
        return false;
    }
}

void Segnalazioni_f::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *Segnalazioni_f::resizer()
{
    return ActiveResize1;
}

QString Segnalazioni_f::percorsoDestinatario()
{
    return ManageSettings::CartellaImpostazioni(CommonApplication::instance().environment().programFolder())
           + QStringLiteral("destinatario.ini");
}

QString Segnalazioni_f::LeggiTestoDestinatario()
{
    try {
        QFile file(percorsoDestinatario());
        if (!file.exists())
            return QString();
        if (!file.open(QIODevice::ReadOnly))
            throw KvError(ErrorNumbers::DatabaseFailure, SystemErrorText::italiano(file.errorString()));
        QString testo = Windows1252::decode(file.readAll());
        testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QStringList righe = testo.split(QLatin1Char('\n'));
        if (!righe.isEmpty() && righe.last().isEmpty())
            righe.removeLast();
        return righe.join(QLatin1String("\r\n"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Segnalazioni_f.LeggiTestoDestinatario"),
                                         ErrorEntry::Failure, true, 0);
        return QString();
    }
}

QString Segnalazioni_f::fnElencoProgressivi(const QString &alias, QList<KvValue> &values)
{
    if (m_cltID->Count() == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessuna prestazione è associata alla segnalazione."));
    for (int i = 1; i <= m_cltID->Count(); ++i)
        values << KvValue(m_cltID->Item(i).toLongLong());
    const QString righe = ModuloMain::fnRigheRegistrazioni(table(QStringLiteral("regarchPrestazioni")), m_cltID->Count());
    return alias + QStringLiteral(".idPrestazione IN (") + righe + QLatin1Char(')');
}

std::shared_ptr<Recordset> Segnalazioni_f::fnRecordSetDatiProposizione()
{
    try {
        QList<KvValue> values;
        const QString elenco = fnElencoProgressivi(QStringLiteral("P"), values);
        const QString soggetti = table(QStringLiteral("regarchSoggetti"));
        const QString sql =
            QStringLiteral("SELECT DISTINCT P.idProgressivo AS Progressivo, P.AnnoProgressivo, P.Descrizione AS DescrizionePrestazione, "
                           "P.Data AS DataPrestazione, P.Importo AS ImportoPrestazione, P.Multipla AS MultiplaRegistrazione, "
                           "C.idStato AS StatoCliente, C.Denominazione AS DenominazioneCliente, C.AttivitaLavorativa, "
                           "S.Denominazione AS DenominazioneUtente, S.idStato AS StatoSoggetto "
                           "FROM %1 P INNER JOIN %2 C ON P.idCliente = C.idCodice LEFT JOIN %2 S ON P.idSoggetto = S.idCodice "
                           "WHERE %3 AND P.idStato IN ('0', '4', '1') AND C.idStato IN ('0', '4', '1') "
                           "ORDER BY P.AnnoProgressivo, P.idProgressivo, C.Denominazione")
                .arg(table(QStringLiteral("regarchPrestazioni")), soggetti, elenco);
        return BoundStatement::open(manager().regarchConnection(), sql, values);
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRecordSetDatiProposizione"), true);
        return nullptr;
    }
}

bool Segnalazioni_f::fnRecordValido(Recordset &rows)
{
    // States 0, 1 and 4 are in force, as the queries let them through.
    auto usabile = [](const QString &stato) {
        return stato == QLatin1String("0") || stato == QLatin1String("1") || stato == QLatin1String("4");
    };
    const QString cliente = rows.value(QStringLiteral("StatoCliente")).toString().trimmed();
    const QString soggetto = rows.value(QStringLiteral("StatoSoggetto")).toString().trimmed();
    return usabile(cliente) && (soggetto.isEmpty() || usabile(soggetto));
}

QString Segnalazioni_f::fnSuggestSubject(Recordset &rows)
{
    const QString cliente = rows.value(QStringLiteral("DenominazioneCliente")).toString().trimmed();
    const QString attivita = rows.value(QStringLiteral("AttivitaLavorativa")).toString().trimmed();
    const QString soggetto = rows.value(QStringLiteral("DenominazioneUtente")).toString().trimmed();
    if (cliente.isEmpty())
        return soggetto.isEmpty() ? QString() : QStringLiteral("- ") + soggetto;
    QString riga = QStringLiteral("- ") + cliente;
    if (!attivita.isEmpty())
        riga += QStringLiteral(" (") + attivita + QStringLiteral(") ");
    if (!soggetto.isEmpty())
        riga += QStringLiteral(" per conto di ") + soggetto;
    return riga;
}

void Segnalazioni_f::sbProponiCaratteristiche(QString &data)
{
    try {
        auto rows = fnRecordSetDatiProposizione();
        if (!rows)
            return;
        if (rows->eof()) {
            rows->Close();
            return;
        }
        QString testo = txtCaratteristiche->text();
        for (; !rows->eof(); rows->MoveNext()) {
            if (!fnRecordValido(*rows))
                continue;
            const QString numero = ModuloMain::fnNumeroAnno(rows->value(QStringLiteral("Progressivo")).toString(),
                                                rows->value(QStringLiteral("AnnoProgressivo")).toString());
            const QString descrizione = rows->value(QStringLiteral("DescrizionePrestazione")).toString();
            bool nuovaIntestazione = false;
            if (numero + descrizione != m_UltimaIntestazione) {
                const QString intestazione = descrizione + QStringLiteral(" - Prestazione nr.") + numero + QLatin1Char(':');
                testo = testo.isEmpty() ? intestazione : testo + QStringLiteral("\r\n\r\n") + intestazione;
                m_UltimaIntestazione = numero + descrizione;
                nuovaIntestazione = true;
            }
            const QString riga = fnSuggestSubject(*rows);
            if (!riga.isEmpty() && numero + riga != m_UltimoCliente) {
                m_UltimoCliente = numero + riga;
                testo += QStringLiteral("\r\n") + riga;
            }
            const QString dataPrestazione = rows->value(QStringLiteral("DataPrestazione")).toString();
            if (dataPrestazione > data)
                data = dataPrestazione;
            // A multiple registration counts once under its header, however many clients it has.
            if (nuovaIntestazione)
                m_ChiaviMultiple.Clear();
            const QString chiave = QStringLiteral("M") + rows->value(QStringLiteral("MultiplaRegistrazione")).toString().trimmed();
            if (!m_ChiaviMultiple.Exists(chiave)) {
                m_ChiaviMultiple.Add(KvValue(QStringLiteral("1")), chiave);
                m_ImportoTotale += rows->value(QStringLiteral("ImportoPrestazione")).toDouble();
            }
        }
        rows->Close();
        txtCaratteristiche->setText(testo);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiCaratteristiche"), true);
    }
}

void Segnalazioni_f::sbProponiDate(const QString &dataPrestazione)
{
    QXDataSegnalazione->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (m_Iniziale)
        QXDataInvio->setText(QXDataSegnalazione->textMaskered());
    QXDataOperazione->setText(utility().DateToDisplay(dataPrestazione));
}

// ---- The persons of the report ----

std::shared_ptr<Recordset> Segnalazioni_f::fnRecordSetElencoClientiCoinvolti()
{
    try {
        QList<KvValue> values;
        const QString elenco = fnElencoProgressivi(QStringLiteral("P"), values);
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT P.idProgressivo, P.Data AS DataPrestazione, P.Descrizione, P.Importo, "
                "P.CodiceLegame AS TipoLegameSoggetti, "
                "S.Denominazione AS DenominazioneUtente, S.CodiceFiscale AS CodiceFiscaleSoggetto, "
                "S.PaeseEstero AS PaeseEsteroSoggetto, S.ComuneNascita AS ComuneNascitaSoggetto, "
                "S.DataNascita AS DataNascitaSoggetto, S.Cap AS CapSoggetto, S.Comune AS ComuneSoggetto, "
                "S.Indirizzo AS IndirizzoSoggetto, S.Provincia AS ProvinciaSoggetto, S.idSesso AS SessoSoggetto, "
                "S.idSoggetto AS id_Soggetto, S.idStato AS StatoSoggetto, "
                "SE.NaturaGiuridica AS NaturaGiuridicaSoggetto, SE.NascitaProvincia AS NascitaProvinciaSoggetto, "
                "SE.TipoSoggetto AS TipoSoggettoEXT, SE.Cognome AS CognomeSoggetto, SE.Nome AS NomeSoggetto, "
                "SE.idSoggetto AS ID_SoggettoEXT, SE.slSiglaProvincia AS SiglaProvinciaSoggetti, "
                "SE.DataCostituzione AS DataCostituzioneSoggetti, SE.PartitaIva AS PartitaIVASoggetto, SE.SiglaSoggetto, "
                "SE.rlPaeseEstero AS RappLegPaeseEstero, SE.rlCodiceFiscale AS RappLegCodiceFiscale, "
                "SE.rlCognome AS RappLegCognome, SE.rlNome AS RappLegNome, SE.rlComuneNascita AS RappLegComuneNascita, "
                "SE.rlDataNascita AS RappLegDataNascita, SE.rlProvinciaNascita AS RappLegProvinciaNascita, "
                "SE.rlidSesso AS RappLegSesso, SE.rlIndirizzo AS RappLegIndirizzoResidenza, SE.rlComune AS RappLegComune, "
                "SE.rlProvincia AS RappLegProvincia, SE.idLegaleRappresentante AS RappLegidSoggetto, "
                "SE.slComune AS ComuneSedeLegaleSoggetto, SE.slProvincia AS ProvinciaSedeLegaleSoggetto, "
                "C.Denominazione AS DenominazioneCliente, C.AttivitaLavorativa, C.PaeseEstero AS PaeseEsteroCliente, "
                "C.CodiceFiscale AS CodiceFiscaleCliente, C.ComuneNascita AS ComuneNascitaCliente, "
                "C.DataNascita AS DataNascitaCliente, C.Cap AS CapResidenzaCliente, C.Comune AS ComuneCliente, "
                "C.Indirizzo AS IndirizzoCliente, C.Provincia AS ProvinciaCliente, C.idSesso AS SessoCliente, "
                "C.idSoggetto AS id_Cliente, C.idStato AS StatoCliente, "
                "CE.NaturaGiuridica AS NaturaGiuridicaCliente, CE.Cognome AS CognomeCliente, CE.Nome AS NomeCliente, "
                "CE.NascitaProvincia AS NascitaProvinciaCliente, CE.idSoggetto AS ID_ClienteEXT "
                "FROM %1 P INNER JOIN %2 C ON C.idCodice = P.idCliente "
                "LEFT JOIN %3 CE ON CE.idSoggettoRegarch = C.idSoggetto "
                "LEFT JOIN %2 S ON S.idCodice = P.idSoggetto "
                "LEFT JOIN %3 SE ON SE.idSoggettoRegarch = S.idSoggetto "
                "WHERE %4 AND P.idStato IN ('0', '4', '1')")
                .arg(table(QStringLiteral("regarchPrestazioni")), table(QStringLiteral("regarchSoggetti")),
                     table(QStringLiteral("sgnSoggetti")), elenco);
        return BoundStatement::open(manager().regarchConnection(), sql, values);
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRecordSetElencoClientiCoinvolti"), true);
        return nullptr;
    }
}

Segnalazioni_f::Verifica Segnalazioni_f::fnVerifyRecord(Recordset &rows)
{
    try {
        if (!fnRecordValido(rows))
            return Verifica::Salta;
        auto incompleto = [&rows](const char *denominazione) {
            return KvError(ErrorNumbers::UserMessage,
                           QStringLiteral("Il Soggetto '") + rows.value(QString::fromLatin1(denominazione)).toString()
                               + QStringLiteral("' contiene delle informazioni incomplete!\r\nLa tabella sgnSoggetti non è popolata."));
        };
        if (rows.value(QStringLiteral("id_Soggetto")).toLongLong() != 0
            && rows.value(QStringLiteral("ID_SoggettoEXT")).toLongLong() == 0)
            throw incompleto("DenominazioneUtente");
        if (rows.value(QStringLiteral("ID_ClienteEXT")).toLongLong() == 0)
            throw incompleto("DenominazioneCliente");
        return Verifica::Usabile;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerifyRecord"), true);
        return Verifica::Errore;
    }
}

bool Segnalazioni_f::fnPaeseEstero(const QString &siglaProvincia)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT SiglaProvincia FROM %1 WHERE SiglaProvincia = ?")
                                         .arg(table(QStringLiteral("lckProvince"))),
                                     {siglaProvincia});
    const bool estero = rows->eof() || rows->value(QStringLiteral("SiglaProvincia")).toString().trimmed() == QLatin1String("EE");
    rows->Close();
    return estero;
}

QString Segnalazioni_f::fnValoreNonPrevisto(const QString &text, bool estero)
{
    return text.isEmpty() && estero ? QStringLiteral("NON PREVISTO") : text;
}

QString Segnalazioni_f::fnSesso(const KvValue &idSesso)
{
    return idSesso.isBlank() ? QString() : ModuloMain::decodeLckSesso(idSesso.toInt());
}

Segnalazioni_f::Scheda Segnalazioni_f::fnRecuperoDatiClienti(Recordset &rows)
{
    auto v = [&rows](const char *name) { return rows.value(QString::fromLatin1(name)); };
    Scheda scheda;
    scheda[QStringLiteral("idSegnalazione")] = m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value();
    const QString provincia = ModuloMain::fnRecuperaSiglaProvincia(v("ProvinciaCliente").toString());
    const bool estero = fnPaeseEstero(provincia);
    // A foreign client without a tax code is written as not foreseen; a stored one is kept.
    scheda[QStringLiteral("CodiceFiscale")] = fnValoreNonPrevisto(v("CodiceFiscaleCliente").toString(), estero);
    scheda[QStringLiteral("Cognome")] = v("CognomeCliente");
    scheda[QStringLiteral("Nome")] = v("NomeCliente");
    scheda[QStringLiteral("NaturaGiuridica")] = v("NaturaGiuridicaCliente");
    scheda[QStringLiteral("ComuneNascita")] = v("ComuneNascitaCliente");
    scheda[QStringLiteral("ProvinciaNascita")] = v("NascitaProvinciaCliente");
    scheda[QStringLiteral("DataNascita")] = v("DataNascitaCliente");
    scheda[QStringLiteral("CAP")] = v("CapResidenzaCliente");
    const QString comune = v("ComuneCliente").toString();
    scheda[QStringLiteral("Comune")] = estero && comune.trimmed().isEmpty() ? v("PaeseEsteroCliente").toString() : comune;
    scheda[QStringLiteral("Indirizzo")] = v("IndirizzoCliente");
    scheda[QStringLiteral("Provincia")] = provincia;
    scheda[QStringLiteral("Sesso")] = fnSesso(v("SessoCliente"));
    scheda[QStringLiteral("TipoLegame")] = v("TipoLegameSoggetti");
    scheda[QStringLiteral("ID")] = v("id_Cliente");
    return scheda;
}

std::optional<Segnalazioni_f::Scheda> Segnalazioni_f::fnRiempimentoInformazioniSoggetto(Recordset &rows)
{
    auto v = [&rows](const char *name) { return rows.value(QString::fromLatin1(name)); };
    if (v("id_Soggetto").toLongLong() == 0)
        return std::nullopt;
    Scheda scheda;
    scheda[QStringLiteral("idSegnalazione")] = m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value();
    const QString provincia = ModuloMain::fnRecuperaSiglaProvincia(v("ProvinciaSoggetto").toString());
    const bool estero = fnPaeseEstero(provincia);
    scheda[QStringLiteral("TipoSoggetto")] = v("TipoSoggettoEXT");
    scheda[QStringLiteral("CodiceFiscale")] = fnValoreNonPrevisto(v("CodiceFiscaleSoggetto").toString(), estero);
    scheda[QStringLiteral("Cognome")] = v("CognomeSoggetto");
    scheda[QStringLiteral("Nome")] = v("NomeSoggetto");
    scheda[QStringLiteral("NaturaGiuridica")] = v("NaturaGiuridicaSoggetto");
    scheda[QStringLiteral("ComuneNascita")] = v("ComuneNascitaSoggetto");
    scheda[QStringLiteral("ProvinciaNascita")] = v("NascitaProvinciaSoggetto");
    scheda[QStringLiteral("DataNascita")] = v("DataNascitaSoggetto");
    scheda[QStringLiteral("CAP")] = v("CapSoggetto");
    const QString comune = v("ComuneSoggetto").toString();
    scheda[QStringLiteral("Comune")] = estero && comune.trimmed().isEmpty() ? v("PaeseEsteroSoggetto").toString() : comune;
    scheda[QStringLiteral("Indirizzo")] = v("IndirizzoSoggetto");
    scheda[QStringLiteral("Provincia")] = provincia;
    scheda[QStringLiteral("Sesso")] = fnSesso(v("SessoSoggetto"));
    scheda[QStringLiteral("TipoLegame")] = v("TipoLegameSoggetti");
    scheda[QStringLiteral("ID")] = v("id_Soggetto");
    return scheda;
}

QString Segnalazioni_f::fixNaturaGiuridica(QString &denominazione, QString &naturaGiuridica)
{
    denominazione = denominazione.trimmed();
    naturaGiuridica = naturaGiuridica.trimmed();
    // The legal form and the one separator before it are dropped from the end.
    if (naturaGiuridica.size() < denominazione.size() && denominazione.endsWith(naturaGiuridica, Qt::CaseInsensitive))
        denominazione = denominazione.left(denominazione.size() - naturaGiuridica.size() - 1);
    return denominazione;
}

std::optional<Segnalazioni_f::Scheda> Segnalazioni_f::fnRecuperoDatiRappresentanteLegale(Recordset &rows,
                                                                                         const Scheda &soggetto)
{
    auto v = [&rows](const char *name) { return rows.value(QString::fromLatin1(name)); };
    if (v("TipoSoggettoEXT").toInt() != 2)
        return std::nullopt;
    Scheda scheda;
    scheda[QStringLiteral("idSegnalazione")] = m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value();
    const QString provincia = ModuloMain::fnRecuperaSiglaProvincia(v("RappLegProvincia").toString());
    const bool estero = fnPaeseEstero(provincia);
    const bool sedeEstera = fnPaeseEstero(v("SiglaProvinciaSoggetti").toString());
    scheda[QStringLiteral("CodiceFiscale")] = fnValoreNonPrevisto(v("RappLegCodiceFiscale").toString(), estero);
    scheda[QStringLiteral("CodiceFiscaleSocietà")] = soggetto.value(QStringLiteral("CodiceFiscale"));
    scheda[QStringLiteral("Cognome")] = v("RappLegCognome");
    scheda[QStringLiteral("Nome")] = v("RappLegNome");
    QString denominazione = v("DenominazioneUtente").toString();
    QString natura = v("NaturaGiuridicaSoggetto").toString();
    scheda[QStringLiteral("Denominazione")] = fixNaturaGiuridica(denominazione, natura);
    scheda[QStringLiteral("DataCostituzione")] = v("DataCostituzioneSoggetti");
    scheda[QStringLiteral("PartitaIVA")] = v("PartitaIVASoggetto");
    scheda[QStringLiteral("NaturaGiuridica")] = v("NaturaGiuridicaSoggetto");
    scheda[QStringLiteral("ComuneNascita")] = v("RappLegComuneNascita");
    scheda[QStringLiteral("NascitaProvincia")] = v("RappLegProvinciaNascita");
    scheda[QStringLiteral("DataNascita")] = v("RappLegDataNascita");
    const QString comune = v("RappLegComune").toString();
    scheda[QStringLiteral("Comune")] = estero && comune.trimmed().isEmpty() ? v("RappLegPaeseEstero").toString() : comune;
    scheda[QStringLiteral("Indirizzo")] = v("RappLegIndirizzoResidenza");
    scheda[QStringLiteral("Provincia")] = provincia;
    const QString sede = v("ComuneSedeLegaleSoggetto").toString();
    scheda[QStringLiteral("SedeLegaleComune")] =
        sedeEstera && sede.trimmed().isEmpty() ? v("PaeseEsteroSoggetto").toString() : sede;
    scheda[QStringLiteral("SedeLegaleProvincia")] = v("SiglaProvinciaSoggetti");
    scheda[QStringLiteral("Sesso")] = fnSesso(v("RappLegSesso"));
    scheda[QStringLiteral("SiglaSoggetto")] = v("SiglaSoggetto");
    scheda[QStringLiteral("ID")] = v("id_Soggetto");
    return scheda;
}

void Segnalazioni_f::sbAggiungeAlQuadro(Quadro &quadro, const Scheda &scheda)
{
    const QString chiave = scheda.value(QStringLiteral("ID")).toString().trimmed();
    for (const QString &presente : quadro.chiavi)
        if (presente.compare(chiave, Qt::CaseInsensitive) == 0)
            return;
    quadro.chiavi << chiave;
    quadro.schede << scheda;
}

bool Segnalazioni_f::fnRecuperoDatiQuadri(Quadro &d, Quadro &e, Quadro &f)
{
    try {
        d = Quadro();
        e = Quadro();
        f = Quadro();
        auto rows = fnRecordSetElencoClientiCoinvolti();
        if (!rows)
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Le persone della segnalazione non sono state lette."));
        for (; !rows->eof(); rows->MoveNext()) {
            const Verifica verifica = fnVerifyRecord(*rows);
            if (verifica == Verifica::Errore)
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Le persone della segnalazione non sono complete."));
            if (verifica == Verifica::Salta)
                continue;
            if (rows->value(QStringLiteral("DenominazioneCliente")).toString().trimmed().isEmpty())
                continue;
            const std::optional<Scheda> soggetto = fnRiempimentoInformazioniSoggetto(*rows);
            const std::optional<Scheda> rappresentante =
                soggetto ? fnRecuperoDatiRappresentanteLegale(*rows, *soggetto) : std::nullopt;
            const Scheda cliente = fnRecuperoDatiClienti(*rows);
            if (!soggetto) {
                sbAggiungeAlQuadro(d, cliente);
                continue;
            }
            sbAggiungeAlQuadro(f, cliente);
            if (soggetto->value(QStringLiteral("TipoSoggetto")).toInt() == 1)
                sbAggiungeAlQuadro(d, *soggetto);
            else if (rappresentante)
                sbAggiungeAlQuadro(e, *rappresentante);
        }
        rows->Close();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRecuperoDatiQuadri"), true);
        return false;
    }
}

// ---- The save ----

bool Segnalazioni_f::Save()
{
    // A save already running (an event handled while it waits) is not started twice.
    if (m_Salvataggio)
        return false;
    m_Salvataggio = true;
    struct Fine
    {
        bool &flag;
        ~Fine() { flag = false; }
    } fine{m_Salvataggio};
    try {
        ErrorReporter::instance().Clear();
        // A form whose parameters or report could not be read has nothing to save: a
        // modify never becomes a new report.
        if (m_StatoForm != 0 && !(m_StatoForm == 3 && m_Caricata))
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("La segnalazione non è stata caricata: non è possibile salvarla."));
        if (!m_ControlsManager->Validate(false))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La segnalazione non è stata salvata."));
        if (!fnValidazioneDati())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La segnalazione non è stata salvata."));
        if (!fnSaveData())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La segnalazione non è stata salvata."));
        ScriviTestoDestinatario();
        m_modifiche.sbAzzeraModifiche();
        sbEsegueReport();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Save"), true);
        return false;
    }
}

bool Segnalazioni_f::fnValidazioneDati()
{
    return fnVerificaDestinatario() && fnVerificaNumeroIdentificazione();
}

// A new report's addressee goes to destinatario.ini: one the file cannot keep (come from
// elsewhere than typing, which refuses it) is refused before anything is saved.
bool Segnalazioni_f::fnVerificaDestinatario()
{
    try {
        if (m_StatoForm != 0)
            return true;
        if (const QString rifiuto = Windows1252::refusal(
                QXDestinatario->text(), QStringLiteral("Il destinatario contiene caratteri che il file destinatario.ini non può conservare"));
            !rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaDestinatario"), true);
        return false;
    }
}

bool Segnalazioni_f::fnVerificaNumeroIdentificazione()
{
    try {
        if (m_StatoForm != 3)
            return true;
        const QString testo = QXNumeroIdentificativo->text().trimmed();
        const QString rifiuto = ModuloMain::fnErroreNumero(testo, QStringLiteral("N° identificativo"));
        if (!rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        const int nuovo = testo.toInt();
        if (nuovo == m_NumeroVecchiaSegnalazione)
            return true;
        // A report that has substitutes, or is one, shares its number with them.
        auto catena = BoundStatement::open(
            manager().regarchConnection(),
            QStringLiteral("SELECT COUNT(*) AS Quante FROM %1 V INNER JOIN %1 A ON A.qaNumeroIdentificativo = "
                           "V.qaNumeroIdentificativo AND A.Anno = V.Anno AND A.idStudio = V.idStudio "
                           "WHERE V.idSegnalazioni = ? AND (V.qaInizialeSostitutiva <> 0 OR A.idSegnalazioni <> V.idSegnalazioni)")
                .arg(table(QStringLiteral("sgnSegnalazioni"))),
            {m_idVecchiaSegnalazione});
        const bool collegata = !catena->eof() && catena->value(QStringLiteral("Quante")).toInt() > 0;
        catena->Close();
        if (collegata)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il numero identificativo non può essere cambiato: la segnalazione ha delle "
                                         "segnalazioni sostitutive o ne sostituisce un'altra."));
        auto rows = BoundStatement::open(manager().regarchConnection(),
                                         QStringLiteral("SELECT idSegnalazioni FROM %1 WHERE qaNumeroIdentificativo = ? "
                                                        "AND idSegnalazioni <> ?")
                                             .arg(table(QStringLiteral("sgnSegnalazioni"))),
                                         {nuovo, m_idVecchiaSegnalazione});
        const bool usato = !rows->eof();
        rows->Close();
        if (usato)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il numero identificativo indicato è già stato utilizzato in un altra segnalazione."));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaNumeroIdentificazione"), true);
        return false;
    }
}

int Segnalazioni_f::annoSegnalazione() const
{
    return utility().DateToStorage(QXDataSegnalazione->textMaskered()).left(4).toInt();
}

bool Segnalazioni_f::fnSaveData()
{
    Interaction &ui = Interaction::instance();
    TransactionManager &transazioni = manager().regarchTransactions();
    bool aperta = false;
    try {
        // The hourglass shows while the transaction is open; no events are handled in it.
        ui.setMousePointer(Interaction::Hourglass);
        transazioni.BeginTrans();
        aperta = true;
        TableRecord studio;
        studio.setConnection(manager().regarchConnection());
        studio.setTableName(QStringLiteral("Studio"));
        studio.fields().item(QStringLiteral("IDStudio"))
            .setValue(CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio")).value());
        if (!studio.Read(true))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Non sono state trovate informazioni relative allo studio"));
        if (m_StatoForm == 3) {
            // Another workstation may have given the number meanwhile: checked again under the lock.
            if (!fnVerificaNumeroIdentificazione() || !fnAggiornamentoDatiDM())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
        } else {
            if (!fnSalvataggioDatiDM(ModuloMain::fnRestituisciIDStudioRegarch(), studio) || !fnSalvataggioLegamiSegnalazione()
                || !fnSalvataggioDatiQuadri())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        transazioni.CommitTrans();
        aperta = false;
        studio.Close();
        ui.setMousePointer(Interaction::DefaultPointer);
        return true;
    } catch (const KvError &error) {
        ui.setMousePointer(Interaction::DefaultPointer);
        if (!error.description().isEmpty() || error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("fnSaveData"), false);
        if (aperta) {
            transazioni.RollbackTrans();
            // The next save writes the same insert again.
            if (m_StatoForm == 0)
                m_DataManager->UndoSave();
        }
        ErrorReporter::instance().ShowSaveErrors();
        return false;
    }
}

bool Segnalazioni_f::fnSalvataggioDatiDM(int idStudioRegarch, TableRecord &studio)
{
    try {
        const int anno = annoSegnalazione();
        DataFields &campi = m_DataManager->fields();
        auto imposta = [&campi](const char *name, const KvValue &value) { campi.item(QString::fromLatin1(name)).setValue(value); };
        auto s = [&studio](const char *name) { return studio.fields().item(QString::fromLatin1(name)).value(); };
        m_DataManager->setConnection(manager().regarchConnection());
        imposta("Anno", anno);
        const int numero = ModuloMain::fnLockProgressivo(idStudioRegarch, anno, true);
        // A number that could not be reserved would give the report a number of 0.
        if (numero == 0)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Non è stato possibile assegnare il numero identificativo alla segnalazione."));
        imposta("qaNumeroIdentificativo", numero);
        imposta("ProgressivoSostitutiva", 0);
        imposta("qcImportoTotale", m_ImportoTotale);
        imposta("qaInizialeSostitutiva", 0);
        imposta("qaDataSegnalazione", utility().DateToStorage(QXDataSegnalazione->textMaskered()));
        imposta("qaDataInvio", utility().DateToStorage(QXDataInvio->textMaskered()));
        imposta("qcDataOperazione", utility().DateToStorage(QXDataOperazione->textMaskered()));
        imposta("Destinatario", QXDestinatario->text());
        imposta("qbCodiceFiscale",
                fnValoreNonPrevisto(s("CodiceFiscale").toString(), fnPaeseEstero(s("DomicilioProvincia").toString())));
        imposta("qbCodiceIdentificativo", s("NumeroIscrizioneAlbo"));
        imposta("qbCognome", s("Cognome"));
        imposta("qbNome", s("Nome"));
        imposta("qbSesso", ModuloMain::decodeLckSesso(s("idSesso").toInt()));
        imposta("qbDataNascita", s("DataNascita"));
        imposta("qbComuneNascita", s("NascitaComune"));
        imposta("qbProvinciaNascita", s("NascitaProvincia"));
        imposta("qbStatoNascita", s("NascitaStato"));
        imposta("qbIndirizzoDomicilio", s("DomicilioIndirizzo"));
        imposta("qbComuneDomicilio", s("DomicilioComune"));
        imposta("qbProvinciaDomicilio", s("DomicilioProvincia"));
        imposta("qbTelefono", s("Telefono"));
        imposta("qbFax", s("Fax"));
        imposta("qbMail", s("Mail"));
        QString codice, descrizione;
        ModuloMain::sbDatiSegnalante(s("idSoggettoSegnalante").toInt(), codice, descrizione);
        imposta("qbSoggettoSegnalante", codice);
        imposta("qbDescrizioneSoggetto", descrizione);
        imposta("idStudio", CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio")).value());
        imposta("Spedita", m_Spedita ? 1 : 0);
        imposta("DataSpedizione", m_DataSpedizione);
        imposta("NoteSpedizione", m_NoteSpedizione);
        if (!m_DataManager->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        return fnSaveDataMemo();
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnSalvataggioDatiDM"), true);
        return false;
    }
}

bool Segnalazioni_f::fnAggiornamentoDatiDM()
{
    try {
        const int anno = annoSegnalazione();
        int aggiornate = 0;
        const QString sql =
            QStringLiteral("UPDATE %1 SET Anno = ?, qaDataInvio = ?, qaDataSegnalazione = ?, qcDataOperazione = ?, "
                           "qcLuogoOperazione = ?, qaNumeroIdentificativo = ?, NoteSpedizione = ?, DataSpedizione = ?, "
                           "Destinatario = ?, Spedita = ? WHERE idSegnalazioni = ?")
                .arg(table(QStringLiteral("sgnSegnalazioni")));
        aggiornate = BoundStatement::execute(
            manager().regarchConnection(), sql,
            {anno, utility().DateToStorage(QXDataInvio->textMaskered()),
             utility().DateToStorage(QXDataSegnalazione->textMaskered()),
             utility().DateToStorage(QXDataOperazione->textMaskered()), QXLuogoSegnalazione->text(),
             QXNumeroIdentificativo->text().trimmed().toInt(), m_NoteSpedizione, m_DataSpedizione,
             QXDestinatario->text(), m_Spedita ? 1 : 0,
             m_idVecchiaSegnalazione});
        // The report was deleted meanwhile: nothing was saved.
        if (aggiornate != 1)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La segnalazione da modificare non esiste più."));
        if (!fnSaveDataMemo())
            return false;
        if (ModuloMain::fnLockProgressivo(ModuloMain::fnRestituisciIDStudioRegarch(), anno, false) == 0)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Non è stato possibile aggiornare il numeratore delle segnalazioni."));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnAggiornamentoDatiDM"), true);
        return false;
    }
}

bool Segnalazioni_f::fnSaveDataMemo()
{
    try {
        const KvValue id = m_StatoForm == 3 ? KvValue(m_idVecchiaSegnalazione)
                                            : m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value();
        auto rows = BoundStatement::open(manager().regarchConnection(),
                                         QStringLiteral("SELECT idSegnalazioni, qcDescrizioneOperazione, qcDescrizioneSospetto "
                                                        "FROM %1 WHERE idSegnalazioni = ?")
                                             .arg(table(QStringLiteral("sgnSegnalazioni"))),
                                         {id});
        if (!rows->eof()) {
            Utility::WriteTextToMemo(rows->field(QStringLiteral("qcDescrizioneOperazione")), txtCaratteristiche->text());
            Utility::WriteTextToMemo(rows->field(QStringLiteral("qcDescrizioneSospetto")), txtMotivoSegnalazione->text());
            rows->Update();
        }
        rows->Close();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnSaveDataMemo"), true);
        return false;
    }
}

bool Segnalazioni_f::fnSalvataggioLegamiSegnalazione()
{
    try {
        TableRecord legame;
        legame.setConnection(manager().regarchConnection());
        legame.setTableName(QStringLiteral("sgnPrestazioniSegnalate"));
        const KvValue id = m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value();
        for (int i = 1; i <= m_cltID->Count(); ++i) {
            legame.AddNew(false);
            legame.fields().item(QStringLiteral("idSegnalazione")).setValue(id);
            legame.fields().item(QStringLiteral("idPrestazione")).setValue(m_cltID->Item(i));
            if (!legame.Save())
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il legame con la prestazione non è stato salvato."));
        }
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnSalvataggioLegamiSegnalazione"), true);
        return false;
    }
}

bool Segnalazioni_f::fnSalvataggioDatiQuadro(const QString &tabella, const Quadro &quadro,
                                             const QList<QPair<const char *, const char *>> &colonne)
{
    try {
        TableRecord riga;
        riga.setConnection(manager().regarchConnection());
        riga.setTableName(tabella);
        for (const Scheda &scheda : quadro.schede) {
            riga.AddNew(false);
            for (const auto &[colonna, chiave] : colonne)
                riga.fields().item(QString::fromLatin1(colonna)).setValue(scheda.value(QString::fromUtf8(chiave)));
            if (!riga.Save())
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La persona non è stata salvata in ") + tabella);
        }
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnSalvataggioDati") + tabella.mid(3), true);
        return false;
    }
}

bool Segnalazioni_f::fnSalvataggioDatiQuadri()
{
    Quadro d, e, f;
    if (!fnRecuperoDatiQuadri(d, e, f))
        return false;
    return fnSalvataggioDatiQuadro(QStringLiteral("sgnQuadroD"), d,
                                   {{"idSegnalazione", "idSegnalazione"}, {"CodiceFiscale", "CodiceFiscale"},
                                    {"Cognome", "Cognome"}, {"Nome", "Nome"}, {"Sesso", "Sesso"},
                                    {"NascitaData", "DataNascita"}, {"NascitaComune", "ComuneNascita"},
                                    {"NascitaProvincia", "ProvinciaNascita"}, {"NaturaGiuridica", "NaturaGiuridica"},
                                    {"ResidenzaIndirizzo", "Indirizzo"}, {"ResidenzaCAP", "CAP"},
                                    {"ResidenzaComune", "Comune"}, {"ResidenzaProvincia", "Provincia"}})
           && fnSalvataggioDatiQuadro(QStringLiteral("sgnQuadroE"), e,
                                      {{"idSegnalazione", "idSegnalazione"}, {"Denominazione", "Denominazione"},
                                       {"NaturaGiuridica", "NaturaGiuridica"}, {"SiglaSoggetto", "SiglaSoggetto"},
                                       {"CodiceFiscaleSocieta", "CodiceFiscaleSocietà"}, {"PartitaIVA", "PartitaIVA"},
                                       {"DataCostituzione", "DataCostituzione"}, {"SedeLegaleComune", "SedeLegaleComune"},
                                       {"SedeLegaleProvincia", "SedeLegaleProvincia"},
                                       {"CodiceFiscaleSoggetto", "CodiceFiscale"}, {"Cognome", "Cognome"},
                                       {"Nome", "Nome"}, {"Sesso", "Sesso"}, {"NascitaData", "DataNascita"},
                                       {"NascitaComune", "ComuneNascita"}, {"NascitaProvincia", "NascitaProvincia"},
                                       {"ResidenzaIndirizzo", "Indirizzo"}, {"ResidenzaComune", "Comune"},
                                       {"ResidenzaProvincia", "Provincia"}})
           && fnSalvataggioDatiQuadro(QStringLiteral("sgnQuadroF"), f,
                                      {{"idSegnalazione", "idSegnalazione"}, {"CodiceFiscale", "CodiceFiscale"},
                                       {"Cognome", "Cognome"}, {"Nome", "Nome"}, {"Sesso", "Sesso"},
                                       {"NascitaData", "DataNascita"}, {"NascitaComune", "ComuneNascita"},
                                       {"NascitaProvincia", "ProvinciaNascita"}, {"ResidenzaIndirizzo", "Indirizzo"},
                                       {"ResidenzaCAP", "CAP"}, {"ResidenzaComune", "Comune"},
                                       {"ResidenzaProvincia", "Provincia"}, {"TipoLegame", "TipoLegame"}});
}

void Segnalazioni_f::sbEsegueReport()
{
    try {
        if (m_StatoForm != 0)
            return;
        Navigator *navigator = Navigator::current();
        if (!navigator)
            return;
        PrintRequest request = navigator->PrintObject(QStringLiteral("Segnalazioni_Prn"));
        if (!request.isValid())
            return;
        request.parameters()->item(QStringLiteral("IDSegnalazioni"))
            .setValue(m_DataManager->fields().item(QStringLiteral("idSegnalazioni")).value());
        request.parameters()->item(QStringLiteral("DataSegnalazione"))
            .setValue(m_DataManager->fields().item(QStringLiteral("qaDataSegnalazione")).value());
        request.Run();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbEsegueReport"), true);
    }
}

void Segnalazioni_f::ScriviTestoDestinatario()
{
    try {
        if (m_StatoForm != 0)
            return;
        const QString testo = QXDestinatario->text().replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QString reason;
        if (!SavedFile::write(percorsoDestinatario(), Windows1252::encode(testo + QStringLiteral("\r\n")), &reason))
            throw KvError(ErrorNumbers::FileNotFound,
                          QStringLiteral("Impossibile scrivere il file '%1': %2").arg(percorsoDestinatario(), reason));
    } catch (const KvError &error) {
        report(error, QStringLiteral("ScriviTestoDestinatario"), true);
    }
}
