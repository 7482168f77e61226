#include "main/reports/Wizard_C.h"

#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

Wizard_C::Wizard_C(QObject *parent) : QObject(parent) {}

Wizard_C::~Wizard_C() = default;

void Wizard_C::report(const KvError &error, const char *operation) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Wizard_C.") + QLatin1String(operation),
                                     ErrorEntry::Failure, true);
}

Pagina_C *Wizard_C::pagina(int indice) const
{
    return indice >= 1 && indice <= count() ? m_pagine[static_cast<size_t>(indice - 1)].get() : nullptr;
}

Pagina_C *Wizard_C::perIndice(int Indice) const
{
    if (Pagina_C *page = pagina(Indice))
        return page;
    throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("La pagina %1 non esiste.").arg(Indice));
}

Pagina_C *Wizard_C::perNome(const QString &Nome) const
{
    for (const auto &page : m_pagine)
        if (page->Nome.compare(Nome, Qt::CaseInsensitive) == 0)
            return page.get();
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La pagina \"%1\" non esiste.").arg(Nome));
}

// The container's own Enabled, whatever its parents'.
static bool abilitata(const Pagina_C &page)
{
    return page.Foglio && !page.Foglio->testAttribute(Qt::WA_ForceDisabled);
}

Pagina_C *Wizard_C::ultima() const
{
    return perIndice(count());
}

Pagina_C *Wizard_C::corrente() const
{
    if (!m_corrente)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessuna pagina aperta."));
    return m_corrente;
}

bool Wizard_C::UltimaPag()
{
    try {
        return corrente()->Indice == ultima()->Indice;
    } catch (const KvError &error) {
        report(error, "UltimaPag");
        return false;
    }
}

bool Wizard_C::PrimaPag()
{
    try {
        return perIndice(1)->Indice == corrente()->Indice;
    } catch (const KvError &error) {
        report(error, "PrimaPag");
        return false;
    }
}

bool Wizard_C::UltimaPagNonOpzionale()
{
    try {
        const int last = ultima()->Indice;
        for (int indice = corrente()->Indice; indice != last;) {
            if (!perIndice(++indice)->Opzionale)
                return false;
        }
        return true;
    } catch (const KvError &error) {
        report(error, "UltimaPagNonOpzionale");
        return false;
    }
}

Pagina_C *Wizard_C::aggiungiPagina(QWidget *Foglio, const QString &Nome)
{
    QString nome = Nome;
    return aggiungiPagina(Foglio, nome);
}

Pagina_C *Wizard_C::aggiungiPagina(QWidget *Foglio, QString &Nome)
{
    try {
        if (!Foglio)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Contenitore della pagina mancante."));
        Foglio->setVisible(false);
        if (Nome.isEmpty())
            Nome = Foglio->objectName();
        for (const auto &page : m_pagine)
            if (page->Nome.compare(Nome, Qt::CaseInsensitive) == 0)
                throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("La pagina \"%1\" esiste già.").arg(Nome));
        auto page = std::make_unique<Pagina_C>();
        page->Foglio = Foglio;
        page->Indice = count() + 1;
        page->Nome = Nome;
        m_pagine.push_back(std::move(page));
        return m_pagine.back().get();
    } catch (const KvError &error) {
        report(error, "aggiungiPagina");
        return nullptr;
    }
}

void Wizard_C::Avvia()
{
    vaiPaginaXIndice(1);
}

void Wizard_C::ApriPagina(const KvValue &Pagina)
{
    try {
        bool numero = false;
        const int indice = Pagina.toString().trimmed().toInt(&numero);
        if (numero)
            vaiPaginaXIndice(indice);
        else
            vaiPaginaXNome(Pagina.toString());
    } catch (const KvError &error) {
        report(error, "ApriPagina");
    }
}

void Wizard_C::vaiPaginaXNome(const QString &Nome)
{
    try {
        vaiPaginaXIndice(perNome(Nome)->Indice);
    } catch (const KvError &error) {
        report(error, "vaiPaginaXNome");
    }
}

void Wizard_C::vaiPaginaXIndice(int Indice)
{
    try {
        // A page that does not exist is refused before the current one is left.
        perIndice(Indice);
        if (m_corrente) {
            int azione = Lascia;
            emit apriPagina(azione, Indice);
            if (azione == Rifiuta)
                return;
            Pagina_C *next = perIndice(Indice);
            if (m_corrente->Foglio)
                m_corrente->Foglio->setVisible(false);
            m_corrente = next;
        } else {
            m_corrente = perIndice(Indice);
        }
        if (m_corrente->Foglio)
            m_corrente->Foglio->setVisible(true);
        int azione = Entra;
        emit apriPagina(azione, Indice);
    } catch (const KvError &error) {
        report(error, "vaiPaginaXIndice");
    }
}

void Wizard_C::PaginaSuccessiva()
{
    try {
        const int indice = corrente()->Indice;
        if (indice != ultima()->Indice)
            vaiPaginaXNome(perIndice(indice + 1)->Nome);
    } catch (const KvError &error) {
        report(error, "PaginaSuccessiva");
    }
}

void Wizard_C::PaginaPrecedente()
{
    try {
        const int indice = corrente()->Indice;
        if (perIndice(1)->Indice != indice)
            vaiPaginaXNome(perIndice(indice - 1)->Nome);
    } catch (const KvError &error) {
        report(error, "PaginaPrecedente");
    }
}

void Wizard_C::PassoSuccessivo()
{
    try {
        const int last = ultima()->Indice;
        for (int indice = corrente()->Indice; indice != last;) {
            Pagina_C *page = perIndice(++indice);
            if (abilitata(*page) && !page->Opzionale) {
                vaiPaginaXNome(page->Nome);
                return;
            }
        }
    } catch (const KvError &error) {
        report(error, "PassoSuccessivo");
    }
}

void Wizard_C::PassoPrecedente()
{
    try {
        for (int indice = corrente()->Indice; indice != 1;) {
            Pagina_C *page = perIndice(--indice);
            if (abilitata(*page) && !page->Opzionale) {
                vaiPaginaXNome(page->Nome);
                return;
            }
        }
    } catch (const KvError &error) {
        report(error, "PassoPrecedente");
    }
}
