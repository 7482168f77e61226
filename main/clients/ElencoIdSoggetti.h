#pragma once

#include <QList>
#include <QString>

// The clients a print form is handed by its caller, as text: one IDSoggetto or several
// separated by commas. They are read as whole numbers, so that nothing but numbers
// reaches the statements built with them.
class ElencoIdSoggetti
{
public:
    // Blanks around each id are ignored; a blank text gives no id. Anything else that is
    // not a whole number is error 13.
    static QList<qint64> leggi(const QString &testo);
    // The ids for an IN list: "3,7,12"; "" for none.
    static QString perSql(const QList<qint64> &ids);
    // The name of the cards' printout, for its file: "Scheda " and the one subject's
    // Denominazione in the table, "Schede soggetti" for several.
    static QString nomeSchede(const QString &tabella, const QString &colonnaId, const QList<qint64> &ids);
};
