/*
 * Acts on a script's header directives and compares version strings. actOnDirectives walks the
 * hits in order and stops at the first one that refuses the run. That refusal can come from a
 * version mismatch, a declined test version or an expired script. versionsAgree and
 * interruptedUpdateVersion define the version rules, so a database left by an interrupted update
 * is still accepted on resume.
 */
#include "runner/Directives.h"

#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "runner/LimitTransaction.h"
#include "runner/RunState.h"

namespace qv {

namespace {

bool checkVersion(RunState& run, const QString& expected) {
    const QString& database = run.options.databaseVersion;
    if (versionsAgree(database, expected)) return true;
    // A resumed run continues the update that left the database at its in-progress version.
    if (run.options.resume && !run.interruptedVersion.isEmpty() &&
        database == run.interruptedVersion)
        return true;
    run.ui.showMessage(texts::wrongDatabaseVersionMessage(run.options.texts, database, expected));
    return false;
}

bool askTestVersion(RunState& run, const QString& version) {
    // Only a version containing 'T' asks the user, and the dialog defaults to No.
    if (!contains(version, QStringLiteral("T"))) return true;
    return run.ui.confirm(run.options.texts.testVersionQuestion, DefaultButton::No) == Answer::Yes;
}

bool checkExpiry(RunState& run, const QString& value) {
    const RunEnvironment& env = run.env;
    // The script's short date is read with today's date as reference and compared with the
    // server's date. The script is valid through its expiry day itself.
    const QDate validity = parseShortDate(value, env.formats, env.now().date());
    if (env.serverDate(run.session).date() <= validity) return true;
    run.ui.showMessage(texts::scriptExpiredMessage(run.options.texts,
                                                   formatDayMonthShortYear(validity, env.formats)));
    return false;
}

}  // namespace

bool versionsAgree(const QString& database, const QString& script) {
    const QString t = QStringLiteral("T");
    // Database "5.2T" and script "5.2" agree once the T is removed from both.
    if (replaceAll(script, t, QString()) == replaceAll(database, t, QString())) return true;
    // The X is removed from the database side only, so database "5.2X" agrees with script "5.2",
    // but not the other way round.
    return script == replaceAll(database, QStringLiteral("X"), QString());
}

QString interruptedUpdateVersion(const QString& updateVersion) {
    if (updateVersion.isEmpty()) return {};
    // For example, "5.2T" becomes "5.2X".
    return replaceAll(updateVersion, QStringLiteral("T"), QString()) + QLatin1Char('X');
}

ScriptVersions scriptVersions(const QList<PreparedStatement>& statements) {
    ScriptVersions versions;
    for (const PreparedStatement& st : statements) {
        for (const DirectiveHit& hit : st.directives) {
            // The first hit wins; later directives of the same kind are ignored.
            if (hit.which == Directive::DatabaseVersion && !versions.expected)
                versions.expected = hit.value;
            if (hit.which == Directive::UpdateVersion && !versions.update)
                versions.update = hit.value;
        }
    }
    return versions;
}

bool actOnDirectives(RunState& run, const QList<DirectiveHit>& hits) {
    // Directives act in the order found, and the first refusal ends the loop; a limit begun by an
    // earlier hit in the list is already open by then.
    for (const DirectiveHit& hit : hits) {
        switch (hit.which) {
            case Directive::DatabaseVersion:
                if (!checkVersion(run, hit.value)) return false;
                break;
            case Directive::DatabaseRelease:
                break;  // read, compared with nothing
            case Directive::RowLimit:
                beginLimit(run, hit.value);
                break;
            case Directive::UpdateVersion:
                if (!askTestVersion(run, hit.value)) return false;
                break;
            case Directive::ExpiryDate:
                if (!checkExpiry(run, hit.value)) return false;
                break;
        }
    }
    return true;
}

}  // namespace qv
