#include "platform/controls/DesignFont.h"
#include "platform/controls/Language.h"
#include "platform/controls/WebBrowser.h"
#include "platform/os/RegistryStore.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every test starts with an empty error list and a scripted operator.
class ResetEnvironment : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        ErrorReporter::instance().Clear();
        ScriptedInteraction::install();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The machine's registry of a test run is its own, for the programs it starts too; their
    // temporary folders lie within the run's, so that a program killed by its test leaves none
    // behind once the run ends.
    std::unique_ptr<QTemporaryDir> run;
    if (qEnvironmentVariableIsEmpty(RegistryStore::MachineStoreVariable)) {
        run = std::make_unique<QTemporaryDir>();
        qputenv(RegistryStore::MachineStoreVariable, QDir(run->path()).filePath(QStringLiteral("registro.json")).toLocal8Bit());
        qputenv("TMPDIR", run->path().toLocal8Bit());
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The web engine renders on the offscreen platform as it is (software, no GPU).
    WebBrowser::prepareProcess();
    QApplication app(argc, argv);
    DesignFont::apply();
    Language::apply();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEnvironment);
    return RUN_ALL_TESTS();
}
