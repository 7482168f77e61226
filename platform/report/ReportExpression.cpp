#include "platform/report/ReportExpression.h"
#include "platform/report/ReportScope.h"
#include "platform/data/Format.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

struct ReportExpression::Node
{
    enum Kind { Literal, Column, Page, Pages, Continued, Negate, Not, Binary, Call, Total };

    Kind kind = Literal;
    KvValue value;              // Literal
    QString name;               // Column, Call, Total (lower-case function name)
    int column = -1;            // Column, once bound
    QStringList ops;            // Binary: the operator before each operand after the first
    std::vector<std::shared_ptr<Node>> args;
    bool countRows = false;     // Count(*)
    // Total
    double sum = 0;
    qint64 count = 0;
    // Format: the last text and picture it was given and what it answered, as the rows of a
    // report often repeat a text (a date as the tables keep it) that is costly to read.
    mutable QString formattedText, formattedPicture, formatted;
    mutable bool hasFormatted = false;
};

namespace {

using Node = ReportExpression::Node;
using NodePtr = std::shared_ptr<Node>;

const QString kSource = QStringLiteral("Kestrova.ReportExpression");

[[noreturn]] void fail(const QString &text, const QString &reason)
{
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Espressione non valida: «%1» (%2).").arg(text, reason), kSource);
}

struct Token
{
    enum Kind { End, Number, Text, Name, Bracketed, Symbol };
    Kind kind = End;
    QString text;
    KvValue value;
};

class Parser
{
public:
    Parser(const QString &text, std::vector<Node *> &totals) : m_text(text), m_totals(totals) { advance(); }

    // Far more than a real expression nests; deeper, parsing and evaluating would exhaust the stack.
    static constexpr int MaxNesting = 200;

    NodePtr parseAll()
    {
        NodePtr root = orExpr();
        if (m_token.kind != Token::End)
            fail(m_text, QStringLiteral("«%1» inatteso").arg(m_token.text));
        return root;
    }

private:
    // One more level of nesting for as long as it lives.
    class Level
    {
    public:
        explicit Level(Parser &parser) : m_depth(parser.m_depth)
        {
            if (++m_depth > MaxNesting)
                fail(parser.m_text, QStringLiteral("più di %1 livelli annidati").arg(MaxNesting));
        }
        ~Level() { --m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

    private:
        int &m_depth;
    };

    bool isKeyword(const char *word) const
    {
        return m_token.kind == Token::Name && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *symbol) const
    {
        return m_token.kind == Token::Symbol && m_token.text == QLatin1String(symbol);
    }
    void expect(const char *symbol)
    {
        if (!isSymbol(symbol))
            fail(m_text, QStringLiteral("manca «%1»").arg(QLatin1String(symbol)));
        advance();
    }

    // The operators of one level join their operands into one node, evaluated from left
    // to right as the nested pairs were, so that a long run needs no recursion per operand.
    static void join(NodePtr &left, bool &joined, const QString &op, NodePtr right)
    {
        if (!joined) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Binary;
            node->args.push_back(std::move(left));
            left = std::move(node);
            joined = true;
        }
        left->ops.push_back(op);
        left->args.push_back(std::move(right));
    }

    NodePtr orExpr()
    {
        const Level level(*this);
        NodePtr left = andExpr();
        bool joined = false;
        while (isKeyword("or")) {
            advance();
            join(left, joined, QStringLiteral("or"), andExpr());
        }
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        bool joined = false;
        while (isKeyword("and")) {
            advance();
            join(left, joined, QStringLiteral("and"), notExpr());
        }
        return left;
    }

    NodePtr notExpr()
    {
        if (isKeyword("not")) {
            const Level level(*this);
            advance();
            auto node = std::make_shared<Node>();
            node->kind = Node::Not;
            node->args = {notExpr()};
            return node;
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = concatenation();
        bool joined = false;
        while (m_token.kind == Token::Symbol
               && (isSymbol("=") || isSymbol("<>") || isSymbol("<") || isSymbol(">") || isSymbol("<=") || isSymbol(">="))) {
            const QString op = m_token.text;
            advance();
            join(left, joined, op, concatenation());
        }
        return left;
    }

    // A primary that follows another without an operator joins it ("idSoggetto = '"12"'").
    bool startsOperand() const
    {
        if (m_token.kind == Token::Number || m_token.kind == Token::Text || m_token.kind == Token::Bracketed)
            return true;
        if (m_token.kind == Token::Name)
            return !isKeyword("and") && !isKeyword("or") && !isKeyword("not");
        return isSymbol("(");
    }

    NodePtr concatenation()
    {
        NodePtr left = additive();
        bool joined = false;
        for (;;) {
            if (isSymbol("&"))
                advance();
            else if (!startsOperand())
                return left;
            join(left, joined, QStringLiteral("&"), additive());
        }
    }

    NodePtr additive()
    {
        NodePtr left = term();
        bool joined = false;
        while (isSymbol("+") || isSymbol("-")) {
            const QString op = m_token.text;
            advance();
            join(left, joined, op, term());
        }
        return left;
    }

    NodePtr term()
    {
        NodePtr left = unary();
        bool joined = false;
        while (isSymbol("*") || isSymbol("/")) {
            const QString op = m_token.text;
            advance();
            join(left, joined, op, unary());
        }
        return left;
    }

    NodePtr unary()
    {
        if (!isSymbol("-") && !isSymbol("+"))
            return primary();
        const Level level(*this);
        if (isSymbol("-")) {
            advance();
            auto node = std::make_shared<Node>();
            node->kind = Node::Negate;
            node->args = {unary()};
            return node;
        }
        advance();
        return unary();
    }

    NodePtr primary()
    {
        auto node = std::make_shared<Node>();
        switch (m_token.kind) {
        case Token::Number:
        case Token::Text:
            node->value = m_token.value;
            advance();
            return node;
        case Token::Bracketed:
            node->kind = Node::Column;
            node->name = m_token.text;
            advance();
            return node;
        case Token::Name:
            return named();
        case Token::Symbol:
            if (isSymbol("(")) {
                advance();
                NodePtr inner = orExpr();
                expect(")");
                return inner;
            }
            fail(m_text, QStringLiteral("«%1» inatteso").arg(m_token.text));
        case Token::End:
            break;
        }
        fail(m_text, QStringLiteral("l'espressione è incompleta"));
    }

    NodePtr named()
    {
        const QString name = m_token.text;
        const QString lower = name.toLower();
        advance();
        auto node = std::make_shared<Node>();
        static const QStringList functions = {QStringLiteral("iif"), QStringLiteral("format"), QStringLiteral("trim"),
                                              QStringLiteral("ucase"), QStringLiteral("val"), QStringLiteral("sum"),
                                              QStringLiteral("count")};
        if (functions.contains(lower) && isSymbol("(")) {
            advance();
            node->kind = (lower == u"sum" || lower == u"count") ? Node::Total : Node::Call;
            node->name = lower;
            if (lower == u"count" && isSymbol("*")) {
                advance();
                node->countRows = true;
            } else if (!isSymbol(")")) {
                node->args.push_back(orExpr());
                while (isSymbol(",")) {
                    advance();
                    node->args.push_back(orExpr());
                }
            }
            expect(")");
            const size_t wanted = lower == u"iif" ? 3 : lower == u"format" ? 2 : 1;
            if (!node->countRows && node->args.size() != wanted)
                fail(m_text, QStringLiteral("%1 vuole %2 argomenti").arg(name).arg(wanted));
            if (node->kind == Node::Total)
                m_totals.push_back(node.get());
            return node;
        }
        if (lower == u"page") {
            node->kind = Node::Page;
        } else if (lower == u"pages") {
            node->kind = Node::Pages;
        } else if (lower == u"continued") {
            node->kind = Node::Continued;
        } else {
            node->kind = Node::Column;
            node->name = name;
        }
        return node;
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = Token();
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
                ++m_pos;
            m_token.kind = Token::Number;
            m_token.text = m_text.mid(start, m_pos - start);
            bool ok = false;
            const qint64 whole = m_token.text.toLongLong(&ok);
            if (ok) {
                m_token.value = KvValue(whole);
            } else {
                const double real = m_token.text.toDouble(&ok);
                if (!ok)
                    fail(m_text, QStringLiteral("numero «%1» non valido").arg(m_token.text));
                m_token.value = KvValue(real);
            }
        } else if (c == u'"') {
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(m_text, QStringLiteral("testo senza le virgolette di chiusura"));
                if (m_text.at(m_pos) == u'"') {
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'"') {
                        value += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value += m_text.at(m_pos++);
            }
            m_token.kind = Token::Text;
            m_token.text = value;
            m_token.value = KvValue(value);
        } else if (c == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                fail(m_text, QStringLiteral("manca «]»"));
            m_token.kind = Token::Bracketed;
            m_token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size()
                   && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_' || m_text.at(m_pos) == u'.'))
                ++m_pos;
            m_token.kind = Token::Name;
            m_token.text = m_text.mid(start, m_pos - start);
        } else {
            m_token.kind = Token::Symbol;
            const QString two = m_text.mid(m_pos, 2);
            if (two == u"<>" || two == u"<=" || two == u">=") {
                m_token.text = two;
                m_pos += 2;
            } else if (QStringLiteral("&+-*/=<>(),").contains(c)) {
                m_token.text = c;
                ++m_pos;
            } else {
                fail(m_text, QStringLiteral("carattere «%1» inatteso").arg(c));
            }
        }
    }

    QString m_text;
    std::vector<Node *> &m_totals;
    int m_depth = 0;
    qsizetype m_pos = 0;
    Token m_token;
};

// A value as a number: numbers, and texts that read as one ("." or the locale's comma).
bool numberOf(const KvValue &value, double &number)
{
    if (!value.hasValue())
        return false;
    if (value.isNumber()) {
        number = value.toDouble();
        return true;
    }
    if (!value.isText())
        return false;
    const QString text = value.toString().trimmed();
    bool ok = false;
    number = text.toDouble(&ok);
    if (!ok)
        number = QLocale().toDouble(text, &ok);
    return ok;
}

// The leading number of a text, as the old Val read it: "12abc" is 12, "" is 0.
double leadingNumber(const KvValue &value)
{
    if (value.isNumber())
        return value.toDouble();
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(ReportExpression::textOf(value));
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

int compare(const KvValue &left, const KvValue &right)
{
    double a = 0, b = 0;
    if ((left.isNumber() || right.isNumber()) && numberOf(left, a) && numberOf(right, b))
        return a < b ? -1 : (a > b ? 1 : 0);
    return QString::compare(ReportExpression::textOf(left), ReportExpression::textOf(right), Qt::CaseInsensitive);
}

KvValue numeric(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9e15)
        return KvValue(qint64(number));
    return KvValue(number);
}

KvValue evaluateNode(const Node &node, const ReportScope &scope);

// One step of a run of operators: what came before, the operator, and the next operand.
KvValue applyBinary(const KvValue &left, const QString &op, const Node &operand, const ReportScope &scope)
{
    if (op == u"and" || op == u"or") {
        const bool first = left.toBool();
        if (op == u"and" ? !first : first)
            return KvValue(first);
        return KvValue(evaluateNode(operand, scope).toBool());
    }
    const KvValue right = evaluateNode(operand, scope);
    if (op == u"&")
        return KvValue(ReportExpression::textOf(left) + ReportExpression::textOf(right));
    if (left.isNull() || right.isNull())
        return KvValue::null();
    if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
        const int order = compare(left, right);
        if (op == u"=")
            return KvValue(order == 0);
        if (op == u"<>")
            return KvValue(order != 0);
        if (op == u"<")
            return KvValue(order < 0);
        if (op == u">")
            return KvValue(order > 0);
        if (op == u"<=")
            return KvValue(order <= 0);
        return KvValue(order >= 0);
    }
    double a = 0, b = 0;
    const bool numbers = numberOf(left, a) && numberOf(right, b);
    if (op == u"+") {
        if (numbers && (left.isNumber() || right.isNumber()))
            return numeric(a + b);
        return KvValue(ReportExpression::textOf(left) + ReportExpression::textOf(right));
    }
    if (!numbers) {
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("Tipo non corrispondente nell'espressione: «%1» %2 «%3».")
                          .arg(ReportExpression::textOf(left), op, ReportExpression::textOf(right)),
                      kSource);
    }
    if (op == u"-")
        return numeric(a - b);
    if (op == u"*")
        return numeric(a * b);
    // A division by zero shows nothing rather than stopping the whole printout.
    return b == 0 ? KvValue::null() : KvValue(a / b);
}

// The text a run of "&" and "+" builds, grown in place instead of copied at every step. It
// remembers whether it holds a character no number is written with (or more letters than any
// number), and where its first and last non-blank characters are: such a text, or one whose
// non-blank part is longer than any number is written, never reads as a number however it
// grows, and "+" need not read it again; otherwise only its non-blank part is read.
class TextRun
{
public:
    explicit TextRun(QString text)
    {
        const QLocale locale;
        m_signs = QStringLiteral("+-.,eEinfatyINFATY") + locale.decimalPoint() + locale.groupSeparator()
                  + locale.negativeSign() + locale.positiveSign() + locale.exponential() + locale.percent();
        append(text);
    }
    void append(const QString &text)
    {
        const qsizetype start = m_text.size();
        m_text += text;
        for (qsizetype i = start; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c.isSpace())
                continue;
            if (m_first < 0)
                m_first = i;
            m_last = i;
            // No number is written with more letters than "infinity".
            m_letters += c.isLetter();
            m_foreign = m_foreign || m_letters > 8 || !(c.isDigit() || m_signs.contains(c));
        }
    }
    bool numberOf(double &number) const
    {
        if (m_foreign || m_first < 0 || m_last - m_first >= kLongestNumber)
            return false;
        const QStringView written = QStringView(m_text).mid(m_first, m_last - m_first + 1);
        bool ok = false;
        number = written.toDouble(&ok);
        if (!ok)
            number = QLocale().toDouble(written, &ok);
        return ok;
    }
    KvValue value() const { return KvValue(m_text); }

private:
    static constexpr qsizetype kLongestNumber = 400;
    QString m_text;
    QString m_signs;
    qsizetype m_first = -1, m_last = -1;
    int m_letters = 0;
    bool m_foreign = false;
};

// A step of "&" or "+" on the text built so far, as applyBinary answers it: false when the
// step ends the text (a number or null in its place).
bool extendText(TextRun &run, const QString &op, const KvValue &right, KvValue &ended)
{
    if (op == u"+") {
        if (right.isNull()) {
            ended = KvValue::null();
            return false;
        }
        double a = 0;
        if (right.isNumber() && run.numberOf(a)) {
            ended = numeric(a + right.toDouble());
            return false;
        }
    }
    run.append(ReportExpression::textOf(right));
    return true;
}

KvValue evaluateBinary(const Node &node, const ReportScope &scope)
{
    KvValue value = evaluateNode(*node.args[0], scope);
    std::optional<TextRun> run;
    for (size_t i = 1; i < node.args.size(); ++i) {
        const QString &op = node.ops.at(qsizetype(i - 1));
        const bool joins = op == u"&" || op == u"+";
        if (run && joins) {
            if (!extendText(*run, op, evaluateNode(*node.args[i], scope), value))
                run.reset();
            continue;
        }
        if (run) {
            value = run->value();
            run.reset();
        }
        value = applyBinary(value, op, *node.args[i], scope);
        if (joins && value.isText())
            run.emplace(value.toString());
    }
    return run ? run->value() : value;
}

KvValue format(const Node &node, const KvValue &value, const QString &picture)
{
    if (!value.hasValue() || value.variant().typeId() != QMetaType::QString)
        return KvValue(Format::apply(value.variant(), picture));
    const QString text = value.toString();
    if (!node.hasFormatted || node.formattedText != text || node.formattedPicture != picture) {
        node.formatted = Format::apply(value.variant(), picture);
        node.formattedText = text;
        node.formattedPicture = picture;
        node.hasFormatted = true;
    }
    return KvValue(node.formatted);
}

KvValue evaluateCall(const Node &node, const ReportScope &scope)
{
    if (node.name == u"iif")
        return evaluateNode(*node.args[evaluateNode(*node.args[0], scope).toBool() ? 1 : 2], scope);
    const KvValue value = evaluateNode(*node.args[0], scope);
    if (node.name == u"format")
        return format(node, value, ReportExpression::textOf(evaluateNode(*node.args[1], scope)));
    if (node.name == u"val")
        return numeric(leadingNumber(value));
    if (!value.hasValue())
        return value;
    if (node.name == u"trim")
        return KvValue(ReportExpression::textOf(value).trimmed());
    return KvValue(ReportExpression::textOf(value).toUpper());
}

KvValue evaluateNode(const Node &node, const ReportScope &scope)
{
    switch (node.kind) {
    case Node::Literal:
        return node.value;
    case Node::Column:
        return node.column >= 0 && node.column < scope.row.size() ? scope.row.at(node.column) : KvValue();
    case Node::Page:
        return KvValue(scope.page);
    case Node::Pages:
        return KvValue(QString(ReportExpression::PagesMarker));
    case Node::Continued:
        return KvValue(scope.continued);
    case Node::Negate: {
        const KvValue value = evaluateNode(*node.args[0], scope);
        double number = 0;
        if (value.isNull())
            return value;
        if (!numberOf(value, number))
            throw KvError(ErrorNumbers::TypeMismatch,
                          QStringLiteral("Tipo non corrispondente nell'espressione: -«%1».").arg(ReportExpression::textOf(value)),
                          kSource);
        return numeric(-number);
    }
    case Node::Not:
        return KvValue(!evaluateNode(*node.args[0], scope).toBool());
    case Node::Binary:
        return evaluateBinary(node, scope);
    case Node::Call:
        return evaluateCall(node, scope);
    case Node::Total:
        return node.name == u"sum" ? numeric(node.sum) : KvValue(node.count);
    }
    return KvValue();
}

QString bindNode(Node &node, const std::function<int(const QString &)> &columnOf)
{
    // A new rendering reads its texts again, in the locale of the moment.
    node.hasFormatted = false;
    if (node.kind == Node::Column) {
        node.column = columnOf ? columnOf(node.name) : -1;
        if (node.column < 0)
            return node.name;
    }
    for (const NodePtr &arg : node.args) {
        const QString missing = bindNode(*arg, columnOf);
        if (!missing.isEmpty())
            return missing;
    }
    return QString();
}

} // namespace

ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression expression;
    expression.m_text = text;
    if (text.trimmed().isEmpty())
        return expression;
    expression.m_root = Parser(text, expression.m_totals).parseAll();
    return expression;
}

QString ReportExpression::bind(const std::function<int(const QString &)> &columnOf)
{
    return m_root ? bindNode(*m_root, columnOf) : QString();
}

KvValue ReportExpression::evaluate(const ReportScope &scope) const
{
    return m_root ? evaluateNode(*m_root, scope) : KvValue();
}

void ReportExpression::resetTotals()
{
    for (Node *total : m_totals) {
        total->sum = 0;
        total->count = 0;
    }
}

void ReportExpression::accumulate(const ReportScope &scope)
{
    for (Node *total : m_totals) {
        if (total->countRows) {
            ++total->count;
            continue;
        }
        const KvValue value = evaluateNode(*total->args[0], scope);
        if (!value.hasValue())
            continue;
        ++total->count;
        double number = 0;
        if (total->name == u"sum" && numberOf(value, number))
            total->sum += number;
    }
}

QString ReportExpression::textOf(const KvValue &value)
{
    return value.hasValue() ? Format::apply(value.variant(), QString()) : QString();
}
