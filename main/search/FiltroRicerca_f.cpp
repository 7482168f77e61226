#include "main/search/FiltroRicerca_f.h"
#include "archive_engine/Regarch.h"
#include "main/search/Caselle.h"
#include "main/search/SchedaPersona.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/LookUp.h"
#include "platform/common/SqlDialect.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

using Caselle::casella;
using Caselle::etichetta;

namespace {

const QString kPrestazioni = QStringLiteral("regarchPrestazioni");
const QString kSoggetti = QStringLiteral("regarchSoggetti");
const QString kClienti = QStringLiteral("regarchClienti");

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

// A registration number bound: empty or 0 is no bound; anything but a whole number, or a negative
// one, is refused naming the box, so that the filter is never applied without it.
qint32 numeroRegistrazione(const QString &text, const QString &caption)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return 0;
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    bool ok = whole.match(typed).hasMatch();
    const qlonglong value = ok ? typed.toLongLong(&ok) : 0;
    if (!ok || value > 2147483647)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Il campo \"%1\" non contiene un numero di registrazione valido: \"%2\".")
                                                      .arg(caption, typed));
    if (value < 0)
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("Il campo \"%1\" contiene un numero negativo: \"%2\".").arg(caption, typed));
    return static_cast<qint32>(value);
}

// An amount bound: empty or 0 is no bound; it is read as the amount boxes read what is typed,
// only when it is exactly one amount, not negative, and within an amount's limit.
double importo(const QString &text, const QString &caption)
{
    const QString typed = text.trimmed();
    double value = 0;
    if (typed.isEmpty())
        return 0;
    QString plain;
    if (!LocaleNumber::readTyped(typed, 2, &plain).isEmpty() || !LocaleNumber::read(plain, &value) || !std::isfinite(value))
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Il campo \"%1\" non contiene un importo valido: \"%2\".")
                                                      .arg(caption, typed));
    if (value < 0)
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("Il campo \"%1\" contiene un importo negativo: \"%2\".").arg(caption, typed));
    if (!(value < LocaleNumber::AmountLimit))
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("Il campo \"%1\" contiene un importo troppo grande: al massimo 13 cifre prima dei decimali.")
                          .arg(caption));
    return value;
}

const QString kTail = QStringLiteral(" (da ... a) è stato specificato male. Invertire i valori dei campi.");

} // namespace

FiltroRicerca_f::FiltroRicerca_f(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FiltroRicerca_f"));
    setWindowTitle(QStringLiteral("Filtro di ricerca"));
    LblHeaders = makeFormTitle(this, 11040).LblHeaders;

    QFrame *relazione = makeFormSection(this, QStringLiteral("pctHandleRelazione"), 4, QStringLiteral(" Relazione "),
                                        QRectF(150, 675, 10875, 1050));
    optAND = opzione(relazione, QStringLiteral("optAND"), QString(), 150, 330, 300);
    optOR = opzione(relazione, QStringLiteral("optOR"), QString(), 5550, 330, 300);
    // The two long captions wrap beside their options; a click on one chooses its option.
    const std::pair<OptionButton *, QString> relazioni[] = {
        {optAND, QStringLiteral("Estrai solo le registrazioni che contengono tutte le informazioni richieste")},
        {optOR, QStringLiteral("Estrai le registrazioni che contengono le informazioni richieste nella scheda \"prestazioni\" "
                               "o nella scheda \"clienti\" o nella scheda \"soggetti\".")}};
    for (const auto &[option, caption] : relazioni) {
        auto *label = new QLabel(caption, relazione);
        label->setObjectName(QStringLiteral("lbl") + option->objectName().mid(3));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Twips::setGeometry(label, QRectF(option->objectName() == QLatin1String("optAND") ? 480 : 5880, 330, 5000, 700));
        label->installEventFilter(this);
        label->setProperty("option", QVariant::fromValue<QObject *>(option));
    }

    optPrestazione = opzione(this, QStringLiteral("optPrestazione"), QStringLiteral("Prestazioni"), 285, 1770, 1700);
    optClienti = opzione(this, QStringLiteral("optClienti"), QStringLiteral("Clienti"), 2085, 1770, 1400);
    optSoggetti = opzione(this, QStringLiteral("optSoggetti"), QStringLiteral("Soggetti"), 3585, 1770, 1400);

    const QRectF tab(150, 2235, 10875, 5850);
    fraHandlePrestazione = riquadro(this, QStringLiteral("fraHandlePrestazione"), tab);
    fraHandleClienti = riquadro(this, QStringLiteral("fraHandleClienti"), tab);
    fraHandleSoggetto = riquadro(this, QStringLiteral("fraHandleSoggetto"), tab);
    buildPrestazioni();
    buildPersona(clienti, fraHandleClienti, true);
    buildPersona(soggetti, fraHandleSoggetto, false);

    connect(optPrestazione, &OptionButton::Click, this,
            [this] { handler(QStringLiteral("optPrestazione_Click"), [this] { sbAttivaFrame(true, false, false); }); });
    connect(optClienti, &OptionButton::Click, this,
            [this] { handler(QStringLiteral("optClienti_Click"), [this] { sbAttivaFrame(false, true, false); }); });
    connect(optSoggetti, &OptionButton::Click, this,
            [this] { handler(QStringLiteral("optSoggetti_Click"), [this] { sbAttivaFrame(false, false, true); }); });

    Twips::setGeometry(this, QRectF(0, 0, 11040, 8200));
    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));
    Form_Load();
}

FiltroRicerca_f::~FiltroRicerca_f() = default;

void FiltroRicerca_f::buildPrestazioni()
{
    QFrame *f = makeFormSection(fraHandlePrestazione, QStringLiteral("fraPrestazione"), 5, QStringLiteral(" Prestazione "),
                                QRectF(0, 0, 10875, 5850));
    QXDaDataRegistrazione = campo(f, QStringLiteral("lblDaDataRegistrazione"), QStringLiteral("Da data registrazione"),
                                  QStringLiteral("QXDaDataRegistrazione"), ITextBox::Date, 0, 150, 330, 2500);
    QXADataRegistrazione = campo(f, QStringLiteral("lblADataRegistrazione"), QStringLiteral("A data registrazione"),
                                 QStringLiteral("QXADataRegistrazione"), ITextBox::Date, 0, 2800, 330, 2500);
    QXDaDataFinePrestazione = campo(f, QStringLiteral("lblDaDataFinePrestazione"), QStringLiteral("Da data fine prestazione"),
                                    QStringLiteral("QXDaDataFinePrestazione"), ITextBox::Date, 0, 5450, 330, 2600);
    QXADataFinePrestazione = campo(f, QStringLiteral("lblADataFinePrestazione"), QStringLiteral("A data fine prestazione"),
                                   QStringLiteral("QXADataFinePrestazione"), ITextBox::Date, 0, 8200, 330, 2550);
    QXDaPrestazioneNr = campo(f, QStringLiteral("lblDaPrestazioneNr"), QStringLiteral("Da prestazione n.ro"),
                              QStringLiteral("QXDaPrestazioneNr"), ITextBox::Integer, 7, 150, 930, 2500);
    QXAPrestazioneNr = campo(f, QStringLiteral("lblAPrestazioneNr"), QStringLiteral("A prestazione n.ro"),
                             QStringLiteral("QXAPrestazioneNr"), ITextBox::Integer, 7, 2800, 930, 2500);
    QXDaImportoPrestazione = campo(f, QStringLiteral("lblDaImporto"), QStringLiteral("Da Importo"),
                                   QStringLiteral("QXDaImportoPrestazione"), ITextBox::Number, 0, 5450, 930, 2200);
    QXAImportoPrestazione = campo(f, QStringLiteral("lblAImporto"), QStringLiteral("A Importo"),
                                  QStringLiteral("QXAImportoPrestazione"), ITextBox::Number, 0, 8200, 930, 2200);
    etichetta(f, QStringLiteral("lblEuroDa"), QStringLiteral("€."), 7700, 1170, 400);
    etichetta(f, QStringLiteral("lblEuroA"), QStringLiteral("€."), 10450, 1170, 400);
    for (QXTextBox *amount : {QXDaImportoPrestazione, QXAImportoPrestazione}) {
        amount->setMask(QStringLiteral("0.00"));
        amount->setAlignment(1);
        amount->setText(QStringLiteral("0"));
    }
    QXPrestazione = campo(f, QStringLiteral("lblPrestazione"), QStringLiteral("Prestazione"), QStringLiteral("QXPrestazione"),
                          ITextBox::Text, 50, 150, 1530, 7900);
    QXValutaOriginaria = campo(f, QStringLiteral("lblValutaOriginaria"), QStringLiteral("Valuta Originaria Prestazione"),
                               QStringLiteral("QXValutaOriginaria"), ITextBox::Text, 4, 8200, 1530, 2550);

    etichetta(f, QStringLiteral("lblCodiceCliente"), QStringLiteral("Codice cliente"), 150, 2130, 1800);
    QXCodiceCliente = casella(f, QStringLiteral("QXCodiceCliente"), ITextBox::Text, 6, 150, 2370, 1000);
    cmdAltroPrestazione = new QPushButton(QStringLiteral(">>"), f);
    cmdAltroPrestazione->setObjectName(QStringLiteral("cmdAltroPrestazione"));
    Twips::setGeometry(cmdAltroPrestazione, QRectF(1200, 2370, 450, 285));
    lblDenominazioneCliente = etichetta(f, QStringLiteral("lblDenominazioneCliente"), QStringLiteral(" "), 1750, 2400, 3550);
    etichetta(f, QStringLiteral("lblCodiceSoggettoPrestazione"), QStringLiteral("Codice soggetto"), 5450, 2130, 1800);
    QXCodiceSoggettoPrestazione = casella(f, QStringLiteral("QXCodiceSoggettoPrestazione"), ITextBox::Text, 6, 5450, 2370, 1000);
    QXCodiceSoggettoPrestazione->setMask(QStringLiteral("#####"));
    cmdAltroSoggetto = new QPushButton(QStringLiteral(">>"), f);
    cmdAltroSoggetto->setObjectName(QStringLiteral("cmdAltroSoggetto"));
    Twips::setGeometry(cmdAltroSoggetto, QRectF(6500, 2370, 450, 285));
    lblDescrizioneSoggetto = etichetta(f, QStringLiteral("lblDescrizioneSoggetto"), QString(), 7050, 2400, 3700);
    for (QLabel *name : {lblDenominazioneCliente, lblDescrizioneSoggetto}) {
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }

    chkRegistrazioneUnImporto = spunta(f, QStringLiteral("chkRegistrazioneUnImporto"),
                                       QStringLiteral("Prestazioni normali (richieste da un solo cliente)"), 150, 2850, 7000);
    chkPiuSoggetti = spunta(f, QStringLiteral("chkPiùSoggetti"), QStringLiteral("Prestazioni multiple (richieste da più clienti)"),
                            150, 3150, 7000);
    chkPiuImporti = spunta(f, QStringLiteral("chkPiùImporti"), QStringLiteral("Prestazioni frazionate (sia normali che multiple)"),
                           150, 3450, 7000);
    for (CheckBox *kind : {chkRegistrazioneUnImporto, chkPiuSoggetti, chkPiuImporti})
        kind->setValue(true);
    chkSoloClientiModAnnAnag = spunta(f, QStringLiteral("chkSoloClientiModAnnAnag"),
                                      QStringLiteral("Solo le prestazioni modificate/annulate"), 150, 3900, 5000);
    QFrame *date = riquadro(f, QStringLiteral("fraSoloClientiPrestazione"), QRectF(150, 4200, 5600, 600));
    QXDaDataPrestazione = campo(date, QStringLiteral("lblDaDataPrestazioni"), QStringLiteral("Da data"),
                                QStringLiteral("QXDaDataPrestazione"), ITextBox::Date, 0, 0, 0, 2500);
    QXADataPrestazione = campo(date, QStringLiteral("lblADataPrestazione"), QStringLiteral("A data"),
                               QStringLiteral("QXADataPrestazione"), ITextBox::Date, 0, 2650, 0, 2500);
    date->setEnabled(false);
    for (QWidget *off : std::initializer_list<QWidget *>{labelOf(this, QStringLiteral("lblDaDataPrestazioni")),
                                                          labelOf(this, QStringLiteral("lblADataPrestazione")),
                                                          QXDaDataPrestazione, QXADataPrestazione})
        off->setEnabled(false);

    connect(chkSoloClientiModAnnAnag, &CheckBox::Click, this, [this, date] {
        handler(QStringLiteral("chkSoloClientiModAnnAnag_Click"), [this, date] {
            ErrorReporter::instance().Clear();
            ModuloMain::sbAttivaDate(chkSoloClientiModAnnAnag->checkState() == Qt::Checked,
                                     labelOf(this, QStringLiteral("lblDaDataPrestazioni")),
                                     labelOf(this, QStringLiteral("lblADataPrestazione")), QXDaDataPrestazione,
                                     QXADataPrestazione, date);
        });
    });
    connect(cmdAltroPrestazione, &QPushButton::clicked, this, [this] {
        handler(QStringLiteral("cmdAltroPrestazione_Click"), [this] {
            ErrorReporter::instance().Clear();
            optClienti->setValue(true);
        });
    });
    connect(cmdAltroSoggetto, &QPushButton::clicked, this, [this] {
        handler(QStringLiteral("cmdAltroSoggetto_Click"), [this] {
            ErrorReporter::instance().Clear();
            optSoggetti->setValue(true);
        });
    });

    // The range warnings, when either box of the range is left.
    const auto intervallo = [this](QXTextBox *from, QXTextBox *to, const QString &procedure, const std::function<void()> &check) {
        for (QXTextBox *box : {from, to})
            connect(box, &QXTextBox::LostFocus, this, [this, procedure, check] { handler(procedure, check); });
    };
    intervallo(QXDaDataRegistrazione, QXADataRegistrazione, QStringLiteral("sbVerificaDataRegistrazione"), [this] {
        ModuloMain::sbVerificaIntervalloDate(QStringLiteral("Registrazione"), QXDaDataRegistrazione->text(),
                                             QXADataRegistrazione->text());
    });
    intervallo(QXDaPrestazioneNr, QXAPrestazioneNr, QStringLiteral("sbVerificaPrestazioneNr"), [this] {
        ModuloMain::sbVerificaIntervalloNumero(QStringLiteral("Prestazione"), QXDaPrestazioneNr->text(), QXAPrestazioneNr->text());
    });
    intervallo(QXDaImportoPrestazione, QXAImportoPrestazione, QStringLiteral("sbVerificaImportoPrestazione"), [this] {
        ModuloMain::sbVerificaIntervalloImporti(QXDaImportoPrestazione->text(), QXAImportoPrestazione->text());
    });
    intervallo(QXDaDataPrestazione, QXADataPrestazione, QStringLiteral("sbVerificaPrestazioniModAnnullate"), [this] {
        ModuloMain::sbVerificaIntervalloDate(QStringLiteral("Prestazione Modificate/Annullate"), QXDaDataPrestazione->text(),
                                             QXADataPrestazione->text());
    });

    for (QXTextBox *code : {QXCodiceCliente, QXCodiceSoggettoPrestazione}) {
        connect(code, &QXTextBox::Validate, this, [code](bool &) {
            if (code->text().trimmed().isEmpty())
                code->setText(QString());
        });
        connect(code, &QXTextBox::LostFocus, this, [this, code] {
            handler(code->objectName() + QStringLiteral("_LostFocus"), [this, code] { codiceLasciato(code); });
        });
    }
}

void FiltroRicerca_f::buildPersona(Persona &p, QFrame *tab, bool cliente)
{
    costruisciPersona(p, tab, cliente);
    Persona *persona = &p;
    connect(p.soloModAnn, &CheckBox::Click, this, [this, persona] {
        handler(persona->soloModAnn->objectName() + QStringLiteral("_Click"), [persona] {
            ErrorReporter::instance().Clear();
            attivaDate(*persona);
        });
    });
    for (OptionButton *option : {p.diretta, p.indiretta})
        connect(option, &OptionButton::Click, this, [this, cliente, option] {
            handler(option->objectName() + QStringLiteral("_Click"), [this, cliente] {
                if (cliente)
                    sbAttivaIdentificazioneCliente();
                else
                    sbAttivaIdenficazioneDirettaSoggetto();
            });
        });
    const QString range = cliente ? QStringLiteral("Clienti Modificati/Annullati") : QStringLiteral("Soggetti Modificati/Annullati");
    for (QXTextBox *box : {p.daData, p.aData})
        connect(box, &QXTextBox::LostFocus, this, [this, persona, range, cliente] {
            handler(cliente ? QStringLiteral("sbVerificaClientiModAnnullati") : QStringLiteral("sbVerificaSoggettiModAnnullati"),
                    [persona, range] {
                        ModuloMain::sbVerificaIntervalloDate(range, persona->daData->text(), persona->aData->text());
                    });
        });
    connect(p.codice, &QXTextBox::Validate, this, [persona](bool &) {
        if (persona->codice->text().trimmed().isEmpty())
            persona->codice->setText(QString());
    });
    connect(p.codice, &QXTextBox::LostFocus, this, [this, persona] {
        handler(persona->codice->objectName() + QStringLiteral("_LostFocus"), [this, persona] { codiceLasciato(persona->codice); });
    });
}

bool FiltroRicerca_f::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto *option = qobject_cast<OptionButton *>(watched->property("option").value<QObject *>()))
            option->setValue(true);
    return QWidget::eventFilter(watched, event);
}

void FiltroRicerca_f::report(const KvError &error, const QString &procedure, bool show)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".FiltroRicerca_f.") + procedure,
                                     ErrorEntry::Failure, !show, 0);
    if (show)
        ErrorReporter::instance().ShowErrors();
}

void FiltroRicerca_f::handler(const QString &procedure, const std::function<void()> &body)
{
    try {
        body();
    } catch (const KvError &error) {
        report(error, procedure, true);
    }
}

// ---- loading ----------------------------------------------------------------------------------

void FiltroRicerca_f::Form_Load()
{
    try {
        ErrorReporter::instance().Clear();
        LblHeaders->setText(QStringLiteral("Filtro di ricerca"));
        Utility::LayoutFormDataEntry(this);
        for (int i = 1; i <= 8; ++i)
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)),
                                                findChild<QLabel *>(QStringLiteral("shCap%1").arg(i)));
        optPrestazione->setValue(true);
        strDelimitatore = manager().driver().sqlDialect().textDelimiter();
        sbCreateLookUp();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_load"), true);
    }
}

void FiltroRicerca_f::sbCreateLookUp()
{
    using namespace ModuloMain;
    try {
        m_FormControlsManager = std::make_unique<FormControlsManager>();
        m_LookUpPrestazioneCliente = fnCreateLookUpCodiceSoggetto(QXCodiceCliente, labelOf(this, QStringLiteral("lblCodiceCliente")),
                                                                  QStringLiteral("CodiceClientePrestazione"), true);
        m_LookUpPrestazioneSoggetto = fnCreateLookUpCodiceSoggetto(
            QXCodiceSoggettoPrestazione, labelOf(this, QStringLiteral("lblCodiceSoggettoPrestazione")),
            QStringLiteral("CodiceSoggettoPrestazione"), true);
        for (const auto &[lookUp, label] : {std::pair{m_LookUpPrestazioneCliente.get(), lblDenominazioneCliente},
                                            std::pair{m_LookUpPrestazioneSoggetto.get(), lblDescrizioneSoggetto}})
            if (lookUp)
                connect(lookUp, &LookUp::AfterRaiseZoom, this, [this, lookUp, label] {
                    handler(lookUp == m_LookUpPrestazioneCliente.get() ? QStringLiteral("m_LookUpPrestazioneCliente_AfterRaiseZoom")
                                                                       : QStringLiteral("m_LookUpPrestazioneSoggetto_AfterRaiseZoom"),
                            [lookUp, label] { label->setText(lookUp->columns().item(QStringLiteral("Denominazione")).value().toString()); });
                });
        const auto aggiungi = [this](std::shared_ptr<LookUp> lookUp) {
            if (lookUp)
                m_FormControlsManager->AddLookUp(std::move(lookUp));
        };
        aggiungiLookUpPersona(*m_FormControlsManager, clienti, this, true);
        aggiungiLookUpPersona(*m_FormControlsManager, soggetti, this, false);
        aggiungi(fnCreateLookUpPrestazione());
        aggiungi(fnCreateLookUpValuta());
        aggiungi(m_LookUpPrestazioneCliente);
        aggiungi(m_LookUpPrestazioneSoggetto);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbCreateLookUp"), false);
    }
}

std::shared_ptr<LookUp> FiltroRicerca_f::fnCreateLookUpPrestazione()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXPrestazione);
        lookUp->setLabel(labelOf(this, QStringLiteral("lblPrestazione")));
        lookUp->setDisplayField(QStringLiteral("Descrizione"));
        lookUp->setTableName(kPrestazioni);
        lookUp->setName(QStringLiteral("Prestazione"));
        lookUp->setOption2(false);
        lookUp->setSqlText(QStringLiteral("SELECT DISTINCT Descrizione FROM ") + manager().TableName(kPrestazioni, -1, 0));
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Descrizione"), 5000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpPrestazione"), false);
        return nullptr;
    }
}

std::shared_ptr<LookUp> FiltroRicerca_f::fnCreateLookUpValuta()
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(QXValutaOriginaria);
        lookUp->setLabel(labelOf(this, QStringLiteral("lblValutaOriginaria")));
        lookUp->setDisplayField(QStringLiteral("Sigla"));
        lookUp->setTableName(QStringLiteral("lckValute"));
        lookUp->setName(QStringLiteral("Valuta"));
        lookUp->setOption2(false);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("IDValute"), -1, 2, -1);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Sigla"), 1000, 1, 0);
        ModuloMain::sbAggiuntaColonnaLU(lookUp.get(), QStringLiteral("Valuta"), 5000, 1, 0);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpValuta"), false);
        return nullptr;
    }
}

// ---- the navigator's members -----------------------------------------------------------------

FilterBase *FiltroRicerca_f::baseFilter()
{
    ErrorReporter::instance().Clear();
    return m_baseFilter;
}

void FiltroRicerca_f::setBaseFilter(FilterBase *baseFilter)
{
    ErrorReporter::instance().Clear();
    m_baseFilter = baseFilter;
}

void FiltroRicerca_f::Applyfilter()
{
    try {
        ErrorReporter::instance().Clear();
        sbSviluppaFiltro();
        // A criterion that could not be read is shown, and the grid keeps its rows: a list
        // filtered without it would look filtered.
        if (ErrorReporter::instance().hasErrors()) {
            ErrorReporter::instance().ShowErrors();
            return;
        }
        consegnaFiltro(m_baseFilter, fnComponeComandoFiltro());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_Applyfilter"), true);
    }
}

void FiltroRicerca_f::Cancelfilter()
{
    try {
        ErrorReporter::instance().Clear();
        if (m_baseFilter)
            m_baseFilter->Cancel();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_Cancelfilter"), false);
    }
}

void FiltroRicerca_f::LoadToolbar()
{
    try {
        if (Navigator *navigator = Navigator::current())
            navigator->ShowToolbar(Navigator::FilterToolbar, false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"), false);
    }
}

QObject *FiltroRicerca_f::resizer()
{
    return ActiveResize;
}

// ---- the condition text ----------------------------------------------------------------------

QString FiltroRicerca_f::literal(const QString &value) const
{
    QString doubled = value;
    doubled.replace(strDelimitatore, strDelimitatore + strDelimitatore);
    return strDelimitatore + doubled + strDelimitatore;
}

void FiltroRicerca_f::sbAggiungiTabella(int table)
{
    colTabelle.insert(table == 1 ? kPrestazioni : table == 2 ? kSoggetti : kClienti);
}

bool FiltroRicerca_f::fnTabellaUsata(const QString &table) const
{
    return colTabelle.contains(table);
}

void FiltroRicerca_f::add(int table, const QString &condition)
{
    sbAggiungiTabella(table);
    colCondizioni << QLatin1Char('(') + condition + QLatin1Char(')');
}

// Each builder collects its own failure and adds nothing.
#define KV_BUILDER(procedure, body)                                                                                              \
    try {                                                                                                                        \
        body                                                                                                                     \
    } catch (const KvError &error) {                                                                                             \
        report(error, QStringLiteral(procedure), false);                                                                         \
    }

void FiltroRicerca_f::sbVerificaCondizioneDataCompresa(const QString &from, const QString &to, const QString &column, int table)
{
    KV_BUILDER("sbVerificaCondizioneDataCompresa", {
        const CommonUtility &utility = CommonApplication::instance().utility();
        const QString da = utility.DateToStorage(from);
        const QString a = utility.DateToStorage(to);
        if (da.trimmed().isEmpty() && a.trimmed().isEmpty())
            return;
        const QString range = ModuloMain::fnCreaCondizioneCompresa(da, a, column, true, false);
        if (!range.isEmpty())
            add(table, range);
    })
}

void FiltroRicerca_f::sbVerificaCondizioneProgressivoCompreso(const QString &from, const QString &to, const QString &column)
{
    KV_BUILDER("sbVerificaCondizioneProgressivoCompreso", {
        const qint32 da = numeroRegistrazione(from, QStringLiteral("Da prestazione n.ro"));
        const qint32 a = numeroRegistrazione(to, QStringLiteral("A prestazione n.ro"));
        if (da == 0 && a == 0)
            return;
        const auto bound = [](qint32 number) {
            return number == 0 ? QString() : (QStringLiteral("00000000") + QString::number(number)).right(6);
        };
        const QString range = ModuloMain::fnCreaCondizioneCompresa(bound(da), bound(a), QStringLiteral("RIGHT(") + column + QStringLiteral(", 6)"),
                                                                   true, false);
        if (!range.isEmpty())
            add(1, range);
    })
}

void FiltroRicerca_f::sbVerificaCondizioneImportoCompreso(const QString &from, const QString &to, const QString &column)
{
    KV_BUILDER("sbVerificaCondizioneImportoCompreso", {
        const double da = importo(from, QStringLiteral("Da Importo"));
        const double a = importo(to, QStringLiteral("A Importo"));
        if (da == 0 && a == 0)
            return;
        const QString range = ModuloMain::fnCreaCondizioneCompresa(QString::number(da, 'g', 15), QString::number(a, 'g', 15),
                                                                   column, false, true);
        if (!range.isEmpty())
            add(1, range);
    })
}

void FiltroRicerca_f::sbVerificaCondizionePrestazioneCliente(const QString &lookUp, const QString &column)
{
    KV_BUILDER("sbVerificaCondizionePrestazioneCliente", {
        LookUp *found = lookUp == QLatin1String("CodiceClientePrestazione")    ? m_LookUpPrestazioneCliente.get()
                        : lookUp == QLatin1String("CodiceSoggettoPrestazione") ? m_LookUpPrestazioneSoggetto.get()
                                                                               : &m_FormControlsManager->lookUp(lookUp);
        if (!found)
            throw KvError(91, QStringLiteral("Variabile oggetto non impostata"));
        const QString code = found->columns().item(QStringLiteral("idCodice")).value().toString();
        if (code.isEmpty())
            return;
        add(1, column + QStringLiteral(" = ") + literal(code.trimmed()));
    })
}

void FiltroRicerca_f::sbVerificaCondizioneTipoDoc(const QString &lookUp, const QString &column, int table)
{
    KV_BUILDER("sbVerificaCondizioneTipoDoc", {
        const QString code = m_FormControlsManager->lookUp(lookUp).columns().item(QStringLiteral("Codice")).value().toString().trimmed();
        if (code.isEmpty())
            return;
        add(table, column + QStringLiteral(" = ") + literal(code));
    })
}

void FiltroRicerca_f::sbVerificaCondizionePrestazioneTipoRegistrazione(bool excluded, const QString &kind)
{
    if (excluded)
        add(1, QStringLiteral("regarchPrestazioni.TipoRegistrazione <> ") + literal(kind));
}

void FiltroRicerca_f::sbVerificaCondizioneTestoFisso(const QString &text, const QString &column, int table, bool like)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return;
    if (like)
        add(table, condizioneContiene(column, value));
    else
        add(table, column + QStringLiteral(" = ") + literal(value));
}

void FiltroRicerca_f::sbVerificaCondizioneSesso(const Persona &p, const QString &column, int table)
{
    if (p.tutti->value())
        return;
    sbAggiungiTabella(table);
    if (p.uomini->value())
        add(table, column + QStringLiteral(" = ") + literal(QStringLiteral("1")));
    else if (p.donne->value())
        add(table, column + QStringLiteral(" = ") + literal(QStringLiteral("2")));
    else if (p.giuridiche->value())
        // The archive stores a legal person's sex as one blank: compared trimmed.
        add(table, QStringLiteral("Trim(") + column + QStringLiteral(") = ") + literal(QString()));
}

void FiltroRicerca_f::sbVerificaTipoIdentificazione(const Persona &p, int table, const QString &column)
{
    if (p.diretta->value())
        add(table, column + QStringLiteral(" = ") + literal(QStringLiteral("A")));
    else if (p.indiretta->value())
        add(table, column + QStringLiteral(" > ") + literal(QStringLiteral("A")));
}

void FiltroRicerca_f::condizioniPersona(const Persona &p, const QString &alias, const QString &codeLookUp,
                                        const QString &codeColumn, const QString &documentLookUp, LookUp *serviceLookUp,
                                        int table)
{
    const CommonUtility &utility = CommonApplication::instance().utility();
    const QString c = alias + QLatin1Char('.');
    sbVerificaCondizionePrestazioneCliente(codeLookUp, codeColumn);
    KV_BUILDER("sbVerificaCondizioneTestoFisso", {
        if (!serviceLookUp || serviceLookUp->columns().item(QStringLiteral("idCodice")).value().toString().isEmpty())
            sbVerificaCondizioneTestoFisso(Regarch::regolaNomi(p.denominazione->text()), c + QStringLiteral("Denominazione"), table, true);
    })
    sbVerificaCondizioneTestoFisso(p.attivita->text(), c + QStringLiteral("AttivitaLavorativa"), table, true);
    if (p.soloModAnn->checkState() == Qt::Checked)
        sbVerificaCondizioneDataCompresa(p.daData->text(), p.aData->text(), c + QStringLiteral("DataRettifica"), table);
    sbVerificaCondizioneTestoFisso(p.paese->text(), c + QStringLiteral("PaeseEstero"), table, true);
    sbVerificaCondizioneTestoFisso(p.comune->text(), c + QStringLiteral("Comune"), table, true);
    sbVerificaCondizioneTestoFisso(p.provincia->text(), c + QStringLiteral("Provincia"), table, true);
    sbVerificaCondizioneTestoFisso(p.indirizzo->text(), c + QStringLiteral("Indirizzo"), table, true);
    sbVerificaCondizioneTestoFisso(p.cap->text(), c + QStringLiteral("CAP"), table, false);
    sbVerificaCondizioneTestoFisso(p.codiceFiscale->text(), c + QStringLiteral("CodiceFiscale"), table, false);
    sbVerificaCondizioneTestoFisso(utility.DateToStorage(p.dataIdentificazione->text()), c + QStringLiteral("DataIdentificazione"),
                                   table, false);
    sbVerificaCondizioneTestoFisso(p.comuneNascita->text(), c + QStringLiteral("ComuneNascita"), table, true);
    sbVerificaCondizioneTestoFisso(utility.DateToStorage(p.dataNascita->text()), c + QStringLiteral("DataNascita"), table, false);
    sbVerificaCondizioneSesso(p, c + QStringLiteral("idSesso"), table);
    sbVerificaTipoIdentificazione(p, table, c + QStringLiteral("idIdentificazione"));
    sbVerificaCondizioneTestoFisso(p.rilasciatoDa->text(), c + QStringLiteral("AutoritaRilascioDocumento"), table, true);
    sbVerificaCondizioneTestoFisso(utility.DateToStorage(p.dataRilascio->text()), c + QStringLiteral("DataDocumento"), table, false);
    sbVerificaCondizioneTestoFisso(p.numeroDocumento->text(), c + QStringLiteral("NumeroDocumento"), table, false);
    sbVerificaCondizioneTipoDoc(documentLookUp, c + QStringLiteral("idDocumento"), table);
}

void FiltroRicerca_f::unisci(const QString &separator)
{
    if (colCondizioni.isEmpty())
        return;
    const QString joined = colCondizioni.join(QStringLiteral(" AND "));
    strCondizione = strCondizione.isEmpty() ? joined : strCondizione + separator + joined;
    colCondizioni.clear();
}

void FiltroRicerca_f::sbSviluppaFiltro()
{
    colCondizioni.clear();
    colTabelle.clear();
    strCondizione.clear();
    try {
        Caselle::verificaDate(this);
        const QString separator = optOR->value() ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        const QString p = kPrestazioni + QLatin1Char('.');
        sbVerificaCondizioneDataCompresa(QXDaDataRegistrazione->text(), QXADataRegistrazione->text(), p + QStringLiteral("Data"), 1);
        sbVerificaCondizioneDataCompresa(QXDaDataFinePrestazione->text(), QXADataFinePrestazione->text(),
                                         p + QStringLiteral("DataFinePrestazione"), 1);
        sbVerificaCondizioneProgressivoCompreso(QXDaPrestazioneNr->text(), QXAPrestazioneNr->text(), p + QStringLiteral("idProgressivo"));
        sbVerificaCondizioneTestoFisso(QXPrestazione->text(), p + QStringLiteral("Descrizione"), 1, true);
        sbVerificaCondizioneTestoFisso(QXValutaOriginaria->text(), p + QStringLiteral("Divisa"), 1, false);
        sbVerificaCondizioneImportoCompreso(QXDaImportoPrestazione->text(), QXAImportoPrestazione->text(), p + QStringLiteral("Importo"));
        sbVerificaCondizionePrestazioneCliente(QStringLiteral("CodiceClientePrestazione"), p + QStringLiteral("idCliente"));
        sbVerificaCondizionePrestazioneCliente(QStringLiteral("CodiceSoggettoPrestazione"), p + QStringLiteral("idSoggetto"));
        // A greyed box counts as ticked.
        sbVerificaCondizionePrestazioneTipoRegistrazione(chkRegistrazioneUnImporto->checkState() == Qt::Unchecked, QStringLiteral("0"));
        sbVerificaCondizionePrestazioneTipoRegistrazione(chkPiuImporti->checkState() == Qt::Unchecked, QStringLiteral("1"));
        sbVerificaCondizionePrestazioneTipoRegistrazione(chkPiuSoggetti->checkState() == Qt::Unchecked, QStringLiteral("2"));
        if (chkSoloClientiModAnnAnag->checkState() == Qt::Checked)
            sbVerificaCondizioneDataCompresa(QXDaDataPrestazione->text(), QXADataPrestazione->text(), p + QStringLiteral("DataRettifica"), 1);
        unisci(separator);
        condizioniPersona(clienti, QStringLiteral("CLIENTE"), QStringLiteral("CodiceCliente"), p + QStringLiteral("idCliente"),
                          QStringLiteral("TipoDocumento"), m_LookUpPrestazioneCliente.get(), 3);
        unisci(separator);
        condizioniPersona(soggetti, QStringLiteral("SOGGETTO"), QStringLiteral("CodiceSoggetto"), p + QStringLiteral("idSoggetto"),
                          QStringLiteral("TipoDocumentoSoggetto"), m_LookUpPrestazioneSoggetto.get(), 2);
        unisci(separator);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbSviluppaFiltro"), false);
    }
}

QString FiltroRicerca_f::fnComponeComandoFiltro()
{
    try {
        const bool dueJoin = fnTabellaUsata(kSoggetti) && fnTabellaUsata(kClienti);
        int daChiudere = dueJoin ? 1 : 0;
        const QString soggetti = manager().TableName(kSoggetti, -1, 0);
        QString joins;
        if (fnTabellaUsata(kSoggetti)) {
            joins += QStringLiteral(" LEFT JOIN ") + soggetti + QStringLiteral(" SOGGETTO ")
                     + QStringLiteral(" ON regarchPrestazioni.idSoggetto = SOGGETTO.idCodice ");
            if (daChiudere > 0) {
                joins += QLatin1Char(')');
                --daChiudere;
            }
        }
        if (fnTabellaUsata(kClienti)) {
            joins += QStringLiteral(" LEFT JOIN ") + soggetti + QStringLiteral(" CLIENTE ")
                     + QStringLiteral(" ON regarchPrestazioni.idCliente = CLIENTE.idCodice ");
            if (daChiudere > 0)
                joins += QLatin1Char(')');
        }
        QString command = QStringLiteral("FROM ") + (dueJoin ? QStringLiteral("(") : QString())
                          + manager().TableName(kPrestazioni, -1, 0) + joins;
        if (!strCondizione.isEmpty())
            command += QStringLiteral(" WHERE ") + strCondizione;
        return command;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnComponeComandoFiltro"), false);
        return QString();
    }
}

// ---- tabs, identification and code boxes -----------------------------------------------------

void FiltroRicerca_f::sbAttivaFrame(bool prestazioni, bool clienti_, bool soggetti_)
{
    try {
        fraHandlePrestazione->setVisible(prestazioni);
        fraHandleSoggetto->setVisible(soggetti_);
        fraHandleClienti->setVisible(clienti_);
        QFrame *front = prestazioni ? fraHandlePrestazione : clienti_ ? fraHandleClienti : soggetti_ ? fraHandleSoggetto : nullptr;
        if (!front)
            return;
        for (QFrame *frame : {fraHandlePrestazione, fraHandleClienti, fraHandleSoggetto})
            frame->setVisible(frame == front);
        front->raise();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbAttivaFrame"), false);
    }
}

void FiltroRicerca_f::sbAttivaIdentificazioneCliente()
{
    try {
        attivaIdentificazione(clienti);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbAttivaIdentificazioneCliente"), false);
    }
}

void FiltroRicerca_f::sbAttivaIdenficazioneDirettaSoggetto()
{
    try {
        attivaIdentificazione(soggetti);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbAttivaIdenficazioneDirettaSoggetto"), false);
    }
}

void FiltroRicerca_f::ripropone(Persona &p, QXTextBox *codicePrestazione, QLabel *nomePrestazione)
{
    const bool presente = !codicePrestazione->text().isEmpty();
    p.codice->setText(codicePrestazione->text());
    // The tab's own look-up takes the same subject, so that its code condition holds it.
    m_FormControlsManager->lookUp(p.codice == clienti.codice ? QStringLiteral("CodiceCliente") : QStringLiteral("CodiceSoggetto"))
        .Revalidate(false);
    p.denominazione->setText(nomePrestazione->text());
    const QList<OptionButton *> opzioni = {p.tutti, p.uomini, p.donne, p.diretta, p.indiretta};
    if (presente)
        for (OptionButton *option : opzioni)
            option->setValue(false);
    for (const auto &[label, box] : p.personali)
        ModuloMain::sbDisattivaCampi(presente, label, box);
    for (OptionButton *option : opzioni)
        option->setEnabled(!presente);
    if (!presente) {
        attivaIdentificazione(p);
    } else {
        for (const auto &[label, box] : p.documento)
            ModuloMain::sbDisattivaCampi(true, label, box);
    }
}

void FiltroRicerca_f::sbRiproponeCodiceCliente()
{
    try {
        ripropone(clienti, QXCodiceCliente, lblDenominazioneCliente);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbRiproponeCodiceCliente"), false);
    }
}

void FiltroRicerca_f::sbRiproponeCodiceSoggetto()
{
    try {
        ripropone(soggetti, QXCodiceSoggettoPrestazione, lblDescrizioneSoggetto);
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbRiproponeCodiceSoggetto"), false);
    }
}

void FiltroRicerca_f::codiceLasciato(QXTextBox *box)
{
    const bool cliente = box == clienti.codice || box == QXCodiceCliente;
    QXTextBox *servizio = cliente ? QXCodiceCliente : QXCodiceSoggettoPrestazione;
    QLabel *nome = cliente ? lblDenominazioneCliente : lblDescrizioneSoggetto;
    LookUp &lookUpServizio = cliente ? *m_LookUpPrestazioneCliente : *m_LookUpPrestazioneSoggetto;
    const auto denominazione = [](LookUp &lookUp) {
        return lookUp.columns().item(QStringLiteral("Denominazione")).value().toString();
    };
    if (box != servizio) {
        Persona &p = cliente ? clienti : soggetti;
        LookUp &proprio = m_FormControlsManager->lookUp(cliente ? QStringLiteral("CodiceCliente") : QStringLiteral("CodiceSoggetto"));
        p.denominazione->setText(denominazione(proprio));
        servizio->setText(p.codice->text());
        lookUpServizio.Revalidate(false);
        nome->setText(p.denominazione->text());
    } else {
        nome->setText(denominazione(lookUpServizio));
    }
    if (cliente)
        sbRiproponeCodiceCliente();
    else
        sbRiproponeCodiceSoggetto();
}

// ---- the remembered values -------------------------------------------------------------------

QList<ChiaveFiltro> FiltroRicerca_f::chiavi()
{
    QList<ChiaveFiltro> list;
    FormControlsManager &m = *m_FormControlsManager;
    const QString P = QStringLiteral("Prestazione.");
    list << chiaveTesto(P + QStringLiteral("DaDataRegistrazione"), QXDaDataRegistrazione)
         << chiaveTesto(P + QStringLiteral("ADataRegistrazione"), QXADataRegistrazione)
         << chiaveTesto(P + QStringLiteral("DaPrestazioneNumero"), QXDaPrestazioneNr)
         << chiaveTesto(P + QStringLiteral("APrestazioneNumero"), QXAPrestazioneNr)
         << chiaveTesto(P + QStringLiteral("Prestazione"), QXPrestazione)
         << chiaveLookUp(P + QStringLiteral("ValutaOriginaria"), m, QStringLiteral("Valuta"))
         << chiaveTesto(P + QStringLiteral("DaImporto"), QXDaImportoPrestazione)
         << chiaveTesto(P + QStringLiteral("AImporto"), QXAImportoPrestazione)
         << chiaveLookUp(P + QStringLiteral("CodiceCliente"), m, QStringLiteral("CodiceClientePrestazione"))
         << chiaveLookUp(P + QStringLiteral("CodiceSoggetto"), m, QStringLiteral("CodiceSoggettoPrestazione"))
         << chiaveSpunta(P + QStringLiteral("UnSoloImportoSoggetto"), chkRegistrazioneUnImporto)
         << chiaveSpunta(P + QStringLiteral("PiùSoggetti"), chkPiuSoggetti)
         << chiaveSpunta(P + QStringLiteral("PiùImporti"), chkPiuImporti)
         << chiaveSpunta(P + QStringLiteral("PrestazioniModAnn"), chkSoloClientiModAnnAnag)
         << chiaveTesto(P + QStringLiteral("DaDataModAnn"), QXDaDataPrestazione)
         << chiaveTesto(P + QStringLiteral("ADataModAnn"), QXADataPrestazione);
    list << chiaviPersona(m, soggetti, false) << chiaviPersona(m, clienti, true);
    return list;
}

void FiltroRicerca_f::InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ErrorReporter::instance().Clear();
        dichiara(chiavi(), *cache);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_InitCacheFilter"), false);
    }
}

bool FiltroRicerca_f::SaveCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ErrorReporter::instance().Clear();
        salva(chiavi(), *cache);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_SaveCacheFilter"), false);
        return false;
    }
}

void FiltroRicerca_f::ResetCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ripristina(chiavi(), *cache);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_ResetCacheFilter"), false);
    }
}
