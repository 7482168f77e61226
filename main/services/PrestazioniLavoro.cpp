#include "main/services/PrestazioniLavoro.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

#include <QDir>

namespace PrestazioniLavoro {

bool ConfermaEliminazione()
{
    return Interaction::instance().msgBox(QStringLiteral("Sei sicuro di voler eliminare il record?"),
                                          static_cast<int>(Interaction::YesNo) | Interaction::Exclamation
                                              | Interaction::DefaultButton2)
           == Interaction::Yes;
}

qint32 Chiave(const DataFields &fields)
{
    const KvValue id = fields.item(QStringLiteral("idPrestazione")).value();
    if (!id.hasValue())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    return static_cast<qint32>(id.toLongLong());
}

void Elimina(qint32 idPrestazione)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    DatabaseConnection &connection = manager.mainConnection();
    const QString prestazioni = manager.TableName(QStringLiteral("Prestazioni"));
    const QString dettaglio = manager.TableName(QStringLiteral("DettaglioPrestazioni"));
    const QString titoli = manager.TableName(QStringLiteral("TitoloRappresentanza"));
    manager.mainTransactions().BeginTrans();
    try {
        // Gone meanwhile: another workstation consolidated it into the archive, or deleted it.
        if (BoundStatement::execute(connection, QStringLiteral("DELETE FROM %1 WHERE idPrestazione = ?").arg(prestazioni), {idPrestazione}) == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La prestazione non è più nel registro di lavoro: un'altra postazione "
                                                                    "l'ha consolidata o eliminata."));
        BoundStatement::execute(connection,
                                QStringLiteral("DELETE FROM %1 WHERE IDTitoloRappresentanza IN "
                                               "(SELECT IDTitoloRappresentanza FROM %2 WHERE idPrestazione = ?)")
                                    .arg(titoli, dettaglio),
                                {idPrestazione});
        BoundStatement::execute(connection, QStringLiteral("DELETE FROM %1 WHERE idPrestazione = ?").arg(dettaglio), {idPrestazione});
        manager.mainTransactions().CommitTrans();
    } catch (const KvError &) {
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        throw;
    }
}

void Aggiorna(const QString &assignments, const QList<KvValue> &values, const QList<qint64> &ids)
{
    // Well below the limit of bound values of a statement.
    constexpr int blocco = 500;
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString prestazioni = manager.TableName(QStringLiteral("PRESTAZIONI"));
    for (qsizetype from = 0; from < ids.size(); from += blocco) {
        const QList<qint64> block = ids.mid(from, blocco);
        QList<KvValue> bound = values;
        for (qint64 id : block)
            bound << KvValue(id);
        const QStringList marks(block.size(), QStringLiteral("?"));
        BoundStatement::execute(manager.mainConnection(),
                                QStringLiteral("UPDATE %1 SET %2 WHERE IDPrestazione IN (%3)")
                                    .arg(prestazioni, assignments, marks.join(QLatin1Char(','))),
                                bound);
    }
}

Clessidra::Clessidra() : m_prima(Interaction::instance().mousePointer())
{
    Interaction::instance().setMousePointer(Interaction::Hourglass);
}

Clessidra::~Clessidra()
{
    Interaction::instance().setMousePointer(m_prima);
}

QString Immagine(const char *file)
{
    return CommonApplication::instance().environment().htmlFolder() + QStringLiteral("img") + QDir::separator()
           + QString::fromLatin1(file);
}

void AggiungiCampi(DataFields &fields, std::initializer_list<Campo> campi)
{
    for (const Campo &campo : campi) {
        DataField &field = fields.Add(QString::fromLatin1(campo.name));
        if (campo.caption)
            field.setCaption(QString::fromUtf8(campo.caption));
        field.setWidth(campo.width);
        if (campo.type)
            field.setType(campo.type);
        if (campo.alignment)
            field.setAlignment(campo.alignment);
    }
}

QString RegistrazioniInVigore(const QString &table, const QString &select, const QStringList &gruppo)
{
    const QString d = CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
    const QString inVigore = QStringLiteral(".idStato IN (") + d + QLatin1Char('0') + d + QStringLiteral(", ") + d + QLatin1Char('1') + d
                             + QStringLiteral(", ") + d + QLatin1Char('4') + d + QLatin1Char(')');
    // IS: rows whose columns are both empty group together, as GROUP BY puts them. The later
    // rows of the same number are found by the number's index; the other columns ("+": no
    // index of theirs) are only compared.
    QStringList uguali;
    for (const QString &colonna : gruppo)
        uguali << QStringLiteral("+s.%1 IS r.%1").arg(colonna);
    return QStringLiteral("SELECT %1 FROM %2 AS r WHERE r%3 AND NOT EXISTS (SELECT 1 FROM %2 AS s WHERE s.IDProgressivo IS r.IDProgressivo"
                          " AND s.IDPrestazione > r.IDPrestazione AND s%3 AND %4)")
        .arg(select, table, inVigore, uguali.join(QStringLiteral(" AND ")));
}

QString RegistrazioniDaScegliere(const QString &table)
{
    // The group's last row orders as the greatest id of the group would.
    return RegistrazioniInVigore(table,
                                 QStringLiteral("r.IDPrestazione AS IDPrestazione, r.Data AS Data, r.Descrizione AS Descrizione, "
                                                "r.importo AS importo, r.IDProgressivo AS IDProgressivo, r.IDProgressivo AS Numero"),
                                 {QStringLiteral("Data"), QStringLiteral("Descrizione"), QStringLiteral("importo"), QStringLiteral("Multipla")})
           + QStringLiteral(" ORDER BY IDPrestazione");
}

void LeggiPerPagina(const std::shared_ptr<ParameterCollection> &extended, const QString &keyField)
{
    if (!extended)
        return;
    if (!extended->contains(QStringLiteral("KeyField")))
        extended->Add(QStringLiteral("KeyField"));
    extended->item(QStringLiteral("KeyField")).setValue(keyField);
}

} // namespace PrestazioniLavoro
