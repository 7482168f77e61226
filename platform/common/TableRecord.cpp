#include "platform/common/TableRecord.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/LookUp.h"
#include "platform/data/Field.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/common/ITextBox.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

TableRecord::NavigatorLink &navigatorLink()
{
    static TableRecord::NavigatorLink link;
    return link;
}

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

QString bracketed(const QString &name)
{
    return QStringLiteral("[%1]").arg(name);
}

} // namespace

KvError TableRecord::rigaEliminata() const
{
    const QString altrove = m_rigaScomparsa ? m_rigaScomparsa(m_originalKey) : QString();
    return KvError(ErrorNumbers::DatabaseFailure,
                   altrove.isEmpty() ? QStringLiteral("la riga non esiste più: è stata eliminata da un'altra postazione.") : altrove,
                   QStringLiteral("TableRecord.Save"));
}

QString TableRecord::caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    // The title of the form of a control: the window it is in, or the form of the
    // program's window that holds it.
    for (const DataField &field : m_fields) {
        const QWidget *form = field.control().widget();
        while (form && !form->isWindow() && !(form->parentWidget() && form->parentWidget()->inherits("QMdiSubWindow")))
            form = form->parentWidget();
        if (!form)
            continue;
        QString title = form->windowTitle().trimmed();
        if (title.isEmpty() && form->parentWidget())
            title = form->parentWidget()->windowTitle().trimmed();
        if (!title.isEmpty())
            return title;
    }
    return QStringLiteral("Tabella %1").arg(m_table);
}

void TableRecord::setNavigatorLink(NavigatorLink link)
{
    navigatorLink() = std::move(link);
}

TableRecord::TableRecord(QObject *parent) : QObject(parent)
{
}

TableRecord::~TableRecord() = default;

DatabaseConnection &TableRecord::connection() const
{
    return m_connection ? *m_connection : manager().mainConnection();
}

QString TableRecord::physicalTable() const
{
    if (m_table.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il record non ha una tabella."),
                      QStringLiteral("TableRecord"));
    return manager().TableName(m_sourceTable.isEmpty() ? m_table : m_sourceTable);
}

void TableRecord::setTableName(const QString &name)
{
    const QString cached = navigatorLink().cacheTable ? navigatorLink().cacheTable(name) : QString();
    m_tableName = name;
    m_table = cached.isEmpty() ? name : cached;
    m_sourceTable.clear();
    m_fields.Clear();
    m_keyName.clear();
    m_identityKey = false;
    m_state = State::New;
    m_lastSql.clear();

    const QString physical = physicalTable();
    const QString schema = physical.section(QLatin1Char('.'), 0, 0);
    const QString table = physical.section(QLatin1Char('.'), 1);
    const SqlDialect &dialect = manager().driver().sqlDialect();
    std::shared_ptr<Recordset> columns =
        connection().OpenRecordset(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, dialect.Quote(table)));
    QStringList keys;
    QString keyType;
    for (; !columns->eof(); columns->MoveNext())
        if (columns->value(QStringLiteral("pk")).toInt() > 0) {
            keys << columns->value(QStringLiteral("name")).toString();
            keyType = columns->value(QStringLiteral("type")).toString();
        }
    std::shared_ptr<Recordset> shape = connection().OpenRecordset(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(physical));
    for (int i = 0; i < shape->columnCount(); ++i) {
        const Field &column = shape->fields().item(i);
        DataField &field = m_fields.Add(column.name());
        field.setColumnType(column.type());
        if (column.type() == Field::VarChar)
            field.setColumnSize(column.definedSize());
        field.setTable(table);
    }
    if (keys.size() == 1) {
        m_keyName = keys.first();
        // An INTEGER primary key is the row id: the database numbers new rows.
        m_identityKey = keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        m_fields.item(m_keyName).setKey(true);
    }
    m_original.clear();
    for (const DataField &field : m_fields)
        m_original.insert(field.name().toLower(), stored(field, KvValue()));
}

bool TableRecord::isNumeric(const DataField &field) const
{
    switch (field.columnType()) {
    case Field::SmallInt: case Field::Integer: case Field::Double: case 6: case Field::Boolean: case Field::TinyInt:
        return true;
    default:
        return false;
    }
}

KvValue TableRecord::stored(const DataField &field, const KvValue &value) const
{
    if (!isNumeric(field)) {
        if (!value.hasValue())
            return KvValue(QString());
        if (value.variant().typeId() == QMetaType::QByteArray)
            return value;
        return KvValue(value.toString());
    }
    if (!value.hasValue())
        return KvValue(static_cast<qint64>(0));
    if (value.variant().typeId() == QMetaType::Bool)
        return KvValue(static_cast<qint64>(value.toBool() ? 1 : 0));
    if (value.isNumber())
        return value.variant().typeId() == QMetaType::Double ? value : KvValue(value.toLongLong());
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return KvValue(static_cast<qint64>(0));
    double number = 0;
    if (!LocaleNumber::read(text, &number))
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("Il campo %1 richiede un numero: %2").arg(field.name(), LocaleNumber::refusal(text)),
                      QStringLiteral("TableRecord"));
    return LocaleNumber::wholeOrReal(number);
}

KvValue TableRecord::controlValue(const DataField &field) const
{
    const BoundControl &control = field.control();
    switch (control.kind()) {
    case BoundControl::Kind::TextBox: {
        const QString text = control.textBox()->text();
        if (control.textBox()->format() == ITextBox::Date)
            return stored(field, KvValue(CommonApplication::instance().utility().DateToStorage(text)));
        return stored(field, KvValue(text));
    }
    case BoundControl::Kind::Button:
        return stored(field, KvValue(control.button()->isChecked()));
    case BoundControl::Kind::LookUp:
        return stored(field, control.lookUp()->value());
    case BoundControl::Kind::Widget:
        return stored(field, KvValue(control.text()));
    case BoundControl::Kind::None:
        break;
    }
    return stored(field, field.value());
}

void TableRecord::showValue(const DataField &field) const
{
    const BoundControl &control = field.control();
    const KvValue &value = field.value();
    switch (control.kind()) {
    case BoundControl::Kind::TextBox:
        if (control.textBox()->format() == ITextBox::Date)
            control.setText(CommonApplication::instance().utility().DateToDisplay(value.toString()));
        else
            control.setText(LocaleNumber::text(value));
        break;
    case BoundControl::Kind::Button:
        control.button()->setChecked(value.toBool());
        break;
    case BoundControl::Kind::LookUp:
        control.lookUp()->setValue(value);
        break;
    case BoundControl::Kind::Widget:
        control.setText(LocaleNumber::text(value));
        break;
    case BoundControl::Kind::None:
        break;
    }
}

void TableRecord::collect()
{
    for (DataField &field : m_fields)
        if (!field.control().isNull())
            field.setValue(controlValue(field));
}

KvValue TableRecord::currentKey() const
{
    const KvValue &own = m_fields.item(m_keyName).value();
    if (!own.isEmpty())
        return own;
    const DataFields *positioned = navigatorLink().formKeys ? navigatorLink().formKeys() : nullptr;
    const DataField *key = positioned ? positioned->find(m_keyName) : nullptr;
    return key ? key->value() : KvValue();
}

bool TableRecord::same(const KvValue &a, const KvValue &b)
{
    if (a.isNumber() && b.isNumber())
        return a.toDouble() == b.toDouble();
    return a.isNumber() == b.isNumber() && a.toString() == b.toString();
}

QString TableRecord::literal(const DataField &field, const KvValue &value) const
{
    const KvValue safe = stored(field, value);
    if (!safe.isNumber())
        return manager().driver().sqlDialect().Quote(safe.toString());
    if (safe.variant().typeId() == QMetaType::Double)
        return QString::number(safe.toDouble(), 'g', 17);
    return QString::number(safe.toLongLong());
}

bool TableRecord::report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(
        error.number(), 0, QStringLiteral("%1: %2").arg(caption(), error.description()),
        QStringLiteral("TableRecord.") + procedure, ErrorEntry::Failure, true, 0);
    return false;
}

void TableRecord::AddNew(bool)
{
    m_state = State::New;
    for (DataField &field : m_fields) {
        field.setValue(field.name() == m_keyName ? KvValue() : stored(field, KvValue()));
        m_original.insert(field.name().toLower(), stored(field, KvValue()));
        const BoundControl &control = field.control();
        if (control.lookUp())
            control.lookUp()->Clear();
        else if (control.button())
            control.button()->setChecked(false);
        else
            control.setText(QString());
    }
}

bool TableRecord::Read(bool)
{
    if (m_keyName.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("La tabella %1 non ha una chiave primaria di una colonna.").arg(m_table),
                      QStringLiteral("TableRecord.Read"));
    DataField &keyField = m_fields.item(m_keyName);
    const KvValue key = currentKey();
    if (!key.hasValue()) {
        m_state = State::Missing;
        return false;
    }
    std::shared_ptr<Recordset> rows = BoundStatement::open(
        connection(), QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(physicalTable(), bracketed(m_keyName)),
        {stored(keyField, key)});
    if (rows->eof()) {
        m_state = State::Missing;
        return false;
    }
    for (DataField &field : m_fields) {
        if (!rows->fields().contains(field.name()))
            continue;
        const KvValue value = rows->value(field.name());
        field.setValue(value);
        m_original.insert(field.name().toLower(), stored(field, value));
    }
    m_originalKey = stored(keyField, keyField.value());
    m_state = State::Existing;
    for (const DataField &field : m_fields)
        showValue(field);
    emit AssignValueToControl();
    return true;
}

bool TableRecord::Save()
{
    m_lastSql.clear();
    m_beforeSave = {m_state, m_original, m_originalKey, m_writeAll};
    try {
        if (m_state == State::Missing)
            throw rigaEliminata();
        collect();
        // What the operator gave a box is never stored cut, nor longer than its column.
        for (const DataField &field : m_fields)
            if (field.control().kind() == BoundControl::Kind::TextBox && field.columnSize() > 0
                && field.value().toString().size() > field.columnSize())
                throw KvError(ErrorNumbers::UserMessage,
                              QStringLiteral("il campo %1 ammette al massimo %2 caratteri, il testo indicato ne ha %3.")
                                  .arg(field.name())
                                  .arg(field.columnSize())
                                  .arg(field.value().toString().size()),
                              QStringLiteral("TableRecord.Save"));
        const QString table = physicalTable();
        if (m_state == State::New) {
            QStringList columns, marks;
            QList<KvValue> values;
            for (const DataField &field : m_fields) {
                if (m_identityKey && field.name() == m_keyName)
                    continue;
                columns << bracketed(field.name());
                marks << QStringLiteral("?");
                values << stored(field, field.value());
            }
            m_lastSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            BoundStatement::execute(connection(), m_lastSql, values);
            if (m_identityKey)
                m_fields.item(m_keyName).setValue(KvValue(connection().adoConnection().lastInsertId()));
        } else {
            QStringList assignments;
            QList<KvValue> values;
            for (const DataField &field : m_fields) {
                const KvValue value = stored(field, field.value());
                if (m_writeAll ? field.name() == m_keyName : same(value, m_original.value(field.name().toLower())))
                    continue;
                assignments << bracketed(field.name()) + QStringLiteral(" = ?");
                values << value;
            }
            // Nothing to write still needs the row: whatever the caller writes beside it
            // (its detail rows) must not outlive a row deleted elsewhere.
            if (assignments.isEmpty()) {
                if (!Exists())
                    throw rigaEliminata();
                return true;
            }
            values << m_originalKey;
            m_lastSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(table, assignments.join(QStringLiteral(", ")), bracketed(m_keyName));
            if (BoundStatement::execute(connection(), m_lastSql, values) == 0)
                throw rigaEliminata();
        }
        for (const DataField &field : m_fields)
            m_original.insert(field.name().toLower(), stored(field, field.value()));
        if (!m_keyName.isEmpty())
            m_originalKey = m_original.value(m_keyName.toLower());
        m_state = State::Existing;
        m_writeAll = false;
        return true;
    } catch (const KvError &error) {
        return report(error, QStringLiteral("Save"));
    }
}

void TableRecord::SaveAsUpdateOf(const KvValue &key)
{
    m_state = State::Existing;
    m_originalKey = key;
    m_writeAll = true;
    if (!m_keyName.isEmpty())
        m_fields.item(m_keyName).setValue(key);
}

void TableRecord::UndoSave()
{
    m_state = m_beforeSave.state;
    m_original = m_beforeSave.original;
    m_originalKey = m_beforeSave.originalKey;
    m_writeAll = m_beforeSave.writeAll;
    if (m_state == State::New && m_identityKey)
        m_fields.item(m_keyName).setValue(KvValue());
}

bool TableRecord::Exists()
{
    if (m_state == State::Missing)
        return false;
    if (m_state == State::New || m_keyName.isEmpty())
        return true;
    return !BoundStatement::open(connection(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(physicalTable(), bracketed(m_keyName)),
                                 {m_originalKey})
                ->eof();
}

bool TableRecord::Delete()
{
    try {
        if (m_state != State::Existing || m_keyName.isEmpty())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("nessuna riga letta da eliminare."),
                          QStringLiteral("TableRecord.Delete"));
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(physicalTable(), bracketed(m_keyName));
        if (BoundStatement::execute(connection(), sql, {m_originalKey}) == 0)
            throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("la riga da eliminare non esiste più."),
                          QStringLiteral("TableRecord.Delete"));
        m_state = State::New;
        return true;
    } catch (const KvError &error) {
        return report(error, QStringLiteral("Delete"));
    }
}

QString TableRecord::selectText()
{
    if (m_keyName.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("La tabella %1 non ha una chiave primaria di una colonna.").arg(m_table),
                      QStringLiteral("TableRecord.SelectText"));
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
        .arg(physicalTable(), bracketed(m_keyName), literal(m_fields.item(m_keyName), currentKey()));
}

QString TableRecord::insertStatement()
{
    collect();
    QStringList columns, values;
    for (const DataField &field : m_fields) {
        if (m_identityKey && field.name() == m_keyName)
            continue;
        columns << bracketed(field.name());
        values << literal(field, field.value());
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(physicalTable(), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

bool TableRecord::changed()
{
    for (const DataField &field : m_fields)
        if (!field.control().isNull() && !same(controlValue(field), m_original.value(field.name().toLower())))
            return true;
    return false;
}

QStringList TableRecord::changedColumns()
{
    collect();
    QStringList names;
    for (const DataField &field : m_fields)
        if (m_state == State::New || !same(stored(field, field.value()), m_original.value(field.name().toLower())))
            names << field.name();
    return names;
}

void TableRecord::ShowValues()
{
    for (const DataField &field : m_fields)
        showValue(field);
}

void TableRecord::Close()
{
    for (DataField &field : m_fields)
        field.setControl(BoundControl());
}
