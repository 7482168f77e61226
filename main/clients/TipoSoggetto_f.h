#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class QRadioButton;

// "Tipo soggetto": whether a new client is a natural or a legal person. The caller reads
// Selection and LastAction once the dialog has hidden itself, then closes it.
class TipoSoggetto_f : public QDialog
{
    Q_OBJECT
public:
    explicit TipoSoggetto_f(QWidget *parent = nullptr);

    enum Azione { OK = 0, Annulla = 1 };
    // 1 natural person, 2 legal person; 0 until answered.
    qint32 Selection = 0;
    qint32 LastAction = 0;

    QFrame *Cornice;
    QRadioButton *PersonaFisica_O;
    QRadioButton *Societa_O;
    QPushButton *OK_B;
    QPushButton *Annulla_B;

    void OK_B_Click();
    void Annulla_B_Click();

protected:
    // Closed by its window it answers as Annulla does.
    void reject() override;
    // Esc is no answer: only the two buttons answer.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rispondi(Azione azione);
};
