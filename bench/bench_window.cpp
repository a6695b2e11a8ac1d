// The window's speed, offscreen: start-up to first paint beside a bare Qt
// window (each in a fresh process), one keystroke's filter pass with the list
// rebuilt, the search's round trip from Enter to the filled list, and the peak
// memory after a first search beside a bare window's.
#include "Unit1.h"
#include "app/application.h"
#include "text_codec.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <map>

namespace {

std::string g_self;

// A field of /proc/self/status in KiB: VmHWM is the peak resident memory,
// RssAnon the part of it that is the process's own (not mapped files such as
// libraries and fonts, which other programs share).
long StatusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLong();
    return -1;
}

// Paints once, then reports how long since the process began (child mode).
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int Child(const std::string& mode, int argc, char** argv)
{
    lunavel::TApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (mode == "bare") {
        window = std::make_unique<QMainWindow>();
        window->resize(792, 570);
    } else {
        window = std::make_unique<TForm1>();
    }
    FirstPaint probe;
    window->installEventFilter(&probe);
    window->show();
    while (!probe.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (mode == "search") {
        auto* query = window->findChild<QLineEdit*>("Edit1");
        query->setText(QStringLiteral("сон"));
        QTest::keyClick(query, Qt::Key_Return);
    }
    std::printf("%ld %ld\n", StatusKiB("VmHWM"), StatusKiB("RssAnon"));
    return 0;
}

// Runs this program in a child mode; returns its output.
QByteArray RunChild(const char* mode)
{
    QProcess p;
    p.start(QString::fromStdString(g_self), {QStringLiteral("--child"), QString::fromLatin1(mode)});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed();
}

void BM_StartToFirstPaint(benchmark::State& state, const char* mode)
{
    for (auto _ : state)
        RunChild(mode);
}
BENCHMARK_CAPTURE(BM_StartToFirstPaint, bare_qt_window, "bare")->Name("Startup/bare_qt_window")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartToFirstPaint, lunavel, "lunavel")->Name("Startup/lunavel")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemory(benchmark::State& state, const char* mode)
{
    QList<QByteArray> kib;
    for (auto _ : state)
        kib = RunChild(mode).split(' ');
    state.counters["peak_KiB"] = kib.value(0).toDouble();
    state.counters["anon_KiB"] = kib.value(1).toDouble();
}
BENCHMARK_CAPTURE(BM_PeakMemory, bare_qt_window, "bare")->Name("PeakMemory/bare_qt_window")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, after_first_search, "search")->Name("PeakMemory/after_first_search")->Iterations(1)->Unit(benchmark::kMillisecond);

struct Shown {
    TForm1 form;
    QLineEdit* filter = form.findChild<QLineEdit*>("sEdit1");
    QListView* list = form.findChild<QListView*>("sListBox1");
    Shown()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fputs("bench_window: the window was not exposed\n", stderr);
    }
};

// One keystroke: the filter pass and the list's rebuild and repaint.
void BM_Keystroke(benchmark::State& state)
{
    Shown w;
    // The letter that begins the most keywords, or the empty filter.
    std::map<unsigned char, int> perLetter;
    for (const std::string_view k : dreambook::BuiltinDictionary().masterList)
        ++perLetter[static_cast<unsigned char>(k.front())];
    const auto largest = std::max_element(perLetter.begin(), perLetter.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    const QString text = state.range(0) ? ui::ToQString(std::string(1, static_cast<char>(largest->first))) : QString();
    w.filter->setText(QStringLiteral("я")); // start elsewhere
    int rows = 0;
    for (auto _ : state) {
        w.filter->setText(text);
        w.list->repaint();
        state.PauseTiming();
        rows = w.list->model()->rowCount();
        w.filter->setText(QStringLiteral("я"));
        w.list->repaint();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Keystroke)->Name("Keystroke/empty_filter")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke)->Name("Keystroke/largest_letter")->Arg(1)->Unit(benchmark::kMicrosecond);

// Enter in the search field to the filled list (cache built by the first run).
void BM_SearchRoundTrip(benchmark::State& state)
{
    Shown w;
    auto* query = w.form.findChild<QLineEdit*>("Edit1");
    query->setText(QStringLiteral("сон"));
    QTest::keyClick(query, Qt::Key_Return); // fills the cache
    for (auto _ : state) {
        QTest::keyClick(query, Qt::Key_Return);
        w.list->repaint();
    }
    state.counters["rows"] = static_cast<double>(w.list->model()->rowCount());
}
BENCHMARK(BM_SearchRoundTrip)->Name("Search/enter_to_filled_list")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--child")
        return Child(argv[2], argc, argv);
    g_self = argv[0];
    lunavel::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
