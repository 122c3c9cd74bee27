#pragma once
// The debug marker: when this file exists in the start folder, tolerated failures are
// reported all the same.

#include <QString>

namespace qv::app {

inline constexpr auto kMarkerFileName = u"TesteMarvold.txt";

// Existence only; the file's content is never read.
bool markerFilePresent(const QString& startFolder);

}  // namespace qv::app
