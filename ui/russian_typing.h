// Russian typing in the text fields where the keyboard could not be switched
// to the Russian layout: installed on a field as an event filter, it replaces
// each key pressed there on a Latin layout with the key the Russian layout has
// in the same place (platform/russian_keys.h), text and all, and lets the
// field handle that one instead. Keys with Ctrl, Alt or Meta, and every key
// while it is off, pass as they are.
#pragma once

#include <QObject>

namespace ui {

class RussianTyping final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // On until told otherwise: the switch has not worked yet.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = true;
};

} // namespace ui
