#include "shared/system/SistemaOperativo.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

TEST(SistemaOperativo, SortsTheVersionIntoItsCodeAndFamily)
{
    struct Case { quint32 major, minor, platform; int code; bool nt, ntWithout351, family98, family98Without95; } cases[] = {
        {5, 1, 2, 2, true, true, false, false},      // XP
        {4, 0, 1, 7, false, false, true, false},     // 95
        {4, 0, 2, 4, true, true, false, false},      // NT 4.0
        {4, 10, 1, 6, false, false, true, true},     // 98
        {4, 90, 1, 5, false, false, true, true},     // Me
        {3, 51, 2, 8, true, false, false, false},    // NT 3.51
        {5, 0, 2, 3, true, true, false, false},
        {5, 2, 2, 1, true, true, false, false},
        {6, 1, 2, 0, false, false, false, false},    // 7 and later are not known
        {5, 3, 2, 0, false, false, false, false},
    };
    for (const Case &c : cases) {
        SistemaOperativo system;
        SystemVersion version;
        version.major = c.major;
        version.minor = c.minor;
        version.platform = c.platform;
        system.Init(version);
        EXPECT_EQ(system.sistemaOperativo(), c.code) << c.major << "." << c.minor;
        EXPECT_EQ(system.FamigliaNT(false), c.nt) << c.major << "." << c.minor;
        EXPECT_EQ(system.FamigliaNT(true), c.ntWithout351) << c.major << "." << c.minor;
        EXPECT_EQ(system.Famiglia98(false), c.family98) << c.major << "." << c.minor;
        EXPECT_EQ(system.Famiglia98(true), c.family98Without95) << c.major << "." << c.minor;
    }
}

TEST(SistemaOperativo, ThisSystemIsNoneOfThemAndDebugShowsTheRecord)
{
    auto desk = ScriptedInteraction::install();
    SistemaOperativo system;
    system.Init();
    EXPECT_EQ(system.sistemaOperativo(), 0);
    EXPECT_TRUE(desk->shown().isEmpty());

    SistemaOperativo debug;
    debug.setDebugMode(true);
    SystemVersion version;
    version.major = 5;
    version.minor = 1;
    version.build = 2600;
    version.platform = 2;
    version.servicePack = QStringLiteral("Service Pack 3");
    debug.Init(version);
    EXPECT_EQ(debug.InformazioniAggiuntive(), QStringLiteral("Service Pack 3"));
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_TRUE(desk->shown().first().text.startsWith(QStringLiteral("dwBuildNumber=2600\r\ndwMajorVersion=5\r\n")));
    EXPECT_TRUE(desk->shown().first().text.contains(QStringLiteral("dwOSVersionInfoSize=148\r\ndwPlatformId=2\r\nszCSDVersion=Service Pack 3")));
}

} // namespace
