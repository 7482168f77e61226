#include "platform/os/Process.h"
#include "platform/os/ProgramNames.h"

QStringList Process::splitCommandLine(const QString &commandLine)
{
    QStringList words;
    const QString line = commandLine;
    int i = 0;
    const int n = static_cast<int>(line.size());
    auto skipBlanks = [&] {
        while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return words;
    // The program: no escapes, as Windows reads it.
    QString program;
    if (line.at(i) == QLatin1Char('"')) {
        const int close = line.indexOf(QLatin1Char('"'), i + 1);
        program = close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
        i = close < 0 ? n : close + 1;
    } else {
        while (i < n && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('\t'))
            program += line.at(i++);
    }
    words << program;
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        QString word;
        bool quoted = false;
        while (i < n) {
            const QChar c = line.at(i);
            if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
                break;
            if (c == QLatin1Char('\\')) {
                int slashes = 0;
                while (i < n && line.at(i) == QLatin1Char('\\')) {
                    ++slashes;
                    ++i;
                }
                if (i < n && line.at(i) == QLatin1Char('"')) {
                    word += QString(slashes / 2, QLatin1Char('\\'));
                    if (slashes % 2 == 1) {
                        word += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    word += QString(slashes, QLatin1Char('\\'));
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                    word += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        words << word;
    }
    return words;
}

QStringList Process::splitArguments(const QString &arguments)
{
    return splitCommandLine(QStringLiteral("x ") + arguments).mid(1);
}

qint64 Process::start(const QString &commandLine)
{
    m_error.clear();
    m_errorNumber = 0;
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty() || words.first().isEmpty()) {
        m_error = QStringLiteral("Nessun programma indicato.");
        m_errorNumber = 5;
        return 0;
    }
    const QString program = words.takeFirst();
    return start(program, words);
}

qint64 Process::start(const QString &name, const QStringList &arguments, const QString &directory)
{
    m_error.clear();
    m_errorNumber = 0;
    const QString program = ProgramNames::findProgram(name);
    if (program.isEmpty()) {
        m_error = QStringLiteral("Programma non trovato: ") + name;
        m_errorNumber = 53;
        return 0;
    }
    if (!directory.isEmpty())
        m_process.setWorkingDirectory(directory);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setInputChannelMode(QProcess::ForwardedInputChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("Impossibile avviare il programma %1: %2").arg(program, m_process.errorString());
        m_errorNumber = 70;
        return 0;
    }
    return m_process.processId();
}

void Process::waitForEnd(int sliceMilliseconds, const std::function<void()> &betweenSlices)
{
    while (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(sliceMilliseconds))
        if (betweenSlices)
            betweenSlices();
}
