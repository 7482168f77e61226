#pragma once

#include "main/services/GrigliaSelezione_F.h"

#include <QHash>

// "Consolida archivio unico": the services due for the archive, ticked one by one or a
// split group at a time, checked and handed to the archive engine after the firm's PIN.
class ConsolidaGrid_F : public GrigliaSelezione_F
{
    Q_OBJECT
public:
    explicit ConsolidaGrid_F(QWidget *parent = nullptr);

    void Init() override;
    // A member of a split group ticks or unticks the whole group.
    void SetCheckValue(int bookmark, bool value) override;

    // "Verifica": the clients of the ticked services into the error list, printed.
    void verificaPrestazioni();
    // The persons of one service into the error list.
    void verificaPrestazione(qint32 idPrestazione);
    // Writes one row of Errori per finding of the client check on the person; a person
    // that is not in the register, or a row that cannot be written, is reported and
    // passed on. The check only informs: the consolidation reads nothing of it.
    static void verificaCongruenza(qint32 idSoggetto);
    // Prints Errori through the print form "Errori_Prn", which says when the list is empty;
    // a print form that cannot be made is reported and passed on.
    static void stampaErrori();
    // "Consolida": the ticked groups and single services in date order, each group one engine
    // call and each run of single services between them one more.
    void Consolida();

    static const QString NessunaSelezione;

protected:
    QList<Pulsante> pulsanti() override;

private:
    // Frazione of every listed service, by IDPrestazione, in the grid's order.
    QHash<qint64, qint64> frazioniElencate() const;
    // The ticked services still listed, in tick order; the message when there are none.
    QList<qint64> selezionate(const QHash<qint64, qint64> &frazioni) const;
};
