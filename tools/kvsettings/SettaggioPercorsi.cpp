/*
 * Shows a tabbed dialog that edits five paths and the autocompletion option, kept in an INI file
 * in the program's folder. The constructor builds the pages and then has the boxes filled from the
 * file; the values read are also kept in m_read, so that later checks can tell what the user
 * changed. A click on a caption fills its box through a picker. OK checks and normalises the boxes
 * in place, then writes them all. Rows are numbered 1 to 5 in captions and messages but sit at 0
 * to 4 in the lists, so the two must stay in step.
 */
#include "tools/kvsettings/SettaggioPercorsi.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/FileVersionInfo.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/Windows1252.h"
#include "shared/system/FileManager.h"
#include "shared/system/FrmSceltaServer.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/ManageSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Prodotto = QStringLiteral("Kestrova.kfs");
// The order is that of the rows: Chiavi[i] is the key of m_paths[i], both when reading and when
// writing. A key moved here without its row would put a path under another one's name.
const char *const Chiavi[] = {"FullPathDictionary", "PathReports", "PathLayouts", "PathDatabase", "PathOmnigest"};

// The text trimmed, with the separator at its end.
QString cartella(const QString &text)
{
    // An empty text comes back as a lone separator, which is the root folder, so callers test for
    // empty first. Either slash counts as an ending: " /srv/report " gives "/srv/report" plus the
    // separator, while "C:\dati\" stays as it is.
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')) ? trimmed : trimmed + QDir::separator();
}


} // namespace

SettaggioPercorsi::SettaggioPercorsi(const QString &programFolder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SettaggioPercorsi"));
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // The settings file beside the program, whatever the letter case of its name.
    const QString spelt = QDir(folder).filePath(ManageSettings::SettingsFile);
    // When the lookup yields no existing file, the name from ManageSettings stands, and it is the
    // one SalvaSettaggi will write to.
    const QString found = ProfileFile::resolve(QDir(folder).filePath(QStringLiteral("KESTROVA.INI")));
    m_file = QDir::toNativeSeparators(QFileInfo::exists(found) ? found : spelt);

    const FileVersion version = FileVersionInfo::build();
    setWindowTitle(Prodotto + QStringLiteral(" - Configurazione postazione di lavoro - ")
                   + QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.build));

    Folders = new QTabWidget(this);
    Folders->setObjectName(QStringLiteral("Folders"));
    QWidget *general = pagina(QStringLiteral("Pag1"), QStringLiteral("Impostazione dei percorsi generali"));
    riga(general, 1, QStringLiteral("Percorso del dizionario:"));
    riga(general, 2, QStringLiteral("Percorso dei report:"));
    riga(general, 3, QStringLiteral("Percorso dei layout:"));
    Folders->addTab(general, QStringLiteral("Percorsi generali"));
    QWidget *server = pagina(QStringLiteral("Pag2"), QStringLiteral("Impostazione del server"));
    riga(server, 4, QStringLiteral("Percorso dei database sul server:"));
    Folders->addTab(server, QStringLiteral("Server"));
    QWidget *options = pagina(QStringLiteral("Pag3"), QStringLiteral("Impostazione delle opzioni"));
    ChkAutoComplete = new QCheckBox(QStringLiteral("Usa l'autocompletamento durante la digitazione nei campi con zoom"), options);
    ChkAutoComplete->setObjectName(QStringLiteral("ChkAutoComplete"));
    options->layout()->addWidget(ChkAutoComplete);
    Folders->addTab(options, QStringLiteral("Opzioni"));
    QWidget *omnigest = pagina(QStringLiteral("Pag4"), QStringLiteral("Impostazioni Omnigest"));
    riga(omnigest, 5, QStringLiteral("Percorso di Omnigest:"));
    Folders->addTab(omnigest, QStringLiteral("Omnigest"));
    // The stretch goes in after the last row of each page, so that the rows stay together at the
    // top. The cast holds because pagina gives each page a QVBoxLayout.
    for (int i = 0; i < Folders->count(); ++i)
        static_cast<QVBoxLayout *>(Folders->widget(i)->layout())->addStretch();

    auto *help = new QPushButton(QStringLiteral("&Aiuto"), this);
    help->setObjectName(QStringLiteral("Cmd_Help"));
    help->hide();
    auto *ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    auto *cancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel->setObjectName(QStringLiteral("CMD_Annulla"));
    for (QPushButton *button : {help, ok, cancel}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a path
        // box would then press one of them.
        button->setAutoDefault(false);
        // Sizes are in twips, 1440 to the inch: at 96 dots an inch, 1305 by 345 is 87 by 23
        // pixels.
        button->setMinimumSize(Twips::toPixelsX(1305), Twips::toPixelsY(345));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Folders, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &SettaggioPercorsi::CMD_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &SettaggioPercorsi::CMD_Annulla_Click);
    resize(Twips::toPixelsX(9080), Twips::toPixelsY(7985));

    Folders->setCurrentIndex(0);
    // Has to come last: it indexes all five boxes and sets the check box, which must exist by now.
    LeggiSettaggi();
}

// The page is made without a parent; addTab takes it over, so each page returned must be added to
// Folders. Rows are appended below the heading through the page's own layout.
QWidget *SettaggioPercorsi::pagina(const QString &name, const QString &heading)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    // Without this a child widget does not paint its palette's window colour, and the white set
    // below would not show.
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto *title = new QLabel(heading, page);
    QFont font(QStringLiteral("Verdana"), 15);
    font.setBold(true);
    title->setFont(font);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addSpacing(Twips::toPixelsY(400));
    return page;
}

// The box's place in m_paths comes from the order of the calls, not from index, so the rows must
// be made from 1 to 5 without gaps. The number goes into the object names and into the click
// handler.
void SettaggioPercorsi::riga(QWidget *page, int index, const QString &caption)
{
    // The caption is wrapped in a link because a QLabel reports clicks through linkActivated,
    // which needs an anchor. It is escaped since the label reads its text as HTML.
    auto *label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(caption.toHtmlEscaped()), page);
    label->setObjectName(QStringLiteral("Lbl_Directory(%1)").arg(index));
    QFont font(QStringLiteral("Verdana"), 8);
    font.setBold(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    connect(label, &QLabel::linkActivated, this, [this, index] { Lbl_Directory_Click(index); });
    auto *box = new QLineEdit(page);
    box->setObjectName(QStringLiteral("TxtPath(%1)").arg(index));
    box->setMinimumWidth(Twips::toPixelsX(8295));
    page->layout()->addWidget(label);
    page->layout()->addWidget(box);
    m_paths.append(box);
    m_captions.append(caption);
}

// The step tells how far the caller had got, not a line of source. An exception that is not a
// KvError carries no number and shows 0, as in "text (0, riga: 3)".
void SettaggioPercorsi::erroreInterno(const QString &operation, const std::exception &error, int step)
{
    const auto *kv = dynamic_cast<const KvError *>(&error);
    const QString text = kv ? kv->description() : QString::fromLocal8Bit(error.what());
    Interaction::instance().msgBox(text + QStringLiteral(" (") + QString::number(kv ? kv->number() : 0) + QStringLiteral(", riga: ")
                                       + QString::number(step) + QLatin1Char(')'),
                                   Interaction::OkOnly, operation);
}

void SettaggioPercorsi::LeggiSettaggi()
{
    // Runs with the loop, so a failure on the third key reports 3; after the five paths it is 6,
    // which stands for the check box.
    int step = 1;
    try {
        // Emptied before the file is looked for, so that with no file each path counts as changed
        // in PercorsoNonValido.
        m_read = QStringList(5, QString());
        if (!FileSystemObject::FileExists(m_file)) {
            for (QLineEdit *box : std::as_const(m_paths))
                box->clear();
            ChkAutoComplete->setChecked(true);
            return;
        }
        INIWrapper ini;
        ini.setFilename(m_file);
        for (int i = 0; i < 5; ++i, ++step) {
            m_read[i] = ini.ReadValue(QStringLiteral("Path"), QString::fromLatin1(Chiavi[i]));
            m_paths[i]->setText(m_read.at(i));
        }
        // Only "1" ticks the box, whereas a missing file leaves it ticked.
        ChkAutoComplete->setChecked(ini.ReadValue(QStringLiteral("Options"), QStringLiteral("AutoComplete")) == QLatin1String("1"));
        ini.CloseFile();
    } catch (const std::exception &error) {
        erroreInterno(QStringLiteral("LeggiSettaggi"), error, step);
    }
}

bool SettaggioPercorsi::SalvaSettaggi()
{
    // Every key in one replacement of the file: a failure leaves it as it was.
    QList<ProfileFile::Entry> entries;
    // The boxes are written as they stand; Verifica has already trimmed them and added the
    // separators.
    for (int i = 0; i < 5; ++i)
        entries.append({QStringLiteral("Path"), QString::fromLatin1(Chiavi[i]), m_paths.at(i)->text()});
    entries.append({QStringLiteral("Options"), QStringLiteral("AutoComplete"),
                    ChkAutoComplete->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    if (ProfileFile::writeValues(m_file, entries))
        return true;
    Interaction::instance().msgBox(QStringLiteral("Impossibile scrivere il file delle impostazioni %1: le impostazioni non sono "
                                                  "state salvate e il file è rimasto com'era.").arg(m_file),
                                   static_cast<int>(Interaction::OkOnly) | Interaction::Critical, Prodotto);
    return false;
}

// Returns the message to show, or an empty string when the path is acceptable. The index starts
// from 1. The flag cartella asks for the folder to exist and hides the function of the same name,
// hence the :: below.
QString SettaggioPercorsi::PercorsoNonValido(int index, bool cartella) const
{
    const QString text = m_paths.at(index - 1)->text();
    // Drops the caption's colon, so "Percorso dei report:" fits into "Il percorso dei report
    // contiene...".
    const QString nome = m_captions.value(index - 1).chopped(1);
    // The settings file holds one entry per line, and a line break inside a value would cut it in
    // two. Tabs are refused as well.
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return QStringLiteral("Il %1 contiene un a capo o un carattere di controllo: indicarlo su una sola riga.").arg(nome.toLower());
    const QString rifiuto = Windows1252::refusal(
        text, QStringLiteral("Il %1 contiene caratteri che il file %2 non può conservare")
                  .arg(nome.toLower(), QFileInfo(m_file).fileName()));
    if (!rifiuto.isEmpty())
        return rifiuto;
    const QString read = m_read.value(index - 1).trimmed();
    // A folder left as it was read is not required to exist, so an unreachable one does not block
    // saving the other settings. The second comparison allows for the separator Verifica adds:
    // "/srv/report" read from the file and "/srv/report/" in the box count as the same.
    const bool changed = read.isEmpty() || (text != read && text != ::cartella(read));
    if (cartella && changed && !QFileInfo(text).isDir())
        return QStringLiteral("Attenzione! La cartella indicata come %1 non esiste: %2").arg(nome.toLower(), text);
    return QString();
}

// Checks the rows in order and stops at the first refusal, with one message. Boxes already passed
// keep their trimmed text even when a later one is refused.
bool SettaggioPercorsi::Verifica()
{
    Interaction &ui = Interaction::instance();
    auto refuse = [&](const QString &message, int icon) {
        ui.msgBox(message, static_cast<int>(Interaction::OkOnly) | icon, Prodotto);
        return false;
    };
    int step = 1;
    try {
        m_paths[0]->setText(m_paths[0]->text().trimmed());
        if (m_paths[0]->text().isEmpty())
            return refuse(QStringLiteral("Specificare il percorso del dizionario."), Interaction::Exclamation);
        if (const QString errore = PercorsoNonValido(1, false); !errore.isEmpty())
            return refuse(errore, Interaction::Critical);
        // This box names a file, not a folder, so it gets no separator and its existence is tested
        // here.
        if (!FileSystemObject::FileExists(m_paths[0]->text()))
            return refuse(QStringLiteral("Attenzione! Il file dictionary.mdb non risulta presente nel percorso indicato."), Interaction::Critical);
        step = 2;
        const QString empty[] = {QStringLiteral("Specificare il percorso dei report."), QStringLiteral("Specificare il percorso dei layout.")};
        // Here i is the position in m_paths, hence i + 1 for the row number. The step leaves the
        // loop at 4, the right value for the server path that follows.
        for (int i = 1; i <= 2; ++i, ++step) {
            m_paths[i]->setText(m_paths[i]->text().trimmed());
            if (m_paths[i]->text().isEmpty())
                return refuse(empty[i - 1], Interaction::Critical);
            // Must follow the test for empty, or a blank box would become the root folder and
            // pass.
            m_paths[i]->setText(cartella(m_paths[i]->text()));
            if (const QString errore = PercorsoNonValido(i + 1, true); !errore.isEmpty())
                return refuse(errore, Interaction::Critical);
        }
        m_paths[3]->setText(m_paths[3]->text().trimmed());
        if (m_paths[3]->text().isEmpty())
            return refuse(QStringLiteral("Specificare il percorso dei database sul server."), Interaction::Exclamation);
        m_paths[3]->setText(cartella(m_paths[3]->text()));
        if (const QString errore = PercorsoNonValido(4, false); !errore.isEmpty())
            return refuse(errore, Interaction::Critical);
        // The file name is joined directly, relying on the separator added above. Finding the file
        // also proves the folder, which is why PercorsoNonValido was not asked to check it.
        if (!FileSystemObject::FileExists(m_paths[3]->text() + QStringLiteral("studio.ini")))
            return refuse(QStringLiteral("Attenzione! Il percorso dei database sul server non è corretto."), Interaction::Critical);
        step = 5;
        m_paths[4]->setText(m_paths[4]->text().trimmed());
        // The one path that may stay empty; it is then saved empty.
        if (!m_paths[4]->text().isEmpty()) {
            m_paths[4]->setText(cartella(m_paths[4]->text()));
            if (const QString errore = PercorsoNonValido(5, true); !errore.isEmpty())
                return refuse(errore, Interaction::Critical);
        }
        return true;
    } catch (const std::exception &error) {
        erroreInterno(QStringLiteral("Verifica"), error, step);
        return false;
    }
}

void SettaggioPercorsi::SelezionaFolder(int index)
{
    try {
        QString prompt = QStringLiteral("Selezionare il ") + m_captions.value(index - 1);
        if (index == 5)
            // A dialog's title is one line.
            prompt += QStringLiteral(" (es. /home/studio/kestrova/dati/)");
        const QString wanted = index == 1 ? QStringLiteral("dictionary.mdb") : QString();
        // The dialog opens where the box points: the dictionary's folder, or the folder.
        const QString box = TxtPath(index)->text().trimmed();
        QString start = index == 1 && !box.isEmpty() ? QFileInfo(box).path() : box;
        // A folder not made yet: the nearest one of its parents that is there.
        while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).path() != start)
            start = QDir::cleanPath(QFileInfo(start).path());
        // By now start has climbed to a folder that exists, unless it is empty or has no higher
        // parent. With only /srv present, "/srv/a/b/" goes through "/srv/a/b" and "/srv/a" to
        // "/srv".
        QString chosen = FileManager::SfogliaCartella(this, prompt, true, true, wanted, start);
        if (chosen.isEmpty())
            return;
        // The name is appended as is, so the chosen folder has to arrive with its separator at the
        // end.
        if (index == 1)
            chosen += QStringLiteral("dictionary.mdb");
        TxtPath(index)->setText(chosen);
    } catch (const std::exception &error) {
        erroreInterno(QStringLiteral("SelezionaFolder"), error, 1);
    }
}

// The server's path has its own dialog; the other rows use the folder picker. In both cases a
// cancelled choice leaves the box untouched.
void SettaggioPercorsi::Lbl_Directory_Click(int index)
{
    if (index != 4) {
        SelezionaFolder(index);
        return;
    }
    FrmSceltaServer scelta(this);
    scelta.P_NomeApplicazione = Prodotto;
    const int answer = scelta.exec();
    if (scelta.P_Annulla || answer != QDialog::Accepted)
        return;
    TxtPath(4)->setText(scelta.P_PercorsoServerSelezionato);
}

// The order matters: saving is not attempted after a refusal, and it writes the texts as Verifica
// has normalised them.
void SettaggioPercorsi::CMD_OK_Click()
{
    // A file that could not be written keeps the window open with what was typed.
    if (!Verifica() || !SalvaSettaggi())
        return;
    accept();
}

void SettaggioPercorsi::CMD_Annulla_Click()
{
    reject();
}

// Splits a comma-separated list, whose final comma is optional: "a,b" and "a,b," both give "a" and
// "b". Empty text or a lone comma gives no list at all. Inner blanks are kept, so "a,,b" has three
// items, and spaces are not trimmed.
std::optional<QStringList> SettaggioPercorsi::ElencoInCollezione(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String(","))
        return std::nullopt;
    const QString list = text.endsWith(QLatin1Char(',')) ? text : text + QLatin1Char(',');
    QStringList items = list.split(QLatin1Char(','));
    // The closing comma always leaves an empty piece after it: "a,b," splits into "a", "b" and "".
    items.removeLast();
    return items;
}
