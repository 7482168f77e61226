#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// One page of a wizard: its container on the host form, its place in the sequence
// (from 1) and its name.
class Pagina_C
{
public:
    QPointer<QWidget> Foglio;
    int Indice = 0;
    QString Nome;
    // Optional pages are passed over by the step operations.
    bool Opzionale = false;
    bool Abilitata = false;
    bool PrimaVolta = true;
};
