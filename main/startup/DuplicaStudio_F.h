#pragma once

#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>

class KvError;
class QFrame;
class QLabel;
class QXTextBox;
class ResizeControl;
class Shape;

// A new firm, made as the login makes one, that starts with the clients and the
// services of the firm logged in. Either everything is copied or no firm is added.
class DuplicaStudio_F : public QWidget,
                        public IFormDataEntry,
                        public IRequestAbandon,
                        public IRequestToolbar,
                        public IResizable
{
    Q_OBJECT
public:
    explicit DuplicaStudio_F(QWidget *parent = nullptr);

    bool Save() override;
    bool Read() override { return false; }
    bool Delete() override { return false; }
    void Init() override;
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

private:
    // Copies the clients and the services of the firm's main database origine in one
    // transaction of the new firm's database mainFile.
    static void copiaArchivi(const QString &origine, const QString &mainFile);
    void report(const KvError &error, const QString &procedure) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    QLabel *lblCodiceFiscale;
    QXTextBox *NomeStudio_T;
    QLabel *Label1;
    QXTextBox *Password_T;
    QLabel *Label2;
    QXTextBox *ConfermaPassword_T;
    Shape *Shape5;
    QLabel *Label4;
    ResizeControl *ActiveResize1;
};
