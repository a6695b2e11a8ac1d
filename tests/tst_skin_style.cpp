// The skin's style paints a scroll bar in small tiles on the window's own
// thread: it looks as the style under it paints it in one piece, in every size
// and slider position, and the painting starts no helper thread. And over a
// style that frames status-bar items, the skinned status bar's items stay
// unframed.
#include "skin_style.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
class ScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    ScrollBar(Qt::Orientation orientation, QSize size, int value, bool enabled) : QScrollBar(orientation)
    {
        setRange(0, 1000);
        setPageStep(100);
        setValue(value);
        setEnabled(enabled);
        resize(size);
    }
    QStyleOptionSlider Option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.rect = rect();
        option.subControls = QStyle::SC_All; // as the bar's own paint event asks
        return option;
    }
};

QImage Painted(const QStyle& style, const ScrollBar& bar, QImage::Format format)
{
    QImage image(bar.size(), format);
    image.fill(QColor(0xb0, 0xce, 0xf1));
    QPainter painter(&image);
    const QStyleOptionSlider option = bar.Option();
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
}

int Threads()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
} // namespace

class TestSkinStyle : public QObject {
    Q_OBJECT
private slots:
    // Painted in one piece, a tall bar's lines and gradients would go to
    // helper threads (which then stay a while: so this comes first); in
    // tiles, no thread starts.
    void startsNoThread()
    {
        if (!QDir(QStringLiteral("/proc/self/task")).exists())
            QSKIP("no /proc/self/task here");
        const ScrollBar bar(Qt::Vertical, QSize(15, 700), 500, true);
        const int before = Threads();
        Painted(skin_, bar, QImage::Format_RGB32);
        QCOMPARE(Threads(), before);
    }

    void looksAsInOnePiece_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("list's bar, top")
            << Qt::Vertical << QSize(15, 134) << 0 << true << QImage::Format_RGB32;
        QTest::newRow("view's bar, middle")
            << Qt::Vertical << QSize(15, 297) << 500 << true << QImage::Format_RGB32;
        QTest::newRow("tall bar, end, alpha")
            << Qt::Vertical << QSize(15, 700) << 1000 << true << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("view's wide bar")
            << Qt::Horizontal << QSize(776, 14) << 0 << true << QImage::Format_RGB32;
        QTest::newRow("wide bar, middle, disabled")
            << Qt::Horizontal << QSize(401, 15) << 300 << false << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("smaller than a tile")
            << Qt::Vertical << QSize(15, 20) << 0 << true << QImage::Format_RGB32;
    }
    void looksAsInOnePiece()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QSize, size);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        QFETCH(QImage::Format, format);
        const ScrollBar bar(orientation, size, value, enabled);
        const QImage tiled = Painted(skin_, bar, format);
        const QImage whole = Painted(*fusion_, bar, format);
        // Where a tile's edge cuts the slider, the painter shades the
        // antialiased pixels of its rounded corners a little differently:
        // a handful of pixels, some levels of grey apart, no more.
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = tiled.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                if (a == b)
                    continue;
                ++differ;
                const int delta = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                QVERIFY2(delta <= 32,
                         qPrintable(QStringLiteral("(%1,%2): %3 levels apart").arg(x).arg(y).arg(delta)));
            }
        }
        QVERIFY2(differ <= 8, qPrintable(QStringLiteral("%1 pixels differ").arg(differ)));
    }

    // The status bar asks for an item's frame with the item itself.
    void statusBarItemsUnframed()
    {
        std::unique_ptr<QStyle> windows{QStyleFactory::create(QStringLiteral("Windows"))};
        if (!windows)
            QSKIP("no Windows style here");
        const SkinStyle skin(QStyleFactory::create(QStringLiteral("Windows")));
        QWidget window;
        QStatusBar bar(&window);
        bar.setProperty("skinSection", QStringLiteral("STATUSBAR"));
        auto* item = new QLabel(&bar);
        bar.addWidget(item, 1);
        const auto painted = [&item](const QStyle& style) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOption option;
            option.initFrom(item);
            option.rect = image.rect();
            style.drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, item);
            return image;
        };
        QImage blank(40, 20, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(painted(*windows) != blank); // the style under it frames an item
        QCOMPARE(painted(skin), blank);
    }

private:
    SkinStyle skin_{QStyleFactory::create(QStringLiteral("Fusion"))};
    std::unique_ptr<QStyle> fusion_{QStyleFactory::create(QStringLiteral("Fusion"))};
};

QTEST_MAIN(TestSkinStyle)
#include "tst_skin_style.moc"
