#include "platform/controls/FilterHeader.h"

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::placeEditors);
}

void FilterHeader::setFilterVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    updateGeometries();
    // The view lays itself out again for the new height.
    emit geometriesChanged();
}

QLineEdit *FilterHeader::editor(int column)
{
    while (m_editors.size() <= column) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("filter%1").arg(m_editors.size()));
        box->hide();
        connect(box, &QLineEdit::textChanged, this, &FilterHeader::filterChanged);
        m_editors.append(box);
    }
    return m_editors.at(column);
}

QString FilterHeader::filterText(int column) const
{
    return column >= 0 && column < m_editors.size() ? m_editors.at(column)->text() : QString();
}

void FilterHeader::setFilterText(int column, const QString &text)
{
    if (column >= 0)
        editor(column)->setText(text);
}

QStringList FilterHeader::filterTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(filterText(i));
    return texts;
}

int FilterHeader::editorHeight() const
{
    return m_editors.isEmpty() ? QLineEdit().sizeHint().height() : m_editors.first()->sizeHint().height();
}

QSize FilterHeader::sizeHint() const
{
    // A model reset (each requery of the grid) drops the header's own measure, which reads
    // every caption through the style: it is measured again only when what it measures changed.
    QStringList captions;
    QVector<bool> hidden;
    for (int i = 0; i < count(); ++i) {
        hidden << isSectionHidden(i);
        captions << (model() ? model()->headerData(i, orientation()).toString() : QString());
    }
    if (!m_measured.isValid() || captions != m_captions || hidden != m_hidden || font() != m_font || style() != m_style) {
        m_measured = QHeaderView::sizeHint();
        m_captions = captions;
        m_hidden = hidden;
        m_font = font();
        m_style = style();
    }
    QSize size = m_measured;
    if (m_visible)
        size.setHeight(size.height() + editorHeight());
    return size;
}

void FilterHeader::updateGeometries()
{
    setViewportMargins(0, 0, 0, m_visible ? editorHeight() : 0);
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::placeEditors()
{
    const int height = editorHeight();
    const int top = this->height() - height;
    for (int i = 0; i < std::max<qsizetype>(count(), m_editors.size()); ++i) {
        QLineEdit *box = editor(i);
        if (!m_visible || i >= count() || isSectionHidden(i)) {
            box->hide();
            continue;
        }
        box->setGeometry(sectionViewportPosition(i), top, sectionSize(i), height);
        box->show();
    }
}
