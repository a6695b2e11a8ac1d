// Link label; see web_label.h.
#include "web_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

TsWebLabel::TsWebLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty("skinSection", QStringLiteral("WEBLABEL"));
    setFocusPolicy(Qt::StrongFocus);
}

void TsWebLabel::enterEvent(QEnterEvent* event)
{
    // The hover font is the window's own, not underlined.
    normalFont_ = font();
    hovering_ = true;
    QFont hover = parentWidget() ? parentWidget()->font() : font();
    hover.setUnderline(false);
    setFont(hover);
    setProperty("hover", true);
    style()->polish(this); // the skin reads "hover" for the link's colour
    QLabel::enterEvent(event);
}

void TsWebLabel::leaveEvent(QEvent* event)
{
    if (hovering_) {
        setFont(normalFont_);
        hovering_ = false;
    }
    setProperty("hover", false);
    style()->polish(this);
    QLabel::leaveEvent(event);
}

void TsWebLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TsWebLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            Activate();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}
