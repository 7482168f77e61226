#include "main/controls/QXTextBox.h"
#include "platform/controls/KeyCodes.h"
#include "main/controls/VT_Controls_Module.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/Twips.h"

#include "platform/common/LocaleNumber.h"
#include "platform/os/Windows1252.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace VT = VT_Controls_Module;

namespace {

constexpr quint32 WindowBackground = 0x80000005u;
constexpr quint32 WindowText = 0x80000008u;
constexpr quint32 GreyText = 0x80000011u;

enum Shift { ShiftMask = 1, CtrlMask = 2 };

bool isBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Every line break a text may carry (CR LF, CR, the line and paragraph separators of a word
// processor or a web page, next line) as one LF.
QString withNewlines(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : plain)
        if (c == QLatin1Char('\r') || isBreak(c) || c == QChar(0x85))
            c = QLatin1Char('\n');
    return plain;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// The marks, embeddings, overrides and isolates that turn the direction of a text: what they
// make a printed line or an exported field show is not what it holds.
bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

// The inner edit: hands its keys, focus changes and clicks to the box.
class QXTextBox::Edit : public QPlainTextEdit
{
public:
    explicit Edit(QXTextBox *box) : QPlainTextEdit(box), m_box(box)
    {
        setObjectName(QStringLiteral("Txt"));
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        document()->setDocumentMargin(1);
    }

    // The text with its line breaks as CR LF.
    QString text() const
    {
        QString raw = document()->toRawText();
        for (qsizetype i = raw.size() - 1; i >= 0; --i)
            if (isBreak(raw.at(i)))
                raw.replace(i, 1, QStringLiteral("\r\n"));
        return raw;
    }
    void setText(const QString &text)
    {
        setPlainText(withNewlines(text));
    }
    // Positions in the CR LF text and in the document.
    int toBox(int position) const
    {
        const QString raw = document()->toRawText();
        int breaks = 0;
        for (int i = 0; i < position && i < raw.size(); ++i)
            breaks += isBreak(raw.at(i));
        return position + breaks;
    }
    int fromBox(int position) const
    {
        const QString raw = document()->toRawText();
        int counted = 0;
        for (int i = 0; i < raw.size(); ++i) {
            if (counted >= position)
                return i;
            counted += isBreak(raw.at(i)) ? 2 : 1;
        }
        return static_cast<int>(raw.size());
    }
    void select(int anchor, int position)
    {
        QTextCursor cursor = textCursor();
        const int end = static_cast<int>(document()->characterCount() - 1);
        cursor.setPosition(std::clamp(fromBox(anchor), 0, end));
        cursor.setPosition(std::clamp(fromBox(position), 0, end), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (m_box && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
                m_box->m_lastKey = 9;
        }
        return QPlainTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        int code = KeyCodes::keyCode(event);
        const int shift = KeyCodes::shiftState(event->modifiers());
        const bool homeOrEnd = code == 35 || code == 36;
        m_box->editKeyDown(code, shift);
        int typed = KeyCodes::typedCharacter(event);
        // A line or paragraph separator or a next line typed is the Enter key.
        if (typed != 0 && (isBreak(QChar(typed)) || typed == 0x85))
            typed = 13;
        if (typed == 0 && typedControl(event)) {
            m_box->refuse(m_box->refusalOf(event->text()));
            event->accept();
        } else if (typed != 0) {
            const int ascii = m_box->editKeyPress(typed);
            if (ascii == 8)
                QPlainTextEdit::keyPressEvent(event);
            else if (ascii == 13 && m_box->m_multiLine)
                insert(QStringLiteral("\n"), 2);
            else if (ascii >= 32 && QChar(ascii).isHighSurrogate() && event->text().size() == 2)
                insert(event->text(), 2);   // a character beyond the first plane comes whole
            else if (ascii >= 32 && !QChar(ascii).isSurrogate())
                insert(QString(QChar(ascii)), 1);
            // Esc still reaches the window (a dialog's cancel), and so does a Return the
            // box does not take as a line break (a dialog's default button).
            event->setAccepted(typed != 27 && (typed != 13 || (ascii == 13 && m_box->m_multiLine)));
        } else if (code != 0 && !homeOrEnd) {
            QPlainTextEdit::keyPressEvent(event);
        } else {
            event->accept();
        }
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        int code = KeyCodes::keyCode(event);
        m_box->editKeyUp(code, KeyCodes::shiftState(event->modifiers()));
        QPlainTextEdit::keyReleaseEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        // The window becoming active gives back the focus the box had; a box that gets it
        // only now (set while the window was inactive) is entered, or its form would compare
        // its leaving with another box's starting value.
        if (m_box && (realFocusChange(event) || !m_box->m_hasFocus))
            m_box->editFocusIn(event->reason());
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        if (m_box && realFocusChange(event))
            m_box->editFocusOut();
    }

    // The click that enters a box whose whole text is selected on entry keeps the selection,
    // so that what is typed replaces it; a second click places the cursor.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_box->m_holdSelection && event->button() == Qt::LeftButton) {
            m_entryClick = true;
            event->accept();
            return;
        }
        m_box->m_holdSelection = false;
        QPlainTextEdit::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_entryClick)
            event->accept();
        else
            QPlainTextEdit::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_entryClick && event->button() == Qt::LeftButton) {
            m_entryClick = false;
            m_box->m_holdSelection = false;
            event->accept();
            emit m_box->Click();
            return;
        }
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_box->editClicked();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        emit m_box->DblClick();
    }

    // A password box shows one masking character per character and gives nothing away.
    void paintEvent(QPaintEvent *event) override
    {
        if (m_box->m_passwordChar.isEmpty()) {
            QPlainTextEdit::paintEvent(event);
            return;
        }
        QPainter painter(viewport());
        const QString shown(document()->toRawText().size(), m_box->m_passwordChar.at(0));
        const qreal margin = document()->documentMargin();
        const QRectF area = QRectF(viewport()->rect()).adjusted(margin, margin, -margin, -margin);
        const QFontMetricsF metrics(font());
        const qreal width = metrics.horizontalAdvance(shown);
        qreal left = area.left();
        if (m_box->m_alignment == 1)
            left = area.right() - width;
        else if (m_box->m_alignment == 2)
            left = area.left() + (area.width() - width) / 2;
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPointF(left, area.top() + metrics.ascent()), shown);
        if (hasFocus()) {
            const qreal x = left + metrics.horizontalAdvance(shown.left(textCursor().position()));
            painter.fillRect(QRectF(x, area.top(), 1, metrics.height()), palette().color(QPalette::Text));
        }
    }

    QMimeData *createMimeDataFromSelection() const override
    {
        if (!m_box->m_passwordChar.isEmpty())
            return new QMimeData;
        QMimeData *data = new QMimeData;
        data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
        return data;
    }

    // A paste takes what typing would take: a text without control characters (a memo's
    // line breaks apart), excluded characters or characters the box's file cannot hold; in
    // a number, date or integer box a value of that kind. What is refused is refused
    // whole, with a sign; a text longer than the room is cut, and the lines of a text
    // pasted into a one-line box are joined, each with a sign.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (isReadOnly() || !source->hasText())
            return;
        QString text = withNewlines(source->text());
        if (m_box->m_format != ITextBox::Text)
            text = text.trimmed();
        else if (!m_box->m_multiLine && text.contains(QLatin1Char('\n'))) {
            // A cell copied from a sheet ends with a line break: that one joins nothing.
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            if (text.contains(QLatin1Char('\n')))
                m_box->refuse(QStringLiteral("Il campo è di una sola riga: le righe incollate sono state unite con uno spazio."));
            text = joinLines(text);
        }
        if (const QString reason = m_box->refusalOf(text); !reason.isEmpty()) {
            m_box->refuse(reason);
            return;
        }
        text.replace(QLatin1Char('"'), QLatin1Char('\''));
        if (m_box->m_format == ITextBox::Date) {
            pasteDate(text);
            return;
        }
        if (m_box->m_format == ITextBox::Number) {
            pasteNumber(text);
            return;
        }
        if (m_box->m_maxLength > 0) {
            const int room = std::max(0, m_box->m_maxLength - freeLength());
            QString kept;
            int length = 0;
            for (const QChar c : text) {
                length += c == QLatin1Char('\n') ? 2 : 1;
                if (length > room)
                    break;
                kept += c;
            }
            if (kept.size() < text.size()) {
                if (m_box->m_format != ITextBox::Text) {
                    m_box->refuse(QStringLiteral("Il valore incollato non entra nel campo, che ammette al massimo %1 caratteri.")
                                      .arg(m_box->m_maxLength));
                    return;
                }
                m_box->refuse(QStringLiteral("Il testo incollato è stato troncato: il campo ammette al massimo %1 caratteri.")
                                  .arg(m_box->m_maxLength));
            }
            text = kept;
        }
        textCursor().insertText(text);
    }

private:
    static bool realFocusChange(const QFocusEvent *event)
    {
        // A menu opening or another window taking over is no move to another control.
        return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    }

    // A control character sent as a character (a key helper typing a tab), not by an editing
    // key or a shortcut.
    static bool typedControl(const QKeyEvent *event)
    {
        const QString text = event->text();
        const bool control = event->modifiers() & Qt::ControlModifier, alt = event->modifiers() & Qt::AltModifier;
        return text.size() == 1 && isControl(text.at(0)) && text.at(0) != QChar(127) && control == alt
               && (event->key() == 0 || event->key() == Qt::Key_unknown || event->key() < Qt::Key_Escape);
    }

    // Characters the text keeps when the selection is replaced.
    int freeLength() const
    {
        const QTextCursor cursor = textCursor();
        const int selected = toBox(cursor.selectionEnd()) - toBox(cursor.selectionStart());
        return static_cast<int>(text().size()) - selected;
    }

    void insert(const QString &text, int length)
    {
        if (isReadOnly())
            return;
        if (m_box->m_maxLength > 0 && m_box->m_format != ITextBox::Number && freeLength() + length > m_box->m_maxLength) {
            m_box->refuse(QStringLiteral("Il campo ammette al massimo %1 caratteri.").arg(m_box->m_maxLength));
            return;
        }
        textCursor().insertText(text);
        ensureCursorVisible();
    }

    // A date replaces the whole date: the placeholder takes no part of one.
    void pasteDate(const QString &text)
    {
        const QString shown = m_box->displayForm(text);
        if (!VT::IsDate(shown)) {
            m_box->refuse(QStringLiteral("«%1» non è una data.").arg(text));
            return;
        }
        selectAll();
        textCursor().insertText(shown);
    }

    // An amount pasted goes in as if typed: it is read whole when the box is left.
    void pasteNumber(const QString &text)
    {
        if (text.contains(QLatin1Char('.')))
            m_box->m_pointTyped = true;
        textCursor().insertText(text);
    }

    friend class QXTextBox;
    QXTextBox *m_box;
    bool m_entryClick = false;
};

QXTextBox::QXTextBox(QWidget *parent)
    : QFrame(parent), m_edit(new Edit(this)), m_backColor(WindowBackground), m_foreColor(WindowText),
      m_fillColor(WindowBackground)
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    setAutoFillBackground(true);
    applyBorder();
    applyColor(m_backColor);
    applyTextColor();
    connect(m_edit, &QPlainTextEdit::textChanged, this, &QXTextBox::editChanged);
    ReadDecimalSeparator();
}

QXTextBox::~QXTextBox()
{
    // The edit stops calling the box, then loses the focus while both are whole (the
    // watchers of its focus see a box still readable) and goes first: neither its last
    // signals nor the focus leaving it reach a box half destroyed.
    disconnect(m_edit, nullptr, this, nullptr);
    m_edit->m_box = nullptr;
    if (m_edit->hasFocus())
        m_edit->clearFocus();
    delete m_edit;
    m_edit = nullptr;
}

QPlainTextEdit *QXTextBox::edit() const
{
    return m_edit;
}

void QXTextBox::ReadDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    VT::DecimalSeparator = separator.isEmpty() ? QStringLiteral(",") : separator;
}

// --- design properties

void QXTextBox::ReadProperties(const QVariantMap &bag)
{
    const auto read = [&bag](const char *name, QMetaType::Type type, const QVariant &fallback) {
        const QVariant value = bag.value(QString::fromLatin1(name), fallback);
        QVariant converted = value;
        return converted.convert(QMetaType(type)) ? converted : QVariant();
    };
    const auto apply = [](const QVariant &value, const auto &use) {
        if (value.isValid())
            use(value);
    };
    apply(read("Formato", QMetaType::Int, 1), [this](const QVariant &v) { m_format = v.toInt(); });
    const bool date = m_format == ITextBox::Date;
    apply(read("Appearance", QMetaType::Int, 0), [this](const QVariant &v) {
        m_appearance = v.toInt();
        applyBorder();
    });
    apply(read("PasswordChar", QMetaType::QString, QString()), [this](const QVariant &v) { setPasswordChar(v.toString()); });
    apply(read("MaxLength", QMetaType::Int, date ? 10 : 0), [this](const QVariant &v) { m_maxLength = v.toInt(); });
    apply(read("Enabled", QMetaType::Bool, true), [this](const QVariant &v) { setEnabled(v.toBool()); });
    apply(read("Alignment", QMetaType::Int, 0), [this](const QVariant &v) { setAlignment(v.toInt()); });
    apply(read("BackColor", QMetaType::UInt, WindowBackground), [this](const QVariant &v) { setBackColor(v.toUInt()); });
    apply(read("ForeColor", QMetaType::UInt, WindowText), [this](const QVariant &v) { setForeColor(v.toUInt()); });
    apply(read("FillColor", QMetaType::UInt, WindowBackground), [this](const QVariant &v) { m_fillColor = v.toUInt(); });
    apply(read("Bordo", QMetaType::Int, 1), [this](const QVariant &v) { setBordo(v.toInt()); });
    // Only the display pattern: a designed box keeps its value as it is shown until
    // Mask or Format is assigned (stored data of the forms relies on it).
    apply(read("Mask", QMetaType::QString, date ? QStringLiteral("dd/mm/yyyy") : QString()),
          [this](const QVariant &v) { m_mask = v.toString(); });
    apply(read("Hint", QMetaType::QString, QString()), [this](const QVariant &v) { setHint(v.toString()); });
    apply(read("Locked", QMetaType::Bool, false), [this](const QVariant &v) { setLocked(v.toBool()); });
    apply(read("Text", QMetaType::QString, date ? VT::DatePlaceholder : QString()),
          [this](const QVariant &v) { setText(v.toString()); });
    if (bag.value(QStringLiteral("Font")).canConvert<QFont>())
        setFont(bag.value(QStringLiteral("Font")).value<QFont>());
    apply(read("ExcludedChars", QMetaType::QString, QStringLiteral("@:")),
          [this](const QVariant &v) { m_excludedChars = v.toString(); });
}

QVariantMap QXTextBox::WriteProperties() const
{
    QVariantMap bag;
    if (m_format != ITextBox::Text)
        bag.insert(QStringLiteral("Formato"), m_format);
    bag.insert(QStringLiteral("Appearance"), m_appearance);
    bag.insert(QStringLiteral("PasswordChar"), m_passwordChar);
    bag.insert(QStringLiteral("MaxLength"), m_maxLength);
    bag.insert(QStringLiteral("Enabled"), isEnabled());
    bag.insert(QStringLiteral("Alignment"), m_alignment);
    bag.insert(QStringLiteral("BackColor"), m_backColor);
    bag.insert(QStringLiteral("ForeColor"), m_foreColor);
    bag.insert(QStringLiteral("FillColor"), m_fillColor);
    bag.insert(QStringLiteral("Bordo"), m_bordo);
    bag.insert(QStringLiteral("Mask"), m_mask);
    bag.insert(QStringLiteral("Hint"), hint());
    bag.insert(QStringLiteral("Locked"), locked());
    bag.insert(QStringLiteral("Font"), font());
    bag.insert(QStringLiteral("Text"), m_value);
    bag.insert(QStringLiteral("ExcludedChars"), m_excludedChars);
    return bag;
}

// --- properties

void QXTextBox::setFormat(int format)
{
    m_format = format;
    setMask(QString());
    markInvalid();
}

void QXTextBox::setAppearance(int appearance)
{
    m_appearance = appearance;
    if (appearance == 1)
        m_bordo = 1;
    applyBorder();
    setBackColor(m_backColor);
}

void QXTextBox::setPasswordChar(const QString &character)
{
    m_passwordChar = character.left(1);
    m_edit->setInputMethodHints(m_passwordChar.isEmpty() ? Qt::ImhNone
                                                         : Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    m_edit->viewport()->update();
}

QString QXTextBox::tag() const
{
    return property("Tag").toString();
}

void QXTextBox::setTag(const QString &tag)
{
    setProperty("Tag", tag);
}

QString QXTextBox::textMaskered() const
{
    return editText();
}

void QXTextBox::setAlignment(int alignment)
{
    m_alignment = alignment;
    const Qt::Alignment flag = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(flag);
    m_edit->document()->setDefaultTextOption(option);
}

void QXTextBox::setBackColor(quint32 color)
{
    m_backColor = color;
    applyColor(color);
}

void QXTextBox::setForeColor(quint32 color)
{
    m_foreColor = color;
    applyTextColor();
}

void QXTextBox::setBordo(int border)
{
    m_bordo = border;
    applyBorder();
}

void QXTextBox::setMask(const QString &mask)
{
    m_mask = mask;
    m_storageMask = VT::StorageMask(mask);
    setText(text());
}

QString QXTextBox::hint() const
{
    return m_edit->toolTip();
}

void QXTextBox::setHint(const QString &hint)
{
    m_edit->setToolTip(hint);
}

bool QXTextBox::locked() const
{
    return m_edit->isReadOnly();
}

void QXTextBox::setLocked(bool locked)
{
    m_edit->setReadOnly(locked);
    // Read-only or not, the caret stays and the keys reach the box.
    m_edit->setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                           : Qt::TextEditorInteraction);
}

int QXTextBox::selStart() const
{
    return m_edit->toBox(m_edit->textCursor().selectionStart());
}

void QXTextBox::setSelStart(int start)
{
    m_edit->select(start, start);
}

int QXTextBox::selLength() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return m_edit->toBox(cursor.selectionEnd()) - m_edit->toBox(cursor.selectionStart());
}

void QXTextBox::setSelLength(int length)
{
    const int start = selStart();
    m_edit->select(start, start + std::max(0, length));
}

// --- value

QString QXTextBox::ConvertValue(const QString &text, const QString &pattern, bool toStorage) const
{
    switch (m_format) {
    case ITextBox::Integer:
    case ITextBox::Text:
        return text;
    case ITextBox::Date: {
        QString date = text;
        if ((date.size() == 6 || date.size() == 8) && !date.contains(QLatin1Char('/')))
            date = date.left(2) + QLatin1Char('/') + date.mid(2, 2) + QLatin1Char('/') + date.mid(4);
        QString result = VT::FormatDate(date, pattern);
        if (!toStorage && result.trimmed().isEmpty())
            result = VT::DatePlaceholder;
        return result;
    }
    case ITextBox::Number: {
        QString result = VT::FormatNumber(text, pattern);
        const bool negative = result.contains(QLatin1Char('-'));
        if (negative)
            result.remove(0, 1);
        const QString &separator = VT::DecimalSeparator;
        if (!result.isEmpty() && result.contains(separator)) {
            if (result.startsWith(separator))
                result.prepend(QLatin1Char('0'));
            if (result.endsWith(separator))
                result.chop(separator.size());
        }
        if (negative && !result.isEmpty())
            result.prepend(QLatin1Char('-'));
        return result;
    }
    default:
        return QString();
    }
}

QString QXTextBox::storageForm(const QString &text) const
{
    return ConvertValue(text, m_storageMask, true);
}

QString QXTextBox::displayForm(const QString &text) const
{
    return ConvertValue(text, m_mask, false);
}

QString QXTextBox::text() const
{
    // What was typed and does not read as an amount stays as typed, for the form to refuse.
    if (!invalidAmount().isEmpty())
        return editText();
    QString result = storageForm(m_value);
    if (m_format == ITextBox::Number && result.isEmpty())
        result = QStringLiteral("0");
    if (m_format == ITextBox::Date) {
        if (result == VT::DatePlaceholder)
            result.clear();
        if (!VT::IsDate(editText())) {
            emit const_cast<QXTextBox *>(this)->DateError();
            result.clear();
        }
    }
    return result;
}

void QXTextBox::setText(const QString &text)
{
    // The box keeps its line breaks as CR LF: a value with others would never equal what
    // it shows.
    QString value = withNewlines(text);
    if (m_multiLine)
        value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (value.contains(QLatin1Char('\n')))
        value = joinLines(value);
    m_value = storageForm(value);
    // A value the form gives a box while it is being entered (a proposal) is selected.
    if (m_entering)
        m_givenOnEntry = true;
    // Esc undoes what is typed: it brings back the value the box was given.
    m_restore = m_value;
    // A number the box cannot show stays as given, for the form's check to name.
    if (m_format == ITextBox::Number && LocaleNumber::tooLarge(value))
        refuse(LocaleNumber::tooLargeRefusal(value));
    setEditText(displayForm(value));
    markInvalid();
    emit Change();
}

QString QXTextBox::shownValue() const
{
    if (m_format != ITextBox::Number)
        return editText();
    // What the box showed itself carries its own grouping.
    if (!m_typedNumber)
        return VT::Ungrouped(editText(), m_mask);
    QString plain;
    const QString typed = m_pointTyped ? editText() : VT::Ungrouped(editText(), m_mask);
    return numberRefusal(typed, &plain).isEmpty() ? plain : typed;
}

QString QXTextBox::numberRefusal(const QString &typed, QString *plain) const
{
    plain->clear();
    // Signs and separators alone are no amount yet: an empty box.
    if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return QStringView(u"+-., ").contains(c); }))
        return QString();
    const QString reason = LocaleNumber::readTyped(typed, decimalRoom(), plain);
    if (!reason.isEmpty())
        return reason;
    if (LocaleNumber::tooLarge(*plain))
        return LocaleNumber::tooLargeRefusal(*plain, typed);
    // The limit counts the digits typed, not the points and the comma the box shows.
    const auto digits = std::count_if(plain->begin(), plain->end(), [](QChar c) { return c.isDigit(); });
    if (m_maxLength > 0 && digits > m_maxLength)
        return QStringLiteral("Il campo ammette al massimo %1 cifre: «%2» ne ha %3.").arg(m_maxLength).arg(typed.trimmed()).arg(digits);
    return QString();
}

// Read as it stands, also while the box still has the focus, as an impossible date is.
QString QXTextBox::invalidAmount() const
{
    if (m_format != ITextBox::Number || !m_typedNumber)
        return QString();
    QString plain;
    return numberRefusal(m_pointTyped ? editText() : VT::Ungrouped(editText(), m_mask), &plain);
}

QString QXTextBox::joinLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QLatin1Char(' '));
}

QString QXTextBox::editText() const
{
    return m_edit->text();
}

void QXTextBox::setEditText(const QString &text)
{
    m_typedNumber = false;
    m_pointTyped = false;
    m_edit->setText(text);
}

void QXTextBox::RestoreLastValue()
{
    setEditText(displayForm(m_restore));
    m_edit->selectAll();
}

int QXTextBox::FilterKey(int keyAscii)
{
    if (locked())
        return 0;
    if (m_excludedChars.contains(QChar(keyAscii)))
        return 0;
    if (keyAscii == 27) {
        RestoreLastValue();
        return keyAscii;
    }
    if (keyAscii == 8)
        return keyAscii;
    const QChar c(keyAscii);
    switch (m_format) {
    case ITextBox::Integer:
        if (!QStringView(u"+-0123456789").contains(c))
            return 0;
        break;
    case ITextBox::Text:
        break;
    case ITextBox::Date:
        if (!QStringView(u"/-0123456789").contains(c))
            return 0;
        break;
    case ITextBox::Number:
        // Every character: the amount is read whole when the box is left.
        break;
    default:
        return 0;
    }
    return keyAscii == '"' ? '\'' : keyAscii;
}

// --- what the edit reports

void QXTextBox::editKeyDown(int &keyCode, int shift)
{
    m_lastKey = keyCode;
    if (keyCode == 36) {
        keyCode = 0;
        const int caret = selStart();
        m_edit->select(shift == ShiftMask ? caret : 0, 0);
        return;
    }
    if (keyCode == 35) {
        keyCode = 0;
        const int end = static_cast<int>(editText().size());
        m_edit->select(shift == ShiftMask ? selStart() : end, end);
        return;
    }
    if (m_format == ITextBox::Date)
        VT::DateKeyDown(m_edit, keyCode);
    if (m_format == ITextBox::Date && keyCode == 68 && shift == CtrlMask)
        setEditText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    emit KeyDown(keyCode, shift);
}

int QXTextBox::editKeyPress(int keyAscii)
{
    keyAscii = FilterKey(keyAscii);
    if (m_format == ITextBox::Date) {
        if (keyAscii == '/' || keyAscii == '-')
            VT::DateSeparator(m_edit);
        keyAscii = 0;
    } else if (keyAscii >= 32) {
        if (const QString reason = refusalOf(QString(QChar(keyAscii))); !reason.isEmpty()) {
            refuse(reason);
            keyAscii = 0;
        } else if (m_format == ITextBox::Number) {
            keyAscii = numberKey(keyAscii);
        }
    }
    emit KeyPress(keyAscii);
    return keyAscii;
}

int QXTextBox::decimalRoom() const
{
    if (!m_mask.contains(QLatin1Char('0')) && !m_mask.contains(QLatin1Char('#')))
        return -1;
    return VT::MaskDecimals(m_mask);
}

// An amount is read whole when the box is left: no key of it is refused or rewritten, so
// that what stays in the box is always what was typed.
int QXTextBox::numberKey(int keyAscii)
{
    if (keyAscii == '.')
        m_pointTyped = true;
    return keyAscii;
}

QString QXTextBox::refusalOf(const QString &text) const
{
    for (const QChar c : text) {
        if (isControl(c) && !(m_format == ITextBox::Text && m_multiLine && c == QLatin1Char('\n')))
            return c == QLatin1Char('\t') ? QStringLiteral("Il testo contiene un carattere di tabulazione, che il campo non ammette: "
                                                          "non è stato inserito.")
                                           : QStringLiteral("Il testo contiene caratteri di controllo, che il campo non ammette: "
                                                            "non è stato inserito.");
        if (isDirectionControl(c))
            return QStringLiteral("Il testo contiene un carattere che cambia la direzione della scrittura (U+%1), che il campo "
                                  "non ammette: non è stato inserito.")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (m_excludedChars.contains(c))
            return QStringLiteral("Il carattere «%1» non è ammesso in questo campo.").arg(c);
    }
    if (m_format == ITextBox::Integer && !text.isEmpty()
        && !std::all_of(text.begin(), text.end(), [](QChar c) { return QStringView(u"+-0123456789").contains(c); }))
        return QStringLiteral("«%1» non è un numero intero.").arg(text);
    if (m_windows1252)
        if (const QStringList outside = Windows1252::unrepresentable(text); !outside.isEmpty())
            return QStringLiteral("Il campo va in un file che non può conservare i caratteri %1: usare lettere, cifre e segni "
                                  "dell'alfabeto latino occidentale.")
                .arg(outside.join(QStringLiteral(", ")));
    return QString();
}

void QXTextBox::refuse(const QString &reason)
{
    m_lastRefusal = reason;
    QApplication::beep();
    // Shown once the key, the paste or the move of the focus is over: the focus moving on
    // would hide it at once.
    QTimer::singleShot(0, this, [this, reason] {
        if (isVisible())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, this);
    });
    emit Refused(reason);
}

void QXTextBox::editKeyUp(int &keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
}

void QXTextBox::editChanged()
{
    const QString shown = editText();
    if (shown == displayForm(m_value))
        return;
    if (m_lastKey == 9 && !m_hasFocus)
        m_lastKey = 0;
    if (m_lastKey != 0) {
        // An amount typed stays as typed until the box is left.
        m_typedNumber = m_format == ITextBox::Number;
        m_value = storageForm(shownValue());
        if (m_invalid)
            markInvalid();
    } else {
        // Not typed in the box (a mouse paste before any key): undone.
        setEditText(displayForm(m_value));
    }
    emit Change();
}

void QXTextBox::editFocusIn(Qt::FocusReason reason)
{
    // Back after a refused Validate: the box never gave the focus up.
    if (m_keepFocus)
        return;
    m_hasFocus = true;
    applyColor(m_fillColor);
    // An amount left unread stays as typed, to be put right.
    if (invalidAmount().isEmpty())
        setEditText(displayForm(m_value));
    m_edit->selectAll();
    m_entering = true;
    m_givenOnEntry = false;
    emit EnterFocus();
    emit GotFocus();
    m_entering = false;
    // A number, amount or date is typed anew over what the box shows, however it is entered;
    // a text only over a value the form gave it on this entry, else the click places the cursor.
    const bool whole = m_format != ITextBox::Text || m_givenOnEntry;
    if (whole && m_edit->hasFocus())
        m_edit->selectAll();
    m_holdSelection = whole && reason == Qt::MouseFocusReason;
}

void QXTextBox::editFocusOut()
{
    m_holdSelection = false;
    bool cancel = false;
    emit Validate(cancel);
    if (cancel) {
        m_keepFocus = true;
        QTimer::singleShot(0, m_edit, [this] {
            m_edit->setFocus(Qt::OtherFocusReason);
            m_keepFocus = false;
        });
        return;
    }
    m_hasFocus = false;
    applyColor(m_backColor);
    // What does not read as an amount is never turned into another: it stays as typed, in
    // red, for the form to refuse, and Esc still brings back the last value.
    const QString unreadable = invalidAmount();
    // A date typed with a short year or single digits shows as it will be read.
    if (m_format == ITextBox::Date && m_mask.isEmpty() && VT::IsDate(editText()))
        m_edit->setText(VT::ReadDate(editText()).toString(QStringLiteral("dd/MM/yyyy")));
    if (unreadable.isEmpty()) {
        m_value = storageForm(shownValue());
        setEditText(displayForm(m_value));
        m_restore = m_value;
    } else {
        refuse(unreadable);
    }
    if (m_format == ITextBox::Date && !VT::IsDate(editText()))
        emit DateError();
    markInvalid();
    if (m_format == ITextBox::Number && m_value.isEmpty() && unreadable.isEmpty())
        setText(QStringLiteral("0"));
    emit LeaveFocus();
    emit LostFocus();
}

void QXTextBox::editClicked()
{
    if (m_format == ITextBox::Date)
        VT::DateClickCaret(m_edit);
    emit Click();
}

// --- look

void QXTextBox::applyColor(quint32 color)
{
    const QColor shown = OleColor::toColor(color);
    QPalette own = palette();
    own.setColor(QPalette::Window, shown);
    setPalette(own);
    QPalette inner = m_edit->palette();
    inner.setColor(QPalette::Base, shown);
    inner.setColor(QPalette::Window, shown);
    m_edit->setPalette(inner);
}

void QXTextBox::applyTextColor()
{
    QPalette inner = m_edit->palette();
    inner.setColor(QPalette::Text, m_invalid ? QColor(Qt::red) : OleColor::toColor(isEnabled() ? m_foreColor : GreyText));
    m_edit->setPalette(inner);
}

// Read as it stands, also while the box still has the focus: a form's command can read it
// before the box is left.
QString QXTextBox::invalidDate() const
{
    const QString shown = editText();
    const bool invalid = m_format == ITextBox::Date && shown != VT::DatePlaceholder && !shown.trimmed().isEmpty()
                         && !VT::IsDate(shown);
    return invalid ? shown.trimmed() : QString();
}

// What was typed stays in sight, in red, so that the operator sees what the form refuses.
void QXTextBox::markInvalid()
{
    const bool invalid = !invalidDate().isEmpty() || !invalidAmount().isEmpty();
    if (invalid != m_invalid) {
        m_invalid = invalid;
        applyTextColor();
    }
}

void QXTextBox::applyBorder()
{
    if (m_bordo == 0)
        setFrameStyle(QFrame::NoFrame);
    else if (m_appearance == 1)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void QXTextBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QRect inside = contentsRect();
    m_edit->setGeometry(inside.x(), inside.y(), std::max(0, inside.width() - Twips::toPixelsX(45)), inside.height());
}

void QXTextBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyTextColor();
}
