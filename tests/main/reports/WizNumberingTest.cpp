#include "main/controls/QXTextBox.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "tests/support/InProcesses.h"
#include "tests/support/OpenedFirm.h"

#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>
#include <memory>
#include <vector>

namespace {

class WizNumbering : public OpenedFirm
{
protected:
    static void archive(const QString &sql) { databases().regarchConnection().Execute(sql); }
    QString firmFile(const char *name) const { return folder.file(QStringLiteral("001/") + QLatin1String(name)); }
};

// Workstations making reports of the same year at the same time: each report is made by
// saving the primary subject's step, which numbers the report in its year under the
// archive's write lock. The numbers go on from the year's highest (another year's do not
// count), with no number given twice and none skipped.
TEST_F(WizNumbering, TwoProcessesMakingReportsAtOnceGetDistinctConsecutiveNumbers)
{
    constexpr int kEach = 20;
    const int year = QDate::currentDate().year();
    archive(QStringLiteral("INSERT INTO sosSEGNALAZIONE (IDSOS_PROG, IDSOS_ANNO) VALUES ('3', '%1'), ('90', '%2')")
                .arg(year)
                .arg(year - 1));

    // Each process opens its windows first and waits for the other, so that the saves of the
    // two run side by side.
    const QStringList made = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [](int process) {
        const QString ready = QDir(inProcessesFolder()).filePath(QStringLiteral("pronto"));
        std::vector<std::unique_ptr<WizSegnalazioneUIF_F>> forms;
        for (int i = 0; i < kEach; ++i) {
            forms.push_back(std::make_unique<WizSegnalazioneUIF_F>());
            forms.back()->Init();
            forms.back()->LoadToolbar();
            forms.back()->campo(QStringLiteral("NaturaGiuridica_T"))->setText(QStringLiteral("PF"));
            forms.back()->campo(QStringLiteral("Cognome_T"))->setText(QStringLiteral("Rossi"));
        }
        QFile(ready + QString::number(process)).open(QIODevice::WriteOnly);
        for (QElapsedTimer waiting; !QFile::exists(ready + QString::number(1 - process));) {
            if (!waiting.isValid())
                waiting.start();
            if (waiting.hasExpired(60000))
                return QStringLiteral("the other process never got ready");
            QThread::usleep(200);
        }
        QStringList lines;
        for (const auto &form : forms) {
            ErrorReporter::instance().Clear();
            form->Step_LV_ItemClick(WizSegnalazioneUIF_F::Segnalazione);
            QStringList line{QString::number(form->idSegnalazione())};
            for (const ErrorEntry &entry : ErrorReporter::instance().entries())
                line << entry.description;
            lines << line.join(QStringLiteral(" | "));
        }
        return lines.join(QLatin1Char('\n'));
    });

    QList<qint64> ids;
    for (const QString &text : made) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), kEach) << qPrintable(text);
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('|'))) << qPrintable(line);
            EXPECT_GT(line.toLongLong(), 0) << qPrintable(line);
            ids << line.toLongLong();
        }
    }

    QMap<qint64, QString> numbers;   // the new reports' numbers, by id
    QStringList years;
    for (const QString &row : lines(QStringLiteral("SELECT ID, IDSOS_PROG, IDSOS_ANNO FROM sosSEGNALAZIONE ORDER BY ID"))) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (ids.contains(cells.at(0).toLongLong()))
            numbers.insert(cells.at(0).toLongLong(), cells.at(1));
        years << cells.at(2);
    }
    ASSERT_EQ(numbers.size(), 2 * kEach) << "a report was counted twice or not made";
    EXPECT_EQ(years.count(QString::number(year)), 2 * kEach + 1);
    QList<int> given;
    for (const QString &number : numbers)
        given << number.toInt();
    std::sort(given.begin(), given.end());
    QList<int> expected;
    for (int n = 4; n < 4 + 2 * kEach; ++n)
        expected << n;
    EXPECT_EQ(given, expected);
    // Each report has its primary subject, written by the same save.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT id_sosSegnalazione) FROM sosSOGGETTO WHERE soggettoprimario = 1")),
              QString::number(2 * kEach));
}

} // namespace
