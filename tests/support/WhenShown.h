#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Acts on every modal dialog of type T that shows while the object lives.
template<class T> class WhenShown
{
public:
    explicit WhenShown(std::function<void(T &)> act)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
                ++shown;
                act(*dialog);
            }
        });
        m_timer.start();
    }
    int shown = 0;

private:
    QTimer m_timer;
};
