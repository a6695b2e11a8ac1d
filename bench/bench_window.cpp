// The window's speed, built once per dictionary (bench_window for the real one,
// bench_window_5000 and bench_window_50000 for synthetic ones):
//  - start-up to first paint of the program (the real executable, with this
//    dictionary) beside a bare Qt main window of the same size, each in a fresh
//    process, offscreen and under Xvfb; pairs alternate which runs first, and
//    the ratio printed is the median of the pairs' ratios, which holds up when
//    other work shares the machine;
//  - peak memory after a first search beside a bare window's;
//  - one keystroke's filter pass with the list rebuilt and repainted;
//  - the search's round trip from Enter to the repainted list, from the
//    cache, beside the core's own cached search of the same query.
// LUNAVEL_BENCH_PAIRS sets the number of start-up pairs (default 60).
#include "app/application.h"
#include "bench_support.h"
#include "dreambook/search.h"
#include "main_window.h"
#include "text_codec.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using bench::Median;
using bench::NullWindow;

// --- Start-up in fresh processes --------------------------------------------

// An Xvfb of our own, started on first use and stopped at exit.
class Xvfb {
public:
    static const std::string& Display()
    {
        static Xvfb server;
        return server.display_;
    }
    ~Xvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",  "0",
                              "1280x1024x24", "-nolisten",  "tcp", "-noreset", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
        close(fds[0]);
        if (n > 0)
            display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
    }
    pid_t pid_ = -1;
    std::string display_;
};

// Runs a program to its first paint under the probe; returns milliseconds.
double TimeToFirstPaint(const char* program, const std::string& platform)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (!v.starts_with("QT_QPA_PLATFORM=") && !v.starts_with("DISPLAY=") &&
            !v.starts_with("LD_PRELOAD=") && !v.starts_with("DBUS_SESSION_BUS_ADDRESS="))
            env.push_back(v);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back(std::string("LD_PRELOAD=") + LUNAVEL_PROBE);
    env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    if (platform == "xcb")
        env.push_back("DISPLAY=" + Xvfb::Display());
    std::vector<char*> envp;
    for (auto& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) == 0)
        waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_Startup(benchmark::State& state, const char* platform)
{
    if (std::string(platform) == "xcb" && Xvfb::Display().empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    std::vector<double> program, bare, ratio;
    bool programFirst = false;
    for (auto _ : state) {
        double p = 0, b = 0;
        if (programFirst) {
            p = TimeToFirstPaint(LUNAVEL_PROGRAM, platform);
            b = TimeToFirstPaint(LUNAVEL_BARE_WINDOW, platform);
        } else {
            b = TimeToFirstPaint(LUNAVEL_BARE_WINDOW, platform);
            p = TimeToFirstPaint(LUNAVEL_PROGRAM, platform);
        }
        programFirst = !programFirst;
        if (p <= 0 || b <= 0) {
            state.SkipWithError("a program did not reach its first paint");
            return;
        }
        program.push_back(p);
        bare.push_back(b);
        ratio.push_back(p / b);
        state.SetIterationTime(p / 1000);
    }
    state.counters["program_ms"] = Median(program);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio"] = Median(ratio);
}

int Pairs()
{
    const int n = qEnvironmentVariableIntValue("LUNAVEL_BENCH_PAIRS");
    return n > 0 ? n : 60;
}

// --- Peak memory ----------------------------------------------------------------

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

class FirstPaint : public QObject {
    Q_OBJECT
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Child mode: a bare window, or the main window after a first search;
// prints the peak and anonymous resident memory.
int Child(const std::string& mode, int argc, char** argv)
{
    lunavel::Application app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (mode == "bare") {
        window = std::make_unique<QMainWindow>();
        window->resize(792, 570);
    } else {
        window = std::make_unique<MainWindow>();
    }
    FirstPaint probe;
    window->installEventFilter(&probe);
    window->show();
    while (!probe.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (mode == "search") {
        auto* query = window->findChild<QLineEdit*>("searchEdit");
        query->setText(QStringLiteral("сон"));
        QTest::keyClick(query, Qt::Key_Return);
    }
    std::printf("%ld %ld\n", StatusKiB("VmHWM"), StatusKiB("RssAnon"));
    return 0;
}

QByteArray RunChild(const char* mode)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode)});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed();
}

void BM_PeakMemory(benchmark::State& state, const char* mode)
{
    QList<QByteArray> kib;
    for (auto _ : state)
        kib = RunChild(mode).split(' ');
    state.counters["peak_KiB"] = kib.value(0).toDouble();
    state.counters["anon_KiB"] = kib.value(1).toDouble();
}

// --- In the running window ------------------------------------------------------

struct Shown {
    MainWindow form;
    QLineEdit* filter = form.findChild<QLineEdit*>("filterEdit");
    QListView* list = form.findChild<QListView*>("resultList");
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
    const auto& keywords = dreambook::BuiltinDictionary().masterList;
    std::map<unsigned char, int> perLetter;
    for (std::size_t i = 0; i < keywords.size(); ++i)
        ++perLetter[static_cast<unsigned char>(keywords[i].front())];
    const auto largest = std::max_element(perLetter.begin(), perLetter.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    const QString text =
        state.range(0) ? ui::ToQString(std::string(1, static_cast<char>(largest->first))) : QString();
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

// Enter in the search field to the repainted list, from the cache, beside the
// core's cached search of the same query on its own cache.
void BM_SearchRoundTrip(benchmark::State& state)
{
    Shown w;
    const QString word = QStringLiteral("сон");
    auto* query = w.form.findChild<QLineEdit*>("searchEdit");
    query->setText(word);
    QTest::keyClick(query, Qt::Key_Return); // fills the cache

    decltype(dreambook::InterpretationCache) cache;
    bool built = false;
    dreambook::FullTextSearch core(dreambook::BuiltinDictionary(), cache, built);
    NullWindow null;
    null.query = ui::FromQString(word);
    core.Run(null);

    std::vector<double> window, coreTimes, ratio;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        QTest::keyClick(query, Qt::Key_Return);
        w.list->repaint();
        auto t1 = std::chrono::steady_clock::now();
        core.Run(null);
        auto t2 = std::chrono::steady_clock::now();
        const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::milli>(t2 - t1).count();
        window.push_back(a);
        coreTimes.push_back(b);
        ratio.push_back(a / b);
        state.SetIterationTime(a / 1000);
    }
    state.counters["rows"] = static_cast<double>(w.list->model()->rowCount());
    state.counters["window_ms"] = Median(window);
    state.counters["core_cached_ms"] = Median(coreTimes);
    state.counters["ratio"] = Median(ratio);
}

void Register()
{
    for (const char* platform : {"offscreen", "xcb"}) {
        benchmark::RegisterBenchmark(
            ("Startup/" + std::string(platform == std::string("xcb") ? "xvfb" : platform)).c_str(),
            BM_Startup, platform)
            ->Iterations(Pairs())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("PeakMemory/bare_qt_window", BM_PeakMemory, "bare")
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeakMemory/after_first_search", BM_PeakMemory, "search")
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Keystroke/empty_filter", BM_Keystroke)
        ->Arg(0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Keystroke/largest_letter", BM_Keystroke)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Search/enter_to_repainted_list", BM_SearchRoundTrip)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (argc == 3 && std::string(argv[1]) == "--child")
        return Child(argv[2], argc, argv);
    lunavel::Application app(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_window.moc"
