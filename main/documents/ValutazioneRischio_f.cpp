#include "main/documents/ValutazioneRischio_f.h"
#include "main/common/FieldValidators.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/BoundControl.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/Validator.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const quint32 kColoreLivello[] = {0x00C0FFC0, 0x0080FFFF, 0x00C0C0FF};
const quint32 kSfondo = 0x80000005;   // the window background of the system

void riporta(const KvError &error, const char *procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ValutazioneRischio_f.") + QString::fromLatin1(procedure),
                                     ErrorEntry::Failure, true, 0);
}

void colora(QWidget *widget, quint32 ole)
{
    QPalette palette = widget->palette();
    const QColor colour = OleColor::toColor(ole, QApplication::palette());
    palette.setColor(QPalette::Window, colour);
    widget->setAutoFillBackground(true);
    widget->setPalette(palette);
}

struct Punteggio
{
    int valore = 0;   // what the totals add: a whole number as typed, else 0
    bool inScala = true;
};

// The one reading of a score, for the level and for the save: blank, or a whole number
// from 1 to 5; anything else ("5a", "4,5", 6) is out of the scale.
Punteggio punteggio(const QString &text)
{
    const QString score = text.trimmed();
    if (score.isEmpty())
        return {};
    // Bounded so that the totals of every box stay in range.
    const bool whole = ModuloMain::fnErroreNumero(score, QString(), 9999).isEmpty();
    const int valore = whole ? score.toInt() : 0;
    return {valore, whole && valore <= 5};
}

} // namespace

ValutazioneRischio_f::ValutazioneRischio_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ValutazioneRischio_f"));
    setProperty("Tag", QStringLiteral("INCARICATI;MX"));
    // Made for its own size: its window has no maximise or minimise button.
    setWindowFlags(Navigator::UnaMisura);
    Twips::setGeometry(this, QRectF(0, 0, 11400, 8400));
    title = makeFormTitle(this, 11400);
    lblCliente = new QLabel(QStringLiteral("Cliente"), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    Twips::setGeometry(lblCliente, QRectF(360, 800, 1000, 285));
    Cliente = new QXTextBox(this);
    Cliente->setObjectName(QStringLiteral("Cliente"));
    Twips::setGeometry(Cliente, QRectF(1400, 780, 9600, 285));

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("A. Aspetti connessi al cliente"));
    TabStrip1->addTab(QStringLiteral("B. Aspetti connessi all\u2019operazione"));
    TabStrip1->addTab(QStringLiteral("C. Rischio totale di riciclaggio/finanziamento del terrorismo"));
    TabStrip1->setExpanding(false);
    Twips::setGeometry(TabStrip1, QRectF(360, 1200, 10700, 400));
    for (int i = 0; i < 3; ++i) {
        Frame_F[i] = new QFrame(this);
        Frame_F[i]->setObjectName(QStringLiteral("Frame_F_%1").arg(i));
        Frame_F[i]->setProperty("Index", i);
        Frame_F[i]->setFrameShape(QFrame::StyledPanel);
        // The page in front covers the others.
        Frame_F[i]->setAutoFillBackground(true);
        Twips::setGeometry(Frame_F[i], QRectF(360, 1600, 10700, 6600));
        new QVBoxLayout(Frame_F[i]);
    }
    punteggiA << domanda(Frame_F[0], "Natura_Giuridica", QStringLiteral("a.1. Natura giuridica"),
                         {QStringLiteral("Ditta individuale"), QStringLiteral("Associazione professionale"), QStringLiteral("Società di persone"),
                          QStringLiteral("Società di capitali"), QStringLiteral("Trust"), QStringLiteral("Società fiduciaria"), QStringLiteral("Altro")})
              << domanda(Frame_F[0], "Attività_Prevalente", QStringLiteral("a.2. Prevalente attività svolta"),
                         {QStringLiteral("Operazioni \u201cnormali\u201d"), QStringLiteral("Operazioni di particolare rilevanza"),
                          QStringLiteral("Operazioni \u201canomale\u201d")})
              << domanda(Frame_F[0], "Comportamento", QStringLiteral("a.3. Comportamento tenuto al momento dell\u2019operazione"),
                         {QStringLiteral("Nella norma (cliente collaborativo/trasparente)"),
                          QStringLiteral("Fuori della norma (cliente reticente/poco trasparente)")})
              << domanda(Frame_F[0], "Area_Residenza", QStringLiteral("a.4. Area geografica di residenza"),
                         {QStringLiteral("Territori off shore"), QStringLiteral("Paesi extra UE"), QStringLiteral("Paesi UE"), QStringLiteral("Italia")});
    punteggiB << domanda(Frame_F[1], "Tipologia", QStringLiteral("b.1. Tipologia"), {QStringLiteral("Straordinaria"), QStringLiteral("Ordinaria")})
              << domanda(Frame_F[1], "Modalità", QStringLiteral("b.2. Modalità di svolgimento"),
                         {QStringLiteral("Tra soggetti privati"), QStringLiteral("Con banche")})
              << domanda(Frame_F[1], "Ammontare", QStringLiteral("b.3. Ammontare"),
                         {QStringLiteral("Alto"), QStringLiteral("Medio"), QStringLiteral("Basso")})
              << domanda(Frame_F[1], "Frequenza", QStringLiteral("b.4. Frequenza e durata"),
                         {QStringLiteral("Frequente"), QStringLiteral("Poco frequente"), QStringLiteral("Occasionale")})
              << domanda(Frame_F[1], "Ragionevolezza", QStringLiteral("b.5. Ragionevolezza"),
                         {QStringLiteral("Non congrua"), QStringLiteral("Congrua")})
              << domanda(Frame_F[1], "Area_Destinazione", QStringLiteral("b.6. Area geografica di destinazione"),
                         {QStringLiteral("Territori off shore"), QStringLiteral("Paesi extra UE"), QStringLiteral("Paesi UE"), QStringLiteral("Italia")});
    for (int i = 0; i < 2; ++i)
        static_cast<QVBoxLayout *>(Frame_F[i]->layout())->addStretch();

    auto *result = new QGridLayout;
    static_cast<QVBoxLayout *>(Frame_F[2]->layout())->addLayout(result);
    const auto totale = [this, result](const char *name, const QString &caption, int row) {
        auto *label = new QLabel(caption, Frame_F[2]);
        label->setObjectName(QStringLiteral("lbl%1").arg(QString::fromLatin1(name)));
        auto *box = new QXTextBox(Frame_F[2]);
        box->setObjectName(QString::fromLatin1(name));
        box->setFormat(0);
        box->setMaxLength(2);
        box->setLocked(true);
        box->setAlignment(1);
        box->setFixedSize(Twips::toPixelsX(800), Twips::toPixelsY(300));
        result->addWidget(label, row, 0);
        result->addWidget(box, row, 1, Qt::AlignLeft);
        return box;
    };
    Totale_A = totale("Totale_A", QStringLiteral("Totale punteggio A"), 0);
    Totale_B = totale("Totale_B", QStringLiteral("Totale punteggio B"), 1);
    Totale_Complessivo = totale("Totale_Complessivo", QStringLiteral("TOTALE COMPLESSIVO (C)"), 2);
    auto *levels = new QFrame(Frame_F[2]);
    levels->setObjectName(QStringLiteral("Livelli_F"));
    auto *grid = new QGridLayout(levels);
    grid->addWidget(new QLabel(QStringLiteral("VALORE RISCHIO"), levels), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("COMPORTAMENTO DEL PROFESSIONISTA"), levels), 0, 1, 1, 2);
    static_cast<QVBoxLayout *>(Frame_F[2]->layout())->addWidget(levels);
    static_cast<QVBoxLayout *>(Frame_F[2]->layout())->addStretch();
    const struct
    {
        const char *level, *caption, *option, *text;
    } rows[] = {
        {"Basso_L", "BASSO", "Basso_B",
         "Il professionista deve assolvere l\u2019obbligo di adeguata verifica secondo modalità ordinarie (ovvero semplificate se ne "
         "ricorrono i presupposti) ed esercitare un controllo costante con periodicità da definirsi caso per caso a seconda delle "
         "caratteristiche del cliente e della prestazione professionale."},
        {"Medio_L", "MEDIO", "Medio_B",
         "Il professionista deve assolvere l\u2019obbligo di adeguata verifica secondo modalità ordinarie e in particolare deve "
         "esercitare un controllo costante, con periodicità prefissata e in ogni caso sempre più ravvicinata in caso di clienti i cui "
         "dati siano soggetti a variazioni frequenti."},
        {"Alto_L", "ALTO", "Alto_B",
         "Il professionista deve assolvere l\u2019obbligo di adeguata verifica secondo modalità rafforzate e in particolare deve "
         "esercitare un controllo costante continuo e rafforzato (controlli più rigorosi e frequenti)."},
    };
    QLabel **labels[] = {&Basso_L, &Medio_L, &Alto_L};
    OptionButton **options[] = {&Basso_B, &Medio_B, &Alto_B};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(rows[i].caption), levels);
        (*labels[i])->setObjectName(QString::fromLatin1(rows[i].level));
        // The behaviour wraps beside its option: the option's own caption would not.
        *options[i] = new OptionButton(QString(), levels);
        (*options[i])->setObjectName(QString::fromLatin1(rows[i].option));
        (*options[i])->setAccessibleName(QString::fromUtf8(rows[i].text));
        auto *text = new QLabel(QString::fromUtf8(rows[i].text), levels);
        text->setObjectName(QString::fromLatin1(rows[i].option) + QStringLiteral("_T"));
        text->setWordWrap(true);
        grid->addWidget(*labels[i], i + 1, 0);
        grid->addWidget(*options[i], i + 1, 1);
        grid->addWidget(text, i + 1, 2);
        connect(*options[i], &OptionButton::Click, this, &ValutazioneRischio_f::coloraLivello);
    }
    grid->setColumnStretch(2, 1);
    // The operator does not choose the level: only the computation does.
    for (OptionButton *option : {Basso_B, Medio_B, Alto_B})
        option->setAttribute(Qt::WA_TransparentForMouseEvents), option->setFocusPolicy(Qt::NoFocus);

    // The options help to choose; the score is what the operator types beside them.
    for (QFrame *page : {Frame_F[0], Frame_F[1]})
        for (OptionButton *option : page->findChildren<OptionButton *>())
            option->setToolTip(QStringLiteral("Solo un aiuto alla scelta: il punteggio, da 1 a 5, si scrive nella casella a destra."));
    connect(TabStrip1, &QTabBar::currentChanged, this, &ValutazioneRischio_f::TabStrip1_Click);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { passoFocus(now); });
    TabStrip1_Click();
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    try {
        Utility::LayoutFormDataEntry(this);
    } catch (const KvError &error) {
        riporta(error, "Form_Load");
    }
}

ValutazioneRischio_f::~ValutazioneRischio_f()
{
    // The focus leaves the form's boxes while its widgets are destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QXTextBox *ValutazioneRischio_f::domanda(QWidget *page, const char *name, const QString &caption, const QStringList &options)
{
    auto *frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("Domanda_") + QString::fromUtf8(name));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 2, 0, 2);
    auto *label = new QLabel(caption, frame);
    label->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    grid->addWidget(label, 0, 0, 1, 3);
    for (int i = 0; i < options.size(); ++i) {
        auto *option = new OptionButton(options.at(i), frame);
        option->setObjectName(QStringLiteral("opt%1_%2").arg(QString::fromUtf8(name)).arg(i));
        grid->addWidget(option, 1 + i / 3, i % 3);
    }
    auto *box = new QXTextBox(frame);
    box->setObjectName(QString::fromUtf8(name));
    box->setFormat(0);
    box->setMaxLength(1);
    box->setAlignment(1);
    box->setFixedSize(Twips::toPixelsX(600), Twips::toPixelsY(300));
    grid->addWidget(box, 1, 3, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    static_cast<QVBoxLayout *>(page->layout())->addWidget(frame);
    return box;
}

QObject *ValutazioneRischio_f::resizer()
{
    return ActiveResize1;
}

void ValutazioneRischio_f::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
}

void ValutazioneRischio_f::Init()
{
    try {
        m_controls = std::make_unique<FormControlsManager>();
        if (m_base)
            title.LblHeaders->setText(m_base->caption());
        for (QXTextBox *box : {Totale_A, Totale_B, Totale_Complessivo})
            box->setBackColor(14737632);
        ModuloMain::sDelimitatoreTesto = CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
        for (QXTextBox *box : findChildren<QXTextBox *>()) {
            const QString name = box->objectName();
            if (name.contains(QLatin1String("Totale")) || name.contains(QLatin1String("Cliente")))
                continue;
            const QString shown = QLatin1Char('[') + QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char(']');
            auto validator = ModuloMain::fnValidatoreRegola(BoundControl(box), shown, this, [](const QString &text) {
                return punteggio(text).inScala ? QString() : QStringLiteral("I valori permessi sono tra 1 e 5!");
            });
            validator->setOption(1);
            m_controls->AddValidator(validator);
        }
    } catch (const KvError &error) {
        riporta(error, "IFormDataEntry_Init");
    }
}

bool ValutazioneRischio_f::Save()
{
    if (m_controls && !m_controls->Validate(false))
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    // Nothing is written: the operator is told what the save did instead.
    CalcolaRischio();
    if (Navigator *navigator = Navigator::current())
        navigator->showStatus(esito());
    return false;
}

ValutazioneRischio_f::Livello ValutazioneRischio_f::livello(int a, int b, bool fuoriScala)
{
    if (fuoriScala)
        return Nessuno;
    if (b == 0)
        return a >= 17 && a <= 20 ? Alto : a >= 13 && a <= 16 ? Medio : Basso;
    const int c = a + b;
    return c >= 41 && c <= 50 ? Alto : c >= 31 && c <= 40 ? Medio : Basso;
}

void ValutazioneRischio_f::CalcolaRischio()
{
    try {
        int a = 0, b = 0;
        bool fuoriScala = false;
        for (QXTextBox *box : punteggiA + punteggiB) {
            const Punteggio score = punteggio(box->text());
            // A score the questionnaire does not allow gives no level at all.
            fuoriScala = fuoriScala || !score.inScala;
            (punteggiA.contains(box) ? a : b) += score.valore;
        }
        Totale_A->setText(QString::number(a));
        Totale_B->setText(QString::number(b));
        Totale_Complessivo->setText(QString::number(a + b));
        const Livello level = livello(a, b, fuoriScala);
        Basso_B->setValue(level == Basso);
        Medio_B->setValue(level == Medio);
        Alto_B->setValue(level == Alto);
        coloraLivello();
    } catch (const KvError &error) {
        riporta(error, "CalcolaRischio");
    }
}

QString ValutazioneRischio_f::esito() const
{
    const QString livello = Alto_B->isChecked() ? QStringLiteral("ALTO") : Medio_B->isChecked() ? QStringLiteral("MEDIO") : QStringLiteral("BASSO");
    return QStringLiteral("Punteggi verificati: totale A %1, totale B %2, totale complessivo %3, rischio %4. La valutazione non viene "
                          "memorizzata: per conservarla stamparla.")
        .arg(Totale_A->text(), Totale_B->text(), Totale_Complessivo->text(), livello);
}

void ValutazioneRischio_f::coloraLivello()
{
    QLabel *labels[] = {Basso_L, Medio_L, Alto_L};
    OptionButton *options[] = {Basso_B, Medio_B, Alto_B};
    for (int i = 0; i < 3; ++i) {
        const quint32 colour = options[i]->isChecked() ? kColoreLivello[i] : kSfondo;
        colora(labels[i], colour);
        colora(options[i], colour);
    }
}

void ValutazioneRischio_f::TabStrip1_Click()
{
    try {
        const int tab = TabStrip1->currentIndex();
        if (tab == 2)
            CalcolaRischio();
        // The pages lie on one another, so the keyboard reaches the boxes of every page.
        Frame_F[tab]->raise();
    } catch (const KvError &error) {
        riporta(error, "TabStrip1_Click");
    }
}

void ValutazioneRischio_f::passoFocus(QWidget *control)
{
    // A control on a page shows its page, however the focus got there.
    for (QWidget *up = control; up && up != this; up = up->parentWidget())
        for (int i = 0; i < 3; ++i)
            if (up == Frame_F[i]) {
                if (TabStrip1->currentIndex() != i)
                    TabStrip1->setCurrentIndex(i);
                return;
            }
}
