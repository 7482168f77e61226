#pragma once

#include "main/services/GrigliaPrestazioni_F.h"

#include <QList>

// The choice of the archive registrations a new ministry communication names: the
// operator ticks lines, is warned of those already communicated in any version, and
// "Nuovo" hands the ticked ids to the communication form. Ticks are kept by bookmark and
// forgotten at every query, so that they never move onto other registrations.
class InserimentoMefGrid_F : public GrigliaPrestazioni_F
{
    Q_OBJECT
public:
    explicit InserimentoMefGrid_F(QWidget *parent = nullptr);

    void Init() override;
    void Refresh() override;
    void Requery(const QString &requeryCommand) override;
    void Reset() override;

    // The ticked bookmarks, in tick order.
    const QList<int> &Selezione() const { return m_selezione; }
    void ToggleCheckValue(int col, int bookmark);
    void SetCheckValue(int col, int bookmark, bool value);
    void sbClearSelectionGrid();
    // The numbers of the communications naming any version of the registrations; False
    // when there is none. A failed query is thrown.
    bool fnVerificaSegnalazionePresente(const QList<qint64> &ids, QString &numeri);
    QString fnComponiSelect() const;

protected:
    void BtnNuovo_Click() override;
    void Timer1_Timer(int bookmark) override;

private:
    void gridGeneric_Click();
    void gridGeneric_DblClick();
    void gridGeneric_KeyDown(int &keyCode, int shift);
    void m_baseGrid_BeforeQueryGrid();

    QList<int> m_selezione;
    double m_x = 0;
    double m_y = 0;
};
