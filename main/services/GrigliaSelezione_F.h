#pragma once

#include "main/services/GrigliaPrestazioni_F.h"

#include <QHash>
#include <QList>
#include <QSet>

struct RowStyle;

// A grid of working services with a tick column in front, split groups drawn in
// alternating colours and the side panel of the current service. Ticks are kept by
// IDPrestazione, so that a requery that reorders the rows keeps them on their services.
// Subclasses give the toolbar buttons and what a tick covers.
class GrigliaSelezione_F : public GrigliaPrestazioni_F
{
    Q_OBJECT
public:
    explicit GrigliaSelezione_F(QWidget *parent = nullptr);

    void Init() override;
    // Each forgets the ticks and the colours first.
    void Refresh() override;
    void Requery(const QString &requeryCommand) override;
    void Reset() override;
    void LoadToolbar() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    // The ticked services, in tick order.
    const QList<qint64> &Selezione() const { return m_selezione; }
    bool Selezionata(int bookmark) const;
    void ToggleCheckValue(int bookmark);
    // One row: a subclass that ticks whole groups widens it.
    virtual void SetCheckValue(int bookmark, bool value);
    void SelezionaTutto();
    void DeselezionaTutto();
    // Forgets the ticks and the colours.
    void AzzeraSelezione();

    // RGB(218, 255, 217) and RGB(217, 221, 255), red in the low byte.
    static constexpr quint32 Verde = 218u | 255u << 8 | 217u << 16;
    static constexpr quint32 Blu = 217u | 221u << 8 | 255u << 16;

protected:
    struct Pulsante
    {
        const char *key;
        const char *picture;
        const char *caption;
        std::function<void()> action;
    };
    virtual QList<Pulsante> pulsanti() = 0;
    void Timer1_Timer(int bookmark) override;
    // Adds or removes the row's service, then has the grid redraw the ticks.
    void segna(int bookmark, bool value);
    // The same for several services at once.
    void segna(const QList<qint64> &ids, bool value);
    qint64 idPrestazione(int bookmark) const;
    // The table whose services the rows show (mapped), the working register's by default.
    virtual QString tabellaPrestazioni() const;

private:
    void gridGeneric_Click();
    void gridGeneric_KeyDown(int &keyCode, int shift);
    void gridGeneric_UnboundColumnFetch(int bookmark, int col, KvValue &value);
    void gridGeneric_FetchRowStyle(int bookmark, RowStyle &style);
    void m_baseGrid_BeforeQueryGrid();

    QList<qint64> m_selezione;
    QSet<qint64> m_segnate;   // the same ids, to find one at once
    QHash<int, quint32> m_coloriRighe;
    // The greatest service id when the list was last read: "Sel. tutti", which walks the
    // statement by page, ticks none written after it, as the grid did not hold them.
    qint64 m_ultimaLetta = -1;
    int m_colonnaFrazione = 0;
    qint64 m_ultimaFrazione = 0;
    quint32 m_colore = Verde;
    double m_x = 0;
    double m_y = 0;
};
