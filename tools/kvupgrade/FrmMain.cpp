#include "tools/kvupgrade/FrmMain.h"
#include "platform/controls/Interaction.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/Windows1252.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SecurityTools.h"
#include "tools/kvupgrade/Varie.h"
#include "tools/kvupgrade/frmAvviso.h"
#include "tools/kvupgrade/frmSetup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

namespace KVUpgrade {

namespace {

// The leading number of a text, 0 without one.
int numeroIniziale(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured().trimmed().toInt() : 0;
}

} // namespace

FrmMain::FrmMain(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    QFont font(QStringLiteral("Times New Roman"), 24);
    font.setBold(true);
    setFont(font);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
}

void FrmMain::termina(const QString &message, int icon)
{
    Interaction::instance().msgBox(message, icon, Dichiarazioni::instance().edizione.caption);
    Interaction::instance().endProgram(0);
}

bool FrmMain::Form_Load()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    Interaction &ui = Interaction::instance();
    GestioneLOG::azzera();

    int numero = 501;
    QFile art(percorsoIn(state.cartellaProgramma, QStringLiteral("QXART.ASC")));
    if (art.open(QIODevice::ReadOnly))
        numero = numeroIniziale(Windows1252::decode(art.readAll()));
    state.edizione = Edizione::di(numero);
    setWindowTitle(state.edizione.caption);
    Interaction::setProgramTitle(state.edizione.caption);
    const QString &product = state.edizione.prodotto;

    if (!state.config.Init(numero)) {
        termina(QStringLiteral("Errore durante il recupero delle informazioni di ") + product + QStringLiteral(":\r\n")
                    + state.config.LastErrorDescription,
                Interaction::Exclamation);
        return false;
    }

    TuttiPercorsi &p = state.percorsi;
    p.MasterServer = conSeparatore(state.config.ServerPath);
    p.MasterClient = conSeparatore(state.config.ClientPath);
    p.Layouts = conSeparatore(state.config.LayoutsPath);
    p.Reports = conSeparatore(state.config.ReportsPath);
    p.BinClient = conSeparatore(percorsoIn(p.MasterClient, QStringLiteral("BIN")));
    p.BinServer = conSeparatore(percorsoIn(p.MasterServer, QStringLiteral("BIN")));
    const QString temp = percorsoIn(p.MasterClient, QStringLiteral("TEMP"));
    Varie::CreaCartella(temp);
    p.Temp = conSeparatore(temp);
    const QString log = percorsoIn(p.MasterClient, QStringLiteral("log"));
    Varie::CreaCartella(log);
    p.Log = conSeparatore(log);
    GestioneLOG::Apri();
    p.Help = conSeparatore(percorsoIn(p.MasterClient, QStringLiteral("HELP FILES")));
    p.Normativa = conSeparatore(percorsoIn(p.MasterClient, QStringLiteral("NORMATIVA")));
    p.WinSystemPath = Varie::WinSystemPath();
    p.WinPath = Varie::WinPath();
    p.OrvaldaSystem = Varie::OrvaldaSystem();
    p.OrvaldaCommon = Varie::OrvaldaCommon();

    state.CartellaAggiornamento = state.cartellaProgramma;

    const QString notice = percorsoIn(state.cartellaProgramma, QStringLiteral("QXAVVISO.MHT"));
    if (FileSystemObject::FileExists(notice)) {
        frmAvviso avviso(this);
        avviso.Init(notice);
        avviso.exec();
        if (avviso.Annullato) {
            ui.endProgram(0);
            return false;
        }
    }

    if (ui.msgBox(QStringLiteral("Attenzione! Questo programma effettua l'aggiornamento di ") + product + QStringLiteral(".\r\n")
                      + QStringLiteral("Per garantire il corretto funzionamento, si consiglia di chiudere l'applicazione ") + product
                      + QStringLiteral(".\r\n") + QStringLiteral("In caso di installazione di ") + product
                      + QStringLiteral(" in rete, è necessario chiudere l'applicazione su ogni computer\r\n")
                      + QStringLiteral("collegato alla rete. Procedere con l'aggiornamento?"),
                  static_cast<int>(Interaction::YesNo) | Interaction::Exclamation, state.edizione.caption)
        != Interaction::Yes) {
        ui.endProgram(0);
        return false;
    }

    if (state.config.IsClient) {
        QString minimum, installed;
        if (!SecurityTools::FileExists(p.BinClient + state.edizione.programma)) {
            termina(QStringLiteral("Non è stata individuata la versione di ") + product + QStringLiteral(" da aggiornare."),
                    Interaction::Information);
            return false;
        }
        if (!Varie::VerificaVersioneMinima(minimum, installed)) {
            termina(QStringLiteral("Attenzione! L'aggiornamento richiede la versione ") + minimum + QStringLiteral(" o superiore di ") + product
                        + QStringLiteral(".\r\nLa versione attualmente installata è ") + installed + QLatin1Char('.'),
                    Interaction::Information);
            return false;
        }
        if (PrivacyEsecuzione::ProgrammaInEsecuzione()) {
            termina(QStringLiteral("Il programma ") + product
                        + QStringLiteral(" risulta in esecuzione. Chiuderlo ed avviare nuovamente l'aggiornamento."),
                    Interaction::Information);
            return false;
        }
    }
    return true;
}

void FrmMain::mostra()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    show();
    Interaction::instance().doEvents();
    frmSetup setup(this);
    setup.exec();
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    Image1->adjustSize();
    Image1->move(width() - Image1->width() - 5, height() - Image1->height() - 33);
    QWidget::resizeEvent(event);
}

void FrmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double step = 510.0 / std::max(1, height());
    double blue = 255;
    for (int y = 0; y < height(); y += 2, blue -= step)
        painter.fillRect(0, y, width(), 2, QColor(0, 0, std::clamp(qRound(blue), 0, 255)));
    const QString caption = windowTitle();
    const int ascent = painter.fontMetrics().ascent();
    painter.setPen(Qt::black);
    painter.drawText(8, 8 + ascent, caption);
    painter.setPen(Qt::white);
    painter.drawText(4, 4 + ascent, caption);
}

} // namespace KVUpgrade
