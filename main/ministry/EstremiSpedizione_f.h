#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class QXTextBox;

// "Estremi di spedizione": whether a document was sent, when and with which notes. It
// reads and writes no table: the caller hands the three values in and, after OK
// (LastAction 0), takes them back; Annulla, or closing the window, is LastAction 1.
class EstremiSpedizione_f : public QDialog
{
    Q_OBJECT
public:
    enum Azione { Ok = 0, Annulla = 1 };

    explicit EstremiSpedizione_f(QWidget *parent = nullptr);

    int LastAction = Ok;

    bool Spedita() const { return m_spedita; }
    void setSpedita(bool spedita);
    // yyyymmdd, or "".
    QString DataSpedizione() const { return m_dataSpedizione; }
    void setDataSpedizione(const QString &data);
    QString NoteInvio() const { return m_noteInvio; }
    void setNoteInvio(const QString &note);

    QWidget *Picture1;
    QCheckBox *chkEstremi;
    QLabel *lblDataNascita;
    QXTextBox *DataFax_T;
    QLabel *lblCaratteristiche;
    QXTextBox *NotaSpedizione_T;
    QPushButton *cmdOk;
    QPushButton *cmdAnnulla;

    void cmdOk_Click();
    void cmdAnnulla_Click();

protected:
    void reject() override;

private:
    bool m_spedita = false;
    QString m_dataSpedizione;
    QString m_noteInvio;
};
