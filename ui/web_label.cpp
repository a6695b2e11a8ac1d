// Link label; see web_label.h.
#include "web_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

WebLabel::WebLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty("skinSection", QStringLiteral("WEBLABEL"));
    setFocusPolicy(Qt::StrongFocus);
}

void WebLabel::enterEvent(QEnterEvent* event)
{
    // The hover font is the window's own, not underlined. The normal font is
    // kept only on the way in: after a second Enter without a Leave between,
    // the hover font would otherwise stay as the normal one.
    if (!hovering_)
        normalFont_ = font();
    hovering_ = true;
    QFont hover = parentWidget() ? parentWidget()->font() : font();
    hover.setUnderline(false);
    setFont(hover);
    setProperty("hover", true);
    style()->polish(this); // the skin reads "hover" for the link's colour
    QLabel::enterEvent(event);
}

void WebLabel::leaveEvent(QEvent* event)
{
    if (hovering_) {
        setFont(normalFont_);
        hovering_ = false;
    }
    setProperty("hover", false);
    style()->polish(this);
    QLabel::leaveEvent(event);
}

void WebLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void WebLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            activate();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}
