#pragma once

#include "main/archive/MarcaEliminazione.h"

#include <QObject>
#include <QString>
#include <QStringList>

class KvError;

// The deletion of the open firm with its archive: two confirmations and the firm's PIN,
// then its databases closed, its folder and its section of studio.ini removed, and the
// program ended so that the next start offers the other firms. Every refusal leaves
// everything as it was and the program going on.
class EliminaRegarch_C : public QObject
{
    Q_OBJECT
public:
    explicit EliminaRegarch_C(QObject *parent = nullptr);

    // Returns when the operator declined or a check refused; after the databases are
    // closed it does not return, because the program ends.
    void Elimina();

protected:
    // Removes the firm's section from studio.ini; a failure is thrown.
    virtual void eliminaDittaCorrente();

private:
    bool richieste();
    bool richiestaPin();
    // The checks before anything is touched; a refusal is thrown.
    void controlli();
    // Runs once the databases are closed; leftovers that could not be deleted are
    // collected in m_residui.
    void eliminaRegarch();
    void disconnetteDittaCorrente();
    void eliminaCartellaDittaCorrente();
    QString etichetta() const;
    void report(const KvError &error, const QString &procedure) const;

    QString m_codice;
    QString m_database;      // PathDatabase, with its separator
    QString m_cartella;      // the firm's folder
    QString m_rinominata;    // the folder while it is being deleted
    QStringList m_forzati;   // database files the firm list places outside its folder
    QStringList m_residui;
    MarcaEliminazione m_marca;   // held from the checks until the firm is gone
};
