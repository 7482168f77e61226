#include "main/reports/ZoomItem_C.h"
#include "platform/common/ZoomWindow.h"
#include "shared/system/Utility.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/UserInput.h"
#include "tests/support/ZoomSearch.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Small code lists in the general database and one coded field on a form.
class ZoomItem : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        for (const char *table : {"lckSosZoom", "lcksosCAB", "lckAteco2007"})
            execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        execute(QStringLiteral("INSERT INTO lckSosZoom (Tipo, Codice, Descrizione) VALUES "
                               "(17, '01', 'Tipologia uno'), (17, '02', 'Tipologia due'), (5, '01', 'SI'), (5, '02', 'NO')"));
        // Andalo and Cavedago share a postal code; Roma has two postal codes under one CAB.
        execute(QStringLiteral("INSERT INTO lcksosCAB (CAP, CAB, Comune, id_comune) VALUES "
                               "('00118', '03205', 'Roma', 1), ('00199', '03205', 'Roma', 1), ('20121', '01600', 'Milano', 2), "
                               "('38010', '34670', 'Andalo', 3), ('38010', '34690', 'Cavedago', 4), ('00000', '99999', 'Senza CAP', 5)"));
        execute(QStringLiteral("INSERT INTO lckAteco2007 (CodiceOmnigest, Codice, Descrizione) VALUES "
                               "('011100', '01.11.00', 'Coltivazione di cereali'), ('620100', '62.01.00', 'Produzione di software')"));
        execute(QStringLiteral("INSERT OR REPLACE INTO lckProvince (SiglaProvincia, NomeProvincia) VALUES ('ZQ', 'Provincia di prova')"));
        execute(QStringLiteral("INSERT INTO lckPaesiEsteri (IDPaeseEstero, Codice, Descrizione) VALUES (990001, '087', 'Paese di prova')"));
        execute(QStringLiteral("INSERT INTO lckValute (IDValute, Sigla, Codice, Valuta) VALUES (990001, 'XTS', '998', 'Valuta di prova')"));
        form.show();
        item.setZLabel(&caption);
        item.setZCode(&code);
        item.setZText(&text);
    }
    void TearDown() override
    {
        ZoomWindow::setRunner({});
        OpenedFirm::TearDown();
    }

    void kind(int tipo) { caption.setProperty("Tag", QString::number(tipo)); }

    // The next lists are answered by picking the row with that description ("": cancelled);
    // each list's caption and rows ("code|description", as shown) are kept.
    void answer(const QString &description)
    {
        ZoomWindow::setRunner([this, description](ZoomWindow &zoom) {
            captions << zoom.caption();
            QStringList rows;
            const QAbstractItemModel *model = zoom.list()->model();
            const QHeaderView *header = zoom.list()->horizontalHeader();
            int picked = -1;
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList cells;
                for (int visual = 0; visual < header->count(); ++visual)
                    if (!zoom.list()->isColumnHidden(header->logicalIndex(visual)))
                        cells << model->index(row, header->logicalIndex(visual)).data().toString();
                rows << cells.join(QLatin1Char('|'));
                if (!description.isEmpty() && cells.value(1) == description)
                    picked = row;
            }
            rows.sort();
            listed << rows.join(QLatin1Char(' '));
            if (picked < 0) {
                zoom.reject();
                return;
            }
            zoom.list()->setCurrentIndex(model->index(picked, header->logicalIndex(0)));
            zoom.accept();
        });
    }

    QWidget form;
    QLabel caption{QStringLiteral("Tipologia"), &form};
    QXTextBox code{&form};
    QLabel text{&form};
    ZoomItem_C item;
    QStringList captions, listed;
};

TEST_F(ZoomItem, ATypedCodeShowsItsDescriptionFromTheKindsTable)
{
    struct Case
    {
        int kind;
        QString code, shown;
    };
    const QString vuoto = ZoomItem_C::CampoVuoto;
    const QList<Case> cases = {
        {17, "", vuoto},
        {17, "   ", vuoto},
        {17, "0", vuoto},
        {17, "01", "Tipologia uno"},
        {5, "01", "SI"},                     // the same code in another list
        {5, "02", "NO"},
        {17, "03", ""},                      // unknown: the old text goes
        {17, "x' or '1'='1", ""},
        {30, "20121", "Milano"},             // CAP boxes by postal code
        {30, "01600", ""},
        {31, "01600", "Milano"},             // municipalities by CAB
        {31, "20121", ""},
        {28, "620100", "Produzione di software"},
        {28, "62.01.00", ""},
        {29, "998", "Valuta di prova"},
        {32, "zq", "Provincia di prova"},
        {33, "087", "Paese di prova"},
    };
    for (const Case &c : cases) {
        kind(c.kind);
        code.setText(QStringLiteral("99"));   // a change even when the code is the same as before
        text.setText(QStringLiteral("Testo precedente"));
        code.setText(c.code);
        EXPECT_EQ(text.text(), c.shown) << c.kind << " " << qPrintable(c.code);
    }
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(ZoomItem, AFailingLookUpIsCollectedAndEmptiesTheDescription)
{
    kind(33);
    execute(QStringLiteral("ALTER TABLE lckPaesiEsteri RENAME COLUMN Codice TO CodicePaese"));
    // The list still reads the rows, through a view that the look-up does not use: a
    // chosen row is written as it is, with no look-up.
    execute(QStringLiteral("CREATE TEMP VIEW lckPaesiEsteri AS SELECT CodicePaese AS Codice, Descrizione FROM main.lckPaesiEsteri"));
    answer(QStringLiteral("Paese di prova"));
    item.Zoom();
    EXPECT_EQ(code.text(), QStringLiteral("087"));
    EXPECT_EQ(text.text(), QStringLiteral("Paese di prova"));
    EXPECT_EQ(errors(), QStringList());

    text.setText(QStringLiteral("Testo precedente"));
    code.setText(QStringLiteral("087"));
    EXPECT_EQ(text.text(), QString());
    ASSERT_EQ(errors(), QStringList{QStringLiteral("Errore durante la lettura di lckPaesiEsteri")});
    EXPECT_EQ(ErrorReporter::instance().entries().first().source, Utility::ProgramName() + QStringLiteral(".ZoomItem_C.Zoom"));
    EXPECT_TRUE(ErrorReporter::instance().entries().first().flag);
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(ZoomItem, TheListOffersOnlyTheKindsRows)
{
    struct Case
    {
        int kind;
        QString rows;
    };
    const QList<Case> cases = {
        {17, "01|Tipologia uno 02|Tipologia due"},
        {5, "01|SI 02|NO"},
        {30, "00118|Roma 00199|Roma 20121|Milano 38010|Andalo 38010|Cavedago"},
        {31, "01600|Milano 03205|Roma 34670|Andalo 34690|Cavedago 99999|Senza CAP"},
        {28, "011100|Coltivazione di cereali 620100|Produzione di software"},
    };
    answer(QString());
    for (const Case &c : cases) {
        kind(c.kind);
        listed.clear();
        item.Zoom();
        EXPECT_EQ(listed, QStringList{c.rows}) << c.kind;
    }
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(ZoomItem, EveryKindOfListIsHeadedByWordsThatFit)
{
    ZoomSearch zoom;
    for (int tipo : {17, 28, 29, 30, 31, 32, 33}) {
        kind(tipo);
        item.Zoom();
    }
    EXPECT_EQ(zoom.shown, 7);
    EXPECT_TRUE(zoom.faults.isEmpty()) << zoom.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(errors(), QStringList());
}

// The intelligence unit's tables ship empty: a list without codes does not open empty but
// says which table is empty and what fills the field meanwhile.
TEST_F(ZoomItem, AListWithoutCodesSaysWhichTableIsEmpty)
{
    const auto message = [](const char *list, const char *table) {
        return QStringLiteral("L'elenco «%1» è vuoto: la tabella %2 non contiene codici. Le tabelle dei codici dell'Unità di "
                              "informazione finanziaria non sono fornite con il programma; finché non sono caricate "
                              "nel database generale, il campo si riempie solo importando un cliente o una prestazione "
                              "(pulsante «Importa») o riaprendo una segnalazione già salvata.")
            .arg(QString::fromUtf8(list), QString::fromLatin1(table));
    };
    answer(QString());
    kind(24);   // kind 17 has codes, 24 none
    caption.setText(QStringLiteral("Legame Operazione / Soggetto"));
    item.Zoom();
    execute(QStringLiteral("DELETE FROM lcksosCAB"));
    kind(31);
    caption.setText(QStringLiteral("Comune"));
    item.Zoom();
    EXPECT_EQ(listed, QStringList()) << "no list opened";
    EXPECT_EQ(errors(), (QStringList{message("Legame Operazione / Soggetto", "lckSosZoom"), message("Comune", "lcksosCAB")}));
}

TEST_F(ZoomItem, F3AndF4OpenTheListAndTheChosenRowIsWrittenAsPicked)
{
    kind(30);
    caption.setText(QStringLiteral("CAP"));
    // The row picked, though Andalo comes first under the same postal code.
    answer(QStringLiteral("Cavedago"));
    UserInput::press(code.edit(), Qt::Key_F3);
    EXPECT_EQ(captions, QStringList{QStringLiteral("CAP")});
    EXPECT_EQ(code.text(), QStringLiteral("38010"));
    EXPECT_EQ(text.text(), QStringLiteral("Cavedago"));
    code.setText(QStringLiteral("38010"));
    EXPECT_EQ(text.text(), QStringLiteral("Andalo"));

    kind(28);
    answer(QStringLiteral("Coltivazione di cereali"));
    UserInput::press(code.edit(), Qt::Key_F4);
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(code.text(), QStringLiteral("011100"));   // the stored code, not the dotted one
    EXPECT_EQ(text.text(), QStringLiteral("Coltivazione di cereali"));

    // The keys are taken from the box; with Shift, or any other key, nothing opens.
    struct Key
    {
        int keyCode, shift, after;
        qsizetype lists;
    };
    const QList<Key> keys = {{114, 0, 0, 3}, {115, 0, 0, 4}, {114, 1, 114, 4}, {115, 2, 115, 4}, {113, 0, 113, 4}};
    for (const Key &k : keys) {
        int keyCode = k.keyCode;
        emit code.KeyDown(keyCode, k.shift);
        EXPECT_EQ(keyCode, k.after) << k.keyCode << " " << k.shift;
        EXPECT_EQ(captions.size(), k.lists) << k.keyCode << " " << k.shift;
    }
    QKeyEvent shiftF3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
    QCoreApplication::sendEvent(code.edit(), &shiftF3);
    EXPECT_EQ(captions.size(), 4);

    answer(QString());
    item.Zoom();
    EXPECT_EQ(captions.size(), 5);
    EXPECT_EQ(code.text(), QStringLiteral("011100"));   // cancelled: nothing changes
    EXPECT_EQ(text.text(), QStringLiteral("Coltivazione di cereali"));
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(shownErrors(), QStringList());

    // A failure behind the keys is shown at once.
    caption.setProperty("Tag", QStringLiteral("x"));
    UserInput::press(code.edit(), Qt::Key_F3);
    EXPECT_EQ(captions.size(), 5);
    EXPECT_EQ(shownErrors(), QStringList{QStringLiteral("Tipo di elenco non valido: \"x\".")});
}

TEST_F(ZoomItem, AFieldWithoutDescriptionStillTakesTheChosenCode)
{
    kind(5);
    item.setZText(nullptr);
    answer(QStringLiteral("NO"));
    item.Zoom();
    EXPECT_EQ(code.text(), QStringLiteral("02"));
    code.setText(QStringLiteral("01"));
    EXPECT_EQ(text.text(), QString());
    EXPECT_EQ(errors(), QStringList());
}

} // namespace
