// A label that acts as a link: it looks like one, changes its font while the
// mouse is over it, and reports a click.
#pragma once

#include <QFont>
#include <QLabel>

class TsWebLabel : public QLabel {
    Q_OBJECT
public:
    explicit TsWebLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont normalFont_;
    bool hovering_ = false;
};
