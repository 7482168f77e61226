#include "tests/main/clients/CompanyFormFixture.h"
#include "tests/support/InProcesses.h"

namespace {

class Workstations : public CompanyFormFixture
{
protected:
    QString firmFile(const char *name) const { return folder.file(QStringLiteral("001/") + QLatin1String(name)); }

    // Two workstations save the same new client: the first has the question about its
    // warnings open while the second saves, and then answers Yes. Each process answers
    // "saved", or the errors its failed save showed.
    QStringList saveMeanwhile(const std::function<std::function<bool()>(int process)> &prepare)
    {
        return inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
            const std::function<bool()> save = prepare(process);
            if (process == 0) {
                desk->onShown = [](const ScriptedInteraction::Shown &shown) {
                    if (shown.kind == QLatin1String("errors") && shown.flags == static_cast<int>(ErrorReporter::Presentation::AskContinue)) {
                        reachedInProcesses(QStringLiteral("asking"));
                        waitInProcesses(QStringLiteral("saved"));
                    }
                };
                desk->answer(1);
            } else if (!waitInProcesses(QStringLiteral("asking"))) {
                return QStringLiteral("the other workstation never asked");
            }
            const bool saved = save();
            if (process == 1)
                reachedInProcesses(QStringLiteral("saved"));
            return saved ? QStringLiteral("saved") : savesShown();
        });
    }
    // What the failed saves showed, joined.
    QString savesShown() const
    {
        QStringList told;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("errors") && shown.flags == static_cast<int>(ErrorReporter::Presentation::ShowSave))
                for (const ErrorEntry &entry : shown.entries)
                    told << entry.description;
        return told.join(QStringLiteral(" | "));
    }
};

TEST_F(Workstations, ATaxCodeSavedElsewhereWhileTheWarningsAreAskedIsRefused)
{
    const QStringList outcomes = saveMeanwhile([this](int process) -> std::function<bool()> {
        AnagraficaPF_f *f = openNew();
        fill(f);
        if (process == 0)
            f->Esposta_B->setValue(true);   // no public office: a warning, the operator is asked
        return [f] { return f->Save(); };
    });

    EXPECT_EQ(outcomes, QStringList({QStringLiteral("In archivio è già presente un soggetto con lo stesso Codice Fiscale."),
                                     QStringLiteral("saved")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE CodiceFiscale = '%1'").arg(QLatin1String(kRossi))),
              QStringLiteral("1"));
}

TEST_F(Workstations, ACompanySavedElsewhereWhileTheWarningsAreAskedIsRefused)
{
    person();   // the representative
    const QStringList outcomes = saveMeanwhile([this](int process) -> std::function<bool()> {
        AnagraficaPG_f *f = openCompanyNew();
        fillCompany(f);
        if (process == 0)
            f->QXSiglaProvinciaRes->setText(QStringLiteral("EE"));   // a warning: the operator is asked
        return [f] { return f->Save(); };
    });

    EXPECT_EQ(outcomes, QStringList({QStringLiteral("In archivio è già presente una società con la stessa Partita IVA / Denominazione."),
                                     QStringLiteral("saved")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE PartitaIVA = '%1'").arg(QLatin1String(kVat))),
              QStringLiteral("1"));
}

} // namespace
