#include "platform/controls/ListView.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

constexpr int KeyRole = Qt::UserRole + 1;

} // namespace

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_checkBoxes && column == 0)
            emit ItemCheck(indexOfTopLevelItem(item));
    });
}

QTreeWidgetItem *ListView::find(const QString &key) const
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->data(0, KeyRole).toString() == key)
            return topLevelItem(row);
    return nullptr;
}

void ListView::Add(const QString &key, const QString &text)
{
    if (find(key))
        throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("Chiave già associata a un elemento dell'insieme."),
                      QStringLiteral("ListView"));
    auto *item = new QTreeWidgetItem(this, QStringList{text});
    item->setData(0, KeyRole, key);
    if (m_checkBoxes) {
        const QSignalBlocker quiet(this);
        item->setCheckState(0, Qt::Unchecked);
    }
}

bool ListView::checked(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    return item && m_checkBoxes && item->checkState(0) == Qt::Checked;
}

void ListView::setChecked(int row, bool checked)
{
    if (QTreeWidgetItem *item = topLevelItem(row); item && m_checkBoxes)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ListView::Remove(const QString &key)
{
    QTreeWidgetItem *item = find(key);
    if (!item)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Elemento non trovato."), QStringLiteral("ListView"));
    delete item;
}

bool ListView::contains(const QString &key) const
{
    return find(key) != nullptr;
}

QString ListView::key(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString ListView::text(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(0) : QString();
}

QString ListView::selectedKey() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, KeyRole).toString();
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit Click();
}
