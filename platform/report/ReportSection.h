#pragma once

#include "platform/report/ReportField.h"

#include <QString>
#include <memory>
#include <vector>

// One section of a report: laid out once for each occurrence (the detail once for
// each record), from its fields. Heights are twips.
class ReportSection
{
public:
    enum Kind { ReportHeader, ReportFooter, PageHeader, PageFooter, GroupHeader, GroupFooter, Detail };

    // group: the 0-based group of a group header or footer, -1 otherwise.
    ReportSection(const QString &name, Kind kind, int group, const QString &reportName);

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    int group() const { return m_group; }
    int height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    // A hidden section takes no room and prints nothing.
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool newPageBefore() const { return m_newPageBefore; }
    bool newPageAfter() const { return m_newPageAfter; }
    void setNewPage(bool before, bool after);
    // A group header printed again, with Continued true, at the top of every page that
    // its group runs on to.
    bool repeated() const { return m_repeated; }
    void setRepeated(bool on) { m_repeated = on; }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // 0-based; out of range is error 9.
    ReportField &field(int index);
    // Without regard to case; a name the section lacks is error 5.
    ReportField &field(const QString &name);
    ReportField *findField(const QString &name);
    ReportField &addField(std::unique_ptr<ReportField> field);

private:
    QString m_name;
    Kind m_kind;
    int m_group;
    QString m_reportName;
    int m_height = 0;
    bool m_visible = true;
    bool m_newPageBefore = false;
    bool m_newPageAfter = false;
    bool m_repeated = false;
    std::vector<std::unique_ptr<ReportField>> m_fields;
};
