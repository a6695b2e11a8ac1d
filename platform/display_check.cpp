// Display check; see display_check.h.
#include "display_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#if defined(__unix__) && !defined(__APPLE__)
// Set only on Unix other than macOS; elsewhere the constructor and release() below have empty
// bodies, so problem() stays empty.
#define LUNAVEL_CHECKS_DISPLAY 1
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace platform {
namespace {

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<std::string> PlatformsToTry(const PlatformChoice& choice)
{
    // The -platform value wins over QT_QPA_PLATFORM; the default is chosen only when both are
    // empty.
    std::string names = choice.argument;
    if (names.empty())
        names = choice.environment;
    if (names.empty()) {
        names = "xcb";
        // Desktops are matched without case, so "ubuntu:GNOME" keeps plain xcb even in a Wayland
        // session.
        if (choice.sessionType == "wayland" && Lower(choice.desktops).find("gnome") == std::string::npos)
            names = "wayland;xcb";
    }
    std::vector<std::string> platforms;
    std::string_view rest = names;
    while (!rest.empty()) {
        // find gives npos for the last item, and min turns that into the item's end. Example:
        // "wayland;xcb:nograb" yields "wayland", then "xcb:nograb".
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view item = rest.substr(0, end);
        // end + 1 steps over the ';', but it is capped so that the last item empties rest instead
        // of overrunning it.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Options after ':' are dropped and the name is lowered, so "xcb:nograb" gives "xcb".
        // Empty items, as in "wayland;;xcb" or ";", are skipped; a list with no names gives no
        // platforms, which leaves problem() empty.
        const std::string name = Lower(std::string(item.substr(0, item.find(':'))));
        if (!name.empty())
            platforms.push_back(name);
    }
    return platforms;
}

#ifdef LUNAVEL_CHECKS_DISPLAY
namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The -platform and -display arguments as the toolkit reads them (one dash
// or two, the value in the next argument, the last one counting).
struct DisplayArguments {
    std::string platform;
    std::string display;
    bool displayGiven = false;
};

DisplayArguments ReadArguments(int argc, const char* const* argv)
{
    DisplayArguments read;
    // The value is the following argument, so a -platform or -display in last place is ignored,
    // and a later one overwrites an earlier one.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        // One dash is dropped so that "--platform" compares as "-platform".
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == "-platform") {
            read.platform = argv[++i];
        } else if (argument == "-display") {
            read.display = argv[++i];
            // Kept apart from display so that an empty -display value still overrides DISPLAY and
            // is then reported as no display.
            read.displayGiven = true;
        }
    }
    return read;
}

// Whether something accepts connections on a local socket: a path in the
// file system, or (`abstract`) in Linux's abstract namespace.
bool Listens(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a NUL byte; sun_path is zero-filled by the value
    // initialisation, so skipping one byte leaves that NUL.
    const std::size_t offset = abstract ? 1 : 0;
    // The >= keeps one spare byte, so a file path stays NUL-terminated; an over-long name counts
    // as not listening.
    if (path.empty() || offset + path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // The length covers exactly the name's bytes, because abstract names are matched by length,
    // not by a terminating NUL.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only a successful connect counts; nothing is sent, and the socket is closed either way.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// What is written to standard error while it lives (xcb writes an X server's
// reason for refusing a connection there), kept for the program's own message.
class StderrCapture {
public:
    StderrCapture()
    {
        // O_NONBLOCK lets Take read until the pipe is empty without waiting. If the pipe cannot be
        // made, standard error is left as it is.
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        saved_ = ::dup(STDERR_FILENO);
        // If saving or redirecting fails, Restore puts back whatever was saved and closes the
        // write end, so nothing stays redirected.
        if (saved_ < 0 || ::dup2(pipe_[1], STDERR_FILENO) < 0)
            Restore();
    }
    ~StderrCapture()
    {
        // Restore runs before the read end is closed; it does nothing if Take already ran.
        Restore();
        if (pipe_[0] >= 0)
            ::close(pipe_[0]);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and gives what was written, without surrounding blanks.
    std::string Take()
    {
        // Closing the write end first brings standard error back, and it also lets the reads below
        // stop once everything written has been read.
        Restore();
        std::string text;
        char buffer[512];
        ssize_t n = 0;
        // The loop stops at end of data, or when read fails on an empty non-blocking pipe.
        while (pipe_[0] >= 0 && (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        const char* blanks = " \t\r\n";
        const std::size_t first = text.find_first_not_of(blanks);
        if (first == std::string::npos)
            return {};
        // Example: "  Authorization required\n" gives "Authorization required".
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    }

private:
    void Restore()
    {
        // saved_ and pipe_[1] are set to -1 once closed, so Restore may be called any number of
        // times.
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        if (pipe_[1] >= 0) {
            ::close(pipe_[1]);
            pipe_[1] = -1;
        }
    }

    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

// One platform's failure: what went wrong, and what to do about it.
struct Failure {
    std::string what;
    std::string hint;
};

std::string Quoted(const std::string& text)
{
    return "«" + text + "»";
}

// `waylandTried`: whether Wayland was tried before (and failed). A connection
// that works is left in `kept`.
std::optional<Failure> TryX11(const DisplayArguments& arguments, bool waylandTried, xcb_connection_t*& kept)
{
    // A -display argument takes precedence over DISPLAY, even when its value is empty; source
    // records which one was used, for the messages.
    const std::string name = arguments.displayGiven ? arguments.display : Env("DISPLAY");
    const std::string source = arguments.displayGiven ? "ключ -display" : "DISPLAY";
    if (name.empty()) {
        // With no X display name, the Wayland hint is given only if WAYLAND_DISPLAY is set and
        // Wayland has not already been tried and failed.
        if (!waylandTried && !Env("WAYLAND_DISPLAY").empty())
            return Failure{"не задан дисплей X11: переменная DISPLAY пуста",
                           "В сеансе Wayland запустите программу так: QT_QPA_PLATFORM=wayland lunavel "
                           "(нужен пакет qt6-wayland)."};
        return Failure{"не задан дисплей: нет ни DISPLAY (X11), ни WAYLAND_DISPLAY (Wayland)",
                       "Запустите программу в сеансе рабочего стола, от своего имени: sudo не передаёт ей "
                       "эти переменные."};
    }
    int screen = 0;
    // The capture spans only xcb_connect, so the text taken is what was written while connecting.
    StderrCapture capture;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
    const int error = xcb_connection_has_error(connection);
    const std::string serverSaid = capture.Take();
    if (error == 0) {
        // Ownership passes to the caller, which keeps the connection open until release().
        kept = connection;
        return std::nullopt;
    }
    // The connection object is freed even though it failed.
    xcb_disconnect(connection);

    const std::string display = Quoted(name) + " (" + source + ")";
    const std::string authority = Env("XAUTHORITY").empty() ? "~/.Xauthority" : Env("XAUTHORITY");
    char* host = nullptr;
    int number = 0;
    // The name is parsed again to learn the host, display number and screen for the message. xcb
    // allocates host, and it is freed just below.
    const bool parsed = xcb_parse_display(name.c_str(), &host, &number, &screen) != 0;
    // An empty host or "unix" means the server's local socket, which can be probed. Example: ":1"
    // gives host "" and number 1.
    const bool local = parsed && (*host == '\0' || std::strcmp(host, "unix") == 0);
    std::free(host);
    // Error codes are checked from the most specific to the general connection error; only that
    // last one is split by whether a server is listening.
    if (!parsed || error == XCB_CONN_CLOSED_PARSE_ERR)
        return Failure{"неверное имя дисплея X11 " + display,
                       "Имя дисплея пишется так: «:0» или «хост:0.0»."};
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return Failure{"у X-сервера дисплея " + display + " нет экрана " + std::to_string(screen),
                       "Назовите экран, который у этого сервера есть (обычно 0)."};
    if (error != XCB_CONN_ERROR)
        return Failure{"X-сервер дисплея " + display + " закрыл соединение (ошибка xcb " +
                           std::to_string(error) + ")",
                       ""};
    if (!local)
        return Failure{
            "не удалось подключиться к X-серверу дисплея " + display,
            "Либо сервера там нет, либо он не пускает эту программу: проверьте DISPLAY и ключ доступа "
            "в XAUTHORITY (" +
                Quoted(authority) + ")."};
    // Example: display number 1 gives "/tmp/.X11-unix/X1", probed first in the abstract namespace,
    // then as a file.
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!Listens(socket, true) && !Listens(socket, false))
        return Failure{"на дисплее " + display + " нет X-сервера",
                       "Проверьте DISPLAY: он должен называть дисплей работающего сеанса рабочего стола "
                       "(обычно «:0»)."};
    // Something listens but the connection failed, so the server is taken to refuse; its own words
    // from standard error are added when there are any.
    return Failure{"X-сервер дисплея " + display + " не разрешает этой программе подключиться" +
                       (serverSaid.empty() ? "" : " (" + Quoted(serverSaid) + ")"),
                   "Нужен ключ доступа из XAUTHORITY (" + Quoted(authority) +
                       "): под sudo или от имени другого пользователя он обычно не тот. Запускайте программу "
                       "от имени того, чей это сеанс."};
}

std::optional<Failure> TryWayland()
{
    if (!Env("WAYLAND_SOCKET").empty())
        return std::nullopt; // a connection handed over by whoever started the program
    const std::string display = Env("WAYLAND_DISPLAY");
    // An unset WAYLAND_DISPLAY falls back to "wayland-0", so name always has a first character to
    // test below.
    const std::string name = display.empty() ? "wayland-0" : display;
    const std::string source = display.empty() ? "WAYLAND_DISPLAY не задан" : "WAYLAND_DISPLAY";
    std::string socket = name;
    // A relative name is looked up in XDG_RUNTIME_DIR. Example: "wayland-1" with "/run/user/1000"
    // gives "/run/user/1000/wayland-1". An absolute name is used as it is.
    if (name.front() != '/') {
        const std::string runtimeDir = Env("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return Failure{"не задан XDG_RUNTIME_DIR, где лежит сокет Wayland-сервера " + Quoted(name),
                           "Запустите программу в сеансе рабочего стола, от своего имени."};
        socket = runtimeDir + "/" + name;
    }
    // Only a listening socket is checked; nothing is exchanged with the compositor.
    if (Listens(socket, false))
        return std::nullopt;
    return Failure{"нет Wayland-сервера " + Quoted(name) + " (" + source + "; сокет " + socket + ")",
                   "Проверьте WAYLAND_DISPLAY: он должен называть сокет работающего сеанса рабочего стола."};
}

} // namespace

DisplayCheck::DisplayCheck(int argc, const char* const* argv)
{
    const DisplayArguments arguments = ReadArguments(argc, argv);
    // The two desktop variables are joined with ':' so that one search finds GNOME in either.
    const PlatformChoice choice{arguments.platform, Env("QT_QPA_PLATFORM"), Env("XDG_SESSION_TYPE"),
                                Env("XDG_CURRENT_DESKTOP") + ":" + Env("XDG_SESSION_DESKTOP")};
    std::string message;
    bool waylandTried = false;
    // Platforms are tried in the toolkit's order, and each failure adds its lines. The first
    // success returns with problem_ left empty, dropping the earlier lines.
    for (const std::string& name : PlatformsToTry(choice)) {
        std::optional<Failure> failure;
        // Names are matched by prefix, so any name beginning with "xcb" or "wayland" is tried as
        // that platform.
        if (name.starts_with("xcb")) {
            failure = TryX11(arguments, waylandTried, connection_);
        } else if (name.starts_with("wayland")) {
            failure = TryWayland();
            waylandTried = true;
        } else {
            // An unknown platform ends the check with problem_ empty, even after earlier failures,
            // because the toolkit may still connect through it.
            return; // the toolkit's to try
        }
        if (!failure)
            return;
        message += "lunavel: " + failure->what + ".\n";
        if (!failure->hint.empty())
            message += "  " + failure->hint + "\n";
    }
    // This is reached only when every platform tried has failed, or when there were none to try,
    // in which case message is empty.
    problem_ = message;
}

void DisplayCheck::release()
{
    // connection_ is set only by a successful X11 try; nulling it makes a second release, such as
    // the destructor's, do nothing.
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

#else

DisplayCheck::DisplayCheck(int, const char* const*)
{
}

void DisplayCheck::release()
{
}

#endif

DisplayCheck::~DisplayCheck()
{
    // This closes a kept X connection even when release() was never called.
    release();
}

} // namespace platform
