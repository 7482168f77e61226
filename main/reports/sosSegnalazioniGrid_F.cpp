#include "main/reports/sosSegnalazioniGrid_F.h"

#include "main/common/ModuleErrors.h"
#include "main/controls/FormTitle.h"
#include "main/controls/HoverControl.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/TransactionManager.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLabel>

namespace {

const QString kModule = QStringLiteral("sosSegnalazioniGrid_F");

// The columns of a table but its own identity, as the data layer reads them.
QStringList colonne(DatabaseConnection &connection, const QString &table)
{
    auto rs = connection.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(table));
    QStringList names;
    for (int i = 0; i < rs->fields().count(); ++i)
        if (rs->fields().item(i).name().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            names << rs->fields().item(i).name();
    rs->Close();
    return names;
}

// Copies the rows of the condition, some columns given new values; the targets are named,
// so that every value lands in the column of its name. Answers the identity the insert
// gave its last row, 0 when it copied none.
qint64 copia(DatabaseConnection &connection, const QString &table, const QString &condition, const QHash<QString, QString> &nuovi)
{
    const QStringList names = colonne(connection, table);
    QStringList values;
    for (const QString &name : names)
        values << nuovi.value(name.toLower(), name);
    auto rows = connection.OpenRecordset(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 RETURNING ID")
                                             .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')), condition));
    qint64 id = 0;
    for (; !rows->eof(); rows->MoveNext())
        id = rows->fields().item(0).value().toLongLong();
    rows->Close();
    return id;
}

} // namespace

sosSegnalazioniGrid_F::sosSegnalazioniGrid_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("sosSegnalazioniGrid_F"));
    BtnNuovo->setVisible(false);
    BtnModifica->setObjectName(QStringLiteral("Modifica_B"));
    BtnElimina->setObjectName(QStringLiteral("Elimina_B"));
    BtnElimina->setCaption(QStringLiteral("Elimina"));
    Twips::setGeometry(BtnModifica, QRectF(4785, 30, 1365, 735));
    Twips::setGeometry(BtnElimina, QRectF(7425, 30, 1365, 735));
    Sostituzione_B = makeBarButton(Bottoniera, "Sostituzione_B", QStringLiteral("Sostituzione"), 2310, QStyle::SP_FileDialogNewFolder);
    connect(Sostituzione_B, &HoverControl::Click, this, &sosSegnalazioniGrid_F::Sostituzione_B_Click);
}

void sosSegnalazioniGrid_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        frmGenericGrid::Init();
        BtnNuovo->setVisible(false);
        LblHeaders->setText(QStringLiteral("Gestione segnalazione"));
        setWindowTitle(LblHeaders->text());
    } catch (const KvError &error) {
        riporta(error, kModule + QStringLiteral(".IFormGridable_Init"), true);
    }
}

void sosSegnalazioniGrid_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        navigator->ShowToolbar(navigator->currentToolbar(), false);
        navigator->HideToolbarButton(QStringLiteral("TG:"), QStringLiteral("stampa"));
    } catch (const KvError &error) {
        riporta(error, kModule + QStringLiteral(".IRequestToolbar_LoadToolbar"), true);
    }
}

bool sosSegnalazioniGrid_F::nessunaRiga()
{
    if (!valoreCorrente(QStringLiteral("ID")).isNull())
        return false;
    Interaction::instance().msgBox(QStringLiteral("Non ci sono elementi selezionati."), Interaction::Exclamation,
                                   QStringLiteral("Attenzione!!"));
    return true;
}

void sosSegnalazioniGrid_F::Update()
{
    try {
        m_base->gridClass()->parametersClass()->item(QStringLiteral("id_sos")).setValue(valoreCorrente(QStringLiteral("ID")));
        m_base->ModifyRecord();
    } catch (const KvError &error) {
        riporta(error, kModule + QStringLiteral(".Update"), true);
    }
}

void sosSegnalazioniGrid_F::BtnModifica_Click()
{
    if (!nessunaRiga())
        Update();
}

void sosSegnalazioniGrid_F::BtnElimina_Click()
{
    try {
        if (nessunaRiga() || m_base->selectedCount() == 0)
            return;
        if (Interaction::instance().msgBox(QStringLiteral("Sei sicuro di voler eliminare il record?"),
                                           int(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2)
            != Interaction::Yes)
            return;
        m_base->gridClass()->parametersClass()->item(QStringLiteral("id_sos")).setValue(valoreCorrente(QStringLiteral("ID")).toLongLong());
        if (!m_base->DeleteRecord())
            ErrorReporter::instance().ShowErrors();
    } catch (const KvError &error) {
        riporta(error, kModule + QStringLiteral(".Elimina_B_Click"), true);
    }
}

qint64 sosSegnalazioniGrid_F::CreaSostitutiva(qint64 id)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    DatabaseConnection &connection = manager.regarchConnection();
    TransactionManager &transactions = manager.regarchTransactions();
    // The write lock is taken at the begin: two workstations cannot read the same highest number.
    transactions.BeginTrans();
    try {
        const QString segnalazioni = manager.TableName(QStringLiteral("sossegnalazione"), -1, 0);
        // Read again under the lock: another workstation may have deleted it while it was listed.
        auto fonte = BoundStatement::open(connection, QStringLiteral("select idsos_anno from %1 where id = ?").arg(segnalazioni), {KvValue(id)});
        if (fonte->eof())
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("La segnalazione selezionata non esiste più: è stata eliminata da un'altra postazione. "
                                         "Nessuna segnalazione sostitutiva è stata creata."));
        const QString anno = fonte->value(QStringLiteral("idsos_anno")).toString();
        fonte->Close();
        auto rs = BoundStatement::open(connection, QStringLiteral("select max(val(idsos_prog)) from %1 where idsos_anno = ?").arg(segnalazioni),
                                       {KvValue(anno)});
        const qint64 prog = manager.driver().sqlDialect().FieldValue(rs->fields().item(0)).toLongLong() + 1;
        rs->Close();
        const qint64 nuovo = copia(connection, segnalazioni, QStringLiteral("id=%1").arg(id),
                                   {{QStringLiteral("idsos_prog"), QString::number(prog)}, {QStringLiteral("tipo_sos"), QStringLiteral("'S'")}});
        for (const QString &table : sosSegnalazioni_C::TabelleFiglie())
            copia(connection, manager.TableName(table, -1, 0), QStringLiteral("id_sossegnalazione=%1").arg(id),
                  {{QStringLiteral("id_sossegnalazione"), QString::number(nuovo)}});
        transactions.CommitTrans();
        return prog;
    } catch (const KvError &) {
        transactions.RollbackTrans();
        throw;
    }
}

void sosSegnalazioniGrid_F::Sostituzione_B_Click()
{
    ErrorReporter::instance().Clear();
    try {
        if (nessunaRiga())
            return;
        const qint64 prog = CreaSostitutiva(valoreCorrente(QStringLiteral("ID")).toLongLong());
        m_base->Refresh();
        Interaction::instance().msgBox(
            QStringLiteral("E' stata creata la segnalazione n° :numero che sostituisce la segnalazione corrente.")
                .replace(QStringLiteral(":numero"), QString::number(prog)),
            Interaction::Information);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error, ModuleErrors::source(kModule, QStringLiteral("Sostituzione_B_Click")),
                                         ErrorEntry::LaunchFailure, false);
        ErrorReporter::instance().ShowErrors();
    }
}
