#pragma once

#include <QHeaderView>

// The grid's row selectors: a column of fixed width without text before the rows, whose
// size is that width and the rows' height rather than measured from the rows themselves
// (a view asks it again whenever rows come or go).
class RowSelectors : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowSelectors(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
