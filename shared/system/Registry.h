#pragma once

#include "platform/data/KvValue.h"

#include <QString>
#include <QStringList>

// The registry calls of the suite. Roots are the Windows handle values (0x80000002 for
// HKEY_LOCAL_MACHINE ...); paths are below the root; positions are 1-based. No member
// raises but CopyKeysFromCurrentUser and GetKeyNames.
class Registry
{
public:
    static constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
    static constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
    static constexpr quint32 HKEY_USERS = 0x80000003u;
    static constexpr quint32 HKEY_CURRENT_CONFIG = 0x80000005u;
    static constexpr quint32 HKEY_DYN_DATA = 0x80000006u;

    // Copies the per-user settings below "Software\VB And VBA Program Settings\" + subPath
    // to the same path under the target root, as text values. Always True.
    bool CopyKeysFromCurrentUser(const QString &subPath, quint32 targetRoot);
    bool CreateRegKey(quint32 root, const QString &path);
    // The default unless the value exists and is text (REG_SZ).
    QString ReadRegString(quint32 root, const QString &path, const QString &name, const QString &defaultValue);
    // True when the key could be created or opened; the write itself is not checked.
    bool SaveRegString(quint32 root, const QString &path, const QString &name, const QString &text);
    // 0 unless the value exists and is a REG_DWORD.
    qint32 ReadRegWord(quint32 root, const QString &path, const QString &name);
    void SaveRegWord(quint32 root, const QString &path, const QString &name, qint32 value);
    void DeleteRegKey(quint32 root, const QString &path);
    // An empty name deletes the key itself. False only when the key cannot be opened.
    bool DeleteRegValue(quint32 root, const QString &path, const QString &name);
    // Empty when the key cannot be opened.
    QStringList GetSubKeyEnum(quint32 root, const QString &path);
    // Empty (unset) when the key cannot be opened.
    KvValue SubKeyCount(quint32 root, const QString &path);
    QString SubKeyName(quint32 root, const QString &path, int index);
    qint32 SubValueCount(quint32 root, const QString &path);
    QString SubValueName(quint32 root, const QString &path, int index);
    QStringList GetSubValueEnum(quint32 root, const QString &path);
    // "UNI" text, "BIN" bytes, "WRD" 32-bit number, "" any other type or position.
    QString SubValueType(quint32 root, const QString &path, int index);
    // Upper-cased names of the root table; value unchanged and False for any other.
    bool DecodeHKEYFromStringToEnum(const QString &name, quint32 &value);
    bool DecodeHKEYFromEnumToString(quint32 value, QString &name);
    QStringList GetKeyNames(quint32 root, const QString &path);
};
