#include "main/reports/grdSegnalazioniXBRL_C.h"

#include "main/common/ModuleErrors.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

grdSegnalazioniXBRL_C::grdSegnalazioniXBRL_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("StatoForm"));
    m_parameters->Add(QStringLiteral("cltID"));
}

QString grdSegnalazioniXBRL_C::sqlCommand() const
{
    return sosSegnalazioni_C::Query();
}

void grdSegnalazioniXBRL_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"ID", "", -1, DataField::WholeNumber, 0},
                                                    {"idsos_prog", "Prog.", 800, DataField::WholeNumber, 1},
                                                    {"idsos_anno", "Anno", 600, DataField::WholeNumber, 1},
                                                    {"CODICE_FISCALE", "Codice fiscale", 2000, DataField::Text, 0},
                                                    {"Denominazione", "Denominazione", 2000, DataField::Text, 0},
                                                    {"PF_IND_DENOM", "Indirizzo", 2000, DataField::Text, 0},
                                                    {"TIPO_SOS", "Tipo segnalazione", 1200, DataField::Text, 0},
                                                    {"PROT_SOSTITUITA", "Protocollo sostituita", 2300, DataField::Text, 0}});
        sosSegnalazioni_C::MostraTipo(m_fields.item(QStringLiteral("TIPO_SOS")));
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("ID"));
    } catch (const KvError &error) {
        ModuleErrors::collect(error, QString::fromLatin1(metaObject()->className()), QStringLiteral("IGridClass_InitMember"));
    }
}
