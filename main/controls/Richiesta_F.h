#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QXTextBox;

// "Richiesta...": asks the date from which a rectification or a cancellation of the
// archive counts. It suggests the latest date the archive holds and, with the checks
// on, refuses a date before it or before the caller's minimum. The answer is the text
// of Data_T once the dialog has closed: a date as shown, or "" when cancelled.
class Richiesta_F : public QDialog
{
    Q_OBJECT
public:
    // Reads the last archive date; a failure is reported and thrown.
    explicit Richiesta_F(QWidget *parent = nullptr);

    bool AttivaControlliData = false;
    // yyyymmdd; "" for no minimum.
    QString DataMinima;
    // The name of the date DataMinima holds, closing the refusal message.
    QString DescrizioneData;

    // What the date is for: the caption and the sentence over the box, and the rule that
    // the date is one of the register's, not after today.
    enum class Scopo { Variazione, Eliminazione, ConsolidamentoF24 };
    void setScopo(Scopo scopo);

    // The later of the last archive date and DataMinima becomes the suggestion.
    void PerfezionaSuggerimento();
    QString UltimaDataRettifica() const { return m_ultimaDataRettifica; }

    QLabel *etichetta;
    QXTextBox *Data_T;
    QPushButton *OK_B;
    QPushButton *Annulla_B;

    void OK_B_Click();
    void Annulla_B_Click();

protected:
    // Closed by its window it answers as Annulla does.
    void reject() override;
    // The date is one of the register's (see m_campoRegistro), named campo when refused.
    void setDataRegistro(const QString &campo) { m_campoRegistro = campo; }

private:
    void Form_Load();
    void report(const class KvError &error, const QString &procedure) const;

    QString m_ultimaDataRettifica;
    // The name of a date of the register (a change, a cancellation, a consolidation),
    // which runs from the register's first year to today; "" for a date of another kind.
    QString m_campoRegistro;
};
