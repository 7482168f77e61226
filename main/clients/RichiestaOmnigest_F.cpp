#include "main/clients/RichiestaOmnigest_F.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QPushButton>

RichiestaOmnigest_F::RichiestaOmnigest_F(QWidget *parent) : Richiesta_F(parent)
{
    setObjectName(QStringLiteral("RichiestaOmnigest_F"));
    setWindowTitle(QStringLiteral("Richiesta..."));
    // Larger than the date window it grows from.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Twips::setGeometry(this, QRectF(0, 0, 4800, 2475));
    setFixedSize(size());
    etichetta->hide();
    // The date of the registrations the consolidation writes.
    setDataRegistro(QStringLiteral("Data"));

    Data_L = new QLabel(QStringLiteral("Data"), this);
    Data_L->setObjectName(QStringLiteral("Data_L"));
    Twips::setGeometry(Data_L, QRectF(240, 150, 1215, 240));
    Twips::setGeometry(Data_T, QRectF(240, 405, 1215, 285));
    Data_T->setMaxLength(10);
    Data_T->setAlignment(2);

    Descrizione_L = new QLabel(QStringLiteral("Descrizione"), this);
    Descrizione_L->setObjectName(QStringLiteral("Descrizione_L"));
    Twips::setGeometry(Descrizione_L, QRectF(240, 810, 4320, 240));
    Descrizione_T = new QXTextBox(this);
    Descrizione_T->setObjectName(QStringLiteral("Descrizione_T"));
    Descrizione_T->setFormat(1);
    Descrizione_T->setMaxLength(50);
    // The description goes to the integrated software's receipts, a Windows-1252 file.
    Descrizione_T->setWindows1252(true);
    Twips::setGeometry(Descrizione_T, QRectF(240, 1065, 4320, 285));
    setTabOrder(Data_T, Descrizione_T);
    setTabOrder(Descrizione_T, OK_B);

    Twips::setGeometry(OK_B, QRectF(945, 1755, 1290, 420));
    Twips::setGeometry(Annulla_B, QRectF(2565, 1755, 1290, 420));
}

void RichiestaOmnigest_F::reject()
{
    Descrizione_T->setText(QString());
    Richiesta_F::reject();
}
