#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>
#include <memory>

// One named setting. Kinds: 1 ordinary; 2 PathMaster, 3 FullPathDictionary, 4 PathLayouts,
// 5 PathTemp, 6 PathIcon, 7 PathBin, 8 PathReports.
class Setting
{
public:
    enum Kind { Ordinary = 1, MasterPath = 2, DictionaryFile = 3, LayoutPath = 4, TempPath = 5, IconPath = 6,
                ProgramPath = 7, ReportPath = 8 };

    Setting(const QString &name, int kind) : m_name(name), m_kind(kind) {}
    const QString &name() const { return m_name; }
    int kind() const { return m_kind; }
    const KvValue &value() const { return m_value; }
    void setValue(const KvValue &value) { m_value = value; }

private:
    QString m_name;
    int m_kind;
    KvValue m_value;
};

// The named settings of the run, found without regard to case.
class SettingsCollection
{
public:
    // A name already present is error 457.
    Setting &Add(const QString &name, int kind = Setting::Ordinary);
    // An unknown name is error 5.
    Setting &item(const QString &name);
    const Setting &item(const QString &name) const;
    bool contains(const QString &name) const;
    int count() const { return static_cast<int>(m_settings.size()); }
    // 1-based position.
    Setting &item(int position);

private:
    int indexOf(const QString &name) const;
    QList<std::shared_ptr<Setting>> m_settings;
};
