#pragma once

#include "platform/report/ReportPage.h"
#include "platform/data/KvValue.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ReportControl;
class ReportField;
class ReportSection;
class Recordset;
struct ReportDesign;
struct ReportScope;

// Walks a report's records once, raises the section events and lays the occurrences
// out: onto pages for a report, into one band for a sub-report. Sections are never
// split between pages, unless one is taller than a whole page; a group header is kept
// with what follows it.
class ReportRenderer
{
public:
    explicit ReportRenderer(ReportControl &report);
    ~ReportRenderer();

    // Runs the record source with the data source's filter and a further condition
    // (a sub-report's link; "" for none) and ties the layout's expressions to its columns.
    void open(const QString &condition);
    std::vector<ReportPage> pages();
    ReportBand band();

private:
    using Place = std::function<void(const ReportSection &, ReportBand &&)>;
    struct Held
    {
        const ReportSection *section;
        ReportBand band;
    };
    struct Total
    {
        int level;   // the group whose start resets it; -1 for the whole report
        ReportField *field;
    };

    void walk(const Place &place);
    bool nextRow(int &row);
    void makeCurrent(int row);
    void formatAll(const std::vector<int> &sections, const Place &place);
    std::optional<ReportBand> format(int section);
    ReportBand layout(ReportSection &section);
    int breakLevel(int previous, int row) const;
    void resetTotals(int level);

    void placeBody(const ReportSection &section, ReportBand &&band);
    // Places the group headers held back, on a new page unless they fit with what follows.
    void placeHeld(const ReportBand *next);
    // depth: the groups that run on through this section, whose headers a new page repeats.
    void place(const ReportSection &section, ReportBand &&band, int depth);
    void newPage(int depth);
    void openPage();
    void closePage();
    void put(ReportBand &band, double y);
    double bodyBottom() const;
    static ReportBand split(ReportBand &band, double cut);

    ReportControl &m_report;
    ReportDesign &m_design;
    ReportScope &m_scope;
    std::shared_ptr<Recordset> m_rows;
    int m_columns = 0;
    // Grouped reports read every row first, to compare each row's groups with the last one's.
    bool m_grouped = false;
    std::vector<int> m_order;
    std::vector<std::vector<KvValue>> m_keys;
    size_t m_next = 0;
    std::vector<int> m_reportHeaders, m_reportFooters, m_pageHeaders, m_pageFooters, m_details;
    std::vector<std::vector<int>> m_groupHeaders, m_groupFooters;
    std::vector<Total> m_totals;
    std::vector<Held> m_held;

    std::vector<ReportPage> m_pages;
    ReportPage m_page;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    double m_y = 0;
    double m_footerRoom = 0;
};
