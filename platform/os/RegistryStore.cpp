#include "platform/os/RegistryStore.h"
#include "platform/os/LockedFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <functional>

namespace {

struct Node
{
    QString name;
    QList<RegistryStore::Value> values;
    QList<Node> keys;
};

QString &systemLocation()
{
    static QString path;
    return path;
}

QString &userLocation()
{
    static QString path;
    return path;
}

QString storeOf(quint32 root)
{
    return root == RegistryStore::CurrentUser ? RegistryStore::userFile() : RegistryStore::systemFile();
}

// The root's name, then the components of the path; doubled separators count as one.
QStringList componentsOf(quint32 root, const QString &path)
{
    QStringList parts = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    parts.prepend(RegistryStore::rootName(root));
    return parts;
}

Node fromJson(const QJsonObject &object)
{
    Node node;
    node.name = object.value(QLatin1String("name")).toString();
    for (const QJsonValue &item : object.value(QLatin1String("values")).toArray()) {
        const QJsonObject v = item.toObject();
        RegistryStore::Value value;
        value.name = v.value(QLatin1String("name")).toString();
        value.type = v.value(QLatin1String("type")).toInt(RegistryStore::String);
        const QJsonValue data = v.value(QLatin1String("data"));
        if (value.type == RegistryStore::String || value.type == RegistryStore::ExpandString
            || value.type == RegistryStore::MultiString)
            value.data = data.toString();
        else if (value.type == RegistryStore::DWord)
            value.data = static_cast<quint32>(data.toInteger());
        else
            value.data = QByteArray::fromBase64(data.toString().toLatin1());
        node.values.append(value);
    }
    for (const QJsonValue &item : object.value(QLatin1String("keys")).toArray())
        node.keys.append(fromJson(item.toObject()));
    return node;
}

QJsonObject toJson(const Node &node)
{
    QJsonArray values;
    for (const RegistryStore::Value &value : node.values) {
        QJsonValue data;
        if (value.type == RegistryStore::String || value.type == RegistryStore::ExpandString
            || value.type == RegistryStore::MultiString)
            data = value.data.toString();
        else if (value.type == RegistryStore::DWord)
            data = static_cast<qint64>(value.data.toUInt());
        else
            data = QString::fromLatin1(value.data.toByteArray().toBase64());
        values.append(QJsonObject{{QStringLiteral("name"), value.name}, {QStringLiteral("type"), value.type},
                                  {QStringLiteral("data"), data}});
    }
    QJsonArray keys;
    for (const Node &key : node.keys)
        keys.append(toJson(key));
    return QJsonObject{{QStringLiteral("name"), node.name}, {QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

Node parse(const QByteArray &content)
{
    return fromJson(QJsonDocument::fromJson(content).object());
}

Node load(quint32 root)
{
    QFile file(storeOf(root));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

Node *child(Node &node, const QString &name)
{
    for (Node &key : node.keys)
        if (key.name.compare(name, Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

Node *find(Node &top, const QStringList &parts)
{
    Node *node = &top;
    for (const QString &part : parts)
        if (!(node = child(*node, part)))
            return nullptr;
    return node;
}

int indexOfValue(const Node &node, const QString &name)
{
    for (int i = 0; i < node.values.size(); ++i)
        if (node.values.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Applies a change to the store of the root; False when it was refused or not written.
bool change(quint32 root, const std::function<bool(Node &)> &apply)
{
    if (RegistryStore::rootName(root).isEmpty())
        return false;
    const QString file = storeOf(root);
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool applied = false;
    const bool written = LockedFile::rewrite(file, [&](QByteArray &content) {
        Node top = parse(content);
        applied = apply(top);
        if (applied)
            content = QJsonDocument(toJson(top)).toJson(QJsonDocument::Indented);
        return applied;
    });
    return written && applied;
}

Node *makePath(Node &top, const QStringList &parts)
{
    Node *node = &top;
    for (const QString &part : parts) {
        Node *next = child(*node, part);
        if (!next) {
            node->keys.append(Node{part, {}, {}});
            next = &node->keys.last();
        }
        node = next;
    }
    return node;
}

} // namespace

QString RegistryStore::rootName(quint32 root)
{
    switch (root) {
    case ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users: return QStringLiteral("HKEY_USERS");
    case CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case DynData: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

void RegistryStore::setLocations(const QString &systemFile, const QString &userFile)
{
    systemLocation() = systemFile;
    userLocation() = userFile;
}

QString RegistryStore::systemFile()
{
    if (!systemLocation().isEmpty())
        return systemLocation();
    const QString chosen = qEnvironmentVariable(MachineStoreVariable);
    return chosen.isEmpty() ? QStringLiteral(KV_MACHINE_REGISTRY) : chosen;
}

QString RegistryStore::userFile()
{
    if (userLocation().isEmpty())
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("Kestrova/registro.json"));
    return userLocation();
}

bool RegistryStore::keyExists(quint32 root, const QString &path)
{
    if (rootName(root).isEmpty())
        return false;
    Node top = load(root);
    return find(top, componentsOf(root, path)) != nullptr;
}

bool RegistryStore::createKey(quint32 root, const QString &path)
{
    if (keyExists(root, path))
        return true;
    return change(root, [&](Node &top) {
        makePath(top, componentsOf(root, path));
        return true;
    });
}

bool RegistryStore::deleteKey(quint32 root, const QString &path)
{
    const QStringList parts = componentsOf(root, path);
    if (parts.size() < 2)
        return false;
    return change(root, [&](Node &top) {
        Node *parent = find(top, parts.mid(0, parts.size() - 1));
        if (!parent)
            return false;
        for (int i = 0; i < parent->keys.size(); ++i) {
            if (parent->keys.at(i).name.compare(parts.last(), Qt::CaseInsensitive) != 0)
                continue;
            if (!parent->keys.at(i).keys.isEmpty())
                return false;
            parent->keys.removeAt(i);
            return true;
        }
        return false;
    });
}

std::optional<QStringList> RegistryStore::subKeys(quint32 root, const QString &path)
{
    if (rootName(root).isEmpty())
        return std::nullopt;
    Node top = load(root);
    const Node *node = find(top, componentsOf(root, path));
    if (!node)
        return std::nullopt;
    QStringList names;
    for (const Node &key : node->keys)
        names << key.name;
    return names;
}

std::optional<QList<RegistryStore::Value>> RegistryStore::values(quint32 root, const QString &path)
{
    if (rootName(root).isEmpty())
        return std::nullopt;
    Node top = load(root);
    const Node *node = find(top, componentsOf(root, path));
    if (!node)
        return std::nullopt;
    return node->values;
}

std::optional<RegistryStore::Value> RegistryStore::value(quint32 root, const QString &path, const QString &name)
{
    const auto all = values(root, path);
    if (!all)
        return std::nullopt;
    for (const Value &value : *all)
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

bool RegistryStore::setValue(quint32 root, const QString &path, const Value &value)
{
    return change(root, [&](Node &top) {
        Node *node = makePath(top, componentsOf(root, path));
        const int index = indexOfValue(*node, value.name);
        if (index >= 0)
            node->values[index] = Value{node->values.at(index).name, value.type, value.data};
        else
            node->values.append(value);
        return true;
    });
}

bool RegistryStore::deleteValue(quint32 root, const QString &path, const QString &name)
{
    return change(root, [&](Node &top) {
        Node *node = find(top, componentsOf(root, path));
        const int index = node ? indexOfValue(*node, name) : -1;
        if (index < 0)
            return false;
        node->values.removeAt(index);
        return true;
    });
}
