/*
 * Runs the wizard's service import without a user and checks which archive rows its list offers.
 * The wizard is opened on a report through the id_sos parameter, and a runner set on ZoomWindow
 * collects the descriptions while the import call is running.
 */
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "platform/common/ZoomWindow.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/OpenedFirm.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using WizImportList = OpenedFirm;

// The services offered for import on a report whose primary subject came from client 7:
// the archive rows of that client, as client or as the second subject, that are neither
// changed nor cancelled; codes that merely contain 7 are other clients.
TEST_F(WizImportList, TheServiceListOffersTheImportedClientsArchiveRows)
{
    auto archive = [](const QString &sql) { databases().regarchConnection().Execute(sql); };
    archive(QStringLiteral("INSERT INTO sosSEGNALAZIONE (ID, IDSOS_PROG, IDSOS_ANNO) VALUES (1, '1', '2026')"));
    archive(QStringLiteral("INSERT INTO sosSOGGETTO (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, "
                           "originesoggetto) VALUES (1, 1, 1, 'PF', 7)"));
    // Client 7's rows with idStato 0, 1 and 4 are expected in the list, those with 2 and 3 are
    // not. A column without a client holds one space.
    const struct
    {
        const char *description, *client, *second;
        int state;
    } rows[] = {
        {"client", "7", " ", 0},         {"second subject", "12", "7", 1}, {"rectified", "7", " ", 4},
        {"changed", "7", " ", 2},        {"cancelled", "7", " ", 3},       {"client 17", "17", " ", 0},
        {"client 70", "70", "170", 0},   {"no client", " ", " ", 0},
    };
    int multipla = 0;
    // arg(++multipla) fills both %1 markers, so the rows are numbered 1 to 8 in idProgressivo and
    // Multipla alike.
    for (const auto &row : rows)
        archive(QStringLiteral("INSERT INTO regarchPrestazioni (idProgressivo, Data, Descrizione, Divisa, idCliente, idSoggetto, "
                               "idFrazione, idRettificato, idStato, Importo, Multipla) "
                               "VALUES ('%1', '20260301', '%2', 'EUR', '%3', '%4', 0, 0, %5, 15000, %1)")
                    .arg(++multipla)
                    .arg(QLatin1String(row.description), QLatin1String(row.client), QLatin1String(row.second))
                    .arg(row.state));

    // form is given a pointer to this object, so it is declared first and destroyed last.
    FormBase base;
    auto parameters = std::make_shared<ParameterCollection>();
    parameters->Add(QStringLiteral("id_sos")).setValue(KvValue(1));
    base.setParameters(parameters);
    WizSegnalazioneUIF_F form;
    form.setBaseForm(&base);
    form.Init();
    ASSERT_TRUE(form.Read());
    form.LoadToolbar();

    QStringList listed;
    // reject() closes the list without a choice. If the runner is not called, listed stays empty
    // and the comparison fails.
    ZoomWindow::setRunner([&listed](ZoomWindow &zoom) {
        const QAbstractItemModel *model = zoom.list()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Descrizione"))
                for (int row = 0; row < model->rowCount(); ++row)
                    listed << model->index(row, column).data().toString();
        zoom.reject();
    });
    form.Importa_B_Click(3);
    // The runner refers to the local variable listed, so it must not outlive this test.
    ZoomWindow::setRunner({});

    listed.sort();
    EXPECT_EQ(listed, QStringList({"client", "rectified", "second subject"}));
    EXPECT_EQ(errors(), QStringList());
}

} // namespace
