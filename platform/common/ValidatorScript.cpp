/*
 * Turns a small rule language into a tree and runs it against a form. The text is cut into tokens,
 * the Parser builds nested statements and expressions from them, and the ValidatorScript keeps
 * that tree. Each run gives the tree to a Runner, which reads and writes the caller's State and
 * asks the ScriptHost for controls and methods. Errors in the text are thrown while the script is
 * built, errors in values while it runs, both as KvError naming the script line.
 */
#include "platform/common/ValidatorScript.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/ScriptHost.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString Source = QStringLiteral("ValidatorScript");

// The text comes without its delimiters: a String has no outer quotes and its doubled quotes are
// already single, a Braced has no braces.
struct Token
{
    enum Kind { Word, Number, String, Braced, Symbol, LineEnd, End };
    Kind kind = End;
    QString text;
    int line = 1;
};

[[noreturn]] void syntaxError(int line, const QString &cause)
{
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Script non valido alla riga %1: %2.").arg(line).arg(cause), Source);
}

// The sentence built here ends with its own full stop, so one at the end of the cause is cut
// first.
[[noreturn]] void runError(int number, int line, QString cause)
{
    if (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    throw KvError(number, QStringLiteral("Errore nello script alla riga %1: %2.").arg(line).arg(cause), Source);
}

// The whole text is cut before parsing starts, so a character that is not allowed on the last line
// is reported ahead of a grammar error on the first. The list ends with an End token, on which the
// parser relies to look ahead without checking bounds.
QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    int line = 1;
    int i = 0;
    const int size = static_cast<int>(text.size());
    auto add = [&](Token::Kind kind, const QString &value) { tokens.append({kind, value, line}); };
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF ends a line; a lone LF or CR is taken the same way.
            i += (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            // Added before the count goes up, so that the token carries the number of the line it
            // ends.
            add(Token::LineEnd, QString());
            ++line;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < size && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')))
                ++i;
            add(Token::Word, text.mid(start, i - start));
        } else if (c.isDigit()) {
            const int start = i;
            while (i < size && text.at(i).isDigit())
                ++i;
            // The point joins the number only when a digit follows: 12.5 is one token, while 12.
            // gives the number 12 and the symbol ".". No sign is read here, and "-" is not among
            // the symbols below either.
            if (i + 1 < size && text.at(i) == QLatin1Char('.') && text.at(i + 1).isDigit()) {
                ++i;
                while (i < size && text.at(i).isDigit())
                    ++i;
            }
            add(Token::Number, text.mid(start, i - start));
        } else if (c == QLatin1Char('"')) {
            QString value;
            ++i;
            for (;;) {
                if (i >= size || text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
                    syntaxError(line, QStringLiteral("testo tra virgolette non chiuso"));
                // Two quotes in a row stand for one inside the text, so "a""b" gives a"b; a single
                // one closes it.
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            add(Token::String, value);
        } else if (c == QLatin1Char('{')) {
            // The brace closes on its own line; the search stops there.
            int close = i + 1;
            while (close < size && text.at(close) != QLatin1Char('}') && text.at(close) != QLatin1Char('\r')
                   && text.at(close) != QLatin1Char('\n'))
                ++close;
            if (close >= size || text.at(close) != QLatin1Char('}'))
                syntaxError(line, QStringLiteral("parentesi graffa non chiusa"));
            add(Token::Braced, text.mid(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // Pairs are tried before single characters, else <= would be cut into < and =.
            static const QStringList twoCharacters{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString pair = text.mid(i, 2);
            if (twoCharacters.contains(pair)) {
                add(Token::Symbol, pair);
                i += 2;
            } else if (QStringLiteral("=<>&(),.").contains(c)) {
                add(Token::Symbol, QString(c));
                ++i;
            } else {
                syntaxError(line, QStringLiteral("carattere non ammesso \"%1\"").arg(c));
            }
        }
    }
    tokens.append({Token::End, QString(), line});
    return tokens;
}

// Keywords match in any case, but only as a Word token: "IF" in quotes is text and never a
// keyword.
bool isWord(const Token &token, const char *word)
{
    return token.kind == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString describe(const Token &token)
{
    switch (token.kind) {
    case Token::LineEnd:
        return QStringLiteral("la fine della riga");
    case Token::End:
        return QStringLiteral("la fine dello script");
    case Token::String:
        return QStringLiteral("\"%1\"").arg(token.text);
    case Token::Braced:
        return QStringLiteral("{%1}").arg(token.text);
    default:
        return QStringLiteral("\"%1\"").arg(token.text);
    }
}

// A number, a Boolean (True = -1) or a text that reads as a number.
bool numericValue(const KvValue &value, double *number)
{
    // A value that is not there is no number, not even 0; compare then falls back to texts or to
    // its rule for mixed values.
    if (!value.hasValue())
        return false;
    // Tested before isNumber, so that True gives -1 whatever isNumber says of a Boolean.
    if (value.variant().typeId() == QMetaType::Bool) {
        *number = value.toBool() ? -1.0 : 0.0;
        return true;
    }
    if (value.isNumber()) {
        *number = value.toDouble();
        return true;
    }
    return value.isText() && LocaleNumber::read(value.toString(), number);
}

// The leading number of a text, blanks ignored; 0 when there is none.
KvValue leadingNumber(const QString &text)
{
    // Blanks go from the whole text, not only from its head: "1 234 kg" becomes "1234kg" and gives
    // 1234. The decimal mark is the point whatever the locale, so "3,5" gives 3. An exponent too
    // large gives infinity, which the caller must check.
    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = pattern.match(compact);
    return LocaleNumber::wholeOrReal(match.hasMatch() ? QLocale::c().toDouble(match.captured(0)) : 0.0);
}

} // namespace

// A node of the expression tree. Not and Function have one operand, Compare has two, And, Or and
// Concat two or more, and Method one for each argument. The line is kept for the failures of a
// later run, when the tokens are gone.
struct ValidatorScript::Expression
{
    enum Kind { Literal, BlankField, ControlText, Method, ControlProperty, Function, Not, And, Or, Compare, Concat };
    Kind kind = Literal;
    int line = 1;
    KvValue literal;
    QString name;     // control, method, function or operator
    QString member;   // the property of This.Control.Property
    std::vector<std::unique_ptr<Expression>> operands;
};

// An If uses the expression as its condition and the two parts, with elsePart empty when there is
// no ELSE; its target means nothing. An Assign uses the target and the expression, and its parts
// stay empty.
struct ValidatorScript::Statement
{
    enum Kind { Assign, If };
    enum Target { Result, Message, Type };
    Kind kind = Assign;
    int line = 1;
    Target target = Result;
    std::unique_ptr<Expression> expression;
    std::vector<std::unique_ptr<Statement>> thenPart, elsePart;
};

namespace {

using Expression = ValidatorScript::Expression;
using Statement = ValidatorScript::Statement;
using Block = std::vector<std::unique_ptr<Statement>>;

// Parses by recursive descent in a single pass, one method for each strength of operator. From
// loosest to tightest: Or, And, Not, the comparisons, &, and then single values. So a Or b And c =
// d reads as a Or (b And (c = d)).
class Parser
{
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    // Far more than any real script nests; deeper, parsing and running would exhaust the stack.
    static constexpr int MaxNesting = 200;

    Block script()
    {
        Block block = lines(false);
        if (peek().kind != Token::End)
            unexpected();
        return block;
    }

private:
    // One more level of nesting for as long as it lives.
    class Level
    {
    public:
        // Statements and expressions count on the same depth, so an IF uses one level and its
        // condition a second while it is parsed. The 200th level is accepted and the 201st
        // refused. The Runner keeps no count of its own: it recurses over this tree and relies on
        // the limit set here.
        explicit Level(Parser &parser) : m_depth(parser.m_depth)
        {
            if (++m_depth > MaxNesting)
                syntaxError(parser.peek().line, QStringLiteral("più di %1 livelli annidati").arg(MaxNesting));
        }
        ~Level() { --m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

    private:
        int &m_depth;
    };

    // Needs no bounds check, because the list ends with End and no method steps over that token.
    // Keep it so when adding a call of next().
    const Token &peek() const { return m_tokens.at(m_position); }
    const Token &next() { return m_tokens.at(m_position++); }
    bool atLineEnd() const { return peek().kind == Token::LineEnd || peek().kind == Token::End; }
    bool isSymbol(const char *symbol) const { return peek().kind == Token::Symbol && peek().text == QLatin1String(symbol); }
    [[noreturn]] void unexpected(const QString &expected = QString()) const
    {
        syntaxError(peek().line, expected.isEmpty() ? QStringLiteral("non è atteso %1").arg(describe(peek()))
                                                    : QStringLiteral("atteso %1, trovato %2").arg(expected, describe(peek())));
    }
    void expectSymbol(const char *symbol)
    {
        if (!isSymbol(symbol))
            unexpected(QStringLiteral("\"%1\"").arg(QLatin1String(symbol)));
        next();
    }
    void expectWord(const char *word)
    {
        if (!isWord(peek(), word))
            unexpected(QString::fromLatin1(word));
        next();
    }
    // END and IF are two separate words, so both are looked at before either is taken; ENDIF
    // written as one word does not match.
    bool atEndIf() const
    {
        return isWord(peek(), "END") && m_position + 1 < m_tokens.size() && isWord(m_tokens.at(m_position + 1), "IF");
    }

    // Lines up to the end of the script, or inside a block up to its ELSE or END IF.
    Block lines(bool inBlock)
    {
        Block block;
        for (;;) {
            while (peek().kind == Token::LineEnd)
                next();
            // The closing ELSE or END IF is left in place, because only the IF that opened the
            // block knows which of them it may take.
            if (peek().kind == Token::End || (inBlock && (isWord(peek(), "ELSE") || atEndIf())))
                return block;
            block.push_back(statement(true));
            if (!atLineEnd())
                unexpected(QStringLiteral("la fine della riga"));
        }
    }

    // With blockAllowed false the statement sits inside a one-line IF, where a THEN at the end of
    // the line cannot open a block and is refused for want of a statement.
    std::unique_ptr<Statement> statement(bool blockAllowed)
    {
        const Level level(*this);
        auto result = std::make_unique<Statement>();
        result->line = peek().line;
        if (isWord(peek(), "IF")) {
            next();
            result->kind = Statement::If;
            result->expression = expression();
            expectWord("THEN");
            // What follows THEN decides the form: the end of the line opens a block that needs END
            // IF, anything else is a one-line IF that has none.
            if (blockAllowed && atLineEnd()) {
                result->thenPart = lines(true);
                if (isWord(peek(), "ELSE")) {
                    next();
                    // A statement on the line of ELSE starts the else part, and the lines below
                    // continue it. So ELSE IF b THEN at the end of its line is a nested block IF
                    // with its own END IF, and the outer IF still needs another one after it.
                    if (!atLineEnd()) {
                        result->elsePart.push_back(statement(true));
                        if (!atLineEnd())
                            unexpected(QStringLiteral("la fine della riga"));
                    }
                    for (auto &more : lines(true))
                        result->elsePart.push_back(std::move(more));
                }
                // Also reached by a second ELSE in the same block. The error carries the line
                // where parsing stopped and names the line of the IF left open.
                if (!atEndIf())
                    syntaxError(peek().line, QStringLiteral("manca END IF per l'IF della riga %1").arg(result->line));
                next();
                next();
            } else {
                // An ELSE goes to the nearest IF: in IF a THEN IF b THEN Result = 1 ELSE Result =
                // 2 the inner statement takes it, so nothing is assigned when a is false.
                result->thenPart.push_back(statement(false));
                if (isWord(peek(), "ELSE")) {
                    next();
                    result->elsePart.push_back(statement(false));
                }
            }
            return result;
        }
        if (isWord(peek(), "ELSE") || atEndIf())
            syntaxError(peek().line, QStringLiteral("%1 senza IF").arg(isWord(peek(), "ELSE") ? QStringLiteral("ELSE")
                                                                                            : QStringLiteral("END IF")));
        if (isWord(peek(), "Result")) {
            next();
            result->target = Statement::Result;
        } else if (isWord(peek(), "Validation")) {
            next();
            expectSymbol(".");
            if (isWord(peek(), "ValidationMessage"))
                result->target = Statement::Message;
            else if (isWord(peek(), "ValidationType"))
                result->target = Statement::Type;
            else
                unexpected(QStringLiteral("ValidationMessage o ValidationType"));
            next();
        } else {
            unexpected(QStringLiteral("un'istruzione (IF, Result, Validation.ValidationMessage o Validation.ValidationType)"));
        }
        // This "=" assigns and a later one compares: Result = {A.text} = "x" stores the Boolean of
        // the comparison.
        expectSymbol("=");
        result->expression = expression();
        return result;
    }

    static std::unique_ptr<Expression> node(Expression::Kind kind, int line, const QString &name = QString())
    {
        auto result = std::make_unique<Expression>();
        result->kind = kind;
        result->line = line;
        result->name = name;
        return result;
    }

    std::unique_ptr<Expression> binary(Expression::Kind kind, const QString &op, std::unique_ptr<Expression> left,
                                       std::unique_ptr<Expression> right)
    {
        auto result = node(kind, left->line, op);
        result->operands.push_back(std::move(left));
        result->operands.push_back(std::move(right));
        return result;
    }

    // A run of one operator is one node, so that neither parsing nor running it
    // recurses once per operand.
    template<typename Operand, typename AtOperator>
    std::unique_ptr<Expression> chain(Expression::Kind kind, const QString &op, Operand operand, AtOperator atOperator)
    {
        // A lone operand goes back as it is, without a node around it. With a And b And c the And
        // node holds three operands in the order written, which is the order the Runner evaluates
        // them in.
        auto first = operand();
        if (!atOperator())
            return first;
        auto result = node(kind, first->line, op);
        result->operands.push_back(std::move(first));
        while (atOperator()) {
            next();
            result->operands.push_back(operand());
        }
        return result;
    }

    std::unique_ptr<Expression> expression()
    {
        // Parentheses and the arguments of functions and methods come back through here, so this
        // one level bounds all of them.
        const Level level(*this);
        return chain(Expression::Or, QStringLiteral("Or"), [this] { return conjunction(); },
                     [this] { return isWord(peek(), "Or"); });
    }

    std::unique_ptr<Expression> conjunction()
    {
        return chain(Expression::And, QStringLiteral("And"), [this] { return negation(); },
                     [this] { return isWord(peek(), "And"); });
    }

    std::unique_ptr<Expression> negation()
    {
        // Not takes in a whole comparison: Not a = b means Not (a = b).
        if (!isWord(peek(), "Not"))
            return comparison();
        // A run of Not recurses here without passing through expression, so it has to count its
        // own levels.
        const Level level(*this);
        auto result = node(Expression::Not, next().line);
        result->operands.push_back(negation());
        return result;
    }

    std::unique_ptr<Expression> comparison()
    {
        // Takes one comparison at most. In a = b = c the second "=" is left for the caller, which
        // finds it where the expression should have ended and refuses it. Both sides may be joined
        // texts, so "a" & "b" = "ab" compares the joined text.
        auto left = concatenation();
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"})
            if (isSymbol(op)) {
                next();
                return binary(Expression::Compare, QString::fromLatin1(op), std::move(left), concatenation());
            }
        return left;
    }

    std::unique_ptr<Expression> concatenation()
    {
        return chain(Expression::Concat, QStringLiteral("&"), [this] { return primary(); }, [this] { return isSymbol("&"); });
    }

    std::unique_ptr<Expression> primary()
    {
        // The reference outlives the calls of next() below, because the token list does not change
        // during parsing.
        const Token &token = peek();
        const int line = token.line;
        switch (token.kind) {
        case Token::Number: {
            next();
            auto result = node(Expression::Literal, line);
            // Read with the C locale, since the tokenizer accepts only the point as decimal mark.
            // A run of several hundred digits overflows to infinity and is refused here; the
            // message shows its first 20 characters.
            const double number = QLocale::c().toDouble(token.text);
            if (!std::isfinite(number))
                syntaxError(line, QStringLiteral("il numero %1… è fuori dall'intervallo dei numeri").arg(token.text.left(20)));
            result->literal = LocaleNumber::wholeOrReal(number);
            return result;
        }
        case Token::String: {
            next();
            auto result = node(Expression::Literal, line);
            result->literal = KvValue(token.text);
            return result;
        }
        case Token::Braced: {
            next();
            // The last point separates the control from the property, so {A.B.text} asks for the
            // control A.B. Blanks around both parts are dropped, and text is the one property
            // accepted between braces.
            const int point = static_cast<int>(token.text.lastIndexOf(QLatin1Char('.')));
            const QString control = point < 0 ? QString() : token.text.left(point).trimmed();
            if (control.isEmpty() || token.text.mid(point + 1).trimmed().compare(QLatin1String("text"), Qt::CaseInsensitive) != 0)
                syntaxError(line, QStringLiteral("riferimento {%1} non valido: atteso {Controllo.text}").arg(token.text));
            return node(Expression::ControlText, line, control);
        }
        case Token::Symbol:
            if (token.text == QLatin1String("(")) {
                next();
                // Parentheses leave no node of their own: they only let a looser operator stand
                // where a single value is expected.
                auto inner = expression();
                expectSymbol(")");
                return inner;
            }
            break;
        case Token::Word:
            return word();
        default:
            break;
        }
        unexpected(QStringLiteral("un valore"));
    }

    // The language has no variables: a word that is not True, False, Validation, This or one of
    // the five functions is an error while parsing, before anything runs.
    std::unique_ptr<Expression> word()
    {
        const Token token = next();
        const int line = token.line;
        if (isWord(token, "True") || isWord(token, "False")) {
            auto result = node(Expression::Literal, line);
            result->literal = KvValue(isWord(token, "True"));
            return result;
        }
        if (isWord(token, "Validation")) {
            expectSymbol(".");
            if (!isWord(peek(), "IsBlankField"))
                unexpected(QStringLiteral("IsBlankField"));
            next();
            return node(Expression::BlankField, line);
        }
        if (isWord(token, "This")) {
            expectSymbol(".");
            if (peek().kind != Token::Word)
                unexpected(QStringLiteral("un nome dopo This."));
            const QString name = next().text;
            // The mark after the name decides: This.Name(...) is a method call and
            // This.Name.Member a property of a control.
            if (isSymbol("(")) {
                next();
                auto call = node(Expression::Method, line, name);
                if (!isSymbol(")")) {
                    call->operands.push_back(expression());
                    while (isSymbol(",")) {
                        next();
                        call->operands.push_back(expression());
                    }
                }
                expectSymbol(")");
                if (isSymbol("."))
                    syntaxError(line, QStringLiteral("il risultato di This.%1(...) non ha proprietà").arg(name));
                return call;
            }
            if (isSymbol(".")) {
                next();
                if (peek().kind != Token::Word)
                    unexpected(QStringLiteral("una proprietà dopo This.%1.").arg(name));
                auto property = node(Expression::ControlProperty, line, name);
                property->member = next().text;
                return property;
            }
            // A bare This.Name becomes the same node as This.Name(), a method without arguments,
            // so the form cannot tell the two apart.
            return node(Expression::Method, line, name);
        }
        for (const char *function : {"IsNumeric", "Trim", "UCase", "Val", "Len"})
            if (isWord(token, function)) {
                // The node gets the spelling of the list, not that of the script, because the
                // Runner compares the names exactly: trim(x) is stored as Trim.
                auto result = node(Expression::Function, line, QString::fromLatin1(function));
                expectSymbol("(");
                result->operands.push_back(expression());
                expectSymbol(")");
                return result;
            }
        syntaxError(line, QStringLiteral("nome sconosciuto \"%1\"").arg(token.text));
    }

    QList<Token> m_tokens;
    // Index of the next token to read. It only moves forward, as the parser never goes back.
    int m_position = 0;
    int m_depth = 0;
};

// Walks the tree for a single run. It borrows the caller's state and form, which must outlive it,
// and writes its results straight into that state.
class Runner
{
public:
    Runner(ValidatorScript::State &state, ScriptHost *form) : m_state(state), m_form(form) {}

    void run(const Block &block)
    {
        // No statement ends the script: after Result is assigned the following ones still run, and
        // the last assignment holds.
        for (const auto &statement : block)
            run(*statement);
    }

private:
    void run(const Statement &statement)
    {
        if (statement.kind == Statement::If) {
            // Only the part chosen is evaluated, so a failure that lies in the other one stays
            // unseen until a value leads there.
            run(truth(evaluate(*statement.expression), statement.line) ? statement.thenPart : statement.elsePart);
            return;
        }
        const KvValue value = evaluate(*statement.expression);
        switch (statement.target) {
        case Statement::Result:
            m_state.result = value;
            // The flag tells a verdict from none, which the value alone could not show;
            // Validator::evaluate reads it, and falls back on the message flag when it is not set.
            m_state.resultAssigned = true;
            break;
        case Statement::Message:
            m_state.message = value.toString();
            m_state.messageAssigned = true;
            break;
        case Statement::Type: {
            double number = 0;
            // A text that reads as a number is accepted too, and a Boolean counts as -1 or 0.
            if (!numericValue(value, &number))
                runError(ErrorNumbers::TypeMismatch, statement.line,
                         QStringLiteral("Validation.ValidationType vuole un numero, non \"%1\"").arg(value.toString()));
            // Checked before the conversion, which is undefined outside the range (and for NaN).
            if (!(number > -2147483649.0 && number < 2147483648.0))
                runError(ErrorNumbers::InvalidCall, statement.line,
                         QStringLiteral("Validation.ValidationType vuole un numero tra -2147483648 e 2147483647, non %1")
                             .arg(value.toString()));
            // The cast drops the decimals, so 1.9 gives 1. That is why the limits above lie one
            // beyond the int range: -2147483648.5 still gives -2147483648.
            m_state.validationType = static_cast<int>(number);
            break;
        }
        }
    }

    // A missing value is false, a Boolean is itself, the words True and False count in any case,
    // and a number is true unless it is 0. Any other text stops the script instead of passing for
    // false.
    static bool truth(const KvValue &value, int line)
    {
        if (!value.hasValue())
            return false;
        if (value.variant().typeId() == QMetaType::Bool)
            return value.toBool();
        const QString text = value.toString().trimmed();
        if (value.isText() && text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.isText() && text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double number = 0;
        if (!numericValue(value, &number))
            runError(ErrorNumbers::TypeMismatch, line, QStringLiteral("\"%1\" non è un valore logico").arg(value.toString()));
        return number != 0;
    }

    // Asked for only when a node needs the form, so a script that uses just literals, functions
    // and Validation.IsBlankField runs without one.
    ScriptHost &form(int line) const
    {
        if (!m_form)
            runError(ErrorNumbers::InvalidCall, line, QStringLiteral("il validatore non ha un form"));
        return *m_form;
    }

    // The form's failures keep their number and gain the line.
    template<typename Call>
    static auto onForm(int line, Call call) -> decltype(call())
    {
        // Only a KvError is given the script line; an exception of another type passes through
        // unchanged.
        try {
            return call();
        } catch (const KvError &error) {
            runError(error.number(), line, error.description());
        }
    }

    static bool compare(const QString &op, const KvValue &left, const KvValue &right)
    {
        double x = 0, y = 0;
        const bool leftNumeric = numericValue(left, &x);
        const bool rightNumeric = numericValue(right, &y);
        int order = 0;
        // Two texts that both read as numbers are compared as numbers, so "10" is greater than
        // "9", which an order of texts would reverse.
        if (leftNumeric && rightNumeric) {
            order = x < y ? -1 : (x > y ? 1 : 0);
        } else if ((left.isNumber() && !rightNumeric) || (right.isNumber() && !leftNumeric)) {
            // A number against something that cannot be read as one answers False to every
            // operator, <> included: both 5 = "abc" and 5 <> "abc" are False.
            return false;
        } else {
            // Texts differ by case here, unlike the keywords; UCase on both sides gives a
            // comparison that ignores it.
            order = QString::compare(left.toString(), right.toString(), Qt::CaseSensitive);
        }
        if (op == QLatin1String("="))
            return order == 0;
        if (op == QLatin1String("<>"))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String(">"))
            return order > 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        // What remains is >=, as the parser stores no other operator in a Compare node.
        return order >= 0;
    }

    // The parser has seen to it that there is exactly one argument and that the name is one of
    // five, so what gets past the tests below is Val.
    KvValue function(const Expression &expression)
    {
        const KvValue argument = evaluate(*expression.operands.front());
        const QString &name = expression.name;
        if (name == QLatin1String("IsNumeric")) {
            double number = 0;
            // The number read is dropped, as only the success of the reading matters.
            return KvValue(argument.isNumber() || (argument.isText() && LocaleNumber::read(argument.toString(), &number)));
        }
        if (name == QLatin1String("Trim"))
            return KvValue(argument.toString().trimmed());
        if (name == QLatin1String("UCase"))
            return KvValue(argument.toString().toUpper());
        // Counts UTF-16 units of the text form, so a character outside the basic plane counts as
        // two; a number is measured by its text as well.
        if (name == QLatin1String("Len"))
            return KvValue(static_cast<qint64>(argument.toString().size()));
        // Val leaves a number as it is, while a Boolean goes on to be read through its text like
        // the other values.
        if (argument.isNumber() && argument.variant().typeId() != QMetaType::Bool)
            return argument;
        const KvValue number = leadingNumber(argument.toString());
        // Val("1e999") matches the number pattern but overflows to infinity, which is stopped here
        // before it can enter a comparison.
        if (!std::isfinite(number.toDouble()))
            runError(ErrorNumbers::InvalidCall, expression.line,
                     QStringLiteral("Val(\"%1\") è fuori dall'intervallo dei numeri").arg(argument.toString().left(20)));
        return number;
    }

    // Gives the value of a node by evaluating its operands first. Its recursion is as deep as the
    // tree, which the parser has limited.
    KvValue evaluate(const Expression &expression)
    {
        switch (expression.kind) {
        case Expression::Literal:
            return expression.literal;
        case Expression::BlankField:
            return KvValue(m_state.isBlankField);
        case Expression::ControlText:
            return KvValue(onForm(expression.line, [&] { return form(expression.line).controlText(expression.name); }));
        case Expression::ControlProperty:
            return onForm(expression.line,
                          [&] { return form(expression.line).controlProperty(expression.name, expression.member); });
        case Expression::Method: {
            // The arguments are evaluated left to right and outside onForm, so that a failure in
            // one of them is not wrapped a second time as a failure of this call.
            QList<KvValue> arguments;
            for (const auto &operand : expression.operands)
                arguments.append(evaluate(*operand));
            return onForm(expression.line, [&] { return form(expression.line).callMethod(expression.name, arguments); });
        }
        case Expression::Function:
            return function(expression);
        case Expression::Not:
            return KvValue(!truth(evaluate(*expression.operands.front()), expression.line));
        case Expression::And:
        case Expression::Or: {
            // Every operand is evaluated, left to right, whatever the ones before gave.
            bool value = truth(evaluate(*expression.operands.front()), expression.line);
            for (size_t i = 1; i < expression.operands.size(); ++i) {
                // Worked out in a statement of its own, because inside the && or || below C++
                // would skip it once the result is settled. A method of the form in a later
                // operand is therefore called, and may fail, even after a False in an And.
                const bool operand = truth(evaluate(*expression.operands[i]), expression.line);
                value = expression.kind == Expression::And ? (value && operand) : (value || operand);
            }
            return KvValue(value);
        }
        case Expression::Compare:
            return KvValue(compare(expression.name, evaluate(*expression.operands.at(0)), evaluate(*expression.operands.at(1))));
        case Expression::Concat: {
            // Each operand is joined by its text form, so & gives a text even between two numbers.
            QString text;
            for (const auto &operand : expression.operands)
                text += evaluate(*operand).toString();
            return KvValue(text);
        }
        }
        return KvValue();
    }

    ValidatorScript::State &m_state;
    ScriptHost *m_form;
};

} // namespace

// An error in the text is thrown from here, so an object that exists holds a complete tree.
ValidatorScript::ValidatorScript(const QString &text) : m_statements(Parser(tokenize(text)).script())
{
}

// These are defined here and not in the class because destroying or moving the statements needs
// the full Statement type, which only this file has.
ValidatorScript::~ValidatorScript() = default;
ValidatorScript::ValidatorScript(ValidatorScript &&) noexcept = default;
ValidatorScript &ValidatorScript::operator=(ValidatorScript &&) noexcept = default;

// The tree is only read, so one script can run many times, each with a fresh State. When a run
// throws, what it assigned before the failure stays in the state.
void ValidatorScript::run(State &state, ScriptHost *form) const
{
    Runner(state, form).run(m_statements);
}
