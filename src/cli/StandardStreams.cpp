#include "cli/StandardStreams.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace qv::cli {

namespace {

#ifdef Q_OS_WIN
// False when the stream is no console (a pipe, a file) or the console refused the text.
bool writeToConsole(std::FILE* stream, const QString& text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    std::fflush(stream);  // what went out through the C runtime comes first
    DWORD written = 0;
    return WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr) != 0;
}
#else
bool writeToConsole(std::FILE*, const QString&) {
    return false;  // terminals read UTF-8
}
#endif

}  // namespace

#ifdef Q_OS_WIN
void useBinaryStandardStreams() {
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}
#else
void useBinaryStandardStreams() {}  // they are binary already
#endif

void writeText(std::FILE* stream, const QString& text) {
    if (writeToConsole(stream, text)) return;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace qv::cli
