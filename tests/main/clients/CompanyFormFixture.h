#pragma once

#include "main/clients/AnagraficaPG_f.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/ListView.h"
#include "tests/main/clients/ClientFormFixture.h"

#include <QLabel>
#include <QToolButton>

// The legal-person form beside the natural-person one on a firm of the real creation:
// a company that passes every validator and check, its representative Mario Rossi.
class CompanyFormFixture : public ClientFormFixture
{
protected:
    static constexpr const char *kVat = "01234567897";   // a right check digit

    void SetUp() override
    {
        ClientFormFixture::SetUp();
        nav->host.forms[QStringLiteral("ANAGRAFICAPG_F")] = [] { return new AnagraficaPG_f; };
    }
    void TearDown() override
    {
        ownedCompany.reset();
        for (QWidget *form : nav->navigator.forms())
            if (auto *company = qobject_cast<AnagraficaPG_f *>(form))
                company->modifiche().bDatiModificati = false;
        ClientFormFixture::TearDown();
    }

    AnagraficaPG_f *openCompanyNew()
    {
        nav->navigator.openForm(QStringLiteral("anagraficapg_f"));
        auto *form = qobject_cast<AnagraficaPG_f *>(nav->navigator.activeForm());
        EXPECT_NE(form, nullptr);
        return form;
    }
    // As a grid opens a row, outside the navigator.
    AnagraficaPG_f *openCompany(int id, std::shared_ptr<ParameterCollection> parameters = nullptr)
    {
        keys = std::make_unique<DataFields>();
        keys->Add(QStringLiteral("IDSoggetto")).setValue(id);
        keys->Add(QStringLiteral("idFiscale")).setValue(value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto=%1").arg(id)));
        base = std::make_unique<FormBase>();
        base->setCaption(QStringLiteral("Identificazione cliente"));
        base->setMode(1);
        base->setFields(keys.get());
        base->setParameters(parameters ? parameters : std::make_shared<ParameterCollection>());
        ownedCompany = std::make_unique<AnagraficaPG_f>();
        ownedCompany->setBaseForm(base.get());
        ownedCompany->Init();
        ownedCompany->Read();
        return ownedCompany.get();
    }

    // The representative must be a stored natural person ("Rossi Mario" unless given).
    static void fillCompany(AnagraficaPG_f *f, const QString &name = QStringLiteral("Alfa Servizi"),
                            const QString &representative = QStringLiteral("Rossi Mario"))
    {
        tab(f->QXPartitaIVA, QString::fromLatin1(kVat));
        tab(f->QXCodiceFiscale, QString::fromLatin1(kVat));
        tab(f->qxDenominazione, name);
        tab(f->QXNaturaGiuridica, QStringLiteral("SRL"));
        tab(f->QXSettoreInteresse, QStringLiteral("Commercio"));
        tab(f->QXDataCostituzione, QStringLiteral("01/03/2010"));
        tab(f->QXDataIdentificazione, QStringLiteral("10/01/2024"));
        tab(f->QXInformazioniAcquisiteDa, QStringLiteral("Identificazione diretta"));
        tab(f->QXIndirizzoRes, QStringLiteral("Via Po 3"));
        tab(f->QXCAPRes, QStringLiteral("10121"));
        tab(f->QXIndirizzoLegale, QStringLiteral("Via Roma 1"));
        tab(f->QXCAPSedeLegale, QStringLiteral("10121"));
        tab(f->QXRappresentanteLegale, representative);
    }

    // A stored company whose data pass every check, with its representative.
    int company(QVariantMap columns = {})
    {
        const QVariantMap defaults{{"PartitaIva", QString::fromLatin1(kVat)}, {"CodiceFiscale", QString::fromLatin1(kVat)},
                                   {"SiglaProvinciaSedeLegale", "MI"}, {"TipoIdentificazione", 2}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!columns.contains(it.key()))
                columns.insert(it.key(), it.value());
        if (!columns.contains(QStringLiteral("IDRappresentanteLegale")))
            columns.insert(QStringLiteral("IDRappresentanteLegale"), person());
        return work->addCompany(columns);
    }

    static QStringList owners(AnagraficaPG_f *f)
    {
        QStringList rows;
        for (int row = 0; row < f->ListaTitolari_L->count(); ++row)
            rows << f->ListaTitolari_L->key(row) + QLatin1Char('=') + f->ListaTitolari_L->text(row);
        return rows;
    }
    static QString storedOwners(int companyId)
    {
        return value(QStringLiteral("SELECT group_concat(idSoggettoTitolareEffettivo, ',') FROM (SELECT idSoggettoTitolareEffettivo "
                                    "FROM TitolariEffettivi WHERE idSoggetto = %1 ORDER BY 1)")
                         .arg(companyId));
    }
    // Every row of the owners, with the register and the archive.
    static QStringList everything()
    {
        QStringList rows = snapshot();
        auto set = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
            QStringLiteral("SELECT idSoggetto, idSoggettoTitolareEffettivo FROM TitolariEffettivi ORDER BY 1, 2"));
        for (; !set->eof(); set->MoveNext())
            rows << set->field(0).value().toString() + QLatin1Char('>') + set->field(1).value().toString();
        set->Close();
        return rows;
    }

    std::unique_ptr<AnagraficaPG_f> ownedCompany;
};
