// The program's command line: --version and --help answer on standard output
// and end the program before any window or display is needed; every other
// argument is left alone (the toolkit takes its own, the program uses none).
#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace lunavel {

// The text --version prints: "Сонник Lunavel 1.0.0.0".
QString VersionText();
// The short usage --help prints, in Russian.
QString HelpText();

// Answers --version or --help (and -v, -h) on `out` and gives the exit code;
// nothing for any other command line.
std::optional<int> AnswerCommandLine(const QStringList& arguments, std::FILE* out);

} // namespace lunavel
