#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The registry: keys holding sub-keys and typed values, found without regard to case and
// listed in the order they were made. The current user's root lives in the user's
// configuration folder; every other root in one file of the machine, shared by every
// program of the suite wherever it lies (an upgrade runs from its own folder and still
// finds the installation). A store that cannot be written refuses the change and answers
// False.
class RegistryStore
{
public:
    enum Root : quint32 {
        ClassesRoot = 0x80000000u,
        CurrentUser = 0x80000001u,
        LocalMachine = 0x80000002u,
        Users = 0x80000003u,
        CurrentConfig = 0x80000005u,
        DynData = 0x80000006u
    };
    enum Type { String = 1, ExpandString = 2, Binary = 3, DWord = 4, MultiString = 7 };

    struct Value
    {
        QString name;
        int type = String;
        QVariant data;   // QString for the text kinds, quint32 for DWord, QByteArray otherwise
    };

    // The name of a root ("HKEY_LOCAL_MACHINE"); "" for any other value.
    static QString rootName(quint32 root);

    static bool keyExists(quint32 root, const QString &path);
    // Creates the key and any missing parent; True when it exists afterwards.
    static bool createKey(quint32 root, const QString &path);
    // Fails for a missing key, a key with sub-keys, or a store that cannot be written.
    static bool deleteKey(quint32 root, const QString &path);
    static std::optional<QStringList> subKeys(quint32 root, const QString &path);

    static std::optional<QList<Value>> values(quint32 root, const QString &path);
    static std::optional<Value> value(quint32 root, const QString &path, const QString &name);
    // Creates the key when missing; replaces a value of the same name in its place.
    static bool setValue(quint32 root, const QString &path, const Value &value);
    static bool deleteValue(quint32 root, const QString &path, const QString &name);

    // The environment variable that moves the machine's store elsewhere (for the programs
    // a test starts); unset, the store is the machine's file.
    static constexpr const char *MachineStoreVariable = "KV_MACHINE_REGISTRY";

    // Where the two scopes are kept; an empty path goes back to the default.
    static void setLocations(const QString &systemFile, const QString &userFile);
    static QString systemFile();
    static QString userFile();
};
