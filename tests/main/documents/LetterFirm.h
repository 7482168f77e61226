#pragma once

#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/os/Windows1252.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

#include <QDir>
#include <QFile>

// A firm with its firm record, a natural person, a company with its representative and
// two beneficial owners, and three staff members; letters written to disk go to output.
class LetterFirm : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        if (HasFatalFailure())
            return;
        desktop.associate(QStringLiteral("viewer"));
        if (value("SELECT COUNT(*) FROM Studio").toInt() == 0)
            exec("INSERT INTO Studio (Cognome) VALUES ('x')");
        exec("UPDATE Studio SET PartitaIVA = '01234567890', CodiceFiscale = 'RSSMRA70A01F205X', Cognome = 'Rossi', "
             "Nome = 'Mario', DomicilioIndirizzo = 'Via Dante 3', DomicilioComune = 'Milano', DomicilioProvincia = 'MI', "
             "NumeroIscrizioneAlbo = '1234'");
        idStudio = value("SELECT MIN(IDStudio) FROM Studio").toLongLong();
        folder.set(QStringLiteral("IDStudio"), idStudio);
        exec("DELETE FROM regarch.regarchStudio");
        exec("INSERT INTO regarch.regarchStudio (idCodice, CodiceFiscale, Cognome, Nome, DomicilioIndirizzo, DomicilioComune, "
             "DomicilioProvincia, NumeroIscrizioneAlbo, PartitaIVA) SELECT CAST(IDStudio AS TEXT), CodiceFiscale, Cognome, Nome, "
             "DomicilioIndirizzo, DomicilioComune, DomicilioProvincia, NumeroIscrizioneAlbo, PartitaIVA FROM Studio WHERE IDStudio = ?",
             {idStudio});
        persona = soggetto(1, "Verdi", "Luigi", "VRDLGU80A01H501Z", "Roma", "RM", 0);
        rappresentante = soggetto(1, "Neri", "Carla", "NRECRL75B41F205Y", "Milano", "MI", 1);
        titolare1 = soggetto(1, "Bruni", "Paolo", "BRNPLA60C01L219K", "Torino", "TO", 0);
        titolare2 = soggetto(1, "Gialli", "Sara", "GLLSRA65D41G273J", "Palermo", "PA", 0);
        societa = soggetto(2, QString(), QString(), "01987654321", "Milano", "MI", 0, QStringLiteral("Alfa S.r.l."));
        exec("UPDATE Soggetto SET IDRappresentanteLegale = ?, IndirizzoResidenza = 'Corso Como 9' WHERE idSoggetto = ?",
             {rappresentante, societa});
        exec("INSERT INTO TitolariEffettivi (idSoggetto, idSoggettoTitolareEffettivo) VALUES (?, ?), (?, ?)",
             {societa, titolare1, societa, titolare2});
        for (const auto &[cognome, nome] : {std::pair{"Bianchi", "Anna"}, std::pair{"Conti", "Marco"}, std::pair{"D'Angelo", "Ugo"}})
            exec("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo, AddettoSOS) VALUES (?, ?, 'CF', 'Milano', 'Segreteria', 1)",
                 {QString::fromUtf8(cognome), QString::fromUtf8(nome)});
    }

    static DatabaseConnection &connection() { return CommonApplication::instance().databaseManager().mainConnection(); }
    static void exec(const char *sql, const QList<KvValue> &values = {})
    {
        BoundStatement::execute(connection(), QString::fromUtf8(sql), values);
    }
    static KvValue value(const char *sql, const QList<KvValue> &values = {})
    {
        auto rs = BoundStatement::open(connection(), QString::fromUtf8(sql), values);
        return rs->eof() ? KvValue() : rs->field(0).value();
    }
    static qint64 soggetto(int tipo, const QString &cognome, const QString &nome, const char *cf, const char *comune,
                           const char *sigla, int esposta, QString denominazione = QString())
    {
        if (denominazione.isEmpty())
            denominazione = cognome + QLatin1Char(' ') + nome;
        exec("INSERT INTO Soggetto (TipoSoggetto, Cognome, Nome, Denominazione, CodiceFiscale, ComuneNascita, SiglaProvinciaNascita, "
             "DataNascita, IndirizzoResidenza, ComuneResidenza, ProvinciaResidenza, SiglaProvinciaResidenza, PoliticamenteEsposta, "
             "CaricaPubblica, TipoIdentificazione, NumeroDocumento, StatoSoggetto) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, '19800115', 'Via Verdi 1', ?, ?, ?, ?, 'Sindaco', 2, 'AX123', 0)",
             {tipo, cognome, nome, denominazione, QString::fromLatin1(cf), QString::fromLatin1(comune), QString::fromLatin1(sigla),
              QString::fromLatin1(comune), QString::fromLatin1(comune), QString::fromLatin1(sigla), esposta});
        return value("SELECT MAX(idSoggetto) FROM Soggetto").toLongLong();
    }
    static qint64 soggetto(int tipo, const char *cognome, const char *nome, const char *cf, const char *comune,
                           const char *sigla, int esposta)
    {
        return soggetto(tipo, QString::fromUtf8(cognome), QString::fromUtf8(nome), cf, comune, sigla, esposta);
    }

    // The folder dialog is answered with the output folder.
    void chooseOutput() { desk->answer(output.path()); }
    QString letter(const QString &subFolder, const QString &name) const
    {
        QFile file(QDir(output.path()).filePath(subFolder + QLatin1Char('/') + name + QStringLiteral(".rtf")));
        return file.open(QIODevice::ReadOnly) ? Windows1252::decode(file.readAll()) : QString();
    }
    QStringList files(const QString &subFolder) const
    {
        return QDir(QDir(output.path()).filePath(subFolder)).entryList(QDir::Files, QDir::Name);
    }
    // Every text shown: message boxes and the descriptions of the errors shown.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &shown : desk->shown())
            texts << shown.text;
        return texts;
    }

    TestDesktop desktop;
    TempFolder output;
    qint64 idStudio = 0, persona = 0, rappresentante = 0, titolare1 = 0, titolare2 = 0, societa = 0;
};
