// The yardstick for start-up: a bare Qt main window of the program's size,
// with nothing in it.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(792, 570);
    window.show();
    return QApplication::exec();
}
