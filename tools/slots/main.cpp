// qv-script-slots: writes the script units from a script file at build time.
//   qv-script-slots --units OUTDIR [--max-lines N] [--max-chars N] SCRIPT
//   qv-script-slots --base OUTFILE SCRIPT
// Fails with a message on stderr, writing nothing, when the script cannot be cut.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "SlotCutter.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "qv-script-slots: error: %s\n", qPrintable(message));
    return 1;
}

bool readUtf8(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

// Writes only when the content changed, so an unchanged script rebuilds nothing.
bool writeIfChanged(const QString& path, const QString& content) {
    // Content is compared as UTF-8 bytes, the same bytes that would be written.
    const QByteArray bytes = content.toUtf8();
    QFile existing(path);
    // A missing file fails to open and falls through to writing it.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
    existing.close();
    QFile file(path);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

struct Arguments {
    QString mode, out, script;
    qv::slotcut::CutOptions options;
};

bool parse(const QStringList& args, Arguments& a, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // A later --units or --base replaces the earlier mode and output path.
        if ((arg == "--units" || arg == "--base") && hasValue) {
            a.mode = arg;
            a.out = args.at(++i);
        } else if (arg == "--max-lines" && hasValue) {
            // A value that is not a number becomes 0, which the check below rejects.
            a.options.maxLines = args.at(++i).toInt();
        } else if (arg == "--max-chars" && hasValue) {
            a.options.maxChars = args.at(++i).toInt();
        } else if (!arg.startsWith("--") && a.script.isEmpty()) {
            a.script = arg;
        } else {
            error = QStringLiteral("unexpected argument '%1'").arg(arg);
            return false;
        }
    }
    if (a.mode.isEmpty() || a.script.isEmpty() || a.options.maxLines < 1 ||
        a.options.maxChars < 1) {
        error = QStringLiteral(
            "usage: qv-script-slots (--units OUTDIR | --base OUTFILE) "
            "[--max-lines N] [--max-chars N] SCRIPT");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Arguments a;
    QString error;
    // mid(1) drops the program's own name.
    if (!parse(app.arguments().mid(1), a, error)) return fail(error);
    QString script;
    if (!readUtf8(a.script, script)) return fail(QStringLiteral("cannot read %1").arg(a.script));
    // Only the file name, without folders, goes into the generated sources' header comment.
    const QString origin = QFileInfo(a.script).fileName();
    if (a.mode == "--base") {
        // The baseline has no fixed slot count, so the piece limit is raised to 1048576 and
        // baseSource sizes its array from the pieces.
        a.options.maxPieces = 1 << 20;
        const auto cut = qv::slotcut::cutIntoPieces(script, a.options);
        if (!cut.ok()) return fail(QStringLiteral("%1: %2").arg(a.script, cut.error));
        if (!writeIfChanged(a.out, qv::slotcut::baseSource(cut.pieces, origin)))
            return fail(QStringLiteral("cannot write %1").arg(a.out));
        return 0;
    }
    const auto cut = qv::slotcut::cutIntoPieces(script, a.options);
    // The script is cut before anything is written, so a failed cut leaves the output folder
    // untouched.
    if (!cut.ok()) return fail(QStringLiteral("%1: %2").arg(a.script, cut.error));
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed
    // write.
    QDir().mkpath(a.out);
    // All nine units are written even when the cut is short: with 15 pieces, unit 1 gets pieces
    // 0–10, unit 2 gets 11–14, and units 3 to 9 get empty lists, whose slots unitSource fills with
    // empty strings.
    for (int unit = 1; unit <= qv::slotcut::kUnits; ++unit) {
        const QStringList slotTexts =
            cut.pieces.mid((unit - 1) * qv::slotcut::kSlotsPerUnit, qv::slotcut::kSlotsPerUnit);
        const QString path = QDir(a.out).filePath(QStringLiteral("Script%1.cpp").arg(unit));
        if (!writeIfChanged(path, qv::slotcut::unitSource(unit, slotTexts, origin)))
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
