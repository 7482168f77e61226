#include "platform/os/RegistryStore.h"
#include "shared/system/Registry.h"
#include "tests/shared/system/SystemFixtures.h"

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\\\VB AND VBA PROGRAM SETTINGS\\\\KESTROVA.KFS\\\\PATH");

TEST(Registry, ValuesGoAndComeBackByKind)
{
    TestRegistry store;
    Registry registry;
    const quint32 hklm = Registry::HKEY_LOCAL_MACHINE;
    EXPECT_EQ(registry.ReadRegString(hklm, kKey, QStringLiteral("Master"), QStringLiteral("d")), QStringLiteral("d"));
    ASSERT_TRUE(registry.SaveRegString(hklm, kKey, QStringLiteral("Master"), QStringLiteral("/opt/kestrova/")));
    registry.SaveRegWord(hklm, kKey, QStringLiteral("Conta"), -5);
    RegistryStore::setValue(hklm, kKey, {QStringLiteral("Espanso"), RegistryStore::ExpandString, QStringLiteral("%HOME%")});
    RegistryStore::setValue(hklm, kKey, {QStringLiteral("Dati"), RegistryStore::Binary, QByteArray("\x01\x02", 2)});
    RegistryStore::setValue(hklm, kKey, {QStringLiteral("Troncato"), RegistryStore::String, QStringLiteral("abc") + QChar(0) + QStringLiteral("def")});

    // The single separators name the same key as the doubled ones.
    EXPECT_EQ(registry.ReadRegString(hklm, QStringLiteral("Software\\VB and VBA Program Settings\\Kestrova.kfs\\Path"),
                                     QStringLiteral("master"), QString()),
              QStringLiteral("/opt/kestrova/"));
    struct Case { const char *name; QString text; qint32 word; } cases[] = {
        {"Master", QStringLiteral("/opt/kestrova/"), 0},
        {"Conta", QStringLiteral("d"), -5},
        {"Espanso", QStringLiteral("d"), 0},
        {"Dati", QStringLiteral("d"), 0},
        {"Troncato", QStringLiteral("abc"), 0},
        {"Manca", QStringLiteral("d"), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(registry.ReadRegString(hklm, kKey, QString::fromLatin1(c.name), QStringLiteral("d")), c.text) << c.name;
        EXPECT_EQ(registry.ReadRegWord(hklm, kKey, QString::fromLatin1(c.name)), c.word) << c.name;
    }
    EXPECT_EQ(registry.ReadRegString(Registry::HKEY_CURRENT_USER, kKey, QStringLiteral("Master"), QStringLiteral("d")), QStringLiteral("d"))
        << "the user's root is a store of its own";
}

TEST(Registry, ListsKeysAndValuesInTheOrderMade)
{
    TestRegistry store;
    Registry registry;
    const quint32 hkcu = Registry::HKEY_CURRENT_USER;
    const QString key = QStringLiteral("Software\\Kestrova");
    for (const char *name : {"Zeta", "Alfa", "Mezzo"})
        registry.CreateRegKey(hkcu, key + QLatin1Char('\\') + QString::fromLatin1(name));
    registry.SaveRegString(hkcu, key, QStringLiteral("Nome"), QStringLiteral("x"));
    registry.SaveRegWord(hkcu, key, QStringLiteral("Numero"), 3);
    RegistryStore::setValue(hkcu, key, {QStringLiteral("Bytes"), RegistryStore::Binary, QByteArray("a")});
    RegistryStore::setValue(hkcu, key, {QStringLiteral("Lista"), RegistryStore::MultiString, QStringLiteral("a")});

    EXPECT_EQ(registry.GetSubKeyEnum(hkcu, key), (QStringList{"Zeta", "Alfa", "Mezzo"}));
    EXPECT_EQ(registry.GetKeyNames(hkcu, key), (QStringList{"Zeta", "Alfa", "Mezzo"}));
    EXPECT_EQ(registry.SubKeyCount(hkcu, key).toInt(), 3);
    EXPECT_EQ(registry.SubKeyName(hkcu, key, 3), QStringLiteral("Mezzo"));
    EXPECT_EQ(registry.SubKeyName(hkcu, key, 0), QString());
    EXPECT_EQ(registry.SubKeyName(hkcu, key, 4), QString());
    EXPECT_EQ(registry.GetSubValueEnum(hkcu, key), (QStringList{"Nome", "Numero", "Bytes", "Lista"}));
    EXPECT_EQ(registry.SubValueCount(hkcu, key), 4);
    EXPECT_EQ(registry.SubValueName(hkcu, key, 2), QStringLiteral("Numero"));
    QStringList types;
    for (int i = 1; i <= 5; ++i)
        types << registry.SubValueType(hkcu, key, i);
    EXPECT_EQ(types, (QStringList{"UNI", "WRD", "BIN", "", ""}));

    const QString missing = key + QStringLiteral("\\Manca");
    EXPECT_TRUE(registry.SubKeyCount(hkcu, missing).isEmpty());
    EXPECT_EQ(registry.SubValueCount(hkcu, missing), 0);
    EXPECT_TRUE(registry.GetSubKeyEnum(hkcu, missing).isEmpty());
    EXPECT_FALSE(registry.DeleteRegValue(hkcu, missing, QStringLiteral("x")));

    EXPECT_TRUE(registry.DeleteRegValue(hkcu, key, QStringLiteral("numero")));
    EXPECT_EQ(registry.SubValueCount(hkcu, key), 3);
    EXPECT_TRUE(registry.DeleteRegValue(hkcu, key + QStringLiteral("\\Alfa"), QString()));
    EXPECT_EQ(registry.GetSubKeyEnum(hkcu, key), (QStringList{"Zeta", "Mezzo"}));
}

TEST(Registry, NamesTheRootsAndCopiesTheUsersTreeAsText)
{
    TestRegistry store;
    Registry registry;
    struct Case { const char *name; bool known; quint32 value; } cases[] = {
        {"hkey_local_machine", true, 0x80000002u}, {"HKEY_CURRENT_USER", true, 0x80000001u},
        {"HKEY_DYN_DATA", true, 0x80000006u}, {"HKEY_PERFORMANCE_DATA", false, 7u}, {"", false, 7u},
    };
    for (const Case &c : cases) {
        quint32 value = 7u;
        EXPECT_EQ(registry.DecodeHKEYFromStringToEnum(QString::fromLatin1(c.name), value), c.known) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    QString name = QStringLiteral("invariato");
    EXPECT_TRUE(registry.DecodeHKEYFromEnumToString(0x80000003u, name));
    EXPECT_EQ(name, QStringLiteral("HKEY_USERS"));
    EXPECT_FALSE(registry.DecodeHKEYFromEnumToString(0x80000004u, name));
    EXPECT_EQ(name, QStringLiteral("HKEY_USERS"));

    const QString root = QStringLiteral("Software\\VB And VBA Program Settings\\Kestrova");
    registry.SaveRegString(Registry::HKEY_CURRENT_USER, root, QStringLiteral("Proprio"), QStringLiteral("non copiato"));
    registry.SaveRegString(Registry::HKEY_CURRENT_USER, root + QStringLiteral("\\Finestre"), QStringLiteral("Larghezza"), QStringLiteral("800"));
    registry.SaveRegWord(Registry::HKEY_CURRENT_USER, root + QStringLiteral("\\Finestre"), QStringLiteral("Stato"), 2);
    registry.SaveRegString(Registry::HKEY_CURRENT_USER, root + QStringLiteral("\\Finestre\\Griglia"), QStringLiteral("Colonne"), QStringLiteral("5"));
    EXPECT_TRUE(registry.CopyKeysFromCurrentUser(QStringLiteral("Kestrova"), Registry::HKEY_LOCAL_MACHINE));

    const quint32 hklm = Registry::HKEY_LOCAL_MACHINE;
    EXPECT_EQ(registry.ReadRegString(hklm, root + QStringLiteral("\\Finestre"), QStringLiteral("Larghezza"), QString()), QStringLiteral("800"));
    EXPECT_EQ(registry.ReadRegString(hklm, root + QStringLiteral("\\Finestre"), QStringLiteral("Stato"), QStringLiteral("d")), QString())
        << "a 32-bit value arrives as an empty text";
    EXPECT_EQ(registry.ReadRegString(hklm, root + QStringLiteral("\\Finestre\\Griglia"), QStringLiteral("Colonne"), QString()), QStringLiteral("5"));
    EXPECT_EQ(registry.SubValueCount(hklm, root), 0) << "the starting key's own values stay behind";
}

} // namespace
