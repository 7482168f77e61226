#include "tools/kvupgrade/frmShell.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/KvError.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SecurityTools.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace KVUpgrade {

namespace {

QString booleano(bool value)
{
    return value ? QStringLiteral("Vero") : QStringLiteral("Falso");
}

} // namespace

frmShell::frmShell(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShell"));
    setWindowTitle(QStringLiteral("QXLAUNCHER"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image2"));
    labelRunas = new QLabel(QStringLiteral("Per proseguire occorre immettere nome utente e password di un utente Ammministratore di questo PC."), this);
    labelRunas->setObjectName(QStringLiteral("labelRunas"));
    labelRunas->setWordWrap(true);
    labelRunas->setMinimumWidth(420);
    auto *label1 = new QLabel(QStringLiteral("Utente A&mministr.:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtUsername = new QLineEdit(QStringLiteral("Administrator"), this);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    label1->setBuddy(txtUsername);
    auto *label2 = new QLabel(QStringLiteral("&Password:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    label2->setBuddy(txtPassword);
    auto *cancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(txtUsername, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(txtPassword, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(labelRunas, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmShell::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &frmShell::CancelButton_Click);

    // Every failing test leaves its flag False.
    try {
        m_system.Init();
        m_administrator = SecurityTools::IsAdministrator();
        m_uac = SecurityTools::IsUACEnabled();
        SecurityTools::IsElevated(m_elevated);
    } catch (const std::exception &) {
    }
    switch (m_system.sistemaOperativo()) {
    case 1: mbShouldRunas = !m_uac && !m_elevated; break;
    case 2: case 3: case 4: case 5: case 9: mbShouldRunas = !m_administrator; break;
    default: mbShouldRunas = false; break;
    }
}

frmShell::~frmShell()
{
    unload();
}

void frmShell::setExecutable(const QString &path)
{
    const QString trimmed = path.trimmed();
    m_executable = !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('"')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

void frmShell::setPrompt(const QString &text)
{
    Form_Load();
    labelRunas->setText(text);
}

QString frmShell::prompt() const
{
    return labelRunas->text();
}

void frmShell::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmShell::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_user = txtUsername->text();
    m_password = txtPassword->text();
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Load() - Sistema Operativo: ") + m_system.ToString());
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Load() - Processo eseguito con privilegi di Amministratore: ") + booleano(m_administrator));
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Load() - solo per Windows Vista - UAC abilitato: ") + booleano(m_uac));
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Load() - solo per Windows Vista - processo eseguito con elevazioni di privilegi: ") + booleano(m_elevated));
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Load() - chieste credenziali per esecuzione runas(): ") + booleano(mbShouldRunas));
}

void frmShell::OKButton_Click()
{
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    try {
        m_cancelled = false;
        m_user = txtUsername->text();
        m_password = txtPassword->text();
        if (!mbShouldRunas)
            return;
        if (shift) {
            GestioneLOG::ScriviLog(QStringLiteral("FrmShell.OKButton_Click - SHIFT sinistro premuto, salto la validazione delle credenziali"));
        } else {
            const long code = SecurityTools::IsAdministratorByName(m_user, m_password, QStringLiteral("."));
            if (code != 0) {
                GestioneLOG::ScriviLog(QStringLiteral("FrmShell.OKButton_Click - Errore IsAdministratorByName(") + m_user
                                       + QStringLiteral(", ********): ") + QString::number(code));
                throw KvError(54, QStringLiteral("Nome utente e/o password non validi"), QStringLiteral("FrmShell.OKButton_Click"));
            }
            GestioneLOG::ScriviLog(QStringLiteral("FrmShell.OKButton_Click - credenziali dell'utente ") + m_user
                                   + QStringLiteral(" valide: è un amministratore di sistema."));
        }
        hide();
        m_started = doTheJob();
        unload();
        done(QDialog::Accepted);
    } catch (const KvError &error) {
        Interaction::instance().msgBox(error.description(), static_cast<int>(Interaction::Critical), QStringLiteral("Errore"));
        if (isHidden()) {
            unload();
            done(QDialog::Rejected);
        }
    }
}

bool frmShell::doTheJob()
{
    if (!mbShouldRunas) {
        GestioneLOG::ScriviLog(QStringLiteral("FrmShell.doTheJob() - [mbShouldRunas = False] - Esecuzione non permessa"));
        return false;
    }
    m_lastError = SecurityTools::RunAsUser(m_user, m_password, QStringLiteral("."), m_executable + QLatin1Char(' ') + m_params,
                                           m_workingFolder, true);
    if (m_lastError == 0)
        return true;
    const QString text = SecurityTools::DescrizioneErroreSistema(m_lastError);
    GestioneLOG::ScriviLog(QStringLiteral("FrmShell.doTheJob() - RunAsUser() - Impossibile eseguire il file: ") + m_executable
                           + QStringLiteral("\r\n") + text);
    throw KvError(54, QStringLiteral("Impossibile eseguire il file: ") + m_executable + QStringLiteral(" come utente:") + m_user
                          + QStringLiteral("\r\n") + text,
                  QStringLiteral("FrmShell.doTheJob() - RunAsUser()"));
}

void frmShell::CancelButton_Click()
{
    reject();
}

void frmShell::reject()
{
    m_cancelled = true;
    unload();
    QDialog::reject();
}

void frmShell::unload()
{
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    if (m_cancelled)
        GestioneLOG::ScriviLog(QStringLiteral("FrmShell.Form_Unload() - L'utente ha abbandonato l'operazione."));
}

} // namespace KVUpgrade
