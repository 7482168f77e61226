#include "main/services/Prestazione_F.h"
#include "archive_engine/Regarch.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/clients/fcAnagraficaPFDataEntry.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Progressivi.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/controls/TrackChanges.h"
#include "main/firm/Studio_C.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

const QString kDomandaAbbandono = QStringLiteral("Proseguendo con l'operazione andranno perdute le modifiche apportate.")
                                  + QStringLiteral("\r\n\r\n") + QStringLiteral("Si desidera abbandonare la gestione?");
const QString kNonRiuscita = QStringLiteral("La modifica dell'archivio non è riuscita!");
const QString kNonTrovata = QStringLiteral("La riga della prestazione non è stata trovata.");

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

// The first column of the first row; Empty when there is no row.
KvValue primoValore(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values)
{
    auto rows = BoundStatement::open(connection, sql, values);
    const KvValue value = rows->eof() ? KvValue() : rows->fields().item(0).value();
    rows->Close();
    return value;
}

KvError giaSegnalato()
{
    return KvError(ErrorNumbers::AlreadyReported, QString());
}

// Reads the row of a key from a new empty row of the record; a missing row stops the caller.
void leggiRiga(TableRecord &record, const QString &key, const KvValue &value)
{
    record.AddNew();
    record.fields().item(key).setValue(value);
    if (!record.Read())
        throw KvError(ErrorNumbers::AlreadyReported, kNonTrovata);
}

bool segnalato(const KvError &error)
{
    return error.number() == ErrorNumbers::AlreadyReported && error.description().isEmpty();
}

// A working service that is no longer in the working register because another
// workstation registered it: what it became, "" when it was not registered.
QString registrataAltrove(const KvValue &idPrestazione)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT idProgressivo, IFNULL(AnnoProgressivo, substr(Data, 1, 4)) AS Anno FROM %1"
                                                    " WHERE Multipla = ? ORDER BY idPrestazione LIMIT 1")
                                         .arg(table(QStringLiteral("regarchPrestazioni"))),
                                     {idPrestazione});
    if (rows->eof())
        return QString();
    return QStringLiteral("la prestazione non è più nel registro di lavoro: un'altra postazione l'ha registrata nell'archivio unico "
                          "con il numero %1 del %2. Le modifiche fatte qui non sono state salvate: per correggerla, aprirla "
                          "dall'archivio unico e rettificarla.")
        .arg(rows->value(QStringLiteral("idProgressivo")).toString().trimmed(), rows->value(QStringLiteral("Anno")).toString());
}

} // namespace

Prestazione_F::Prestazione_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Prestazione_F"));
    LblHeaders = makeFormTitle(this, 11205).LblHeaders;

    Label1 = addLabel(this, "Label1", QStringLiteral("Professionista"), QRectF(250, 750, 1400, 240));
    auto *Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Twips::setGeometry(Shape1, QRectF(1725, 720, 9210, 285));
    lblDescrizioneSoggetto = new QLabel(Shape1);
    lblDescrizioneSoggetto->setObjectName(QStringLiteral("lblDescrizioneSoggetto"));
    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    bold.setItalic(true);
    lblDescrizioneSoggetto->setFont(bold);
    Twips::setGeometry(lblDescrizioneSoggetto, QRectF(60, 15, 9090, 255));
    lblDescrizioneSoggetto->installEventFilter(this);

    QFrame *Frame2 = makeFormSection(this, QStringLiteral("Frame2"), 1, QStringLiteral("Registrazione"),
                                     QRectF(75, 1230, 11055, 1380));
    addLabel(Frame2, "Label2", QStringLiteral("Registrazione del"), QRectF(150, 250, 1700, 210));
    RegistrazioneDel_T = addBox(Frame2, "RegistrazioneDel_T", QRectF(150, 470, 1335, 285));
    Numero_L = addLabel(Frame2, "Numero_L", QStringLiteral("Numero"), QRectF(1950, 250, 1100, 210));
    Numero_T = addBox(Frame2, "Numero_T", QRectF(1950, 470, 1050, 285));
    Causale_L = addLabel(Frame2, "Causale_L", QStringLiteral("Prestazione"), QRectF(3150, 250, 7740, 210));
    Causale_T = addBox(Frame2, "Causale_T", QRectF(3150, 470, 7740, 285));
    addLabel(Frame2, "Label4", QStringLiteral("Data fine prestazione"), QRectF(150, 875, 2300, 210));
    DataFinePrestazione_T = addBox(Frame2, "DataFinePrestazione_T", QRectF(150, 1095, 1335, 285));
    NonDeterminabile_B = new CheckBox(QStringLiteral("Importo non determinabile"), Frame2);
    NonDeterminabile_B->setObjectName(QStringLiteral("NonDeterminabile_B"));
    Twips::setGeometry(NonDeterminabile_B, QRectF(2550, 1095, 3000, 285));
    Valuta_L = addLabel(Frame2, "Valuta_L", QStringLiteral("Valuta originaria della prestazione"), QRectF(5200, 875, 3250, 210));
    Valuta_L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Valuta_T = addBox(Frame2, "Valuta_T", QRectF(6675, 1080, 1725, 285));
    Totale_L = addLabel(Frame2, "Totale_L", QStringLiteral("Totale operazione in euro €."), QRectF(8550, 875, 2400, 210));
    Totale_T = addBox(Frame2, "Totale_T", QRectF(8550, 1080, 2340, 285));

    RegistrazioneDel_T->setFormat(2);
    RegistrazioneDel_T->setMaxLength(10);
    RegistrazioneDel_T->setAlignment(2);
    Numero_T->setFormat(0);
    Numero_T->setMask(QStringLiteral("0"));
    Causale_T->setFormat(1);
    Causale_T->setMaxLength(50);
    DataFinePrestazione_T->setFormat(2);
    DataFinePrestazione_T->setMaxLength(10);
    DataFinePrestazione_T->setAlignment(2);
    Valuta_T->setFormat(1);
    Totale_T->setFormat(3);
    Totale_T->setMask(QStringLiteral("#,##0.00"));
    Totale_T->setMaxLength(15);
    Totale_T->setAlignment(1);
    Totale_T->setText(QStringLiteral("0"));
    // The names the save's messages give the boxes.
    RegistrazioneDel_T->setAccessibleName(QStringLiteral("Registrazione del"));
    DataFinePrestazione_T->setAccessibleName(QStringLiteral("Data fine prestazione"));
    Totale_T->setAccessibleName(QStringLiteral("Totale operazione"));

    QFrame *Frame1 = makeFormSection(this, QStringLiteral("Frame1"), 2, QStringLiteral("Soggetti coinvolti nella prestazione"),
                                     QRectF(75, 2790, 11040, 3930));
    Persone_L = new QTreeWidget(Frame1);
    Persone_L->setObjectName(QStringLiteral("Persone_L"));
    Persone_L->setRootIsDecorated(false);
    Persone_L->setColumnCount(3);
    Persone_L->setHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Soggetto"), QStringLiteral("IDTipoLegame")});
    Persone_L->setColumnWidth(0, Twips::toPixelsX(5000));
    Persone_L->setColumnWidth(1, Twips::toPixelsX(5000));
    Persone_L->setColumnHidden(2, true);
    Persone_L->setSelectionMode(QAbstractItemView::SingleSelection);
    Twips::setGeometry(Persone_L, QRectF(150, 315, 10740, 2430));

    imgNuovoCliente = new QLabel(Frame1);
    imgNuovoCliente->setObjectName(QStringLiteral("imgNuovoCliente"));
    Twips::setGeometry(imgNuovoCliente, QRectF(120, 2775, 240, 240));
    Cliente_L = addLabel(Frame1, "Cliente_L", QStringLiteral("Cliente"), QRectF(420, 2795, 4900, 210));
    Cliente_T = addBox(Frame1, "Cliente_T", QRectF(150, 3030, 5265, 285));
    ImgNuovoSoggetto = new QLabel(Frame1);
    ImgNuovoSoggetto->setObjectName(QStringLiteral("ImgNuovoSoggetto"));
    Twips::setGeometry(ImgNuovoSoggetto, QRectF(5625, 2775, 240, 240));
    Soggetto_L = addLabel(Frame1, "Soggetto_L", QStringLiteral("Soggetto per conto del quale il cliente agisce"),
                          QRectF(5925, 2795, 4965, 210));
    Soggetto_T = addBox(Frame1, "Soggetto_T", QRectF(5625, 3030, 5265, 285));
    // The link's description, as long as the look-ups' go, has the room up to the right edge.
    Legame_L = addLabel(Frame1, "Legame_L", QStringLiteral("Legame"), QRectF(4725, 3540, 700, 210));
    CodiceLegame_T = addBox(Frame1, "CodiceLegame_T", QRectF(5475, 3510, 855, 285));
    DescrizioneLegame_S = new QFrame(Frame1);
    DescrizioneLegame_S->setObjectName(QStringLiteral("DescrizioneLegame_S"));
    static_cast<QFrame *>(DescrizioneLegame_S)->setFrameShape(QFrame::Box);
    Twips::setGeometry(DescrizioneLegame_S, QRectF(6375, 3510, 4485, 285));
    DescrizioneLegame_L = new QLabel(DescrizioneLegame_S);
    DescrizioneLegame_L->setObjectName(QStringLiteral("DescrizioneLegame_L"));
    DescrizioneLegame_L->setFont(bold);
    Twips::setGeometry(DescrizioneLegame_L, QRectF(60, 15, 4365, 255));
    for (QLabel *image : {imgNuovoCliente, ImgNuovoSoggetto}) {
        image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(Twips::toPixelsX(240), Twips::toPixelsY(240)));
        image->setToolTip(QStringLiteral("Inserisci un nuovo elemento (F5)"));
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
    }
    for (QWidget *off : {static_cast<QWidget *>(Legame_L), static_cast<QWidget *>(CodiceLegame_T), DescrizioneLegame_S,
                         static_cast<QWidget *>(DescrizioneLegame_L)})
        off->setEnabled(false);

    const std::pair<QPushButton **, std::pair<const char *, QString>> buttons[] = {
        {&NuovoConferma_B, {"NuovoConferma_B", QStringLiteral("Nuovo")}},
        {&ModificaAnnulla_B, {"ModificaAnnulla_B", QStringLiteral("Modifica")}},
        {&Elimina_B, {"Elimina_B", QStringLiteral("Elimina")}},
    };
    double left = 7650;
    for (const auto &[button, named] : buttons) {
        *button = new QPushButton(named.second, this);
        (*button)->setObjectName(QString::fromLatin1(named.first));
        Twips::setGeometry(*button, QRectF(left, 6765, 1065, 420));
        left += 1125;
    }
    connect(NuovoConferma_B, &QPushButton::clicked, this, &Prestazione_F::NuovoConferma_B_Click);
    connect(ModificaAnnulla_B, &QPushButton::clicked, this, &Prestazione_F::ModificaAnnulla_B_Click);
    connect(Elimina_B, &QPushButton::clicked, this, &Prestazione_F::Elimina_B_Click);
    connect(Persone_L, &QTreeWidget::itemClicked, this, [this] {
        handler(QStringLiteral("Persone_L_ItemClick"), [this] { Persone_L_ItemClick(); });
    });
    connect(NonDeterminabile_B, &CheckBox::Click, this, &Prestazione_F::NonDeterminabile_B_Click);
    connect(Soggetto_T, &QXTextBox::Change, this, [this] { aggiornaLegame(); });

    const auto failed = [this](const KvError &error, const QString &procedure) {
        report(error, procedure, false);
        ErrorReporter::instance().ShowErrors();
    };
    // The end date is not tracked: changing it alone asks nothing on closing.
    for (QXTextBox *box : {RegistrazioneDel_T, Numero_T, Causale_T, Valuta_T, Totale_T})
        TrackChanges::box(this, m_modifiche, box, {}, failed);

    Twips::setGeometry(this, QRectF(0, 0, 11205, 7410));
    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));
    ActiveResize->setAutoResizeControls(false);
    ActiveResize->setAutoResizeOnLoad(false);
    Form_Load();
}

Prestazione_F::~Prestazione_F() = default;

QXTextBox *Prestazione_F::addBox(QWidget *frame, const char *name, const QRectF &place)
{
    auto *box = new QXTextBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(box, place);
    return box;
}

QLabel *Prestazione_F::addLabel(QWidget *frame, const char *name, const QString &caption, const QRectF &place)
{
    auto *label = new QLabel(caption, frame);
    label->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(label, place);
    return label;
}

void Prestazione_F::report(const KvError &error, const QString &procedure, bool passOn) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Prestazione_F.") + procedure, ErrorEntry::Failure,
                                     passOn, 0);
}

template<class Body> void Prestazione_F::handler(const QString &procedure, Body body)
{
    try {
        body();
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, procedure, false);
        ErrorReporter::instance().ShowErrors();
    }
}

bool Prestazione_F::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblDescrizioneSoggetto)
            lblDescrizioneSoggetto_Click();
        else if ((watched == imgNuovoCliente || watched == ImgNuovoSoggetto) && static_cast<QWidget *>(watched)->isEnabled())
            handler(watched->objectName() + QStringLiteral("_Click"), [this] { InserisciSoggetto(); });
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the form ---------------------------------------------------------------------------------

void Prestazione_F::Form_Load()
{
    try {
        LblHeaders->setText(QStringLiteral("Registrazione prestazione"));
        Utility::LayoutFormDataEntry(this);
        for (int i = 1; i <= 2; ++i) {
            auto *caption = findChild<QLabel *>(QStringLiteral("shCap%1").arg(i));
            // A little room either side, so that the line stops short of the caption.
            caption->setContentsMargins(Twips::toPixelsX(60), 0, Twips::toPixelsX(60), 0);
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)), caption);
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

bool Prestazione_F::archivio() const
{
    if (!m_base || !m_base->parameters() || !m_base->parameters()->contains(QStringLiteral("ModificaEliminaRegarch")))
        return false;
    const KvValue value = m_base->parameters()->item(QStringLiteral("ModificaEliminaRegarch")).value();
    return value.hasValue() && value.toBool();
}

int Prestazione_F::idPrestazioneRegarch() const
{
    return m_base->parameters()->item(QStringLiteral("IDPrestazioneRegarch")).value().toInt();
}

DatabaseConnection &Prestazione_F::connessione() const
{
    return archivio() ? manager().regarchConnection() : manager().mainConnection();
}

TransactionManager &Prestazione_F::transazioni() const
{
    return archivio() ? manager().regarchTransactions() : manager().mainTransactions();
}

void Prestazione_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        if (windowTitle().isEmpty() && m_base && m_base->caption().isEmpty())
            setWindowTitle(LblHeaders->text());
        m_gestoreControlli = std::make_unique<FormControlsManager>();
        m_gestoreControlli->setForm(this);
        m_modifiche.sbAzzeraModifiche();
        lookupCausale();
        lookupValuta();
        lookupCliente();
        lookupSoggetto();
        lookupLegame();

        delete m_recPrestazione;
        m_recPrestazione = new TableRecord(this);
        m_recPrestazione->setTableName(QStringLiteral("CachePrestazioni"));
        m_recPrestazione->setCaption(LblHeaders->text());
        m_recPrestazione->setRigaScomparsa(registrataAltrove);
        DataFields &fields = m_recPrestazione->fields();
        fields.item(QStringLiteral("DataRegistrazione")).setControl(BoundControl(RegistrazioneDel_T));
        fields.item(QStringLiteral("NumeroRegistrazione")).setControl(BoundControl(Numero_T));
        fields.item(QStringLiteral("Descrizione")).setControl(BoundControl(Causale_T));
        fields.item(QStringLiteral("DataFinePrestazione")).setControl(BoundControl(DataFinePrestazione_T));
        fields.item(QStringLiteral("ImportoIndeterminato")).setControl(BoundControl(NonDeterminabile_B));
        fields.item(QStringLiteral("IDValute")).setControl(BoundControl(&lookUp(QStringLiteral("Valute"))));
        fields.item(QStringLiteral("ImportoEuro")).setControl(BoundControl(Totale_T));
        delete m_recDettaglio;
        m_recDettaglio = new TableRecord(this);
        m_recDettaglio->setTableName(QStringLiteral("CacheDettaglioPrestazioni"));
        m_recDettaglio->setCaption(LblHeaders->text());
        delete m_recTitolo;
        m_recTitolo = new TableRecord(this);
        m_recTitolo->setTableName(QStringLiteral("CacheTitoloRappresentanza"));
        m_recTitolo->setCaption(LblHeaders->text());

        m_righePersone.clear();
        m_righeEliminate.clear();
        setStato(0);

        m_nomeTabellaPrestazioni = QStringLiteral("Prestazioni");
        m_nomeTabellaDettaglio = QStringLiteral("DettaglioPrestazioni");
        m_nomeTabellaTitolo = QStringLiteral("TitoloRappresentanza");
        if (archivio()) {
            m_nomeTabellaPrestazioni = QStringLiteral("tmpprestazioni");
            m_nomeTabellaDettaglio = QStringLiteral("tmpDettaglioPrestazioni");
            m_nomeTabellaTitolo = QStringLiteral("tmpTitoloRappresentanza");
            const std::pair<TableRecord *, QString> records[] = {
                {m_recPrestazione, m_nomeTabellaPrestazioni}, {m_recDettaglio, m_nomeTabellaDettaglio}, {m_recTitolo, m_nomeTabellaTitolo}};
            for (const auto &[record, name] : records) {
                record->setConnection(manager().regarchConnection());
                record->setSourceTable(name);
            }
            Numero_L->setEnabled(false);
            Numero_T->setEnabled(false);
        }
        if (m_base) {
            connect(m_base, &FormBase::FastInsert, this, &Prestazione_F::bf_FastInsert, Qt::UniqueConnection);
        }
        leggiDefault();
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("IFormDataEntry_Init"), true);
        throw;
    }
}

bool Prestazione_F::Read()
{
    try {
        ErrorReporter::instance().Clear();
        m_personeModificate = false;
        if (!m_recPrestazione->Read(true))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La prestazione richiesta non è presente."));
        leggiDettaglio();
        // The archive keeps no undetermined mark: an amount of 0 stands for it.
        if (archivio() && m_recPrestazione->fields().item(QStringLiteral("ImportoEuro")).value().toDouble() == 0)
            NonDeterminabile_B->setValue(true);
        m_caricati = valoriAttuali();
        m_modifiche.sbAzzeraModifiche();
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("IFormDataEntry_Read"), true);
        throw;
    }
    return true;
}

bool Prestazione_F::Delete()
{
    bool iniziata = false;
    try {
        // The service, its persons and their titles go together or not at all.
        transazioni().BeginTrans();
        iniziata = true;
        // The service row last: refused, it leaves the record as read for another try.
        cancellaDettaglio();
        if (!m_recPrestazione->Delete())
            throw giaSegnalato();
        transazioni().CommitTrans();
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("IFormDataEntry_Delete"), true);
        if (iniziata && transazioni().inTransaction())
            transazioni().RollbackTrans();
        throw;
    }
    return false;
}

void Prestazione_F::Refresh()
{
    try {
        caricaProfessionista();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRefresh_Refresh"), true);
        throw;
    }
}

bool Prestazione_F::authorizeAbandon()
{
    // A new service loses what was typed as surely as a changed one: one question for both.
    if (!m_base || m_base->mode() != FormBase::Existing) {
        if (m_personeModificate)
            m_modifiche.bDatiModificati = true;
        if (!m_modifiche.fnAutorizzaAbbandono())
            return false;
        m_personeModificate = false;
        return true;
    }
    if (!m_modifiche.fnAutorizzaAbbandono())
        return false;
    if (!m_personeModificate)
        return true;
    if (Interaction::instance().msgBox(kDomandaAbbandono, static_cast<int>(Interaction::YesNo) + Interaction::Exclamation
                                                               + Interaction::DefaultButton2)
        != Interaction::Yes)
        return false;
    m_personeModificate = false;
    return true;
}

void Prestazione_F::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
}

void Prestazione_F::setResize(ResizeHelper *resize)
{
    m_resize = resize;
    if (resize)
        connect(resize, &ResizeHelper::CustomResize, this, &Prestazione_F::nr_CustomResize, Qt::UniqueConnection);
}

QObject *Prestazione_F::resizer()
{
    return ActiveResize;
}

void Prestazione_F::NonDeterminabile_B_Click()
{
    handler(QStringLiteral("NonDeterminabile_B_Click"), [this] {
        const bool aperti = !NonDeterminabile_B->value();
        for (QWidget *control : {static_cast<QWidget *>(Valuta_L), static_cast<QWidget *>(Valuta_T), static_cast<QWidget *>(Totale_L),
                                 static_cast<QWidget *>(Totale_T)})
            control->setEnabled(aperti);
        if (!aperti) {
            if (m_gestoreControlli)
                lookUp(QStringLiteral("Valute")).setValue(KvValue(0));
            Totale_T->setText(QStringLiteral("0"));
        } else if (m_gestoreControlli) {
            leggiDefault();
        }
    });
}

void Prestazione_F::caricaProfessionista()
{
    if (ModuloMain::DatiStudioInseriti()) {
        const KvValue nome =
            primoValore(manager().mainConnection(),
                        QStringLiteral("SELECT Cognome || ' ' || Nome FROM %1 WHERE IDStudio = ?").arg(table(QStringLiteral("Studio"))),
                        {CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio")).value()});
        lblDescrizioneSoggetto->setText(nome.toString());
        return;
    }
    // Once offered, the label stays a link to the firm's record.
    m_invitoStudio = true;
    lblDescrizioneSoggetto->setCursor(Qt::PointingHandCursor);
    lblDescrizioneSoggetto->setText(QStringLiteral("<Clicca qui per inserire l'anagrafica studio>"));
}

void Prestazione_F::lblDescrizioneSoggetto_Click()
{
    handler(QStringLiteral("lblDescrizioneSoggetto_Click"), [this] {
        if (!m_invitoStudio)
            return;
        if (Navigator *navigator = Navigator::current())
            navigator->RunFormClass(new Studio_C);
    });
}

// ---- look-ups and defaults ----------------------------------------------------------------------

LookUp &Prestazione_F::lookUp(const QString &name) const
{
    return m_gestoreControlli->lookUp(name);
}

void Prestazione_F::lookupCausale()
{
    try {
        auto l = std::make_shared<LookUp>();
        l->setName(QStringLiteral("prestazioni"));
        l->setTableName(QStringLiteral("lckDescrizioni"));
        l->setFilter(QStringLiteral("IDTipoDescrizione=1"));
        l->setDisplayField(QStringLiteral("Descrizione"));
        l->setValueMode(1);
        l->setFreeText(true);
        l->setLabel(Causale_L);
        l->setTextBox(Causale_T);
        l->setOption1(false);
        l->setOption2(false);
        l->setOption3(false);
        l->setOption4(false);
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("IDDescrizione"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("Descrizione"), 5910, 1, 0);
        m_gestoreControlli->AddLookUp(l);
    } catch (const KvError &error) {
        report(error, QStringLiteral("lookupCausale"), true);
        throw;
    }
}

void Prestazione_F::lookupValuta()
{
    try {
        auto l = std::make_shared<LookUp>();
        l->setName(QStringLiteral("Valute"));
        l->setTableName(QStringLiteral("lckValute"));
        l->setDisplayField(QStringLiteral("Sigla"));
        l->setLabel(Valuta_L);
        l->setTextBox(Valuta_T);
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("IDValute"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("Sigla"), 700, 1, 0);
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("Valuta"), 5210, 1, 0);
        m_gestoreControlli->AddLookUp(l);
    } catch (const KvError &error) {
        report(error, QStringLiteral("lookupValuta"), true);
        throw;
    }
}

namespace {

// The clients of the register but those in the recycle bin.
std::shared_ptr<LookUp> soggetti(const QString &name, QXTextBox *box, QLabel *label)
{
    auto l = std::make_shared<LookUp>();
    l->setName(name);
    l->setTableName(QStringLiteral("Soggetto"));
    l->setSqlText(QStringLiteral("Select * from soggetto_q"));
    l->setFilter(QStringLiteral("statosoggetto<>%1").arg(5));
    l->setDisplayField(QStringLiteral("Denominazione"));
    l->setLabel(label);
    l->setTextBox(box);
    ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("IDSoggetto"), -1, 2, -1);
    ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("Denominazione"), 4000, 1, 0);
    l->columns().item(QStringLiteral("Denominazione")).setCaption(QStringLiteral("Soggetto Denominazione"));
    for (const char *hidden : {"SoggettoRegarch", "TipoSoggetto", "idFiscale"})
        ModuloMain::sbAggiuntaColonnaLU(l.get(), QString::fromLatin1(hidden), -1, 1, 0);
    ModuloMain::sbAggiuntaColonnaLU(l.get(), QStringLiteral("Residenza"), 4000, 1, 0);
    l->columns().item(QStringLiteral("Residenza")).setCaption(QStringLiteral("Comune Residenza"));
    return l;
}

} // namespace

void Prestazione_F::lookupCliente()
{
    try {
        m_gestoreControlli->AddLookUp(soggetti(QStringLiteral("Clienti"), Cliente_T, Cliente_L));
    } catch (const KvError &error) {
        report(error, QStringLiteral("lookupCliente"), true);
        throw;
    }
}

void Prestazione_F::lookupSoggetto()
{
    try {
        m_gestoreControlli->AddLookUp(soggetti(QStringLiteral("Soggetti"), Soggetto_T, Soggetto_L));
    } catch (const KvError &error) {
        report(error, QStringLiteral("lookupSoggetto"), true);
        throw;
    }
}

void Prestazione_F::lookupLegame()
{
    try {
        m_l = std::make_shared<LookUp>();
        m_l->setName(QStringLiteral("Legame"));
        m_l->setTableName(QStringLiteral("sgnlckTipoLegame"));
        m_l->setDisplayField(QStringLiteral("Codice"));
        m_l->setLabel(Legame_L);
        m_l->setTextBox(CodiceLegame_T);
        ModuloMain::sbAggiuntaColonnaLU(m_l.get(), QStringLiteral("Codice"), 1970, 1, -1);
        ModuloMain::sbAggiuntaColonnaLU(m_l.get(), QStringLiteral("Descrizione"), 3000, 1, 0);
        connect(m_l.get(), &LookUp::Validated, this, &Prestazione_F::l_Validated);
        m_gestoreControlli->AddLookUp(m_l);
    } catch (const KvError &error) {
        report(error, QStringLiteral("lookupLegame"), true);
        throw;
    }
}

void Prestazione_F::l_Validated()
{
    DescrizioneLegame_L->setText(m_l->columns().item(QStringLiteral("Descrizione")).value().toString());
}

void Prestazione_F::leggiDefault()
{
    try {
        caricaProfessionista();
        DatabaseConnection &main = manager().mainConnection();
        const KvValue data = primoValore(
            main, QStringLiteral("SELECT Data FROM %1 ORDER BY Data DESC LIMIT 1").arg(table(QStringLiteral("regarchPrestazioni"))), {});
        if (data.hasValue())
            RegistrazioneDel_T->setText(utility().DateToDisplay(data.toString()));
        proponiNumero();
        lookUp(QStringLiteral("Valute"))
            .setValue(primoValore(main, QStringLiteral("SELECT IDValute FROM %1 WHERE Sigla = ?").arg(table(QStringLiteral("lckValute"))),
                                  {KvValue(QStringLiteral("EUR"))}));
    } catch (const KvError &error) {
        report(error, QStringLiteral("leggiDefault"), true);
        throw;
    }
}

// ---- the persons panel ----------------------------------------------------------------------------

int Prestazione_F::posizioneSelezionata() const
{
    const QList<QTreeWidgetItem *> selected = Persone_L->selectedItems();
    return selected.isEmpty() ? -1 : Persone_L->indexOfTopLevelItem(selected.first());
}

void Prestazione_F::abilitaSoggetti(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(Cliente_L), static_cast<QWidget *>(Cliente_T), static_cast<QWidget *>(Soggetto_L),
                             static_cast<QWidget *>(Soggetto_T), static_cast<QWidget *>(ImgNuovoSoggetto),
                             static_cast<QWidget *>(imgNuovoCliente)})
        control->setEnabled(enabled);
    aggiornaLegame();
}

void Prestazione_F::aggiornaLegame()
{
    const bool aperto = m_stato != 0 && !Cliente_T->text().trimmed().isEmpty() && !Soggetto_T->text().trimmed().isEmpty();
    for (QWidget *control : {static_cast<QWidget *>(Legame_L), static_cast<QWidget *>(CodiceLegame_T), DescrizioneLegame_S,
                             static_cast<QWidget *>(DescrizioneLegame_L)})
        control->setEnabled(aperto);
}

void Prestazione_F::setStato(int stato)
{
    try {
        m_stato = stato;
        abilitaSoggetti(stato != 0);
        NuovoConferma_B->setText(stato == 0 ? QStringLiteral("Nuovo") : QStringLiteral("Conferma"));
        ModificaAnnulla_B->setText(stato == 0 ? QStringLiteral("Modifica") : QStringLiteral("Annulla"));
        const auto svuota = [this] {
            for (const char *name : {"Clienti", "Soggetti", "Legame"})
                lookUp(QString::fromLatin1(name)).Clear();
            DescrizioneLegame_L->clear();
            aggiornaLegame();
        };
        if (stato == 0) {
            if (posizioneSelezionata() < 0) {
                svuota();
            } else {
                Persone_L_ItemClick();
                Persone_L->setFocus();
            }
        } else if (stato == 1) {
            svuota();
            Cliente_T->setFocus();
        } else {
            Persone_L->setFocus();
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("stato"), true);
        throw;
    }
}

void Prestazione_F::Persone_L_ItemClick()
{
    if (m_stato == 1)
        setStato(0);
    mostraPersona(posizioneSelezionata());
}

void Prestazione_F::mostraPersona(int position)
{
    if (position < 0 || position >= m_righePersone.size())
        return;
    const Persona &riga = m_righePersone.at(position);
    lookUp(QStringLiteral("Clienti")).setValue(KvValue(riga.IDCliente));
    lookUp(QStringLiteral("Soggetti")).setValue(KvValue(riga.IDSoggetto));
    lookUp(QStringLiteral("Legame")).setValue(KvValue(riga.CodiceLegame));
    if (riga.CodiceLegame.isEmpty())
        DescrizioneLegame_L->clear();
    aggiornaLegame();
}

void Prestazione_F::verificaPersona()
{
    if (lookUp(QStringLiteral("Soggetti")).value().toLongLong() != 0 && lookUp(QStringLiteral("Clienti")).value().toLongLong() == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il campo cliente deve essere valorizzato !"));
}

void Prestazione_F::NuovoConferma_B_Click()
{
    handler(QStringLiteral("NuovoConferma_B_Click"), [this] {
        ErrorReporter::instance().Clear();
        const int stato = m_stato;
        if (stato != 0) {
            try {
                verificaPersona();
            } catch (const KvError &error) {
                report(error, QStringLiteral("verificaPersona"), true);
                throw giaSegnalato();
            }
        }
        m_personeModificate = true;
        if (stato == 0) {
            setStato(1);
            return;
        }
        const int cliente = static_cast<int>(lookUp(QStringLiteral("Clienti")).value().toLongLong());
        const int soggetto = static_cast<int>(lookUp(QStringLiteral("Soggetti")).value().toLongLong());
        Persona riga;
        QTreeWidgetItem *voce = nullptr;
        int posizione = -1;
        if (stato == 1) {
            if (cliente == 0 && soggetto == 0) {
                setStato(1);
                return;
            }
            voce = new QTreeWidgetItem(Persone_L);
        } else {
            posizione = posizioneSelezionata();
            if (posizione < 0)
                return;
            riga = m_righePersone.at(posizione);
            voce = Persone_L->topLevelItem(posizione);
        }
        riga.IDCliente = cliente;
        riga.IDSoggetto = soggetto;
        riga.CodiceLegame = lookUp(QStringLiteral("Legame")).value().toString();
        if (stato == 1)
            m_righePersone.append(riga);
        else
            m_righePersone[posizione] = riga;
        voce->setText(0, Cliente_T->text());
        voce->setText(1, Soggetto_T->text());
        voce->setText(2, riga.CodiceLegame);
        setStato(0);
        if (stato == 1)
            setStato(1);
    });
}

void Prestazione_F::ModificaAnnulla_B_Click()
{
    handler(QStringLiteral("ModificaAnnulla_B_Click"), [this] {
        if (posizioneSelezionata() < 0)
            return;
        const int stato = m_stato;
        Persone_L_ItemClick();
        if (stato == 0) {
            setStato(2);
        } else {
            m_personeModificate = true;
            setStato(0);
        }
        if (Cliente_T->isEnabled())
            Cliente_T->setFocus();
    });
}

void Prestazione_F::Elimina_B_Click()
{
    handler(QStringLiteral("Elimina_B_Click"), [this] {
        const int posizione = posizioneSelezionata();
        if (posizione < 0)
            return;
        if (Interaction::instance().msgBox(QStringLiteral("Si desidera eliminare?"), static_cast<int>(Interaction::YesNo)
                                                                                        + Interaction::Question + Interaction::DefaultButton2)
            != Interaction::Yes)
            return;
        m_righeEliminate.append(m_righePersone.takeAt(posizione));
        delete Persone_L->takeTopLevelItem(posizione);
        Persone_L->clearSelection();
        m_personeModificate = true;
        setStato(0);
    });
}

void Prestazione_F::InserisciSoggetto()
{
    try {
        ErrorReporter::instance().Clear();
        int selezione = 0;
        {
            TipoSoggetto_f tipo(this);
            tipo.exec();
            if (tipo.LastAction == TipoSoggetto_f::Annulla)
                return;
            selezione = tipo.Selection;
        }
        Navigator *navigator = Navigator::current();
        if (!navigator)
            return;
        // The new client is picked afterwards through the look-up.
        if (selezione == 1)
            navigator->RunFormClass(new fcAnagraficaPFDataEntry);
        else
            navigator->openForm(QStringLiteral("AnagraficaPG_F"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("InserisciSoggetto"), true);
        throw;
    }
}

void Prestazione_F::bf_FastInsert(const QString &controlName)
{
    const QString name = controlName.toLower();
    if (name == QLatin1String("cliente_t") || name == QLatin1String("soggetto_t"))
        handler(QStringLiteral("bf_FastInsert"), [this] { InserisciSoggetto(); });
}

void Prestazione_F::nr_CustomResize(double factorX, double)
{
    for (int column : {0, 1})
        Persone_L->setColumnWidth(column, Twips::toPixelsX(ResizeHelper::Scale(5160, factorX)));
}

// ---- the persons in the tables ------------------------------------------------------------------

void Prestazione_F::leggiDettaglio()
{
    try {
        const KvValue id = m_recPrestazione->fields().item(QStringLiteral("IDPrestazione")).value();
        QList<int> righe;
        auto rows = BoundStatement::open(connessione(),
                                         QStringLiteral("SELECT IDDettaglioPrestazione FROM %1 WHERE IDPrestazione = ? ORDER BY IDDettaglioPrestazione")
                                             .arg(table(m_nomeTabellaDettaglio)),
                                         {id});
        for (; !rows->eof(); rows->MoveNext())
            righe << rows->fields().item(0).value().toInt();
        rows->Close();
        const QString nomi = QStringLiteral("SELECT Denominazione FROM %1 WHERE IDSoggetto = ?").arg(table(QStringLiteral("Soggetto")));
        for (const int idDettaglio : righe) {
            leggiRiga(*m_recDettaglio, QStringLiteral("IDDettaglioPrestazione"), KvValue(idDettaglio));
            Persona riga;
            riga.IDDettaglioPrestazione = idDettaglio;
            riga.IDCliente = m_recDettaglio->fields().item(QStringLiteral("IDCliente")).value().toInt();
            riga.IDSoggetto = m_recDettaglio->fields().item(QStringLiteral("IDSoggetto")).value().toInt();
            leggiRiga(*m_recTitolo, QStringLiteral("IDTitoloRappresentanza"),
                      m_recDettaglio->fields().item(QStringLiteral("IDTitoloRappresentanza")).value());
            riga.CodiceLegame = m_recTitolo->fields().item(QStringLiteral("Codice")).value().toString();
            m_righePersone.append(riga);
            auto *voce = new QTreeWidgetItem(Persone_L);
            voce->setText(0, primoValore(manager().mainConnection(), nomi, {KvValue(riga.IDCliente)}).toString());
            if (riga.IDSoggetto != 0)
                voce->setText(1, primoValore(manager().mainConnection(), nomi, {KvValue(riga.IDSoggetto)}).toString());
            voce->setText(2, riga.CodiceLegame);
        }
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("leggiDettaglio"), true);
        throw;
    }
}

void Prestazione_F::salvaDettaglio()
{
    try {
        DataFields &dettaglio = m_recDettaglio->fields();
        DataFields &titolo = m_recTitolo->fields();
        for (const Persona &riga : std::as_const(m_righeEliminate)) {
            m_recDettaglio->AddNew();
            if (riga.IDDettaglioPrestazione == 0)
                continue;
            leggiRiga(*m_recDettaglio, QStringLiteral("IDDettaglioPrestazione"), KvValue(riga.IDDettaglioPrestazione));
            leggiRiga(*m_recTitolo, QStringLiteral("IDTitoloRappresentanza"), dettaglio.item(QStringLiteral("IDTitoloRappresentanza")).value());
            if (!m_recTitolo->Delete() || !m_recDettaglio->Delete())
                throw giaSegnalato();
        }
        const KvValue idPrestazione = m_recPrestazione->fields().item(QStringLiteral("IDPrestazione")).value();
        for (const Persona &riga : std::as_const(m_righePersone)) {
            m_recDettaglio->AddNew();
            m_recTitolo->AddNew();
            if (riga.IDDettaglioPrestazione != 0) {
                leggiRiga(*m_recDettaglio, QStringLiteral("IDDettaglioPrestazione"), KvValue(riga.IDDettaglioPrestazione));
                // A stored person without its title row gets a new one.
                const KvValue idTitolo = dettaglio.item(QStringLiteral("IDTitoloRappresentanza")).value();
                if (idTitolo.toLongLong() != 0)
                    leggiRiga(*m_recTitolo, QStringLiteral("IDTitoloRappresentanza"), idTitolo);
            }
            titolo.item(QStringLiteral("Codice")).setValue(riga.CodiceLegame);
            if (!m_recTitolo->Save())
                throw giaSegnalato();
            dettaglio.item(QStringLiteral("IDCliente")).setValue(riga.IDCliente);
            dettaglio.item(QStringLiteral("IDSoggetto")).setValue(riga.IDSoggetto);
            dettaglio.item(QStringLiteral("IDTitoloRappresentanza")).setValue(titolo.item(QStringLiteral("IDTitoloRappresentanza")).value());
            dettaglio.item(QStringLiteral("IDPrestazione")).setValue(idPrestazione);
            if (!m_recDettaglio->Save())
                throw giaSegnalato();
        }
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("salvaDettaglio"), true);
        throw;
    }
}

void Prestazione_F::cancellaDettaglio()
{
    try {
        const KvValue id = m_recPrestazione->fields().item(QStringLiteral("IDPrestazione")).value();
        const QString dettaglio = table(m_nomeTabellaDettaglio);
        BoundStatement::execute(connessione(),
                                QStringLiteral("DELETE FROM %1 WHERE IDTitoloRappresentanza IN (SELECT IDTitoloRappresentanza FROM %2 "
                                               "WHERE IDPrestazione = ?)")
                                    .arg(table(m_nomeTabellaTitolo), dettaglio),
                                {id});
        BoundStatement::execute(connessione(), QStringLiteral("DELETE FROM %1 WHERE IDPrestazione = ?").arg(dettaglio), {id});
    } catch (const KvError &error) {
        report(error, QStringLiteral("cancellaDettaglio"), true);
        throw;
    }
}

void Prestazione_F::clear()
{
    try {
        m_recPrestazione->AddNew();
        m_recDettaglio->AddNew();
        m_gestoreControlli->Reset();
        m_righePersone.clear();
        m_righeEliminate.clear();
        Persone_L->clear();
        setStato(0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("clear"), true);
        throw;
    }
}

// ---- verification and save --------------------------------------------------------------------

void Prestazione_F::proponiNumero()
{
    const KvValue massimo = primoValore(manager().mainConnection(),
                                        QStringLiteral("SELECT Max(NumeroRegistrazione) FROM %1").arg(table(QStringLiteral("Prestazioni"))), {});
    Numero_T->setText(QString::number(ModuloMain::fnProssimoNumero(massimo.toLongLong())));
}

void Prestazione_F::verificaNumero()
{
    const QString numero = Numero_T->text().trimmed();
    const QString rifiuto = ModuloMain::fnErroreNumero(numero, QStringLiteral("Numero"));
    if (!rifiuto.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, rifiuto);
    const qlonglong valore = numero.toLongLong();
    const QString prestazioni = table(QStringLiteral("Prestazioni"));
    QString sql = QStringLiteral("SELECT IDPrestazione FROM %1 WHERE NumeroRegistrazione = ?").arg(prestazioni);
    QList<KvValue> values{KvValue(valore)};
    if (m_base && m_base->mode() == FormBase::Existing) {
        sql += QStringLiteral(" AND IDPrestazione <> ?");
        values << m_recPrestazione->fields().item(QStringLiteral("IDPrestazione")).value();
    }
    if (primoValore(manager().mainConnection(), sql, values).hasValue()) {
        proponiNumero();
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Questo numero di registrazione è già stato usato!")
                                                     + QStringLiteral("\r\n") + QStringLiteral("Verrà proposto il primo disponibile."));
    }
}

// Asked under the write lock: another workstation may have deleted a person of the list
// since it was picked.
void Prestazione_F::verificaPersone()
{
    const QString esiste = QStringLiteral("SELECT 1 FROM %1 WHERE IDSoggetto = ?").arg(table(QStringLiteral("Soggetto")));
    for (int posizione = 0; posizione < m_righePersone.size(); ++posizione) {
        const Persona &riga = m_righePersone.at(posizione);
        const std::pair<int, const char *> persone[] = {{riga.IDCliente, "Il cliente"}, {riga.IDSoggetto, "Il soggetto"}};
        for (int colonna = 0; colonna < 2; ++colonna) {
            const auto [id, chi] = persone[colonna];
            if (id == 0 || primoValore(manager().mainConnection(), esiste, {KvValue(id)}).hasValue())
                continue;
            const QTreeWidgetItem *voce = Persone_L->topLevelItem(posizione);
            const QString nome = voce ? voce->text(colonna).trimmed() : QString();
            report(KvError(ErrorNumbers::UserMessage,
                           QStringLiteral("%1 %2 non esiste più: è stato eliminato da un'altra postazione.")
                               .arg(QLatin1String(chi), nome.isEmpty() ? QStringLiteral("con codice %1").arg(id) : nome)),
                   QStringLiteral("verificaPersone"), true);
            throw giaSegnalato();
        }
    }
}

void Prestazione_F::verifica(bool numeroSoltanto)
{
    try {
        if (!archivio())
            verificaNumero();
        if (numeroSoltanto)
            return;
        // The archive numbers a service by its registration date.
        const QString data = RegistrazioneDel_T->text();
        const QString rifiuto = data.trimmed().isEmpty()
                              ? QStringLiteral("Il campo [Registrazione del] deve essere valorizzato!")
                              : ModuloMain::fnErroreData(data, QStringLiteral("Registrazione del"), true);
        if (!rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        // The box shows its amount in the locale's notation ("0,00").
        const QString importo = Totale_T->text();
        if (const QString rifiutoImporto = LocaleNumber::amountRefusal(importo, Totale_T->accessibleName()); !rifiutoImporto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiutoImporto);
        double totale = 0;
        LocaleNumber::read(importo, &totale);
        if (!archivio() && !NonDeterminabile_B->value() && totale == 0)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il campo [Totale operazione] deve essere valorizzato oppure va spuntato [Importo non determinabile]!."));
        if (m_righePersone.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Inserire almeno un cliente!"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("verifica"), true);
        throw giaSegnalato();
    }
}

Prestazione_F::Valori Prestazione_F::valoriAttuali() const
{
    Valori valori;
    valori.campi = {RegistrazioneDel_T->text(), Causale_T->text().trimmed(), NonDeterminabile_B->value() ? QStringLiteral("1") : QStringLiteral("0"),
                    Valuta_T->text().trimmed(), Totale_T->text()};
    for (Persona persona : m_righePersone) {
        persona.IDDettaglioPrestazione = 0;
        valori.persone << persona;
    }
    std::sort(valori.persone.begin(), valori.persone.end(), [](const Persona &a, const Persona &b) {
        return std::tie(a.IDCliente, a.IDSoggetto, a.CodiceLegame) < std::tie(b.IDCliente, b.IDSoggetto, b.CodiceLegame);
    });
    return valori;
}

QString Prestazione_F::chiediDataRettifica()
{
    Richiesta_F richiesta(this);
    richiesta.setScopo(Richiesta_F::Scopo::Variazione);
    richiesta.exec();
    const QString data = richiesta.Data_T->text().trimmed();
    return data.isEmpty() ? QString() : utility().DateToStorage(data);
}

bool Prestazione_F::registrazioneFrazionata(int idPrestazioneRegarch)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT TipoRegistrazione FROM %1 WHERE idPrestazione = ?")
                                         .arg(table(QStringLiteral("regarchPrestazioni"))),
                                     {KvValue(idPrestazioneRegarch)});
    if (rows->eof())
        throw KvError(ErrorNumbers::UserMessage, kNonRiuscita);
    const bool frazionata = rows->fields().item(0).value().toInt() == 1;
    rows->Close();
    return frazionata;
}

void Prestazione_F::aggiornaDatiNonRegarch()
{
    QString fine = m_recPrestazione->fields().item(QStringLiteral("DataFinePrestazione")).value().toString();
    if (fine.trimmed().isEmpty())
        fine = QStringLiteral(" ");
    // Every row in force of the service: one per person, one service of a split group.
    const QString archivio = table(QStringLiteral("regarchPrestazioni"));
    const int regarch = idPrestazioneRegarch();
    // Written without the engine: the engine's own refusal of an end date holds here too.
    const QString data = BoundStatement::open(manager().regarchConnection(),
                                              QStringLiteral("SELECT Data FROM %1 WHERE idPrestazione = ?").arg(archivio), {KvValue(regarch)})
                             ->field(0)
                             .value()
                             .toString();
    if (const QString rifiuto = Regarch::rifiutoDataFine(fine, data); !rifiuto.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, rifiuto);
    const int cambiate = BoundStatement::execute(
        manager().regarchConnection(),
        QStringLiteral("UPDATE %1 SET DataFinePrestazione = ? WHERE idStato IN ('0', '1', '4')"
                       " AND idProgressivo = (SELECT idProgressivo FROM %1 WHERE idPrestazione = ?)"
                       " AND Multipla = (SELECT Multipla FROM %1 WHERE idPrestazione = ?)")
            .arg(archivio),
        {KvValue(fine), KvValue(regarch), KvValue(regarch)});
    if (cambiate == 0)
        throw KvError(ErrorNumbers::UserMessage, kNonRiuscita);
}

bool Prestazione_F::Save()
{
    ErrorReporter &errors = ErrorReporter::instance();
    bool iniziata = false, scritto = false;
    try {
        errors.Clear();
        m_gestoreControlli->Validate(true);
        if (m_gestoreControlli->datesRefused())
            throw giaSegnalato();
        verifica();
        // Every question comes before the first transaction level locks the other workstations out.
        bool rettifica = false;
        QString dataRettifica;
        if (archivio() && modificaDatiRegarch()) {
            rettifica = true;
            if (!Utility::VerificaPIN())
                throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente"));
            dataRettifica = chiediDataRettifica();
            if (dataRettifica.isEmpty())
                throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente"));
        }

        transazioni().BeginTrans();
        iniziata = true;
        // Asked again now that no other workstation can save the same number or delete a person.
        verifica(true);
        verificaPersone();
        scritto = true;
        if (!m_recPrestazione->Save())
            throw giaSegnalato();
        salvaDettaglio();
        if (rettifica) {
            const int copia = m_recPrestazione->fields().item(QStringLiteral("IDPrestazione")).value().toInt();
            const int regarch = idPrestazioneRegarch();
            const bool frazionata = registrazioneFrazionata(regarch);
            std::unique_ptr<_RegarchManager_C> engine = Regarch::createManager();
            errors.Clear();
            if (frazionata)
                engine->ModificaFrazionata(copia, regarch, dataRettifica);
            else
                engine->ModificaPrestazione(copia, regarch, dataRettifica);
            if (engine->lastCallFailed())
                throw giaSegnalato();
        } else if (archivio()) {
            aggiornaDatiNonRegarch();
        }
        transazioni().CommitTrans();
        iniziata = false;
        // Emptied only once stored: a failed save keeps what the operator typed.
        clear();
        if (m_base && m_base->mode() == FormBase::New)
            leggiDefault();
        m_modifiche.sbAzzeraModifiche();
        // The persons are stored: closing the emptied form loses nothing.
        m_personeModificate = false;
        RegistrazioneDel_T->setFocus();
        return true;
    } catch (const KvError &error) {
        if (!segnalato(error))
            report(error, QStringLiteral("IFormDataEntry_Save"), false);
        if (iniziata && transazioni().inTransaction())
            transazioni().RollbackTrans();
        // The undone insert or update is written again by the next save.
        if (scritto)
            m_recPrestazione->UndoSave();
        errors.ShowSaveErrors();
        return false;
    }
}
