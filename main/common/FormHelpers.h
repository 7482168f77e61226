#pragma once

#include "platform/common/ValueList.h"
#include "platform/components/IOmnigestLink.h"
#include "platform/data/KvValue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class DataField;
class DataFields;
class DataGrid;
class QObject;
class QWidget;
class TableRecord;

namespace ModuloCommon {

// The text with every SQL text delimiter doubled.
QString s2sql(const QString &text);

} // namespace ModuloCommon

namespace ModuloMain {

// The SQL text delimiter, refreshed from the dialect by every data-entry form's Init.
extern QString sDelimitatoreTesto;

// Plain line, memo and password boxes.
void sbFillColor(QWidget *box, bool focused);
void sbSelectionControl(QWidget *box);
// Removes one line break that ends a memo box's text.
void RemoveReturn(QWidget *box);

// The question before a deletion, naming what it deletes when the row shows a name.
// What a deletion question names of a numbered row: "comunicazione n. 5 del 31/12/2026"; "" without a number.
QString fnNomeNumerato(const QString &kind, const KvValue &numero, const KvValue &data);
QString fnDomandaEliminazione(const QString &nome);

// Filter fields: a pair of date boxes with their labels and frame, or one box.
void sbAttivaDate(bool enabled, QWidget *label1, QWidget *label2, QWidget *box1, QWidget *box2, QWidget *frame);
void sbDisattivaCampi(bool disable, QWidget *label, QWidget *box);
// "field >= from and field <= to" for the bounds given; "" when none is.
QString fnCreaCondizioneCompresa(const QString &from, const QString &to, const QString &field, bool textMode,
                                 bool convert);
// Warnings for a range whose bounds are swapped; they change nothing.
void sbVerificaIntervalloDate(const QString &label, const QString &fromDate, const QString &toDate);
void sbVerificaIntervalloNumero(const QString &label, const QString &from, const QString &to);
void sbVerificaIntervalloImporti(const QString &from, const QString &to);

// A column of a navigator field list. Without the option the alignment follows the type.
void sbCreateNavField(DataField &field, const QString &caption, qint32 type, bool key, double width,
                      std::optional<bool> option = std::nullopt, bool translateValues = false,
                      const ValueList &valueItems = ValueList());

// The columns of a grid at the widths of their fields, scaled as the window grows; a
// field without a width keeps its column as it is.
void ScalaColonne(DataGrid &grid, const DataFields *fields, double factorX);

// Field name -> value, in the order the integrated software gives them.
using Differences = IOmnigestLink::Differences;
// Writes the values into the data manager and marks their controls; the form is not used.
// Keys, state and link columns are left as they are, each with a warning. A key that names
// no field stops there: the failure is reported and thrown to the caller.
void UnderlineControls(const Differences *differences, QObject *form, TableRecord &dataManager);
// False when the differences change the tax code of a client whose tax code, as shown, the
// archive already holds (in any state): such a change belongs to the client list.
bool fnCodiceFiscaleModificabile(const Differences *differences, const QString &codiceFiscale);

// The name without the characters that would change a path and without control characters.
QString SistemaNomeFile(const QString &fileName);

} // namespace ModuloMain
