#pragma once

#include "main/services/GrigliaSelezione_F.h"

class KeyedCollection;

// "Inserimento Segnalazioni Sospette": archive registrations in force, ticked and handed
// to a new older report with "Nuovo", after a question when one was reported already.
// The ticks stay through a refresh.
class InserimentoSgnGrid_f : public GrigliaSelezione_F
{
    Q_OBJECT
public:
    explicit InserimentoSgnGrid_f(QWidget *parent = nullptr);

    void Init() override;
    void Refresh() override;
    void Requery(const QString &requeryCommand) override;
    void Reset() override;

    // The first registration of a rectification chain; 0 when a row cannot be read.
    static qint64 leggiCollegata(qint64 idPrestazione);

protected:
    QList<Pulsante> pulsanti() override { return {}; }
    QString tabellaPrestazioni() const override;
    void Timer1_Timer(int bookmark) override;
    void BtnNuovo_Click() override;

private:
    bool fnVerificaSegnalazionePresente(std::shared_ptr<KeyedCollection> &ids, QString &numeri);
    void sbClearSelectionGrid();
};
