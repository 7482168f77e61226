#include "main/ministry/F24_F.h"
#include "main/controls/HoverControl.h"
#include "main/controls/Richiesta_F.h"
#include "main/controls/QXTextBox.h"
#include "main/ministry/F24_C.h"
#include "main/ministry/RichiestaF24_F.h"
#include "main/services/PrestazioniLavoro.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/components/CollegamentoF24.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPixmap>

F24_F::F24_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("F24_F"));
    BtnNuovo->setVisible(false);
    Legenda = new QGroupBox(QStringLiteral("Legenda"), Bottoniera);
    Legenda->setObjectName(QStringLiteral("Legenda"));
    Twips::setGeometry(Legenda, QRectF(240, 0, 10665, 690));
    Legenda->lower();
    const struct { double picture; const char *text; double label; const char *file; } voci[] = {
        {1080, "Incompleta", 1440, "incompleta.bmp"},
        {2985, "Pronta", 3345, "pronta.bmp"},
        {4560, "Consolidata", 4920, "consolidata.bmp"},
        {6480, "Modificata", 6840, "diversa.bmp"},
        {8280, "Eliminata", 8640, "eliminata.bmp"}};
    for (const auto &voce : voci) {
        auto *picture = new QLabel(Legenda);
        picture->setObjectName(QString::fromLatin1(voce.file));
        picture->setScaledContents(true);
        m_figure << picture;
        Twips::setGeometry(picture, QRectF(voce.picture, 285, 240, 240));
        auto *label = new QLabel(QString::fromLatin1(voce.text), Legenda);
        Twips::setGeometry(label, QRectF(voce.label, 315, 1500, 240));
    }
}

F24_F::~F24_F() = default;

void F24_F::Init()
{
    try {
        frmGenericGrid::Init();
        BtnNuovo->setVisible(false);
        // The period shown holds for every statement of the grid, a reset of its filter too.
        m_base->setStatementConditions([this](const QString &sql) { return periodo(sql); });
        // The pictures live in the HTML folder, known once the program has read its settings.
        for (QLabel *picture : m_figure)
            picture->setPixmap(QPixmap(PrestazioniLavoro::Immagine(picture->objectName().toLatin1().constData())));
        setWindowTitle(LblHeaders->text());
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".F24_F.IFormGridable_Init"), ErrorEntry::Failure,
                                         true, 0);
    }
}

void F24_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        const QString toolbar = navigator->currentToolbar();
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("Visualizza"), QStringLiteral("imp_omnigest"), QStringLiteral("Visualizza"), 1);
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("Consolida"), QStringLiteral("consolida"), QStringLiteral("Consolida"), 1);
        navigator->ShowToolbar(toolbar, false);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".F24_F.IRequestToolbar_LoadToolbar"),
                                         ErrorEntry::Failure, true, 0);
    }
}

CollegamentoF24 &F24_F::collegamento()
{
    if (!m_collegamento)
        m_collegamento = CollegamentoF24::create();
    return *m_collegamento;
}

KvValue F24_F::cellaCorrente(const QString &fieldName) const
{
    const int column = m_base->ColumnIndex(fieldName);
    const KvValue bookmark = gridGeneric->bookmark();
    if (column < 0 || !bookmark.hasValue())
        return KvValue::null();
    return gridGeneric->column(column).cellValue(bookmark.toInt());
}

bool F24_F::Visualizza()
{
    RichiestaF24_F richiesta(this);
    richiesta.exec();
    bool annoValido = false, meseValido = false;
    const int anno = richiesta.Anno_T->text().trimmed().toInt(&annoValido);
    const int mese = richiesta.Mese_T->text().trimmed().toInt(&meseValido);
    if (!annoValido || !meseValido || anno < 0 || anno > 32767)
        throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Il periodo immesso non è valido!"));
    // A cancelled request keeps the period shown so far.
    if (anno == 0 || mese == 0)
        throw KvError(ErrorNumbers::Abandoned, QString());
    m_anno = anno;
    m_mese = mese;
    Interaction::instance().setMousePointer(Interaction::Hourglass);
    collegamento().ImportaMese(m_mese, m_anno);
    return true;
}

bool F24_F::Consolida()
{
    if (m_base->recordCount() == 0)
        return false;
    const KvValue stato = cellaCorrente(QStringLiteral("Stato"));
    if (stato.hasValue() && stato.toLongLong() == 4)
        throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Delega F24 già consolidata!"));
    if (stato.hasValue() && stato.toLongLong() == 3)
        throw KvError(ErrorNumbers::GenericMessage,
                      QStringLiteral("Occorre consolidare l'anagrafica prima di procedere per consolidare la delega F24!"));
    if (!Utility::VerificaPIN())
        return false;
    Richiesta_F richiesta(this);
    richiesta.setScopo(Richiesta_F::Scopo::ConsolidamentoF24);
    richiesta.exec();
    const QString data = richiesta.Data_T->text();
    if (data.isEmpty())
        throw KvError(ErrorNumbers::Abandoned, QString());
    Interaction::instance().setMousePointer(Interaction::Hourglass);
    collegamento().ConsolidaDelega(data, cellaCorrente(QStringLiteral("idF24")).toInt());
    return true;
}

void F24_F::requery()
{
    m_base->Requery(QString());
}

QString F24_F::periodo(const QString &sql) const
{
    QString shown = sql;
    shown.replace(QStringLiteral("Anno=0"), QStringLiteral("Anno=") + QString::number(m_anno));
    shown.replace(QStringLiteral("Mese=0"), QStringLiteral("Mese=") + QString::number(m_mese));
    return shown;
}

void F24_F::sbAvvisaMeseVuoto()
{
    if (m_base->recordCount() > 0)
        return;
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const auto count = [&](const QString &sql, const QList<KvValue> &values) {
        auto rows = BoundStatement::open(manager.mainConnection(), QStringLiteral("SELECT count(*) AS n FROM (%1)").arg(sql), values);
        const qint64 n = rows->eof() ? 0 : rows->value(QStringLiteral("n")).toLongLong();
        rows->Close();
        return n;
    };
    const QString month = QStringLiteral("%1/%2").arg(m_mese, 2, 10, QLatin1Char('0')).arg(m_anno);
    // The operator's filter may be what hides them.
    const qint64 listed = count(periodo(F24_C().sqlCommand()), {});
    if (listed > 0) {
        Interaction::instance().msgBox(
            QStringLiteral("Le deleghe F24 da registrare del mese %1 (%2) sono nascoste dal filtro impostato.").arg(month).arg(listed),
            Interaction::Information);
        return;
    }
    const qint64 stored = count(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND Mese = ?").arg(manager.TableName(QStringLiteral("F24"), -1, 0)),
                                {m_anno, m_mese});
    const QString why = QStringLiteral(": l'elenco mostra le deleghe di almeno %1 euro e, per ciascun codice fiscale, quelle "
                                       "minori che insieme raggiungono tale importo o che il gestionale ha modificato o eliminato.")
                            .arg(QLocale().toString(F24_C::Soglia));
    Interaction::instance().msgBox(
        stored == 0   ? QStringLiteral("Per il mese %1 non è stata importata alcuna delega F24.").arg(month)
        : stored == 1 ? QStringLiteral("Per il mese %1 è stata importata una delega F24, ma non è da registrare").arg(month) + why
                      : QStringLiteral("Per il mese %1 sono state importate %2 deleghe F24, ma nessuna è da registrare").arg(month).arg(stored)
                            + why,
        Interaction::Information);
}

void F24_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    Interaction &ui = Interaction::instance();
    try {
        const bool visualizza = keyButtonToolbar == QLatin1String("Visualizza");
        if (visualizza)
            Visualizza();
        else if (keyButtonToolbar == QLatin1String("Consolida") && !Consolida())
            return;
        requery();
        ui.setMousePointer(Interaction::DefaultPointer);
        if (visualizza)
            sbAvvisaMeseVuoto();
    } catch (const KvError &error) {
        ui.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".F24_F.IPressToolbarButton_PressButton"),
                                         ErrorEntry::Failure, true, 0);
    }
}
