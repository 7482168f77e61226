#include "main/reports/InserimentoSgnGrid_f.h"
#include "main/common/Progressivi.h"
#include "main/controls/HoverControl.h"
#include "main/controls/PannelloPrestazione.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/KeyedCollection.h"
#include "shared/system/Utility.h"

#include <QLabel>
#include <QSet>

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

QString tabella(const char *name)
{
    return manager().TableName(QString::fromLatin1(name));
}

} // namespace

InserimentoSgnGrid_f::InserimentoSgnGrid_f(QWidget *parent) : GrigliaSelezione_F(parent)
{
    setObjectName(QStringLiteral("InserimentoSgnGrid_f"));
}

QString InserimentoSgnGrid_f::tabellaPrestazioni() const
{
    return CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchPrestazioni"));
}

void InserimentoSgnGrid_f::Init()
{
    try {
        ErrorReporter::instance().Clear();
        // The class's flags choose the buttons: "Nuovo" alone.
        frmGenericGrid::Init();
        setWindowTitle(LblHeaders->text());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
    }
}

void InserimentoSgnGrid_f::Refresh()
{
    ErrorReporter::instance().Clear();
    m_base->Refresh();
}

void InserimentoSgnGrid_f::Requery(const QString &)
{
    // The grid is always read again with its own query.
    ErrorReporter::instance().Clear();
    m_base->Requery(m_base->gridClass()->sqlCommand());
}

void InserimentoSgnGrid_f::Reset()
{
    ErrorReporter::instance().Clear();
    m_base->Requery(m_base->gridClass()->sqlCommand());
}

void InserimentoSgnGrid_f::Timer1_Timer(int)
{
    // The row current now: a requery since the row change has made new bookmarks.
    const KvValue bookmark = gridGeneric->bookmark();
    const bool vuota = !bookmark.hasValue() || bookmark.toString().isEmpty();
    mostraSeFallito(
        Pannello()->RiempiPannelloDaRegarch(vuota ? -1 : valore(QStringLiteral("IDPrestazione"), bookmark.toInt()).toInt()));
}

qint64 InserimentoSgnGrid_f::leggiCollegata(qint64 idPrestazione)
{
    try {
        // Followed row by row; a row met twice ends the walk instead of looping.
        QSet<qint64> visti;
        qint64 corrente = idPrestazione;
        while (true) {
            if (visti.contains(corrente))
                throw KvError(ErrorNumbers::UserMessage,
                              QStringLiteral("La catena delle rettifiche della prestazione %1 non ha un inizio.").arg(idPrestazione));
            visti.insert(corrente);
            auto rows = BoundStatement::open(manager().regarchConnection(),
                                             QStringLiteral("SELECT idRettificato FROM %1 WHERE idPrestazione = ?")
                                                 .arg(tabella("regarchPrestazioni")),
                                             {corrente});
            if (rows->eof())
                throw KvError(ErrorNumbers::UserMessage,
                              QStringLiteral("La prestazione %1 non è presente nell'archivio.").arg(corrente));
            const qint64 rettificata = rows->value(QStringLiteral("idRettificato")).toLongLong();
            rows->Close();
            if (rettificata == 0)
                return corrente;
            corrente = rettificata;
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".InserimentoSgnGrid_f.leggiCollegata"),
                                         ErrorEntry::Failure, true, 0);
        return 0;
    }
}

bool InserimentoSgnGrid_f::fnVerificaSegnalazionePresente(std::shared_ptr<KeyedCollection> &ids, QString &numeri)
{
    auto collegate = std::make_shared<KeyedCollection>();
    QStringList segnaposti;
    QList<KvValue> valori;
    for (int i = 1; i <= ids->Count(); ++i) {
        const qint64 id = leggiCollegata(ids->Item(i).toLongLong());
        collegate->Add(KvValue(id));
        segnaposti << QStringLiteral("?");
        valori << KvValue(id);
    }
    ids = collegate;
    // An unreadable chain stops here with its message: its report would not be found.
    if (ErrorReporter::instance().errorCount() > 0)
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    if (valori.isEmpty())
        return false;
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT idSegnalazione FROM %1 WHERE idPrestazione IN (%2)")
                                         .arg(tabella("sgnPrestazioniSegnalate"), segnaposti.join(QStringLiteral(", "))),
                                     valori);
    bool trovata = false;
    for (; !rows->eof(); rows->MoveNext()) {
        if (!numeri.isEmpty())
            numeri += QLatin1Char(',');
        numeri += QString::number(ModuloMain::fnProgressivoSegnalazione(rows->value(QStringLiteral("idSegnalazione")).toInt()));
        trovata = true;
    }
    rows->Close();
    // A failed look-up of a number stops "Nuovo" with its message.
    if (ErrorReporter::instance().errorCount() > 0)
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    return trovata;
}

void InserimentoSgnGrid_f::sbClearSelectionGrid()
{
    AzzeraSelezione();
    gridGeneric->RefetchCol(0);
}

void InserimentoSgnGrid_f::BtnNuovo_Click()
{
    esegui(QStringLiteral("BtnNuovo_Click"), [this] {
        ErrorReporter::instance().Clear();
        if (m_base->selectedCount() == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record presente"));
        if (Selezione().isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Per proseguire è necessario selezionare una prestazione"));
        auto ids = std::make_shared<KeyedCollection>();
        for (qint64 id : Selezione())
            ids->Add(KvValue(id));
        QString numeri;
        if (fnVerificaSegnalazionePresente(ids, numeri)
            && Interaction::instance().msgBox(QStringLiteral("La prestazione è già stata segnalata con il numero ") + numeri
                                                  + QStringLiteral("\r\nSi desidera proseguire comunque?"),
                                              static_cast<int>(Interaction::YesNo) + Interaction::Exclamation
                                                  + Interaction::DefaultButton2)
                   != Interaction::Yes)
            return;
        auto parametri = m_base->gridClass()->parametersClass();
        parametri->item(QStringLiteral("cltID")).setObject(ids);
        parametri->item(QStringLiteral("StatoForm")).setValue(0);
        // The report form reads its parameters as for a row: its Read runs.
        m_base->ModifyRecord();
        sbClearSelectionGrid();
    });
}
