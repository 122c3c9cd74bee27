#pragma once
// Run logs and settings files read back as the programs write them: in the workstation's code
// page (Windows' ANSI code page, the locale's elsewhere), lines ending in CR LF.

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CodePage.h"

namespace qv::test {

// Nothing when the file cannot be read.
inline std::optional<QString> codePageFileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromCodePage(f.readAll());
}

}  // namespace qv::test
