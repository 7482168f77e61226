#pragma once

#include "main/controls/frmGenericGrid.h"

#include <QList>
#include <memory>

class IOmnigestLink;
class QAction;
class QMenu;

// "Collegamento Software Omnigest": the imported clients, with the import of a procedure of
// the integrated software, the synchronisation and state check of its clients, their
// consolidation into the archive, the recycle bin and its view.
class Omnigest_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit Omnigest_F(QWidget *parent = nullptr);
    ~Omnigest_F() override;

    void Init() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    void LoadToolbar() override;
    // What "Modifica" does; the grid's double click.
    Q_INVOKABLE void Update() override;

    void BtnModifica_Click() override;
    void BtnElimina_Click() override;
    void Procedura_M_Click(int index);
    void Filtro_M_Click(int index);

    // The component every command of the window uses, made at its first need.
    IOmnigestLink &OmnigestLink();
    // The description the next consolidation proposes.
    QString descrizioneRicordata() const { return m_descrizione; }

    QMenu *Procedure_M;
    QList<QAction *> Procedura_M;
    QMenu *Filtri_M;
    QList<QAction *> Filtro_M;

private:
    void modifica();
    // False when the command stopped early, with no requery.
    bool sincronizza();
    void verificaStato();
    bool consolida();
    bool fnCodiceFiscaleModificabile();
    qint32 idCorrente(const QString &fieldName) const;
    static QString sorgente(const char *procedure);

    std::unique_ptr<IOmnigestLink> m_link;
    QString m_descrizione;
};
