#pragma once

#include <QDialog>
#include <QString>

class ListView;
class QLabel;
class QPushButton;

// "Selezione incaricati": the attendees of one training plan, all ticked at first; the
// ticked ones get a declaration. Its values are read after it closes.
class FiltroIncaricati_F : public QDialog
{
    Q_OBJECT
public:
    explicit FiltroIncaricati_F(QWidget *parent = nullptr);

    // Set by the caller before the dialog is loaded.
    qint32 idFormazione = 0;
    // True until "Continua" accepts a choice.
    bool Cancel = true;
    // The ticked attendees' ids, in list order, joined by ",".
    QString IncaricatiSelezionati;

    // Lists the plan's attendees, every one ticked.
    void Form_Load();
    void cmdContinua_Click();
    void cmdAnnulla_Click();

    QLabel *lblIncaricatiCheHannoPartecipatoAllaFormazione;
    ListView *lstIncaricati;
    QPushButton *cmdContinua;
    QPushButton *cmdAnnulla;
};
