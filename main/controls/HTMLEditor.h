#pragma once

#include "platform/data/KvValue.h"

#include <QString>

class KvError;

// Builds one page from one template: read it, replace tokens and repeated blocks,
// write the page. Files are Windows-1252. A block lies between two markers
// "<!-- name -->", matched without regard to case.
class HTMLEditor
{
public:
    // Full paths of the template and of the page to write.
    QString HTMLTemplate;
    QString HTMLDefinitivo;

    bool Init();
    // Every occurrence, letter case ignored; the inserted text is not searched again.
    bool SingoloReplace(const QString &CosaCercare, const KvValue &ConCosaSostituire);
    // The body of the first block of that name; "" when there is none.
    QString RecuperaRepeater(const QString &Repeater);
    // The first block, markers included, becomes NuovoHTML; False when there is none.
    bool SostituisciRepeater(const QString &Repeater, const QString &NuovoHTML);
    bool CreaDefinitivo();

    const QString &testo() const { return m_testo; }

    // A value as page text: the characters that HTML gives a meaning are escaped, and
    // "%", so that a value never holds a token of the template.
    static QString escaped(const QString &value);
    // A page file of its own beside page (same folder and extension), so that two
    // windows showing the same template never write over each other's page.
    static QString paginaPropria(const QString &page);

private:
    // Start and end of the first block of that name; false when there is none.
    bool trovaBlocco(const QString &name, qsizetype *start, qsizetype *bodyStart, qsizetype *bodyEnd,
                     qsizetype *end) const;
    void report(const KvError &error, const QString &procedure, bool flag) const;

    QString m_testo;
};
