// The program's command line, read before any window or display is needed.
// --version and --help answer on standard output and end the program; the
// toolkit's own options (-platform xcb, -style fusion, -display :1 …) are left
// to it; anything else (an unknown option, a stray word) is named on standard
// error with a pointer to --help, and the program ends with status 2.
#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace lunavel {

// The text --version prints: "Сонник Lunavel 1.0.0.0".
QString VersionText();
// The short usage --help prints, in Russian.
QString HelpText();

// The exit status for a command line the program does not understand.
inline constexpr int kUsageError = 2;

// Answers the command line (arguments[0] is the program): --help or --version
// (-h, -v) anywhere print their text on `out` and give 0; otherwise the first
// argument the program does not understand is named on `err` and the result
// is kUsageError. Nothing when the window should start.
std::optional<int> AnswerCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace lunavel
