#include "main/staff/Personale.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Twips.h"
#include "platform/errors/KvError.h"

#include <QLabel>

namespace Personale {

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(result, place);
    return result;
}

QXTextBox *textBox(QWidget *parent, const char *name, int format, int maxLength, const QRectF &place)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFormat(format);
    box->setMaxLength(maxLength);
    Twips::setGeometry(box, place);
    return box;
}

void eliminaInTransazione(std::initializer_list<const char *> tables, const QString &column, const KvValue &key)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    TransactionManager &transactions = manager.regarchTransactions();
    try {
        transactions.BeginTrans();
        for (const char *table : tables)
            BoundStatement::execute(manager.regarchConnection(),
                                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(manager.TableName(QString::fromLatin1(table), -1, 0), column),
                                    {key});
        transactions.CommitTrans();
    } catch (const KvError &) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        throw;
    }
}

} // namespace Personale
