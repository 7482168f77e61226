#pragma once

#include "main/reports/Pagina_C.h"
#include "platform/data/KvValue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class KvError;

// Drives the pages of a wizard: shows only the current page's container and tells the
// listener twice per change of page, before leaving the current page (Azione 1: the
// listener may set Azione to 0 to refuse, or change Indice) and once the new page is
// shown (Azione 2). Failures are collected by the error reporter, never passed on.
class Wizard_C : public QObject
{
    Q_OBJECT
public:
    enum Azione { Rifiuta = 0, Lascia = 1, Entra = 2 };

    explicit Wizard_C(QObject *parent = nullptr);
    ~Wizard_C() override;

    bool UltimaPag();
    // No page after the current one is mandatory.
    bool UltimaPagNonOpzionale();
    bool PrimaPag();
    // Adds a page at the end; an empty name becomes the container's object name (written
    // back). Nothing when the name is already a page's.
    Pagina_C *aggiungiPagina(QWidget *Foglio, QString &Nome);
    Pagina_C *aggiungiPagina(QWidget *Foglio, const QString &Nome);
    void Avvia();
    // A value that reads as a number opens by index, any other by name.
    void ApriPagina(const KvValue &Pagina);
    void PaginaSuccessiva();
    void PaginaPrecedente();
    // The next (previous) page whose container is enabled and that is not optional.
    void PassoSuccessivo();
    void PassoPrecedente();
    Pagina_C *PaginaCorrente() const { return m_corrente; }
    int count() const { return static_cast<int>(m_pagine.size()); }
    Pagina_C *pagina(int indice) const;

signals:
    // Delivered synchronously: both arguments are read back after the leaving phase.
    void apriPagina(int &Azione, int &Indice);

private:
    void vaiPaginaXNome(const QString &Nome);
    void vaiPaginaXIndice(int Indice);
    Pagina_C *ultima() const;
    Pagina_C *perNome(const QString &Nome) const;
    Pagina_C *perIndice(int Indice) const;
    Pagina_C *corrente() const;
    void report(const KvError &error, const char *operation) const;

    std::vector<std::unique_ptr<Pagina_C>> m_pagine;
    Pagina_C *m_corrente = nullptr;
};
