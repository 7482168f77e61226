#pragma once

#include <QWidget>

class QLabel;

namespace KVUpgrade {

// The upgrade's start: the installation checked, the notice and the confirmation, then
// the run window over a background covering the screen.
class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);

    // Everything before the run window; False when the program ends (it has said why).
    bool Form_Load();
    // Covers the screen and shows the run window.
    void mostra();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void termina(const QString &message, int icon);

    QLabel *Image1;
};

} // namespace KVUpgrade
