// Command line; see command_line.h.
#include "command_line.h"

#include "lunavel/product.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <string_view>

namespace lunavel {
namespace {

// The options the toolkit reads itself (the application object, its platform
// plugin, the widget styles), as it reads them: with one dash or two, a value
// in the next argument, or for a few after "=".
constexpr std::array<std::string_view, 17> kToolkitOptionsWithValue = {"platform",
                                                                       "platformpluginpath",
                                                                       "platformtheme",
                                                                       "plugin",
                                                                       "qwindowgeometry",
                                                                       "qwindowicon",
                                                                       "qwindowtitle",
                                                                       "session",
                                                                       "style",
                                                                       "stylesheet",
                                                                       "qmljsdebugger",
                                                                       "display",
                                                                       "name",
                                                                       "visual",
                                                                       "geometry",
                                                                       "title",
                                                                       "icon"};
// Toolkit options that take no value: they are passed over without consuming the next argument.
constexpr std::array<std::string_view, 7> kToolkitFlags = {"reverse", "testability", "widgetcount", "nograb",
                                                           "dograb",  "qdevel",      "qdebug"};
// Options the toolkit also accepts as name=value in one argument, so "-style=fusion" is passed
// over whole and does not consume the next argument.
constexpr std::array<std::string_view, 3> kToolkitOptionsWithEquals = {
    "style=", "stylesheet=", "qmljsdebugger="};

// Exact match of an option name, with its dashes already removed, against the list.
template <std::size_t N> bool Among(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
bool StartsWithOneOf(const std::array<std::string_view, N>& prefixes, std::string_view name)
{
    // The name must be strictly longer than the prefix, so "-style=" with nothing after it matches
    // none, is not among the options with a value either, and ends up an unknown option.
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [name](std::string_view p) { return name.size() > p.size() && name.starts_with(p); });
}

// What the command line asks for; Window means neither help nor version was given.
enum class Request { Window, Help, Version };

struct Reading {
    Request request = Request::Window;
    QString fault; // the first argument not understood, as the message says it
};

// Walks the arguments once, from index 1 to skip the program; help and version only set flags, so
// either counts wherever it stands. For ["lunavel", "-style", "fusion", "word"] the value "fusion"
// is consumed with its option and "word" becomes the fault.
Reading Read(const QStringList& arguments)
{
    Reading reading;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    auto fault = [&reading](const QString& text) {
        // Only the first fault is kept; later ones are passed over.
        if (reading.fault.isEmpty())
            reading.fault = text;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Anything after "--", any word not starting with a dash, and a lone "-" are extra
        // arguments; a second "--" after the first is one too.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            fault(QStringLiteral("лишний аргумент «%1»").arg(argument));
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            help = true;
            continue;
        }
        if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            version = true;
            continue;
        }
        // One or two leading dashes are dropped, so "-platform" and "--platform" both become
        // "platform"; the name is compared as UTF-8 bytes.
        const QByteArray bytes = argument.toUtf8();
        std::string_view name(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (Among(kToolkitFlags, name) || StartsWithOneOf(kToolkitOptionsWithEquals, name))
            continue;
        if (Among(kToolkitOptionsWithValue, name)) {
            // The next argument is taken as the value whatever it is, so in "-platform --help" the
            // --help is a value and not a request.
            if (i + 1 < arguments.size())
                ++i;
            else
                fault(QStringLiteral("ключу «%1» не хватает значения").arg(argument));
            continue;
        }
        fault(QStringLiteral("неизвестный ключ «%1»").arg(argument));
    }
    // Help outranks version, and either outranks any fault: "--help --bogus" still gives the help
    // and status 0.
    if (help)
        reading.request = Request::Help;
    else if (version)
        reading.request = Request::Version;
    return reading;
}

// True only when every byte was written and the flush succeeded.
bool Write(const QString& text, std::FILE* to)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(to) == 0;
}

} // namespace

QString VersionText()
{
    return QStringLiteral(LUNAVEL_TITLE " " LUNAVEL_VERSION);
}

QString HelpText()
{
    return QStringLiteral("Использование: lunavel [--help | --version]\n"
                          "\n" LUNAVEL_TITLE " — толкователь снов: словарь символов сна с толкованиями.\n"
                          "Начните вводить слово в поле «Фильтр слов» и выберите его в списке,\n"
                          "или найдите слово во всех толкованиях полем «Поиск слова в толкованиях».\n"
                          "\n"
                          "Параметры:\n"
                          "  -h, --help     показать эту справку и выйти\n"
                          "  -v, --version  показать версию программы и выйти\n"
                          "\n"
                          "Кроме них программа понимает только стандартные ключи Qt (-platform, -style\n"
                          "и другие); на любой другой аргумент она отвечает ошибкой с кодом 2.\n"
                          "Подробнее: man lunavel.\n");
}

std::optional<int> AnswerCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    const Reading reading = Read(arguments);
    switch (reading.request) {
    case Request::Help:
        // A failed write to out turns into status 1.
        return Write(HelpText(), out) ? 0 : 1;
    case Request::Version:
        return Write(VersionText() + QLatin1Char('\n'), out) ? 0 : 1;
    case Request::Window:
        break;
    }
    // No request and no fault: the caller starts the window.
    if (reading.fault.isEmpty())
        return std::nullopt;
    // The status is kUsageError whether or not this write succeeds.
    Write(QStringLiteral("lunavel: %1\nСправка: lunavel --help\n").arg(reading.fault), err);
    return kUsageError;
}

} // namespace lunavel
