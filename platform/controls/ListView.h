#pragma once

#include <QString>
#include <QTreeWidget>

// A report list whose rows stand for records: each row has a key, unique within the list
// ("K" followed by the record's id, by convention). Adding a key already present fails
// with error 457 and leaves the list as it was.
class ListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // Appends a row; throws KvError 457 when the key is already present.
    void Add(const QString &key, const QString &text);
    // Removes the row of the key; throws KvError 5 when there is none.
    void Remove(const QString &key);
    bool contains(const QString &key) const;
    int count() const { return topLevelItemCount(); }
    QString key(int row) const;
    QString text(int row) const;
    // The key of the selected row; "" when none is selected.
    QString selectedKey() const;
    void Clear() { clear(); }

    // With check boxes every row added carries one, unticked; ItemCheck follows each
    // change of a tick, by the operator or by code.
    void setCheckBoxes(bool checkBoxes) { m_checkBoxes = checkBoxes; }
    bool checkBoxes() const { return m_checkBoxes; }
    bool checked(int row) const;
    void setChecked(int row, bool checked);

signals:
    // A click anywhere on the list, on a row or not.
    void Click();
    void ItemCheck(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTreeWidgetItem *find(const QString &key) const;

    bool m_checkBoxes = false;
};
