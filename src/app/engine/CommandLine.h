#pragma once
// The start-up's command-line switches: /DIR names the start folder, /EXE=AUTO the automatic
// mode. Switch names match in any ASCII case anywhere in a parameter; values keep their case.

#include <QString>
#include <QStringList>

namespace qv::app {

struct StartSwitches {
    QString startFolder;     // empty, or the /DIR value followed by "\"
    QString modeText;        // empty, or the /EXE value
    bool automatic() const;  // exactly "AUTO"
};

// `params` are the process arguments without the program's own name.
StartSwitches parseStartSwitches(const QStringList& params);

// The file `name` in the start folder. The folder ends in "\", which only Windows reads as a
// separator; elsewhere backslashes become slashes so that the file is found at all.
QString startFile(const QString& startFolder, const QString& name);

}  // namespace qv::app
