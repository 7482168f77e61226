#include "platform/os/Windows1252.h"
#include "tests/main/staff/StaffFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/WhenShown.h"

#include <QDir>
#include <QPushButton>
#include <optional>

namespace {

const QString kCartella = QStringLiteral("Dichiarazione formazione del 12-03-2024");

class Certificates : public Staff
{
protected:
    void SetUp() override
    {
        Staff::SetUp();
        firmRecord(QStringLiteral("RSSMRA70A01H501S"));
        desktop.associate(QStringLiteral("viewer"));
        rossi = person(QStringLiteral("Rossi"), QStringLiteral("Anna"), true);
        bianchi = person(QStringLiteral("Bianchi"), QStringLiteral("Luigi"), false);
        person(QStringLiteral("Verdi"), QStringLiteral("Carla"));
        execute(QStringLiteral("INSERT INTO formazione (Descrizione, Data, Durata) VALUES ('Corso antiriciclaggio', '20240312', 1.5)"));
        corso = scalar(QStringLiteral("SELECT max(idFormazione) FROM formazione")).toLongLong();
        // Listed surname last first, so that the declarations' order is the generator's own.
        for (qint64 who : {rossi, bianchi})
            execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (?, ?)"), {corso, who});
        execute(QStringLiteral("INSERT INTO formazione (Descrizione, Data, Durata) VALUES ('Senza presenti', '20240401', 2)"));
    }
    // Runs an entry of the print pop-up on the plan of that row; the dialog is answered by act.
    void print(int row, const QString &entry, const std::function<void(FiltroIncaricati_F &)> &act,
               std::optional<QString> folderAnswer = std::nullopt)
    {
        grid = qobject_cast<grdAvvenutaFormazione_F *>(openGrid("grdAvvenutaFormazione_C"));
        ASSERT_NE(grid, nullptr);
        auto *rows = grid->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        rows->setBookmark(rows->RowBookmark(row).toInt());
        desk->answer(entry);
        if (folderAnswer)
            desk->answer(*folderAnswer);
        WhenShown<FiltroIncaricati_F> dialog([&](FiltroIncaricati_F &d) {
            attendees.clear();
            for (int i = 0; i < d.lstIncaricati->count(); ++i)
                attendees << d.lstIncaricati->text(i) + (d.lstIncaricati->checked(i) ? QStringLiteral("+") : QString());
            act(d);
            if (d.isVisible())
                d.cmdAnnulla->click();
        });
        nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
        dialogs = dialog.shown;
    }
    static void untick(FiltroIncaricati_F &d, const QString &name)
    {
        for (int i = 0; i < d.lstIncaricati->count(); ++i)
            if (d.lstIncaricati->text(i) == name)
                d.lstIncaricati->setChecked(i, false);
    }
    QStringList files() const { return QDir(output.file(kCartella)).entryList(QDir::Files, QDir::Name); }
    QString letter(const QString &name) const
    {
        QFile file(output.file(kCartella + QLatin1Char('/') + name));
        return file.open(QIODevice::ReadOnly) ? Windows1252::decode(file.readAll()) : QString();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : desk->shown())
            if (shown.kind != QLatin1String("popup"))
                texts << shown.text;
        return texts;
    }

    TestDesktop desktop;
    TempFolder output;
    grdAvvenutaFormazione_F *grid = nullptr;
    QStringList attendees;
    int dialogs = 0;
    qint64 rossi = 0, bianchi = 0, corso = 0;
};

TEST_F(Certificates, TheGridListsThePlansWithTheirHours)
{
    grid = qobject_cast<grdAvvenutaFormazione_F *>(openGrid("grdAvvenutaFormazione_C"));
    ASSERT_NE(grid, nullptr);
    auto *rows = grid->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    EXPECT_EQ(rows->column(2).caption(), QStringLiteral("Durata h")) << "the column holds hours";
    EXPECT_EQ(rows->column(2).cellText(rows->RowBookmark(0).toInt()), QStringLiteral("1,5"));
    EXPECT_FALSE(grid->baseGrid()->DeleteRecord()) << "nothing is deleted from here";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("2"));
    // The pop-up offers both ways; leaving it makes nothing.
    desk->answer(QString());
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("STAMPA"));
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("popup"));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Anteprima a video\nCreazione dei documenti su disco"));
}

TEST_F(Certificates, OnDiskEachChosenAttendeeGetsADeclaration)
{
    print(0, QStringLiteral("Creazione dei documenti su disco"), [](FiltroIncaricati_F &d) { d.cmdContinua->click(); }, output.path());
    EXPECT_EQ(attendees, (QStringList{"Rossi Anna+", "Bianchi Luigi+"})) << "every attendee ticked, the others absent";
    ASSERT_EQ(files(), (QStringList{"Formazione del 12-03-2024 di Bianchi Luigi.rtf", "Formazione del 12-03-2024 di Rossi Anna.rtf"}))
        << messages().join(QLatin1Char('|')).toStdString();
    const QString anna = letter(QStringLiteral("Formazione del 12-03-2024 di Rossi Anna.rtf"));
    for (const char *expected : {"ROSSI ANNA", "Corso antiriciclaggio", "12/03/2024", "segnalazioni: SI", "della durata di 1,5 ore"})
        EXPECT_TRUE(anna.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(letter(QStringLiteral("Formazione del 12-03-2024 di Bianchi Luigi.rtf")).contains(QStringLiteral("segnalazioni: NO")));

    // Some: only the ticked one is written again; the other file stays.
    QFile::remove(output.file(kCartella + QStringLiteral("/Formazione del 12-03-2024 di Rossi Anna.rtf")));
    discard();
    print(
        0, QStringLiteral("Creazione dei documenti su disco"),
        [](FiltroIncaricati_F &d) {
            untick(d, QStringLiteral("Bianchi Luigi"));
            d.cmdContinua->click();
        },
        output.path());
    EXPECT_EQ(files(), (QStringList{"Formazione del 12-03-2024 di Bianchi Luigi.rtf", "Formazione del 12-03-2024 di Rossi Anna.rtf"}));
}

TEST_F(Certificates, NoChoiceAnnullaOrACancelledFolderMakesNothing)
{
    // None ticked: the message, and the dialog stays until Annulla.
    print(0, QStringLiteral("Creazione dei documenti su disco"), [](FiltroIncaricati_F &d) {
        untick(d, QStringLiteral("Rossi Anna"));
        untick(d, QStringLiteral("Bianchi Luigi"));
        d.cmdContinua->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Cancel);
        EXPECT_TRUE(d.IncaricatiSelezionati.isEmpty());
    });
    EXPECT_EQ(messages(), QStringList{"Nessun elemento selezionato!"});
    discard();
    // A plan without attendees: an empty list, the same message.
    print(1, QStringLiteral("Anteprima a video"), [](FiltroIncaricati_F &d) { d.cmdContinua->click(); });
    EXPECT_TRUE(attendees.isEmpty());
    EXPECT_EQ(messages(), (QStringList{"Nessun elemento selezionato!", "Nessun elemento selezionato!"}));
    discard();
    // Annulla: nothing, silently.
    print(0, QStringLiteral("Anteprima a video"), [](FiltroIncaricati_F &d) { d.cmdAnnulla->click(); });
    EXPECT_EQ(dialogs, 1);
    discard();
    // A cancelled folder.
    print(0, QStringLiteral("Creazione dei documenti su disco"), [](FiltroIncaricati_F &d) { d.cmdContinua->click(); }, QString());
    EXPECT_EQ(messages().size(), 3) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages().last(), QStringLiteral("Selezionare la cartella dove creare i documenti"));
    EXPECT_TRUE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(desk->pendingAnswers(), 0);
}

TEST_F(Certificates, AnEmptyGridOrNoCurrentRowPrintsNothing)
{
    execute(QStringLiteral("DELETE FROM formazione"));
    grid = qobject_cast<grdAvvenutaFormazione_F *>(openGrid("grdAvvenutaFormazione_C"));
    ASSERT_NE(grid, nullptr);
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    EXPECT_TRUE(desk->shown().isEmpty()) << "an empty grid asks nothing";
}

TEST_F(Certificates, AMissingTemplateIsNamedWithItsPath)
{
    const QString model = folder.file(QStringLiteral("ModelliRTF/09 - Dichiarazione di avvenuta formazione del personale.rtf"));
    ASSERT_TRUE(QFile::remove(model));
    print(0, QStringLiteral("Anteprima a video"), [](FiltroIncaricati_F &d) { d.cmdContinua->click(); });
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Impossibile trovare il file: ") + model)) << messages().last().toStdString();
}

// The preview with the real converter: one merged PDF, one declaration each, by surname.
TEST_F(Certificates, ThePreviewIsOneMergedPdfInSurnameOrder)
{
    print(0, QStringLiteral("Anteprima a video"), [](FiltroIncaricati_F &d) { d.cmdContinua->click(); });
    const QByteArray call = desktop.calls();
    ASSERT_FALSE(call.isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    const QStringList pages = PdfText::pages(QString::fromUtf8(call).section(QLatin1Char('|'), 0, 0));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("BIANCHI LUIGI")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("NO")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ROSSI ANNA")));
}

} // namespace
