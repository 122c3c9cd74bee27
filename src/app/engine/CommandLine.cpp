/*
 * Turns the start-up arguments into a start folder and a mode text, and places a named file in
 * that folder.
 */
#include "app/engine/CommandLine.h"

#include "core/Text.h"
#include "core/WindowsPath.h"

namespace qv::app {

namespace {

// The text after the first "=", or the whole parameter when it has none.
QString switchValue(const QString& param) {
    // Splits at the first "=", so "/DIR=C:\A=B" gives "C:\A=B"; a parameter without "=" is its own
    // value.
    const qsizetype at = param.indexOf(QLatin1Char('='));
    return at < 0 ? param : param.mid(at + 1);
}

}  // namespace

bool StartSwitches::automatic() const {
    return modeText == QLatin1String("AUTO");
}

StartSwitches parseStartSwitches(const QStringList& params) {
    StartSwitches out;
    for (const QString& param : params) {
        const QString upper = upperAscii(param);
        // Each parameter is tested for both switches, and a later match overwrites an earlier one;
        // "/dir=C:\Apps" gives "C:\Apps\".
        if (contains(upper, QStringLiteral("/DIR")))
            out.startFolder = switchValue(param) + QLatin1Char('\\');
        if (contains(upper, QStringLiteral("/EXE"))) out.modeText = switchValue(param);
    }
    return out;
}

QString startFile(const QString& startFolder, const QString& name) {
    return pathFromWindows(startFolder + name);
}

}  // namespace qv::app
