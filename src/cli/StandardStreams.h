#pragma once
// The command line's standard streams carry bytes as the program writes them: on Windows the C
// runtime would otherwise turn every "\n" into "\r\n" and stop reading at a Ctrl-Z, so that the
// dry run's output differed from system to system and a scrambled line could change on its way.
//
// Text for the user goes out as UTF-8 to pipes and files on every system. A Windows console
// gets it as UTF-16 through WriteConsoleW instead: it then shows every accent whatever code
// page the console was left in, and its code page is not changed behind the user's back.

#include <QString>
#include <cstdio>

namespace qv::cli {

void useBinaryStandardStreams();

void writeText(std::FILE* stream, const QString& text);

}  // namespace qv::cli
