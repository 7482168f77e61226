#pragma once

#include "platform/navigator/IFormMenuable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"

#include <QWidget>

class MenuBase;
class WebBrowser;

// The window of one menu page: the page comes from the navigator; the links the user
// follows go back to the page's menu object, but for the firm deletion and the
// client-file check list, which the window serves itself.
class frmMenuHtml : public QWidget, public IFormMenuable, public IRequestAbandon, public IRequestToolbar,
                    public IResizable
{
    Q_OBJECT
public:
    explicit frmMenuHtml(QWidget *parent = nullptr);

    // IFormMenuable
    void setBaseMenu(MenuBase *baseMenu) override { m_baseMenu = baseMenu; }
    QWidget *form() override { return this; }
    void Init() override {}
    MenuBase *baseMenu() const { return m_baseMenu; }

    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;

    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override { return nullptr; }

    WebBrowser *webMiddle() const { return WebMiddle; }
    // Twips.
    int scrollBarWidth() const { return m_scrollBarWidth; }

    void Form_Resize();
    void WebMiddle_NavigateComplete2(const QString &url);
    void WebMiddle_DocumentComplete(const QString &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WebBrowser *WebMiddle;
    MenuBase *m_baseMenu = nullptr;
    ResizeHelper *m_resize = nullptr;
    int m_scrollBarWidth = 0;
};
