#pragma once

#include <QString>
#include <memory>

class QProgressDialog;

// The progress window of a long piece of work: it shows after a second, telling how much is
// done; the work keeps running on the program's thread and draws the window as it goes.
class Avanzamento
{
public:
    Avanzamento(const QString &testo, int totale);
    ~Avanzamento();
    Avanzamento(const Avanzamento &) = delete;
    Avanzamento &operator=(const Avanzamento &) = delete;

    // fatti out of the total.
    void setValore(int fatti);
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    int m_passo = 1;
    int m_ultimo = -1;
};
