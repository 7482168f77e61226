#include "main/reports/WizSegnalazioneUIF_F.h"
#include "main/reports/CampiSegnalazione.h"

#include "main/common/FieldValidators.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/common/Progressivi.h"
#include "main/controls/FormTitle.h"
#include "main/controls/HoverControl.h"
#include "main/controls/QXTextBox.h"
#include "main/reports/Wizard_C.h"
#include "main/reports/ZoomItem_C.h"
#include "main/reports/sosVerifica_C.h"
#include "platform/common/BoundControl.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/LinkCaption.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <algorithm>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUrl>
#include <cmath>

namespace {

// Design sizes, twips.
constexpr double FormWidth = 14400, FormHeight = 8700;
constexpr double PageLeft = 2700, PageTop = 750, PageWidth = 11500, PageHeight = 7100;
constexpr double SubjectTop = 330, SubjectHeight = 6300;
constexpr int LabelTwips = 2400;

const QString ToolTipColor = QStringLiteral("#ffffe1");

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

QString table(const char *name)
{
    return manager().TableName(QString::fromLatin1(name));
}

// The report is still there: another workstation may have deleted it.
bool esisteSegnalazione(qint64 id)
{
    return !BoundStatement::open(manager().regarchConnection(),
                                 QStringLiteral("select ID from %1 where ID = ?").arg(table("sosSEGNALAZIONE")), {KvValue(id)})
                ->eof();
}

// val() of the text: a leading number, 0 when none.
double val(const QString &text)
{
    QString number;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty()) || c == QLatin1Char('.'))
            number += c;
        else
            break;
    }
    return number.toDouble();
}

QString crlf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// One input field of a page: the box, its format and limit, its caption and, for a coded
// field, the indexes of its caption label and description label.
struct WizSegnalazioneUIF_F::Campo
{
    QString box;
    int format = ITextBox::Text;
    int max = 0;
    QString caption;
    int zoom = -1;
    int descr = -1;
    bool wide = false;   // a row of its own, the box across it
};

WizSegnalazioneUIF_F::WizSegnalazioneUIF_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WizSegnalazioneUIF_F"));
    Twips::setGeometry(this, QRectF(0, 0, FormWidth, FormHeight));
    costruisci();
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    Utility::LayoutFormDataEntry(this);
}

WizSegnalazioneUIF_F::~WizSegnalazioneUIF_F()
{
    if (m_dm)
        m_dm->Close();
    if (m_dmLegame)
        m_dmLegame->Close();
}

QXTextBox *WizSegnalazioneUIF_F::campo(const QString &name) const
{
    QXTextBox *box = m_campi.value(name);
    if (!box)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Campo %1 inesistente.").arg(name));
    return box;
}

QLabel *WizSegnalazioneUIF_F::etichetta(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    m_etichette.insert(name, label);
    return label;
}

// A page container: a borderless section whose caption is its title.
QFrame *WizSegnalazioneUIF_F::pagina(QWidget *parent, const char *name, int index, const QString &caption, const QString &title)
{
    const QRectF place = parent == this ? QRectF(PageLeft, PageTop, PageWidth, PageHeight)
                                        : QRectF(0, SubjectTop, PageWidth, SubjectHeight);
    QFrame *frame = makeFormSection(parent, QString::fromLatin1(name) + QString::number(index % 10), index, title, place);
    frame->setProperty("Caption", caption);
    // The title reads over the line, which it interrupts for its own width only.
    auto *separator = frame->findChild<Shape *>(QStringLiteral("shSep%1").arg(index));
    separator->setFillColor(0x984E00);
    separator->setDrawMode(Shape::CopyPen);
    auto *label = frame->findChild<QLabel *>(QStringLiteral("shCap%1").arg(index));
    label->setContentsMargins(Twips::toPixelsX(60), 0, Twips::toPixelsX(60), 0);
    label->setAutoFillBackground(true);
    label->resize(label->sizeHint().width(), label->height());
    label->raise();
    return frame;
}

// The fields of a page in two columns of caption, box and description, from top (twips).
void WizSegnalazioneUIF_F::disponi(QFrame *frame, const QList<Campo> &campi, int top)
{
    auto *area = new QWidget(frame);
    area->setObjectName(frame->objectName() + QStringLiteral("_Campi"));
    const int margin = Twips::toPixelsX(100);
    area->setGeometry(margin, Twips::toPixelsY(top), frame->width() - 2 * margin, frame->height() - Twips::toPixelsY(top) - margin);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Twips::toPixelsX(90));
    grid->setVerticalSpacing(Twips::toPixelsY(45));
    grid->setColumnMinimumWidth(0, Twips::toPixelsX(LabelTwips));
    grid->setColumnMinimumWidth(3, Twips::toPixelsX(LabelTwips));
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    int row = 0, column = 0;
    for (const Campo &c : campi) {
        if (c.box.isEmpty()) {
            // A heading over the fields that follow.
            if (column != 0)
                ++row;
            QLabel *heading = etichetta(area, c.caption.simplified().remove(QLatin1Char(' ')) + QStringLiteral("_L"), c.caption);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            grid->addWidget(heading, row++, 0, 1, 6);
            column = 0;
            continue;
        }
        if (c.wide && column != 0) {
            ++row;
            column = 0;
        }
        auto *box = new QXTextBox(area);
        box->setObjectName(c.box);
        box->setAccessibleName(c.caption);   // the name the step's messages give it
        box->setFormat(c.format);
        box->setMaxLength(c.max);
        box->setFixedHeight(Twips::toPixelsY(285));
        if (c.format == ITextBox::Date) {
            box->setMaxLength(10);
            box->setAlignment(2);
        } else if (c.format == ITextBox::Number) {
            // The report's amounts are in euro and cents.
            box->setMask(QStringLiteral("#,##0.00"));
            box->setAlignment(1);
            box->setText(QStringLiteral("0"));
        }
        m_campi.insert(c.box, box);
        QLabel *caption;
        if (c.zoom >= 0) {
            caption = etichetta(area, QStringLiteral("zoom_L%1").arg(c.zoom), c.caption);
            LinkCaption::apply(caption, false);   // the steps' tab order ends in their trap
            caption->installEventFilter(this);
            zoom_L.insert(c.zoom, caption);
        } else {
            QString name = c.box;
            name.replace(QLatin1String("_T"), QLatin1String("_L"));
            caption = etichetta(area, name, c.caption);
        }
        grid->addWidget(caption, row, column * 3);
        // A code box is as wide as its code; one with a description leaves it its room.
        const int width = c.format == ITextBox::Date ? 1300
                          : c.max > 0 && c.max <= 2 ? 600
                          : (c.max > 0 && c.max <= 6) || c.descr >= 0 ? 1000
                          : c.max > 0 && c.max <= 16 ? 2000 : 0;
        if (c.wide) {
            grid->addWidget(box, row, 1, 1, 5);
        } else if (width) {
            box->setFixedWidth(Twips::toPixelsX(width));
            grid->addWidget(box, row, column * 3 + 1, 1, c.descr >= 0 ? 1 : 2, Qt::AlignLeft);
        } else {
            grid->addWidget(box, row, column * 3 + 1, 1, 2);
        }
        if (c.descr >= 0) {
            QLabel *text = etichetta(area, QStringLiteral("dZoom_L%1").arg(c.descr), QString());
            text->setStyleSheet(QStringLiteral("background-color: #ffffc0; color: #0000ff;"));
            text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            text->setFixedHeight(Twips::toPixelsY(285));
            dZoom_L.insert(c.descr, text);
            grid->addWidget(text, row, column * 3 + 2);
        }
        if (c.wide || column == 1) {
            ++row;
            column = 0;
        } else {
            column = 1;
        }
    }
    grid->setRowStretch(row + 1, 1);
}

void WizSegnalazioneUIF_F::costruisci()
{
    using F = ITextBox::Format;
    const FormTitle title = makeFormTitle(this, FormWidth);
    title.LblHeaders->setText(QStringLiteral("Segnalazione di operazione sospetta"));

    // The step list, the tab trap below it and the arrows.
    Step_LV = new QListWidget(this);
    Step_LV->setObjectName(QStringLiteral("Step_LV"));
    Step_LV->setIconSize(QSize(24, 24));
    Step_LV->setSpacing(2);
    Twips::setGeometry(Step_LV, QRectF(150, PageTop, 2400, 6700));
    connect(Step_LV, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Step_LV_ItemClick(Step_LV->row(item) + 1); });
    Focus_T = new QXTextBox(this);
    Focus_T->setObjectName(QStringLiteral("Focus_T"));
    Twips::setGeometry(Focus_T, QRectF(150, 7550, 300, 285));
    connect(Focus_T, &QXTextBox::GotFocus, this, &WizSegnalazioneUIF_F::Focus_T_GotFocus);
    auto arrow = [this](const char *name, const QString &tip, bool forward) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setToolTip(tip);
        label->setCursor(Qt::PointingHandCursor);
        label->setPixmap(QPixmap(CommonApplication::instance().environment().programFolder()
                                 + (forward ? QStringLiteral("images/wizard/avanti.png") : QStringLiteral("images/wizard/indietro.png"))));
        label->installEventFilter(this);
        Twips::setGeometry(label, QRectF(FormWidth - (forward ? 750 : 1350), 7950, 480, 480));
        return label;
    };
    Indietro_B = arrow("Indietro_B", QStringLiteral("Passa allo step precedente"), false);
    Avanti_B = arrow("Avanti_B", QStringLiteral("Passa allo step successivo"), true);

    // Step 1: the three subject pages and their two tabs.
    Frame[1] = pagina(this, "Frame", 1, QStringLiteral("SoggettoP"), QString());
    Frame[1]->findChild<QLabel *>(QStringLiteral("shCap1"))->hide();
    Frame[1]->findChild<QWidget *>(QStringLiteral("shSep1"))->hide();
    SoggettoF[1] = pagina(Frame[1], "Soggetto", 11, QStringLiteral("Soggetto"), QStringLiteral("SOGGETTO"));
    disponi(SoggettoF[1], {
        {QStringLiteral("Progressivo_T1"), F::Text, 5, QStringLiteral("Progressivo")},
        {QStringLiteral("CodiceFiscale_T"), F::Text, 16, QStringLiteral("Codice fiscale")},
        {QStringLiteral("NumeroREA_T"), F::Text, 9, QStringLiteral("Numero REA")},
        {QStringLiteral("ProvinciaREA_T"), F::Text, 2, QStringLiteral("Provincia REA"), 31, 31},
        {QStringLiteral("CodiceCensito_T"), F::Integer, 11, QStringLiteral("Codice censito")},
        {QStringLiteral("NaturaGiuridica_T"), F::Text, 3, QStringLiteral("Natura Giuridica"), 33, 33},
        {QStringLiteral("PresenzaListe_T"), F::Text, 2, QStringLiteral("Presenza in Liste"), 32, 32},
        {QStringLiteral("PosizioneContrattuale_T"), F::Text, 3, QStringLiteral("Posizione contrattuale"), 34, 34},
        {QStringLiteral("SituazioneCreditizia_T"), F::Text, 2, QStringLiteral("Situazione creditizia"), 35, 35},
        {QStringLiteral("ProcedurePregiudizievoli_T"), F::Text, 2, QStringLiteral("Procedure pregiudizievoli"), 36, -1},
        {QStringLiteral("SituazioneGiuridica_T"), F::Text, 2, QStringLiteral("Situazione giuridica"), 37, 37},
        {QStringLiteral("ProfiloRischio_T"), F::Text, 2, QStringLiteral("Profilo di rischio"), 38, 38},
        {QStringLiteral("AttivitaEconomica_T"), F::Text, 3, QStringLiteral("Attività economica"), 39, 39},
        {QStringLiteral("CodiceAteco_T"), F::Text, 6, QStringLiteral("Codice Ateco"), 40, 40},
    }, 400);
    SoggettoF[2] = pagina(Frame[1], "Soggetto", 12, QStringLiteral("SoggettoPF"), QStringLiteral("SOGGETTO PF"));
    disponi(SoggettoF[2], {
        {QStringLiteral("Cognome_T"), F::Text, 50, QStringLiteral("Cognome"), -1, -1, true},
        {QStringLiteral("Nome_T"), F::Text, 30, QStringLiteral("Nome"), -1, -1, true},
        {QStringLiteral("DataNascita_T"), F::Date, 10, QStringLiteral("Data di nascita")},
        {QStringLiteral("Sesso_T"), F::Text, 1, QStringLiteral("Sesso"), 22, 22},
        {QStringLiteral("ComuneNascita_T"), F::Text, 6, QStringLiteral("Comune di nascita"), 45, 45},
        {QStringLiteral("StatoNascita_T"), F::Text, 255, QStringLiteral("Stato di nascita"), 21, 21},
        {QStringLiteral("Indirizzo_T"), F::Text, 50, QStringLiteral("Indirizzo"), -1, -1, true},
        {QStringLiteral("Civico_T"), F::Text, 10, QStringLiteral("Numero civico")},
        {QStringLiteral("CAP_T"), F::Text, 5, QStringLiteral("CAP"), 23, -1},
        {QStringLiteral("Comune_T"), F::Text, 6, QStringLiteral("Comune"), 24, 24},
        {QStringLiteral("PaeseEstero_T"), F::Text, 3, QStringLiteral("Paese Estero"), 25, 25},
        {QStringLiteral("AttivitaSvolta_T"), F::Text, 2, QStringLiteral("Attivita' Lavorativa Svolta"), 26, 26},
        {QStringLiteral("Identificazione_T"), F::Text, 2, QStringLiteral("Identificazione"), 27, -1},
        {QStringLiteral("Esposta_T"), F::Text, 2, QStringLiteral("Persona politicamente esposta"), 28, -1},
        {QStringLiteral("TipoDocumento_T"), F::Text, 2, QStringLiteral("Tipo documento"), 29, 29},
        {QStringLiteral("NumeroDocumento_T"), F::Text, 15, QStringLiteral("Numero documento")},
        {QStringLiteral("DataRilascio_T"), F::Date, 10, QStringLiteral("Data rilascio")},
        {QStringLiteral("RilasciatoDa_T"), F::Text, 50, QStringLiteral("Rilasciato da"), -1, -1, true},
        {QStringLiteral("LegameSoggettoPF_T"), F::Text, 3, QStringLiteral("Legame con Soggetto principale"), 30, 30},
    }, 400);
    SoggettoF[3] = pagina(Frame[1], "Soggetto", 13, QStringLiteral("SoggettoNPF"), QStringLiteral("SOGGETTO NPF"));
    disponi(SoggettoF[3], {
        {QStringLiteral("Denominazione_T"), F::Text, 160, QStringLiteral("Denominazione"), -1, -1, true},
        {QStringLiteral("Sigla_T"), F::Text, 20, QStringLiteral("Sigla")},
        {QStringLiteral("SpecieGiuridica_T"), F::Text, 4, QStringLiteral("Specie Giuridica"), 14, 14},
        {QStringLiteral("PartitaIVA_T"), F::Text, 11, QStringLiteral("Partita IVA")},
        {QStringLiteral("DataCostituzione_T"), F::Date, 10, QStringLiteral("Data costituzione")},
        {QStringLiteral("IndirizzoLegale_T"), F::Text, 50, QStringLiteral("Indirizzo sede legale"), -1, -1, true},
        {QStringLiteral("CivicoLegale_T"), F::Text, 10, QStringLiteral("Numero civico sede legale")},
        {QStringLiteral("CapLegale_T"), F::Text, 5, QStringLiteral("CAP"), 15, -1},
        {QStringLiteral("ComuneLegale_T"), F::Text, 6, QStringLiteral("Comune"), 17, 17},
        {QStringLiteral("PaeseEsteroLegale_T"), F::Text, 3, QStringLiteral("Paese Estero"), 16, 16},
        {QStringLiteral("CittaEsteraLegale_T"), F::Text, 30, QStringLiteral("Città estera sede legale")},
        {QStringLiteral("IndirizzoAmmin_T"), F::Text, 50, QStringLiteral("Indirizzo sede amministrativa"), -1, -1, true},
        {QStringLiteral("CivicoAmmin_T"), F::Text, 10, QStringLiteral("Numero civico sede amm.")},
        {QStringLiteral("CapAmmin_T"), F::Text, 5, QStringLiteral("CAP"), 46, -1},
        {QStringLiteral("ComuneAmmin_T"), F::Text, 6, QStringLiteral("Comune"), 47, 47},
        {QStringLiteral("PaeseEsteroAmmin_T"), F::Text, 3, QStringLiteral("Paese Estero"), 18, 18},
        {QStringLiteral("CittaEsteraAmmin_T"), F::Text, 30, QStringLiteral("Città estera sede amm.")},
        {QStringLiteral("CasaMadre_T"), F::Text, 30, QStringLiteral("Sede legale casa madre"), 19, 19},
        {QStringLiteral("LegameSoggettoNPF_T"), F::Text, 3, QStringLiteral("Legame con Soggetto principale"), 20, 20},
    }, 400);
    for (int i : {1, 2}) {
        Folder[i] = new QFrame(Frame[1]);
        Folder[i]->setObjectName(QStringLiteral("Folder%1").arg(i));
        Folder[i]->setFrameShape(QFrame::Box);
        Folder[i]->setAutoFillBackground(true);
        Twips::setGeometry(Folder[i], QRectF(100 + (i - 1) * 1300, 0, 1250, 300));
        Pagina[i] = new QLabel(QStringLiteral("Pagina %1").arg(i), Folder[i]);
        Pagina[i]->setObjectName(QStringLiteral("Pagina%1").arg(i));
        Pagina[i]->setAlignment(Qt::AlignCenter);
        Twips::setGeometry(Pagina[i], QRectF(30, 30, 1190, 240));
        Folder[i]->installEventFilter(this);
        Pagina[i]->installEventFilter(this);
        Folder[i]->hide();
    }
    auto hover = [this](QWidget *parent, const QString &name, const QString &caption, const QRectF &place,
                        QStyle::StandardPixmap picture) {
        auto *button = new HoverControl(parent);
        button->setObjectName(name);
        button->setCaption(caption);
        button->setImage(style()->standardIcon(picture).pixmap(16, 16));
        Twips::setGeometry(button, place);
        return button;
    };
    Importa_B[1] = hover(SoggettoF[1], QStringLiteral("Importa_B1"), QStringLiteral("Importa"), QRectF(PageWidth - 1600, 5500, 1400, 600),
                          QStyle::SP_ArrowDown);
    connect(Importa_B[1], &HoverControl::Click, this, [this] { Importa_B_Click(1); });
    // The link notes open from the right end of their code's description.
    auto notaButton = [this](const QString &name, const QString &code) {
        QWidget *box = campo(code);
        auto *grid = static_cast<QGridLayout *>(box->parentWidget()->layout());
        int row, column, rows, columns;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
        auto *button = new HoverControl(box->parentWidget());
        button->setObjectName(name);
        button->setCaption(QStringLiteral("Note"));
        button->setFixedSize(Twips::toPixelsX(800), Twips::toPixelsY(285));
        grid->addWidget(button, row, column + 1, Qt::AlignRight);
        button->hide();
        return button;
    };

    // Step 2: the linked subjects.
    Frame[2] = pagina(this, "Frame", 2, QStringLiteral("SoggettiS"), QStringLiteral("SOGGETTI SECONDARI"));
    Soggetti_LV = new ListView(Frame[2]);
    Soggetti_LV->setObjectName(QStringLiteral("Soggetti_LV"));
    Soggetti_LV->setHeaderLabels({QStringLiteral("Codice fiscale"), QStringLiteral("Denominazione"), QStringLiteral("Indirizzo")});
    Soggetti_LV->setRootIsDecorated(false);
    Soggetti_LV->setColumnWidth(0, Twips::toPixelsX(2200));
    Soggetti_LV->setColumnWidth(1, Twips::toPixelsX(4000));
    Twips::setGeometry(Soggetti_LV, QRectF(100, 400, PageWidth - 200, 5600));
    connect(Soggetti_LV, &QTreeWidget::itemDoubleClicked, this, &WizSegnalazioneUIF_F::Soggetti_LV_DblClick);
    BtnNuovo = hover(Frame[2], QStringLiteral("BtnNuovo"), QStringLiteral("Nuovo"), QRectF(100, 6150, 1400, 650), QStyle::SP_FileIcon);
    BtnModifica = hover(Frame[2], QStringLiteral("BtnModifica"), QStringLiteral("Modifica"), QRectF(1600, 6150, 1400, 650),
                        QStyle::SP_FileDialogDetailedView);
    BtnElimina = hover(Frame[2], QStringLiteral("BtnElimina"), QStringLiteral("Elimina"), QRectF(3100, 6150, 1400, 650), QStyle::SP_TrashIcon);
    connect(BtnNuovo, &HoverControl::Click, this, &WizSegnalazioneUIF_F::BtnNuovo_Click);
    connect(BtnModifica, &HoverControl::Click, this, &WizSegnalazioneUIF_F::BtnModifica_Click);
    connect(BtnElimina, &HoverControl::Click, this, &WizSegnalazioneUIF_F::BtnElimina_Click);

    // Step 3: the operation.
    Frame[3] = pagina(this, "Frame", 3, QStringLiteral("Operazione"), QStringLiteral("OPERAZIONE"));
    disponi(Frame[3], {
        {QStringLiteral("Progressivo_T3"), F::Text, 5, QStringLiteral("Progressivo")},
        {QStringLiteral("NumeroOperazioni_T"), F::Text, 5, QStringLiteral("Numero operazioni")},
        {QStringLiteral("Tipologia_T"), F::Text, 4, QStringLiteral("Tipologia"), 0, 0},
        {QStringLiteral("StatoOperazione_T"), F::Text, 2, QStringLiteral("Operazione eseguita"), 1, -1},
        {QStringLiteral("RitenutaSospetta_T"), F::Text, 2, QStringLiteral("Oper.ritenuta sospetta"), 2, -1},
        {QStringLiteral("EseguitaVerifica_T"), F::Text, 2, QStringLiteral("Eseguita verifica"), 3, -1},
        {QStringLiteral("DataContabile_T"), F::Date, 10, QStringLiteral("Data contabile")},
        {QStringLiteral("DataRichiesta_T"), F::Date, 10, QStringLiteral("Data richiesta")},
        {QStringLiteral("DataContabilePrima_T"), F::Date, 10, QStringLiteral("Prima data contabile")},
        {QStringLiteral("DataContabileUltima_T"), F::Date, 10, QStringLiteral("Ultima data contabile")},
        {QStringLiteral("DataRichiestaPrima_T"), F::Date, 10, QStringLiteral("Prima data richiesta")},
        {QStringLiteral("DataRichiestaUltima_T"), F::Date, 10, QStringLiteral("Ultima data richiesta")},
        {QStringLiteral("Valuta_T"), F::Text, 3, QStringLiteral("Valuta"), 7, 7},
        {QStringLiteral("Segno_T"), F::Text, 0, QStringLiteral("Segno"), 8, 8},
        {QStringLiteral("Totale_T"), F::Number, 15, QStringLiteral("Importo")},
        {QStringLiteral("LegameOperazione_T"), F::Text, 3, QStringLiteral("Legame Operazione / Soggetto"), 13, 13},
        {QString(), 0, 0, QStringLiteral("Luogo della richiesta")},
        {QStringLiteral("ComuneRichiesta_T"), F::Text, 6, QStringLiteral("Comune"), 9, 9},
        {QStringLiteral("PaeseEsteroRichiesta_T"), F::Text, 3, QStringLiteral("Paese Estero"), 10, 10},
        {QString(), 0, 0, QStringLiteral("Luogo dell'esecuzione")},
        {QStringLiteral("ComuneEsecuzione_T"), F::Text, 6, QStringLiteral("Comune"), 11, 11},
        {QStringLiteral("PaeseEsteroEsecuzione_T"), F::Text, 3, QStringLiteral("Paese Estero"), 12, 12},
    }, 400);
    Importa_B[3] = hover(Frame[3], QStringLiteral("Importa_B3"), QStringLiteral("Importa"), QRectF(PageWidth - 1600, 6300, 1400, 600),
                          QStyle::SP_ArrowDown);
    connect(Importa_B[3], &HoverControl::Click, this, [this] { Importa_B_Click(3); });

    // Step 4: the relationship.
    Frame[4] = pagina(this, "Frame", 4, QStringLiteral("Rapporto"), QStringLiteral("RAPPORTO"));
    disponi(Frame[4], {
        {QStringLiteral("Progressivo_T4"), F::Text, 5, QStringLiteral("Progressivo")},
        {QStringLiteral("NumeroRapporto_T"), F::Text, 25, QStringLiteral("Numero rapporto")},
        {QStringLiteral("CategoriaRapporto_T"), F::Text, 3, QStringLiteral("Categoria rapporto"), 54, 54},
        {QStringLiteral("Segnalante_T"), F::Text, 2, QStringLiteral("Rapporto c/o segnalante"), 53, -1},
        {QStringLiteral("CondizioniParticolari_T"), F::Text, 2, QStringLiteral("Condizioni particolari"), 52, 52},
        {QStringLiteral("StatoRapporto_T"), F::Text, 2, QStringLiteral("Stato rapporto"), 51, 51},
        {QStringLiteral("DataAccensione_T"), F::Date, 10, QStringLiteral("Data accensione")},
        {QStringLiteral("DataEstinzione_T"), F::Date, 10, QStringLiteral("Data estinzione")},
        {QStringLiteral("LegameRapporto_T"), F::Text, 3, QStringLiteral("Legame Rapporto/Soggetto"), 57, 57},
    }, 400);

    // Step 5: the report's header.
    Frame[5] = pagina(this, "Frame", 5, QStringLiteral("Segnalazione"), QStringLiteral("SEGNALAZIONE"));
    disponi(Frame[5], {
        {QStringLiteral("Progressivo_T5"), F::Text, 14, QStringLiteral("Progressivo segnalazione")},
        {QStringLiteral("Anno_T"), F::Text, 4, QStringLiteral("Anno")},
        {QStringLiteral("Inoltro_T"), F::Text, 2, QStringLiteral("Modalità inoltro")},
        {QStringLiteral("Sospensione_T"), F::Text, 2, QStringLiteral("Richiesta di sospensione")},
        {QStringLiteral("TipoSegnalazione_T"), F::Text, 3, QStringLiteral("Tipo segnalazione"), 48, 1},
        {QStringLiteral("OperazioniSospette_T"), F::Text, 5, QStringLiteral("Numero operazioni sospette")},
        {QStringLiteral("Rischio_T"), F::Text, 3, QStringLiteral("Valutazione del rischio"), 43, 43},
        {QStringLiteral("CodiceSegnalante_T"), F::Text, 20, QStringLiteral("Codice segnalante")},
        {QStringLiteral("CategoriaSegnalazione_T"), F::Text, 3, QStringLiteral("Categoria Segnalazione"), 41, 41},
        {QStringLiteral("OrigineSegnalazione_T"), F::Text, 3, QStringLiteral("Origine segnalazione"), 42, 42},
        {QStringLiteral("Provvedimento_T"), F::Text, 11, QStringLiteral("Provvedimento")},
        {QStringLiteral("DataProvv_T"), F::Date, 10, QStringLiteral("Data provvedimento")},
        {QStringLiteral("Importo_T"), F::Number, 15, QStringLiteral("Importo operazioni sospette")},
        {QStringLiteral("Protocollo_T"), F::Text, 20, QStringLiteral("Numero protocollo")},
        {QStringLiteral("Motivo_T"), F::Text, 3, QStringLiteral("Motivo sostituzione"), 44, 44},
    }, 400);

    // Steps 6 and 7: a note text.
    Frame[6] = pagina(this, "Frame", 6, QStringLiteral("Note"), QStringLiteral("NOTE"));
    disponi(Frame[6], {
        {QStringLiteral("Progressivo_T6"), F::Text, 5, QStringLiteral("Progressivo")},
        {QStringLiteral("Tipo_T"), F::Text, 2, QStringLiteral("Tipo nota")},
    }, 400);
    QLabel *titoloNota = etichetta(Frame[6], QStringLiteral("dZoom_L5000"), QString());
    dZoom_L.insert(5000, titoloNota);
    QFont bold = titoloNota->font();
    bold.setBold(true);
    titoloNota->setFont(bold);
    Twips::setGeometry(titoloNota, QRectF(100, 1200, PageWidth - 200, 285));
    Richiesta_L = etichetta(Frame[6], QStringLiteral("Richiesta_L"), QStringLiteral("Testo Nota"));
    LinkCaption::apply(Richiesta_L, false);
    Richiesta_L->installEventFilter(this);
    Twips::setGeometry(Richiesta_L, QRectF(100, 1550, 2000, 240));
    Richiesta_T = new QXTextBox(Frame[6]);
    Richiesta_T->setObjectName(QStringLiteral("Richiesta_T"));
    m_campi.insert(QStringLiteral("Richiesta_T"), Richiesta_T);
    Twips::setGeometry(Richiesta_T, QRectF(100, 1820, PageWidth - 200, 5100));
    Richiesta_T->setMultiLine(true);
    connect(Richiesta_T, &QXTextBox::KeyDown, this, [this](int &keyCode, int shift) {
        if (shift == 0 && (keyCode == 114 || keyCode == 115)) {
            keyCode = 0;
            zoomNote();
        }
    });

    // Step 8: what the report still lacks.
    Frame[8] = pagina(this, "Frame", 8, QStringLiteral("Verifica"), QStringLiteral("VERIFICA"));
    WebBrowser1 = new WebBrowser(Frame[8]);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Twips::setGeometry(WebBrowser1, QRectF(100, 400, PageWidth - 200, PageHeight - 500));

    Note_B[1] = notaButton(QStringLiteral("Note_B1"), QStringLiteral("LegameSoggettoPF_T"));
    Note_B[2] = notaButton(QStringLiteral("Note_B2"), QStringLiteral("LegameSoggettoNPF_T"));
    Note_B[3] = notaButton(QStringLiteral("Note_B3"), QStringLiteral("LegameOperazione_T"));
    Note_B[4] = notaButton(QStringLiteral("Note_B4"), QStringLiteral("LegameRapporto_T"));
    Note1_B = notaButton(QStringLiteral("Note1_B"), QStringLiteral("CategoriaRapporto_T"));
    for (int i = 1; i <= 4; ++i)
        connect(Note_B[i], &HoverControl::Click, this, [this, i] { Note_B_Click(i); });
    connect(Note1_B, &HoverControl::Click, this, &WizSegnalazioneUIF_F::Note1_B_Click);

    // The link notes' editor, over the pages.
    Note_F = makeFormSection(this, QStringLiteral("Note_F"), 20, QStringLiteral("Note"), QRectF(3700, 3000, 7000, 1400));
    Note_F->setAutoFillBackground(true);
    Note_F->setFrameShape(QFrame::Box);
    for (int i : {0, 1}) {
        Note_T[i] = new QXTextBox(Note_F);
        Note_T[i]->setObjectName(QStringLiteral("Note_T%1").arg(i));
        Note_T[i]->setMaxLength(50);
        Twips::setGeometry(Note_T[i], QRectF(200, 450, 6600, 285));
        Note_T[i]->hide();
        m_campi.insert(Note_T[i]->objectName(), Note_T[i]);
    }
    OK_B = hover(Note_F, QStringLiteral("OK_B"), QStringLiteral("OK"), QRectF(5800, 780, 1000, 560), QStyle::SP_DialogOkButton);
    connect(OK_B, &HoverControl::Click, this, &WizSegnalazioneUIF_F::OK_B_Click);
    Note_F->hide();

    // Every page's tab order ends on the trap: the hidden pages' boxes are passed over.
    QWidget::setTabOrder(Note_T[1], Focus_T);

    // The rules of the coded fields that drive the pages.
    connect(campo(QStringLiteral("NaturaGiuridica_T")), &QXTextBox::Change, this, &WizSegnalazioneUIF_F::NaturaGiuridica_T_Change);
    const QList<QPair<QString, QWidget *>> note{{QStringLiteral("LegameSoggettoPF_T"), Note_B[1]},
                                                {QStringLiteral("LegameSoggettoNPF_T"), Note_B[2]},
                                                {QStringLiteral("LegameOperazione_T"), Note_B[3]},
                                                {QStringLiteral("LegameRapporto_T"), Note_B[4]},
                                                {QStringLiteral("CategoriaRapporto_T"), Note1_B}};
    for (const auto &[code, button] : note) {
        QXTextBox *box = campo(code);
        QWidget *target = button;
        connect(box, &QXTextBox::Change, this, [this, target, box] { mostraNota(target, box); });
    }
    connect(campo(QStringLiteral("TipoSegnalazione_T")), &QXTextBox::Change, this, &WizSegnalazioneUIF_F::TipoSegnalazione_T_Change);
    connect(campo(QStringLiteral("Anno_T")), &QXTextBox::Validate, this, &WizSegnalazioneUIF_F::Anno_T_Validate);
}

bool WizSegnalazioneUIF_F::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Avanti_B)
            Avanti_B_Click();
        else if (watched == Indietro_B)
            Indietro_B_Click();
        else if (watched == Richiesta_L)
            Richiesta_L_Click();
        for (int i : {1, 2}) {
            if (watched == Folder[i])
                Folder_Click(i);
            else if (watched == Pagina[i])
                Pagina_Click(i);
        }
        for (auto it = zoom_L.cbegin(); it != zoom_L.cend(); ++it)
            if (watched == it.value())
                zoom_L_Click(it.key());
    }
    return QWidget::eventFilter(watched, event);
}

QObject *WizSegnalazioneUIF_F::resizer()
{
    return ActiveResize1;
}

void WizSegnalazioneUIF_F::report(const KvError &error, const QString &procedure, bool collect) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".WizSegnalazioneUIF_F.") + procedure,
                                     ErrorEntry::Failure, collect);
}

void WizSegnalazioneUIF_F::showErrors() const
{
    if (ErrorReporter::instance().errorCount() > 0)
        ErrorReporter::instance().ShowErrors();
}

// ---- opening, the steps and the navigation ----------------------------------------------

void WizSegnalazioneUIF_F::Init()
{
    try {
        if (m_base && !m_base->caption().isEmpty())
            findChild<QLabel *>(QStringLiteral("LblHeaders"))->setText(m_base->caption());
        if (windowTitle().isEmpty())
            setWindowTitle(findChild<QLabel *>(QStringLiteral("LblHeaders"))->text());
        for (const char *name : {"Progressivo_T3", "Progressivo_T1", "Progressivo_T6", "Tipo_T", "Inoltro_T", "Progressivo_T5",
                                 "Sospensione_T", "Provvedimento_T", "DataProvv_T", "Progressivo_T4"}) {
            QXTextBox *box = campo(QString::fromLatin1(name));
            box->setEnabled(false);
            QString label = box->objectName();
            label.replace(QLatin1String("_T"), QLatin1String("_L"));
            if (QLabel *caption = m_etichette.value(label))
                caption->setEnabled(false);
        }
        m_anno = QDate::currentDate().year();

        fld = new Wizard_C(this);
        connect(fld, &Wizard_C::apriPagina, this, &WizSegnalazioneUIF_F::fld_ApriPagina);
        for (int i = 1; i <= 3; ++i)
            fld->aggiungiPagina(SoggettoF[i], SoggettoF[i]->property("Caption").toString());

        wiz = new Wizard_C(this);
        connect(wiz, &Wizard_C::apriPagina, this, &WizSegnalazioneUIF_F::wiz_ApriPagina);
        aggiungiPagina(Frame[1], QStringLiteral("Soggetto"));
        aggiungiPagina(Frame[2], QStringLiteral("Soggetti"));
        aggiungiPagina(Frame[3], QString());
        aggiungiPagina(Frame[4], QString());
        aggiungiPagina(Frame[5], QString());
        aggiungiPagina(Frame[6], QStringLiteral("Motivi sospetto"));
        aggiungiPagina(Frame[6], QStringLiteral("Operatività sospette"));
        aggiungiPagina(Frame[8], QString());

        struct Zoom
        {
            int label;
            const char *box;
            int text, kind;
            bool locked;
        };
        static const Zoom zooms[] = {
            {48, "TipoSegnalazione_T", 1, 1, true}, {0, "Tipologia_T", 0, 17, true},
            {1, "StatoOperazione_T", -1, 5, true}, {2, "RitenutaSospetta_T", -1, 5, true},
            {3, "EseguitaVerifica_T", -1, 5, true}, {7, "Valuta_T", 7, 29, true},
            {8, "Segno_T", 8, 18, true}, {9, "ComuneRichiesta_T", 9, 31, true},
            {10, "PaeseEsteroRichiesta_T", 10, 33, true}, {11, "ComuneEsecuzione_T", 11, 31, true},
            {12, "PaeseEsteroEsecuzione_T", 12, 33, true}, {13, "LegameOperazione_T", 13, 24, true},
            {14, "SpecieGiuridica_T", 14, 16, true}, {15, "CapLegale_T", -1, 30, false},
            {16, "PaeseEsteroLegale_T", 16, 33, true}, {17, "ComuneLegale_T", 17, 31, true},
            {18, "PaeseEsteroAmmin_T", 18, 33, true}, {19, "CasaMadre_T", 19, 33, true},
            {20, "LegameSoggettoNPF_T", 20, 25, true}, {21, "StatoNascita_T", 21, 33, true},
            {22, "Sesso_T", 22, 13, true}, {23, "CAP_T", -1, 30, false},
            {24, "Comune_T", 24, 31, true}, {25, "PaeseEstero_T", 25, 33, true},
            {26, "AttivitaSvolta_T", 26, 14, true}, {27, "Identificazione_T", -1, 5, true},
            {28, "Esposta_T", -1, 5, true}, {29, "TipoDocumento_T", 29, 15, true},
            {30, "LegameSoggettoPF_T", 30, 25, true}, {31, "ProvinciaREA_T", 31, 32, true},
            {32, "PresenzaListe_T", 32, 8, true}, {33, "NaturaGiuridica_T", 33, 7, true},
            {34, "PosizioneContrattuale_T", 34, 9, true}, {35, "SituazioneCreditizia_T", 35, 10, true},
            {36, "ProcedurePregiudizievoli_T", -1, 5, true}, {37, "SituazioneGiuridica_T", 37, 11, true},
            {38, "ProfiloRischio_T", 38, 12, true}, {39, "AttivitaEconomica_T", 39, 27, true},
            {40, "CodiceAteco_T", 40, 28, true}, {41, "CategoriaSegnalazione_T", 41, 3, true},
            {42, "OrigineSegnalazione_T", 42, 4, true}, {43, "Rischio_T", 43, 6, true},
            {44, "Motivo_T", 44, 2, true}, {45, "ComuneNascita_T", 45, 31, true},
            {46, "CapAmmin_T", -1, 30, false}, {47, "ComuneAmmin_T", 47, 31, true},
            {51, "StatoRapporto_T", 51, 21, true}, {52, "CondizioniParticolari_T", 52, 20, true},
            {53, "Segnalante_T", -1, 5, true}, {54, "CategoriaRapporto_T", 54, 19, true},
            {57, "LegameRapporto_T", 57, 23, true},
        };
        for (const Zoom &z : zooms)
            aggiungiZoom(z.kind, z.label, campo(QString::fromLatin1(z.box)), z.text, z.locked);
        TipoSegnalazione_T_Change();
        for (QXTextBox *box : std::as_const(m_campi))
            connect(box, &QXTextBox::Change, this, [this] { m_modifiche.bDatiModificati = true; });
        m_modifiche.sbAzzeraModifiche();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"), true);
    }
}

bool WizSegnalazioneUIF_F::Read()
{
    try {
        if (!m_base || !m_base->parameters())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Parametro id_sos mancante."));
        const KvValue id = m_base->parameters()->item(QStringLiteral("id_sos")).value();
        bool numero = false;
        const qint64 valore = id.toString().trimmed().toLongLong(&numero);
        if (!numero)
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Parametro id_sos non valido."));
        if (!esisteSegnalazione(valore))
            throw KvError(ErrorNumbers::UserMessage, Navigator::ElementoEliminato);
        m_idSegnalazione = valore;
        campo(QStringLiteral("Anno_T"))->setEnabled(false);
        m_etichette.value(QStringLiteral("Anno_L"))->setEnabled(false);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Read"), true);
        return false;
    }
}

void WizSegnalazioneUIF_F::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
    Form_Activate();
}

void WizSegnalazioneUIF_F::Form_Activate()
{
    try {
        if (!wiz || !fld)
            return;
        fld->Avvia();
        wiz->Avvia();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Activate"), false);
    }
    showErrors();
}

Pagina_C *WizSegnalazioneUIF_F::aggiungiPagina(QFrame *Foglio, const QString &Nome)
{
    try {
        Foglio->setFrameShape(QFrame::NoFrame);
        Foglio->move(Frame[1]->pos());
        QString nome = Nome.isEmpty() ? Foglio->property("Caption").toString().trimmed() : Nome;
        Pagina_C *page = wiz->aggiungiPagina(Foglio, nome);
        if (!page)
            return nullptr;
        QPixmap icon(CommonApplication::instance().environment().programFolder()
                     + QStringLiteral("images/wizard/step%1.png").arg(page->Indice));
        auto *item = new QListWidgetItem(QIcon(icon), page->Nome, Step_LV);
        item->setSizeHint(QSize(item->sizeHint().width(), Twips::toPixelsY(450)));
        return page;
    } catch (const KvError &error) {
        report(error, QStringLiteral("aggiungiPagina"), true);
        return nullptr;
    }
}

int WizSegnalazioneUIF_F::stepCorrente() const
{
    return wiz && wiz->PaginaCorrente() ? wiz->PaginaCorrente()->Indice : 0;
}

void WizSegnalazioneUIF_F::selezionaStep(int indice)
{
    if (QListWidgetItem *item = Step_LV->item(indice - 1))
        Step_LV->setCurrentItem(item);
}

void WizSegnalazioneUIF_F::wiz_ApriPagina(int &Azione, int &Indice)
{
    try {
        if (Azione == Wizard_C::Lascia) {
            // A step whose save is refused keeps what was typed in it: the wizard stays on it,
            // whichever way the operator tried to leave it (its message is already shown).
            if (!salvaFrame(stepCorrente()) && m_modifiche.bDatiModificati) {
                Azione = Wizard_C::Rifiuta;
                selezionaStep(stepCorrente());
                return;
            }
            if ((Indice == Soggetti || Indice == Operazione || Indice == Rapporto) && m_progSoggettoPrimario == 0)
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Occorre prima compilare la sezione del soggetto primario!"));
            fld->ApriPagina(1);
        } else if (Azione == Wizard_C::Entra) {
            if (Indice != Soggetto)
                Frame[1]->hide();
            selezionaStep(Indice);
            m_progSoggettoS = 0;
            leggiFrame(Indice);
            // What the step shows now is what is stored.
            m_modifiche.sbAzzeraModifiche();
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("wiz_ApriPagina"), false);
        showErrors();
        Azione = Wizard_C::Rifiuta;
        selezionaStep(stepCorrente());
        Step_LV->setFocus();
    }
}

void WizSegnalazioneUIF_F::fld_ApriPagina(int &Azione, int &Indice)
{
    try {
        if (Azione == Wizard_C::Lascia) {
            Step_LV->setFocus();
            return;
        }
        auto tab = [this](int i, bool highlighted) {
            QPalette palette = Folder[i]->palette();
            palette.setColor(QPalette::Window, highlighted ? QColor(ToolTipColor) : QColor(Qt::white));
            Folder[i]->setPalette(palette);
        };
        tab(1, Indice == 1);
        tab(2, Indice != 1);
        if (Indice == 1) {
            if (SoggettoF[1]->isVisibleTo(this))
                campo(QStringLiteral("CodiceFiscale_T"))->setFocus();
            return;
        }
        const bool pfPage = Indice == 2;
        campo(pfPage ? QStringLiteral("Cognome_T") : QStringLiteral("Denominazione_T"))->setFocus();
        QXTextBox *legame = campo(pfPage ? QStringLiteral("LegameSoggettoPF_T") : QStringLiteral("LegameSoggettoNPF_T"));
        const bool collegato = stepCorrente() == Soggetti;
        legame->setVisible(collegato);
        Note_B[pfPage ? 1 : 2]->setVisible(collegato && legame->text() == QLatin1String("999"));
        const int label = pfPage ? 30 : 20;
        zoom_L.value(label)->setVisible(collegato);
        dZoom_L.value(label)->setVisible(collegato);
    } catch (const KvError &error) {
        report(error, QStringLiteral("fld_ApriPagina"), true);
    }
}

void WizSegnalazioneUIF_F::Step_LV_ItemClick(int position)
{
    try {
        Focus_T->setEnabled(false);
        wiz->ApriPagina(KvValue(position));
        Focus_T->setEnabled(true);
    } catch (const KvError &error) {
        Focus_T->setEnabled(true);
        report(error, QStringLiteral("Step_LV_ItemClick"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::Avanti_B_Click()
{
    wiz->PaginaSuccessiva();
    showErrors();
}

void WizSegnalazioneUIF_F::Indietro_B_Click()
{
    wiz->PaginaPrecedente();
    showErrors();
}

void WizSegnalazioneUIF_F::Folder_Click(int index)
{
    if (index == 1)
        fld->PassoPrecedente();
    else
        fld->PassoSuccessivo();
    showErrors();
}

void WizSegnalazioneUIF_F::Pagina_Click(int index)
{
    Folder_Click(index);
}

void WizSegnalazioneUIF_F::Focus_T_GotFocus()
{
    try {
        if (!wiz || !wiz->PaginaCorrente())
            return;
        if (wiz->PaginaCorrente()->Nome.startsWith(QLatin1String("Soggett"))) {
            if (SoggettoF[1]->isVisibleTo(this))
                fld->PassoSuccessivo();
        } else {
            wiz->PaginaSuccessiva();
            Step_LV->setFocus();
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("Focus_T_GotFocus"), false);
    }
    showErrors();
}

bool WizSegnalazioneUIF_F::Save()
{
    try {
        const int n = stepCorrente();
        const bool aperto = m_dm != nullptr;
        if (!salvaFrame(n))
            return false;
        // A report deleted elsewhere since it was opened is not saved, whatever the answer
        // about its being incomplete: the form must not close as if it were.
        if (m_idSegnalazione != 0 && !esisteSegnalazione(m_idSegnalazione))
            throw KvError(ErrorNumbers::UserMessage, Navigator::ElementoEliminato);
        // The form stays open on its step: the step is read again from the rows just
        // written, so that what is typed next updates them instead of being dropped.
        if (aperto && !m_dm && n != Verifica) {
            if (n == Soggetti)
                m_progSoggettoS = static_cast<int>(val(campo(QStringLiteral("Progressivo_T1"))->text()));
            leggiFrame(n);
        }
        m_modifiche.sbAzzeraModifiche();
        sosVerifica_C verifica;
        verifica.VerificaSegnalazione(m_idSegnalazione);
        if (!verifica.EsisteAnomalie())
            return true;
        const int answer = Interaction::instance().msgBox(
            QStringLiteral("La segnalazione risulta incompleta!\r\nSi desidera continuare?"),
            int(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2);
        if (answer == Interaction::Yes)
            return true;
        wiz->ApriPagina(KvValue(static_cast<int>(Verifica)));
        return false;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Save"), true);
        return false;
    }
}

// ---- the tables' data models ------------------------------------------------------------

// A table's columns bound to the boxes that show them.
TableRecord *WizSegnalazioneUIF_F::nuovoDM(const QString &tableName)
{
    auto *record = new TableRecord;
    record->setTableName(tableName);
    record->setConnection(manager().regarchConnection());
    for (const auto &[column, box] : CampiSegnalazione::colonne(tableName))
        record->fields().item(QString::fromLatin1(column)).setControl(BoundControl::fromObject(campo(box)));
    record->AddNew(false);
    return record;
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMSegnalazione()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosSEGNALAZIONE")));
        campo(QStringLiteral("Anno_T"))->setText(ModuloMain::fnTestoAnno(m_anno));
        campo(QStringLiteral("Inoltro_T"))->setText(QStringLiteral("02"));
        campo(QStringLiteral("Sospensione_T"))->setText(QStringLiteral("NO"));
        campo(QStringLiteral("Rischio_T"))->setText(QStringLiteral(" "));
        campo(QStringLiteral("OperazioniSospette_T"))->setText(QStringLiteral("1"));
        campo(QStringLiteral("TipoSegnalazione_T"))->setText(QStringLiteral("O"));
        if (val(campo(QStringLiteral("Progressivo_T5"))->text()) == 0)
            campo(QStringLiteral("Progressivo_T5"))->setText(leggiProgressivo(QStringLiteral("sosSegnalazione")));
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMSegnalazione"), true);
        return nullptr;
    }
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMSoggetto()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosSOGGETTO")));
        const int step = stepCorrente();
        if (step == Soggetto || step == Soggetti)
            record->fields().item(QStringLiteral("soggettoprimario")).setValue(KvValue(step == Soggetto ? 1 : 0));
        if (val(campo(QStringLiteral("Progressivo_T1"))->text()) == 0)
            campo(QStringLiteral("Progressivo_T1"))->setText(leggiProgressivo(QStringLiteral("sosSoggetto")));
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMSoggetto"), true);
        return nullptr;
    }
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMSoggettiSoggetti()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosSOGGETTI_SOGGETTI")));
        record->fields().item(QStringLiteral("id_sosSegnalazione")).setValue(KvValue(m_idSegnalazione));
        record->fields().item(QStringLiteral("PROG_SOGG_PRIM")).setValue(KvValue(m_progSoggettoPrimario));
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMSoggettiSoggetti"), true);
        return nullptr;
    }
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMOperazione()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosOPERAZIONE")));
        if (val(campo(QStringLiteral("Progressivo_T3"))->text()) == 0)
            campo(QStringLiteral("Progressivo_T3"))->setText(leggiProgressivo(QStringLiteral("sosOperazione")));
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMOperazione"), true);
        return nullptr;
    }
}

// The link of an operation or a relationship to the primary subject.
std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::legamePrimario(const QString &tableName)
{
    std::unique_ptr<TableRecord> record(nuovoDM(tableName));
    record->fields().item(QStringLiteral("id_sosSegnalazione")).setValue(KvValue(m_idSegnalazione));
    record->fields().item(QStringLiteral("PROG_SOGGETTO")).setValue(KvValue(m_progSoggettoPrimario));
    return record;
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMOperazioneSoggetto()
{
    try {
        return legamePrimario(QStringLiteral("sosOPERAZIONE_SOGGETTO"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMOperazioneSoggetto"), true);
        return nullptr;
    }
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMRapporto()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosRAPPORTO")));
        if (val(campo(QStringLiteral("Progressivo_T4"))->text()) == 0)
            campo(QStringLiteral("Progressivo_T4"))->setText(leggiProgressivo(QStringLiteral("sosRapporto")));
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMRapporto"), true);
        return nullptr;
    }
}

std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMRapportoSoggetto()
{
    try {
        return legamePrimario(QStringLiteral("sosRAPPORTO_SOGGETTO"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMRapportoSoggetto"), true);
        return nullptr;
    }
}

// The text of the note is moved by the step's save and read, in pieces.
std::unique_ptr<TableRecord> WizSegnalazioneUIF_F::initDMNota()
{
    try {
        std::unique_ptr<TableRecord> record(nuovoDM(QStringLiteral("sosNOTA")));
        const int nota = stepCorrente() - 5;
        dZoom_L.value(5000)->setText(nota == 1 ? QStringLiteral("Motivi del sospetto")
                                               : QStringLiteral("Descrizione dell'operatività sospetta"));
        if (val(campo(QStringLiteral("Progressivo_T6"))->text()) == 0) {
            campo(QStringLiteral("Progressivo_T6"))->setText(QString::number(nota));
            if (val(campo(QStringLiteral("Tipo_T"))->text()) == 0)
                campo(QStringLiteral("Tipo_T"))->setText(QStringLiteral("%1").arg(nota, 2, 10, QLatin1Char('0')));
        }
        Richiesta_T->setText(QString());
        return record;
    } catch (const KvError &error) {
        report(error, QStringLiteral("initDMNota"), true);
        return nullptr;
    }
}

QString WizSegnalazioneUIF_F::leggiProgressivo(const QString &tableName)
{
    try {
        QString sql;
        QList<KvValue> values;
        if (tableName == QLatin1String("sosSegnalazione")) {
            sql = QStringLiteral("select max(val(IDSOS_PROG)) from %1 where IDSOS_ANNO = ?").arg(table("sosSEGNALAZIONE"));
            values << KvValue(ModuloMain::fnTestoAnno(m_anno));
        } else if (tableName == QLatin1String("sosSoggetto")) {
            sql = QStringLiteral("select max(val(PROG_SOGGETTO)) from %1 where id_sossegnalazione = ?").arg(table("sosSOGGETTO"));
            values << KvValue(m_idSegnalazione);
        } else if (tableName == QLatin1String("sosOperazione")) {
            sql = QStringLiteral("select max(val(PROG_OPERAZIONE)) from %1 where id_sossegnalazione = ?").arg(table("sosOPERAZIONE"));
            values << KvValue(m_idSegnalazione);
        } else if (tableName == QLatin1String("sosRapporto")) {
            sql = QStringLiteral("select max(val(PROG_RAPPORTO)) from %1 where id_sossegnalazione = ?").arg(table("sosRAPPORTO"));
            values << KvValue(m_idSegnalazione);
        } else {
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tabella senza progressivo: %1.").arg(tableName));
        }
        auto rows = BoundStatement::open(manager().regarchConnection(), sql, values);
        const KvValue massimo = rows->eof() ? KvValue() : manager().driver().sqlDialect().FieldValue(rows->field(0));
        // Kept within what a register number holds, also when a stored value is not.
        const double letto = std::round(val(massimo.toString()));
        const double ultimo = std::isfinite(letto) ? std::clamp(letto, 0.0, double(ModuloMain::NumeroRegistroMassimo)) : 0.0;
        return QString::number(ModuloMain::fnProssimoNumero(static_cast<qint64>(ultimo)));
    } catch (const KvError &error) {
        report(error, QStringLiteral("leggiProgressivo"), true);
        return QString();
    }
}

// The report's row, numbered in its year under the write lock, so that two workstations
// never take the same number. The form's boxes are not touched: the header being typed on
// its step is written by that step's save.
qint64 WizSegnalazioneUIF_F::creaSegnalazione()
{
    TransactionManager &transactions = manager().regarchTransactions();
    transactions.BeginTrans();
    try {
        TableRecord record;
        record.setTableName(QStringLiteral("sosSEGNALAZIONE"));
        record.setConnection(manager().regarchConnection());
        record.AddNew(false);
        const QString numero = leggiProgressivo(QStringLiteral("sosSegnalazione"));
        if (numero.isEmpty())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Numero della segnalazione non disponibile."));
        const QList<QPair<const char *, QString>> values{
            {"IDSOS_PROG", numero}, {"IDSOS_ANNO", ModuloMain::fnTestoAnno(m_anno)}, {"IDSOS_MOD_INOLTRO", QStringLiteral("02")},
            {"RICHIESTA_SOSP", QStringLiteral("NO")}, {"RISCHIO", QStringLiteral(" ")},
            {"NUMERO_TOT_OP_SOSP", QStringLiteral("1")}, {"TIPO_SOS", QStringLiteral("O")}};
        for (const auto &[column, value] : values)
            record.fields().item(QString::fromLatin1(column)).setValue(KvValue(value));
        if (!record.Save())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La segnalazione non è stata creata."));
        const qint64 id = record.fields().item(QStringLiteral("ID")).value().toLongLong();
        transactions.CommitTrans();
        return id;
    } catch (const KvError &error) {
        transactions.RollbackTrans();
        if (error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("creaSegnalazione"), false);
        ErrorReporter::instance().ShowSaveErrors();
        return 0;
    }
}

// ---- the records of the steps -----------------------------------------------------------

void WizSegnalazioneUIF_F::initFrame(int n)
{
    try {
        if (m_dm)
            m_dm->Close();
        if (m_dmLegame)
            m_dmLegame->Close();
        m_dm.reset();
        m_dmLegame.reset();
        switch (n) {
        case Soggetto: m_dm = initDMSoggetto(); break;
        case Soggetti:
            m_dm = initDMSoggetto();
            m_dmLegame = initDMSoggettiSoggetti();
            bindLegameSoggetto();
            break;
        case Operazione:
            m_dm = initDMOperazione();
            m_dmLegame = initDMOperazioneSoggetto();
            break;
        case Rapporto:
            m_dm = initDMRapporto();
            m_dmLegame = initDMRapportoSoggetto();
            break;
        case Segnalazione: m_dm = initDMSegnalazione(); break;
        case MotiviSospetto:
        case OperativitaSospette: m_dm = initDMNota(); break;
        default: break;
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("initFrame"), true);
    }
}

// The step's read query and its values.
QString WizSegnalazioneUIF_F::queryStep(int n) const
{
    switch (n) {
    case Soggetto:
        return QStringLiteral("select ID as id from %1 where soggettoprimario = 1 and id_sossegnalazione = ?").arg(table("sosSOGGETTO"));
    case Soggetti:
        return QStringLiteral("select s.*, ss.ID as idd from %1 s inner join %2 ss on ss.PROG_SOGG_SEC = s.PROG_SOGGETTO"
                              " and ss.id_sosSegnalazione = s.id_sosSegnalazione"
                              " where s.soggettoprimario = 0 and s.id_sosSegnalazione = ? and ss.PROG_SOGG_PRIM = ?%3"
                              " order by s.PROG_SOGGETTO")
            .arg(table("SoggettiSos_q"), table("sosSOGGETTI_SOGGETTI"),
                 m_progSoggettoS ? QStringLiteral(" and s.PROG_SOGGETTO = ?") : QString());
    case Operazione:
        return QStringLiteral("select o.ID as id, os.ID as idd from %1 o inner join %2 os on os.PROG_OPERAZIONE = o.PROG_OPERAZIONE"
                              " and os.id_sosSegnalazione = o.id_sosSegnalazione"
                              " where o.id_sosSegnalazione = ? and os.PROG_SOGGETTO = ? order by o.ID")
            .arg(table("sosOPERAZIONE"), table("sosOPERAZIONE_SOGGETTO"));
    case Rapporto:
        return QStringLiteral("select r.ID as id, rs.ID as idd from %1 r inner join %2 rs on rs.PROG_RAPPORTO = r.PROG_RAPPORTO"
                              " and rs.id_sosSegnalazione = r.id_sosSegnalazione"
                              " where r.id_sosSegnalazione = ? and rs.PROG_SOGGETTO = ? order by r.ID")
            .arg(table("sosRAPPORTO"), table("sosRAPPORTO_SOGGETTO"));
    case Segnalazione:
        return QStringLiteral("select ID as id from %1 where ID = ?").arg(table("sosSEGNALAZIONE"));
    case MotiviSospetto:
    case OperativitaSospette:
        return QStringLiteral("select * from %1 where PROG_NOTA = ? and id_sossegnalazione = ?").arg(table("sosNOTA"));
    default: return QString();
    }
}

void WizSegnalazioneUIF_F::leggiFrame(int n)
{
    try {
        if (n == Verifica) {
            sosVerifica_C verifica;
            verifica.VerificaSegnalazione(m_idSegnalazione);
            WebBrowser1->Navigate2(QUrl::fromLocalFile(verifica.UrlAnomalieHtml()).toString());
            return;
        }
        initFrame(n);
        QList<KvValue> values;
        if (n == MotiviSospetto || n == OperativitaSospette)
            values << KvValue(n - 5);
        values << KvValue(m_idSegnalazione);
        if (n == Soggetti || n == Operazione || n == Rapporto)
            values << KvValue(m_progSoggettoPrimario);
        if (n == Soggetti && m_progSoggettoS)
            values << KvValue(m_progSoggettoS);
        m_rs = BoundStatement::open(manager().regarchConnection(), queryStep(n), values);
        if (n == Soggetti && m_progSoggettoS == 0) {
            leggiSoggettiS();
            return;
        }
        if (m_rs->eof() || !m_dm)
            return;
        m_dm->fields().item(QStringLiteral("ID")).setValue(m_rs->value(QStringLiteral("id")));
        m_dm->Read(true);
        if (m_dmLegame) {
            m_dmLegame->fields().item(QStringLiteral("ID")).setValue(m_rs->value(QStringLiteral("idd")));
            m_dmLegame->Read(true);
            if (n == Soggetti)
                bindLegameSoggetto();
        }
        if (n == MotiviSospetto || n == OperativitaSospette) {
            QString testo;
            Utility::ReadTextToMemo(m_rs->field(QStringLiteral("TESTO_NOTA")), testo);
            Richiesta_T->setText(testo.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("leggiFrame"), true);
    }
}

void WizSegnalazioneUIF_F::leggiSoggettiS()
{
    try {
        Soggetti_LV->Clear();
        if (!m_rs)
            return;
        for (m_rs->MoveFirst(); !m_rs->eof(); m_rs->MoveNext()) {
            const QString key = m_rs->value(QStringLiteral("PROG_SOGGETTO")).toString() + QStringLiteral("K");
            Soggetti_LV->Add(key, m_rs->value(QStringLiteral("CODICE_FISCALE")).toString());
            QTreeWidgetItem *item = Soggetti_LV->topLevelItem(Soggetti_LV->count() - 1);
            item->setText(1, m_rs->value(QStringLiteral("DENOMINAZIONE")).toString());
            item->setText(2, m_rs->value(QStringLiteral("PF_IND_DENOM")).toString());
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("leggiSoggettiS"), true);
    }
}

// Writes the step left; False when it could not. A new subject, operation or relationship
// takes its number inside the write, so that the number shown while typing is never
// given twice.
bool WizSegnalazioneUIF_F::salvaFrame(int n)
{
    if (!m_dm || n == Verifica)
        return true;
    TransactionManager &transactions = manager().regarchTransactions();
    bool inTransaction = false, salvato = false, legameSalvato = false;
    try {
        if (n == Soggetto && campo(QStringLiteral("NaturaGiuridica_T"))->text().trimmed().isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Non è possibile lasciare 'Natura Giuridica' non definito!"));
        if (n == Soggetti && !Folder[1]->isVisibleTo(this))
            return true;
        // A date that does not exist would be written as no date; the secondary subjects
        // are typed in the main subject's page.
        FormControlsManager date;
        date.setForm(Frame.value(n == Soggetti ? Soggetto : n));
        if (!date.Validate(true))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // An amount is never negative: the report has fields of its own for what a sign would mean.
        const QList<QXTextBox *> boxes = Frame.value(n) ? Frame.value(n)->findChildren<QXTextBox *>() : QList<QXTextBox *>();
        for (const QXTextBox *box : boxes)
            if (box->format() == ITextBox::Number)
                if (const QString rifiuto = LocaleNumber::amountRefusal(box->text(), box->accessibleName()); !rifiuto.isEmpty())
                    throw KvError(ErrorNumbers::UserMessage, rifiuto);
        // A reopened report keeps its year: the box is closed then.
        if (n == Segnalazione && campo(QStringLiteral("Anno_T"))->isEnabled()) {
            const QString rifiuto = ModuloMain::fnErroreAnno(campo(QStringLiteral("Anno_T"))->text(), QStringLiteral("Anno"));
            if (!rifiuto.isEmpty())
                throw KvError(ErrorNumbers::UserMessage, rifiuto);
        }
        if (m_idSegnalazione == 0) {
            const qint64 id = creaSegnalazione();
            if (id == 0)
                return false;
            m_idSegnalazione = id;
        }
        transactions.BeginTrans();
        inTransaction = true;
        if (!esisteSegnalazione(m_idSegnalazione))
            throw KvError(ErrorNumbers::UserMessage, Navigator::ElementoEliminato);
        if (n != Segnalazione)
            m_dm->fields().item(QStringLiteral("id_sosSegnalazione")).setValue(KvValue(m_idSegnalazione));
        const bool nuovo = m_dm->fields().item(QStringLiteral("ID")).value().isEmpty();
        if (nuovo && n >= Soggetto && n <= Rapporto) {
            const QString box = n == Operazione ? QStringLiteral("Progressivo_T3")
                                : n == Rapporto ? QStringLiteral("Progressivo_T4") : QStringLiteral("Progressivo_T1");
            const QString tabella = n == Operazione ? QStringLiteral("sosOperazione")
                                    : n == Rapporto ? QStringLiteral("sosRapporto") : QStringLiteral("sosSoggetto");
            const QString numero = leggiProgressivo(tabella);
            if (numero.isEmpty())
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Numero progressivo non disponibile."));
            campo(box)->setText(numero);
        }
        if (n == Segnalazione && nuovo) {
            // The row exists: its number is the one taken when it was made.
            auto row = BoundStatement::open(manager().regarchConnection(),
                                            QStringLiteral("select IDSOS_PROG, IDSOS_ANNO from %1 where ID = ?").arg(table("sosSEGNALAZIONE")),
                                            {KvValue(m_idSegnalazione)});
            if (!row->eof()) {
                campo(QStringLiteral("Progressivo_T5"))->setText(row->value(QStringLiteral("IDSOS_PROG")).toString());
                campo(QStringLiteral("Anno_T"))->setText(row->value(QStringLiteral("IDSOS_ANNO")).toString());
            }
            m_dm->SaveAsUpdateOf(KvValue(m_idSegnalazione));
        }
        salvato = true;
        if (!m_dm->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Salvataggio non riuscito."));
        switch (n) {
        case Soggetto: m_progSoggettoPrimario = m_dm->fields().item(QStringLiteral("PROG_SOGGETTO")).value().toInt(); break;
        case Soggetti:
        case Operazione:
        case Rapporto: {
            if (!m_dmLegame)
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Legame non disponibile."));
            const char *link = n == Soggetti ? "PROG_SOGG_SEC" : n == Operazione ? "PROG_OPERAZIONE" : "PROG_RAPPORTO";
            const char *own = n == Soggetti ? "PROG_SOGGETTO" : link;
            m_dmLegame->fields().item(QString::fromLatin1(link)).setValue(m_dm->fields().item(QString::fromLatin1(own)).value());
            m_dmLegame->fields().item(QStringLiteral("id_sosSegnalazione")).setValue(KvValue(m_idSegnalazione));
            legameSalvato = true;
            if (!m_dmLegame->Save())
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Salvataggio non riuscito."));
            break;
        }
        case MotiviSospetto:
        case OperativitaSospette: {
            auto row = BoundStatement::open(manager().regarchConnection(),
                                            QStringLiteral("select ID, TESTO_NOTA from %1 where ID = ?").arg(table("sosNOTA")),
                                            {m_dm->fields().item(QStringLiteral("ID")).value()});
            if (row->eof())
                throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("La nota appena salvata non si trova più."));
            Utility::WriteTextToMemo(row->field(QStringLiteral("TESTO_NOTA")), crlf(Richiesta_T->text()));
            if (Richiesta_T->text().isEmpty())
                row->field(QStringLiteral("TESTO_NOTA")).setValue(KvValue(QString()));
            row->Update();
            row->Close();
            break;
        }
        default: break;
        }
        transactions.CommitTrans();
        m_dm->Close();
        m_dm.reset();
        if (m_dmLegame) {
            m_dmLegame->Close();
            m_dmLegame.reset();
        }
        return true;
    } catch (const KvError &error) {
        if (inTransaction) {
            transactions.RollbackTrans();
            if (salvato)
                m_dm->UndoSave();
            if (legameSalvato)
                m_dmLegame->UndoSave();
        }
        if (error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("salvaFrame"), true);
        return false;
    }
}

// ---- linked subjects --------------------------------------------------------------------

void WizSegnalazioneUIF_F::BtnNuovo_Click()
{
    try {
        Step_LV->setFocus();
        initFrame(stepCorrente());
        Frame[2]->hide();
        Frame[1]->show();
        fld->ApriPagina(KvValue(1));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Nuovo_L_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::BtnModifica_Click()
{
    try {
        if (Soggetti_LV->selectedKey().isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("Non ci sono elementi selezionati."), Interaction::Exclamation,
                                           QStringLiteral("Attenzione!!"));
            return;
        }
        Step_LV->setFocus();
        m_progSoggettoS = static_cast<int>(val(Soggetti_LV->selectedKey()));
        leggiFrame(stepCorrente());
        Frame[2]->hide();
        Frame[1]->show();
        fld->ApriPagina(KvValue(1));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Varia_L_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::Soggetti_LV_DblClick()
{
    if (!Soggetti_LV->selectedKey().isEmpty())
        BtnModifica_Click();
}

void WizSegnalazioneUIF_F::BtnElimina_Click()
{
    TransactionManager &transactions = manager().regarchTransactions();
    bool inTransaction = false;
    try {
        const QString key = Soggetti_LV->selectedKey();
        if (key.isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("Non ci sono elementi selezionati."), Interaction::Exclamation,
                                           QStringLiteral("Attenzione!!"));
            return;
        }
        const QString nome = Soggetti_LV->selectedItems().constFirst()->text(1);
        if (Interaction::instance().msgBox(QStringLiteral("Rimuovere dall'elenco ") + nome + QStringLiteral("?"),
                                           int(Interaction::YesNo) + Interaction::Exclamation) != Interaction::Yes)
            return;
        const qint64 numero = static_cast<qint64>(val(key));
        transactions.BeginTrans();
        inTransaction = true;
        BoundStatement::execute(manager().regarchConnection(),
                                QStringLiteral("delete from %1 where PROG_SOGG_SEC = ? and id_sossegnalazione = ?").arg(table("sosSOGGETTI_SOGGETTI")),
                                {KvValue(numero), KvValue(m_idSegnalazione)});
        BoundStatement::execute(manager().regarchConnection(),
                                QStringLiteral("delete from %1 where soggettoprimario = 0 and PROG_SOGGETTO = ? and id_sossegnalazione = ?")
                                    .arg(table("sosSOGGETTO")),
                                {KvValue(numero), KvValue(m_idSegnalazione)});
        transactions.CommitTrans();
        inTransaction = false;
        leggiFrame(Soggetti);
    } catch (const KvError &error) {
        if (inTransaction)
            transactions.RollbackTrans();
        report(error, QStringLiteral("Elimina_L_Click"), false);
    }
    showErrors();
}

// ---- field rules ------------------------------------------------------------------------

void WizSegnalazioneUIF_F::NaturaGiuridica_T_Change()
{
    const QString natura = campo(QStringLiteral("NaturaGiuridica_T"))->text();
    const bool data = !natura.trimmed().isEmpty();
    Folder[1]->setVisible(data);
    Folder[2]->setVisible(data);
    SoggettoF[2]->setEnabled(natura == QLatin1String("PF"));
    SoggettoF[3]->setEnabled(natura == QLatin1String("NPF"));
    if (data)
        bindLegameSoggetto();
}

// The link of a linked subject is the code of its kind's page.
void WizSegnalazioneUIF_F::bindLegameSoggetto()
{
    if (!m_dmLegame || stepCorrente() != Soggetti)
        return;
    const QString natura = campo(QStringLiteral("NaturaGiuridica_T"))->text().trimmed();
    if (natura.isEmpty())
        return;
    DataField &legame = m_dmLegame->fields().item(QStringLiteral("TIPO_LEGAME_SOGG_SOGG"));
    QXTextBox *box = campo(natura == QLatin1String("PF") ? QStringLiteral("LegameSoggettoPF_T") : QStringLiteral("LegameSoggettoNPF_T"));
    if (legame.control().widget() == box)
        return;
    legame.setControl(BoundControl::fromObject(box));
    // The box now bound shows the link's value, empty for a new link: never what it held
    // for the subject shown before.
    box->setText(legame.value().hasValue() ? legame.value().toString() : QString());
}

void WizSegnalazioneUIF_F::mostraNota(QWidget *button, QXTextBox *code)
{
    button->setVisible(code->text() == QLatin1String("999"));
}

void WizSegnalazioneUIF_F::TipoSegnalazione_T_Change()
{
    const bool sostitutiva = campo(QStringLiteral("TipoSegnalazione_T"))->text() == QLatin1String("S");
    campo(QStringLiteral("Motivo_T"))->setEnabled(sostitutiva);
    zoom_L.value(44)->setEnabled(sostitutiva);
    campo(QStringLiteral("Protocollo_T"))->setEnabled(sostitutiva);
    m_etichette.value(QStringLiteral("Protocollo_L"))->setEnabled(sostitutiva);
}

// A new year renumbers the report in that year: at once, under the write lock, when its
// row exists; else the number is taken when the row is made.
void WizSegnalazioneUIF_F::Anno_T_Validate(bool &cancel)
{
    cancel = false;
    TransactionManager &transactions = manager().regarchTransactions();
    bool inTransaction = false, salvato = false;
    try {
        const QString text = campo(QStringLiteral("Anno_T"))->text().trimmed();
        // A year out of range numbers nothing: the save refuses it.
        const QString rifiuto = ModuloMain::fnErroreAnno(text, QStringLiteral("Anno"));
        if (!rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        const int anno = text.toInt();
        if (anno == m_anno)
            return;
        const int prima = m_anno;
        m_anno = anno;
        if (m_idSegnalazione == 0 || !m_dm || stepCorrente() != Segnalazione) {
            const QString progressivo = leggiProgressivo(QStringLiteral("sosSegnalazione"));
            if (progressivo.isEmpty())
                m_anno = prima;
            else
                campo(QStringLiteral("Progressivo_T5"))->setText(progressivo);
            return;
        }
        transactions.BeginTrans();
        inTransaction = true;
        const QString progressivo = leggiProgressivo(QStringLiteral("sosSegnalazione"));
        if (progressivo.isEmpty()) {
            m_anno = prima;
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        campo(QStringLiteral("Progressivo_T5"))->setText(progressivo);
        salvato = true;
        if (!m_dm->Save()) {
            m_anno = prima;
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        transactions.CommitTrans();
        inTransaction = false;
        m_dm->Read(true);
    } catch (const KvError &error) {
        if (inTransaction) {
            transactions.RollbackTrans();
            if (salvato)
                m_dm->UndoSave();
        }
        if (error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("Anno_T_Validate"), true);
        // Named as the box is left, not with a later save's messages.
        showErrors();
    }
}

// ---- the link notes' editor -------------------------------------------------------------

void WizSegnalazioneUIF_F::apriNote(int nota)
{
    Note_F->raise();
    Note_F->show();
    Note_T[nota]->show();
    Note_T[nota]->setFocus();
    Step_LV->setEnabled(false);
    if (wiz->PaginaCorrente() && wiz->PaginaCorrente()->Foglio)
        wiz->PaginaCorrente()->Foglio->setEnabled(false);
    if (fld->PaginaCorrente() && fld->PaginaCorrente()->Foglio)
        fld->PaginaCorrente()->Foglio->setEnabled(false);
}

void WizSegnalazioneUIF_F::Note_B_Click(int)
{
    try {
        apriNote(0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Note_B_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::Note1_B_Click()
{
    try {
        apriNote(1);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Note1_B_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::OK_B_Click()
{
    try {
        Step_LV->setEnabled(true);
        if (wiz->PaginaCorrente() && wiz->PaginaCorrente()->Foglio)
            wiz->PaginaCorrente()->Foglio->setEnabled(true);
        if (fld->PaginaCorrente() && fld->PaginaCorrente()->Foglio)
            fld->PaginaCorrente()->Foglio->setEnabled(true);
        NaturaGiuridica_T_Change();
        Note_T[0]->hide();
        Note_T[1]->hide();
        Note_F->hide();
    } catch (const KvError &error) {
        report(error, QStringLiteral("OK_B_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::Importa_B_Click(int index)
{
    try {
        if (index == 1)
            zoomSoggetti();
        else if (index == 3)
            zoomPrestazioni();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Importa_B_Click"), false);
    }
    showErrors();
}

// ---- coded fields -----------------------------------------------------------------------

void WizSegnalazioneUIF_F::aggiungiZoom(int kind, int label, QXTextBox *code, int text, bool locked)
{
    try {
        QLabel *caption = zoom_L.value(label);
        if (!caption)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Etichetta zoom_L%1 inesistente.").arg(label));
        caption->setProperty("Tag", QString::number(kind));
        code->setLocked(locked);
        auto *item = new ZoomItem_C(this);
        item->setZLabel(caption);
        item->setZCode(code);
        item->setZText(text >= 0 ? dZoom_L.value(text) : nullptr);
        const QString key = QString::number(label) + QStringLiteral("K");
        if (m_zoomItems.contains(key))
            throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("Campo codificato %1 già presente.").arg(key));
        m_zoomItems.insert(key, item);
    } catch (const KvError &error) {
        report(error, QStringLiteral("aggiungiZoom"), true);
    }
}

void WizSegnalazioneUIF_F::zoom_L_Click(int index)
{
    try {
        if (!zoom_L.value(index) || !zoom_L.value(index)->isEnabled())
            return;
        ZoomItem_C *item = m_zoomItems.value(QString::number(index) + QStringLiteral("K"));
        if (!item)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Campo codificato %1K inesistente.").arg(index));
        item->Zoom(true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("zoom_L_Click"), false);
    }
    showErrors();
}

void WizSegnalazioneUIF_F::Richiesta_L_Click()
{
    zoomNote();
    showErrors();
}

void WizSegnalazioneUIF_F::zoomNote()
{
    try {
        ZoomWindow zoom(this);
        zoom.setCaption(QStringLiteral("Lista note"));
        zoom.setDatabaseManager(&manager());
        zoom.setTableName(QStringLiteral("lcksosNote"));
        zoom.AddColumn(QStringLiteral("codice"), QString(), QString(), KvValue(QString()), ZoomWindow::Code, 1000);
        zoom.AddColumn(QStringLiteral("descrizione"), QString(), QString(), KvValue(QString()), ZoomWindow::Description, 8000);
        zoom.Show();
        if (zoom.selected())
            Richiesta_T->setText(zoom.SelectedFields(QStringLiteral("descrizione")).toString().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } catch (const KvError &error) {
        report(error, QStringLiteral("zoomNote"), true);
    }
}

// ---- imports ----------------------------------------------------------------------------

bool WizSegnalazioneUIF_F::pf() const
{
    return campo(QStringLiteral("NaturaGiuridica_T"))->text().trimmed() == QLatin1String("PF");
}

// A value the register does not hold is an empty field.
QString WizSegnalazioneUIF_F::sostitNull(const KvValue &value)
{
    return value.hasValue() ? value.toString() : QString();
}

// The CAB of a municipality of the register; "" when the report's list has none.
QString WizSegnalazioneUIF_F::codiceComune(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QString();
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("select CAB from %1 where id_comune in (select idcomune from %2 where descrizione = ?)")
                                         .arg(table("lcksosCAB"), table("lckComuni")),
                                     {KvValue(name)});
    return rows->eof() ? QString() : sostitNull(manager().driver().sqlDialect().FieldValue(rows->field(0)));
}

// The report's code of a country of the register; "" when none.
QString WizSegnalazioneUIF_F::codicePaese(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QString();
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("select max(codice) from %1 where descrizione = ?").arg(table("lckPaesiEsteri")),
                                     {KvValue(name)});
    return rows->eof() ? QString() : sostitNull(rows->field(0).value());
}

void WizSegnalazioneUIF_F::zoomSoggetti()
{
    try {
        if (!m_dm)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun soggetto aperto in cui importare."));
        static const char *const hidden[] = {
            "tiposoggetto", "nome", "cognome", "ComuneNascita", "DataNascita", "Sesso", "PaeseEsteroNascita", "AutoritaRilascio",
            "DataRilascio", "NumeroDocumento", "lnkTipoDocumento", "CapResidenza", "ComuneResidenza", "IndirizzoResidenza",
            "PaeseEsteroResidenza", "CAPSedeLegale", "ComuneSedeLegale", "IndirizzoDomicilioSedeLegale", "PaeseEsteroSedeLegale",
            "DataCostituzione", "Sigla", "PartitaIva", "lnkNaturaGiuridica"};
        ZoomWindow zoom(this);
        zoom.setDatabaseManager(&manager());
        zoom.setCaption(QStringLiteral("Lista soggetti"));
        zoom.setKeyField(QStringLiteral("idsoggetto"));
        zoom.AddColumn(QStringLiteral("idsoggetto"), QStringLiteral("p"), QStringLiteral("idSoggetto"), KvValue(), ZoomWindow::Description,
                       1000, QStringLiteral("Codice"));
        zoom.AddColumn(QStringLiteral("denominazione"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Code, 4000,
                       QStringLiteral("Denominazione"));
        zoom.AddColumn(QStringLiteral("idfiscale"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 2000,
                       QStringLiteral("Codice fiscale"));
        zoom.AddColumn(QStringLiteral("residenza"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 4000,
                       QStringLiteral("Indirizzo residenza"));
        QStringList columns;
        for (const char *name : hidden) {
            const QString column = QString::fromLatin1(name);
            zoom.AddColumn(column, QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, -1);
            if (column != QLatin1String("tiposoggetto"))
                columns << (column == QLatin1String("AutoritaRilascio") ? QStringLiteral("s.[AutoritàRilascio] as AutoritaRilascio")
                                                                        : QStringLiteral("s.") + column);
        }
        zoom.setSqlText(QStringLiteral("select * from (select v.idsoggetto, v.tiposoggetto, v.denominazione, v.idfiscale, v.residenza, %1"
                                       " from %2 v inner join %3 s on s.idsoggetto = v.idsoggetto where s.STATOSOGGETTO <> 5) p")
                            .arg(columns.join(QStringLiteral(", ")), table("soggetto_q"), table("Soggetto")));
        zoom.Show();
        if (!zoom.selected())
            return;
        auto value = [&zoom](const char *name) { return zoom.SelectedFields(QString::fromLatin1(name)); };
        auto text = [&value](const char *name) { return sostitNull(value(name)); };
        auto date = [&value](const char *name) {
            const QString stored = sostitNull(value(name)).trimmed();
            return stored.isEmpty() ? QString() : CommonApplication::instance().utility().DateToDisplay(stored);
        };
        auto code = [&value](const char *name, int digits) {
            const KvValue v = value(name);
            return v.hasValue() && !v.toString().trimmed().isEmpty() ? QStringLiteral("%1").arg(v.toLongLong(), digits, 10, QLatin1Char('0'))
                                                                     : QString();
        };
        auto set = [this](const char *box, const QString &v) { campo(QString::fromLatin1(box))->setText(v); };

        m_dm->fields().item(QStringLiteral("originesoggetto")).setValue(value("idsoggetto"));
        set("CodiceFiscale_T", text("idfiscale"));
        set("NaturaGiuridica_T", value("tiposoggetto").toInt() == 1 ? QStringLiteral("PF") : QStringLiteral("NPF"));
        if (!pf()) {
            set("CapLegale_T", text("CAPSedeLegale"));
            set("ComuneLegale_T", codiceComune(text("ComuneSedeLegale")));
            set("IndirizzoLegale_T", text("IndirizzoDomicilioSedeLegale"));
            set("PaeseEsteroLegale_T", codicePaese(text("PaeseEsteroSedeLegale")));
            set("DataCostituzione_T", date("DataCostituzione"));
            set("Denominazione_T", text("denominazione"));
            set("Sigla_T", text("Sigla"));
            set("PartitaIVA_T", text("PartitaIva"));
            set("SpecieGiuridica_T", code("lnkNaturaGiuridica", 4));
            set("CapAmmin_T", text("CapResidenza"));
            set("ComuneAmmin_T", codiceComune(text("ComuneResidenza")));
            set("IndirizzoAmmin_T", text("IndirizzoResidenza"));
            set("PaeseEsteroAmmin_T", codicePaese(text("PaeseEsteroResidenza")));
        } else {
            set("Nome_T", text("nome"));
            set("Cognome_T", text("cognome"));
            set("ComuneNascita_T", codiceComune(text("ComuneNascita")));
            set("DataNascita_T", date("DataNascita"));
            set("Sesso_T", value("Sesso").toInt() == 1 ? QStringLiteral("M") : QStringLiteral("F"));
            set("StatoNascita_T", codicePaese(text("PaeseEsteroNascita")));
            set("RilasciatoDa_T", text("AutoritaRilascio"));
            set("DataRilascio_T", date("DataRilascio"));
            set("NumeroDocumento_T", text("NumeroDocumento"));
            set("TipoDocumento_T", code("lnkTipoDocumento", 2));
            set("CAP_T", text("CapResidenza"));
            set("Comune_T", codiceComune(text("ComuneResidenza")));
            set("Indirizzo_T", text("IndirizzoResidenza"));
            set("PaeseEstero_T", codicePaese(text("PaeseEsteroResidenza")));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("zoomSoggetti"), true);
    }
}

void WizSegnalazioneUIF_F::zoomPrestazioni()
{
    try {
        const QString soggetti = QStringLiteral("select val(originesoggetto) from %1 where id_sossegnalazione = %2 and originesoggetto <> 0")
                                     .arg(table("sosSOGGETTO"))
                                     .arg(m_idSegnalazione);
        // The archive holds the client's code as text, as it was written: compared as text,
        // the archive's indexes on both codes find the rows without reading the whole archive.
        const QString codici = QStringLiteral("select cast(originesoggetto as text) from %1 where id_sossegnalazione = %2"
                                              " and originesoggetto <> 0")
                                   .arg(table("sosSOGGETTO"))
                                   .arg(m_idSegnalazione);
        auto shown = [](const QString &stored) {
            return QStringLiteral("substr(%1, 7, 2) || '/' || substr(%1, 5, 2) || '/' || substr(%1, 1, 4)").arg(stored);
        };
        const QString sql =
            QStringLiteral("select * from ("
                           "select p.IDPrestazione as idprestazione, coalesce(v.Codice, ' ') as codicevaluta, %4 as dataregistrazione,"
                           " p.DataRegistrazione as data, p.Descrizione as descrizione, p.ImportoEuro as importoeuro,"
                           " p.Frazione as frazione, 0 as archivio, '' as idprogressivo"
                           " from %1 p inner join %2 d on d.IDPrestazione = p.IDPrestazione left join %3 v on v.IDValute = p.IDValute"
                           " where d.IDCliente in (%7) or d.IDSoggetto in (%7)"
                           " union "
                           "select r.idPrestazione, coalesce(v.Codice, ' '), %5, r.Data, r.Descrizione, r.Importo, r.idFrazione, 1,"
                           " r.idProgressivo"
                           " from %6 r left join %3 v on v.Sigla = r.Divisa"
                           " where r.idStato in (0, 1, 4) and (r.idCliente in (%8) or r.idSoggetto in (%8))) p")
                .arg(table("Prestazioni"), table("DettaglioPrestazioni"), table("lckValute"), shown(QStringLiteral("p.DataRegistrazione")),
                     shown(QStringLiteral("r.Data")), table("regarchPrestazioni"), soggetti, codici);
        ZoomWindow zoom(this);
        zoom.setDatabaseManager(&manager());
        zoom.setCaption(QStringLiteral("Lista prestazioni"));
        zoom.AddColumn(QStringLiteral("idprestazione"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 1000,
                       QStringLiteral("Codice"));
        zoom.AddColumn(QStringLiteral("codicevaluta"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 1200,
                       QStringLiteral("Codice valuta"));
        zoom.AddColumn(QStringLiteral("dataregistrazione"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 1200,
                       QStringLiteral("Data reg."));
        zoom.AddColumn(QStringLiteral("descrizione"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Code, 4000,
                       QStringLiteral("Descrizione"));
        zoom.AddColumn(QStringLiteral("importoeuro"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 1500,
                       QStringLiteral("Importo in euro"));
        zoom.AddColumn(QStringLiteral("frazione"), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, 1000,
                       QStringLiteral("Frazione"));
        for (const char *name : {"data", "archivio", "idprogressivo"})
            zoom.AddColumn(QString::fromLatin1(name), QStringLiteral("p"), QString(), KvValue(), ZoomWindow::Description, -1);
        zoom.setSqlText(sql);
        zoom.Show();
        if (!zoom.selected())
            return;
        DatabaseManager &db = manager();
        const QString data = sostitNull(zoom.SelectedFields(QStringLiteral("data"))).trimmed();
        campo(QStringLiteral("Valuta_T"))->setText(sostitNull(zoom.SelectedFields(QStringLiteral("codicevaluta"))).trimmed());
        campo(QStringLiteral("DataContabile_T"))->setText(data.isEmpty() ? QString() : CommonApplication::instance().utility().DateToDisplay(data));
        campo(QStringLiteral("Totale_T"))->setText(LocaleNumber::text(zoom.SelectedFields(QStringLiteral("importoeuro"))));

        const qint64 frazione = zoom.SelectedFields(QStringLiteral("frazione")).toLongLong();
        if (frazione == 0)
            return;
        std::shared_ptr<Recordset> range;
        // An archive row's split group is its registration: its number in its year.
        if (zoom.SelectedFields(QStringLiteral("archivio")).toInt() == 1)
            range = BoundStatement::open(db.regarchConnection(),
                                         QStringLiteral("select min(Data), max(Data) from %1 where idPrestazione in (%2) and idStato in (0, 1, 4)")
                                             .arg(table("regarchPrestazioni"),
                                                  ModuloMain::fnRigheRegistrazioni(table("regarchPrestazioni"), 1)),
                                         {zoom.SelectedFields(QStringLiteral("idprestazione"))});
        else
            range = BoundStatement::open(db.regarchConnection(),
                                         QStringLiteral("select min(p.DataRegistrazione), max(p.DataRegistrazione) from %1 p"
                                                        " inner join %2 d on d.IDPrestazione = p.IDPrestazione where p.Frazione <> 0 and p.Frazione = ?")
                                             .arg(table("Prestazioni"), table("DettaglioPrestazioni")),
                                         {KvValue(frazione)});
        if (range->eof())
            return;
        const KvValue prima = range->field(0).value(), ultima = range->field(1).value();
        if (prima.hasValue() && !prima.toString().trimmed().isEmpty())
            campo(QStringLiteral("DataContabilePrima_T"))->setText(CommonApplication::instance().utility().DateToDisplay(prima.toString()));
        if (ultima.hasValue() && !ultima.toString().trimmed().isEmpty())
            campo(QStringLiteral("DataContabileUltima_T"))->setText(CommonApplication::instance().utility().DateToDisplay(ultima.toString()));
    } catch (const KvError &error) {
        report(error, QStringLiteral("zoomPrestazioni"), true);
    }
}
