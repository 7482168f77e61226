#pragma once

#include "platform/common/DataFields.h"
#include "platform/data/KvValue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class ITextBox;
class KvError;
class QWidget;

// A text box tied to the rows of a table or a SELECT. The text typed or pasted into the
// box is matched to a row when the box loses the focus, before the box's own handlers
// (and so the form's) run; F3 or F4 in the box, or a click on its label, opens the list.
class LookUp : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("TypeName", "NavLookUp")
public:
    explicit LookUp(QObject *parent = nullptr);
    ~LookUp() override;

    // aka ControlToLookup.
    ITextBox *textBox() const;
    void setTextBox(ITextBox *box);
    QWidget *label() const { return m_label; }
    void setLabel(QWidget *label);
    // The column written into the box.
    const QString &displayField() const { return m_displayField; }
    void setDisplayField(const QString &field) { m_displayField = field; }
    // Table or view listed, used as given.
    const QString &tableName() const { return m_tableName; }
    void setTableName(const QString &table) { m_tableName = table; }
    // A SELECT listed instead of the table.
    const QString &sqlText() const { return m_sqlText; }
    void setSqlText(const QString &sql) { m_sqlText = sql; }
    // An SQL condition on the rows.
    const QString &filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // True: a text that matches no row stays valid.
    bool freeText() const { return m_freeText; }
    void setFreeText(bool freeText) { m_freeText = freeText; }
    // 1 refusal, 2 warning, 0 not required.
    int requiredType() const { return m_requiredType; }
    void setRequiredType(int type) { m_requiredType = type; }
    const QString &requiredMessage() const { return m_requiredMessage; }
    void setRequiredMessage(const QString &message) { m_requiredMessage = message; }
    // 0: the value is the row's key; 1: the value is the text shown.
    int valueMode() const { return m_valueMode; }
    void setValueMode(int mode) { m_valueMode = mode; }
    // The list columns; each one's value is the current row's, Empty with no row.
    DataFields &columns() { return m_columns; }

    // The current row's key (the shown text in value mode 1 or without a key column);
    // Empty with no row.
    KvValue value() const;
    // Takes the row whose key equals the value (as texts, without regard to case), shows
    // it and raises Validated; no such row or an Empty value leaves no row and an empty box.
    void setValue(const KvValue &value);
    // Takes the row whose columns equal the values set in the columns; box and events untouched.
    bool Find();
    // No current row, empty box.
    void Clear();
    // Matches the box's text again; with show set the failure mark follows the answer.
    bool Revalidate(bool show = true);
    bool isValid() const { return m_valid; }
    bool failed() const { return m_failed; }
    void setFailed(bool failed) { m_failed = failed; }
    bool hasRow() const { return m_hasRow; }
    // The box holds a text that matches no row, and only rows are taken.
    bool unmatched() const;
    // What the operator is told of such a text, in the words of the box's label.
    QString unmatchedMessage() const;
    // Opens the list window.
    void Zoom();

    // The builders' four switches, kept without effect.
    bool option1() const { return m_options[0]; }
    void setOption1(bool on) { m_options[0] = on; }
    bool option2() const { return m_options[1]; }
    void setOption2(bool on) { m_options[1] = on; }
    bool option3() const { return m_options[2]; }
    void setOption3(bool on) { m_options[2] = on; }
    bool option4() const { return m_options[3]; }
    void setOption4(bool on) { m_options[3] = on; }

signals:
    // The box's text resolved to a row (leaving the box, a pick, a value set).
    void Validated();
    // Before the list opens; setting cancel keeps it closed.
    void BeforeRaiseZoom(bool &cancel);
    // After a pick, with the picked row current.
    void AfterRaiseZoom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString source() const;
    QString keyField() const;
    // The first row meeting the condition (with the look-up's filter); false when none.
    bool fetchRow(const QString &condition, const QList<KvValue> &values);
    void takeRow(const QHash<QString, KvValue> &row);
    void dropRow();
    QString rowText(const QString &field) const;
    // Matches the box's text to a row; answers whether one was found.
    bool resolveText();
    bool currentValidity() const;
    void reportAndShow(const KvError &error, const QString &procedure);
    void watch(QWidget *widget);

    ITextBox *m_box = nullptr;
    QPointer<QWidget> m_boxWidget;
    QPointer<QWidget> m_label;
    QString m_displayField, m_tableName, m_sqlText, m_filter, m_name, m_requiredMessage;
    bool m_freeText = false;
    int m_requiredType = 0;
    int m_valueMode = 0;
    DataFields m_columns;
    bool m_hasRow = false;
    QHash<QString, KvValue> m_row;   // lower-case column name -> value
    bool m_valid = true;
    bool m_failed = false;
    bool m_options[4] = {false, false, false, false};
};
