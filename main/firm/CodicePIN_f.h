#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The small window that asks for the firm's PIN. The buttons only hide it, so a caller
// that shows it again finds the previous text still in the box.
class CodicePIN_f : public QDialog
{
    Q_OBJECT
public:
    // The one rule for a PIN wherever it is typed: the trimmed text, at most this long.
    static constexpr int MaxLength = 10;

    explicit CodicePIN_f(QWidget *parent = nullptr);

    // The PIN typed, trimmed; set by Ok.
    QString CodicePIN() const { return m_codicePIN; }
    void setCodicePIN(const QString &pin) { m_codicePIN = pin; }
    bool Confermato = false;

    QLabel *lbl_Firmatario;
    QLabel *Label1;
    QLineEdit *txt_Pin;
    QPushButton *Ok;
    QPushButton *Annulla;

private:
    void Ok_Click();

    QString m_codicePIN;
};
