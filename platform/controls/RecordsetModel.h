#pragma once

#include "platform/controls/PagedRows.h"
#include "platform/data/Recordset.h"
#include "platform/errors/KvError.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>

// A table model over a recordset, or over the pages of a statement read by key as the
// view needs them, so that a list of a million rows opens at once.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Text shown for a value of a column (pictures, value lists); the raw text when unset.
    using DisplayText = std::function<QString(int column, const KvValue &value)>;

    explicit RecordsetModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setRecordset(std::shared_ptr<Recordset> recordset);
    const std::shared_ptr<Recordset> &recordset() const { return m_recordset; }
    // The rows of a statement by page; a null drops the rows.
    void setRows(std::shared_ptr<PagedRows> rows);
    const std::shared_ptr<PagedRows> &rows() const { return m_paged; }
    bool hasRows() const { return m_recordset || m_paged; }
    QStringList columnNames() const;
    static QStringList namesOf(Recordset &rows);
    void setHeaders(const QStringList &headers) { m_headers = headers; }
    void setDisplayText(DisplayText displayText) { m_displayText = std::move(displayText); }
    // Rows read per fetch.
    void setBatchSize(int rows) { m_batchSize = rows; }

    KvValue value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Shows up to rows further rows, reading them as needed.
    void fetchRows(int rows);
    // Reads every row (before scrolling to the end, counting or sorting).
    void fetchAll();
    // Makes the last rows known at once: a statement's last page is read from the end
    // whatever its count has reached; a recordset's rows are read to the end.
    void seekEnd();

protected:
    // Called inside the model reset of setRecordset, once the new recordset is in place.
    virtual void recordsetReset() {}

private:
    void showRows(int last);
    // Shows the rows the statement's rows know now.
    void syncRows();
    // A read that failed is reported and ends the fetching, so that the views stop asking.
    void readFailed(const KvError &error);

    std::shared_ptr<Recordset> m_recordset;
    std::shared_ptr<PagedRows> m_paged;
    QStringList m_headers;
    DisplayText m_displayText;
    int m_rows = 0;
    int m_tailShown = 0;   // rows shown last that were read from the end
    int m_batchSize = 256;
    bool m_failed = false;
};
