#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Probe = std::int32_t (*)(std::int32_t, std::int32_t *, std::int32_t);
using Service = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t);
using VersionCode = std::int32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

void writeProgram(const QString &path, const QByteArray &script)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A copy of the library in a folder of its own, loaded as an installer loads it.
class LoadedProbe
{
public:
    explicit LoadedProbe(const QString &folder)
    {
        const QString copy = folder + QStringLiteral("/libSetuprobe.so");
        QFile::copy(QStringLiteral(KV_BIN_DIR "/libSetuprobe.so"), copy);
        m_handle = dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    ~LoadedProbe()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    template<class F> F function(const char *name) const { return m_handle ? reinterpret_cast<F>(dlsym(m_handle, name)) : nullptr; }
    const char *error() const { return dlerror(); }

private:
    void *m_handle = nullptr;
};

// The service control program of the test: records its arguments, one a line, and ends
// with a code of its own for each action.
const QByteArray FakeScm = "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/argomenti.txt\"; done\n"
                           "case \"$1\" in '-ACTION 1') exit 7 ;; '-ACTION 3') exit 4 ;; esac\n"
                           "exit 99\n";

TEST(Setuprobe, AnswersAnUnknownVersionHere)
{
    TempFolder folder;
    LoadedProbe probe(folder.path());
    const auto TestVersion = probe.function<Probe>("TestVersion");
    ASSERT_NE(TestVersion, nullptr) << probe.error();
    std::int32_t servicePack = 12345;
    EXPECT_EQ(TestVersion(0, &servicePack, 0), -1);
    EXPECT_EQ(servicePack, -1);

    struct Case { std::uint32_t platform, major, minor; std::int32_t code; } cases[] = {
        {1, 4, 0, 4}, {1, 4, 10, 2}, {1, 4, 90, 3}, {1, 4, 5, -1}, {2, 3, 51, 6}, {2, 4, 0, 1}, {2, 5, 0, 5},
        {2, 5, 1, 7}, {2, 5, 2, 8}, {2, 6, 0, -1}, {2, 10, 0, -1}, {0, 0, 0, -1},
    };
    const auto code = probe.function<VersionCode>("_ZN9Setuprobe14codiceVersioneEjjj");
    ASSERT_NE(code, nullptr) << probe.error();
    for (const Case &c : cases)
        EXPECT_EQ(code(c.platform, c.major, c.minor), c.code) << c.platform << " " << c.major << "." << c.minor;
}

TEST(Setuprobe, RunsTheServiceProgramBesideTheLibraryTwice)
{
    TempFolder folder;
    writeProgram(folder.file(QStringLiteral("scm")), FakeScm);
    LoadedProbe probe(folder.path());
    const auto TestMSSql = probe.function<Service>("TestMSSql");
    ASSERT_NE(TestMSSql, nullptr) << probe.error();
    EXPECT_EQ(TestMSSql(0, 0, 0), 4);
    QFile arguments(folder.file(QStringLiteral("argomenti.txt")));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), QByteArray("-ACTION 1\n-SERVICE MSSQLServer -SILENT 1\n"
                                              "-ACTION 3\n-SERVICE MSSQLServer -SILENT 1\n"));
}

// A program of that name on the search path is never started.
TEST(Setuprobe, WithoutTheServiceProgramBesideItAnswersMinusOne)
{
    TempFolder library;
    TempFolder elsewhere;
    writeProgram(elsewhere.file(QStringLiteral("scm.exe")), FakeScm);
    writeProgram(elsewhere.file(QStringLiteral("scm")), FakeScm);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(elsewhere.path()) + ':' + path);
    LoadedProbe probe(library.path());
    const auto TestMSSql = probe.function<Service>("TestMSSql");
    ASSERT_NE(TestMSSql, nullptr) << probe.error();
    EXPECT_EQ(TestMSSql(0, 0, 0), -1);
    qputenv("PATH", path);
    EXPECT_FALSE(QFileInfo::exists(elsewhere.file(QStringLiteral("argomenti.txt"))));
}

} // namespace
