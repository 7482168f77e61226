#pragma once

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QVector>

// The grid's column headers with the filter row below them: one text box per
// column, kept under its section as columns are resized or scrolled.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);

    bool filterVisible() const { return m_visible; }
    void setFilterVisible(bool visible);
    QString filterText(int column) const;
    void setFilterText(int column, const QString &text);
    // One text per section.
    QStringList filterTexts() const;
    // Places the boxes under their sections again (after a scroll).
    void placeEditors();

    QSize sizeHint() const override;

signals:
    void filterChanged();

protected:
    void updateGeometries() override;

private:
    QLineEdit *editor(int column);
    int editorHeight() const;

    QVector<QLineEdit *> m_editors;
    bool m_visible = false;
    // The headers' own size and what it was measured from.
    mutable QSize m_measured;
    mutable QStringList m_captions;
    mutable QVector<bool> m_hidden;
    mutable QFont m_font;
    mutable const QStyle *m_style = nullptr;
};
