#include "shared/system/Registry.h"
#include "platform/controls/Interaction.h"
#include "platform/os/RegistryStore.h"

namespace {

const QString kPerUser = QStringLiteral("Software\\VB And VBA Program Settings\\");

// The listings let the user interface breathe between entries.
QStringList subKeysOf(quint32 root, const QString &path, bool *opened = nullptr)
{
    const auto keys = RegistryStore::subKeys(root, path);
    if (opened)
        *opened = keys.has_value();
    if (!keys)
        return {};
    for (int i = 0; i < keys->size(); ++i)
        Interaction::instance().doEvents();
    return *keys;
}

QList<RegistryStore::Value> valuesOf(quint32 root, const QString &path)
{
    const auto values = RegistryStore::values(root, path);
    if (!values)
        return {};
    for (int i = 0; i < values->size(); ++i)
        Interaction::instance().doEvents();
    return *values;
}

void copyTree(Registry &registry, const QString &subPath, quint32 targetRoot)
{
    const QString path = kPerUser + subPath;
    const QStringList keys = subKeysOf(RegistryStore::CurrentUser, path);
    if (keys.isEmpty())
        return;
    registry.CreateRegKey(targetRoot, path);
    for (const QString &name : keys) {
        const QString keyPath = path + QLatin1Char('\\') + name;
        registry.CreateRegKey(targetRoot, keyPath);
        for (const QString &value : registry.GetSubValueEnum(RegistryStore::CurrentUser, keyPath))
            registry.SaveRegString(targetRoot, keyPath, value,
                                   registry.ReadRegString(RegistryStore::CurrentUser, keyPath, value, QString()));
        copyTree(registry, subPath + QLatin1Char('\\') + name, targetRoot);
    }
}

} // namespace

bool Registry::CopyKeysFromCurrentUser(const QString &subPath, quint32 targetRoot)
{
    copyTree(*this, subPath, targetRoot);
    return true;
}

bool Registry::CreateRegKey(quint32 root, const QString &path)
{
    return RegistryStore::createKey(root, path);
}

QString Registry::ReadRegString(quint32 root, const QString &path, const QString &name, const QString &defaultValue)
{
    const auto value = RegistryStore::value(root, path, name);
    if (!value || value->type != RegistryStore::String)
        return defaultValue;
    const QString text = value->data.toString();
    const int zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

bool Registry::SaveRegString(quint32 root, const QString &path, const QString &name, const QString &text)
{
    if (!CreateRegKey(root, path))
        return false;
    RegistryStore::setValue(root, path, {name, RegistryStore::String, text});
    return true;
}

qint32 Registry::ReadRegWord(quint32 root, const QString &path, const QString &name)
{
    const auto value = RegistryStore::value(root, path, name);
    if (!value || value->type != RegistryStore::DWord)
        return 0;
    return static_cast<qint32>(value->data.toUInt());
}

void Registry::SaveRegWord(quint32 root, const QString &path, const QString &name, qint32 value)
{
    if (CreateRegKey(root, path))
        RegistryStore::setValue(root, path, {name, RegistryStore::DWord, static_cast<quint32>(value)});
}

void Registry::DeleteRegKey(quint32 root, const QString &path)
{
    RegistryStore::deleteKey(root, path);
}

bool Registry::DeleteRegValue(quint32 root, const QString &path, const QString &name)
{
    if (!RegistryStore::keyExists(root, path))
        return false;
    if (name.isEmpty())
        DeleteRegKey(root, path);
    else
        RegistryStore::deleteValue(root, path, name);
    return true;
}

QStringList Registry::GetSubKeyEnum(quint32 root, const QString &path)
{
    return subKeysOf(root, path);
}

KvValue Registry::SubKeyCount(quint32 root, const QString &path)
{
    bool opened = false;
    const QStringList keys = subKeysOf(root, path, &opened);
    return opened ? KvValue(static_cast<int>(keys.size())) : KvValue();
}

QString Registry::SubKeyName(quint32 root, const QString &path, int index)
{
    const QStringList keys = subKeysOf(root, path);
    return index >= 1 && index <= keys.size() ? keys.at(index - 1) : QString();
}

qint32 Registry::SubValueCount(quint32 root, const QString &path)
{
    return static_cast<qint32>(valuesOf(root, path).size());
}

QString Registry::SubValueName(quint32 root, const QString &path, int index)
{
    const QList<RegistryStore::Value> values = valuesOf(root, path);
    return index >= 1 && index <= values.size() ? values.at(index - 1).name : QString();
}

QStringList Registry::GetSubValueEnum(quint32 root, const QString &path)
{
    QStringList names;
    for (const RegistryStore::Value &value : valuesOf(root, path))
        names << value.name;
    return names;
}

QString Registry::SubValueType(quint32 root, const QString &path, int index)
{
    const QList<RegistryStore::Value> values = valuesOf(root, path);
    if (index < 1 || index > values.size())
        return QString();
    switch (values.at(index - 1).type) {
    case RegistryStore::String: return QStringLiteral("UNI");
    case RegistryStore::Binary: return QStringLiteral("BIN");
    case RegistryStore::DWord: return QStringLiteral("WRD");
    default: return QString();
    }
}

bool Registry::DecodeHKEYFromStringToEnum(const QString &name, quint32 &value)
{
    for (const quint32 root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                               HKEY_CURRENT_CONFIG, HKEY_DYN_DATA}) {
        if (RegistryStore::rootName(root) == name.toUpper()) {
            value = root;
            return true;
        }
    }
    return false;
}

bool Registry::DecodeHKEYFromEnumToString(quint32 value, QString &name)
{
    const QString found = RegistryStore::rootName(value);
    if (found.isEmpty())
        return false;
    name = found;
    return true;
}

QStringList Registry::GetKeyNames(quint32 root, const QString &path)
{
    return RegistryStore::subKeys(root, path).value_or(QStringList());
}
