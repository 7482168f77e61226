#pragma once

#include "main/services/GrigliaPrestazioni_F.h"
#include "platform/controls/RowStyle.h"

// A grid of archive registrations with the registration of the current row in the side
// panel below it, filled as soon as the row changes, and a text colour per row state.
class GrigliaRegarch_F : public GrigliaPrestazioni_F
{
    Q_OBJECT
public:
    explicit GrigliaRegarch_F(QWidget *parent = nullptr);

    void Init() override;

    // The text colour (0x00BBGGRR) of a row in that state.
    virtual quint32 coloreStato(const KvValue &stato) const = 0;

protected:
    void Timer1_Timer(int bookmark) override;
    // The current row's archive row id, or "Nessun record selezionato".
    qint32 idCorrente() const;

    int m_colonnaStato = -1;

private:
    void gridGeneric_FetchRowStyle(int bookmark, RowStyle &style);
};
