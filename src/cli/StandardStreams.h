#pragma once
// The command line's standard streams carry bytes as the program writes them: on Windows the C
// runtime would otherwise turn every "\n" into "\r\n" and stop reading at a Ctrl-Z, so that the
// dry run's output differed from system to system and a scrambled line could change on its way.

namespace qv::cli {

void useBinaryStandardStreams();

}  // namespace qv::cli
