#pragma once

#include <QString>
#include <QtGlobal>

// The checks of the Italian tax code and VAT number; neither reports anything.
namespace ModuloCommon {

// 0 when the 16th character is the right check character, else that character's code.
qint16 fnVerificaCodiceFiscale(const QString &text);
// 0 when the text is a VAT number (11 digits) with the right check digit; else the
// expected check digit (10 standing for 0), or 1 for a text that is not 11 digits.
qint16 fnVerificaPartitaIVA(const QString &text);

} // namespace ModuloCommon

namespace ModuloMain {

// The tax code of the personal data (birth date as yyyymmdd); "" when a part is blank.
// A birth date that is given but is no date throws.
QString fnCalcolaCodiceFiscale(const QString &surname, const QString &name, const QString &birthDate,
                               const QString &sex, const QString &placeCode);
// Birth date (yyyymmdd), sex, town or country, province and place code of a tax code;
// the outputs are written only when the answer is True.
bool fnDecodificaCodiceFiscale(const QString &code, QString &birthDate, QString &sex, QString &place,
                               QString &province, QString &placeCode);
// "" when no province has that name.
QString fnRecuperaSiglaProvincia(const QString &provinceName);
bool fnProvinciaItaliana(const QString &provinceCode);
// 48 after reporting a warning when the province contradicts the foreign country, else 0.
int fnVerificaCompatibilitàProvinciaNazionale(const QString &foreignCountry, const QString &provinceCode,
                                             const QString &placeLabel);

} // namespace ModuloMain
