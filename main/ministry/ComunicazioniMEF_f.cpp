/*
 * Runs the form on which a communication to the ministry is proposed from registered services,
 * checked and stored in the archive. The constructor builds and wires the controls; Init then
 * creates the record and the validators, so it has to run before Read or Save. For a new
 * communication Init also widens the chosen services into m_prestazioni, which feeds the proposed
 * text, the date rule and the link rows. Save validates first, then SaveData writes the record,
 * the long texts, the links and a copy of the firm's data in one transaction. Failures travel as
 * KvError and end up in the shared error reporter.
 */
#include "main/ministry/ComunicazioniMEF_f.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/Progressivi.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/ministry/EstremiSpedizione_f.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/Validator.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/LinkCaption.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

const QString ComunicazioniMEF_f::NumeroUsato =
    QStringLiteral("Il numero identificativo indicato è già stato utilizzato in un altra segnalazione.");

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRecupero = QStringLiteral("Problemi durante il recupero delle informazioni ");

// Title and text come in pairs, one pair for each decree. The constructor starts with this pair,
// and sbAggiustaEtichetteNorma switches between the two by the date of the communication.
const QString kTitolo231 = QStringLiteral("Decreto Legislativo 231/2007 Art.51 ");
const QString kTesto231 = QStringLiteral(
    "1. I destinatari del presente decreto che, in relazione ai loro compiti di servizio e nei limiti delle loro "
    "attribuzioni e attività, hanno notizia di infrazioni alle disposizioni di cui all'articolo 49, commi 1, 5, 6, 7, "
    "12, 13 e 14, e all'articolo 50 ne riferiscono entro trenta giorni al Ministero dell'economia e delle finanze per la "
    "contestazione e gli altri adempimenti previsti dall'articolo 14 della legge 24 novembre 1981, n. 689, e per la "
    "immediata comunicazione della infrazione anche alla Guardia di Finanza la quale, ove ravvisi l'utilizzabilità di "
    "elementi ai fini dell'attività di accertamento, ne dà tempestiva comunicazione all'Agenzia delle entrate.");
const QString kTitolo56 = QStringLiteral("Art. 7 del Decreto Legislativo 20 febbraio 2004, n. 56");
const QString kTesto56 = QStringLiteral(
    "1. I soggetti indicati nell'articolo 2 che, in relazione ai loro compiti di servizio, nei limiti delle loro "
    "attribuzioni e attività, hanno notizia di infrazioni alle disposizioni di cui all'articolo 1 del decreto-legge 3 "
    "maggio 1991, n. 143, convertito, con modificazioni, dalla legge 5 luglio 1991, n. 197, ne riferiscono entro trenta "
    "giorni al Ministero dell'economia e delle finanze per la contestazione e gli altri adempimenti previsti "
    "dall'articolo 14 della legge 24 novembre 1981, n. 689.");

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

CommonUtility &utility()
{
    return CommonApplication::instance().utility();
}

// Gives the table name to be written into an SQL text. It goes in through arg() because a
// placeholder can stand for a value but not for a table. TableRecord and ZoomWindow are given the
// bare name instead.
QString tabella(const char *name)
{
    return databases().TableName(QString::fromLatin1(name), -1, 0);
}

QString testo(Recordset &riga, const char *name)
{
    return riga.value(QString::fromLatin1(name)).toString();
}

// The place is in twips, 1440 to the inch, so a width of 1500 is 100 pixels at 96 dpi. The label
// belongs to its Qt parent and is deleted with it.
QLabel *etichetta(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(label, place);
    return label;
}

QXTextBox *casella(QWidget *parent, const char *name, int format, int maxLength, const QRectF &place)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFormat(format);
    box->setMaxLength(maxLength);
    Twips::setGeometry(box, place);
    return box;
}

// A memo takes and refuses what every box does; its text keeps its lines as CR LF.
QXTextBox *memo(QWidget *parent, const char *name, const QRectF &place)
{
    QXTextBox *box = casella(parent, name, 1, 0, place);
    box->setMultiLine(true);
    box->edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// QLabel has no clicked signal. A label made here looks like a link but reacts only because the
// constructor also installs the event filter on it; a new one has to be added there and in
// eventFilter.
QLabel *zoomLabel(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    QLabel *label = etichetta(parent, name, text, place);
    LinkCaption::apply(label);
    return label;
}

} // namespace

ComunicazioniMEF_f::ComunicazioniMEF_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ComunicazioniMEF_f"));
    setWindowTitle(QStringLiteral("Comunicazione al MEF"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 8900));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;

    fraContenitore = new QFrame(this);
    fraContenitore->setObjectName(QStringLiteral("fraContenitore"));
    fraContenitore->setFrameShape(QFrame::NoFrame);
    Twips::setGeometry(fraContenitore, QRectF(200, 750, 10700, 8050));
    QFrame *f = fraContenitore;

    shSep1 = new Shape(f);
    shSep1->setObjectName(QStringLiteral("shSep1"));
    Twips::setGeometry(shSep1, QRectF(0, 120, 10700, 45));
    shCap1 = etichetta(f, "shCap1", QStringLiteral(" Informazioni generali  "), QRectF(100, 30, 2500, 240));
    ldbDestinatario = zoomLabel(f, "ldbDestinatario", QStringLiteral("alla c.a.:"), QRectF(120, 380, 1500, 225));
    Destinatario = casella(f, "Destinatario", 1, 255, QRectF(120, 620, 4890, 705));
    Destinatario->setMultiLine(true);
    // Up to the next caption, which it would cover.
    lblNumeroIdentificativo = etichetta(f, "lblNumeroIdentificativo", QStringLiteral("Numero identificativo"),
                                        QRectF(5250, 380, 1750, 225));
    QXNumeroIdentificativo = casella(f, "QXNumeroIdentificativo", 1, 0, QRectF(5250, 620, 1500, 285));
    // Carries the key of the communication without ever being shown or typed in. Init binds it to
    // the record, and numeroUsato and erroreData read it: an empty text means that the
    // communication has not been stored yet.
    IDComunicazione_T = casella(f, "IDComunicazione_T", 0, 10, QRectF(5250, 1000, 1000, 285));
    IDComunicazione_T->setAlignment(1);
    IDComunicazione_T->setVisible(false);
    IDComunicazione_T->setEnabled(false);
    IDComunicazione_T->setLocked(true);
    lblDataSegnalazione = etichetta(f, "lblDataSegnalazione", QStringLiteral("Data segnalazione"), QRectF(7050, 380, 1700, 225));
    DataSegnalazione_T = casella(f, "DataSegnalazione_T", 2, 10, QRectF(7050, 620, 1300, 285));
    DataSegnalazione_T->setAlignment(2);
    Picture1 = new QWidget(f);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Twips::setGeometry(Picture1, QRectF(8700, 560, 1900, 450));
    cmdDatiSpedizione = new QPushButton(QStringLiteral("Spedizione…"), Picture1);
    cmdDatiSpedizione->setObjectName(QStringLiteral("cmdDatiSpedizione"));
    Twips::setGeometry(cmdDatiSpedizione, QRectF(0, 0, 1900, 420));

    shSep2 = new Shape(f);
    shSep2->setObjectName(QStringLiteral("shSep2"));
    Twips::setGeometry(shSep2, QRectF(0, 1540, 10700, 45));
    shCap2 = etichetta(f, "shCap2", QStringLiteral("Operazione da segnalare"), QRectF(100, 1450, 2500, 240));
    Shape1 = new Shape(f);
    Shape1->setObjectName(QStringLiteral("Shape"));
    Shape1->setFillColor(0xC0FFFF);
    Twips::setGeometry(Shape1, QRectF(0, 1800, 10700, 1900));
    QFont titoloFont(QStringLiteral("Verdana"));
    titoloFont.setPointSizeF(9);
    titoloFont.setBold(true);
    lblTitoloDlgs = etichetta(f, "lblTitoloDlgs", kTitolo231, QRectF(60, 1860, 10590, 260));
    lblTitoloDlgs->setFont(titoloFont);
    QFont testoFont(QStringLiteral("Verdana"));
    testoFont.setPointSizeF(8.25);
    lblTestoDlgs = etichetta(f, "lblTestoDlgs", kTesto231, QRectF(60, 2150, 10590, 1500));
    lblTestoDlgs->setFont(testoFont);
    lblTestoDlgs->setWordWrap(true);
    lblTestoDlgs->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = etichetta(f, "Label1", QStringLiteral("Con riferimento alla prestazione (*)"), QRectF(0, 3800, 5000, 225));
    Prestazione_T = memo(f, "Prestazione_T", QRectF(0, 4040, 10700, 1300));
    Violazione_L = zoomLabel(f, "Violazione_L", QStringLiteral("Descrizione della violazione (*)"), QRectF(0, 5420, 5000, 225));
    Violazione_T = memo(f, "Violazione_T", QRectF(0, 5660, 10700, 900));
    lblCaratteristiche = etichetta(f, "lblCaratteristiche", QStringLiteral("Allegati (*)"), QRectF(0, 6640, 5000, 225));
    Allegati_T = memo(f, "Allegati_T", QRectF(0, 6880, 10700, 700));
    Label3 = etichetta(f, "Label3",
                       QStringLiteral("(*) Per creare testi contenenti più di una riga è possibile adoperare la combinazione di "
                                      "tasti CTRL + INVIO per andare a capo"),
                       QRectF(0, 7620, 10700, 400));
    Label3->setWordWrap(true);

    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));

    // Both labels send their events through eventFilter, which opens the matching list.
    for (QObject *watched : {static_cast<QObject *>(ldbDestinatario), static_cast<QObject *>(Violazione_L)})
        watched->installEventFilter(this);
    // A change is found by comparing two moments: the text is remembered when the box gets the
    // focus and compared when it is left. The comparison comes before RemoveReturn, so whatever
    // that call does to the text is not taken for a change by the operator. The box is captured by
    // value because the loop variable is gone when the signals arrive.
    for (QXTextBox *box : {Prestazione_T, Violazione_T, Allegati_T}) {
        connect(box, &QXTextBox::GotFocus, this, [this, box] { m_modifiche.sbMemorizzaValore(box->text()); });
        connect(box, &QXTextBox::Validate, this, [this, box](bool &) {
            m_modifiche.sbVerificaModifica(box->text());
            ModuloMain::RemoveReturn(box);
        });
    }
    connect(Destinatario, &QXTextBox::GotFocus, this, [this] { m_modifiche.sbMemorizzaValore(Destinatario->text()); });
    connect(Destinatario, &QXTextBox::Validate, this, [this](bool &) { m_modifiche.sbVerificaModifica(Destinatario->text()); });
    connect(DataSegnalazione_T, &QXTextBox::GotFocus, this, [this] { m_modifiche.sbMemorizzaValore(DataSegnalazione_T->text()); });
    connect(DataSegnalazione_T, &QXTextBox::Validate, this, [this](bool &) {
        // The exception is caught inside the lambda because Qt does not support exceptions that
        // leave a slot. The law shown on the form follows the date just entered, which is first
        // converted to the storage form that sbAggiustaEtichetteNorma compares.
        try {
            ErrorReporter::instance().Clear();
            m_modifiche.sbVerificaModifica(DataSegnalazione_T->text());
            sbAggiustaEtichetteNorma(utility().DateToStorage(DataSegnalazione_T->text()));
        } catch (const KvError &error) {
            reportAndShow(error, QStringLiteral("DataSegnalazione_T_Validate"));
        }
    });
    connect(QXNumeroIdentificativo, &QXTextBox::Click, this,
            [this] { m_modifiche.sbMemorizzaValore(QXNumeroIdentificativo->text()); });
    connect(cmdDatiSpedizione, &QPushButton::clicked, this, &ComunicazioniMEF_f::cmdDatiSpedizione_Click);
}

ComunicazioniMEF_f::~ComunicazioniMEF_f() = default;

void ComunicazioniMEF_f::report(const KvError &error, const QString &procedure, bool flag) const
{
    // AlreadyReported without a description only unwinds the call: the cause has its own entry,
    // and a second one would add nothing. With a description, as when Read finds no row for the
    // long texts, the error is still recorded.
    if (error.number() == ErrorNumbers::AlreadyReported && error.description().isEmpty())
        return;
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ComunicazioniMEF_f.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

// Meant for handlers started by the operator, which have no caller to show the errors for them.
// They clear the reporter first, so the entries shown belong to the present action.
void ComunicazioniMEF_f::reportAndShow(const KvError &error, const QString &procedure) const
{
    report(error, procedure, false);
    ErrorReporter::instance().ShowErrors();
}

bool ComunicazioniMEF_f::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens when the button is released. The base class then answers false, so the label
    // still gets the event and handles it as usual.
    if (event->type() == QEvent::MouseButtonRelease && (watched == ldbDestinatario || watched == Violazione_L)) {
        try {
            ErrorReporter::instance().Clear();
            if (watched == ldbDestinatario)
                sbZoomDestinatario();
            else
                sbZoomViolazione();
        } catch (const KvError &error) {
            reportAndShow(error, watched->objectName() + QStringLiteral("_Click"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ComunicazioniMEF_f::setBaseForm(FormBase *baseForm)
{
    try {
        ErrorReporter::instance().Clear();
        // Connections from the previous base form are dropped before the new one is stored.
        // Without this a replaced form could still open the lists, and setting the same form twice
        // would open each list twice for one request.
        if (m_base)
            disconnect(m_base, nullptr, this, nullptr);
        m_base = baseForm;
        if (m_base)
            connect(m_base, &FormBase::Zoom, this, &ComunicazioniMEF_f::m_base_Zoom);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_baseForm"), true);
    }
}

FormBase *ComunicazioniMEF_f::baseForm()
{
    // Asking for the base form also clears the error reporter, as the resize and scroll accessors
    // below do. The methods of this class read m_base directly, so the entries they have collected
    // are not cleared halfway through.
    ErrorReporter::instance().Clear();
    return m_base;
}

void ComunicazioniMEF_f::setResize(ResizeHelper *resize)
{
    ErrorReporter::instance().Clear();
    m_resize = resize;
}

ResizeHelper *ComunicazioniMEF_f::resizeHelper()
{
    ErrorReporter::instance().Clear();
    return m_resize;
}

QObject *ComunicazioniMEF_f::resizer()
{
    ErrorReporter::instance().Clear();
    return ActiveResize;
}

ScrollObject *ComunicazioniMEF_f::scroll()
{
    ErrorReporter::instance().Clear();
    return m_scroll;
}

void ComunicazioniMEF_f::setScroll(ScrollObject *scroll)
{
    ErrorReporter::instance().Clear();
    m_scroll = scroll;
}

// ---- opening and proposals ------------------------------------------------------------------

void ComunicazioniMEF_f::Init()
{
    // Layout, record and validators are prepared whatever the mode. An existing communication
    // stops there, since Read brings its values; a new one goes on to the proposals.
    try {
        m_modifiche.sbAzzeraModifiche();
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, shSep1, shCap1);
        Utility::LayoutFormSeparatorCaption(this, shSep2, shCap2);
        if (m_base)
            LblHeaders->setText(m_base->caption());
        // Kept in ModuloMain, not in this form. It must be set before the proposals, because
        // fnRecordSetDatiProposizione quotes the state codes with it.
        ModuloMain::sDelimitatoreTesto = databases().driver().sqlDialect().textDelimiter();
        m_record = std::make_unique<TableRecord>();
        m_record->setConnection(databases().regarchConnection());
        m_record->setTableName(QStringLiteral("mefComunicazioni"));
        // Four boxes are bound to the record, which moves their values in both directions. The
        // three long texts are not bound: Read fetches them with a query of its own and SaveData
        // writes them with a separate UPDATE.
        m_record->fields().item(QStringLiteral("Data")).setControl(BoundControl::fromObject(DataSegnalazione_T));
        m_record->fields().item(QStringLiteral("IDComunicazione")).setControl(BoundControl::fromObject(IDComunicazione_T));
        m_record->fields().item(QStringLiteral("Destinatario")).setControl(BoundControl::fromObject(Destinatario));
        m_record->fields().item(QStringLiteral("NumeroIdentificativo")).setControl(BoundControl::fromObject(QXNumeroIdentificativo));
        createValidator();
        const int mode = m_base ? m_base->mode() : FormBase::New;
        if (mode == FormBase::Existing) {
            cmdDatiSpedizione->setVisible(true);
            return;
        }
        if (mode != FormBase::New)
            return;
        // The order matters: allarga fills m_prestazioni, sbProponiCaratteristiche queries those
        // services and hands back their latest date, and only then can the date box and the legal
        // text be set.
        allarga();
        QString dataMassima;
        sbProponiCaratteristiche(dataMassima);
        DataSegnalazione_T->setText(utility().DateToDisplay(dataMassima));
        sbProponiNumeroSegnalazione();
        // When no service gave a date, the first day of the newer decree is passed and so selects
        // its text. An empty date would leave the labels as they were.
        sbAggiustaEtichetteNorma(dataMassima.isEmpty() ? QString::number(InizioDlgs231) : dataMassima);
        cmdDatiSpedizione->setVisible(false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"), true);
    }
}

void ComunicazioniMEF_f::createValidator()
{
    // A new manager replaces the old one, so a second Init does not add the same rules again. Save
    // runs them before it opens the transaction. The identification number is not among them:
    // fnVerificaNumeroIdentificazione checks it, both before and inside the transaction.
    m_controls = std::make_unique<FormControlsManager>();
    // Each box is paired with the name passed to its rule. That name need not match the caption:
    // the description of the violation goes under "Caratteristiche".
    const std::pair<QWidget *, const char *> obbligatori[] = {
        {DataSegnalazione_T, "Data"}, {Prestazione_T, "Prestazione"}, {Violazione_T, "Caratteristiche"}, {Destinatario, "Destinatario"}};
    for (const auto &[control, name] : obbligatori)
        m_controls->AddValidator(ModuloMain::fnCampoObbligatorio(BoundControl::fromObject(control), QString::fromLatin1(name), this,
                                                                 QString(), 0, QString()));
    // The communication is of something that has happened.
    m_controls->AddValidator(ModuloMain::fnValidatoreRegola(BoundControl::fromObject(DataSegnalazione_T), QStringLiteral("Data segnalazione"),
                                                            this, [this](const QString &text) { return erroreData(text); }));
}

void ComunicazioniMEF_f::allarga()
{
    // Starts from the ids passed in the parameter cltID and leaves the list empty when there is no
    // such parameter. Duplicates are dropped, because each id later becomes one link row in
    // mefPrestazioniSegnalate.
    m_prestazioni.clear();
    if (m_base && m_base->parameters() && m_base->parameters()->contains(QStringLiteral("cltID"))) {
        if (const auto scelte = m_base->parameters()->item(QStringLiteral("cltID")).object<QList<qint64>>())
            for (qint64 id : *scelte)
                if (!m_prestazioni.contains(id))
                    m_prestazioni << id;
    }
    const QString prestazioni = tabella("regarchPrestazioni");
    // The count is taken before the loop, so the ids appended inside it are not expanded in their
    // turn; they belong to a registration already read. If 12 is chosen and its registration holds
    // 12, 13 and 14, one query runs and the list becomes 12, 13, 14. Access by index stays valid
    // while the list grows, which an iterator would not.
    const qsizetype scelte = m_prestazioni.size();
    for (qsizetype i = 0; i < scelte; ++i) {
        // Every service of the chosen one's registration: its number in its year.
        auto righe = BoundStatement::open(databases().regarchConnection(), ModuloMain::fnRigheRegistrazioni(prestazioni, 1),
                                          {m_prestazioni.at(i)});
        for (; !righe->eof(); righe->MoveNext()) {
            const qint64 id = righe->value(QStringLiteral("IDPrestazione")).toLongLong();
            if (!m_prestazioni.contains(id))
                m_prestazioni << id;
        }
    }
}

std::shared_ptr<Recordset> ComunicazioniMEF_f::fnRecordSetDatiProposizione()
{
    // Returns the rows from which the text is proposed, sorted by year, number and client. The
    // callers need that order, since they compare a row only with the one before it. The LEFT JOIN
    // keeps services that have no second subject. The state of that subject is left to
    // fnRecordValido, because a plain IN condition on it here would drop the rows where it is
    // NULL.
    QList<KvValue> scelte;
    for (qint64 id : m_prestazioni)
        scelte << KvValue(id);
    const QString d = ModuloMain::sDelimitatoreTesto.isEmpty() ? QStringLiteral("'") : ModuloMain::sDelimitatoreTesto;
    // With a single quote as delimiter this becomes ('0','4', '1'). The same list filters the
    // state of the service and that of the client.
    const QString stati = QStringLiteral(" (%1%2%1,%1%3%1, %1%4%1)").arg(d, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("1"));
    const QString sql =
        QStringLiteral(" SELECT DISTINCT p.idProgressivo as Progressivo, \r\n"
                       "        p.AnnoProgressivo as AnnoProgressivo, \r\n"
                       "        p.descrizione as DescrizionePrestazione, \r\n"
                       "        p.Data as DataPrestazione, \r\n"
                       "        p.Importo as ImportoPrestazione, \r\n"
                       "        p.Multipla as MultiplaRegistrazione, \r\n"
                       "        c.idStato as StatoCliente, \r\n"
                       "        c.denominazione as DenominazioneCliente, \r\n"
                       "        c.attivitalavorativa as AttivitaLavorativa, \r\n"
                       "        s.denominazione as DenominazioneUtente, \r\n"
                       "        s.idStato as StatoSoggetto \r\n"
                       " FROM ((%1 p \r\n"
                       " INNER JOIN %2 c \r\n"
                       "            ON p.idCliente = c.idCodice)\r\n"
                       " LEFT JOIN %2 s \r\n"
                       "            ON p.idSoggetto = s.idCodice)\r\n"
                       " WHERE p.idPrestazione IN (%3) AND p.idStato IN %4 AND c.idStato IN %4"
                       " ORDER BY p.AnnoProgressivo, p.idProgressivo, c.denominazione")
            .arg(tabella("regarchPrestazioni"), tabella("regarchSoggetti"),
                 ModuloMain::fnRigheRegistrazioni(tabella("regarchPrestazioni"), scelte.size()), stati);
    return BoundStatement::open(databases().regarchConnection(), sql, scelte);
}

bool ComunicazioniMEF_f::fnRecordValido(Recordset &riga)
{
    // Decides whether a row may enter the proposed text. The query has already filtered the
    // client's state, so it is the second subject that can still exclude a row. Client "0" with an
    // empty subject passes, as the join found nobody; client "0" with subject "2" does not. A row
    // that cannot be read is reported and skipped.
    try {
        const QString cliente = testo(riga, "StatoCliente").trimmed();
        const QString soggetto = testo(riga, "StatoSoggetto").trimmed();
        // 4 is a changed name: the subject is still in force.
        const auto inVigore = [](const QString &stato) {
            return stato == QLatin1String("0") || stato == QLatin1String("1") || stato == QLatin1String("4");
        };
        return inVigore(cliente) && (soggetto.isEmpty() || inVigore(soggetto));
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRecordValido"), true);
        return false;
    }
}

void ComunicazioniMEF_f::sbProponiCaratteristiche(QString &dataMassima)
{
    try {
        // Writes the text row by row and collects the latest date on the way; rows that are
        // refused count for neither. With no rows at all the box stays untouched and dataMassima
        // stays empty, which Init handles.
        auto righe = fnRecordSetDatiProposizione();
        if (righe->eof())
            return;
        QString testoPrestazioni;
        for (; !righe->eof(); righe->MoveNext()) {
            if (!fnRecordValido(*righe))
                continue;
            const QString numero = ModuloMain::fnNumeroAnno(testo(*righe, "Progressivo"), testo(*righe, "AnnoProgressivo"));
            sbGeneraIntestazione(testoPrestazioni, numero, testo(*righe, "DescrizionePrestazione"));
            sbAggiungeCliente(testoPrestazioni, numero, *righe);
            const QString data = testo(*righe, "DataPrestazione");
            // Comparing as text works because dates are stored as yyyyMMdd: "20240131" is greater
            // than "20231231". The empty starting value is smaller than any date.
            if (data > dataMassima)
                dataMassima = data;
        }
        Prestazione_T->setText(testoPrestazioni);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiCaratteristiche"), true);
    }
}

void ComunicazioniMEF_f::sbGeneraIntestazione(QString &testoPrestazioni, const QString &numero, const QString &descrizione)
{
    // Writes a heading only when the number or the description differs from the last heading
    // written, so several clients of one service share it. With number "7" and description
    // "Mandato" the heading is "Mandato - Prestazione nr.7:". Headings after the first are set off
    // by a blank line.
    const QString chiave = numero + descrizione;
    if (chiave == m_chiaveIntestazione)
        return;
    const QString intestazione = descrizione + QStringLiteral(" - Prestazione nr.") + numero + QLatin1Char(':');
    testoPrestazioni = testoPrestazioni.isEmpty() ? intestazione : testoPrestazioni + kCrLf + kCrLf + intestazione;
    m_chiaveIntestazione = chiave;
}

void ComunicazioniMEF_f::sbAggiungeCliente(QString &testoPrestazioni, const QString &numero, Recordset &riga)
{
    const QString linea = fnSuggestSubject(riga);
    // DISTINCT still lets through rows that differ only in a column the line does not show, such
    // as the amount, and their line would appear twice. The number is part of the key so that a
    // client who also appears under the next service is written there again.
    if (linea.isEmpty() || numero + linea == m_chiaveSoggetto)
        return;
    m_chiaveSoggetto = numero + linea;
    testoPrestazioni += kCrLf + linea;
}

QString ComunicazioniMEF_f::fnSuggestSubject(Recordset &riga)
{
    // Builds the line from whichever names are present. Client "Alfa" acting for "Beta" gives "-
    // Alfa per conto di Beta", with the activity in brackets after the client when there is one.
    // Without a client the line is "- Beta"; without either it is empty, and sbAggiungeCliente
    // adds nothing.
    const QString cliente = testo(riga, "DenominazioneCliente").trimmed();
    const QString attivita = testo(riga, "AttivitaLavorativa").trimmed();
    const QString utente = testo(riga, "DenominazioneUtente").trimmed();
    if (cliente.isEmpty())
        return utente.isEmpty() ? QString() : QStringLiteral("- ") + utente;
    QString linea = QStringLiteral("- ") + cliente;
    if (!attivita.isEmpty())
        linea += QStringLiteral(" (") + attivita + QStringLiteral(") ");
    if (!utente.isEmpty())
        linea += QStringLiteral(" per conto di ") + utente;
    return linea;
}

void ComunicazioniMEF_f::sbProponiNumeroSegnalazione()
{
    try {
        // Only a proposal: nothing is locked while the operator fills in the form, so another
        // workstation may take the number. m_numeroProposto remembers it, which lets the save tell
        // an untouched proposal from a number typed by hand.
        auto riga = BoundStatement::open(databases().regarchConnection(),
                                         QStringLiteral("          SELECT Max(NumeroIdentificativo) as MaxNumID  FROM ")
                                             + tabella("mefComunicazioni"),
                                         {});
        if (!riga->eof()) {
            m_numeroProposto = QString::number(ModuloMain::fnProssimoNumero(riga->value(QStringLiteral("MaxNumID")).toLongLong()));
            QXNumeroIdentificativo->setText(m_numeroProposto);
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbProponiNumeroSegnalazione"), true);
    }
}

void ComunicazioniMEF_f::sbAggiustaEtichetteNorma(const QString &data)
{
    // A blank date leaves the labels on the decree shown last.
    if (data.trimmed().isEmpty())
        return;
    // Dates in yyyyMMdd form compare correctly as numbers. The starting day itself already belongs
    // to the newer decree.
    const bool nuova = data.trimmed().toLongLong() >= InizioDlgs231;
    lblTitoloDlgs->setText(nuova ? kTitolo231 : kTitolo56);
    lblTestoDlgs->setText(nuova ? kTesto231 : kTesto56);
}

void ComunicazioniMEF_f::sbZoomViolazione()
{
    try {
        ZoomWindow zoom(this);
        zoom.setCaption(QStringLiteral("Elenco Violazioni"));
        zoom.setDatabaseManager(&databases());
        zoom.setTableName(QStringLiteral("meflckViolazioni"));
        zoom.AddColumn(QStringLiteral("idViolazione"), QString(), QString(), KvValue(), 0, 1000);
        zoom.AddColumn(QStringLiteral("Descrizione"), QString(), QString(), KvValue(), 0, 8000);
        const QString data = utility().DateToStorage(DataSegnalazione_T->text());
        // Uses the same limit as sbAggiustaEtichetteNorma, so the list agrees with the legal text
        // on the form. A date before the limit gives '141_06'; a later one, or none, gives
        // '231_07'.
        zoom.setFilter(!data.isEmpty() && data.toLongLong() < InizioDlgs231 ? QStringLiteral("NORMA='141_06'")
                                                                             : QStringLiteral("NORMA='231_07'"));
        zoom.Show();
        if (!zoom.selected())
            return;
        QString testoViolazione = Violazione_T->text();
        // The chosen description is appended after a space, so several violations can be gathered
        // by opening the list again. The addressee works differently: there a choice replaces the
        // text.
        if (!testoViolazione.isEmpty())
            testoViolazione += QLatin1Char(' ');
        Violazione_T->setText(testoViolazione + zoom.SelectedFields(QStringLiteral("Descrizione")).toString());
        Violazione_T->edit()->moveCursor(QTextCursor::End);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbZoomViolazione"), true);
    }
}

void ComunicazioniMEF_f::sbZoomDestinatario()
{
    try {
        ZoomWindow zoom(this);
        zoom.setCaption(QStringLiteral("Destinatario"));
        zoom.setDatabaseManager(&databases());
        zoom.setTableName(QStringLiteral("meflckDestinatario"));
        zoom.AddColumn(QStringLiteral("idDestinatario"), QString(), QString(), KvValue(), 0, 1000);
        zoom.AddColumn(QStringLiteral("Descrizione"), QString(), QString(), KvValue(), 0, 8000);
        zoom.Show();
        if (zoom.selected())
            Destinatario->setText(zoom.SelectedFields(QStringLiteral("Descrizione")).toString());
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbZoomDestinatario"), true);
    }
}

void ComunicazioniMEF_f::m_base_Zoom(const QString &controlName)
{
    try {
        ErrorReporter::instance().Clear();
        // The request arrives with the name of a control, compared without regard to case. A box
        // and its label lead to the same list; other names are ignored.
        const QString nome = controlName.toUpper();
        if (nome == QLatin1String("VIOLAZIONE_T") || nome == QLatin1String("VIOLAZIONE_L"))
            sbZoomViolazione();
        else if (nome == QLatin1String("DESTINATARIO") || nome == QLatin1String("LDBDESTINATARIO"))
            sbZoomDestinatario();
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("m_base_Zoom"));
    }
}

// ---- reading, checking and saving -----------------------------------------------------------

bool ComunicazioniMEF_f::Read()
{
    try {
        // The record fills the bound boxes, among them the hidden key. A false answer is reported
        // to the operator as an element that has been deleted.
        if (!m_record->Read(true))
            throw KvError(ErrorNumbers::UserMessage, Navigator::ElementoEliminato);
        // The long texts come from a second query, made with the key the record has just read. The
        // row may have been deleted between the two reads, so an empty result is an error here as
        // well.
        auto riga = BoundStatement::open(databases().regarchConnection(),
                                         QStringLiteral("SELECT * FROM %1 WHERE IDComunicazione = ?").arg(tabella("mefComunicazioni")),
                                         {m_record->fields().item(QStringLiteral("IDComunicazione")).value()});
        if (riga->eof())
            throw KvError(ErrorNumbers::AlreadyReported, kRecupero);
        Violazione_T->setText(testo(*riga, "Violazione"));
        Prestazione_T->setText(testo(*riga, "Prestazione"));
        Allegati_T->setText(testo(*riga, "Allegati"));
        // These three values have no box on the form. The members hold them for the dispatch
        // dialog, and SaveData puts them back into the record before it is stored.
        m_dataSpedizione = m_record->fields().item(QStringLiteral("DataSpedizione")).value().toString();
        m_spedita = m_record->fields().item(QStringLiteral("Spedita")).value().toLongLong() != 0;
        m_noteInvio = m_record->fields().item(QStringLiteral("NoteInvio")).value().toString();
        // The date is taken from the row, where it is in storage form, and not from the box, which
        // shows it in display form.
        sbAggiustaEtichetteNorma(testo(*riga, "Data"));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"), true);
        return false;
    }
}

bool ComunicazioniMEF_f::Save()
{
    Interaction &ui = Interaction::instance();
    try {
        ErrorReporter::instance().Clear();
        // Both checks run before the cursor changes and before a transaction is opened. The
        // exception carries no description, so report() adds no entry of its own and only the
        // false answer is left.
        if (!m_controls->Validate(false))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!fnValidazioneDati())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        ui.setMousePointer(Interaction::Hourglass);
        ui.doEvents();
        // A notice from an earlier attempt must not appear again. rinumeraSeUsato may set a new
        // one during SaveData, and it is shown only after the commit, so the message box does not
        // keep the database locked while it waits for an answer.
        m_avvisoNumero.clear();
        if (!SaveData())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!m_avvisoNumero.isEmpty())
            ui.msgBox(m_avvisoNumero, Interaction::Information);
        // The mode changes right after the first successful save and before printing. SaveData
        // writes the link rows and the firm's copy only in New mode, so saving again, even after a
        // failed print, updates the communication without repeating them.
        if (m_base && m_base->mode() == FormBase::New) {
            m_base->setMode(Creata);
            PrintRequest stampa = Navigator::current()->PrintObject(QStringLiteral("ComunicazioniMef_Prn"));
            if (stampa.isValid()) {
                stampa.parameters()->item(QStringLiteral("IDComunicazione"))
                    .setValue(m_record->fields().item(QStringLiteral("IDComunicazione")).value());
                stampa.parameters()->item(QStringLiteral("DataSegnalazione"))
                    .setValue(m_record->fields().item(QStringLiteral("Data")).value());
                stampa.Run();
            }
        }
        ui.setMousePointer(Interaction::DefaultPointer);
        ui.doEvents();
        // Changes are forgotten only after everything has succeeded. After a failure they still
        // count, and authorizeAbandon can take them into account.
        m_modifiche.sbAzzeraModifiche();
        return true;
    } catch (const KvError &error) {
        ui.setMousePointer(Interaction::DefaultPointer);
        ui.doEvents();
        report(error, QStringLiteral("IFormDataEntry_Save"), true);
        return false;
    }
}

// A communication is dated neither after today nor before the latest registration it names.
QString ComunicazioniMEF_f::erroreData(const QString &text) const
{
    // Returns the message to show, or an empty text when the date is acceptable. A blank or
    // unreadable date gives no message here, since the rule for required fields deals with the
    // missing one.
    const QDate data = QDate::fromString(utility().DateToStorage(text.trimmed()), QStringLiteral("yyyyMMdd"));
    if (!data.isValid())
        return QString();
    const QString mostrata = data.toString(QStringLiteral("dd/MM/yyyy"));
    // Today itself is allowed.
    if (data > QDate::currentDate())
        return QStringLiteral("La data [Data segnalazione] «%1» non può essere successiva a oggi, %2.")
            .arg(mostrata, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QString sql;
    QList<KvValue> valori;
    // A new communication has its services in memory, because the link rows are not written yet.
    // For one opened from the archive allarga has not run, so the services are found through
    // mefPrestazioniSegnalate. Three ids give "IN (?,?,?)" with the values bound in the same
    // order.
    if (!m_prestazioni.isEmpty()) {
        QStringList segnaposti;
        for (qint64 id : m_prestazioni) {
            segnaposti << QStringLiteral("?");
            valori << KvValue(id);
        }
        sql = QStringLiteral("SELECT max(Data) FROM %1 WHERE IDPrestazione IN (%2)").arg(tabella("regarchPrestazioni"), segnaposti.join(QLatin1Char(',')));
    } else {
        const QString id = IDComunicazione_T->text().trimmed();
        // With neither services nor a key there is no registration to compare the date with.
        if (id.isEmpty())
            return QString();
        sql = QStringLiteral("SELECT max(p.Data) FROM %1 p INNER JOIN %2 s ON s.idPrestazione = p.IDPrestazione WHERE s.idComunicazione = ?")
                  .arg(tabella("regarchPrestazioni"), tabella("mefPrestazioniSegnalate"));
        valori << KvValue(id.toLongLong());
    }
    auto riga = BoundStatement::open(databases().regarchConnection(), sql, valori);
    // max() returns a row even when nothing matches, with NULL in it. That gives an invalid date,
    // and the comparison below is skipped. If the latest registration is 20240310, the 9th is
    // refused and the 10th accepted.
    const QDate ultima = riga->eof() ? QDate()
                                     : QDate::fromString(riga->field(0).value().toString().left(8), QStringLiteral("yyyyMMdd"));
    if (ultima.isValid() && data < ultima)
        return QStringLiteral("La data [Data segnalazione] «%1» non può precedere la registrazione più recente che la comunicazione "
                              "riporta, del %2.")
            .arg(mostrata, ultima.toString(QStringLiteral("dd/MM/yyyy")));
    return QString();
}

bool ComunicazioniMEF_f::fnValidazioneDati()
{
    return fnVerificaNumeroIdentificazione();
}

bool ComunicazioniMEF_f::fnVerificaNumeroIdentificazione()
{
    // A number that cannot be checked is refused: two communications must not share one.
    try {
        const QString numero = QXNumeroIdentificativo->text().trimmed();
        const QString rifiuto = ModuloMain::fnErroreNumero(numero, QStringLiteral("Numero identificativo"));
        if (!rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        // Suppose the form proposed 8 and another workstation has stored 8 since. The untouched 8
        // passes, because rinumeraSeUsato will replace it. An 8 typed over a proposed 9 is
        // refused, since changing a number the operator chose would not be noticed in time.
        const qint64 valore = numero.toLongLong();
        // The number the form proposed is given again under the save's lock when taken meanwhile.
        if (!numeroUsato(valore) || numeroProposto())
            return true;
        throw KvError(ErrorNumbers::UserMessage, NumeroUsato);
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaNumeroIdentificazione"), true);
        return false;
    }
}

bool ComunicazioniMEF_f::numeroUsato(qint64 numero) const
{
    // The communication's own row is excluded, otherwise saving it again would clash with itself.
    // A communication not stored yet has no key, so 0 is passed in its place.
    const QString id = IDComunicazione_T->text().trimmed();
    auto riga = BoundStatement::open(databases().regarchConnection(),
                                     QStringLiteral("SELECT IDComunicazione FROM %1 WHERE NumeroIdentificativo = ? "
                                                    "AND IDComunicazione <> ?")
                                         .arg(tabella("mefComunicazioni")),
                                     {numero, id.isEmpty() ? qint64(0) : id.toLongLong()});
    return !riga->eof();
}

bool ComunicazioniMEF_f::numeroProposto() const
{
    // Compares texts, so a number typed by hand that equals the proposal counts as the proposal.
    // For a communication opened from the archive nothing was proposed, and the answer is false.
    return !m_numeroProposto.isEmpty() && QXNumeroIdentificativo->text().trimmed() == m_numeroProposto;
}

// Under the write lock: the proposed number, when another workstation has used it since
// the form opened, becomes the next free one, and the operator is told.
void ComunicazioniMEF_f::rinumeraSeUsato()
{
    // Does nothing for a number typed by hand, nor when the proposed one is still free.
    if (!numeroProposto() || !numeroUsato(m_numeroProposto.toLongLong()))
        return;
    auto riga = BoundStatement::open(databases().regarchConnection(),
                                     QStringLiteral("SELECT Max(NumeroIdentificativo) as MaxNumID FROM ") + tabella("mefComunicazioni"),
                                     {});
    // The new number starts from the highest one stored now, not from the old proposal: if 8 was
    // proposed and 8 and 9 have been stored since, the number after 9 is taken. It is read inside
    // the transaction, which keeps others from taking it before the commit.
    const QString libero = QString::number(ModuloMain::fnProssimoNumero(riga->value(QStringLiteral("MaxNumID")).toLongLong()));
    m_avvisoNumero = QStringLiteral("Il numero %1 è stato usato da un'altra postazione: la comunicazione è stata salvata con il "
                                    "numero %2.")
                         .arg(m_numeroProposto, libero);
    // Proposal and box change together, so numeroProposto stays true. If the save then fails, the
    // next attempt can renumber again. The notice is composed before this line because it names
    // the old number.
    m_numeroProposto = libero;
    QXNumeroIdentificativo->setText(libero);
}

bool ComunicazioniMEF_f::SaveData()
{
    TransactionManager &transazioni = databases().regarchTransactions();
    try {
        transazioni.BeginTrans();
        // Checked again under the transaction's write lock: another workstation may have
        // stored the same number since the first check.
        if (!fnVerificaNumeroIdentificazione())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        rinumeraSeUsato();
        DataFields &campi = m_record->fields();
        campi.item(QStringLiteral("Spedita")).setValue(m_spedita ? 1 : 0);
        campi.item(QStringLiteral("DataSpedizione")).setValue(m_dataSpedizione);
        campi.item(QStringLiteral("NoteInvio")).setValue(m_noteInvio);
        if (!m_record->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Read after the record's Save, since a new communication gets its key there. The long
        // texts and the link rows below need it.
        const qint64 id = campi.item(QStringLiteral("IDComunicazione")).value().toLongLong();
        const int scritte = BoundStatement::execute(
            databases().regarchConnection(),
            QStringLiteral("UPDATE %1 SET Violazione = ?, Prestazione = ?, Allegati = ? WHERE IDComunicazione = ?")
                .arg(tabella("mefComunicazioni")),
            {Violazione_T->text(), Prestazione_T->text(), Allegati_T->text(), id});
        // Exactly one row must take the long texts. Any other count abandons the whole save, so
        // that a communication is not stored without them.
        if (scritte != 1)
            throw KvError(ErrorNumbers::AlreadyReported, kRecupero);
        // Links and firm copy belong to the creation of the communication. Later saves leave them
        // as they were written then.
        if (m_base && m_base->mode() == FormBase::New) {
            const QString segnalate = tabella("mefPrestazioniSegnalate");
            for (qint64 prestazione : m_prestazioni)
                BoundStatement::execute(databases().regarchConnection(),
                                        QStringLiteral(" Insert into %1 (idPrestazione,idComunicazione)  Values (?, ?)").arg(segnalate),
                                        {prestazione, id});
            ReverseStudio(id);
        }
        transazioni.CommitTrans();
        // Set from the stored key once the commit has succeeded. From then on numeroUsato excludes
        // this row when the same form is saved again.
        IDComunicazione_T->setText(QString::number(id));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("SaveData"), false);
        // The failure may come from BeginTrans itself, when there is nothing to roll back. The
        // rollback comes before the errors are shown, so the lock is not held while the operator
        // reads them. UndoSave takes the record back as well, since the database no longer holds
        // what it had written.
        if (transazioni.inTransaction())
            transazioni.RollbackTrans();
        m_record->UndoSave();
        ErrorReporter::instance().ShowSaveErrors();
        return false;
    }
}

void ComunicazioniMEF_f::ReverseStudio(qint64 idComunicazione)
{
    // Copies the firm's latest row into mefstudio under the key of the communication, so later
    // changes to the firm's data do not alter what was reported. It runs inside SaveData's
    // transaction, and an exception from here undoes the whole save.
    DatabaseConnection &archivio = databases().regarchConnection();
    auto massimo = BoundStatement::open(archivio, QStringLiteral("Select max(idstudio) as idstudio from ") + tabella("regarchstudio"), {});
    const qint64 idStudio = massimo->eof() ? 0 : massimo->value(QStringLiteral("idstudio")).toLongLong();
    // With no firm row in the archive the communication is stored without a copy; this is not
    // treated as an error.
    if (idStudio == 0)
        return;
    auto studio = BoundStatement::open(archivio, QStringLiteral("SELECT * FROM %1 WHERE idstudio = ?").arg(tabella("regarchstudio")),
                                       {idStudio});
    if (studio->eof())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile recuperare informazioni in regarchstudio !"));
    // Decoding may leave an entry in the reporter without throwing. Comparing the count before and
    // after turns such an entry into a failure, and it has to be taken immediately before the call
    // so that older entries are not blamed on it.
    const int errori = ErrorReporter::instance().errorCount();
    const QString sesso = ModuloMain::decodeLckSesso(studio->value(QStringLiteral("idSesso")).toInt());
    if (ErrorReporter::instance().errorCount() > errori)
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    // Each pair names the column of the copy and then the column of the firm's row. Adding a pair
    // is enough to copy one more field, as names, values and placeholders are all built from this
    // table.
    const std::pair<const char *, const char *> copie[] = {
        {"qbCodiceFiscale", "CodiceFiscale"}, {"qbCognome", "Cognome"}, {"qbComuneDomicilio", "DomicilioComune"},
        {"qbComuneNascita", "NascitaComune"}, {"qbDescrizioneSoggetto", "DescrizioneSoggetto"}, {"qbFax", "Fax"},
        {"qbIndirizzoDomicilio", "DomicilioIndirizzo"}, {"qbMail", "Mail"}, {"qbNome", "Nome"},
        {"qbProvinciaDomicilio", "DomicilioProvincia"}, {"qbProvinciaNascita", "NascitaProvincia"},
        {"qbSoggettoSegnalante", "SoggettoSegnalante"}, {"qbDataNascita", "NascitaData"}, {"qbStatoNascita", "NascitaStato"},
        {"qbTelefono", "Telefono"}};
    // Key and sex are placed first by hand because they don't come straight from a column. Names
    // and values must keep the same order: the two here and the fifteen pairs make seventeen of
    // each.
    QStringList colonne{QStringLiteral("idComunicazione"), QStringLiteral("qbSesso")};
    QList<KvValue> valori{idComunicazione, sesso};
    for (const auto &[copia, origine] : copie) {
        colonne << QString::fromLatin1(copia);
        const KvValue valore = studio->value(QString::fromLatin1(origine));
        // A column without a value is stored as an empty text, not as NULL.
        valori << (valore.hasValue() ? valore : KvValue(QString()));
    }
    QStringList segnaposti;
    // One placeholder for each column, counted from the finished list.
    for (int i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    BoundStatement::execute(archivio,
                            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabella("mefstudio"), colonne.join(QLatin1Char(',')), segnaposti.join(QLatin1Char(','))),
                            valori);
}

void ComunicazioniMEF_f::cmdDatiSpedizione_Click()
{
    try {
        ErrorReporter::instance().Clear();
        // The dialog works on its own values, and closing it other than with Ok leaves the members
        // as they were. Even after Ok nothing is written to the archive until the form is saved.
        EstremiSpedizione_f dialogo(this);
        dialogo.setSpedita(m_spedita);
        dialogo.setDataSpedizione(m_dataSpedizione);
        dialogo.setNoteInvio(m_noteInvio);
        dialogo.exec();
        if (dialogo.LastAction != EstremiSpedizione_f::Ok)
            return;
        // The change tracker is given texts, so the flag is turned into a word first. Each value
        // is remembered just before its assignment and compared just after, the same way the boxes
        // do it on entering and leaving; the three pairs must not be interleaved.
        const auto booleano = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
        m_modifiche.sbMemorizzaValore(booleano(m_spedita));
        m_spedita = dialogo.Spedita();
        m_modifiche.sbVerificaModifica(booleano(m_spedita));
        m_modifiche.sbMemorizzaValore(m_dataSpedizione);
        m_dataSpedizione = dialogo.DataSpedizione();
        m_modifiche.sbVerificaModifica(m_dataSpedizione);
        m_modifiche.sbMemorizzaValore(m_noteInvio);
        m_noteInvio = dialogo.NoteInvio();
        m_modifiche.sbVerificaModifica(m_noteInvio);
    } catch (const KvError &error) {
        reportAndShow(error, QStringLiteral("cmdDatiSpedizione_Click"));
    }
}

bool ComunicazioniMEF_f::authorizeAbandon()
{
    try {
        ErrorReporter::instance().Clear();
        // The decision rests on the changes gathered from the boxes and the dispatch dialog. If it
        // cannot be made, the answer is false and the form is not given up.
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"), true);
        return false;
    }
}

void ComunicazioniMEF_f::LoadToolbar()
{
    try {
        Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"), true);
    }
}
