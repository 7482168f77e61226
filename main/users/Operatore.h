#pragma once

#include <QString>

// One user of a firm.
class Operatore
{
public:
    // As stored: the salted hash of the password, never the password itself.
    QString Password;
    // The user name.
    QString descrizione;
};
