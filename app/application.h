// The application object: titled "Сонник Lunavel", it carries the program's
// metadata, sets up what every window of the program shares (the fonts, with
// a word on stderr should none be found for them; the skin's style and its
// light or dark variant; the accessibility of the program's own controls), and
// applies the exception policy to every event it delivers, as a last guard
// behind the handlers' own. The title names the program in its error boxes;
// the windows' title bars show their own captions alone, so it is not Qt's
// display name (which Qt would append to every window title).
#pragma once

#include <QApplication>

namespace lunavel {

class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // "Сонник Lunavel".
    static QString title();

    // Chooses the skin's variant from the environment and the desktop as they
    // are now (see skin_choice.h) and puts it on the windows made from then on.
    static void applySkin();
};

} // namespace lunavel
