#include "runner/Directives.h"

#include "app/state/Principal.h"
#include "core/Text.h"
#include "runner/LimitTransaction.h"
#include "runner/Messages.h"
#include "runner/RunState.h"

namespace qv {

namespace {

bool checkVersion(Principal& frm, const QString& expected) {
    if (versionsAgree(frm.VersaoBancoAtual, expected)) return true;
    frm.ui().showMessage(
        formatMessage(frm.sPvMsgVersaoIncorreta, {frm.VersaoBancoAtual, expected}));
    return false;
}

bool askTestVersion(Principal& frm, const QString& version) {
    if (!contains(version, QStringLiteral("T"))) return true;
    return frm.ui().confirm(frm.sPvMsgVersaoTeste, DefaultButton::No) == Answer::Yes;
}

bool checkExpiry(Principal& frm, const RunEnvironment& env, const QString& value) {
    const QDate validity = parseShortDate(value, env.formats, env.now().date());
    if (env.serverDate(frm).date() <= validity) return true;
    frm.ui().showMessage(
        formatMessage(frm.sPvMsgDataValidade, {formatDayMonthShortYear(validity, env.formats)}));
    return false;
}

}  // namespace

bool versionsAgree(const QString& database, const QString& script) {
    const QString t = QStringLiteral("T");
    if (replaceAll(script, t, QString()) == replaceAll(database, t, QString())) return true;
    return script == replaceAll(database, QStringLiteral("X"), QString());
}

bool actOnDirectives(Principal& frm, RunState& run, const RunEnvironment& env,
                     const QList<DirectiveHit>& hits) {
    for (const DirectiveHit& hit : hits) {
        switch (hit.which) {
            case Directive::VersaoBanco:
                if (!checkVersion(frm, hit.value)) return false;
                break;
            case Directive::ReleaseBanco:
                break;  // read, compared with nothing
            case Directive::MaximoRegistros:
                beginLimit(frm, run, hit.value);
                break;
            case Directive::VersaoAtualizacao:
                if (!askTestVersion(frm, hit.value)) return false;
                break;
            case Directive::DataValidade:
                if (!checkExpiry(frm, env, hit.value)) return false;
                break;
        }
    }
    return true;
}

}  // namespace qv
