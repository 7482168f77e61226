/*
 * Shows a search form for the persons of the archive and turns what is typed there into the FROM
 * and WHERE part of a query. Applyfilter drives it: sbSviluppaFiltro gathers bracketed conditions
 * from the filled fields into strCondizione, fnComponeComandoFiltro puts them after the joined
 * tables, and consegnaFiltro receives the result together with the base filter. These steps catch
 * KvError and record it through report, so the shared error reporter carries a failure from one
 * step to the next. The cache methods declare, save and restore the fields through one common key
 * list.
 */
#include "main/search/FiltroRicercaSogg_F.h"
#include "archive_engine/Regarch.h"
#include "main/common/FormHelpers.h"
#include "main/search/Caselle.h"
#include "main/search/SchedaPersona.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/SqlDialect.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QFrame>
#include <QLabel>

// The order matters: the frame first, then the boxes inside it, then the connections to those
// boxes, and last the layout and the look-ups, which need the finished controls.
FiltroRicercaSogg_F::FiltroRicercaSogg_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FiltroRicercaSogg_F"));
    setWindowTitle(QStringLiteral("Filtro di ricerca"));
    QLabel *LblHeaders = makeFormTitle(this, 11040).LblHeaders;
    fraHandleClienti = riquadro(this, QStringLiteral("fraHandleClienti"), QRectF(150, 700, 10875, 5850));
    costruisciPersona(cliente, fraHandleClienti, true);
    // Runs after costruisciPersona because findChildren sees only boxes that already exist; a box
    // added to the frame later would still accept the character.
    for (QXTextBox *box : fraHandleClienti->findChildren<QXTextBox *>())
        box->setExcludedChars(QStringLiteral("@"));
    Twips::setGeometry(this, QRectF(0, 0, 11040, 6700));
    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));

    // Wraps the body of a slot so that a KvError is shown under the procedure's name and does not
    // escape into Qt's event loop. Other exception types pass through. The connections copy it,
    // since it is a local of the constructor.
    const auto handler = [this](const QString &procedure, const std::function<void()> &body) {
        try {
            body();
        } catch (const KvError &error) {
            report(error, procedure, true);
        }
    };
    connect(cliente.soloModAnn, &CheckBox::Click, this,
            [this, handler] { handler(QStringLiteral("chkSoloClientiModAnn_Click"), [this] { attivaDate(cliente); }); });
    // Both options share one slot; the name of the one clicked only serves the error report.
    for (OptionButton *option : {cliente.diretta, cliente.indiretta})
        connect(option, &OptionButton::Click, this, [this, handler, option] {
            handler(option->objectName() + QStringLiteral("_Click"), [this] { attivaIdentificazione(cliente); });
        });
    connect(cliente.codice, &QXTextBox::LostFocus, this,
            [this, handler] { handler(QStringLiteral("QXCodice_LostFocus"), [this] { QXCodice_LostFocus(); }); });
    // The interval is checked when the focus leaves the first date, against what the second holds
    // at that moment.
    connect(cliente.daData, &QXTextBox::LostFocus, this, [this, handler] {
        handler(QStringLiteral("sbVerificaClientiModAnnullati"), [this] {
            ModuloMain::sbVerificaIntervalloDate(QStringLiteral("Clienti Modificati/Annullati"), cliente.daData->text(), cliente.aData->text());
        });
    });

    try {
        ErrorReporter::instance().Clear();
        LblHeaders->setText(QStringLiteral("Filtro di ricerca"));
        Utility::LayoutFormDataEntry(this);
        // The separators and their captions are found by object name, shSep6 with shCap6 up to
        // shSep8 with shCap8, so renaming them breaks this lookup.
        for (int i = 6; i <= 8; ++i)
            Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep%1").arg(i)),
                                                findChild<QLabel *>(QStringLiteral("shCap%1").arg(i)));
        // Created here, once the boxes exist. The code box's slot, the filter composition and the
        // cache methods all go through this manager.
        m_FormControlsManager = std::make_unique<FormControlsManager>();
        aggiungiLookUpPersona(*m_FormControlsManager, cliente, this, true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_load"), true);
    }
}

// Defaulted here, where FormControlsManager is a complete type, as destroying the object held by
// the smart pointer requires.
FiltroRicercaSogg_F::~FiltroRicercaSogg_F() = default;

// With show the error is displayed at once. Without it the error stays in the reporter, for the
// caller to find with hasErrors, as Applyfilter does after sbSviluppaFiltro.
void FiltroRicercaSogg_F::report(const KvError &error, const QString &procedure, bool show)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".FiltroRicercaSogg_f.") + procedure, ErrorEntry::Failure,
                                     !show, 0);
    if (show)
        ErrorReporter::instance().ShowErrors();
}

// Reading the filter also clears the error reporter, so errors still to be shown must be shown
// before this call. The setter, LoadToolbar and resizer do the same.
FilterBase *FiltroRicercaSogg_F::baseFilter()
{
    ErrorReporter::instance().Clear();
    return m_baseFilter;
}

void FiltroRicercaSogg_F::setBaseFilter(FilterBase *baseFilter)
{
    ErrorReporter::instance().Clear();
    m_baseFilter = baseFilter;
}

void FiltroRicercaSogg_F::LoadToolbar()
{
    ErrorReporter::instance().Clear();
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::FilterToolbar, false);
}

QObject *FiltroRicercaSogg_F::resizer()
{
    ErrorReporter::instance().Clear();
    return ActiveResize;
}

// Copies the name from the look-up's Denominazione column into the name box, replacing what was
// typed there. The search itself still goes by the code while the code box is filled.
void FiltroRicercaSogg_F::QXCodice_LostFocus()
{
    cliente.denominazione->setText(
        m_FormControlsManager->lookUp(QStringLiteral("CodiceCliente")).columns().item(QStringLiteral("Denominazione")).value().toString());
}

// Uses the text delimiter of the connected database's dialect and doubles it inside the value:
// with an apostrophe, O'Neil becomes 'O''Neil'.
QString FiltroRicercaSogg_F::literal(const QString &value) const
{
    const QString delimiter = CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
    QString doubled = value;
    doubled.replace(delimiter, delimiter + delimiter);
    return delimiter + doubled + delimiter;
}

// Adds one condition to colCondizioni, or none when the text is blank, so an empty field does not
// narrow the search. With an apostrophe as delimiter, " 00100 " on CLIENTI.CAP without like gives
// (CLIENTI.CAP = '00100'). With like, condizioneContiene gets the trimmed but unquoted value.
void FiltroRicercaSogg_F::testo(const QString &text, const QString &column, bool like)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return;
    colCondizioni << (like ? QLatin1Char('(') + condizioneContiene(column, value) + QLatin1Char(')')
                           : QStringLiteral("(") + column + QStringLiteral(" = ") + literal(value) + QLatin1Char(')'));
}

// Leaves the finished condition in strCondizione and does not throw a KvError on. An empty
// strCondizione means either that no field was filled or that composing failed, so the caller must
// ask the error reporter which before using it.
void FiltroRicercaSogg_F::sbSviluppaFiltro()
{
    colCondizioni.clear();
    strCondizione.clear();
    try {
        // Comes before any condition is built: a bad date throws here and the catch below abandons
        // the whole filter.
        Caselle::verificaDate(this);
        const CommonUtility &utility = CommonApplication::instance().utility();
        const Persona &p = cliente;
        // The code as typed, blanks included; without it the whole name must match.
        if (!p.codice->text().isEmpty())
            colCondizioni << QStringLiteral("(CLIENTI.idCodice = ") + literal(p.codice->text()) + QLatin1Char(')');
        else
            testo(Regarch::regolaNomi(p.denominazione->text()), QStringLiteral("CLIENTI.Denominazione"), false);
        testo(p.attivita->text(), QStringLiteral("CLIENTI.AttivitaLavorativa"), true);
        // The two dates count only while the box is ticked; dates left in the fields without the
        // tick are ignored.
        if (p.soloModAnn->checkState() == Qt::Checked) {
            const QString da = utility.DateToStorage(p.daData->text());
            const QString a = utility.DateToStorage(p.aData->text());
            // One date is enough to ask for a range. With both blank the tick alone adds no
            // condition.
            if (!da.trimmed().isEmpty() || !a.trimmed().isEmpty()) {
                const QString range = ModuloMain::fnCreaCondizioneCompresa(da, a, QStringLiteral("CLIENTI.DataRettifica"), true, false);
                if (!range.isEmpty())
                    colCondizioni << QLatin1Char('(') + range + QLatin1Char(')');
            }
        }
        testo(p.paese->text(), QStringLiteral("CLIENTI.PaeseEstero"), true);
        testo(p.comune->text(), QStringLiteral("CLIENTI.Comune"), true);
        testo(p.provincia->text(), QStringLiteral("CLIENTI.Provincia"), true);
        testo(p.indirizzo->text(), QStringLiteral("CLIENTI.Indirizzo"), true);
        // Postal code and tax code must match exactly, while the address fields above accept a
        // part of the text.
        testo(p.cap->text(), QStringLiteral("CLIENTI.CAP"), false);
        testo(p.codiceFiscale->text(), QStringLiteral("CLIENTI.CodiceFiscale"), false);
        // Dates are compared in the form DateToStorage gives them, not as typed, and must be
        // equal.
        testo(utility.DateToStorage(p.dataIdentificazione->text()), QStringLiteral("CLIENTI.DataIdentificazione"), false);
        testo(p.comuneNascita->text(), QStringLiteral("CLIENTI.ComuneNascita"), true);
        testo(utility.DateToStorage(p.dataNascita->text()), QStringLiteral("CLIENTI.DataNascita"), false);
        // At most one of the three options adds a condition; with none chosen the sex is not
        // filtered.
        if (p.uomini->value())
            colCondizioni << QStringLiteral("(CLIENTI.idSesso = ") + literal(QStringLiteral("1")) + QLatin1Char(')');
        else if (p.donne->value())
            colCondizioni << QStringLiteral("(CLIENTI.idSesso = ") + literal(QStringLiteral("2")) + QLatin1Char(')');
        else if (p.giuridiche->value())
            // The archive stores a legal person's sex as one blank: compared trimmed.
            colCondizioni << QStringLiteral("(Trim(CLIENTI.idSesso) = ") + literal(QString()) + QLatin1Char(')');
        // Direct identification is code A; indirect is any code that sorts after it, so B is found
        // and A is not.
        if (p.diretta->value())
            colCondizioni << QStringLiteral("(CLIENTI.idIdentificazione = ") + literal(QStringLiteral("A")) + QLatin1Char(')');
        else if (p.indiretta->value())
            colCondizioni << QStringLiteral("(CLIENTI.idIdentificazione > ") + literal(QStringLiteral("A")) + QLatin1Char(')');
        testo(p.rilasciatoDa->text(), QStringLiteral("CLIENTI.AutoritaRilascioDocumento"), true);
        testo(utility.DateToStorage(p.dataRilascio->text()), QStringLiteral("CLIENTI.DataDocumento"), false);
        testo(p.numeroDocumento->text(), QStringLiteral("CLIENTI.NumeroDocumento"), false);
        // Compares the code in the look-up's Codice column, not the description shown to the user.
        testo(m_FormControlsManager->lookUp(QStringLiteral("TipoDocumento")).columns().item(QStringLiteral("Codice")).value().toString(),
              QStringLiteral("CLIENTI.idDocumento"), false);
        // Postal code 00100 with men chosen gives (CLIENTI.CAP = '00100') AND (CLIENTI.idSesso =
        // '1'). The brackets around each condition keep an OR inside one of them from reaching its
        // neighbours.
        strCondizione = colCondizioni.join(QStringLiteral(" AND "));
        colCondizioni.clear();
    } catch (const KvError &error) {
        strCondizione.clear();
        // Recorded but not shown here, because Applyfilter shows it when it finds the reporter
        // holding errors.
        report(error, QStringLiteral("sbSviluppaFiltro"), false);
    }
}

// Must run after sbSviluppaFiltro, whose strCondizione it reads. The text starts at FROM, so the
// column list has to be put before it. The alias CLIENTI is the one the conditions use and has to
// change together with them.
QString FiltroRicercaSogg_F::fnComponeComandoFiltro()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        // The left join keeps persons that have no row in sgnSoggetti; their CLIENTIEXT columns
        // are then null.
        QString command = QStringLiteral("          FROM ") + manager.TableName(QStringLiteral("regarchSoggetti")) + QStringLiteral(" CLIENTI ")
                          + QStringLiteral(" LEFT JOIN ") + manager.TableName(QStringLiteral("sgnSoggetti")) + QStringLiteral(" CLIENTIEXT ")
                          + QStringLiteral(" ON CLIENTI.idSoggetto = CLIENTIEXT.idSoggettoRegarch ");
        // Without conditions there is no WHERE, and the command covers the whole table.
        if (!strCondizione.isEmpty())
            command += QStringLiteral(" WHERE ") + strCondizione;
        return command;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnComponeComandoFiltro"), false);
        return QString();
    }
}

void FiltroRicercaSogg_F::Applyfilter()
{
    try {
        // Clearing first keeps an earlier error from being taken for a failure of this filter in
        // the test below.
        ErrorReporter::instance().Clear();
        sbSviluppaFiltro();
        // A filter that could not be composed is shown and not applied.
        if (ErrorReporter::instance().hasErrors()) {
            ErrorReporter::instance().ShowErrors();
            return;
        }
        consegnaFiltro(m_baseFilter, fnComponeComandoFiltro());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_Applyfilter"), true);
    }
}

void FiltroRicercaSogg_F::Cancelfilter()
{
    try {
        ErrorReporter::instance().Clear();
        if (m_baseFilter)
            m_baseFilter->Cancel();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_Cancelfilter"), false);
    }
}

// The cache must not be null. Declaring, saving and restoring build the key list with the same
// arguments, so the names agree; a change to the list in one of the three methods must be made in
// the others.
void FiltroRicercaSogg_F::InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ErrorReporter::instance().Clear();
        dichiara(chiaviPersona(*m_FormControlsManager, cliente, true), *cache);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_InitCacheFilter"), false);
    }
}

// False tells the caller that a KvError stopped the saving; the error is recorded but not shown.
bool FiltroRicercaSogg_F::SaveCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ErrorReporter::instance().Clear();
        salva(chiaviPersona(*m_FormControlsManager, cliente, true), *cache);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_SaveCacheFilter"), false);
        return false;
    }
}

// Puts the cached values back into the fields only; the filter is not applied until Applyfilter is
// called.
void FiltroRicercaSogg_F::ResetCacheFilter(const std::shared_ptr<ParameterCollection> &cache)
{
    try {
        ripristina(chiaviPersona(*m_FormControlsManager, cliente, true), *cache);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormFiltrable_ResetCacheFilter"), false);
    }
}
