#include "platform/data/SqlFunctions.h"

#include "platform/data/Format.h"

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

using Args = sqlite3_value **;

constexpr qint64 LongMin = std::numeric_limits<qint32>::min();
constexpr qint64 LongMax = std::numeric_limits<qint32>::max();
constexpr const char *InvalidCall = "Invalid procedure call or argument";

// --- arguments and results ---

std::string_view text(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return {data ? data : "", size_t(sqlite3_value_bytes(value))};
}

QString qtext(sqlite3_value *value)
{
    const std::string_view t = text(value);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

void resultText(sqlite3_context *ctx, std::string_view t)
{
    sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const QString &t)
{
    const QByteArray utf8 = t.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Whole numbers come back as INTEGER, so that they compare and print as such.
void resultNumber(sqlite3_context *ctx, double number)
{
    if (number == std::trunc(number) && number >= -0x1p63 && number < 0x1p63)
        sqlite3_result_int64(ctx, qint64(number));
    else
        sqlite3_result_double(ctx, number);
}

// Every function is registered with its own name as user data, for the message.
void fail(sqlite3_context *ctx, const char *what)
{
    const QByteArray message = static_cast<const char *>(sqlite3_user_data(ctx)) + QByteArray(": ") + what;
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

// Null in, Null out: a function that returns without a result gives Null.
bool anyNull(int argc, Args argv)
{
    return std::any_of(argv, argv + argc, [](sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; });
}

bool number(sqlite3_context *ctx, sqlite3_value *value, double &out)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        fail(ctx, "Type mismatch");
        return false;
    }
    out = sqlite3_value_double(value);
    return true;
}

// Reals round half to even, as the old whole-number conversions did.
bool whole(sqlite3_context *ctx, sqlite3_value *value, qint64 min, qint64 max, qint64 &out)
{
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
        out = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT: {
        const double rounded = std::nearbyint(sqlite3_value_double(value));
        if (!(rounded >= double(min) && rounded <= double(max))) {
            fail(ctx, "Overflow");
            return false;
        }
        out = qint64(rounded);
        break;
    }
    default:
        fail(ctx, "Type mismatch");
        return false;
    }
    if (out < min || out > max) {
        fail(ctx, "Overflow");
        return false;
    }
    return true;
}

// Lengths and positions count characters, as SQLite's length() and substr() do.
bool isLead(char c)
{
    return (uchar(c) & 0xC0) != 0x80;
}

qint64 charCount(std::string_view s)
{
    return std::count_if(s.begin(), s.end(), isLead);
}

// The byte offset of the character at index n, or the end of the text.
size_t charOffset(std::string_view s, qint64 n)
{
    size_t i = 0;
    for (; i < s.size() && n > 0; --n) {
        ++i;
        while (i < s.size() && !isLead(s[i]))
            ++i;
    }
    return i;
}

// --- the collation and LIKE ---

int asciiFold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Case-folded texts compared by code point. Bytes are compared directly while
// both texts are ASCII (every index insert comes here); from the first other byte
// on, both texts are still at a character boundary and the rest is folded by Qt.
int compareNoCase(void *, int size1, const void *data1, int size2, const void *data2)
{
    const auto *a = static_cast<const unsigned char *>(data1);
    const auto *b = static_cast<const unsigned char *>(data2);
    const int common = std::min(size1, size2);
    int i = 0;
    for (; i < common && ((a[i] | b[i]) & 0x80) == 0; ++i) {
        if (asciiFold(a[i]) != asciiFold(b[i]))
            return asciiFold(a[i]) - asciiFold(b[i]);
    }
    if (i == common)
        return size1 - size2;
    const auto fold = [i](const unsigned char *data, int size) {
        return QString::fromUtf8(reinterpret_cast<const char *>(data) + i, size - i).toCaseFolded().toUtf8();
    };
    // UTF-8 bytes compare in code-point order.
    return fold(a, size1).compare(fold(b, size2));
}

constexpr char32_t NoEscape = 0xFFFFFFFF;

bool sameFolded(char32_t x, char32_t y)
{
    return x == y || QChar::toCaseFolded(x) == QChar::toCaseFolded(y);
}

// % and _ with one point to go back to, the last %: a later % always covers what
// an earlier one could, so the match takes at most pattern times text steps.
template <typename Char>
bool likeMatch(std::basic_string_view<Char> pattern, std::basic_string_view<Char> text, char32_t escape)
{
    constexpr size_t None = std::basic_string_view<Char>::npos;
    size_t p = 0;
    size_t t = 0;
    size_t backP = None;
    size_t backT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char32_t c = pattern[p];
            if (c == escape) {
                if (p + 1 == pattern.size())
                    return false; // a trailing escape matches nothing
                if (sameFolded(pattern[p + 1], text[t])) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == '%') {
                backP = ++p;
                backT = t;
                continue;
            } else if (c == '_' || sameFolded(c, text[t])) {
                ++p;
                ++t;
                continue;
            }
        }
        if (backP == None)
            return false;
        p = backP;
        t = ++backT;
    }
    while (p < pattern.size() && pattern[p] == '%' && escape != '%')
        ++p;
    return p == pattern.size();
}

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

// like(pattern, text[, escape]), the function behind "text LIKE pattern [ESCAPE e]".
void like(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return;
    char32_t escape = NoEscape;
    if (argc == 3) {
        const std::u32string e = qtext(argv[2]).toStdU32String();
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    const std::string_view pattern = text(argv[0]);
    const std::string_view subject = text(argv[1]);
    bool match = false;
    if (isAscii(pattern) && isAscii(subject)) {
        match = likeMatch(pattern, subject, escape);
    } else {
        const std::u32string p = qtext(argv[0]).toStdU32String();
        const std::u32string s = qtext(argv[1]).toStdU32String();
        match = likeMatch<char32_t>(p, s, escape);
    }
    sqlite3_result_int(ctx, match);
}

// --- scalar functions ---

void nz(sqlite3_context *ctx, int argc, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc == 2)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// The leading number of a text: blanks anywhere are skipped, "." is the decimal
// point, an exponent may follow (E or D); no number gives 0.
void val(sqlite3_context *ctx, int, Args argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        sqlite3_result_value(ctx, argv[0]);
        return;
    case SQLITE_FLOAT:
        resultNumber(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        break;
    }
    std::string s;
    for (const char c : text(argv[0])) {
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    }
    const auto isDigit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::string number;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-')
            number += '-';
        ++i;
    }
    bool digits = false;
    for (; isDigit(i); ++i, digits = true)
        number += s[i];
    bool real = false;
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        real = true;
        for (; isDigit(i); ++i, digits = true)
            number += s[i];
    }
    if (!digits) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (i < s.size() && std::string_view("eEdD").find(s[i]) != std::string_view::npos) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            exponent += s[j++];
        if (isDigit(j)) {
            for (; isDigit(j); ++j)
                exponent += s[j];
            number += exponent;
            real = true;
        }
    }
    const char *first = number.data();
    const char *last = first + number.size();
    if (!real) {
        qint64 whole = 0;
        if (std::from_chars(first, last, whole).ec == std::errc()) {
            sqlite3_result_int64(ctx, whole);
            return;
        }
    }
    double value = 0;
    std::from_chars(first, last, value);
    resultNumber(ctx, value);
}

void left(sqlite3_context *ctx, int argc, Args argv)
{
    qint64 n = 0;
    if (anyNull(argc, argv) || !whole(ctx, argv[1], LongMin, LongMax, n))
        return;
    if (n < 0)
        return fail(ctx, InvalidCall);
    const std::string_view s = text(argv[0]);
    resultText(ctx, s.substr(0, charOffset(s, n)));
}

void right(sqlite3_context *ctx, int argc, Args argv)
{
    qint64 n = 0;
    if (anyNull(argc, argv) || !whole(ctx, argv[1], LongMin, LongMax, n))
        return;
    if (n < 0)
        return fail(ctx, InvalidCall);
    const std::string_view s = text(argv[0]);
    resultText(ctx, s.substr(charOffset(s, std::max<qint64>(0, charCount(s) - n))));
}

void mid(sqlite3_context *ctx, int argc, Args argv)
{
    qint64 start = 0;
    qint64 length = LongMax;
    if (anyNull(argc, argv) || !whole(ctx, argv[1], LongMin, LongMax, start)
        || (argc == 3 && !whole(ctx, argv[2], LongMin, LongMax, length)))
        return;
    if (start < 1 || length < 0)
        return fail(ctx, InvalidCall);
    const std::string_view s = text(argv[0]);
    const std::string_view rest = s.substr(charOffset(s, start - 1));
    resultText(ctx, rest.substr(0, charOffset(rest, length)));
}

void ucase(sqlite3_context *ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        resultText(ctx, qtext(argv[0]).toUpper());
}

void lcase(sqlite3_context *ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        resultText(ctx, qtext(argv[0]).toLower());
}

// SearchFold(text): the text as a search compares it, see SqlFunctions::searchFold.
void searchFold(sqlite3_context *ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const std::string_view t = text(argv[0]);
    if (isAscii(t)) {
        std::string folded(t);
        for (char &c : folded)
            c = char(asciiFold(uchar(c)));
        resultText(ctx, folded);
        return;
    }
    resultText(ctx, SqlFunctions::searchFold(qtext(argv[0])));
}

void len(sqlite3_context *ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_int64(ctx, charCount(text(argv[0])));
}

// InStr([start,] s, t): binary compare, as the old default was.
void instr(sqlite3_context *ctx, int argc, Args argv)
{
    qint64 start = 1;
    if (anyNull(argc, argv) || (argc == 3 && !whole(ctx, argv[0], LongMin, LongMax, start)))
        return;
    if (start < 1)
        return fail(ctx, InvalidCall);
    const std::string_view s = text(argv[argc - 2]);
    const std::string_view t = text(argv[argc - 1]);
    if (s.empty() || start > charCount(s))
        return sqlite3_result_int(ctx, 0);
    if (t.empty())
        return sqlite3_result_int64(ctx, start);
    const size_t found = s.find(t, charOffset(s, start - 1));
    sqlite3_result_int64(ctx, found == s.npos ? 0 : charCount(s.substr(0, found)) + 1);
}

void sgn(sqlite3_context *ctx, int, Args argv)
{
    double d = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL && number(ctx, argv[0], d))
        sqlite3_result_int(ctx, (d > 0) - (d < 0));
}

template <qint64 Min, qint64 Max>
void toWhole(sqlite3_context *ctx, int, Args argv)
{
    qint64 n = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL && whole(ctx, argv[0], Min, Max, n))
        sqlite3_result_int64(ctx, n);
}

void cdbl(sqlite3_context *ctx, int, Args argv)
{
    double d = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL && number(ctx, argv[0], d))
        sqlite3_result_double(ctx, d);
}

// Data, not display: "." and no ".0" on whole reals, so that Val reads it back.
void cstr(sqlite3_context *ctx, int, Args argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_FLOAT:
        return resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', QLocale::FloatingPointShortest));
    default:
        return resultText(ctx, text(argv[0]));
    }
}

void format(sqlite3_context *ctx, int, Args argv)
{
    QVariant value;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        value = qint64(sqlite3_value_int64(argv[0]));
        break;
    case SQLITE_FLOAT:
        value = sqlite3_value_double(argv[0]);
        break;
    default:
        value = qtext(argv[0]);
    }
    resultText(ctx, Format::apply(value, qtext(argv[1])));
}

// --- First and Last: a copy of the value, since a row's value dies with its step ---

sqlite3_value **kept(sqlite3_context *ctx, int size)
{
    return static_cast<sqlite3_value **>(sqlite3_aggregate_context(ctx, size));
}

void firstStep(sqlite3_context *ctx, int, Args argv)
{
    sqlite3_value **value = kept(ctx, sizeof(sqlite3_value *));
    if (value && !*value)
        *value = sqlite3_value_dup(argv[0]);
    if (!value || !*value)
        sqlite3_result_error_nomem(ctx);
}

void lastStep(sqlite3_context *ctx, int, Args argv)
{
    sqlite3_value **value = kept(ctx, sizeof(sqlite3_value *));
    if (value) {
        sqlite3_value_free(*value);
        *value = sqlite3_value_dup(argv[0]);
    }
    if (!value || !*value)
        sqlite3_result_error_nomem(ctx);
}

void keptFinal(sqlite3_context *ctx)
{
    sqlite3_value **value = kept(ctx, 0);
    if (value && *value) {
        sqlite3_result_value(ctx, *value);
        sqlite3_value_free(*value);
    }
}

using Call = void (*)(sqlite3_context *, int, Args);

struct Function
{
    const char *name;
    int args;
    Call call;
    bool deterministic = true;
};

// SQLite's own iif, trim, ltrim and rtrim already behave as the old ones (iif even
// evaluates only the branch taken), so they stay.
const Function functions[] = {
    {"like", 2, like},
    {"like", 3, like},
    {"Nz", 1, nz},
    {"Nz", 2, nz},
    {"Val", 1, val},
    {"Left", 2, left},
    {"Right", 2, right},
    {"Mid", 2, mid},
    {"Mid", 3, mid},
    {"UCase", 1, ucase},
    {"LCase", 1, lcase},
    {"Len", 1, len},
    {"SearchFold", 1, searchFold},
    {"InStr", 2, instr},
    {"InStr", 3, instr},
    {"Sgn", 1, sgn},
    {"CInt", 1, toWhole<std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()>},
    {"CLng", 1, toWhole<LongMin, LongMax>},
    {"CDbl", 1, cdbl},
    {"CStr", 1, cstr},
    {"Format", 2, format, false}, // reads the default locale
};

} // namespace

namespace SqlFunctions {

QString searchFold(const QString &text)
{
    // Each character is decomposed alone: Qt's decomposition of a whole text moves the rest of
    // the text at every character it decomposes, which grows with the square of a long cell.
    // A text repeats few letters: each is decomposed once.
    QHash<QStringView, QString> letters;
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).unicode() < 0x80) {
            folded += text.at(i++);
            continue;
        }
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView letter = QStringView(text).mid(i, length);
        auto known = letters.constFind(letter);
        if (known == letters.cend()) {
            QString plain;
            for (const QChar c : letter.toString().normalized(QString::NormalizationForm_D))
                if (c.category() != QChar::Mark_NonSpacing)
                    plain += c;
            known = letters.insert(letter, plain);
        }
        folded += known.value();
        i += length;
    }
    return folded.toCaseFolded();
}

void registerAll(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    for (const Function &f : functions) {
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, const_cast<char *>(f.name), f.call, nullptr, nullptr,
                                   nullptr);
    }
    sqlite3_create_function_v2(db, "First", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, firstStep, keptFinal,
                               nullptr);
    sqlite3_create_function_v2(db, "Last", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, lastStep, keptFinal,
                               nullptr);
}

} // namespace SqlFunctions
