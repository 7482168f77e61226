#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QXTextBox;

// "Richiesta...": the month and year of the F24 delegations to show. After OK the boxes
// hold what was typed; after Annulla (or closing the window) both hold "0".
class RichiestaF24_F : public QDialog
{
    Q_OBJECT
public:
    explicit RichiestaF24_F(QWidget *parent = nullptr);

    QLabel *Data_L;
    QLabel *Label1;
    QXTextBox *Mese_T;
    QXTextBox *Anno_T;
    QPushButton *OK_B;
    QPushButton *Annulla_B;

    void OK_B_Click();
    void Annulla_B_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // The current month is proposed once; what the operator typed then stays.
    void Form_Activate();
    bool m_proposto = false;
};
