/*
 * Keeps a current row in step with the text of a box. Text enters through resolveText, a value
 * through setValue, and both search with fetchRow; a row picked in the list window goes straight
 * to takeRow. takeRow and dropRow change m_row, m_hasRow and the column values together, and
 * validity is then worked out from the row and the text. The event filter starts all this when the
 * box loses the focus, on F3 or F4, and on a click on the label. The display field and a table or
 * SELECT must be set first, or the search throws a KvError.
 */
#include "platform/common/LookUp.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/ZoomWindow.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/common/ITextBox.h"
#include "platform/controls/Interaction.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The operator's choice of completing typed text with the first row that begins with it.
bool autoComplete()
{
    const SettingsCollection *settings = CommonApplication::instance().environment().settings();
    const QString name = QStringLiteral("AutoComplete");
    // Counts as off when there are no settings or the item is missing.
    return settings && settings->contains(name) && settings->item(name).value().toBool();
}

} // namespace

LookUp::LookUp(QObject *parent) : QObject(parent)
{
}

LookUp::~LookUp() = default;

ITextBox *LookUp::textBox() const
{
    // m_box is a plain pointer that does not notice the widget's end, while the QPointer turns
    // null. Reach the box through this method, not through m_box.
    return m_boxWidget ? m_box : nullptr;
}

void LookUp::watch(QWidget *widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    // A box that hands its focus to an inner editor loses the focus there.
    if (widget->focusProxy())
        widget->focusProxy()->installEventFilter(this);
}

void LookUp::setTextBox(ITextBox *box)
{
    // The former box gives up the filter before the new one gets it. A null box is accepted and
    // leaves the look-up without one.
    if (m_boxWidget) {
        m_boxWidget->removeEventFilter(this);
        if (m_boxWidget->focusProxy())
            m_boxWidget->focusProxy()->removeEventFilter(this);
    }
    if (box && !box->widget())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La casella del look-up %1 non ha un controllo.").arg(m_name),
                      QStringLiteral("LookUp.TextBox"));
    m_box = box;
    m_boxWidget = box ? box->widget() : nullptr;
    watch(m_boxWidget);
}

void LookUp::setLabel(QWidget *label)
{
    if (m_label)
        m_label->removeEventFilter(this);
    m_label = label;
    if (m_label)
        m_label->installEventFilter(this);
}

QString LookUp::source() const
{
    // The SELECT wins over the table name. The brackets make it a subquery, which fetchRow then
    // names with its "AS lk".
    if (!m_sqlText.trimmed().isEmpty())
        return QStringLiteral("(%1)").arg(m_sqlText);
    if (m_tableName.trimmed().isEmpty())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il look-up %1 non ha né tabella né istruzione SQL.").arg(m_name),
                      QStringLiteral("LookUp"));
    return m_tableName;
}

QString LookUp::keyField() const
{
    // The first column marked as key counts; with none, the shown field serves as key.
    for (const DataField &column : m_columns)
        if (column.key())
            return column.name();
    return m_displayField;
}

QString LookUp::rowText(const QString &field) const
{
    // Rows are stored under lower-case names, so the field must be lowered before the search.
    return m_row.value(field.toLower()).toString();
}

bool LookUp::fetchRow(const QString &condition, const QList<KvValue> &values)
{
    QString sql = QStringLiteral("SELECT * FROM %1 AS lk WHERE ").arg(source());
    // The brackets keep an OR inside the filter from escaping the AND that follows: without them
    // "a = 1 OR b = 2" would let rows through that miss the condition.
    if (!m_filter.trimmed().isEmpty())
        sql += QStringLiteral("(%1) AND ").arg(m_filter);
    // No order is given, so which of several matching rows comes back is left to the database.
    sql += condition + QStringLiteral(" LIMIT 1");
    std::shared_ptr<Recordset> rows =
        BoundStatement::open(CommonApplication::instance().databaseManager().mainConnection(), sql, values);
    // Finding nothing leaves the current row as it was; the caller decides whether to drop it.
    if (rows->eof())
        return false;
    QHash<QString, KvValue> row;
    for (int i = 0; i < rows->columnCount(); ++i)
        row.insert(rows->fields().item(i).name().toLower(), rows->fields().item(i).value());
    takeRow(row);
    return true;
}

void LookUp::takeRow(const QHash<QString, KvValue> &row)
{
    m_row = row;
    m_hasRow = true;
    // The names in the row must already be lower case. A column the row lacks gets a default
    // KvValue, so no value of the previous row stays behind.
    for (DataField &column : m_columns)
        column.setValue(m_row.value(column.name().toLower()));
}

void LookUp::dropRow()
{
    m_row.clear();
    m_hasRow = false;
    for (DataField &column : m_columns)
        column.setValue(KvValue());
}

bool LookUp::resolveText()
{
    if (m_displayField.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il look-up %1 non ha il campo da mostrare.").arg(m_name),
                      QStringLiteral("LookUp"));
    const QString text = textBox() ? textBox()->text().trimmed() : QString();
    // An empty box, or no box at all, means no row, even if one was current.
    if (text.isEmpty()) {
        dropRow();
        return false;
    }
    // The row already current keeps its place among rows that show the same text.
    if (m_hasRow && rowText(m_displayField).trimmed().compare(text, Qt::CaseInsensitive) == 0)
        return true;
    const QString field = QStringLiteral("[%1]").arg(m_displayField);
    // The exact text goes before the prefix, so that a typed "Roma" finds its own row and not
    // "Roma Nord". The box keeps the operator's upper and lower case.
    if (fetchRow(field + QStringLiteral(" = ? COLLATE NOCASE"), {KvValue(text)}))
        return true;
    if (autoComplete() && fetchRow(field + QStringLiteral(" LIKE ? ESCAPE '\\'"), {KvValue(BoundStatement::likePrefix(text))})) {
        // Only a completion rewrites the box: "ro" becomes "Roma". The box exists here, since
        // without one the text would have been empty.
        textBox()->setText(rowText(m_displayField));
        return true;
    }
    // The row goes but the typed text stays, for unmatched to detect and unmatchedMessage to
    // quote.
    dropRow();
    return false;
}

bool LookUp::currentValidity() const
{
    // Relies on m_hasRow as the last search left it, so the text must be resolved first. A blank
    // box is valid unless the look-up is required, be it as refusal or as warning.
    const bool blank = !textBox() || textBox()->text().trimmed().isEmpty();
    if (blank)
        return m_requiredType <= 0;
    return m_hasRow || m_freeText;
}

bool LookUp::unmatched() const
{
    // Runs no search of its own: the answer is as fresh as the last resolveText.
    return !m_freeText && !m_hasRow && textBox() && !textBox()->text().trimmed().isEmpty();
}

QString LookUp::unmatchedMessage() const
{
    // The label is held as a plain QWidget, so its caption is read as a property; a label without
    // one gives an empty text and the name is used.
    QString caption = m_label ? m_label->property("text").toString() : QString();
    // "&Cliente (*):" becomes "Cliente :", and losing the colon and the space leaves "Cliente".
    caption.remove(QLatin1Char('&')).remove(QStringLiteral("(*)"));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption = caption.chopped(1).trimmed();
    if (caption.isEmpty())
        caption = m_name.trimmed();
    return QStringLiteral("Il valore «%1» di %2 non è tra i codici: premere F3 per sceglierlo.")
        .arg(textBox() ? textBox()->text().trimmed() : QString(), caption);
}

KvValue LookUp::value() const
{
    // Free text that matches no row may be valid, yet it has no value here.
    if (!m_hasRow)
        return KvValue();
    if (m_valueMode == 1)
        return KvValue(rowText(m_displayField));
    return m_row.value(keyField().toLower());
}

void LookUp::setValue(const KvValue &value)
{
    // Here the value is the shown text itself, so it is put in the box and resolved as if typed.
    // Without a box there is no text to resolve and no row is taken.
    if (m_valueMode == 1 || keyField().compare(m_displayField, Qt::CaseInsensitive) == 0) {
        if (textBox())
            textBox()->setText(value.toString());
        // Unmatched text stays in the box when free text is allowed; otherwise the box is emptied.
        if (resolveText())
            emit Validated();
        else if (!m_freeText)
            Clear();
        m_valid = currentValidity();
        return;
    }
    // A blank value is not searched for. The cast compares as text, so the number 12 finds a key
    // stored as "12". A miss empties the box, with free text allowed too.
    if (value.isBlank()
        || !fetchRow(QStringLiteral("CAST([%1] AS TEXT) = ? COLLATE NOCASE").arg(keyField()), {KvValue(value.toString().trimmed())})) {
        Clear();
        m_valid = currentValidity();
        return;
    }
    if (textBox())
        textBox()->setText(rowText(m_displayField));
    // Row, box and validity are settled before Validated is raised, since its handlers may read
    // them.
    m_valid = currentValidity();
    emit Validated();
}

bool LookUp::Find()
{
    QStringList conditions;
    QList<KvValue> values;
    // Blank columns put no condition on the search. On a match takeRow fills them, along with the
    // others, from the row found.
    for (const DataField &column : m_columns)
        if (!column.value().isBlank()) {
            conditions << QStringLiteral("[%1] = ?").arg(column.name());
            values << column.value();
        }
    // With nothing to search by, the current row stays.
    if (conditions.isEmpty())
        return false;
    if (fetchRow(conditions.join(QStringLiteral(" AND ")), values))
        return true;
    // Not dropRow, which would also wipe the column values the caller has just set for the search.
    m_row.clear();
    m_hasRow = false;
    return false;
}

void LookUp::Clear()
{
    dropRow();
    if (textBox())
        textBox()->setText(QString());
}

bool LookUp::Revalidate(bool show)
{
    // The row may change here without Validated being raised. A KvError passes to the caller
    // before m_valid or m_failed is touched.
    resolveText();
    m_valid = currentValidity();
    if (show)
        m_failed = !m_valid;
    return m_valid;
}

void LookUp::Zoom()
{
    bool cancel = false;
    // The answer comes back through the reference, so a slot must be connected directly to stop
    // the list.
    emit BeforeRaiseZoom(cancel);
    if (cancel)
        return;
    QWidget *owner = m_boxWidget ? m_boxWidget->window() : (m_label ? m_label->window() : nullptr);
    ZoomWindow window(owner);
    const QString caption = m_label ? m_label->property("text").toString() : QString();
    window.setCaption(caption.isEmpty() ? m_name : caption);
    window.setTableName(m_tableName);
    window.setSqlText(m_sqlText);
    window.setFilter(m_filter);
    for (const DataField &column : m_columns)
        window.AddColumn(column.name(), QString(), column.name(), KvValue(), ZoomWindow::Description, column.width(),
                         column.caption());
    window.Show();
    // Closing the list without a pick changes nothing: row, box and validity stay, and no further
    // signal is raised.
    if (!window.selected())
        return;
    // Taking the row itself, not just its text, matters when several rows show the same text:
    // resolveText later finds the picked row current and keeps it.
    takeRow(window.selectedRow());
    if (textBox())
        textBox()->setText(rowText(m_displayField));
    m_valid = currentValidity();
    emit Validated();
    emit AfterRaiseZoom();
}

void LookUp::reportAndShow(const KvError &error, const QString &procedure)
{
    // Shown at once, because an event has no caller that would report it later.
    ErrorReporter::instance().Report(error, QStringLiteral("LookUp.%1.%2").arg(m_name, procedure));
    ErrorReporter::instance().ShowErrors();
}

bool LookUp::eventFilter(QObject *watched, QEvent *event)
{
    const bool onBox = m_boxWidget && (watched == m_boxWidget || watched == m_boxWidget->focusProxy());
    // Qt does not support exceptions passing through its event handling, so a KvError is caught
    // here.
    try {
        if (onBox && event->type() == QEvent::FocusOut) {
            // The event is not consumed: it goes on to the box afterwards, whose own handlers then
            // find the row resolved.
            if (resolveText())
                emit Validated();
            m_valid = currentValidity();
            // Told at once, not at the save; a focus lost to another window or a menu, or to the
            // form's closing (the box is no longer visible), is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (unmatched() && m_boxWidget->isVisible() && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::PopupFocusReason)
                Interaction::instance().msgBox(unmatchedMessage(), Interaction::Exclamation);
        } else if (onBox && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F3 || key == Qt::Key_F4) {
                Zoom();
                // Consumes the key, so the box does not act on it as well.
                return true;
            }
        } else if (watched == m_label && event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Zoom();
            return true;
        }
    } catch (const KvError &error) {
        // Only the focus and zoom branches can throw, so the event type is enough to name the
        // procedure.
        reportAndShow(error, event->type() == QEvent::FocusOut ? QStringLiteral("LostFocus") : QStringLiteral("Zoom"));
    }
    return QObject::eventFilter(watched, event);
}
