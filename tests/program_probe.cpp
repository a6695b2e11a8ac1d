// lunavel-probe: what the program test needs to know about the dictionary, and
// a reader of the clipboard that the running program filled (X11).
//   lunavel-probe keyword first|last N     the first N characters of the first
//                                          or last keyword of the master list
//   lunavel-probe clipboard filter TEXT    exit 0 when the clipboard holds the
//   lunavel-probe clipboard search TEXT    text of the first keyword the filter
//                                          or the search for TEXT lists
#include "brute_force.h"
#include "cache_view.h"
#include "text_codec.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

namespace {
int Usage()
{
    std::fputs("usage: lunavel-probe keyword first|last N | clipboard filter|search TEXT\n", stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    const std::string mode = argv[1], kind = argv[2];
    const auto& dictionary = dreambook::BuiltinDictionary();
    if (mode == "keyword" && (kind == "first" || kind == "last")) {
        const std::string_view k =
            kind == "first" ? dictionary.masterList.front() : dictionary.masterList.back();
        std::puts(ui::ToQString(k).left(QString::fromUtf8(argv[3]).toInt()).toUtf8().constData());
        return 0;
    }
    if (mode != "clipboard" || (kind != "filter" && kind != "search"))
        return Usage();
    const std::string text = ui::FromQString(QString::fromUtf8(argv[3]));
    const auto found =
        kind == "filter"
            ? brute_force::FilterMatches(dictionary, text)
            : brute_force::SearchMatches(dictionary, testing_cache::ExpectedTexts(dictionary), text);
    if (found.empty()) {
        std::fputs("lunavel-probe: nothing to expect: the dictionary has no match\n", stderr);
        return 2;
    }
    dreambook::InterpretBuffer buffer;
    const std::string keyword(dictionary.masterList[found.front()]);
    const QString expected = ui::ToQString(dreambook::InterpretDream(keyword.c_str(), buffer));

    QGuiApplication app(argc, argv);
    const QString copied = QGuiApplication::clipboard()->text();
    if (copied != expected) {
        std::fprintf(stderr,
                     "lunavel-probe: the clipboard holds %lld characters, not the %lld of the text of %s\n",
                     static_cast<long long>(copied.size()), static_cast<long long>(expected.size()),
                     ui::ToQString(keyword).toUtf8().constData());
        return 1;
    }
    return 0;
}
