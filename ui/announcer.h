// Says a short message through the screen reader without moving the focus
// and without anything changing on screen: the announcer is an object with no
// picture, which screen readers see as a notification that has just been
// shown, named with the message. Orca speaks such a notification at once,
// wherever the focus is (as «уведомление» and the message); names or
// descriptions changed on a control are only spoken for the focused one.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

namespace ui {

class Announcer final : public QObject {
    Q_OBJECT
public:
    // A child of the window the messages belong to.
    explicit Announcer(QObject* parent);

    void say(const QString& message);
    // The message said last: the name the screen reader reads.
    QString message() const { return message_; }

    // The accessible interface of an announcer (the program's accessibility
    // factory hands it out).
    static QAccessibleInterface* interfaceFor(Announcer* announcer);

private:
    QString message_;
};

} // namespace ui
