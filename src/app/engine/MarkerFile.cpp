/*
 * Tests for the debug marker file in the start folder.
 */
#include "app/engine/MarkerFile.h"

#include <QFileInfo>

#include "app/engine/CommandLine.h"

namespace qv::app {

bool markerFilePresent(const QString& startFolder) {
    const QFileInfo marker(startFile(startFolder, QString::fromUtf16(kMarkerFileName)));
    // A folder with the marker's name does not count.
    return marker.exists() && !marker.isDir();
}

}  // namespace qv::app
