#pragma once

#include "platform/components/CollegamentoF24.h"

// The F24 delegations of the integrated software, read from its monthly exchange file in
// the folder PathOmnigest: "F24_<yyyy>_<mm>.csv", Windows-1252, one delegation a line,
// fields separated by ";", a first line of headings:
//     CodiceFiscale;Importo;ImportoOriginale;Provenienza
// the headings by name, the amounts with a decimal comma or point, none negative, the tax
// code a person's or a company's with its check character, Provenienza the procedure's
// code 1 to 7; any line end. A file with a line that breaks these, or without delegations,
// is refused whole, naming the line.
// A month read again keeps its consolidated delegations: one still in the file stays 4,
// one whose amount changed becomes 1 (changed, the consolidated amount as original), one
// no longer there becomes 5 (deleted); the others are replaced, 2 (ready) when their
// client is consolidated in the register, else 3 (incomplete). Consolidation registers
// the delegation, or its group of smaller ones as one split registration, through the
// archive engine for the client with that tax code, and sets them to 4.
class DelegheF24 : public CollegamentoF24
{
public:
    static constexpr int Soglia = 15000;

    void ImportaMese(int mese, int anno) override;
    void ConsolidaDelega(const QString &data, int idF24) override;

    // The exchange file of a month in the folder.
    static QString NomeFile(int mese, int anno);
};
