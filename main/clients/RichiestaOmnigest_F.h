#pragma once

#include "main/controls/Richiesta_F.h"

class QLabel;
class QXTextBox;

// "Richiesta...": the date and the description of a consolidation. It proposes the latest
// date the archive holds; the caller puts the description proposed and reads both boxes
// once the dialog has closed (an empty date: cancelled).
class RichiestaOmnigest_F : public Richiesta_F
{
    Q_OBJECT
public:
    explicit RichiestaOmnigest_F(QWidget *parent = nullptr);

    QLabel *Data_L;
    QLabel *Descrizione_L;
    QXTextBox *Descrizione_T;

protected:
    // Closed by its window it leaves no description either: the next one is proposed afresh.
    void reject() override;
};
