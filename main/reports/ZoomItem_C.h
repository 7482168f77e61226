#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include "main/controls/QXTextBox.h"

// A coded field of the report wizard: the caption label (its "Tag" property holds the
// look-up kind), the box holding the code and the label showing the code's text. F3 or
// F4 in the box, or a click on the caption, opens the code list; a code typed, loaded or
// imported is looked up at once.
class ZoomItem_C : public QObject
{
    Q_OBJECT
public:
    explicit ZoomItem_C(QObject *parent = nullptr);

    QLabel *ZLabel() const { return m_label; }
    void setZLabel(QLabel *label) { m_label = label; }
    QXTextBox *ZCode() const { return m_code; }
    void setZCode(QXTextBox *code);
    // May be none.
    QLabel *ZText() const { return m_text; }
    void setZText(QLabel *text) { m_text = text; }

    // show: opens the code list and takes the chosen code; else looks the code up.
    void Zoom(bool show = true);

    static const QString CampoVuoto;
    // What the operator is told of a code list (caption) whose table holds no codes.
    static QString ElencoVuoto(const QString &table, const QString &caption);
    // Whether the table holds a row (meeting the filter, when given).
    static bool HaCodici(const QString &table, const QString &filter = QString());

private:
    // What the kind reads from: table, code field, description field, list filter or SQL.
    struct Elenco
    {
        QString table, codeColumn, codeField, description, filter, sql;
        int tipo = 0;   // a kind of lckSosZoom, else 0
    };
    Elenco elenco() const;
    void scegli(const Elenco &list);
    void cerca(const Elenco &list);
    void pZCode_Change();
    void pZCode_KeyDown(int &keyCode, int shift);

    QPointer<QLabel> m_label;
    QPointer<QXTextBox> m_code;
    QPointer<QLabel> m_text;
    bool m_filling = false;
};
