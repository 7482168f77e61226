#include "main/ministry/F24_C.h"
#include "main/common/FormHelpers.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/ValueList.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

F24_C::F24_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("idSoggetto"));
}

void F24_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".F24_C.") + member, ErrorEntry::Failure, true, 0);
}

QString F24_C::sqlCommand() const
{
    try {
        const QString soglia = QString::number(Soglia);
        const QString escluso = QString::number(StatoEscluso);
        const QString origine = QStringLiteral(" FROM [F24] F LEFT JOIN [Soggetto] S ON S.CodiceFiscale=F.CodiceFiscale");
        return QStringLiteral(" SELECT S.StatoSoggetto,S.IDSoggetto,S.Denominazione,F.CodiceFiscale,F.Stato,F.Importo,"
                              "F.ImportoOriginale,F.Provenienza,F.idF24")
               + origine + QStringLiteral(" WHERE F.Anno=0 AND F.Mese=0 AND F.Importo>=") + soglia
               + QStringLiteral(" AND F.Stato<>") + escluso + QStringLiteral(" UNION")
               + QStringLiteral(" SELECT S.StatoSoggetto,S.IDSoggetto,S.Denominazione,F.CodiceFiscale,F.Stato,SUM(F.Importo)AS "
                                "Importo,SUM(F.ImportoOriginale)AS ImportoOriginale,MAX(F.Provenienza) AS Provenienza,MAX(F.idF24) "
                                "AS idF24")
               + origine + QStringLiteral(" WHERE F.Anno=0 AND F.Mese=0 AND F.Importo<") + soglia
               + QStringLiteral(" GROUP BY S.StatoSoggetto,S.IDSoggetto,S.Denominazione,F.CodiceFiscale,F.Stato")
               + QStringLiteral(" HAVING F.Stato IN(") + QString::number(1) + QLatin1Char(',') + QString::number(5)
               + QStringLiteral(") OR (SUM(F.Importo)>=") + soglia + QStringLiteral(" AND F.Stato<>") + escluso
               + QLatin1Char(')') + QStringLiteral(" ORDER BY S.Denominazione");
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        return QString();
    }
}

void F24_C::InitMember()
{
    try {
        ValueList procedure;
        const char *const codici[] = {"OG", "OP", "730", "740", "750", "760", "770"};
        for (int i = 0; i < 7; ++i)
            procedure.Add(i + 1, QString::fromLatin1(codici[i])).setCode(QString::fromLatin1(codici[i]));
        ValueList stati;
        const struct { int value; const char *picture; const char *code; const char *text; } voci[] = {
            {2, "pronta.bmp", "P", "Pronta per il consolidamento"},
            {3, "incompleta.bmp", "I", "Dati Incompleti"},
            {4, "consolidata.bmp", "C", "Consolidata"},
            {1, "diversa.bmp", "D", "Modificata in Omnigest"},
            {5, "eliminata.bmp", "E", "Eliminata in Omnigest"}};
        for (const auto &voce : voci) {
            ValueListItem &item = stati.Add(voce.value, QString::fromLatin1(voce.text));
            item.setCode(QString::fromLatin1(voce.code));
            item.setPicture(PrestazioniLavoro::Immagine(voce.picture));
        }
        m_fields.Clear();
        using ModuloMain::sbCreateNavField;
        sbCreateNavField(m_fields.Add(QStringLiteral("StatoSoggetto")), QStringLiteral(" "), DataField::WholeNumber, false, 500, false,
                         false, stati);
        sbCreateNavField(m_fields.Add(QStringLiteral("IDSoggetto")), QStringLiteral("Codice"), DataField::WholeNumber, false, 1000);
        sbCreateNavField(m_fields.Add(QStringLiteral("Denominazione")), QString(), DataField::Text, false, 3590);
        sbCreateNavField(m_fields.Add(QStringLiteral("CodiceFiscale")), QStringLiteral("Codice Fiscale Partita Iva"), DataField::Text,
                         false, 2000);
        sbCreateNavField(m_fields.Add(QStringLiteral("Stato")), QStringLiteral(" "), DataField::WholeNumber, false, 500, false, false,
                         stati);
        sbCreateNavField(m_fields.Add(QStringLiteral("Importo")), QString(), DataField::Amount, false, 1200, false);
        sbCreateNavField(m_fields.Add(QStringLiteral("ImportoOriginale")), QStringLiteral("Originale"), DataField::Amount, false, 1200,
                         false);
        sbCreateNavField(m_fields.Add(QStringLiteral("Provenienza")), QStringLiteral("Procedura"), DataField::Text, false, 1000,
                         std::nullopt, true, procedure);
        sbCreateNavField(m_fields.Add(QStringLiteral("idF24")), QStringLiteral("idF24"), DataField::WholeNumber, false, -1);
        m_fields.item(QStringLiteral("StatoSoggetto")).setAlignment(DataField::Centre);
        m_fields.item(QStringLiteral("IDSoggetto")).setAlignment(DataField::Right);
        m_fields.item(QStringLiteral("Denominazione")).setAlignment(DataField::Left);
        m_fields.item(QStringLiteral("CodiceFiscale")).setAlignment(DataField::Left);
        m_fields.item(QStringLiteral("Stato")).setAlignment(DataField::Centre);
        m_fields.item(QStringLiteral("Importo")).setAlignment(DataField::Right);
        m_fields.item(QStringLiteral("ImportoOriginale")).setAlignment(DataField::Right);
        m_fields.item(QStringLiteral("Provenienza")).setAlignment(DataField::Centre);
        if (m_extended)
            m_extended->item(QStringLiteral("AllowSort")).setValue(true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}
