#include "cli/StandardStreams.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace qv::cli {

#ifdef Q_OS_WIN
void useBinaryStandardStreams() {
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}
#else
void useBinaryStandardStreams() {}  // they are binary already
#endif

}  // namespace qv::cli
