#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class Shape;

// "Richiesta Password": in change mode the user proves the current password and types
// the new one twice; in confirmation mode a password just typed is typed again. The
// dialog never touches the database.
class frmRichiestaPassword : public QDialog
{
    Q_OBJECT
public:
    explicit frmRichiestaPassword(QWidget *parent = nullptr);

    // In: change mode, the stored hash that the current password is checked against;
    // confirmation mode, the text to type again. Out, after a successful Ok: the new
    // password (change mode) or the text typed (confirmation mode).
    QString PasswordCorrente;
    bool Modifica = false;
    bool Conferma = false;

    int Init();

    void Ok_Click();
    void Annulla_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fnVerificaPassword();
    bool fallita(const QString &message, QLineEdit *box);

    QLabel *lblMessaggio;
    QLabel *lblVecchiaPassword;
    QLineEdit *txtPassword;
    Shape *shSep;
    QLabel *shCap2;
    QLabel *lblNuovaPassword;
    QLineEdit *txtNuovaPassword;
    QLabel *lblConfermaNuovaPassword;
    QLineEdit *txtConfermaNuovaPassword;
    QPushButton *Ok;
    QPushButton *Annulla;
};
