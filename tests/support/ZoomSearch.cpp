#include "tests/support/ZoomSearch.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/RecordsetModel.h"
#include "tests/support/UserInput.h"
#include "tests/support/WindowCheck.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>

ZoomSearch::ZoomSearch(const QString &text) : typed(text)
{
    ZoomWindow::setRunner([this](ZoomWindow &window) {
        ++shown;
        window.show();
        QCoreApplication::processEvents();
        faults << headingFaults(window);
        if (!typed.isEmpty())
            UserInput::type(window.searchBox(), typed);
        listed = rows(window);
        WindowCheck::savePicture(&window, QStringLiteral("zoom %1 %2").arg(shown).arg(window.caption().replace(QLatin1Char('/'), QLatin1Char('-'))));
        window.reject();
    });
}

ZoomSearch::~ZoomSearch()
{
    ZoomWindow::setRunner({});
}

QStringList ZoomSearch::rows(ZoomWindow &window)
{
    auto *model = static_cast<RecordsetModel *>(window.list()->model());
    model->fetchAll();
    const QHeaderView *header = window.list()->horizontalHeader();
    QStringList found;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int visual = 0; visual < header->count(); ++visual)
            if (!window.list()->isColumnHidden(header->logicalIndex(visual)))
                cells << model->index(row, header->logicalIndex(visual)).data().toString();
        found << cells.join(QLatin1Char('|'));
    }
    return found;
}

QStringList ZoomSearch::headingFaults(ZoomWindow &window)
{
    static const QRegularExpression identifier(QStringLiteral("[a-z][A-Z]|^id|_"));
    auto *model = static_cast<RecordsetModel *>(window.list()->model());
    const QHeaderView *header = window.list()->horizontalHeader();
    QStringList faults;
    int widths = 0, headings = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (window.list()->isColumnHidden(column))
            continue;
        const QString name = model->columnNames().at(column);
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        const QString where = window.caption() + QStringLiteral(": ") + name;
        if (heading == name && identifier.match(name).hasMatch())
            faults << where + QStringLiteral(" is headed by its name");
        // A heading may wrap at its words: each word fits, and the header is tall enough for its lines.
        const QFontMetrics metrics = header->fontMetrics();
        const int margin = std::max(0, header->sectionSizeHint(column) - metrics.horizontalAdvance(heading));
        int word = 0;
        for (const QString &part : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, metrics.horizontalAdvance(part));
        const int lines = metrics.boundingRect(QRect(0, 0, header->sectionSize(column) - margin, 1 << 20), Qt::TextWordWrap, heading).height();
        if (header->sectionSize(column) < word + margin || header->height() < lines)
            faults << where + QStringLiteral(" cuts its heading \"%1\"").arg(heading);
        // A value may wrap onto more lines of its row, never be cut.
        const QFontMetrics cells = window.list()->fontMetrics();
        for (int row = 0; row < std::min(model->rowCount(), 200); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString value = index.data().toString();
            const int padding = std::max(0, window.list()->sizeHintForIndex(index).width() - cells.horizontalAdvance(value));
            const int room = header->sectionSize(column) - padding;
            if (cells.horizontalAdvance(value) > room
                && cells.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, value).height() > window.list()->rowHeight(row)) {
                faults << where + QStringLiteral(" cuts its value \"%1\"").arg(value.left(30));
                break;
            }
        }
        widths += header->sectionSize(column);
        headings += header->sectionSizeHint(column);
    }
    const int room = window.list()->viewport()->width();
    if (headings <= room && widths > room + 1)
        faults << window.caption() + QStringLiteral(": the columns are wider than the list");
    return faults;
}
