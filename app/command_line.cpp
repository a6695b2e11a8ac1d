// Command line; see command_line.h.
#include "command_line.h"

#include "lunavel/product.h"

#include <QCommandLineParser>

namespace lunavel {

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
                          "Другие аргументы программа не использует. Подробнее: man lunavel.\n");
}

std::optional<int> AnswerCommandLine(const QStringList& arguments, std::FILE* out)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, HelpText());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, VersionText());
    parser.addOption(help);
    parser.addOption(version);
    // Unknown arguments are not an error: they are ignored, as always.
    parser.parse(arguments);
    QString text;
    if (parser.isSet(help))
        text = HelpText();
    else if (parser.isSet(version))
        text = VersionText() + QLatin1Char('\n');
    else
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out) ==
                             static_cast<std::size_t>(bytes.size()) &&
                         std::fflush(out) == 0;
    return written ? 0 : 1;
}

} // namespace lunavel
