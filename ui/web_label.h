// A label that acts as a link: it looks like one, changes its font while the
// mouse is over it, and reports a click, or Enter or Space while it has the
// keyboard focus (Tab reaches it).
#pragma once

#include <QFont>
#include <QLabel>

class WebLabel : public QLabel {
    Q_OBJECT
public:
    explicit WebLabel(QWidget* parent = nullptr);

    // Follows the link as a click does.
    void activate() { emit clicked(); }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont normalFont_;
    bool hovering_ = false;
};
